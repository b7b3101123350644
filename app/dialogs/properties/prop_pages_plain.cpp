// The pages without behaviour of their own: their controls are bound to their fields.

#include <QLabel>

#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_page_builders.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "notation/items/name_lists.h"

namespace kvt {

using TPlainIds = TNtnPropControlIds;

// Choices store list positions, so each field's value is an index into its name list.
void BuildClefPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst, "&Clef Type:", NameListItems(kNameListClefs), v.clef.type);
  page.Choice(TPlainIds::kSecond, "&Octave Shift:", NameListItems(kNameListClefOctaveShifts),
              v.clef.octaveShift);
  page.Check(TPlainIds::kThird, "Disable Automatic &System Clef", v.clef.noAutoSystem);
}

void BuildTempoVariancePage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst, "&Style:", NameListItems(kNameListTempoVariancesDisplay),
              v.tempoVariance.style);
  // A stored delay outside 0..64 shows clamped and marked, and is kept unless edited.
  page.Number(TPlainIds::kSecond, "&Delay:", 0, 64, v.tempoVariance.delay);
  auto* note = new QLabel(QStringLiteral("The delay is in sixteenth note units, and only applies "
                                         "to Fermata, Breath Mark, and Caesura styles."),
                          page.Window());
  note->setWordWrap(true);
  // Id 0 and no label: the note spans the row and registers no control.
  page.AddRow(nullptr, note, 0);
}

void BuildPerfStylePage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst, "&Style:", NameListItems(kNameListPerformanceStylesDisplay),
              v.perfStyle.style);
}

void BuildFlowPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst, "&Style:", NameListItems(kNameListFlowDisplay), v.flow.style);
}

void BuildDynamicVariancePage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst, "&Style:", NameListItems(kNameListDynamicVariancesDisplay),
              v.dynamicVariance.style);
}

void BuildPedalPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst, "&Style:", NameListItems(kNameListPedalStates), v.pedal.style);
}

void BuildMarkerPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  // Sign -1 shows the stored value negated and clamps the shown one, e.g. a stored -150 shows 100
  // and is kept unless changed.
  page.Real(TPlainIds::kFirst, "&Pos:", -100, 100, 0.5, v.marker.pos, -1);
  const char* const labels[3] = {"&Articulation", "&Slur", "&Triplet"};
  // The targets take ids 110 to 112, one check box per bit.
  for (int bit = 0; bit < 3; ++bit)
    page.Check(TPlainIds::kFirstTarget + bit, labels[bit], v.marker.targets[bit]);
}

void BuildPlacementPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Real(TPlainIds::kFirst, "&Staff Position:", -100, 100, 0.5, v.placement.pos, -1);
  page.Check(TPlainIds::kSecond, "&Preserve Width", v.placement.wide);
  page.Choice(TPlainIds::kThird, "&Justification:", NameListItems(kNameListJustification),
              v.placement.justify);
  page.Choice(TPlainIds::kFourth, "&Alignment/Placement:", NameListItems(kNameListPlacementDisplay),
              v.placement.placement);
}

void BuildRestsPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  // The ids here skip kSecond and kFourth; only distinctness within the page matters.
  page.Number(TPlainIds::kFirst, "Vertical &Offset:", -15, 15, v.rests.vertOffset);
  page.Choice(TPlainIds::kThird, "&Slur Direction:", NameListItems(kNameListSlurDirections),
              v.rests.slur);
  page.Choice(TPlainIds::kFifth, "&Lyric Syllable:", NameListItems(kNameListLyricOptions),
              v.rests.lyric);
}

void BuildRestChordPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Check(TPlainIds::kFirst, "&Show Rest", v.restChord.showRest);
  page.Number(TPlainIds::kSecond, "Vertical &Offset:", -15, 15, v.restChord.vertOffset);
}

void BuildMultiRestPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  // A stored 0 or a count above 255 shows clamped and is kept unless changed.
  page.Number(TPlainIds::kFirst, "&Bars of Rest:", 1, 255, v.multiRest.bars);
  page.Check(TPlainIds::kPrintOnce, "Show Only &Once (Hide in Later Systems)",
             v.multiRest.printOnce);
  page.Check(TPlainIds::kShowBars, "Print Bar &Lines", v.multiRest.showBars);
  page.Check(TPlainIds::kShowRests, "Print Whole &Rests", v.multiRest.showRests);
}

void BuildSpacerPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  // The arrows step by a quarter of a notehead width.
  page.Real(TPlainIds::kFirst, "&Horizontal Spacer Width:", 0, 100, 0.25, v.spacer.width);
  auto* note = new QLabel(
      QStringLiteral(
          "Note: Each full spacer width is equivalent to a single solid notehead width."),
      page.Window());
  note->setWordWrap(true);
  page.AddRow(nullptr, note, 0);
}

void BuildVisibilityPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  page.Choice(TPlainIds::kFirst,
              "&Show on printed page:", NameListItems(kNameListVisibilityDisplay),
              v.visibility.visibility);
  // The swatches come from the table given by SetColors, or the default colours when none was
  // given.
  page.ColorChoice(TPlainIds::kSecond, "Item &color:", v.visibility.color);
}

}  // namespace kvt
