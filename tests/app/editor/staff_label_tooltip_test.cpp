// The label pane's tooltip text: the name alone for an empty staff, else the bar where the
// view starts with the clef, key and time signature in force there.

#include "app/editor/staff_label_tooltip.h"

#include <gtest/gtest.h>

#include <memory>

#include "notation/context/staff_context_state.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

// Staff 0 gets a name and no items, so its case expects the bare name. Staff 1 holds two runs of
// signatures split by a bar line, so the item index decides which clef, key and time the text
// reports. The trailing comments number the items the builder adds.
TEST(StaffLabelTooltipTest, NameClefKeyAndTimeWhereTheViewStarts) {
  TMusicScore score;
  score.AddStaff(std::make_unique<TMusicStaff>());
  score.AddStaff(std::make_unique<TMusicStaff>());
  score.GetStaff(0)->SetName(u"Empty");
  TMusicStaff& staff = *score.GetStaff(1);
  staff.SetName(u"Fl\u00f6te");
  test::TStaffBuilder b(staff);
  b.Clef(kClefTreble);
  // The expected texts show that Key(2) gives two sharps, "F#, C#", and that Key(-3) below gives
  // three flats, "Bb, Eb, Ab".
  b.Key(2);
  // The second argument works as a power of two in the expected texts: TimeSig(3, 2) reads as 3/4
  // and TimeSig(6, 3) as 6/8.
  b.TimeSig(3, 2);
  for (int i = 0; i < 3; ++i) b.Note(0);  // items 4..6
  b.Bar();                                // 7
  b.Clef(kClefBass);                      // 8
  b.Key(-3);                              // 9
  b.TimeSig(6, 3);                        // 10
  b.Note(0);                              // 11

  struct Case {
    int staff;
    int item;
    const char* text;
  };
  // Items 0, 1 and 4 all fall in bar 1. Item 8, the bass clef itself, already reports bar 2 with
  // the new key and time. Index 999 is past the end and still gets the last state. Staff 2 and
  // staff -1 do not exist and give empty text.
  const Case cases[] = {
      {0, 1, "Empty"},
      {1, 0, "Fl\u00f6te from bar 1, Treble clef, F#, C# in key, 3/4 time"},
      {1, 1, "Fl\u00f6te from bar 1, Treble clef, F#, C# in key, 3/4 time"},
      {1, 8, "Fl\u00f6te from bar 2, Bass clef, Bb, Eb, Ab in key, 6/8 time"},
      {1, 4, "Fl\u00f6te from bar 1, Treble clef, F#, C# in key, 3/4 time"},
      {1, 11, "Fl\u00f6te from bar 2, Bass clef, Bb, Eb, Ab in key, 6/8 time"},
      {1, 999, "Fl\u00f6te from bar 2, Bass clef, Bb, Eb, Ab in key, 6/8 time"},
      {2, 1, ""},
      {-1, 1, ""},
  };
  // The streamed staff and item name the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(StaffLabelTooltip(score, c.staff, c.item), c.text) << c.staff << " " << c.item;
}

}  // namespace
}  // namespace kvt
