// Three pieces of code decide where a tie goes: the audit marks the notes that continue one,
// the page draws it by searching from note to note, and the player holds the key down over
// it. On generated scores written as musicians write them, every tie the audit marks must be
// one the page draws between the same two notes, and the player must release every key it
// strikes exactly once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "midi/play/staff_midi_player_index.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/flow_direction.h"
#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/packed_field.h"
#include "notation/items/repeat_ending.h"
#include "notation/midi_events/midi_file_buf.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/realistic_score.h"

namespace kvt {
namespace {

using TTieSearch = TSimpleNtnIdx::TTieSearch;

// Where play leaves item order: a tie that play carries over such a place has no start the
// page can reach by searching back, so the page cuts it there.
bool IsJumpPlace(const TNotatedItem* item) {
  if (!item) return false;
  switch (item->GetType()) {
    case kItemBarLine: return ItemRef<TBarLineData>(*item).IsRepeatClose();
    case kItemEnding: return ItemRef<TSpecialEnding>(*item).IsLaterEnding();
    case kItemFlow: return ItemRef<TFlowDirection>(*item).GetStyle() == kFlowCoda;
    default: return false;
  }
}

// A back search that was cut stands on the jump place, or (at a Coda) one item before it.
bool CutAtAJump(const TSimpleNtnIdx& idx) {
  const TMusicStaff* staff = idx.GetStaff();
  return IsJumpPlace(idx.GetItem()) || IsJumpPlace(staff->GetItem(idx.GetIndex() + 1));
}

std::string Where(const TMusicStaff& staff, int staffNumber, int item, int position) {
  std::ostringstream out;
  out << "staff " << staffNumber << " (channel " << staff.GetChannel() << "), item " << item
      << ", position " << position;
  return out.str();
}

// Checks one staff's ties on the page against the audit's marks; counts the ties it saw.
void CheckTiesOnPage(TMusicStaff& staff, int staffNumber, int& ties) {
  for (int i = 0; i <= staff.GetLastIndex(); ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    for (int m = 0; m < item->GetMemberCount(); ++m) {
      const TMusicNote* member = item->GetMember(m);
      const int position = member->GetStaffPos();
      if (member->IsTieIn()) {
        ++ties;
        // The page must find the tie's start searching back, or a jump it comes over.
        TSimpleNtnIdx back(&staff, i);
        const TTieSearch found =
            back.FindTieTarget(position, member->GetRawAccidental(), false, -1);
        if (found == TTieSearch::kCut) {
          EXPECT_TRUE(CutAtAJump(back)) << "tie into " << Where(staff, staffNumber, i, position)
                                        << " cut at item " << back.GetIndex();
          continue;
        }
        if (found != TTieSearch::kFound) {
          ADD_FAILURE() << "the page draws no tie into " << Where(staff, staffNumber, i, position)
                        << "; the search back stopped at item " << back.GetIndex();
          continue;
        }
        // And from that start, the search forward comes back to this note.
        const int start = back.GetIndex();
        const TMusicNote* from = staff.GetItem(start)->FindMemberAtPos(position);
        if (!from) continue;  // the search stops only at a member there
        TSimpleNtnIdx forward(&staff, start);
        EXPECT_EQ(forward.FindTieTarget(position, from->GetRawAccidental(), false, 1),
                  TTieSearch::kFound)
            << Where(staff, staffNumber, start, position);
        EXPECT_EQ(forward.GetIndex(), i)
            << "the tie from " << Where(staff, staffNumber, start, position)
            << " is drawn to another note";
      }
      if (member->IsTieOut()) {
        TSimpleNtnIdx forward(&staff, i);
        if (forward.FindTieTarget(position, member->GetRawAccidental(), false, 1) !=
            TTieSearch::kFound)
          continue;
        // The note the page ties to is marked as continuing the tie (the search takes only a
        // member tied in) and the audit's tie into it comes from this note.
        const int target = forward.GetIndex();
        const TMusicNote* into = staff.GetItem(target)->FindMemberAtPos(position);
        if (!into) continue;  // the search stops only at a member there
        EXPECT_TRUE(into->IsTieIn());
        TSimpleNtnIdx back(&staff, target);
        EXPECT_EQ(back.FindTieTarget(position, into->GetRawAccidental(), false, -1),
                  TTieSearch::kFound)
            << Where(staff, staffNumber, target, position);
        EXPECT_EQ(back.GetIndex(), i) << Where(staff, staffNumber, target, position);
      }
    }
  }
}

// Where the score itself sounds a key twice in a row: two members of one chord (an enharmonic
// unison), or two song notes one after the other in play order, grace notes and the note they
// lead to counting as one step (grace notes before a short note sound over it). A key struck
// again while it sounds is no fault there.
class TTwiceInARow {
public:
  explicit TTwiceInARow(const TMusicScore& score, int staffIndex) {
    TStaffMidiPlayerIndex walk;
    walk.Bind(&score, staffIndex);
    std::set<int> before;
    while (walk.StepToNextNote()) {
      const TNotatedItem* item = walk.GetStaff()->GetItem(walk.GetPlayIndex());
      const int64_t start = walk.GetSongPosition();
      const auto* note = ItemAs<TSongNote>(item);
      const bool grace = note && note->IsGrace();
      std::set<int> keys;
      for (int m = 0; m < item->GetMemberCount(); ++m) {
        const int key = ClampMidiData(item->GetMember(m)->GetPitch(walk.GetState()));
        if (!keys.insert(key).second || before.count(key))
          spans.insert({key, start, start + std::max(item->GetDuration(), kGraceSpan)});
      }
      // Grace notes add to the step before them; a main note starts a new one after its own.
      if (grace) {
        before.insert(keys.begin(), keys.end());
      } else {
        before = std::move(keys);
      }
    }
  }
  bool Excuses(int key, int64_t tick) const {
    for (const auto& [k, from, to] : spans)
      if (k == key && from <= tick && tick < to) return true;
    return false;
  }

private:
  // How long grace notes sound after the beat of the note they lead to.
  static constexpr int kGraceSpan = 96;
  std::set<std::tuple<int, int64_t, int64_t>> spans;
};

// Follows every key of the rendering: a key struck while it sounds on the same channel, a key
// released that was not down, and the keys still down at the end are faults.
struct TKeyFaults {
  std::string struckWhileDown;
  std::string releasedWhileUp;
  std::string leftDown;
  int strikes = 0;
};

TKeyFaults FollowKeys(const TMidiFileBuf& buffer, const TTwiceInARow& twice) {
  TKeyFaults faults;
  // (port, channel, key) to the times it was struck and is still down.
  std::map<std::tuple<int, int, int>, int> down;

  for (int i = 0; i < buffer.GetEventCount(); ++i) {
    const TMidiSongEvent& event = buffer.GetEvent(i);
    const TMidiMsg msg = event.msg;
    if (!msg.IsNoteOn() && !msg.IsNoteOff()) continue;
    const auto key = std::make_tuple(msg.GetPort(), msg.GetChannel(), msg.GetData1());
    std::ostringstream at;
    at << " [tick " << event.time << " channel " << msg.GetChannel() << " key " << msg.GetData1()
       << "]";
    if (msg.IsNoteOn()) {
      ++faults.strikes;
      if (down[key] > 0 && !twice.Excuses(msg.GetData1(), event.time))
        faults.struckWhileDown += at.str();
      ++down[key];
    } else if (down[key] == 0) {
      faults.releasedWhileUp += at.str();
    } else {
      --down[key];
    }
  }
  for (const auto& [key, count] : down) {
    if (count == 0) continue;
    std::ostringstream at;
    at << " [channel " << std::get<1>(key) << " key " << std::get<2>(key) << " x" << count << "]";
    faults.leftDown += at.str();
  }
  return faults;
}

struct TieAgreementCase {
  const char* name;
  int staves;  // at most 16: one channel each
  int bars;
  uint32_t seed;
};

class TieAgreementTest : public testing::TestWithParam<TieAgreementCase> {};

TEST_P(TieAgreementTest, AuditPageAndPlayerAgreeOnEveryTie) {
  const TieAgreementCase& c = GetParam();
  std::unique_ptr<TMusicScore> score = MakeRealisticScore(c.staves, c.bars, c.seed);
  int ties = 0;
  for (int s = 0; s < score->GetStaffCount(); ++s) CheckTiesOnPage(*score->GetStaff(s), s, ties);
  // A score without ties would check nothing.
  EXPECT_GT(ties, 0);

  // Each staff by its own play walk, without the safety net of the whole score's rendering
  // that releases keys left down: what the walk's ties leave wrong shows here.
  for (int s = 0; s < score->GetStaffCount(); ++s) {
    TStaffMidiPlayerIndex walk;
    walk.Bind(score.get(), s);
    TMidiFileBuf buffer(16);
    walk.EmitSetup(buffer);
    walk.PlayUntil(buffer, kPlayToEnd);
    walk.EndPendingTies(buffer);
    ASSERT_FALSE(buffer.GetOverflow());
    const TKeyFaults faults = FollowKeys(buffer, TTwiceInARow(*score, s));
    EXPECT_GT(faults.strikes, 0) << "staff " << s;
    EXPECT_EQ(faults.struckWhileDown, "") << "staff " << s;
    EXPECT_EQ(faults.releasedWhileUp, "") << "staff " << s;
    EXPECT_EQ(faults.leftDown, "") << "staff " << s;
  }
}

const TieAgreementCase kTieAgreementCases[] = {
    {"FourStaves", 4, 60, 11},     {"EightStaves", 8, 48, 23},     {"TwelveStaves", 12, 64, 5},
    {"SixteenStaves", 16, 40, 97}, {"TwoStavesLong", 2, 80, 31},   {"SixStaves", 6, 72, 2},
    {"TenStaves", 10, 56, 404},    {"FourteenStaves", 14, 44, 77}, {"OneStaffLong", 1, 80, 1234},
};

INSTANTIATE_TEST_SUITE_P(RealisticScores, TieAgreementTest, testing::ValuesIn(kTieAgreementCases),
                         [](const testing::TestParamInfo<TieAgreementCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvt
