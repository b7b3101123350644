// The check that every head, rest, flag, beam and dot of a printed system shows the duration
// of its own voice: the chord member whose voice drew it where the stems part, else its item
// (tests/draw/printed_music_check.h).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

#include "notation/items/item_cast.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_chord.h"
#include "notation/items/rest_note.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_system.h"

namespace kvt::printed_music {

namespace {

constexpr char32_t kHeadWhole = 0xE0A2, kHeadHalf = 0xE0A3, kHeadBlack = 0xE0A4;
constexpr char32_t kFirstFlag = 0xE240, kLastFlag = 0xE247;
constexpr char32_t kRestWhole = 0xE4E3, kRest64th = 0xE4E9;

std::string GlyphCode(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

bool IsRestGlyph(char32_t cp) { return cp >= kRestWhole && cp <= kRest64th; }

const TSongNote* SongOf(const TRecordedOp& op, const TMusicScore& score) {
  const TMusicStaff* staff = score.GetStaff(op.source.staff);
  return ItemAs<TSongNote>(staff ? staff->GetItem(op.source.item) : nullptr);
}

// The voice that drew an operation: a rest chord's rest is the item, its heads, stems and dots
// its part's; where a chord's stems part, the member whose voice it is; else the item.
const TSongNote* VoiceOf(const TSongNote& song, const TRecordedOp& op) {
  const TSongNote* owner = &song;
  if (song.GetType() == kItemRestChord) {
    if (op.kind == TRecordedOp::TKind::kGlyph && IsRestGlyph(op.codePoint)) return &song;
    const TMusicNote* part = static_cast<const TRestChord&>(song).GetPart();
    if (!part) return &song;
    owner = part;
  }
  const int member = op.source.member;
  if (owner->HasSplitStem() && member >= 0 && member < owner->GetMemberCount())
    if (const TMusicNote* voice = owner->GetMember(member)) return voice;
  return owner;
}

int DotsOf(const TSongNote& voice) { return voice.IsDblDotted() ? 2 : voice.IsDotted() ? 1 : 0; }

std::string Where(const std::string& where, const TRecordedOp& op) {
  return where + ", staff " + std::to_string(op.source.staff + 1) + ", item " +
         std::to_string(op.source.item) +
         (op.source.member >= 0 ? ", voice of member " + std::to_string(op.source.member) : "");
}

void CheckGlyph(const TRecordedOp& op, const TSongNote& voice, const std::string& where,
                TPrintedMusicCheck& check) {
  const char32_t cp = op.codePoint;
  const int code = voice.GetDurationCode();
  std::string shown;
  bool fits = true;
  if (cp == kHeadWhole || cp == kHeadHalf || cp == kHeadBlack) {
    ++check.notes;
    const int drawn = cp == kHeadWhole ? kDurWhole : cp == kHeadHalf ? kDurHalf : kDurQuarter;
    fits = std::min(code, static_cast<int>(kDurQuarter)) == drawn;
    shown = "note head";
  } else if (cp >= kFirstFlag && cp <= kLastFlag) {
    fits = code == static_cast<int>(cp - kFirstFlag) / 2 + kDurEighth;
    shown = "flag";
  } else if (IsRestGlyph(cp)) {
    const auto* rest = ItemAs<TRestNote>(&voice);
    // A rest that fills its bar shows the whole rest whatever its length.
    fits = code == static_cast<int>(cp - kRestWhole) ||
           (rest && rest->HasTickLength() && cp == kRestWhole);
    shown = "rest";
  } else {
    return;
  }
  if (!fits)
    check.faults.push_back(Where(where, op) + ": a " + shown + " " + GlyphCode(cp) +
                           " of another duration than its voice's");
}

// The beams a beamed stem meets: beam quads of its staff that reach its x and whose line there
// lies within the stem's length (a beam meets its stem at the stem's end, the others along it).
int BeamsAtStem(const TRecordedOp& stem, const std::vector<const TRecordedOp*>& beams,
                double space) {
  const double x = (stem.ink.left + stem.ink.right) / 2.0;
  const double slack = (stem.ink.right - stem.ink.left) / 2.0 + 1;
  std::vector<double> levels;
  for (const TRecordedOp* beam : beams) {
    if (beam->source.staff != stem.source.staff) continue;
    if (beam->ink.left > x + slack || beam->ink.right < x - slack) continue;
    // The quad's mid line at the stem: the middle of its points nearest to the stem's x.
    double top = 1e300, bottom = -1e300;
    for (const TDcPath::TElement& e : beam->path.Elements()) {
      if (e.kind == TDcPath::TKind::kClose || std::abs(e.p[0].x - x) > slack) continue;
      top = std::min(top, e.p[0].y);
      bottom = std::max(bottom, e.p[0].y);
    }
    if (top > bottom) continue;
    const double y = (top + bottom) / 2;
    if (y < stem.ink.top - space / 2 || y > stem.ink.bottom + space / 2) continue;
    levels.push_back(y);
  }
  std::sort(levels.begin(), levels.end());
  // A stub drawn over a longer beam lies on it: one level.
  const double apart = space / 4;
  return static_cast<int>(std::unique(levels.begin(), levels.end(),
                                      [&](double a, double b) { return std::abs(a - b) < apart; }) -
                          levels.begin());
}

}  // namespace

void CheckVoiceDurations(const TSystem& system, const TMusicScore& score, double pointUnits,
                         const std::string& where, TPrintedMusicCheck& check) {
  std::vector<const TRecordedOp*> beams;
  for (const TRecordedOp* op : system.ops)
    if (op->source.part == TDrawnPart::kBeam && op->kind == TRecordedOp::TKind::kPath)
      beams.push_back(op);
  // Per staff, item and voice: the heads drawn and the dots.
  std::map<std::tuple<int, int, int>, std::pair<int, int>> headsAndDots;
  std::map<std::tuple<int, int, int>, const TRecordedOp*> firstHead;
  for (const TRecordedOp* op : system.ops) {
    const TDrawnPart part = op->source.part;
    if (part != TDrawnPart::kNote && part != TDrawnPart::kFlag && part != TDrawnPart::kStem &&
        part != TDrawnPart::kDot)
      continue;
    const TSongNote* song = SongOf(*op, score);
    if (!song) continue;
    const TSongNote& voice = *VoiceOf(*song, *op);
    const auto key = std::make_tuple(op->source.staff, op->source.item, op->source.member);
    if (op->kind == TRecordedOp::TKind::kGlyph && part != TDrawnPart::kDot) {
      CheckGlyph(*op, voice, where, check);
      const bool rest = IsRestGlyph(op->codePoint);
      if (part == TDrawnPart::kNote && (!rest || song->GetType() == kItemRest)) {
        ++headsAndDots[key].first;
        firstHead.emplace(key, op);
      }
    } else if (part == TDrawnPart::kDot) {
      ++headsAndDots[key].second;
    } else if (part == TDrawnPart::kStem && song->IsBeamed() && !song->HasSplitStem()) {
      const int wanted = std::max(0, voice.GetDurationCode() - static_cast<int>(kDurQuarter));
      const double drawnSpace = StaffSpace(system, op->source.staff);
      const double space = drawnSpace > 0 ? drawnSpace : 6 * pointUnits;
      const int drawn = BeamsAtStem(*op, beams, space);
      if (drawn != wanted)
        check.faults.push_back(Where(where, *op) + ": a stem with " + std::to_string(drawn) +
                               " beams for " + std::to_string(wanted));
    }
  }
  // Each head (or rest) of a voice carries that voice's dots (a rest chord's rest and heads
  // share one item and are left out).
  for (const auto& [key, counts] : headsAndDots) {
    const TRecordedOp& head = *firstHead.at(key);
    const TSongNote* song = SongOf(head, score);
    if (!song || song->GetType() == kItemRestChord) continue;
    const int wanted = counts.first * DotsOf(*VoiceOf(*song, head));
    if (counts.second != wanted)
      check.faults.push_back(Where(where, head) + ": " + std::to_string(counts.second) +
                             " dots for " + std::to_string(wanted));
  }
}

}  // namespace kvt::printed_music
