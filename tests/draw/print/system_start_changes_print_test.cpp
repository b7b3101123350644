// A clef or key change that opens a system stands in place of the clef or key the system would
// restate there, the clef first, then the key, then the time signature. Such a system once
// printed the old key and then the new one, or two clefs, when the change came after a forced
// break or after a text or dynamic; and a key typed before the clef printed before it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "draw/layout/layout_metrics.h"
#include "notation/items/item_cast.h"
#include "notation/items/repeat_ending.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/draw_fixture.h"
#include "tests/draw/print/printed_page.h"

namespace kvt {
namespace {

constexpr int kGlyphTrebleClef = 2;
constexpr int kGlyphBassClef = 3;
constexpr int kGlyphCClef = 4;

// The time-signature digit a music-font glyph prints, or 0 for none.
char DigitOf(char32_t c) {
  for (int d = 0; d < 10; ++d)
    if (MusicDigitGlyph(d).codePoint == c) return static_cast<char>('0' + d);
  return 0;
}

bool IsDigitSign(const TRecordedOp& op) { return DigitOf(op.codePoint) != 0; }

// The glyphs of the clefs and keys and the digits of the time signatures printed on a staff
// before its first note, left to right.
std::vector<const TRecordedOp*> SignsBeforeFirstNote(const TRecordingContext& page,
                                                     const test::TPrintedStaff& staff) {
  const double margin = staff.bottom - staff.top;
  const auto onStaff = [&](const TRecordedOp& op) {
    return op.origin.y >= staff.top - margin && op.origin.y <= staff.bottom + margin;
  };
  double firstNote = 1e300;
  for (const TRecordedOp& op : page.Ops())
    if (op.source.part == TDrawnPart::kNote && onStaff(op))
      firstNote = std::min<double>(firstNote, op.ink.left);
  std::vector<const TRecordedOp*> signs;
  for (const TRecordedOp& op : page.Ops())
    if (op.kind == TRecordedOp::TKind::kGlyph && op.source.part == TDrawnPart::kSignature &&
        onStaff(op) && op.origin.x < firstNote)
      signs.push_back(&op);
  // A time signature's digits stand one over the other, each centred: they read from its
  // left edge, upper first.
  const auto readAt = [&](const TRecordedOp* op) {
    if (!IsDigitSign(*op)) return std::pair<double, double>(op->origin.x, 0);
    double left = op->origin.x;
    for (const TRecordedOp* other : signs)
      if (IsDigitSign(*other) && other->source.item == op->source.item)
        left = std::min(left, other->origin.x);
    return std::pair<double, double>(left, op->origin.y);
  };
  std::sort(signs.begin(), signs.end(),
            [&](const TRecordedOp* a, const TRecordedOp* b) { return readAt(a) < readAt(b); });
  return signs;
}

// The signs as a player reads them: "T", "B" or "C" for a treble, bass or C clef; "n", "b" or
// "#" with its staff position (in steps from the middle line, downwards) for a natural, flat or
// sharp; a time signature's digits as printed, upper first; "?" for any other sign.
std::string Read(const std::vector<const TRecordedOp*>& signs, const test::TPrintedStaff& staff) {
  const double step = (staff.bottom - staff.top) / 8;
  const double middle = (staff.top + staff.bottom) / 2;
  std::string out;
  for (const TRecordedOp* op : signs) {
    if (!out.empty()) out += ' ';
    const char* accidental = test::IsCodeOf(op->codePoint, {kGlyphNatural}) ? "n"
                             : test::IsCodeOf(op->codePoint, {kGlyphFlat})  ? "b"
                             : test::IsCodeOf(op->codePoint, {kGlyphSharp}) ? "#"
                                                                            : nullptr;
    if (DigitOf(op->codePoint)) {
      out += DigitOf(op->codePoint);
    } else if (accidental) {
      out += accidental + std::to_string(std::lround((op->origin.y - middle) / step));
    } else {
      out += test::IsCodeOf(op->codePoint, {kGlyphTrebleClef}) ? "T"
             : test::IsCodeOf(op->codePoint, {kGlyphBassClef}) ? "B"
             : test::IsCodeOf(op->codePoint, {kGlyphCClef})    ? "C"
                                                               : "?";
    }
  }
  return out;
}

struct TOpeningCase {
  const char* fixture;
  int system;  // from 0, top of the first page
  int staff;   // in the system
  const char* signs;
};

// Each later system opens with a change, after a bar with a forced break or after a boundary
// that starts a new system. The new key cancels the old one with naturals first.
const TOpeningCase kOpenings[] = {
    // D major, then E flat major, then G major.
    {"key_changes_at_system_starts.kvttxt", 1, 0, "T n-4 n-1 b0 b-3 b1"},
    {"key_changes_at_system_starts.kvttxt", 2, 0, "T n0 n-3 n1 #-4"},
    // B flat major throughout: treble, then bass, then treble clef.
    {"clef_changes_at_system_starts.kvttxt", 1, 0, "B b2 b-1"},
    {"clef_changes_at_system_starts.kvttxt", 2, 0, "T b0 b-3"},
    // G major to E flat major; the upper staff moves from the treble to the alto clef too.
    {"clef_and_key_changes_at_system_starts.kvttxt", 1, 0, "C n-3 b1 b-2 b2"},
    {"clef_and_key_changes_at_system_starts.kvttxt", 1, 1, "B n-2 b2 b-1 b3"},
    // D major to E flat major to G major; the staff has the key change before the clef change,
    // and then the time signature change before both.
    {"key_before_clef_at_system_starts.kvttxt", 1, 0, "C n-3 n0 b1 b-2 b2"},
    {"key_before_clef_at_system_starts.kvttxt", 2, 0, "T n0 n-3 n1 #-4 3 4"},
    // The same keys; a dynamic, then a text, stands before the changes.
    {"expressions_before_changes_at_system_starts.kvttxt", 1, 0, "T n-4 n-1 b0 b-3 b1"},
    {"expressions_before_changes_at_system_starts.kvttxt", 2, 0, "B n2 n-1 n3 #-2"},
};

TEST(SystemStartChangesPrint, AChangeThatOpensASystemStandsInPlaceOfWhatItRestates) {
  for (const TOpeningCase& c : kOpenings) {
    SCOPED_TRACE(std::string(c.fixture) + " system " + std::to_string(c.system) + " staff " +
                 std::to_string(c.staff));
    auto score = test::LoadDrawFixture(c.fixture);
    ASSERT_TRUE(score);
    test::TPrintedPage printed(*score);
    const size_t at = static_cast<size_t>(c.system * score->GetStaffCount() + c.staff);
    ASSERT_LT(at, printed.Staves().size()) << "the change opens a system of its own";
    const test::TPrintedStaff& staff = printed.Staves()[at];
    const std::vector<const TRecordedOp*> signs = SignsBeforeFirstNote(printed.Page(), staff);
    EXPECT_EQ(Read(signs, staff), c.signs);
    // Each sign stands clear of the one before it; a time signature's digits, one over the
    // other, make one sign.
    for (size_t k = 1; k < signs.size(); ++k) {
      const TRecordedOp& before = *signs[k - 1];
      const TRecordedOp& sign = *signs[k];
      if (IsDigitSign(before) && IsDigitSign(sign) && before.source.item == sign.source.item)
        continue;
      EXPECT_LE(before.ink.right, sign.ink.left + 1) << "sign " << k;
    }
  }
}

// A clef change that closes a system, in a staff without a key signature, is restated where the
// next system starts: it stood against that system's first note, the room before the note
// shared out in front of it.
TEST(SystemStartChangesPrint, AClefChangeClosingASystemOpensTheNextAtItsStart) {
  const auto score =
      test::LoadDrawFixture("clef_change_closing_a_system_without_a_key_signature.kvttxt");
  ASSERT_TRUE(score);
  const test::TPrintedPage printed(*score);
  const std::vector<test::TPrintedStaff>& staves = printed.Staves();
  ASSERT_EQ(staves.size(), 3u);
  const double space = (staves[0].bottom - staves[0].top) / 4;
  const std::vector<const TRecordedOp*> first = SignsBeforeFirstNote(printed.Page(), staves[0]);
  ASSERT_FALSE(first.empty());
  for (size_t s = 1; s < staves.size(); ++s) {
    const std::vector<const TRecordedOp*> signs = SignsBeforeFirstNote(printed.Page(), staves[s]);
    ASSERT_FALSE(signs.empty()) << "system " << s + 1;
    EXPECT_EQ(Read(signs, staves[s]), "T") << "system " << s + 1;
    EXPECT_NEAR(signs[0]->ink.left, first[0]->ink.left, space) << "system " << s + 1;
  }
}

TEST(SystemStartChangesPrint, AnEndingAfterTheChangeStartsAfterTheNewKey) {
  // The system opens with an item that takes no room (a boundary that prints nothing, a
  // dynamic), the key change and a first ending.
  const char* const fixtures[] = {"ending_after_a_key_change_at_a_system_start.kvttxt",
                                  "ending_after_a_dynamic_and_key_change_at_a_system_start.kvttxt"};
  for (const char* fixture : fixtures) {
    SCOPED_TRACE(fixture);
    auto score = test::LoadDrawFixture(fixture);
    ASSERT_TRUE(score);
    const TMusicStaff& part = *score->GetStaff(0);
    int ending = -1;  // the first of the two
    for (int i = 0; i <= part.GetLastIndex() && ending < 0; ++i)
      if (ItemAs<TSpecialEnding>(part.GetItem(i))) ending = i;
    ASSERT_GT(ending, 0);
    test::TPrintedPage printed(*score);
    // The second system's staff: the lowest run of lines (the brackets' long lines above it
    // read as lines too).
    ASSERT_GE(printed.Staves().size(), 2u);
    const test::TPrintedStaff& staff = printed.Staves().back();
    const std::vector<const TRecordedOp*> signs = SignsBeforeFirstNote(printed.Page(), staff);
    ASSERT_EQ(Read(signs, staff), "T n-4 n-1 b0 b-3 b1");
    double bracketLeft = 1e300;
    for (const TRecordedOp& op : printed.Page().Ops())
      if (op.source.item == ending && op.kind == TRecordedOp::TKind::kPath &&
          op.ink.bottom < staff.top)
        bracketLeft = std::min<double>(bracketLeft, op.ink.left);
    ASSERT_LT(bracketLeft, 1e300) << "the bracket is drawn above its staff";
    EXPECT_GE(bracketLeft, signs.back()->ink.right);
  }
}

TEST(SystemStartChangesPrint, PagesWithChangesAtSystemStartsKeepTheMusicsInvariants) {
  const struct {
    const char* fixture;
    int systems;
  } scores[] = {{"key_changes_at_system_starts.kvttxt", 3},
                {"clef_changes_at_system_starts.kvttxt", 3},
                {"clef_and_key_changes_at_system_starts.kvttxt", 2},
                {"key_before_clef_at_system_starts.kvttxt", 3},
                {"expressions_before_changes_at_system_starts.kvttxt", 3},
                {"ending_after_a_dynamic_and_key_change_at_a_system_start.kvttxt", 2},
                // The repeat opening carried to the next system closes no bar there: a staff
                // whose note is wider than the line once ended that system before its notes.
                {"bar_wider_than_the_line_after_a_repeat_opening_at_a_break.kvttxt", 2},
                // A spacer after the repeat opening goes with the system before: the lower
                // piano staff once opened the next system without the repeat.
                {"repeat_opening_before_a_spacer_at_a_break.kvttxt", 4}};
  for (const auto& s : scores) {
    SCOPED_TRACE(s.fixture);
    auto score = test::LoadDrawFixture(s.fixture);
    ASSERT_TRUE(score);
    const TPrintedMusicCheck check = PrintAndCheckMusic(*score);
    EXPECT_EQ(check.systems, s.systems);
    for (const std::string& fault : check.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(check.CollisionCount(), 0) << check.CollisionSummary();
  }
}

}  // namespace
}  // namespace kvt
