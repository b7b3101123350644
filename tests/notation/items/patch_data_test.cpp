/*
 * Tests the instrument-patch item: how it holds an instrument definition, how a patch byte maps
 * onto it, what MIDI it performs and what it writes into the staff context. PerformPatch runs one
 * item against a fresh state, so every expected event carries time 192, port 2 and channel 3.
 */
#include "notation/items/patch_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "notation/context/staff_context_state.h"
#include "notation/midi_events/midi_file_buf.h"
#include "tests/notation/item_walk_fixture.h"

namespace kvt {
namespace {

std::vector<TMidiSongEvent> PerformPatch(const TPatchData& patch) {
  TStaffContextState state;
  state.SetPort(2);
  state.SetChannel(3);
  state.SetSongPosition(192);
  TMidiFileBuf buffer(4);
  patch.Perform(state, &buffer);
  return test::Events(buffer);
}

TEST(PatchDataTest, ConstructionCopiesOrResetsTheDefinition) {
  TInstrumentDef def;
  def.SetName(u"Oboe");
  def.SetPatch(68);
  def.SetTransposition(-2);
  TPatchData copy(&def);
  EXPECT_EQ(copy.GetInstrument(), def);
  EXPECT_EQ(copy.GetName(), u"Oboe");
  TPatchData blank;
  EXPECT_EQ(blank.GetInstrument(), TInstrumentDef());
  EXPECT_EQ(blank.GetName(), u"[Instr]");
}

// A patch byte of n stores patch n minus one, 0 clears the patch, and 250 is held at 127.
TEST(PatchDataTest, SetPatchTakesThePatchBytePlusOne) {
  TPatchData patch;
  patch.SetPatch(1);
  EXPECT_TRUE(patch.GetInstrument().HasPatch());
  EXPECT_EQ(patch.GetInstrument().GetPatch(), 0);
  patch.SetPatch(0);
  EXPECT_FALSE(patch.GetInstrument().HasPatch());
  patch.SetPatch(250);
  EXPECT_EQ(patch.GetInstrument().GetPatch(), 127);
}

// The expected order is bank select on controllers 0 and 32, then the program change. The bend
// range follows as registered parameter 0,0 through controllers 101 and 100, with data entry on 6
// and 38, and 127,127 on those controllers closes it.
TEST(PatchDataTest, PerformsBankProgramAndBendRange) {
  TPatchData patch;
  patch.GetInstrument().SetBank(1, 5);
  patch.GetInstrument().SetPatch(40);
  patch.GetInstrument().SetBendRange(12);
  const auto events = PerformPatch(patch);
  const std::vector<TMidiSongEvent> expected = {
      test::ControlAt(192, 2, 3, 0, 1),
      test::ControlAt(192, 2, 3, 32, 5),
      TMidiSongEvent(192, TMidiMsg::Channel(kMidiProgramChange, 2, 3, 40, 0)),
      test::ControlAt(192, 2, 3, 101, 0),
      test::ControlAt(192, 2, 3, 100, 0),
      test::ControlAt(192, 2, 3, 6, 12),
      test::ControlAt(192, 2, 3, 38, 0),
      test::ControlAt(192, 2, 3, 101, 127),
      test::ControlAt(192, 2, 3, 100, 127),
  };
  EXPECT_EQ(events, expected);
}

TEST(PatchDataTest, BankWithoutPatchAndNothingSet) {
  TPatchData patch;
  EXPECT_TRUE(PerformPatch(patch).empty());
  patch.GetInstrument().SetBank(3, 3);
  EXPECT_TRUE(PerformPatch(patch).empty());  // a bank alone selects nothing
  patch.GetInstrument().SetPatch(0);
  // Once a patch is present the bank is sent too: two bank controllers plus the program change
  // make three events, and with no bend range no parameter controllers follow.
  EXPECT_EQ(PerformPatch(patch).size(), 3u);
}

// Only the upper bound is checked: every data byte of every event stays at or below 127, whatever
// the out-of-range inputs.
TEST(PatchDataTest, OutOfRangeValuesStayValidMidiData) {
  TPatchData patch;
  patch.GetInstrument().SetBank(400, -9);
  patch.GetInstrument().SetPatch(900);
  patch.GetInstrument().SetBendRange(300);
  for (const TMidiSongEvent& e : PerformPatch(patch)) {
    EXPECT_LE(e.msg.GetData1(), 127);
    EXPECT_LE(e.msg.GetData2(), 127);
  }
}

TEST(PatchDataTest, ApplySetsTheTransposition) {
  TInstrumentDef def;
  def.SetTransposition(-9);
  TStaffContextState state;
  TPatchData(&def).ApplyToContext(state);
  EXPECT_EQ(state.GetTransposition(), -9);
}

}  // namespace
}  // namespace kvt
