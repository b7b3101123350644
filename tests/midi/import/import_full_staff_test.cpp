// A track with more notes than a staff holds: what finishes the staff (bar lines, signatures,
// the tempo) still arrives, every note up to the cut arrives, and the alert says how many notes
// were left out from which bar on.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "midi/import/import_converter.h"
#include "notation/items/bar_line_data.h"
#include "tests/midi/import/import_fixture.h"
#include "tests/midi/import/import_test_shell.h"

namespace kvt {
namespace {

class ImportFullStaffTest : public test::ImportFixture {};

TEST_F(ImportFullStaffTest, TheStaffKeepsItsBarLinesAndTempoAndTheAlertCountsTheDroppedNotes) {
  // 16,000 eighths each followed by an eighth rest in 4/4: two items a beat, more than a staff
  // holds.
  constexpr int kNotes = 16000;
  Tracks(2);
  Add(0, 0, TMidiMsg::TimeSignature(4, 2));
  Events(0).AddTempo(0, 90);
  for (uint32_t i = 0; i < kNotes; ++i)
    Note(1, 0, 60 + static_cast<int>(i % 12), i * 192, i * 192 + 96);
  ScanImportInstructions(data, true, 18);
  test::TRecordingImportShell shell;
  bool cancelled = true;
  score = ConvertImportToScore(data, 1, TServices(), &shell, &cancelled);
  ASSERT_FALSE(cancelled);
  const TMusicStaff& staff = *score->GetStaff(0);

  // Every bar is closed by a bar line: the lines (the closing one included) count the bars.
  const int32_t length = staff.GetDurationBetween(staff.GetLastIndex(), 0, 0);
  ASSERT_EQ(length % 768, 0);
  const int bars = length / 768;
  int barLines = 0;
  for (const TNotatedItem* item : OfType(staff, kItemBarLine))
    if (item != staff.GetItem(0)) ++barLines;
  EXPECT_EQ(barLines, bars);
  EXPECT_EQ(OfType(staff, kItemTempo).size(), 1u);
  EXPECT_EQ(OfType(staff, kItemTimeSig).size(), 1u);

  // The notes up to the cut, each in its place; the alert counts the rest.
  const auto notes = Notes(staff);
  ASSERT_GT(notes.size(), 1000u);
  ASSERT_LT(notes.size(), static_cast<size_t>(kNotes));
  for (size_t n = 0; n < notes.size(); n += 997)
    EXPECT_EQ(TimeOf(staff, notes[n]), static_cast<int32_t>(n * 192)) << n;
  char expected[200];
  std::snprintf(expected, sizeof expected, "%d notes from bar %d on were not imported",
                kNotes - static_cast<int>(notes.size()), static_cast<int>(notes.size() / 4 + 1));
  ASSERT_EQ(shell.alerts.lines.size(), 1u);
  EXPECT_NE(shell.alerts.lines[0].find(expected), std::string::npos) << shell.alerts.lines[0];
}

}  // namespace
}  // namespace kvt
