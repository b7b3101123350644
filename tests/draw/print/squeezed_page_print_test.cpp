// Staves whose marks stand far out from their lines, on a page far too short for them: the page
// closes the system up, nearer than keeps each staff's ink out of its neighbours' bands, and
// the printed-music check counts it closed up; no staff's ink enters another's lines. Shown
// on screen, where no page squeezes them, each staff's ink stays out of the others' bands.

#include <gtest/gtest.h>

#include <string>

#include "tests/draw/layout/recorded_layout.h"
#include "tests/draw/layout/squeezed_page_fixtures.h"
#include "tests/draw/printed_music_check.h"

namespace kvt {
namespace {

void ExpectEveryStaffInItsBand(const TPrintedMusicCheck& check) {
  EXPECT_GT(check.systems, 0);
  for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
  for (const std::string& fault : check.bandFaults) ADD_FAILURE() << fault;
  for (const std::string& fault : check.closedUpFaults) ADD_FAILURE() << fault;
  EXPECT_EQ(check.bandIntrusions, 0);
  EXPECT_EQ(check.closedUpIntrusions, 0);
}

TEST(SqueezedPageTest, OnPaperTheClosedUpSystemKeepsEachStaffsInkOutOfTheOthersLines) {
  TMusicScore score;
  test::StavesWithFarMarksOnAShortPage(score);
  const TPrintedMusicCheck check = PrintAndCheckMusic(score);
  EXPECT_EQ(check.systems, 1);
  EXPECT_EQ(check.closedUpSystems, 1);
  ExpectEveryStaffInItsBand(check);
}

TEST(SqueezedPageTest, OnScreenEachStaffsInkStaysOutOfTheOthersBands) {
  TMusicScore score;
  test::StavesWithFarMarksOnAShortPage(score);
  const test::TRecordedLayout recorded(score, kDrawModeEdit);
  TPrintedMusicCheck check;
  CheckPrintedMusic(recorded.dc, score, recorded.dc.DpiY(), "screen", check);
  EXPECT_EQ(check.closedUpSystems, 0);
  ExpectEveryStaffInItsBand(check);
}

}  // namespace
}  // namespace kvt
