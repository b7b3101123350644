// The check that no mark, text, lyric, tuplet number, hairpin, slur, tie, ending label, page
// number or rest of a printed page lies with its ink over ink it must keep clear of (a slur over a
// clef, key or time signature too), no tuplet
// number in the words and none astray from its group (tests/draw/printed_music_check.h).

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "draw/ink_bounds.h"
#include "notation/index/simple_ntn_idx.h"
#include "notation/items/item_cast.h"
#include "notation/items/song_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tests/draw/printed_music_check.h"
#include "tests/draw/printed_music_system.h"

namespace kvt::printed_music {

namespace {

// What a drawn operation is to the collision rules.
enum class TInkRole : uint8_t {
  kNone,     // staff lines, endings...
  kHead,     // a note head
  kRest,     // a rest
  kNoteInk,  // what stands at a head: stem, flag, dot, articulation
  kAccidental,
  kLedgerLine,
  kBeam,     //
  kMark,     // an expression (dynamic, text, tempo...), a user's object or a tuplet number
  kBracket,  // the lines of a tuplet's bracket
  kLyric,    //
  kHairpin,  //
  kArc,      // a slur or tie
  kBarLine,  //
  kEndingLabel,
  kSign,  // a clef, key or time signature
};

TInkRole RoleOf(const TRecordedOp& op) {
  const bool glyph = op.kind == TRecordedOp::TKind::kGlyph;
  switch (op.source.part) {
    case TDrawnPart::kNote:
      if (!glyph) return TInkRole::kNoteInk;
      return op.codePoint >= 0xE4E3 && op.codePoint <= 0xE4E9 ? TInkRole::kRest : TInkRole::kHead;
    case TDrawnPart::kAccidental: return TInkRole::kAccidental;
    case TDrawnPart::kLedgerLine: return TInkRole::kLedgerLine;
    // A whole-bar rest (or a multi-bar rest's bar); its number is a text and stands apart.
    case TDrawnPart::kMultiBarRest:
      return op.kind == TRecordedOp::TKind::kText ? TInkRole::kNone : TInkRole::kRest;
    case TDrawnPart::kStem:
    case TDrawnPart::kFlag:
    case TDrawnPart::kDot:
    case TDrawnPart::kArticulation: return TInkRole::kNoteInk;
    // An ending's bracket meets its bar lines by design; its label must stand clear.
    case TDrawnPart::kEnding:
      return op.kind == TRecordedOp::TKind::kText ? TInkRole::kEndingLabel : TInkRole::kNone;
    case TDrawnPart::kBeam: return TInkRole::kBeam;
    case TDrawnPart::kExpression:
    // A user's object prints what its script draws (a boxed label, a sign) where notes may
    // stand: it keeps clear of them as a text does.
    case TDrawnPart::kUserObject: return TInkRole::kMark;
    case TDrawnPart::kTuplet: return glyph ? TInkRole::kMark : TInkRole::kBracket;
    case TDrawnPart::kLyric: return TInkRole::kLyric;
    case TDrawnPart::kHairpin: return TInkRole::kHairpin;
    case TDrawnPart::kSlur:
    case TDrawnPart::kTie: return TInkRole::kArc;
    case TDrawnPart::kBarLine: return TInkRole::kBarLine;
    case TDrawnPart::kSignature: return glyph ? TInkRole::kSign : TInkRole::kNone;
    default: return TInkRole::kNone;
  }
}

bool IsNote(TInkRole r) {
  return r == TInkRole::kHead || r == TInkRole::kRest || r == TInkRole::kNoteInk ||
         r == TInkRole::kAccidental || r == TInkRole::kLedgerLine || r == TInkRole::kBeam;
}
// What a slur or tie must not cross: a note's head and what stands at it, its ledger lines
// aside (an arc may pass along them at a high note's end).
bool ArcClears(TInkRole r) {
  return r == TInkRole::kHead || r == TInkRole::kNoteInk || r == TInkRole::kAccidental ||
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
    if (a == TInkRole::kArc && ArcClears(b)) return TInkCollision::kArcThroughNote;
    if (a == TInkRole::kArc && b == TInkRole::kSign) return TInkCollision::kArcThroughSign;
    if (a == TInkRole::kEndingLabel && (IsNote(b) || b == TInkRole::kArc))
      return TInkCollision::kEndingOnNote;
    if (a == TInkRole::kHairpin && IsNote(b)) return TInkCollision::kHairpinThroughNote;
    if (a == TInkRole::kHairpin && (IsText(b) || b == TInkRole::kHairpin))
      return TInkCollision::kHairpinThroughMark;
    if (a == TInkRole::kRest && (b == TInkRole::kHead || b == TInkRole::kAccidental))
      return TInkCollision::kRestOnNote;
    if ((IsText(a) || a == TInkRole::kHairpin) && b == TInkRole::kBarLine)
      return TInkCollision::kMarkOnBarLine;
    if (a == TInkRole::kBracket && IsNote(b)) return TInkCollision::kBracketOnNote;
    if (a == TInkRole::kBracket && b != TInkRole::kNone) return TInkCollision::kBracketOnMark;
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
// they are drawn to, except a hairpin (drawn by the note it starts at), a slur over its note's
// beam (the slur rules judge it), a tie over its note's accidental and a tuplet number on its
// group's beam.
bool OwnContact(const TInkEntry& a, const TInkEntry& b) {
  if (a.op->source.item < 0 || a.op->source.staff != b.op->source.staff ||
      a.op->source.item != b.op->source.item)
    return false;
  if (a.role == TInkRole::kHairpin || b.role == TInkRole::kHairpin) return false;
  const auto part = [](const TInkEntry& e) { return e.op->source.part; };
  if ((part(a) == TDrawnPart::kSlur && b.role == TInkRole::kBeam) ||
      (part(b) == TDrawnPart::kSlur && a.role == TInkRole::kBeam))
    return false;
  // A tie coming into a system is drawn by the note it ends at, short of its accidentals.
  if ((part(a) == TDrawnPart::kTie && b.role == TInkRole::kAccidental) ||
      (part(b) == TDrawnPart::kTie && a.role == TInkRole::kAccidental))
    return false;
  const bool tupletOnBeam =
      (a.op->source.part == TDrawnPart::kTuplet && b.role == TInkRole::kBeam) ||
      (b.op->source.part == TDrawnPart::kTuplet && a.role == TInkRole::kBeam);
  return !tupletOnBeam;
}

// The notes a slur or tie is drawn between, by the staff and item that drew it (a slur is its
// first note's in the system, a tie the note it leaves or, coming into a system, reaches).
class TArcEnds {
public:
  explicit TArcEnds(const TMusicScore& score) : score(score) {}

  // Whether the arc's ink may meet the other's: the other is drawn by the note the arc is
  // drawn for, or is what stands at the arc's other end but for an accidental there, which
  // the arc must clear. A tie coming into a system is drawn by the note it ends at: it clears
  // that note's accidentals too.
  bool Meets(const TRecordedOp& arc, const TInkEntry& other) {
    const TDrawnSource& a = arc.source;
    const TDrawnSource& b = other.op->source;
    if (a.staff != b.staff || b.item < 0) return false;
    if (other.role == TInkRole::kAccidental && (b.item != a.item || a.part == TDrawnPart::kTie))
      return false;
    if (b.item == a.item) return true;
    const std::array<int, 2>& ends = EndsOf(a);
    return b.item == ends[0] || b.item == ends[1];
  }

  // Whether a tie goes out of its note into the next one over the other, a clef, key or time
  // signature that a change puts between them (its layer's change drawn by the first layer),
  // both notes printed in the system (`heads`: where the system prints each item's heads, by
  // staff): engravers draw a tie through such a change, but not through the signatures a
  // system ends or starts with.
  bool TiesAcross(const TRecordedOp& arc, const TRecordedOp& other,
                  const std::map<std::pair<int, int>, TDcRect>& heads) {
    const TDrawnSource& a = arc.source;
    if (a.part != TDrawnPart::kTie) return false;
    const auto from = heads.find({a.staff, a.item});
    const auto to = heads.find({a.staff, EndsOf(a)[0]});
    return from != heads.end() && to != heads.end() && other.ink.left >= from->second.right &&
           other.ink.right <= to->second.left;
  }

  // Whether the other is a beam drawn by one of the slur's own notes (a group's beam is its
  // first note's): the slur may meet it at its ends only.
  bool OwnBeam(const TRecordedOp& arc, const TInkEntry& other) {
    return arc.source.part == TDrawnPart::kSlur && other.role == TInkRole::kBeam &&
           Meets(arc, other);
  }

private:
  const std::array<int, 2>& EndsOf(const TDrawnSource& arc) {
    const auto key = std::make_tuple(arc.staff, arc.item, arc.part == TDrawnPart::kTie);
    const auto found = known.find(key);
    if (found != known.end()) return found->second;
    std::array<int, 2> ends{-1, -1};
    auto* staff = const_cast<TMusicStaff*>(score.GetStaff(arc.staff));
    const auto* song = staff ? ItemAs<TSongNote>(staff->GetItem(arc.item)) : nullptr;
    if (song && arc.part == TDrawnPart::kTie) {
      // The note it ties into, and the one a tie coming into the system left.
      for (int k = 0; k < 2; ++k) {
        TSimpleNtnIdx at(staff, arc.item);
        if (at.FindSongNoteWithGrace(song->IsGrace(), k == 0 ? 1 : -1)) ends[k] = at.GetIndex();
      }
    } else if (song) {
      // Its first note, for a slur that comes into the system, and its last.
      TSimpleNtnIdx start(staff, arc.item);
      if (song->IsSlurIn()) start.FindSlurEnd(-1);
      ends[0] = start.GetIndex();
      TSimpleNtnIdx end = start;
      if (end.FindSlurEnd(1)) ends[1] = end.GetIndex();
    }
    return known.emplace(key, ends).first->second;
  }

  const TMusicScore& score;
  std::map<std::tuple<int, int, bool>, std::array<int, 2>> known;
};

// The part of a filled shape's ink that lies between left and right: each figure cut at the
// two verticals.
TInkShape InkBetween(const TInkShape& shape, double left, double right) {
  TInkShape cut = shape;
  if (shape.figures.empty()) {
    cut.box.left = std::max(shape.box.left, static_cast<int>(std::ceil(left)));
    cut.box.right = std::min(shape.box.right, static_cast<int>(std::floor(right)));
    return cut;
  }
  const auto clip = [](const std::vector<TDcPointF>& in, double x, bool keepRight) {
    std::vector<TDcPointF> out;
    const auto inside = [&](TDcPointF p) { return keepRight ? p.x >= x : p.x <= x; };
    for (size_t i = 0; i < in.size(); ++i) {
      const TDcPointF a = in[i], b = in[(i + 1) % in.size()];
      if (inside(a)) out.push_back(a);
      if (inside(a) != inside(b)) out.push_back({x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)});
    }
    return out;
  };
  cut.figures.clear();
  double top = 1e300, bottom = -1e300, l = 1e300, r = -1e300;
  for (std::vector<TDcPointF> figure : shape.figures) {
    // A closed figure repeats its first point at its end.
    if (figure.size() > 1 && figure.front().x == figure.back().x &&
        figure.front().y == figure.back().y)
      figure.pop_back();
    figure = clip(clip(figure, left, true), right, false);
    if (figure.empty()) continue;
    for (const TDcPointF& p : figure) {
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
      l = std::min(l, p.x);
      r = std::max(r, p.x);
    }
    figure.push_back(figure.front());
    cut.figures.push_back(std::move(figure));
  }
  if (cut.figures.empty()) return TInkShape{};
  const double half = shape.halfPen;
  cut.box = {static_cast<int>(std::floor(l - half)), static_cast<int>(std::floor(top - half)),
             static_cast<int>(std::ceil(r + half)), static_cast<int>(std::ceil(bottom + half))};
  return cut;
}

// How far in from a slur's ends its ink may touch its own notes' beam: half a space of its
// staff (2 pt where the staff drew no lines of its own).
double EndContact(const TSystem& system, const TMusicScore& score, int staffIndex,
                  double pointUnits) {
  const auto band = system.bands.find(staffIndex);
  const TMusicStaff* staff = score.GetStaff(staffIndex);
  if (band == system.bands.end() || !staff || staff->GetLines() < 2) return 2 * pointUnits;
  return (band->second.bottom - band->second.top) / (staff->GetLines() - 1) / 2;
}

// Whether a slur's ink lies over its own notes' beam between its ends: its ends, a little
// inside the ink's outer points, may stand at the beam (a slur drawn to a stem's end).
bool SlurOverOwnBeam(const TInkEntry& slur, const TInkEntry& beam, double endContact,
                     double margin) {
  double left = 1e300, right = -1e300;
  for (const auto& figure : slur.shape.figures)
    for (const TDcPointF& p : figure) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
    }
  if (right - left <= 2 * endContact) return false;
  return InkOverlaps(slur.shape, InkBetween(beam.shape, left + endContact, right - endContact),
                     margin);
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

// How far a tuplet number may stand out from its group: a bracket stands a space and a half
// beyond the notes (a space beyond the staff's outer line), its number across it, and may
// slope by a quarter of its width, so its middle may lie an eighth of the group's width out.
constexpr double kTupletReachSpaces = 2;
constexpr double kTupletSlopeReach = 0.125;

// Tuplet numbers standing farther out from their groups than a bracket would.
void CheckTupletNumbers(const TSystem& system, const TMusicScore& score, double pointUnits,
                        const std::string& where, TPrintedMusicCheck& check) {
  // Each number's ink, by staff and the group's first item.
  std::map<std::pair<int, int>, TDcRect> numbers, brackets;
  for (const TRecordedOp* op : system.ops) {
    if (op->source.part != TDrawnPart::kTuplet || op->ink.IsEmpty() || op->source.item < 0)
      continue;
    (op->kind == TRecordedOp::TKind::kGlyph ? numbers : brackets)[{op->source.staff,
                                                                   op->source.item}]
        .Unite(op->ink);
  }
  const int k = static_cast<int>(TInkCollision::kTupletNumberAstray);
  int described = 0;
  for (const auto& [key, number] : numbers) {
    const auto [staffIndex, firstItem] = key;
    auto* staff = const_cast<TMusicStaff*>(score.GetStaff(staffIndex));
    const auto band = system.bands.find(staffIndex);
    const auto* song = staff ? ItemAs<TSongNote>(staff->GetItem(firstItem)) : nullptr;
    if (!song || band == system.bands.end() || staff->GetLines() < 2) continue;
    TSimpleNtnIdx end(staff, firstItem);
    if (!end.GoToGroupEnd(song->IsGrace(), kGroupTriplet, 1)) continue;
    const int lastItem = end.GetIndex();
    // The group's notes and beams, and the slurs and ties over its width.
    TDcRect group;
    for (const TRecordedOp* op : system.ops) {
      const TDrawnSource& source = op->source;
      if (source.staff != staffIndex || op->ink.IsEmpty()) continue;
      const TInkRole role = RoleOf(*op);
      const bool note = IsNote(role) && role != TInkRole::kRest && source.item >= firstItem &&
                        source.item <= lastItem;
      if (note) group.Unite(op->ink);
    }
    if (group.IsEmpty()) continue;
    for (const TRecordedOp* op : system.ops)
      if (op->source.staff == staffIndex && RoleOf(*op) == TInkRole::kArc &&
          op->ink.left < number.right && op->ink.right > number.left)
        group.Unite(op->ink);
    const bool above = number.top + number.bottom < group.top + group.bottom;
    // A user's object stays where the user put it: a number (with its bracket) may stand
    // beyond one that lies between it and its group.
    TDcRect mark = number;
    if (const auto bracket = brackets.find(key); bracket != brackets.end())
      mark.Unite(bracket->second);
    for (const TRecordedOp* op : system.ops)
      if (op->source.staff == staffIndex && op->source.part == TDrawnPart::kUserObject &&
          !op->ink.IsEmpty() && op->ink.left < mark.right && op->ink.right > mark.left &&
          (above ? op->ink.top >= number.bottom && op->ink.bottom <= group.top
                 : op->ink.bottom <= number.top && op->ink.top >= group.bottom))
        group.Unite(op->ink);
    const double space = (band->second.bottom - band->second.top) / (staff->GetLines() - 1);
    const double astray = above ? std::min<double>(group.top, band->second.top) - number.bottom
                                : number.top - std::max<double>(group.bottom, band->second.bottom);
    if (astray <= kTupletReachSpaces * space + kTupletSlopeReach * (group.right - group.left))
      continue;
    ++check.collisions[k];
    if (described++ < kDescribedPerKind)
      check.collisionFaults.push_back(
          where + ": " + InkCollisionName(TInkCollision::kTupletNumberAstray) + ": staff " +
          std::to_string(staffIndex + 1) + " item " + std::to_string(firstItem) +
          Format(" %.1f spaces out, near (%.0f, %.0f) pt", astray / space,
                 number.left / pointUnits, number.top / pointUnits));
  }
}

}  // namespace

void CheckPageNumbers(const TRecordingContext& recorded, const TMusicScore& score,
                      double pointUnits, const std::string& page, TPrintedMusicCheck& check) {
  const double margin = pointUnits / 4;
  const int k = static_cast<int>(TInkCollision::kPageNumberOnInk);
  for (const TRecordedOp& number : recorded.Ops()) {
    if (number.source.part != TDrawnPart::kPageNumber || number.ink.IsEmpty()) continue;
    const TInkShape shape = BoxInkShape(number.ink);
    for (const TRecordedOp& op : recorded.Ops()) {
      if (&op == &number || op.ink.IsEmpty() || op.ink.left >= number.ink.right ||
          op.ink.right <= number.ink.left || op.ink.top >= number.ink.bottom ||
          op.ink.bottom <= number.ink.top)
        continue;
      const TInkShape other = op.kind == TRecordedOp::TKind::kPath
                                  ? PathInkShape(op.path, op.paint, op.penWidth)
                                  : BoxInkShape(op.ink);
      if (!InkOverlaps(shape, other, margin)) continue;
      ++check.collisions[k];
      check.collisionFaults.push_back(
          page + ": " + InkCollisionName(TInkCollision::kPageNumberOnInk) + ": " +
          (op.source.staff >= 0 ? "staff " + std::to_string(op.source.staff + 1) + " " : "") +
          DrawnBy(op, score) +
          Format(" near (%.0f, %.0f) pt", number.ink.left / pointUnits,
                 number.ink.top / pointUnits));
      break;
    }
  }
}

void CheckInkCollisions(const TSystem& system, const TMusicScore& score, double pointUnits,
                        const std::string& where, TPrintedMusicCheck& check) {
  std::vector<TInkEntry> entries;
  for (const TRecordedOp* op : system.ops) {
    const TInkRole role = RoleOf(*op);
    if (role == TInkRole::kNone || op->ink.IsEmpty()) continue;
    // A scripted object is one sign, its empty middle included: a mark inside its ring or
    // box reads as marked by it.
    const bool path =
        op->kind == TRecordedOp::TKind::kPath && op->source.part != TDrawnPart::kUserObject;
    entries.push_back(
        {op, role, path ? PathInkShape(op->path, op->paint, op->penWidth) : BoxInkShape(op->ink)});
  }
  std::sort(entries.begin(), entries.end(), [](const TInkEntry& a, const TInkEntry& b) {
    return a.shape.box.left < b.shape.box.left;
  });
  const double margin = pointUnits / 4;
  std::map<std::pair<int, int>, TDcRect> heads;
  for (const TRecordedOp* op : system.ops)
    if (RoleOf(*op) == TInkRole::kHead) heads[{op->source.staff, op->source.item}].Unite(op->ink);
  std::set<std::pair<TThing, TThing>> counted;
  TArcEnds arcEnds(score);
  std::array<int, kInkCollisionKinds> described{};
  for (size_t i = 0; i < entries.size(); ++i) {
    const TInkEntry& a = entries[i];
    for (size_t j = i + 1; j < entries.size() && entries[j].shape.box.left < a.shape.box.right;
         ++j) {
      const TInkEntry& b = entries[j];
      std::optional<TInkCollision> kind = KindOf(a.role, b.role);
      if (!kind || OwnContact(a, b) || SameStaffLyrics(a, b)) continue;
      if (*kind == TInkCollision::kArcThroughNote) {
        const TInkEntry& arc = a.role == TInkRole::kArc ? a : b;
        const TInkEntry& other = a.role == TInkRole::kArc ? b : a;
        if (arcEnds.OwnBeam(*arc.op, other)) {
          if (!SlurOverOwnBeam(arc, other,
                               EndContact(system, score, arc.op->source.staff, pointUnits), margin))
            continue;
        } else if (arcEnds.Meets(*arc.op, other) || !InkOverlaps(a.shape, b.shape, margin)) {
          continue;
        }
      } else if (*kind == TInkCollision::kArcThroughSign) {
        const TInkEntry& arc = a.role == TInkRole::kArc ? a : b;
        const TInkEntry& sign = a.role == TInkRole::kArc ? b : a;
        if (arcEnds.TiesAcross(*arc.op, *sign.op, heads) || !InkOverlaps(a.shape, b.shape, margin))
          continue;
      } else if (!InkOverlaps(a.shape, b.shape, margin)) {
        continue;
      }
      const TThing first = ThingOf(*a.op), second = ThingOf(*b.op);
      // The parts of one thing (a hairpin's two lines) meet by design.
      if (first == second) continue;
      if (!counted.insert(std::minmax(first, second)).second) continue;
      // An arc of one layer through the other's notes.
      if (*kind == TInkCollision::kArcThroughNote && a.op->source.staff != b.op->source.staff) {
        const TRecordedOp& arc = a.role == TInkRole::kArc ? *a.op : *b.op;
        kind = arc.source.part == TDrawnPart::kTie ? TInkCollision::kTieThroughLayer
                                                   : TInkCollision::kArcThroughLayer;
      }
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
  CheckTupletNumbers(system, score, pointUnits, where, check);
}

}  // namespace kvt::printed_music
