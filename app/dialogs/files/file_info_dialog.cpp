/*
 * Edits a score's song information: a line edit per kInfoRows row plus a multi-line comments box,
 * each filled from the given TScoreSongInfo. The text each control shows at first is kept in
 * shown. Info starts from a copy of the given information and sets only the fields whose text now
 * differs. EditFileInfo copies Info back only on OK.
 */
#include "app/dialogs/files/file_info_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/message_box_service.h"
#include "tools/text_utilities.h"

namespace kvt {

namespace {

// One line-edit row: the song info field it edits, its control id and its label with mnemonic.
struct TInfoFieldRow {
  TSongInfoField field;
  int32_t id;
  const char* label;
};

// The room a field offers even to a short text.
constexpr int kInfoFieldChars = 40;

// In the order the dialog shows them.
constexpr TInfoFieldRow kInfoRows[] = {
    {kSongTitle, TFileInfoDlg::kTitleId, "&Title:"},
    {kSongAuthor, TFileInfoDlg::kAuthorId, "&Author:"},
    {kSongLyricist, TFileInfoDlg::kLyricistId, "&Lyricist:"},
    {kSongCopyright1, TFileInfoDlg::kCopyright1Id, "Copyright &1:"},
    {kSongCopyright2, TFileInfoDlg::kCopyright2Id, "Copyright &2:"},
};

QString SongInfoFieldText(const TScoreSongInfo& info, int field) {
  // Get's result is made into a std::u16string for QString's UTF-16 conversion.
  return QString::fromStdU16String(std::u16string(info.Get(field)));
}

}  // namespace

TFileInfoDlg::TFileInfoDlg(QWidget* parent, const TScoreSongInfo& info)
    : TKVTAppDialog(parent, kDialogId), given(info) {
  setWindowTitle(QStringLiteral("File Info"));
  auto* form = new QFormLayout;
  for (const TInfoFieldRow& row : kInfoRows) {
    auto* field = new QLineEdit(this);
    // The room of the field without its end; Set cuts on a character boundary as well.
    field->setMaxLength(TScoreSongInfo::FieldUnits(row.field) - 1);
    field->setText(SongInfoFieldText(info, row.field));
    FitLineEditToText(*field, kInfoFieldChars);
    SetControlId(field, row.id);
    auto* label = new QLabel(QString::fromLatin1(row.label), this);
    label->setBuddy(field);
    form->addRow(label, field);
    // fields is indexed by TSongInfoField, so Info finds each edit through the row's field.
    fields[row.field] = field;
    // Taken from the control after setText, not from info, so the later comparison sees only the
    // user's edits.
    shown[row.field] = field->text();
  }
  comments = new QPlainTextEdit(this);
  comments->setPlainText(SongInfoFieldText(info, kSongComments));
  comments->setTabChangesFocus(true);
  // Read back from the box rather than from info, for the same comparison as the line edits.
  shown[kSongComments] = comments->toPlainText();
  SetControlId(comments, kCommentsId);
  auto* commentsLabel = new QLabel(QStringLiteral("&Comments:"), this);
  commentsLabel->setBuddy(comments);
  form->addRow(commentsLabel, comments);

  QDialogButtonBox* buttons = MakeOkCancelButtons();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

TScoreSongInfo TFileInfoDlg::Info() const {
  TScoreSongInfo info = given;
  const auto keepOrSet = [&info, this](int field, const QString& text) {
    // Only a differing field goes through Set, which may cut it; an untouched field keeps the
    // copied value.
    if (text != shown[field]) info.Set(field, text.toStdU16String());
  };
  for (const TInfoFieldRow& row : kInfoRows) keepOrSet(row.field, fields[row.field]->text());
  keepOrSet(kSongComments, comments->toPlainText());
  return info;
}

bool EditFileInfo(QWidget* parent, TScoreSongInfo& info) {
  TFileInfoDlg dialog(parent, info);
  if (dialog.exec() != IDOK) return false;
  info = dialog.Info();
  return true;
}

}  // namespace kvt
