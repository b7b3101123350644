// What a system that starts inside a staff shows before its first note: the signatures in force
// and an opening bar that fell on the break.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "draw/layout/staff_draw_info.h"
#include "notation/context/staff_context_state.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/text_expression.h"
#include "tests/draw/layout/fake_layout_host.h"
#include "tests/notation/staff_builder.h"

namespace kvt {
namespace {

using test::TFakeLayoutHost;
using test::TStaffBuilder;

class SystemStartTest : public ::testing::Test {
protected:
  // Lays out the system that starts at item `start` (printing).
  void LayFrom(int start) {
    layout = std::make_unique<TStaffDrawInfo>(host, 0);
    layout->SetStaffByPointer(&staff);
    layout->BuildPositionsFrom({start, 0}, test::kWide);
  }
  // The positions before the system's first note, after the staff start.
  std::vector<const TStaffDrawPos*> Lead() const {
    std::vector<const TStaffDrawPos*> out;
    for (int n = 1; n < layout->GetDrawPosCount(); ++n) {
      const TStaffDrawPos* pos = layout->PositionAt(n);
      if (pos->GetKind() == kDrawNote) break;
      out.push_back(pos);
    }
    return out;
  }
  // The lead read as letters: 'c' clef, 'k' key, 't' time signature, 'b' bar line, 's'
  // boundary, 'e' expression, '?' other; capital for the staff's own item, small for one the
  // layout inserted.
  std::string LeadLetters() const {
    std::string out;
    for (const TStaffDrawPos* pos : Lead()) {
      const int kind = pos->GetKind();
      const char letter = kind == kDrawClef      ? 'c'
                          : kind == kDrawKey     ? 'k'
                          : kind == kDrawTimeSig ? 't'
                          : kind == kDrawBarLine ? 'b'
                          : kind == kDrawSizer   ? 's'
                          : kind == kDrawOther   ? 'e'
                                                 : '?';
      out += pos->IsAutoInsert() ? letter : static_cast<char>(letter - 'a' + 'A');
    }
    return out;
  }

  TMusicStaff staff;
  TStaffBuilder b{staff};
  TFakeLayoutHost host{kDrawModePrint};
  std::unique_ptr<TStaffDrawInfo> layout;
};

TEST_F(SystemStartTest, AClefChangeOnTheBreakIsTheSystemsOnlyClef) {
  b.Clef(kClefTreble);
  b.Key(2);
  for (int i = 0; i < 4; ++i) b.Note(0);
  b.Bar();
  const int start = b.Last() + 1;
  b.Clef(kClefBass);
  const int change = b.Last();
  for (int i = 0; i < 4; ++i) b.Note(0);
  LayFrom(start);
  int clefs = 0;
  for (const TStaffDrawPos* pos : Lead())
    if (pos->GetKind() == kDrawClef && !pos->IsHidden()) {
      ++clefs;
      EXPECT_EQ(pos->GetItemIndex(), change);
    }
  EXPECT_EQ(clefs, 1);
  // The key in force still stands at the start.
  const std::vector<const TStaffDrawPos*> lead = Lead();
  EXPECT_TRUE(std::any_of(lead.begin(), lead.end(), [](const TStaffDrawPos* p) {
    return p->GetKind() == kDrawKey && p->IsAutoInsert() && !p->IsHidden();
  }));
}

TEST_F(SystemStartTest, AChangeOnTheBreakStandsInPlaceOfTheSignatureItReplaces) {
  // Items after the break: 'C' a bass clef, 'K' a key of three flats, 'T' a time signature,
  // 'N' a boundary that starts a new system, 'E' a text that takes no room, 'W' one that does.
  // The clef stands first, then the key, then the time signature, whatever their order in the
  // staff.
  const struct {
    int breakBar;
    const char* opening;
    const char* lead;
  } cases[] = {
      {kBarSingle, "K", "cK"},     {kBarSingle, "NK", "cSK"},         {kBarSingle, "CK", "CK"},
      {kBarSingle, "NC", "SCk"},   {kBarLocalRepeatOpen, "K", "cKb"}, {kBarSingle, "KC", "CK"},
      {kBarSingle, "TKNC", "SCKT"}, {kBarSingle, "TK", "cKT"},        {kBarSingle, "EK", "cEK"},
      {kBarSingle, "ECK", "ECK"},  {kBarSingle, "WK", "ckEK"},        {kBarSingle, "KE", "cKE"},
      {kBarLocalRepeatOpen, "TEK", "cEKTb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opening);
    staff.DeleteItems(1, staff.GetLastIndex());
    b.Clef(kClefTreble);
    b.Key(2);
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar(c.breakBar).SetSysBreak(true);
    const int start = b.Last() + 1;
    host.textWidth = 0;
    for (const char* at = c.opening; *at; ++at) {
      if (*at == 'C') b.Clef(kClefBass);
      if (*at == 'K') b.Key(-3);
      if (*at == 'T') b.TimeSig(3, 2);
      if (*at == 'N') b.Add(std::make_unique<TStaffSizer>()).SetStyle(kSizerNewSystem);
      if (*at == 'E' || *at == 'W') b.Add(std::make_unique<TTextExpression>());
      if (*at == 'W') host.textWidth = 10;
    }
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar();
    LayFrom(start);
    EXPECT_EQ(LeadLetters(), c.lead);
    for (const TStaffDrawPos* pos : Lead())
      if (pos->GetKind() == kDrawSizer) {
        EXPECT_TRUE(pos->IsHidden());
      }
  }
}

TEST_F(SystemStartTest, AnOpeningBarOnTheBreakStandsAfterTheClefAndKey) {
  const int styles[] = {kBarSectionOpen, kBarLocalRepeatOpen, kBarMasterRepeatOpen};
  for (int style : styles) {
    SCOPED_TRACE(style);
    staff.DeleteItems(1, staff.GetLastIndex());
    b.Clef(kClefTreble);
    b.Key(-1);
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar(style).SetSysBreak(true);
    const int bar = b.Last();
    for (int i = 0; i < 4; ++i) b.Note(0);
    b.Bar();
    LayFrom(bar + 1);
    const std::vector<const TStaffDrawPos*> lead = Lead();
    ASSERT_EQ(lead.size(), 3u);
    EXPECT_EQ(lead[0]->GetKind(), kDrawClef);
    EXPECT_EQ(lead[1]->GetKind(), kDrawKey);
    const TStaffDrawPos& opening = *lead[2];
    EXPECT_EQ(opening.GetKind(), kDrawBarLine);
    EXPECT_EQ(opening.GetItemIndex(), bar);
    EXPECT_FALSE(opening.IsHidden());
    EXPECT_GT(opening.GetWidth(), 0);
    // It ends no bar: the bar numbering and the caret pass it by.
    EXPECT_FALSE(IsNumberedBar(opening, &staff));
    EXPECT_FALSE(layout->IsCaretStop(opening));
    EXPECT_EQ(layout->GetFirstCaretIndex(), bar + 1);
  }
  // A closing bar on the break is not carried over.
  staff.DeleteItems(1, staff.GetLastIndex());
  for (int i = 0; i < 4; ++i) b.Note(0);
  b.Bar(kBarLocalRepeatClose).SetSysBreak(true);
  const int bar = b.Last();
  b.Note(0);
  LayFrom(bar + 1);
  EXPECT_TRUE(Lead().empty());
}

}  // namespace
}  // namespace kvt
