// Every struck key of a MIDI track arrives in the imported score with its start and length:
// the score is played back and its sounding notes compared with the track's, note by note.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "midi/import/import_converter.h"
#include "notation/items/performance_style.h"
#include "tests/midi/import/import_fixture.h"
#include "tests/midi/score_builder.h"

namespace kvt {
namespace {

struct TKeyNote {
  uint32_t start;
  uint32_t length;
  int key;
  friend bool operator==(const TKeyNote&, const TKeyNote&) = default;
  friend bool operator<(const TKeyNote& a, const TKeyNote& b) {
    return std::tie(a.start, a.key, a.length) < std::tie(b.start, b.key, b.length);
  }
};

void PrintTo(const TKeyNote& n, std::ostream* os) {
  *os << "{" << n.start << "+" << n.length << " key " << n.key << "}";
}

// The notes the score sounds: each note-on paired with the next note-off of its key. Every
// staff plays legato, so a note sounds its whole written length.
std::vector<TKeyNote> SoundedNotes(TMusicScore& score) {
  constexpr int kLegato = 7;
  for (int s = 0; s < score.GetStaffCount(); ++s)
    score.GetStaff(s)->InsertItem(std::make_unique<TPerformanceStyle>(kLegato), 1);
  TMidiFileBuf buffer(8);
  test::RenderForPlaying(score, buffer);
  std::vector<TKeyNote> notes;
  std::map<int, std::vector<size_t>> open;
  for (int i = 0; i < buffer.GetEventCount(); ++i) {
    const TMidiSongEvent& e = buffer.GetEvent(i);
    if (e.msg.GetKind() != kMidiKindChannel) continue;
    const int key = e.msg.GetData1();
    if (e.msg.IsNoteOn()) {
      open[key].push_back(notes.size());
      notes.push_back({e.time, 0, key});
    } else if (e.msg.IsNoteOff() && !open[key].empty()) {
      TKeyNote& n = notes[open[key].front()];
      n.length = e.time - n.start;
      open[key].erase(open[key].begin());
    }
  }
  std::sort(notes.begin(), notes.end());
  return notes;
}

// Every tied member finds a member at its position in the next note or chord.
void ExpectTiesLand(const TMusicStaff& staff) {
  const TNotatedItem* previous = nullptr;
  for (int i = 1; i < staff.GetLastIndex(); ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (!item->IsSongNoteClass()) continue;
    if (previous) {
      for (int m = 0; m < previous->GetMemberCount(); ++m) {
        const TMusicNote* tied = previous->GetMember(m);
        if (!tied->IsTieOut()) continue;
        bool lands = false;
        for (int n = 0; n < item->GetMemberCount(); ++n)
          lands = lands || item->GetMember(n)->GetStaffPos() == tied->GetStaffPos();
        EXPECT_TRUE(lands) << "the tie of item " << i - 1 << " at " << tied->GetStaffPos();
      }
    }
    previous = item;
  }
}

struct TEveryKeyCase {
  const char* what;
  int grid;                     // duration code of the note grid
  std::vector<TKeyNote> track;  // as played (a length of 0: no note-off before the end)
  uint32_t trackEnd;
  std::vector<TKeyNote> expected;
  bool onsFirst = false;  // at one tick the note-ons come before the note-offs
};

class ImportEveryKeyTest : public test::ImportFixture {
protected:
  std::vector<TKeyNote> Import(const TEveryKeyCase& c) {
    Tracks(1);
    for (const TKeyNote& n : c.track) {
      Add(0, n.start, TMidiMsg::Channel(kMidiNoteOn, 0, 0, n.key, 90));
      if (n.length > 0) Add(0, n.start + n.length, TMidiMsg::Channel(kMidiNoteOff, 0, 0, n.key, 0));
    }
    data.GetTrack(0)->SetEndTime(c.trackEnd);
    data.GetOptions().noteResolution = c.grid;
    data.GetOptions().restResolution = c.grid;
    ScanImportInstructions(data, true, 18);
    data.ApplyOptionsToInstructions();
    ConvertInstructions();
    for (int s = 0; s < score->GetStaffCount(); ++s) ExpectTiesLand(*score->GetStaff(s));
    return SoundedNotes(*score);
  }
};

TEST_F(ImportEveryKeyTest, EveryStruckKeyArrivesWithItsStartAndLength) {
  // A low note held for seven bars under a moving line, within one staff's chord span.
  std::vector<TKeyNote> heldBass = {{0, 768 * 7, 57}};
  for (uint32_t t = 0; t < 768 * 7; t += 192)
    heldBass.push_back({t, 192, 64 + static_cast<int>(t / 192 % 5)});
  const TEveryKeyCase cases[] = {
      {"a held bass under moving notes", 4, heldBass, 768 * 7, heldBass},
      {"a note held across a later chord and past it",
       4,
       {{0, 576, 55}, {192, 192, 64}, {192, 192, 67}, {384, 384, 72}},
       768,
       {{0, 576, 55}, {192, 192, 64}, {192, 192, 67}, {384, 384, 72}}},
      {"the last note has no note-off: it ends with the track",
       4,
       {{0, 192, 60}, {192, 0, 64}},
       768,
       {{0, 192, 60}, {192, 576, 64}}},
      {"a note without note-off ends with the track after a later note started",
       4,
       {{0, 0, 60}, {0, 384, 64}, {384, 1, 67}},
       400,
       {{0, 384, 60}, {0, 384, 64}, {384, 48, 67}}},
      {"a chromatic cluster: four keys a semitone apart",
       4,
       {{0, 384, 60}, {0, 384, 61}, {0, 384, 62}, {0, 384, 63}},
       768,
       {{0, 384, 60}, {0, 384, 61}, {0, 384, 62}, {0, 384, 63}}},
      {"a cluster held across a bar line",
       4,
       {{576, 384, 64}, {576, 384, 65}, {576, 384, 66}},
       1536,
       {{576, 384, 64}, {576, 384, 65}, {576, 384, 66}}},
      {"the next note starts at the tick a note ends, its note-on first",
       4,
       {{0, 192, 60}, {192, 192, 62}, {384, 384, 60}},
       768,
       {{0, 192, 60}, {192, 192, 62}, {384, 384, 60}},
       true},
      {"a key struck again at the tick it ends, the note-on first",
       4,
       {{0, 192, 60}, {192, 384, 60}, {576, 192, 62}},
       768,
       {{0, 192, 60}, {192, 384, 60}, {576, 192, 62}},
       true},
      {"a key struck again while it is held",
       4,
       {{0, 384, 60}, {192, 384, 60}},
       768,
       {{0, 192, 60}, {192, 384, 60}}},
      {"quarter grid: times round once, to the nearest quarter",
       2,
       {{10, 170, 60}, {200, 100, 62}, {290, 95, 64}, {400, 340, 65}},
       768,
       {{0, 192, 60}, {192, 192, 62}, {384, 192, 64}, {384, 384, 65}}},
      {"quarter grid: a short note lasts a quarter",
       2,
       {{0, 20, 60}, {384, 30, 62}},
       768,
       {{0, 192, 60}, {384, 192, 62}}},
  };
  for (const TEveryKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Import(c), c.expected);
  }
}

TEST_F(ImportEveryKeyTest, TheCoarseGridWritesNothingShorter) {
  // Jittered eighths and sixteenths on a quarter grid.
  TEveryKeyCase c{"", 2, {}, 768 * 4, {}};
  for (uint32_t t = 0; t < 768 * 4; t += 72)
    c.track.push_back({t + t % 7, 60, 60 + static_cast<int>(t % 12)});
  Import(c);
  const TMusicStaff& staff = *score->GetStaff(0);
  for (int i = 0; i <= staff.GetLastIndex(); ++i) {
    const TNotatedItem* item = staff.GetItem(i);
    if (item->GetType() == kItemNote || item->GetType() == kItemChord ||
        item->GetType() == kItemRest) {
      EXPECT_GE(item->GetDuration(), 192) << "item " << i;
    }
  }
}

}  // namespace
}  // namespace kvt
