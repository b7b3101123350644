// A key or meter change that a MIDI file places at a bar's start stands after that bar's bar
// line in every staff, whether the staff's own track or the conductor track carries it.

#include <gtest/gtest.h>

#include "notation/items/key_data.h"
#include "notation/items/time_signature_data.h"
#include "tests/midi/import/import_fixture.h"

namespace kvt {
namespace {

class ImportSignatureBarsTest : public test::ImportFixture {};

TEST_F(ImportSignatureBarsTest, ChangesAtABarStartFollowItsBarLineInEveryStaff) {
  constexpr uint32_t kBar = 768;
  Tracks(4);
  // The conductor: 4/4 in C, two flats from bar 3, 3/4 from bar 4.
  Add(0, 0, TMidiMsg::TimeSignature(4, 2));
  Add(0, 0, TMidiMsg::KeySignature(0, false));
  Add(0, 2 * kBar, TMidiMsg::KeySignature(-2, false));
  Add(0, 3 * kBar, TMidiMsg::TimeSignature(3, 2));
  // A track that repeats the key changes itself, in quarters.
  Add(1, 0, TMidiMsg::KeySignature(0, false));
  Add(1, 2 * kBar, TMidiMsg::KeySignature(-2, false));
  for (uint32_t i = 0; i < 15; ++i) Note(1, 0, 60 + static_cast<int>(i % 5), i * 192, i * 192 + 192);
  // A track without keys of its own, with a note tied over the bar line of the key change.
  Note(2, 1, 48, 0, kBar);
  Note(2, 1, 50, kBar, 2 * kBar + 192);
  Note(2, 1, 52, 2 * kBar + 192, 3 * kBar);
  Note(2, 1, 53, 3 * kBar, 3 * kBar + 576);
  // A track that ends before the changes.
  Note(3, 2, 72, 0, kBar);
  TMusicScore& s = Convert();
  ASSERT_GE(s.GetStaffCount(), 3);
  for (int k = 0; k < s.GetStaffCount(); ++k) {
    const TMusicStaff& staff = *s.GetStaff(k);
    SCOPED_TRACE(k);
    int changes = 0;
    for (int i = 1; i < staff.GetLastIndex(); ++i) {
      const TNotatedItem* item = staff.GetItem(i);
      if (item->GetType() != kItemKey && item->GetType() != kItemTimeSig) continue;
      const int32_t time = staff.GetDurationBetween(i, 0, 0);
      if (time == 0) continue;
      ++changes;
      EXPECT_TRUE(time == 2 * kBar || time == 3 * kBar) << time;
      // Only signatures between it and the bar line before it; none between it and the next.
      int before = i - 1;
      while (staff.GetItem(before)->GetType() == kItemKey ||
             staff.GetItem(before)->GetType() == kItemTimeSig)
        --before;
      EXPECT_EQ(staff.GetItem(before)->GetType(), kItemBarLine) << "item " << i;
      EXPECT_EQ(staff.GetDurationBetween(before, 0, 0), time);
      const TNotatedItem* next = staff.GetItem(i + 1);
      EXPECT_NE(next->GetType(), kItemBarLine) << "item " << i;
    }
    EXPECT_EQ(changes, 2);
  }
}

}  // namespace
}  // namespace kvt
