/*
 * Builds the Staff Lyrics property dialog: a Configuration page for line count, alignment,
 * placement, offset, underscore and vertical sizes, plus one text page per possible lyric line.
 * Both page types load from and store into the shared TLyricsRequest's form through TransferData,
 * with SetData filling the controls and GetData writing them back. Changing the line count enables
 * or disables the line tabs through the owning dialog. A change of count or placement also
 * recomputes the suggested upper and lower sizes. EditLyrics copies the form back into the
 * caller's request only when the dialog ends with OK.
 */
#include "app/dialogs/lyrics/lyrics_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "notation/items/lyric_text.h"
#include "tools/edit_number.h"
#include "tools/message_box_service.h"
#include "tools/property_tab.h"

namespace kvt {

namespace {

// 0 gives "<None>", 1 gives "1 Lyric Line", 3 gives "3 Lyric Lines".
QString LineCountText(int count) {
  if (count == 0) return QStringLiteral("<None>");
  return QStringLiteral("%1 Lyric Line%2").arg(count).arg(count > 1 ? "s" : "");
}

}  // namespace

// --- the Configuration page ---

TLyricDataPage::TLyricDataPage(TMainLyricDlg& dialog, TLyricsRequest& request)
    : TKVTPropertyPage(&dialog, kPageId), owner(dialog), request(request) {}

void TLyricDataPage::CreateControls(QWidget& window) {
  // setUp stays false until SetData has loaded the controls, so signals fired while filling them
  // do not run AdjustSizes.
  setUp = false;
  lineCount = new QComboBox(&window);
  // The item index equals the line count, from 0 to MaxStaffLyrics, so
  // setCurrentIndex(form.lineCount) picks the matching entry.
  for (int i = 0; i <= TStaffLyrics::MaxStaffLyrics; ++i) lineCount->addItem(LineCountText(i));
  align = new QComboBox(&window);
  align->addItems({QStringLiteral("Start of Accidental/Note"), QStringLiteral("Standard Rules")});
  placement = new QComboBox(&window);
  placement->addItems({QStringLiteral("Bottom"), QStringLiteral("Top")});
  offset = new TEditNumber(&window, -100, 100, 1);
  underscore = new QCheckBox(QStringLiteral("U&nderscore shown as space"), &window);
  // Both sizes range from the staff's minimum up to kMaxSize.
  const int minSize = TLyricsForm::MinSize(*request.staff);
  upper = new TEditNumber(&window, minSize, TLyricsForm::kMaxSize, 1);
  lower = new TEditNumber(&window, minSize, TLyricsForm::kMaxSize, 1);
  SetControlId(lineCount, kLineCountId);
  SetControlId(align, kAlignId);
  SetControlId(placement, kPlacementId);
  SetControlId(offset, kOffsetId);
  SetControlId(underscore, kUnderscoreId);
  SetControlId(upper, kUpperId);
  SetControlId(lower, kLowerId);

  auto* form = new QFormLayout;
  const auto row = [&](const char* text, QWidget* control, QFormLayout* into) {
    auto* label = new QLabel(QString::fromUtf8(text), &window);
    label->setBuddy(control);
    into->addRow(label, control);
  };
  row("&Line Count:", lineCount, form);
  row("Align &Syllable Using:", align, form);
  row("&Alignment:", placement, form);
  row("&Offset:", offset, form);
  form->addRow(underscore);
  auto* sizes = new QGroupBox(QStringLiteral("Staff Properties Vertical Size"), &window);
  auto* sizeForm = new QFormLayout(sizes);
  row("&Upper:", upper, sizeForm);
  row("Lo&wer:", lower, sizeForm);
  auto* layout = new QVBoxLayout(&window);
  layout->addLayout(form);
  layout->addWidget(sizes);
  layout->addStretch();

  // The connections are tied to the page window so they end with it; a count change also updates
  // which line tabs are enabled.
  QObject::connect(lineCount, &QComboBox::currentIndexChanged, &window,
                   [this] { LineCountChanged(); });
  QObject::connect(placement, &QComboBox::currentIndexChanged, &window, [this] { AdjustSizes(); });
}

void TLyricDataPage::TransferData(TTransferDirection direction) {
  // Does nothing before CreateControls has built the controls.
  if (!HasWindow() || !lineCount) return;
  TLyricsForm& form = request.form;
  if (direction == TTransferDirection::SetData) {
    setUp = false;
    lineCount->setCurrentIndex(form.lineCount);
    align->setCurrentIndex(form.align == kLyricsAlignStandard ? 1 : 0);
    placement->setCurrentIndex(form.placement == kLyricsTop ? 1 : 0);
    offset->SetValue(form.offset);
    underscore->setChecked(form.underscoreAsSpace);
    upper->SetValue(form.upper);
    lower->SetValue(form.lower);
    // The adjusted values record the state the loaded sizes belong to, so AdjustSizes waits for a
    // real change.
    adjustedCount = form.lineCount;
    adjustedPlacement = form.placement;
    adjustedOffset = form.offset;
    setUp = true;
    return;
  }
  // Combo index 1 maps to Standard Rules and Top, and any other index to note start and Bottom.
  form.lineCount = lineCount->currentIndex();
  form.align = align->currentIndex() == 1 ? kLyricsAlignStandard : kLyricsAlignNoteStart;
  form.placement = placement->currentIndex() == 1 ? kLyricsTop : kLyricsBottom;
  form.offset = offset->GetValue();
  form.underscoreAsSpace = underscore->isChecked();
  form.upper = upper->GetValue();
  form.lower = lower->GetValue();
}

void TLyricDataPage::LineCountChanged() {
  // The tabs follow the count even while loading; only the size adjustment waits for setUp.
  owner.EnableLinePages(lineCount->currentIndex());
  AdjustSizes();
}

void TLyricDataPage::AdjustSizes() {
  if (!setUp) return;
  // Works on a copy of the stored form with the current count, placement and offset; only the
  // resulting upper and lower reach the controls, and request.form changes only at GetData.
  TLyricsForm now = request.form;
  now.lineCount = lineCount->currentIndex();
  now.placement = placement->currentIndex() == 1 ? kLyricsTop : kLyricsBottom;
  now.offset = offset->GetValue();
  // With no change since the last adjustment, sizes the user typed are left alone; any change
  // overwrites them.
  if (now.lineCount == adjustedCount && now.placement == adjustedPlacement &&
      now.offset == adjustedOffset)
    return;
  now.AdjustSizes(*request.staff, request.lineHeight);
  upper->SetValue(now.upper);
  lower->SetValue(now.lower);
  adjustedCount = now.lineCount;
  adjustedPlacement = now.placement;
  adjustedOffset = now.offset;
}

// --- the line pages ---

TLyricXPage::TLyricXPage(TMainLyricDlg& dialog, TLyricsRequest& request, int line)
    : TKVTPropertyPage(&dialog, kPageId), request(request), line(line) {}

void TLyricXPage::CreateControls(QWidget& window) {
  field = new QPlainTextEdit(&window);
  QFont font(QString::fromUtf8(request.font.Face()));
  font.setPointSizeF(request.font.Size());
  font.setBold(request.font.IsBold());
  font.setItalic(request.font.IsItalic());
  field->setFont(font);
  SetControlId(field, kTextId);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(field);
}

void TLyricXPage::TransferData(TTransferDirection direction) {
  if (!HasWindow() || !field) return;
  // typed holds this line's edited text and stays empty while the line is unchanged.
  auto& typed = request.form.typed[size_t(line)];
  if (direction == TTransferDirection::GetData) {
    // A read-only page or an unmodified document leaves typed as it was, so untouched lines are
    // not rewritten.
    if (editable && field->document()->isModified()) typed = field->toPlainText().toStdU16String();
    return;
  }
  std::optional<std::u16string> text = typed;
  // Without typed text the staff's current lyric is used; no value means it cannot be shown, and
  // the page becomes read-only with a notice.
  if (!text) text = LyricLineEditText(*request.staff, line);
  editable = text.has_value();
  field->setReadOnly(!editable);
  if (!editable) {
    field->setPlainText(
        QStringLiteral("This lyric line is longer than the page can show; it is kept as it is."));
    field->document()->setModified(false);
    return;
  }
  field->setPlainText(QString::fromStdU16String(*text));
  // Text typed earlier stays marked as modified, so the next GetData stores it again.
  field->document()->setModified(typed.has_value());
  // The syllable selection is made only over the staff's own text, whose offsets
  // LyricLineEditOffset computes.
  if (!typed && request.endSyllable > request.firstSyllable) {
    const int start = LyricLineEditOffset(*request.staff, line, request.firstSyllable);
    int end = LyricLineEditOffset(*request.staff, line, request.endSyllable);
    // Up to the last selected syllable, without the separator of the next one.
    while (end > start && QStringLiteral(" -\n").contains(text->at(size_t(end - 1)))) --end;
    // For offsets 0 and 3 in "la la", the character before 3 is a space, so end drops to 2 and
    // "la" is selected.
    QTextCursor cursor(field->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    field->setTextCursor(cursor);
  }
}

bool TLyricXPage::IsPageValid() {
  // Only an edited, editable page is checked.
  if (!field || !editable || !field->document()->isModified()) return true;
  const qsizetype length = field->toPlainText().size();
  // The length is counted in UTF-16 units, as QString's size is.
  if (length <= kLyricMaxEditUnits) return true;
  const std::string text = "Lyric " + std::to_string(line + 1) + " holds " +
                           std::to_string(length) + " characters; a lyric line takes at most " +
                           std::to_string(kLyricMaxEditUnits) + ". Shorten it, or cancel.";
  MessageBox(text.c_str(), "Staff Lyrics", MB_OK | MB_ICONEXCLAMATION);
  // Returns false after the warning so the page counts as invalid.
  return false;
}

// --- the dialog ---

TMainLyricDlg::TMainLyricDlg(QWidget* parent, const TLyricsRequest& lyricsRequest)
    : TKVTPropertyDlg(parent, kDialogId, kAppTabStyle | ptsCreateOnShow), request(lyricsRequest) {
  setWindowTitle(QStringLiteral("Staff Lyrics"));
  resize(560, 420);
  // The buttons are placed at fixed positions inside the 560 by 420 dialog.
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(370, 384, 84, 28);
  BindCommand(ok, IDOK);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(464, 384, 84, 28);
  BindCommand(cancel, IDCANCEL);
  // The dialog's unique_ptr members own the pages; Configuration is tab 0.
  data = std::make_unique<TLyricDataPage>(*this, request);
  AddPage("Configuration", data.get());
  for (int i = 0; i < TStaffLyrics::MaxStaffLyrics; ++i) {
    lines[size_t(i)] = std::make_unique<TLyricXPage>(*this, request, i);
    // The captions are "Lyric 1", then "2", "3" and so on; a line's tab starts enabled only when
    // its index is below the stored line count.
    const std::string name = i == 0 ? "Lyric 1" : std::to_string(i + 1);
    AddPage(name.c_str(), lines[size_t(i)].get(), i < request.form.lineCount);
  }
}

TMainLyricDlg::~TMainLyricDlg() = default;

void TMainLyricDlg::EnableLinePages(int count) {
  // Before the tab control exists nothing happens; line i sits at tab i + 1, after Configuration.
  if (!Tab()) return;
  for (int i = 0; i < TStaffLyrics::MaxStaffLyrics; ++i) Tab()->EnableTab(i + 1, i < count);
}

bool EditLyrics(QWidget* parent, TLyricsRequest& request) {
  TMainLyricDlg dialog(parent, request);
  // Cancel returns false and leaves request.form unchanged.
  if (dialog.Execute() != IDOK) return false;
  request.form = dialog.Form();
  return true;
}

}  // namespace kvt
