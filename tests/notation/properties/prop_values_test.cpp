// The property dialog's gather and apply, without widgets: what every page shows for a
// selection and what OK writes back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "notation/files/text/item_text_copy.h"
#include "notation/items/chord_data.h"
#include "notation/items/rest_chord.h"
#include "notation/items/rest_note.h"
#include "notation/properties/prop_values.h"
#include "tests/notation/score_text_items.h"

namespace kvt {
namespace {

using score_text_test::kItemCases;
using score_text_test::NewNote;
using score_text_test::TItemCase;
using score_text_test::TItemPtr;

// Gathers every item into one shared TNtnPropValues, as the dialog does for a selection. A field
// stays set only while the items agree on it; the tests below read a differing field as unset (for
// example a slur direction that is up on one note and down on the other).
TNtnPropValues PropGatherAll(const std::vector<TItemPtr>& items) {
  TNtnPropValues values;
  for (const TItemPtr& item : items) GatherItemValues(values, *item);
  return values;
}

// Writes the same gathered and possibly edited values into each item in turn. Item-specific rules
// inside ApplyItemValues decide which fields an item takes, so identical values can leave
// different items with different results.
void PropApplyAll(const TNtnPropValues& values, std::vector<TItemPtr>& items) {
  for (TItemPtr& item : items) ApplyItemValues(values, *item);
}

// Untouched values written back leave every item exactly as it was: alone (every field gathered
// from it) and in a selection of every kind of item with every setting (the differing fields
// mixed, the one-item pages absent).
TEST(PropValues, UntouchedValuesLeaveEveryItemAsItWas) {
  // First pass, one item at a time. The twin built by the same maker is the baseline, so
  // CompareItems returning 0 means a gather followed by an apply changed nothing.
  for (const TItemCase& c : kItemCases) {
    TItemPtr item = c.make();
    TItemPtr original = c.make();
    TNtnPropValues values;
    GatherItemValues(values, *item);
    ApplyItemValues(values, *item);
    EXPECT_EQ(CompareItems(*item, *original), 0) << c.name << " alone";
  }
  // Second pass, every case in one selection. The originals are pushed in the same order, so index
  // i pairs an item with its twin and with kItemCases[i] for the failure message.
  std::vector<TItemPtr> items;
  std::vector<TItemPtr> originals;
  for (const TItemCase& c : kItemCases) {
    items.push_back(c.make());
    originals.push_back(c.make());
  }
  // A single gather over all kinds of item mixes most fields and drops the one-item pages. Writing
  // those values back must still leave each item unchanged.
  PropApplyAll(PropGatherAll(items), items);
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(CompareItems(*items[i], *originals[i]), 0) << kItemCases[i].name << " in all";
}

// Builds a selection by calling each maker in order. The makers are plain function pointers, so a
// case table can list them without building items up front.
std::vector<TItemPtr> PropItems(std::initializer_list<TItemPtr (*)()> makers) {
  std::vector<TItemPtr> items;
  for (auto make : makers) items.push_back(make());
  return items;
}

TItemPtr PropPedalDown() { return std::make_unique<TSustainPedal>(true); }
TItemPtr PropPedalUp() { return std::make_unique<TSustainPedal>(false); }
TItemPtr PropBar() { return std::make_unique<TBarLineData>(); }
// A repeat-closing bar line, so the bar-line selection holds two differing styles.
TItemPtr PropRepeatBar() { return std::make_unique<TBarLineData>(kBarLocalRepeatClose, 3); }
// Sharp bits 5 and 2, no flats, tonic 3. The key-signature test below checks that these masks
// survive a multi-item apply.
TItemPtr PropKeyD() { return std::make_unique<TKeyData>((1 << 5) | (1 << 2), 0, 3); }
// No sharps, flat bit 1, tonic 5. Its masks differ from PropKeyD, so the two together gather as
// mixed.
TItemPtr PropKeyF() { return std::make_unique<TKeyData>(0, 1 << 1, 5); }
TItemPtr PropNote() { return TItemPtr(NewNote(2)); }
TItemPtr PropDynamic() { return std::make_unique<TDynamicLevelData>(kDynP); }
// Pages that hold only for one item drop out as soon as a second item of the same kind joins, as
// the PagesShownForTheSelection cases show.
TItemPtr PropMpc() { return std::make_unique<TGenericControl>(); }
TItemPtr PropBoundary() { return std::make_unique<TStaffSizer>(); }
TItemPtr PropRest() { return std::make_unique<TRestNote>(kDurQuarter, 0); }

// Keeps each page index from 0 to kNtnPropPageCount that HasPropPage accepts, in enum order.
// Expected page lists must therefore be written in that same order.
std::vector<TNtnPropPage> PropPages(const TNtnPropValues& values) {
  std::vector<TNtnPropPage> pages;
  for (int p = 0; p < kNtnPropPageCount; ++p)
    if (HasPropPage(values, static_cast<TNtnPropPage>(p)))
      pages.push_back(static_cast<TNtnPropPage>(p));
  return pages;
}

TEST(PropValues, PagesShownForTheSelection) {
  using P = TNtnPropPage;
  struct TCase {
    const char* name;
    std::vector<TItemPtr> items;
    std::vector<P> pages;
  };
  // Compare the pedal and controller rows: one item shows its own page, two items of that kind
  // show only Placement and Visibility. Bar lines and key signatures get no Placement page. A
  // mixed note, rest and dynamic selection shows a page for each kind plus the shared ones.
  TCase cases[] = {
      {"bar lines only", PropItems({PropBar, PropRepeatBar}), {P::kBar, P::kVisibility}},
      {"one pedal", PropItems({PropPedalDown}), {P::kPedal, P::kPlacement, P::kVisibility}},
      {"two pedals", PropItems({PropPedalDown, PropPedalUp}), {P::kPlacement, P::kVisibility}},
      {"one controller", PropItems({PropMpc}), {P::kMpc, P::kPlacement, P::kVisibility}},
      {"two controllers", PropItems({PropMpc, PropMpc}), {P::kPlacement, P::kVisibility}},
      {"two keys", PropItems({PropKeyD, PropKeyF}), {P::kKeySig, P::kVisibility}},
      {"note, rest, dynamic",
       PropItems({PropNote, PropRest, PropDynamic}),
       {P::kDynamic, P::kPlacement, P::kNotes, P::kRests, P::kVisibility}},
      {"boundary", PropItems({PropBoundary}), {P::kBoundary, P::kVisibility}},
  };
  // Every case gathers its whole selection and compares the full ordered page list.
  for (TCase& c : cases) EXPECT_EQ(PropPages(PropGatherAll(c.items)), c.pages) << c.name;
}

// One item inserted while the insertion places it: no Placement and no Visibility page.
TEST(PropValues, InsertWithoutPlacementLeavesPlacementAndVisibilityOut) {
  // withPlacement is cleared before the gather, so the gather already knows the insertion places
  // the item.
  TNtnPropValues values;
  values.withPlacement = false;
  TItemPtr dynamic = PropDynamic();
  // Colour 3 is set so that the later apply can show the colour was left alone.
  dynamic->SetColor(3);
  GatherItemValues(values, *dynamic);
  // Only the dynamic's own page remains; Placement and Visibility are both gone.
  EXPECT_EQ(PropPages(values), std::vector<TNtnPropPage>{TNtnPropPage::kDynamic});
  // The colour is edited to 5, but with no Visibility page that field is not written. The item
  // keeps 3.
  values.visibility.color = 5;
  ApplyItemValues(values, *dynamic);
  EXPECT_EQ(dynamic->GetColor(), 3);
}

TEST(PropValues, MixedFieldKeepsEachItemsOwnValueWhileASetFieldGoesToAll) {
  auto up = NewNote(2);
  up->SetSlurDirection(kCurveUp);
  auto down = NewNote(4);
  down->SetSlurDirection(kCurveDown);
  std::vector<TItemPtr> items;
  items.push_back(std::move(up));
  items.push_back(std::move(down));
  TNtnPropValues values = PropGatherAll(items);
  // The two slur directions differ, so the slur field gathers unset. The muted flag is false on
  // both notes, so it gathers as a real false.
  EXPECT_FALSE(values.notes.slur);
  EXPECT_EQ(values.notes.muted, false);
  // Only muted is edited. The unset slur field must leave each note's own direction, while the set
  // muted value reaches both notes.
  values.notes.muted = true;
  PropApplyAll(values, items);
  EXPECT_EQ(ItemRef<TMusicNote>(*items[0]).GetSlurDirection(), kCurveUp);
  EXPECT_EQ(ItemRef<TMusicNote>(*items[1]).GetSlurDirection(), kCurveDown);
  EXPECT_TRUE(ItemRef<TMusicNote>(*items[0]).IsMuted());
  EXPECT_TRUE(ItemRef<TMusicNote>(*items[1]).IsMuted());
}

TEST(PropValues, NoteheadColourIsMixedWhenAnyMemberDiffers) {
  // One chord whose second member gets note colour 2, so the members disagree on their head
  // colour.
  auto chord = score_text_test::Chord(NewNote(0), NewNote(4));
  chord->GetMember(1)->SetNoteColor(2);
  std::vector<TItemPtr> items;
  items.push_back(std::move(chord));
  TNtnPropValues values = PropGatherAll(items);
  // A single differing member is enough to leave headColor unset. Setting it to 4 then writes 4 to
  // every member, not only the differing one.
  EXPECT_FALSE(values.notes.headColor);
  values.notes.headColor = 4;
  PropApplyAll(values, items);
  EXPECT_EQ(items[0]->GetMember(0)->GetNoteColor(), 4);
  EXPECT_EQ(items[0]->GetMember(1)->GetNoteColor(), 4);
}

TEST(PropValues, TempoBaseChangeKeepsTheSpeed) {
  struct TCase {
    int tempo, from, to, expected;
  };
  // Each case keeps beats per minute times the base length constant. 120 quarters make 60 halves;
  // 60 halves make 120 quarters; 120 quarters make 240 eighths. 90 quarters are 60 dotted
  // quarters, since a dotted quarter is one and a half quarters.
  const TCase cases[] = {
      {120, kTempoQuarter, kTempoHalf, 60},
      {60, kTempoHalf, kTempoQuarter, 120},
      {120, kTempoQuarter, kTempoEighth, 240},
      {90, kTempoQuarter, kTempoQuarterDotted, 60},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TempoForNewBase(c.tempo, c.from, c.to), c.expected) << c.tempo << " " << c.from;
  // With no tempo known (as when a mixed selection gathers none) there is nothing to convert, so
  // the result is empty.
  EXPECT_FALSE(TempoForNewBase(std::nullopt, kTempoQuarter, kTempoHalf));
}

TEST(PropValues, TextOnlyChangeOnMixedTemposKeepsEachTempo) {
  std::vector<TItemPtr> items;
  items.push_back(std::make_unique<TTempoData>(120, kTempoQuarter));
  items.push_back(std::make_unique<TTempoData>(120, kTempoHalf));
  ItemRef<TTempoData>(*items[1]).SetText(u"Lento");
  // The bases differ, so base gathers unset. Both tempos are 120, so tempo gathers set. The texts
  // differ, so text gathers unset.
  TNtnPropValues values = PropGatherAll(items);
  EXPECT_FALSE(values.tempo.base);
  EXPECT_EQ(values.tempo.tempo, 120);
  EXPECT_FALSE(values.tempo.text);
  // Only the text is changed. Both items take "Allegro", but each keeps its own base and its tempo
  // of 120, because the unset base triggers no conversion.
  values.tempo.text = u"Allegro";
  PropApplyAll(values, items);
  const auto& quarter = ItemRef<TTempoData>(*items[0]);
  const auto& half = ItemRef<TTempoData>(*items[1]);
  EXPECT_EQ(quarter.GetBase(), kTempoQuarter);
  EXPECT_EQ(half.GetBase(), kTempoHalf);
  EXPECT_EQ(quarter.GetTempo(), 120);
  EXPECT_EQ(half.GetTempo(), 120);
  EXPECT_EQ(half.GetText(), u"Allegro");
}

TEST(PropValues, TimeSignatureStyleDecidesTheSignature) {
  struct TCase {
    int style, beats, exponent, expectBeats, expectExponent;
  };
  // The symbol styles override the entered numbers. Common time always yields 4 over exponent 2,
  // alla breve 2 over exponent 1, whatever beats and exponent were typed. Only the standard style
  // keeps the typed 5 and 3.
  const TCase cases[] = {
      {kTimeSigCommon, 7, 3, 4, 2},
      {kTimeSigAllaBreve, 7, 3, 2, 1},
      {kTimeSigStandard, 5, 3, 5, 3},
  };
  for (const TCase& c : cases) {
    // The signature starts at 3 beats, exponent 2, so each case's result differs from the start.
    TTimeSignatureData sig(3, 2);
    TNtnPropValues values;
    GatherItemValues(values, sig);
    values.timeSig.style = c.style;
    values.timeSig.beats = c.beats;
    values.timeSig.exponent = c.exponent;
    ApplyItemValues(values, sig);
    EXPECT_EQ(sig.GetStyle(), c.style);
    EXPECT_EQ(sig.GetBeats(), c.expectBeats) << c.style;
    EXPECT_EQ(sig.GetBeatExponent(), c.expectExponent) << c.style;
  }
}

TEST(PropValues, NamedKeySetsItsAccidentalsAndTonic) {
  struct TCase {
    int row;
    const char* name;
    int sharps, flats, tonic;
  };
  // Each row of the named-key list gives a sharps mask, a flats mask (seven bits, 0x7F for all
  // seven) and a tonic. The row number and the displayed name are checked together.
  const TCase cases[] = {
      {11, "E Flat Major", 0, (1 << 1) | (1 << 4) | (1 << 0), 4},
      {2, "G Major", 1 << 5, 0, 6},
      {19, "f sharp minor", (1 << 5) | (1 << 2) | (1 << 6), 0, 5},
      {15, "C Flat Major", 0, 0x7F, 2},
  };
  for (const TCase& c : cases) {
    // The -1 values make any output left unwritten show up as a mismatch.
    int sharps = -1, flats = -1, tonic = -1;
    ASSERT_TRUE(NamedKeyMasks(c.row, sharps, flats, tonic));
    EXPECT_STREQ(NamedKeyName(c.row), c.name);
    EXPECT_EQ(sharps, c.sharps) << c.name;
    EXPECT_EQ(flats, c.flats) << c.name;
    EXPECT_EQ(tonic, c.tonic) << c.name;
  }
  int s = 0, f = 0, t = 0;
  // Row 0 and row kNamedKeyCount are both rejected with false.
  EXPECT_FALSE(NamedKeyMasks(0, s, f, t));
  EXPECT_FALSE(NamedKeyMasks(kNamedKeyCount, s, f, t));

  TKeyData key;
  TNtnPropValues values;
  GatherItemValues(values, key);
  // The masks are written straight into the gathered key fields, as picking a named key on the
  // page would do. The apply then stores exactly those masks and that tonic.
  ASSERT_TRUE(NamedKeyMasks(11, values.keySig.sharps, values.keySig.flats, values.keySig.tonic));
  ApplyItemValues(values, key);
  EXPECT_EQ(key.GetFlatsMask(), (1 << 1) | (1 << 4) | (1 << 0));
  EXPECT_EQ(key.GetSharpsMask(), 0);
  EXPECT_EQ(key.GetTonic(), 4);
}

// With two key signatures only the options are written; each keeps its own signature.
TEST(PropValues, SeveralKeySignaturesKeepTheirSignatures) {
  std::vector<TItemPtr> items = PropItems({PropKeyD, PropKeyF});
  TNtnPropValues values = PropGatherAll(items);
  // The sharps mask is edited, but with two key signatures selected only the options are written.
  // Each key keeps its own masks and tonic, while hideCancels reaches both.
  values.keySig.sharps = 0x7F;
  values.keySig.hideCancels = true;
  PropApplyAll(values, items);
  const auto& d = ItemRef<TKeyData>(*items[0]);
  const auto& f = ItemRef<TKeyData>(*items[1]);
  EXPECT_EQ(d.GetSharpsMask(), (1 << 5) | (1 << 2));
  EXPECT_EQ(f.GetFlatsMask(), 1 << 1);
  EXPECT_EQ(f.GetTonic(), 5);
  EXPECT_TRUE(d.IsHideCancels());
  EXPECT_TRUE(f.IsHideCancels());
}

TEST(PropValues, ControllerPointsArePrunedAsRebuilt) {
  struct TCase {
    const char* name;
    std::array<bool, 4> present;
    std::array<int, 4> time;
    std::array<int, 4> value;
    std::vector<std::pair<int, int>> points;  // time, value
  };
  // Each case sets up to four slots of present flags, times and values, then reads back the points
  // the apply rebuilt. Absent slots are skipped. A point that repeats the previous value at the
  // same time is dropped, so three 64s at time 0 leave one point. The same value at a later time
  // is kept.
  const TCase cases[] = {
      {"repeats at no offset", {true, true, true, false}, {0, 0, 0, 0}, {64, 64, 64, 0}, {{0, 64}}},
      {"a real sweep",
       {true, true, false, true},
       {0, 4, 0, 8},
       {10, 20, 0, 30},
       {{0, 10}, {4, 20}, {8, 30}}},
      {"same value later",
       {true, true, false, false},
       {0, 2, 0, 0},
       {50, 50, 0, 0},
       {{0, 50}, {2, 50}}},
      {"gap in the middle",
       {true, false, true, false},
       {0, 0, 3, 0},
       {1, 0, 9, 0},
       {{0, 1}, {3, 9}}},
  };
  for (const TCase& c : cases) {
    TGenericControl mpc;
    TNtnPropValues values;
    GatherItemValues(values, mpc);
    values.mpc.present = c.present;
    values.mpc.time = c.time;
    values.mpc.value = c.value;
    ApplyItemValues(values, mpc);
    std::vector<std::pair<int, int>> points;
    // Reads points from index 0 until the first inactive one or MaxRawParmSetPoints, so only the
    // leading run of active points is compared.
    for (int n = 0; n < MaxRawParmSetPoints && mpc.IsPointActive(n); ++n)
      points.emplace_back(mpc.GetPointTime(n), mpc.GetPointValue(n));
    EXPECT_EQ(points, c.points) << c.name;
  }
}

TEST(PropValues, ControllerDefaultsFollowTheController) {
  TMpcBlock block;
  // All four slots start present, so the reset can be seen clearing them.
  block.present = {true, true, true, true};
  // Resetting for pitch bend fills every value with 8192 and sets the sweep resolution to 32. It
  // leaves only the first slot present and puts the times at 0 and 1.
  ResetMpcForController(block, kMpcPitch);
  EXPECT_EQ(block.value, (std::array<int, 4>{8192, 8192, 8192, 8192}));
  EXPECT_EQ(block.sweepRes, 32);
  EXPECT_EQ(block.present, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(block.time, (std::array<int, 4>{0, 1, 0, 0}));
  // Each controller brings its own defaults: tempo starts at 120 with a maximum of 480, breath
  // starts at 0, and pan at 64.
  ResetMpcForController(block, kMpcTempo);
  EXPECT_EQ(block.value[0], 120);
  EXPECT_EQ(MpcDefaultsFor(kMpcTempo).maximum, 480);
  EXPECT_EQ(MpcDefaultsFor(kMpcBreath).value, 0);
  EXPECT_EQ(MpcDefaultsFor(kMpcPan).value, 64);
}

TEST(PropValues, PedalAndControllerAreWrittenOnlyForOneItem) {
  std::vector<TItemPtr> items = PropItems({PropPedalDown, PropPedalUp});
  TNtnPropValues values = PropGatherAll(items);
  // The pedal style is edited, but with two pedals selected it is not written. The down pedal and
  // the up pedal keep their states.
  values.pedal.style = 1;
  PropApplyAll(values, items);
  EXPECT_TRUE(ItemRef<TSustainPedal>(*items[0]).IsDown());
  EXPECT_FALSE(ItemRef<TSustainPedal>(*items[1]).IsDown());
}

TEST(PropValues, BoundaryStyleChanges) {
  // A single Gap turned into Reset.
  TStaffSizer gap;
  gap.SetStyle(kSizerGap);
  TNtnPropValues values;
  GatherItemValues(values, gap);
  // styles is a bit set indexed by style. A single bit names that one style for the item.
  values.boundary.styles = 1 << kSizerReset;
  ApplyItemValues(values, gap);
  EXPECT_EQ(gap.GetStyle(), kSizerReset);

  // A Reset boundary made a new size with only the lower side set.
  TStaffSizer reset;
  TNtnPropValues sized;
  GatherItemValues(sized, reset);
  sized.boundary.styles = 1 << kSizerNewSize;
  // Only the lower side is marked set, so the new-size boundary takes lower 12 and its upper stays
  // 0.
  sized.boundary.lowerSet = true;
  sized.boundary.lower = 12;
  ApplyItemValues(sized, reset);
  EXPECT_EQ(reset.GetStyle(), kSizerNewSize);
  EXPECT_EQ(reset.GetUpper(), 0);
  EXPECT_EQ(reset.GetLower(), 12);

  // Several styles: each keeps its style, the gap's width goes to the gap only.
  TStaffSizer gap2;
  gap2.SetStyle(kSizerGap);
  TStaffSizer reset2;
  TNtnPropValues both;
  GatherItemValues(both, gap2);
  GatherItemValues(both, reset2);
  // Two boundaries with different styles gather more than one style bit, and OnlyStyle reports -1.
  // The apply then keeps each item's own style, and the gap width reaches only the gap.
  EXPECT_EQ(both.boundary.OnlyStyle(), -1);
  both.boundary.gapWidth = 5.5;
  ApplyItemValues(both, gap2);
  ApplyItemValues(both, reset2);
  EXPECT_EQ(gap2.GetStyle(), kSizerGap);
  EXPECT_DOUBLE_EQ(gap2.GetGapWidthReal(), 5.5);
  EXPECT_EQ(reset2.GetStyle(), kSizerReset);
}

TEST(PropValues, RestChordOffsetOnlyFromShownRests) {
  auto hidden = std::make_unique<TRestChord>(kDurQuarter, 0);
  hidden->SetHideRest(true);
  auto shown = std::make_unique<TRestChord>(kDurQuarter, 0);
  shown->SetVertOffset(-3);
  std::vector<TItemPtr> items;
  items.push_back(std::move(hidden));
  items.push_back(std::move(shown));
  // The hidden rest is left out of the offset gather, so only the shown rest's -3 counts; the page
  // reads it as 3, the sign flipped. showRest tests false because one of the two rests is hidden.
  TNtnPropValues values = PropGatherAll(items);
  EXPECT_FALSE(values.restChord.showRest);
  EXPECT_EQ(values.restChord.vertOffset, 3);
  values.restChord.showRest = true;
  // The page's 5 is written back as -5 to both rests, and showing the rest clears each item's hide
  // flag.
  values.restChord.vertOffset = 5;
  PropApplyAll(values, items);
  for (const TItemPtr& item : items) {
    EXPECT_FALSE(ItemRef<TRestChord>(*item).GetHideRest());
    EXPECT_EQ(ItemRef<TRestChord>(*item).GetVertOffset(), -5);
  }
}

TEST(PropValues, DynamicValuesFollowTheirBoxes) {
  auto with = std::make_unique<TDynamicLevelData>(kDynF);
  with->SetHasVelocity(true);
  with->SetVelocity(100);
  auto without = std::make_unique<TDynamicLevelData>(kDynP);
  std::vector<TItemPtr> items;
  items.push_back(std::move(with));
  items.push_back(std::move(without));
  // Only one dynamic has a velocity, so hasVelocity gathers unset. The velocity box still shows
  // 100, taken from the item that has one.
  TNtnPropValues values = PropGatherAll(items);
  EXPECT_FALSE(values.dynamic.hasVelocity);
  EXPECT_EQ(values.dynamic.velocity, 100);
  // A mixed box with a new value changes the items that have one only.
  values.dynamic.velocity = 90;
  PropApplyAll(values, items);
  EXPECT_EQ(ItemRef<TDynamicLevelData>(*items[0]).GetVelocity(), 90);
  EXPECT_FALSE(ItemRef<TDynamicLevelData>(*items[1]).HasVelocity());
  // Unchecked clears every item's bit.
  values.dynamic.hasVelocity = false;
  PropApplyAll(values, items);
  EXPECT_FALSE(ItemRef<TDynamicLevelData>(*items[0]).HasVelocity());
}

TEST(PropValues, MarkerWithoutTargetTargetsSlur) {
  TNotationMarker marker;
  marker.SetTarget(kMarkerArticulation);
  TNtnPropValues values;
  GatherItemValues(values, marker);
  // With every target box unchecked the apply falls back to the slur target instead of keeping the
  // articulation.
  values.marker.targets = {false, false, false};
  ApplyItemValues(values, marker);
  EXPECT_EQ(marker.GetTarget(), kMarkerSlur);
}

TEST(PropValues, StemOverrideSetsOrClearsTheLength) {
  auto explicitStem = NewNote(1);
  explicitStem->SetStemLength(9);
  auto computed = NewNote(3);
  std::vector<TItemPtr> items;
  items.push_back(std::move(explicitStem));
  items.push_back(std::move(computed));
  // One note has an explicit stem length and the other has none, so stemOverride gathers unset.
  TNtnPropValues values = PropGatherAll(items);
  EXPECT_FALSE(values.notes.stemOverride);
  values.notes.stemLength = 12;
  PropApplyAll(values, items);  // a mixed box sets the length where one was set
  EXPECT_EQ(ItemRef<TMusicNote>(*items[0]).GetStemLength(), 12);
  EXPECT_FALSE(ItemRef<TMusicNote>(*items[1]).HasStemLength());
  // Clearing the override removes the explicit length from the note that had one.
  values.notes.stemOverride = false;
  PropApplyAll(values, items);
  EXPECT_FALSE(ItemRef<TMusicNote>(*items[0]).HasStemLength());
}

}  // namespace
}  // namespace kvt
