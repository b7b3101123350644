// The pages whose controls follow each other: Tempo (a new base converts the tempo), Dynamic
// and Notes (typing a value checks its box), and the multi-point controller page.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_page_builders.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "notation/items/generic_control.h"
#include "notation/items/name_lists.h"
#include "notation/items/tempo_data.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"

namespace kvt {

using TSoundIds = TNtnPropControlIds;

namespace {

// The number field's own line edit: its textEdited is what the user typed.
QLineEdit* TypedText(TEditNumber* field) { return field->findChild<QLineEdit*>(); }

// Typing into the value checks its box when the number differs from the gathered one, and
// unchecks it again when the gathered value is restored while the box was unchecked.
void BoxFollowsField(QCheckBox* box, TEditNumber* field, TMixed<int> value, TMixed<bool> state) {
  // The lambda holds guarded pointers; it is tied to the field as context, so it stops firing once
  // the field is destroyed.
  QPointer<QCheckBox> boxRef(box);
  QPointer<TEditNumber> fieldRef(field);
  // textEdited fires only for typed text, not for SetValue, so loading values into the field never
  // touches the box.
  QObject::connect(TypedText(field), &QLineEdit::textEdited, field,
                   [boxRef, fieldRef, value, state] {
                     const int32_t typed = fieldRef->GetValue();
                     // An empty field leaves the box as it is.
                     if (typed == kEmptyIntValue) return;
                     // With no single gathered value any typed number checks the box; otherwise
                     // typing a different number checks it, and typing the gathered number back
                     // unchecks it only if the box was gathered unchecked, for example velocity 80
                     // with the box off: 90 checks it, 80 unchecks it.
                     if (!value || typed != *value)
                       boxRef->setCheckState(Qt::Checked);
                     else if (state == false)
                       boxRef->setCheckState(Qt::Unchecked);
                   });
}

}  // namespace

void BuildTempoPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TTempoBlock& b = v.tempo;
  TKRVComboBox* base =
      page.Choice(TSoundIds::kFirst, "&Base:", NameListItems(kNameListTempoBases), b.base);
  TEditNumber* tempo = page.Number(TSoundIds::kSecond, "&Tempo:", 16, 750, b.tempo);
  page.Text(TSoundIds::kThird, "Optional Text E&xpression:", kMaxTempoTextUnits, b.text);
  QPointer<TEditNumber> tempoField(tempo);
  QPointer<TKRVComboBox> baseBox(base);
  // Shared between the afterSet hook and the change handler; -1 means no base has been recorded
  // yet, so a change before that converts nothing.
  auto previous = std::make_shared<int>(-1);
  // Records the loaded base without converting the tempo.
  page.afterSet.push_back([baseBox, previous] { *previous = baseBox->currentIndex(); });
  QObject::connect(base, &QComboBox::currentIndexChanged, base, [tempoField, previous](int now) {
    const int32_t shown = tempoField->GetValue();
    // Converts only from a recorded base to a real index while the field holds a number; if
    // TempoForNewBase gives nothing the tempo stays. The new base is recorded either way, so the
    // next switch converts from it.
    if (*previous >= 0 && now >= 0 && shown != kEmptyIntValue)
      if (TMixed<int> converted = TempoForNewBase(shown, *previous, now))
        tempoField->SetValue(*converted);
    *previous = now;
  });
}

void BuildDynamicPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TDynamicBlock& b = v.dynamic;
  page.Choice(TSoundIds::kFirst, "&Style:", NameListItems(kNameListDynamicsDisplay), b.level);
  QCheckBox* hasVelocity =
      page.Check(TSoundIds::kHasVelocity, "Cust&om Note Velocity", b.hasVelocity);
  // Velocity and volume both run 0 to 127, the MIDI value range.
  TEditNumber* velocity = page.Number(TSoundIds::kVelocity, nullptr, 0, 127, b.velocity);
  QCheckBox* hasVolume = page.Check(TSoundIds::kHasVolume, "Change Channel &Volume", b.hasVolume);
  TEditNumber* volume = page.Number(TSoundIds::kVolume, nullptr, 0, 127, b.volume);
  // Each box follows typing into its own field against its own gathered value and state.
  BoxFollowsField(hasVelocity, velocity, b.velocity, b.hasVelocity);
  BoxFollowsField(hasVolume, volume, b.volume, b.hasVolume);
}

void BuildNotesPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TNotesBlock& b = v.notes;
  page.Number(TSoundIds::kFirst, "Extra &Accidental Spacing:", 0, 7, b.xAccSpace);
  page.Number(TSoundIds::kSecond, "Extra &Note Spacing:", 0, 3, b.xNoteSpace);
  page.Choice(TSoundIds::kThird, "&Slur Direction:", NameListItems(kNameListSlurDirections),
              b.slur);
  // Ties offer the same direction list as slurs.
  page.Choice(TSoundIds::kFourth, "&Tie Direction:", NameListItems(kNameListSlurDirections), b.tie);
  page.Choice(TSoundIds::kFifth, "&Lyric Syllable:", NameListItems(kNameListLyricOptions), b.lyric);
  page.Check(TSoundIds::kMuted, "&Muted", b.muted);
  page.Check(TSoundIds::kNoLegerLines, "N&o Leger Lines", b.noLegerLines);
  page.Check(TSoundIds::kArticulationsOnStem, "&Use stem for articulations", b.articulationsOnStem);
  QCheckBox* stemOverride =
      page.Check(TSoundIds::kStemOverride, "O&verride Stem Length:", b.stemOverride);
  TEditNumber* stem = page.Number(TSoundIds::kStemLength, nullptr, 0, 30, b.stemLength);
  // Typing a stem length checks the override box by the same rules as the dynamic fields.
  BoxFollowsField(stemOverride, stem, b.stemLength, b.stemOverride);
  page.ColorChoice(TSoundIds::kHeadColor, "Notehead &Color:", b.headColor);
}

namespace {

// The labels under the value sliders: low, middle, high.
void SliderLabels(int controller, QLabel* labels[3]) {
  // Defaults are 0, 64 and 127; tempo uses 1, 240 and 480, pitch bend uses words, and pan keeps
  // the numeric ends with "Center" in the middle.
  const char* texts[3] = {"0", "64", "127"};
  if (controller == kMpcTempo) {
    texts[0] = "1";
    texts[1] = "240";
    texts[2] = "480";
  } else if (controller == kMpcPitch) {
    texts[0] = "Down";
    texts[1] = "Center";
    texts[2] = "Up";
  } else if (controller == kMpcPan) {
    texts[1] = "Center";
  }
  for (int i = 0; i < 3; ++i) labels[i]->setText(QString::fromUtf8(texts[i]));
}

// Pitch bend is shown centred on 0.
int ShownOffset(int controller) { return controller == kMpcPitch ? -8192 : 0; }

}  // namespace

void BuildMpcPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TMpcBlock& b = v.mpc;
  QWidget* window = page.Window();
  // The controller, style, time resolution and sweep controls are not bound through the page
  // helpers; only the show and read hooks below move values between them and the block, and read
  // never stores the controller.
  auto* controller = new TKRVComboBox(window, false, 0, NameListItems(kNameListControllersDisplay));
  controller->SetupWindow();
  page.AddRow("&Controller:", controller, TSoundIds::kController);
  auto* style = new TKRVComboBox(window, false, 0, NameListItems(kNameListControlStyles));
  style->SetupWindow();
  page.AddRow("&Style:", style, TSoundIds::kFirst);
  auto* timeRes = new TKRVComboBox(window, false, 0, NameListItems(kNameListDurationsLong));
  timeRes->SetupWindow();
  page.AddRow("&Time Resolution:", timeRes, TSoundIds::kSecond);
  // Sweep resolution runs from 1 to the int32 maximum.
  auto* sweep = new TEditNumber(window, 1, 2147483647, 1);
  page.AddRow("&Sweep Resolution:", sweep, TSoundIds::kThird);

  auto* grid = new QGridLayout;
  // One point's widgets; point 1 has no presence box because it is always present.
  struct TPointRow {
    QPointer<QCheckBox> present;
    QPointer<TEditNumber> time;
    QPointer<QSlider> slider;
    QPointer<TEditNumber> value;
  };
  // Shared so the row lambdas, show and read all reach the same rows after this function returns.
  auto rows = std::make_shared<std::array<TPointRow, 4>>();
  for (int n = 0; n < 4; ++n) {
    TPointRow& row = (*rows)[n];
    if (n == 0) {
      grid->addWidget(new QLabel(QStringLiteral("Setting 1:"), window), n, 0);
    } else {
      row.present = new QCheckBox(QStringLiteral("Setting &%1:").arg(n + 1), window);
      // Presence ids start at point 2, so point n + 1 gets kFirstPresent + n - 1.
      page.SetControlId(row.present, TSoundIds::kFirstPresent + n - 1);
      grid->addWidget(row.present, n, 0);
    }
    row.time = new TEditNumber(window, 0, 2147483647, 1);
    page.SetControlId(row.time, TSoundIds::kFirstTime + n);
    grid->addWidget(row.time, n, 1);
    row.slider = new QSlider(Qt::Horizontal, window);
    page.SetControlId(row.slider, TSoundIds::kFirstSlider + n);
    grid->addWidget(row.slider, n, 2);
    // The 0 to 127 range is replaced by show with the controller's range.
    row.value = new TEditNumber(window, 0, 127, 1);
    page.SetControlId(row.value, TSoundIds::kFirstValue + n);
    grid->addWidget(row.value, n, 3);
    // Moving the slider writes the value field, but only when it differs; SetValue raises no
    // textEdited, so this cannot loop back.
    QObject::connect(row.slider, &QSlider::valueChanged, row.slider, [rows, n](int value) {
      TPointRow& r = (*rows)[n];
      if (r.value->GetValue() != value) r.value->SetValue(value);
    });
    // Typing moves the slider with its signals blocked, so the slider does not write back into the
    // field being typed in.
    QObject::connect(TypedText(row.value), &QLineEdit::textEdited, row.value, [rows, n] {
      TPointRow& r = (*rows)[n];
      QSignalBlocker quiet(r.slider);
      r.slider->setValue(r.value->GetValue());
    });
  }
  // The scale under the sliders: its ends under the sliders' ends, its middle under their
  // middle.
  QLabel* labels[3];
  // Three equal stretches with left, centre and right alignment, placed in row 4 under the slider
  // column.
  auto* labelRow = new QHBoxLayout;
  labelRow->setContentsMargins(0, 0, 0, 0);
  const Qt::Alignment places[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  for (int i = 0; i < 3; ++i) {
    labels[i] = new QLabel(window);
    labels[i]->setAlignment(places[i] | Qt::AlignVCenter);
    labelRow->addWidget(labels[i], 1);
  }
  grid->addLayout(labelRow, 4, 2);
  auto* points = new QWidget(window);
  points->setLayout(grid);
  page.AddRow(nullptr, points, 0);

  QPointer<QLabel> low(labels[0]), middle(labels[1]), high(labels[2]);
  QPointer<TKRVComboBox> controllerBox(controller), styleBox(style), timeBox(timeRes);
  QPointer<TEditNumber> sweepField(sweep);
  // A value read from the file outside the controller's range is shown clamped and marked,
  // and kept while the field still shows it. (stored, shown) per point.
  auto clamped = std::make_shared<std::array<std::optional<std::pair<int, int>>, 4>>();
  // Block values into the controls, in the controller's range (pitch bend shown centred).
  auto show = [&b, rows, low, middle, high, controllerBox, styleBox, timeBox, sweepField, clamped] {
    // The controller's minimum and maximum bound both the slider and the value field.
    const TMpcDefaults d = MpcDefaultsFor(b.controller);
    const int offset = ShownOffset(b.controller);
    controllerBox->setCurrentIndex(b.controller);
    styleBox->setCurrentIndex(b.style);
    timeBox->setCurrentIndex(b.timeRes);
    sweepField->SetValue(b.sweepRes);
    QLabel* texts[3] = {low, middle, high};
    SliderLabels(b.controller, texts);
    for (int n = 0; n < 4; ++n) {
      TPointRow& r = (*rows)[n];
      if (r.present) r.present->setChecked(b.present[n]);
      r.time->SetValue(b.time[n]);
      // The field steps by the sweep resolution.
      r.value->SetRangeAndStep(d.minimum + offset, d.maximum + offset, b.sweepRes);
      r.slider->setRange(d.minimum + offset, d.maximum + offset);
      // For example a range of 0 to 127 with a stored 200 shows 127 and remembers (200, 127); the
      // field is marked with the unclamped text "200".
      const int shown = std::clamp(b.value[n], d.minimum, d.maximum) + offset;
      (*clamped)[n].reset();
      if (shown != b.value[n] + offset) (*clamped)[n] = std::make_pair(b.value[n], shown);
      MarkClamped(*r.value, QString::number(b.value[n] + offset), (*clamped)[n].has_value());
      r.value->SetValue(shown);
      // Blocked so the slider's handler does not rewrite the field just set.
      QSignalBlocker quiet(r.slider);
      r.slider->setValue(shown);
    }
  };
  // Negative combo indices are stored as 0 and the sweep resolution as at least 1.
  auto read = [&b, rows, controllerBox, styleBox, timeBox, sweepField, clamped] {
    const int offset = ShownOffset(b.controller);
    b.style = std::max(0, styleBox->currentIndex());
    b.timeRes = std::max(0, timeBox->currentIndex());
    b.sweepRes = std::max(1, sweepField->GetValue());
    for (int n = 0; n < 4; ++n) {
      TPointRow& r = (*rows)[n];
      // Point 1 is always stored as present.
      b.present[n] = n == 0 || r.present->isChecked();
      b.time[n] = r.time->GetValue();
      const int value = r.value->GetValue();
      const auto& kept = (*clamped)[n];
      // While the field still shows the clamped number the original stored value is kept;
      // otherwise the offset is removed, so a pitch bend field showing 0 stores 8192.
      b.value[n] = kept && kept->second == value ? kept->first : value - offset;
    }
  };
  page.afterSet.push_back(show);
  page.beforeGet.push_back(read);
  QObject::connect(controller, &QComboBox::currentIndexChanged, controller,
                   [&b, show, read](int chosen) {
                     // Clearing and reselecting the current controller are ignored; the edits are
                     // read into the block first so ResetMpcForController works from what is on
                     // screen, then everything is shown again.
                     if (chosen < 0 || chosen == b.controller) return;
                     read();
                     ResetMpcForController(b, chosen);
                     show();
                   });
  // Typing a sweep resolution restepss all four value fields at once; the block keeps its old
  // value until read runs.
  QObject::connect(TypedText(sweep), &QLineEdit::textEdited, sweep, [rows, sweepField] {
    const int step = std::max(1, sweepField->GetValue());
    for (TPointRow& r : *rows) r.value->SetStep(step);
  });
}

}  // namespace kvt
