// The pages of the staff signatures and bars: Key Sig (named signatures, letter boxes, tonic),
// Time Sig (the style decides the signature), Bar (the repeat count of a local repeat) and
// Endings ("Continue prior ending").

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_page_builders.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/name_lists.h"
#include "notation/items/time_signature_data.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"

namespace kvt {

using TSignIds = TNtnPropControlIds;

namespace {

// Shows or hides a form row: the field and its label.
void ShowRow(QWidget* field, bool shown) {
  // A null field does nothing, so a QPointer whose widget is gone can be passed straight in.
  if (!field) return;
  field->setVisible(shown);
  // The label is found only when the field's parent lays it out with a QFormLayout; under any
  // other layout only the field itself is shown or hidden.
  if (auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout()))
    if (QWidget* label = form->labelForField(field)) label->setVisible(shown);
}

}  // namespace

// The block keeps sharps and flats as bitmasks with bit n for letter A+n; the grid is always
// repainted from those masks, and choosing a named signature refills them through NamedKeyMasks.
void BuildKeySigPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TKeySigBlock& b = v.keySig;
  QWidget* window = page.Window();
  auto* list = new QListWidget(window);
  // Row i of the list is named signature i; row 0 is the one that leaves the letter boxes
  // editable.
  for (int i = 0; i < kNamedKeyCount; ++i) list->addItem(QString::fromUtf8(NamedKeyName(i)));
  page.AddRow("Si&gnature:", list, TSignIds::kNamedKeys);

  // Row 0 holds the headers, columns 1 to 3 are Sharp, Flat and Natural, column 4 is Tonic, and
  // rows 1 to 7 are the letters A to G.
  auto* grid = new QGridLayout;
  const char* const columns[3] = {"Sharp", "Flat", "Natural"};
  for (int c = 0; c < 3; ++c)
    grid->addWidget(new QLabel(QString::fromUtf8(columns[c]), window), 0, c + 1);
  grid->addWidget(new QLabel(QStringLiteral("Tonic"), window), 0, 4);
  // Boxes are indexed letter * 3 + column, for example C flat is 2 * 3 + 1 = 7; QPointer lets the
  // lambdas below hold copies of these vectors.
  std::vector<QPointer<QCheckBox>> boxes(21);
  std::vector<QPointer<QRadioButton>> tonics(7);
  for (int letter = 0; letter < 7; ++letter) {
    const QString name = QString(QChar(u'A' + letter));
    grid->addWidget(new QLabel(name, window), letter + 1, 0);
    for (int c = 0; c < 3; ++c) {
      auto* box = new QCheckBox(window);
      box->setAccessibleName(name + QStringLiteral(" ") + QString::fromUtf8(columns[c]));
      boxes[letter * 3 + c] = box;
      // Control ids keep the same order, so D natural is kFirstLetterBox + 3 * 3 + 2 =
      // kFirstLetterBox + 11.
      page.SetControlId(box, TSignIds::kFirstLetterBox + 3 * letter + c);
      grid->addWidget(box, letter + 1, c + 1);
    }
    auto* tonic = new QRadioButton(name, window);
    tonics[letter] = tonic;
    page.SetControlId(tonic, TSignIds::kFirstTonic + letter);
    grid->addWidget(tonic, letter + 1, 4);
  }
  auto* letters = new QWidget(window);
  letters->setLayout(grid);
  page.AddRow(nullptr, letters, 0);
  page.Check(TSignIds::kHideCancels, "&Hide Cancellations", b.hideCancels);
  page.Check(TSignIds::kKeyNoAutoSystem, "Disable Automatic &System Key", b.noAutoSystem);

  // Each letter shows exactly one state: the sharp bit wins over the flat bit, and a letter with
  // neither is natural; for example sharps with bit 5 set shows F as sharp.
  auto show = [&b, boxes, tonics] {
    for (int letter = 0; letter < 7; ++letter) {
      const bool sharp = (b.sharps >> letter) & 1;
      const bool flat = !sharp && ((b.flats >> letter) & 1);
      const bool states[3] = {sharp, flat, !sharp && !flat};
      for (int c = 0; c < 3; ++c) {
        // The box's signals are held while the mask state is written, so handlers listening for
        // state changes do not react to the repaint itself.
        QSignalBlocker quiet(boxes[letter * 3 + c]);
        boxes[letter * 3 + c]->setChecked(states[c]);
      }
      tonics[letter]->setChecked(b.tonic == letter);
    }
  };
  // Several signatures keep their own: only the options can be changed.
  const bool editable = b.count == 1;
  // The list needs a single gathered signature; the letter boxes and tonics also need letterBoxes,
  // which is true only for row 0 or no row.
  auto enable = [list, boxes, tonics, editable](bool letterBoxes) {
    list->setEnabled(editable);
    for (const auto& box : boxes) box->setEnabled(editable && letterBoxes);
    for (const auto& tonic : tonics) tonic->setEnabled(editable && letterBoxes);
  };
  // The row is reset with signals blocked, so the loaded masks are shown as they are instead of
  // being overwritten by NamedKeyMasks for row 0.
  page.afterSet.push_back([list, show, enable] {
    QSignalBlocker quiet(list);
    list->setCurrentRow(0);
    show();
    enable(true);
  });
  // Picking a named signature overwrites sharps, flats and tonic, then locks the grid for every
  // row but row 0 (or -1).
  QObject::connect(list, &QListWidget::currentRowChanged, list, [&b, show, enable](int row) {
    NamedKeyMasks(row, b.sharps, b.flats, b.tonic);
    show();
    enable(row <= 0);
  });
  for (int letter = 0; letter < 7; ++letter) {
    for (int c = 0; c < 3; ++c)
      QObject::connect(boxes[letter * 3 + c], &QCheckBox::clicked, window,
                       [&b, show, letter, c](bool checked) {
                         // A click first clears both bits of the letter, then sets one only for a
                         // checked Sharp or Flat; checking Natural or unchecking a box leaves the
                         // letter natural, and show makes the three boxes agree again.
                         b.sharps &= ~(1 << letter);
                         b.flats &= ~(1 << letter);
                         if (checked && c == 0) b.sharps |= 1 << letter;
                         if (checked && c == 1) b.flats |= 1 << letter;
                         show();
                       });
    // Choosing a tonic only records the letter; the masks stay untouched.
    QObject::connect(tonics[letter], &QRadioButton::clicked, window,
                     [&b, letter] { b.tonic = letter; });
  }
}

void BuildTimeSigPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TTimeSigBlock& b = v.timeSig;
  TEditNumber* beats = page.Number(TSignIds::kBeats, "&Beats Per Measure:", 1, 128, b.beats);
  TKRVComboBox* value = page.Choice(
      TSignIds::kBeatValue, "&Value of Beat:", {"1", "2", "4", "8", "16", "32"}, b.exponent);
  TKRVComboBox* style = page.Choice(
      TSignIds::kTimeSigStyle, "&Style:", NameListItems(kNameListTimeSigStylesDisplay), b.style);
  QPointer<TEditNumber> beatsField(beats);
  QPointer<TKRVComboBox> valueBox(value);
  // Common forces 4 beats of value index 2 (4/4), alla breve forces 2 beats of value index 1
  // (2/2), and both lock the two fields; any other style, including -1, unlocks them and keeps
  // their values.
  auto follow = [beatsField, valueBox](int chosen) {
    const bool fixed = chosen == kTimeSigCommon || chosen == kTimeSigAllaBreve;
    if (chosen == kTimeSigCommon) {
      beatsField->SetValue(4);
      valueBox->setCurrentIndex(2);
    } else if (chosen == kTimeSigAllaBreve) {
      beatsField->SetValue(2);
      valueBox->setCurrentIndex(1);
    }
    beatsField->setEnabled(!fixed);
    valueBox->setEnabled(!fixed);
  };
  QPointer<TKRVComboBox> styleBox(style);
  // The loaded style is applied once, so a signature gathered as common time opens with its fields
  // already locked.
  page.afterSet.push_back([styleBox, follow] { follow(styleBox->currentIndex()); });
  QObject::connect(style, &QComboBox::currentIndexChanged, style, follow);
}

void BuildBarPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TBarBlock& b = v.bar;
  TKRVComboBox* style =
      page.Choice(TSignIds::kFirst, "&Style:", NameListItems(kNameListBarStylesDisplay), b.style);
  TEditNumber* repeat = page.Number(TSignIds::kThird, "&Repeat Count:", 2, 250, b.repeat);
  page.Check(TSignIds::kFourth, "&Force System Break (Top Staff Only)", b.sysBreak);
  page.Check(TSignIds::kFifth, "E&xclude From Bar Count", b.noBarCount);
  QPointer<TEditNumber> repeatField(repeat);
  // Captured once while the page is built, before any style change.
  const bool repeatGathered = b.repeatCount > 0;
  auto follow = [repeatField, repeatGathered](int chosen) {
    // The row shows for a local repeat close, or when the style is mixed (index -1) and the
    // gathered count is above zero, for example two bars of different styles where one was a local
    // repeat.
    const bool shown = chosen == kBarLocalRepeatClose || (chosen < 0 && repeatGathered);
    ShowRow(repeatField, shown);
    // A bar just made a local repeat starts at two passes.
    if (shown && repeatField->GetValue() == kEmptyIntValue && chosen >= 0) repeatField->SetValue(2);
  };
  QPointer<TKRVComboBox> styleBox(style);
  // The loaded style is applied once so the row starts hidden or shown to match.
  page.afterSet.push_back([styleBox, follow] { follow(styleBox->currentIndex()); });
  QObject::connect(style, &QComboBox::currentIndexChanged, style, follow);
}

void BuildEndingsPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TEndingBlock& b = v.ending;
  static const char* const kLabels[8] = {
      "&1st Ending", "&2nd Ending", "&3rd Ending", "&4th Ending",
      "&5th Ending", "&6th Ending", "&7th Ending", "&Default (D.S./D.C.) Ending"};
  std::vector<QPointer<QCheckBox>> boxes;
  // Box bit has id kFirstEnding + bit and is bound to b.endings[bit].
  for (int bit = 0; bit < 8; ++bit)
    boxes.emplace_back(page.Check(TSignIds::kFirstEnding + bit, kLabels[bit], b.endings[bit]));
  auto* continuePrior = new QPushButton(QStringLiteral("&Continue prior ending"), page.Window());
  page.AddRow(nullptr, continuePrior, TSignIds::kContinueEnding);
  // The button keeps no value of its own: it only unchecks all eight ending boxes.
  QObject::connect(continuePrior, &QPushButton::clicked, continuePrior, [boxes] {
    for (const auto& box : boxes) box->setCheckState(Qt::Unchecked);
  });
  page.Check(TSignIds::kClosedEnding, "C&losed ending", b.closed);
  page.Check(TSignIds::kHideEndingText, "&Hide ending text", b.hideText);
  // Height runs 0 to 100; the offset below runs -100 to 100.
  page.Number(TSignIds::kBracketHeight, "&Bracket height:", 0, 100, b.bracketHeight);
  page.Number(TSignIds::kEndingOffset, "Vertical &offset:", -100, 100, b.vertOffset);
}

}  // namespace kvt
