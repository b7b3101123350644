// The gather and apply passes over the blocks, the page conditions and the page helpers that
// decide without widgets (tempo base, named keys, controller defaults).

#include "notation/properties/prop_values.h"

#include "notation/items/generic_control.h"
#include "notation/items/key_data.h"
#include "notation/items/notated_item.h"
#include "notation/items/tempo_data.h"
#include "notation/properties/prop_expressions.h"
#include "notation/properties/prop_layout.h"
#include "notation/properties/prop_notes.h"
#include "notation/properties/prop_signs.h"

namespace kvt {

// Signs, expressions, notes and layout are always gathered. Placement and visibility are gathered
// only when withPlacement is set, and ApplyItemValues keeps the same rule.
void GatherItemValues(TNtnPropValues& values, const TNotatedItem& item) {
  GatherSigns(values, item);
  GatherExpressions(values, item);
  GatherNotes(values, item);
  GatherLayout(values, item);
  if (!values.withPlacement) return;
  GatherPlacement(values, item);
  GatherVisibility(values, item);
}

void ApplyItemValues(const TNtnPropValues& values, TNotatedItem& item) {
  ApplySigns(values, item);
  ApplyExpressions(values, item);
  ApplyNotes(values, item);
  ApplyLayout(values, item);
  if (!values.withPlacement) return;
  ApplyPlacement(values, item);
  ApplyVisibility(values, item);
}

// Most pages need at least one gathered item. Dynamic variance, pedal and the controller page need
// exactly one. The boundary page depends on its styles bitmask, and placement and visibility also
// need withPlacement.
bool HasPropPage(const TNtnPropValues& v, TNtnPropPage page) {
  switch (page) {
    case TNtnPropPage::kClef: return v.clef.count > 0;
    case TNtnPropPage::kKeySig: return v.keySig.count > 0;
    case TNtnPropPage::kTimeSig: return v.timeSig.count > 0;
    case TNtnPropPage::kBar: return v.bar.count > 0;
    case TNtnPropPage::kEndings: return v.ending.count > 0;
    case TNtnPropPage::kTempo: return v.tempo.count > 0;
    case TNtnPropPage::kTempoVariance: return v.tempoVariance.count > 0;
    case TNtnPropPage::kPerfStyle: return v.perfStyle.count > 0;
    case TNtnPropPage::kFlow: return v.flow.count > 0;
    case TNtnPropPage::kDynamic: return v.dynamic.count > 0;
    case TNtnPropPage::kDynamicVariance: return v.dynamicVariance.count == 1;
    case TNtnPropPage::kPedal: return v.pedal.count == 1;
    case TNtnPropPage::kMpc: return v.mpc.count == 1;
    case TNtnPropPage::kText: return v.text.count > 0;
    case TNtnPropPage::kMarker: return v.marker.count > 0;
    case TNtnPropPage::kPlacement: return v.withPlacement && v.placement.count > 0;
    case TNtnPropPage::kNotes: return v.notes.count > 0;
    case TNtnPropPage::kRests: return v.rests.count > 0;
    case TNtnPropPage::kRestChord: return v.restChord.count > 0;
    case TNtnPropPage::kMultiRest: return v.multiRest.count > 0;
    case TNtnPropPage::kBoundary: return v.boundary.styles != 0;
    case TNtnPropPage::kSpacer: return v.spacer.count > 0;
    case TNtnPropPage::kVisibility: return v.withPlacement && v.visibility.count > 0;
  }
  // Reached only for a value outside the listed pages.
  return false;
}

TMixed<int> TempoForNewBase(TMixed<int> tempo, int fromBase, int toBase) {
  // A mixed tempo, or an unchanged base, is returned untouched without calling ConvertTempo.
  if (!tempo || fromBase == toBase) return tempo;
  return TTempoData::ConvertTempo(*tempo, fromBase, toBase);
}

namespace {

// A named key stores how many sharps or flats it has; NamedKeyMasks turns these counts into letter
// masks.
struct TNamedKey {
  const char* name;
  int sharps;
  int flats;
  int tonic;  // A = 0 .. G = 6
};

constexpr int kKeyA = 0, kKeyB = 1, kKeyC = 2, kKeyD = 3, kKeyE = 4, kKeyF = 5, kKeyG = 6;

// The row index here is the one the Key Sig page uses. Row 0 has no masks of its own.
constexpr TNamedKey kNamedKeys[kNamedKeyCount] = {
    {"User Defined", 0, 0, kKeyC},  {"C Major", 0, 0, kKeyC},       {"G Major", 1, 0, kKeyG},
    {"D Major", 2, 0, kKeyD},       {"A Major", 3, 0, kKeyA},       {"E Major", 4, 0, kKeyE},
    {"B Major", 5, 0, kKeyB},       {"F Sharp Major", 6, 0, kKeyF}, {"C Sharp Major", 7, 0, kKeyC},
    {"F Major", 0, 1, kKeyF},       {"B Flat Major", 0, 2, kKeyB},  {"E Flat Major", 0, 3, kKeyE},
    {"A Flat Major", 0, 4, kKeyA},  {"D Flat Major", 0, 5, kKeyD},  {"G Flat Major", 0, 6, kKeyG},
    {"C Flat Major", 0, 7, kKeyC},  {"a minor", 0, 0, kKeyA},       {"e minor", 1, 0, kKeyE},
    {"b minor", 2, 0, kKeyB},       {"f sharp minor", 3, 0, kKeyF}, {"c sharp minor", 4, 0, kKeyC},
    {"g sharp minor", 5, 0, kKeyG}, {"d sharp minor", 6, 0, kKeyD}, {"a sharp minor", 7, 0, kKeyA},
    {"d minor", 0, 1, kKeyD},       {"g minor", 0, 2, kKeyG},       {"c minor", 0, 3, kKeyC},
    {"f minor", 0, 4, kKeyF},       {"b flat minor", 0, 5, kKeyB},  {"e flat minor", 0, 6, kKeyE},
    {"a flat minor", 0, 7, kKeyA},
};

// The letters in the order sharps and flats are added.
constexpr int kNamedKeySharpOrder[7] = {kKeyF, kKeyC, kKeyG, kKeyD, kKeyA, kKeyE, kKeyB};
// Flats are added in the reverse order of sharps.
constexpr int kNamedKeyFlatOrder[7] = {kKeyB, kKeyE, kKeyA, kKeyD, kKeyG, kKeyC, kKeyF};

}  // namespace

const char* NamedKeyName(int index) {
  // Any index outside the table gives an empty name instead of an out-of-range read.
  return index >= 0 && index < kNamedKeyCount ? kNamedKeys[index].name : "";
}

bool NamedKeyMasks(int index, int& sharps, int& flats, int& tonic) {
  // Row 0 also returns false, and in that case the outputs are left unchanged.
  if (index <= 0 || index >= kNamedKeyCount) return false;
  const TNamedKey& key = kNamedKeys[index];
  sharps = 0;
  flats = 0;
  // The first counts entries in the order tables become bits. D Major, with two sharps, sets F
  // (bit 5) and C (bit 2), giving 36; B Flat Major sets B and E, giving 18.
  for (int i = 0; i < key.sharps; ++i) sharps |= 1 << kNamedKeySharpOrder[i];
  for (int i = 0; i < key.flats; ++i) flats |= 1 << kNamedKeyFlatOrder[i];
  tonic = key.tonic;
  return true;
}

// The fields are minimum, maximum, value and sweepRes. Any other controller gets the struct
// defaults: 0 to 127, value 64, sweep 1.
TMpcDefaults MpcDefaultsFor(int controller) {
  switch (controller) {
    case kMpcTempo: return {1, 480, 120, 2};
    case kMpcBreath: return {0, 127, 0, 8};
    case kMpcPitch: return {0, 16383, 8192, 32};
    default: return {};
  }
}

// Style, time resolution and count keep their current values. All four point values are set,
// including those of absent points.
void ResetMpcForController(TMpcBlock& block, int controller) {
  const TMpcDefaults defaults = MpcDefaultsFor(controller);
  block.controller = controller;
  block.sweepRes = defaults.sweepRes;
  block.present = {true, false, false, false};
  block.time = {0, 1, 0, 0};
  block.value.fill(defaults.value);
}

}  // namespace kvt
