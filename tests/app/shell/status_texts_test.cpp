// The status bar's plain values: play-time texts and progress, click positions, hint commands,
// state and tab images, the staff information, and the alert announcements.

#include "app/shell/status_texts.h"

#include <gtest/gtest.h>

#include "app/shell/status_alerts.h"

namespace kvt {
namespace {

constexpr int64_t kStatusMinute = 60'000;
constexpr int64_t kStatusHour = 60 * kStatusMinute;

struct StatusPlayTimeCase {
  int countIn;
  int64_t elapsedMs;
  int64_t lengthMs;
  const char* text;
  int percent;
};

TEST(StatusPlayTimeText, Table) {
  const StatusPlayTimeCase cases[] = {
      // The total is the length plus the release tail.
      {-1, 0, 2 * kStatusMinute - 600, " 0:00 / 2:00", 0},
      {-1, 61'999, 2 * kStatusMinute - 600, " 1:01 / 2:00", 52},
      // Seconds are cut, not rounded.
      {-1, 59'999, 10 * kStatusMinute - 600, " 0:59 / 10:00", 10},
      // Past the end: the total, full band; before the start: zero.
      {-1, 5 * kStatusMinute, 2 * kStatusMinute - 600, " 2:00 / 2:00", 100},
      {-1, -300, 2 * kStatusMinute - 600, " 0:00 / 2:00", 0},
      // A total with hours writes hours and minutes, and the elapsed time takes hours too.
      {-1, 5 * kStatusMinute + 3'000, 70 * kStatusMinute - 600, " 0:05:03 / 1h10", 7},
      {-1, 65 * kStatusMinute + 9'000, 70 * kStatusMinute - 600, " 1:05:09 / 1h10", 93},
      {-1, 0, 10 * kStatusHour + 59 * kStatusMinute, " 0:00:00 / 10h59", 0},
      // The count-in replaces the time.
      {2, 90'000, 2 * kStatusMinute, " in 2", 0},
      {0, 90'000, 2 * kStatusMinute, " in 0", 0},
      // No known length (an empty total included): the time goes on, with no band.
      {-1, 4'000, -kPlayTailMs, " 0:04", 0},
      {-1, 75'000, -1, " 1:15", 0},
      {-1, kStatusHour + 75'000, -1, " 1:01:15", 0},
  };
  for (const StatusPlayTimeCase& c : cases) {
    const TPlayTimeText shown = FormatPlayTime(c.countIn, c.elapsedMs, c.lengthMs);
    EXPECT_EQ(shown.text, c.text) << c.elapsedMs << " of " << c.lengthMs;
    EXPECT_EQ(shown.percent, c.percent) << c.elapsedMs << " of " << c.lengthMs;
  }
}

TEST(StatusClickPercent, ClippedAndRounded) {
  struct Case {
    int x, left, width, percent;
  } cases[] = {{0, 0, 200, 0},  {50, 0, 200, 25},   {101, 0, 200, 51}, {199, 0, 200, 100},
               {-5, 0, 200, 0}, {260, 0, 200, 100}, {30, 10, 40, 50},  {3, 0, 0, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ClickPercent(c.x, c.left, c.width), c.percent) << c.x << " in " << c.width;
  EXPECT_EQ(PercentToMs(25, 200'000), 50'000);
  EXPECT_EQ(PercentToMs(100, 200'000), 200'000);
  EXPECT_EQ(PercentToMs(130, 200'000), 200'000);
  EXPECT_EQ(PercentToMs(50, -1), 0);
}

TEST(StatusHintCommand, ToolbarItemsShareOneHint) {
  const std::pair<int, int> cases[] = {{20309, 20309}, {20310, 20310}, {20345, 20310},
                                       {20399, 20310}, {20400, 20400}, {203, 203}};
  for (const auto& [id, hint] : cases) EXPECT_EQ(HintCommandOf(id), hint) << id;
}

TEST(StatusStateImage, StateOrValuePlusFour) {
  struct Case {
    int state, value, image;
  } cases[] = {{0, 7, 0}, {1, 0, 1}, {2, -9, 2}, {3, -1, 3}, {3, 0, 4},
               {3, 4, 8}, {3, 5, 3}, {3, -5, 3}, {4, 0, 4},  {-1, 0, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(StateImageIndex(c.state, c.value), c.image) << c.state << "," << c.value;
}

TEST(StatusStaffInfo, ChannelFromOneAndTheTwoNames) {
  EXPECT_EQ(StaffInfoText(0, u"Voice", u"Choir Aahs"), "ch1 Voice: Choir Aahs");
  EXPECT_EQ(StaffInfoText(15, u"Bass \u00e9", u""), "ch16 Bass \xc3\xa9: ");
}

TEST(StatusTabImage, PlayStateOrFileKind) {
  struct Case {
    const char* path;
    TTabPlayState state;
    int image;
  } cases[] = {
      {"/s/a.kvt", TTabPlayState::kPaused, 0},    {"/s/a.kvt", TTabPlayState::kPlaying, 1},
      {"/s/a.kvt", TTabPlayState::kRecording, 2}, {"/s/a.KVTTXT", TTabPlayState::kNone, 3},
      {"/s/a.kvt", TTabPlayState::kNone, 4},      {"/s/SONG1", TTabPlayState::kNone, -1},
      {"/s/a.mid", TTabPlayState::kNone, -1},     {"/s/a.kvt.bak", TTabPlayState::kNone, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TabImageIndex(c.path, c.state), c.image) << c.path;
}

TEST(StatusAlertAnnouncer, ThreeNewAlertsOneAfterTheOther) {
  TStatusAlertAnnouncer announcer;
  EXPECT_EQ(announcer.Next(3, 3, 0, true), (TAlertAnnouncement{1, 0, kAlertBalloonShortMs}));
  // While a balloon shows (or the program is not active) nothing more.
  EXPECT_EQ(announcer.Next(3, 3, 0, false), std::nullopt);
  EXPECT_EQ(announcer.Next(3, 3, 0, true), (TAlertAnnouncement{2, 1, kAlertBalloonLongMs}));
  EXPECT_EQ(announcer.Next(3, 3, 0, true), (TAlertAnnouncement{3, 2, kAlertBalloonLongMs}));
  EXPECT_EQ(announcer.Next(3, 3, 0, true), std::nullopt);
  EXPECT_EQ(announcer.LastAnnounced(), 3u);
}

TEST(StatusAlertAnnouncer, StartsAtTheOldestKeptAlert) {
  TStatusAlertAnnouncer announcer;
  EXPECT_EQ(announcer.Next(300, 256, 0, true), (TAlertAnnouncement{45, 0, kAlertBalloonShortMs}));
  EXPECT_EQ(announcer.Next(300, 256, 0, true), (TAlertAnnouncement{46, 1, kAlertBalloonShortMs}));
}

TEST(StatusAlertAnnouncer, SeenOrClearedAlertsAreNotAnnounced) {
  TStatusAlertAnnouncer announcer;
  // The log was opened: everything seen.
  EXPECT_EQ(announcer.Next(5, 5, 5, true), std::nullopt);
  EXPECT_EQ(announcer.Next(6, 6, 5, true), (TAlertAnnouncement{6, 5, kAlertBalloonLongMs}));
  // Cleared: the count starts again, and the first new alert is announced.
  EXPECT_EQ(announcer.Next(0, 0, 0, true), std::nullopt);
  EXPECT_EQ(announcer.Next(1, 1, 0, true), (TAlertAnnouncement{1, 0, kAlertBalloonLongMs}));
}

}  // namespace
}  // namespace kvt
