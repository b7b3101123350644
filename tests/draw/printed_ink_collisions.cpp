// The check that no mark, text, lyric, tuplet number, hairpin, slur or rest of a printed system
// lies with its ink over ink it must keep clear of, and no tuplet number in the words
// (tests/draw/printed_music_check.h).

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "draw/ink_bounds.h"
#include "notation/staff/music_score.h"
#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_system.h"

namespace kvt::printed_music {

namespace {

// What a drawn operation is to the collision rules.
enum class TInkRole : uint8_t {
  kNone,     // staff lines, clefs, keys, signatures, endings, tuplet brackets...
  kHead,     // a note head
  kRest,     // a rest
  kNoteInk,  // what stands at a head: accidental, stem, flag, dot, ledger line, articulation
  kBeam,     //
  kMark,     // an expression (dynamic, text, tempo...) or a tuplet number
  kLyric,    //
  kHairpin,  //
  kArc,      // a slur or tie
  kBarLine,  //
};

TInkRole RoleOf(const TRecordedOp& op) {
  const bool glyph = op.kind == TRecordedOp::TKind::kGlyph;
  switch (op.source.part) {
    case TDrawnPart::kNote:
      if (!glyph) return TInkRole::kNoteInk;
      return op.codePoint >= 0xE4E3 && op.codePoint <= 0xE4E9 ? TInkRole::kRest : TInkRole::kHead;
    case TDrawnPart::kAccidental:
    case TDrawnPart::kStem:
    case TDrawnPart::kFlag:
    case TDrawnPart::kDot:
    case TDrawnPart::kLedgerLine:
    case TDrawnPart::kArticulation: return TInkRole::kNoteInk;
    case TDrawnPart::kBeam: return TInkRole::kBeam;
    case TDrawnPart::kExpression: return TInkRole::kMark;
    // The bracket of a tuplet meets its stems by design; its number must stand clear.
    case TDrawnPart::kTuplet: return glyph ? TInkRole::kMark : TInkRole::kNone;
    case TDrawnPart::kLyric: return TInkRole::kLyric;
    case TDrawnPart::kHairpin: return TInkRole::kHairpin;
    case TDrawnPart::kSlur:
    case TDrawnPart::kTie: return TInkRole::kArc;
    case TDrawnPart::kBarLine: return TInkRole::kBarLine;
    default: return TInkRole::kNone;
  }
}

bool IsNote(TInkRole r) {
  return r == TInkRole::kHead || r == TInkRole::kRest || r == TInkRole::kNoteInk ||
         r == TInkRole::kBeam;
}
bool IsText(TInkRole r) { return r == TInkRole::kMark || r == TInkRole::kLyric; }

// The kind of collision two roles make when their ink meets, or none where the rules allow the
// contact (a slur or tie meets its notes, an accidental, stem or dot its own head).
std::optional<TInkCollision> KindOf(TInkRole a, TInkRole b) {
  for (int turn = 0; turn < 2; ++turn, std::swap(a, b)) {
    if (IsText(a) && IsNote(b)) return TInkCollision::kMarkOnNote;
    if (IsText(a) && IsText(b)) return TInkCollision::kMarkOnMark;
    if (a == TInkRole::kArc && (IsText(b) || b == TInkRole::kHairpin))
      return TInkCollision::kSlurThroughMark;
    if (a == TInkRole::kHairpin && IsNote(b)) return TInkCollision::kHairpinThroughNote;
    if (a == TInkRole::kHairpin && (IsText(b) || b == TInkRole::kHairpin))
      return TInkCollision::kHairpinThroughMark;
    if (a == TInkRole::kRest && b == TInkRole::kHead) return TInkCollision::kRestOnNote;
    if ((IsText(a) || a == TInkRole::kHairpin) && b == TInkRole::kBarLine)
      return TInkCollision::kMarkOnBarLine;
  }
  return std::nullopt;
}

struct TInkEntry {
  const TRecordedOp* op;
  TInkRole role;
  TInkShape shape;
};

// Which drawn thing an operation belongs to, for counting each pair of things once: the item
// with its part and voice, or the operation itself where the staff drew it (a lyric, a slur).
using TThing = std::tuple<int, int, int, int, const TRecordedOp*>;
TThing ThingOf(const TRecordedOp& op) {
  if (op.source.item < 0) return {op.source.staff, -1, 0, 0, &op};
  return {op.source.staff, op.source.item, static_cast<int>(op.source.part), op.source.member,
          nullptr};
}

// Whether the contact of two operations of one item is its own design: its parts meet where
// they are drawn to, except a hairpin (drawn by the note it starts at) and a tuplet number on
// its group's beam.
bool OwnContact(const TInkEntry& a, const TInkEntry& b) {
  if (a.op->source.item < 0 || a.op->source.staff != b.op->source.staff ||
      a.op->source.item != b.op->source.item)
    return false;
  if (a.role == TInkRole::kHairpin || b.role == TInkRole::kHairpin) return false;
  const bool tupletOnBeam =
      (a.op->source.part == TDrawnPart::kTuplet && b.role == TInkRole::kBeam) ||
      (b.op->source.part == TDrawnPart::kTuplet && a.role == TInkRole::kBeam);
  return !tupletOnBeam;
}

// The lyrics of one staff are spaced against each other, not checked here.
bool SameStaffLyrics(const TInkEntry& a, const TInkEntry& b) {
  return a.role == TInkRole::kLyric && b.role == TInkRole::kLyric &&
         a.op->source.staff == b.op->source.staff;
}

// Descriptions kept per kind and system: enough to find the place, not a flood.
constexpr int kDescribedPerKind = 2;

// The extent of one lyric line of a staff: its syllables and hyphens on one baseline.
struct TWordsLine {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// Tuplet numbers standing inside a lyric line of their own staff.
void CheckNumbersInWords(const TSystem& system, const TMusicScore& score, double pointUnits,
                         const std::string& where, TPrintedMusicCheck& check) {
  std::map<std::pair<int, double>, TWordsLine> lines;  // by staff and baseline
  for (const TRecordedOp* op : system.ops) {
    if (op->source.part != TDrawnPart::kLyric || op->ink.IsEmpty()) continue;
    const auto [at, added] =
        lines.try_emplace({op->source.staff, op->origin.y},
                          TWordsLine{double(op->ink.left), double(op->ink.top),
                                     double(op->ink.right), double(op->ink.bottom)});
    if (added) continue;
    TWordsLine& line = at->second;
    line.left = std::min<double>(line.left, op->ink.left);
    line.top = std::min<double>(line.top, op->ink.top);
    line.right = std::max<double>(line.right, op->ink.right);
    line.bottom = std::max<double>(line.bottom, op->ink.bottom);
  }
  if (lines.empty()) return;
  const double margin = pointUnits / 4;
  const int k = static_cast<int>(TInkCollision::kNumberInWords);
  int described = 0;
  for (const TRecordedOp* op : system.ops) {
    if (op->source.part != TDrawnPart::kTuplet || op->kind != TRecordedOp::TKind::kGlyph ||
        op->ink.IsEmpty())
      continue;
    const TDcRect& n = op->ink;
    for (auto at = lines.lower_bound({op->source.staff, -std::numeric_limits<double>::infinity()});
         at != lines.end() && at->first.first == op->source.staff; ++at) {
      const TWordsLine& line = at->second;
      if (n.right <= line.left || n.left >= line.right || n.bottom <= line.top + margin ||
          n.top >= line.bottom - margin)
        continue;
      ++check.collisions[k];
      if (described++ < kDescribedPerKind)
        check.collisionFaults.push_back(
            where + ": " + InkCollisionName(TInkCollision::kNumberInWords) + ": staff " +
            std::to_string(op->source.staff + 1) + " " + DrawnBy(*op, score) +
            Format(" near (%.0f, %.0f) pt", n.left / pointUnits, n.top / pointUnits));
      break;
    }
  }
}

}  // namespace

void CheckInkCollisions(const TSystem& system, const TMusicScore& score, double pointUnits,
                        const std::string& where, TPrintedMusicCheck& check) {
  std::vector<TInkEntry> entries;
  for (const TRecordedOp* op : system.ops) {
    const TInkRole role = RoleOf(*op);
    if (role == TInkRole::kNone || op->ink.IsEmpty()) continue;
    entries.push_back({op, role,
                       op->kind == TRecordedOp::TKind::kPath
                           ? PathInkShape(op->path, op->paint, op->penWidth)
                           : BoxInkShape(op->ink)});
  }
  std::sort(entries.begin(), entries.end(), [](const TInkEntry& a, const TInkEntry& b) {
    return a.shape.box.left < b.shape.box.left;
  });
  const double margin = pointUnits / 4;
  std::set<std::pair<TThing, TThing>> counted;
  std::array<int, kInkCollisionKinds> described{};
  for (size_t i = 0; i < entries.size(); ++i) {
    const TInkEntry& a = entries[i];
    for (size_t j = i + 1; j < entries.size() && entries[j].shape.box.left < a.shape.box.right;
         ++j) {
      const TInkEntry& b = entries[j];
      const std::optional<TInkCollision> kind = KindOf(a.role, b.role);
      if (!kind || OwnContact(a, b) || SameStaffLyrics(a, b)) continue;
      if (!InkOverlaps(a.shape, b.shape, margin)) continue;
      const TThing first = ThingOf(*a.op), second = ThingOf(*b.op);
      // The parts of one thing (a hairpin's two lines) meet by design.
      if (first == second) continue;
      if (!counted.insert(std::minmax(first, second)).second) continue;
      const int k = static_cast<int>(*kind);
      ++check.collisions[k];
      if (described[k]++ >= kDescribedPerKind) continue;
      const TDcRect& e = a.op->ink;
      check.collisionFaults.push_back(
          where + ": " + InkCollisionName(*kind) + ": staff " +
          std::to_string(a.op->source.staff + 1) + " " + DrawnBy(*a.op, score) + " and staff " +
          std::to_string(b.op->source.staff + 1) + " " + DrawnBy(*b.op, score) +
          Format(" near (%.0f, %.0f) pt", e.left / pointUnits, e.top / pointUnits));
    }
  }
  CheckNumbersInWords(system, score, pointUnits, where, check);
}

}  // namespace kvt::printed_music
