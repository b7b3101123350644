#include "draw/layout/mark_placement.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "draw/items/other_item_kinds.h"
#include "draw/layout/bar_line_gaps.h"
#include "draw/layout/bracket_relaying.h"
#include "draw/layout/fonts_recording_scope.h"
#include "draw/layout/hairpin_drawing.h"
#include "draw/layout/ink_recorder.h"
#include "draw/layout/lyric_band.h"
#include "draw/layout/score_draw_info.h"
#include "draw/layout/slur_layout.h"
#include "draw/layout/slur_shaping.h"
#include "draw/layout/staff_draw_info.h"
#include "draw/layout/staff_drawing.h"
#include "draw/layout/tie_clearing.h"
#include "draw/layout/tuplet_brackets.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "notation/items/general_expression.h"
#include "notation/items/item_cast.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"

namespace kvt {

namespace {

TDcRect Shifted(const TDcRect& r, int dy) { return {r.left, r.top + dy, r.right, r.bottom + dy}; }
// A mark's or lyric's box as its staff's outline holds it: wider by `clear` on each side. The
// outlines of two staves keep their ink apart only where it stands over the same columns; a
// staff closed up to fit its page could put its words level with the next staff's, touching
// them side by side.
TDcRect Widened(const TDcRect& r, int clear) {
  return {r.left - clear, r.top, r.right + clear, r.bottom};
}

// A slur's arc as its staff's recording drew it: its curve (the edge nearest its notes) and how
// far its ink reaches from it toward the notes and away from them. A recorded piece of a slur
// is the box of a stretch of its arc, far taller than the ink over part of its width where
// the arc is steep: another layer's tuplet mark, which only just clears such a slur, clears
// the ink over its own width instead.
struct TSlurArc {
  TCubicCurve curve;
  bool below = false;
  int inside = 0;
  int outside = 0;
};

// The slur's ink over the columns left..right (where they are within its curve's span). Where
// the arc is steep its stroke reaches sideways as far as it is thick: the curve is taken that
// much beyond the columns on either side.
TDcRect ArcInkBetween(const TSlurArc& arc, int left, int right) {
  int low = INT_MAX, high = INT_MIN;
  const int thick = arc.inside + arc.outside;
  const int from = std::max(left - thick, arc.curve.start.x);
  const int to = std::max(from, std::min(right + thick, arc.curve.end.x));
  // The curve over a mark's width and the stroke's bends little: its ends and middle bound it.
  for (const int x : {from, left, from + (to - from) / 2, right, to}) {
    const int y = arc.curve.YAtX(x);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return {left, low - (arc.below ? arc.inside : arc.outside), right,
          high + (arc.below ? arc.outside : arc.inside)};
}

// The boxes placed so far, bucketed by x so that a mark looks only at what stands near it;
// staff lines are told apart, as rests stand on them by design, and so are slurs, which
// another layer's tuplet marks only just clear.
struct TInkBox {
  TDcRect box;
  bool staffLine = false;
  bool lyric = false;
  int slurSlot = -1;  // the slot whose slur drew it; -1: no slur
  int slurArc = -1;   // that slur's arc among the group's (TSlurArc); -1: not known
};

class TInkGrid {
public:
  explicit TInkGrid(int width) : width(std::max(width, 1)) {}
  void Add(const TDcRect& box, bool staffLine = false, bool lyric = false, int slurSlot = -1,
           int slurArc = -1) {
    if (box.IsEmpty()) return;
    boxes.push_back({box, staffLine, lyric, slurSlot, slurArc});
    const auto [first, last] = Columns(box);
    if (heads.size() <= last) {
      heads.resize(last + 1, kNone);
      tails.resize(last + 1, kNone);
    }
    // Each column's boxes in the order added, chained through one list: no room per column.
    for (size_t c = first; c <= last; ++c) {
      const size_t entry = entries.size();
      entries.push_back({boxes.size() - 1, kNone});
      (tails[c] == kNone ? heads[c] : entries[tails[c]].next) = entry;
      tails[c] = entry;
    }
  }
  // Calls f with every box that may overlap the columns of `box`.
  template <class F>
  void Near(const TDcRect& box, F&& f) const {
    const auto [first, last] = Columns(box);
    for (size_t c = first; c <= last && c < heads.size(); ++c)
      for (size_t e = heads[c]; e != kNone; e = entries[e].next) f(boxes[entries[e].box]);
  }

private:
  static constexpr size_t kNone = SIZE_MAX;
  struct TEntry {
    size_t box;
    size_t next;
  };
  std::pair<size_t, size_t> Columns(const TDcRect& box) const {
    return {static_cast<size_t>(std::max(box.left, 0) / width),
            static_cast<size_t>(std::max(box.right, 0) / width)};
  }
  int width;
  std::vector<TInkBox> boxes;
  std::vector<TEntry> entries;
  std::vector<size_t> heads;
  std::vector<size_t> tails;
};

// What moves, in the order kinds are placed: a layer's rests among the notes first, then the
// tuplet marks that stand at their groups, then the marks around them (expressions, user's
// objects and hairpins alike, left to right).
enum class TMarkKind : uint8_t { kLayerRest, kTuplet, kExpression, kHairpin, kEnding, kUserObject };

struct TMark {
  TMarkKind kind = TMarkKind::kExpression;
  int slot = 0;
  int item = 0;
  bool below = true;
  bool keep = false;  // within the staff's lines: where the user put it
  // A hairpin starts level with the dynamic before it, wherever that went (-1: none).
  int levelWith = -1;
  // A tuplet mark's side as its layout drew it (+1 above, -1 below; 0: by where it stands).
  int side = 0;
  bool lyricsClear = false;  // the lyric lines keep clear of it (a tuplet mark paper shows)
  TDcRect all;
  std::vector<TDcRect> pieces;
};

// The kind of mark drawn by an operation of `part` for `item`, if it moves at all: a tuplet's
// number and bracket (drawn for its first item), an expression, a hairpin, what a user's
// object's script drew, or a rest of a layered staff, a whole-bar one included (the first
// layer's rests move up, the others' down).
std::optional<TMarkKind> MarkKindOf(const TNotatedItem* item, TDrawnPart part, bool layered) {
  if (!item) return std::nullopt;
  if (part == TDrawnPart::kTuplet) return TMarkKind::kTuplet;
  if (item->IsExpressionClass()) return TMarkKind::kExpression;
  if (part == TDrawnPart::kHairpin) return TMarkKind::kHairpin;
  if (part == TDrawnPart::kEnding) return TMarkKind::kEnding;
  if (part == TDrawnPart::kUserObject) return TMarkKind::kUserObject;
  // A slur starting at a rest is drawn as that rest's, but stays with the notes.
  if (layered && item->GetType() == kItemRest && part != TDrawnPart::kSlur)
    return TMarkKind::kLayerRest;
  if (layered && item->GetType() == kItemMultiBarRest && part == TDrawnPart::kMultiBarRest)
    return TMarkKind::kLayerRest;
  return std::nullopt;
}

bool Places(TMarkKind a, TMarkKind b) {
  const auto rank = [](TMarkKind k) {
    return k == TMarkKind::kLayerRest ? 0 : k == TMarkKind::kTuplet ? 1 : 2;
  };
  return rank(a) < rank(b);
}

// Whether a piece of a mark asks to stand clear. A tuplet's bracket was laid clear of its notes
// at each of them, and a sloped line's box covers far more than its ink: its number (the first
// piece drawn), its hooks and level lines ask, its sloped lines only go along.
bool Asks(const TMark& mark, size_t piece, int step) {
  if (mark.kind != TMarkKind::kTuplet || piece == 0) return true;
  const TDcRect& box = mark.pieces[piece];
  return box.right - box.left <= step || box.bottom - box.top <= step;
}

// How far (device units, down positive) a mark moves from where it was drawn, starting at dy,
// so that each piece that asks clears the ink in grid. The lyrics do not move a mark that the
// lyric lines keep clear of: the lines move instead.
int PlaceMark(const TMark& mark, const TInkGrid& grid, const std::vector<TSlurArc>& arcs, int dy,
              int step) {
  if (mark.keep) return dy;
  const int space = 2 * std::max(1, step);
  const bool rest = mark.kind == TMarkKind::kLayerRest;
  const bool tuplet = mark.kind == TMarkKind::kTuplet;
  // A tuplet number may stand on the staff's lines beside its beam, and keeps only a quarter
  // space: it was placed at its group, and only what it meets moves it. Other marks keep half a
  // space from other ink.
  const bool onLines = rest || tuplet;
  const int keepClear = tuplet ? std::max(1, step / 2) : std::max(1, step);
  // Each move sets dy to a place one box asks for, strictly outwards, so there are at most as
  // many moves as boxes near the mark; the bound only guards that reasoning.
  size_t moves = 0;
  for (bool moved = true; moved && moves < 4096; ++moves) {
    moved = false;
    for (size_t k = 0; k < mark.pieces.size(); ++k) {
      // A sloped line of a tuplet's bracket goes along, but not through the arc of another
      // layer's slur, which its group's number and hooks only just clear.
      const bool asks = Asks(mark, k, step);
      const TDcRect& piece = mark.pieces[k];
      grid.Near(Shifted(piece, dy), [&](const TInkBox& other) {
        // Another layer's slurs go over this layer's tuplet marks where their groups put them
        // (draw/layout/slur_shaping.h), clear of their ink but not always of the quarter space
        // around it: a mark moves only off such a slur's pieces that it meets. Kept a quarter
        // space from them, it would climb a steep slur's side, far from its group.
        const bool otherLayers = tuplet && other.slurSlot >= 0 && other.slurSlot != mark.slot;
        if (!asks && !(otherLayers && other.slurArc >= 0)) return;
        if ((onLines && other.staffLine) || (mark.lyricsClear && other.lyric)) return;
        const int clear = otherLayers ? 0 : keepClear;
        const TDcRect at = Shifted(piece, dy);
        if (!at.Overlaps(other.box, clear)) return;
        TDcRect ink = other.box;
        if (otherLayers && other.slurArc >= 0) {
          ink =
              ArcInkBetween(arcs[static_cast<size_t>(other.slurArc)],
                            std::max(at.left, other.box.left), std::min(at.right, other.box.right));
          if (!at.Overlaps(ink)) return;
        }
        dy = mark.below ? ink.bottom + clear - piece.top : ink.top - clear - piece.bottom;
        // A rest moves by whole spaces.
        if (rest)
          dy = mark.below ? (dy + space - 1) / space * space : -((-dy + space - 1) / space * space);
        moved = true;
      });
    }
  }
  return dy;
}

// A slot's outline as its ink comes. The staff's lines of one stretch come as one box each, all
// over the same columns: they go in as the one box they cover together, which reaches as far
// in every column. A box within the lines' box reaches no farther than they do in its columns
// and is left out: most of a staff's notes stand there.
class TOutlineBuilder {
public:
  explicit TOutlineBuilder(int step) : outline(step) {}
  // Columns up to `right` are to come (TStaffOutline::Extend).
  void Extend(int right) { outline.Extend(right); }
  void AddLine(const TDcRect& box) {
    if (!lines.empty() && box.left == lines.back().left && box.right == lines.back().right) {
      lines.back().top = std::min(lines.back().top, box.top);
      lines.back().bottom = std::max(lines.back().bottom, box.bottom);
      return;
    }
    lines.push_back(box);
  }
  void Add(const TDcRect& box) {
    // A stretch of lines only grows as more of its lines come: what it holds now, it holds.
    for (const TDcRect& l : lines)
      if (box.left >= l.left && box.right <= l.right && box.top >= l.top && box.bottom <= l.bottom)
        return;
    outline.Add(box);
  }
  TStaffOutline Finish() {
    for (const TDcRect& box : lines) outline.Add(box);
    lines.clear();
    return std::move(outline);
  }

private:
  TStaffOutline outline;
  std::vector<TDcRect> lines;
};

// The recorded drawing of one staff, its middle line at y 0.
void RecordStaff(TScoreDrawInfo& score, int slot, TDeviceContext& recorder) {
  const TFontsRecordingScope scope(score.Fonts(), recorder);
  DrawStaff(score, slot, {0, INT_MAX}, 0, -score.GetStack(slot).originY);
}

// What the lyric lines keep clear of: the notes and what is drawn with them, the arcs, the
// tuplet numbers, which belong with their notes rather than beyond the words (where they stand
// once placed among the notes), and the staff lines, which more verses than the staff's
// boundary holds would otherwise climb into.
bool LyricsClear(TDrawnPart part) {
  switch (part) {
    case TDrawnPart::kStaffLines:
    case TDrawnPart::kNote:
    case TDrawnPart::kStem:
    case TDrawnPart::kFlag:
    case TDrawnPart::kAccidental:
    case TDrawnPart::kDot:
    case TDrawnPart::kLedgerLine:
    case TDrawnPart::kArticulation:
    case TDrawnPart::kBeam:
    case TDrawnPart::kTie:
    case TDrawnPart::kSlur:
    case TDrawnPart::kTuplet: return true;
    default: return false;
  }
}

// The bounding box of a mark's pieces, and the side it goes out to from it: a hairpin the side
// it stands on, a tuplet mark the side of its group it was drawn on.
void SetMarkBox(TMark& mark) {
  mark.all = {};
  for (const TDcRect& piece : mark.pieces)
    mark.all = mark.all.IsEmpty()
                   ? piece
                   : TDcRect{std::min(mark.all.left, piece.left), std::min(mark.all.top, piece.top),
                             std::max(mark.all.right, piece.right),
                             std::max(mark.all.bottom, piece.bottom)};
  if (mark.kind == TMarkKind::kHairpin || (mark.kind == TMarkKind::kTuplet && mark.side == 0))
    mark.below = mark.all.top + mark.all.bottom > 0;
  else if (mark.kind == TMarkKind::kTuplet)
    mark.below = mark.side < 0;
}

// By kind, then left to right, then top to bottom: not the order of entry.
bool PlacedBefore(const TMark& a, const TMark& b) {
  if (Places(a.kind, b.kind) || Places(b.kind, a.kind)) return Places(a.kind, b.kind);
  return std::tie(a.all.left, a.all.top, a.all.right, a.all.bottom, a.kind, a.slot, a.item) <
         std::tie(b.all.left, b.all.top, b.all.right, b.all.bottom, b.kind, b.slot, b.item);
}

// Expressions and hairpins start clear of the lyric band, so they move when it moves; an
// ending's bracket stands over the staff wherever the lyrics go.
bool KeepsClearOfBand(TMarkKind kind) {
  return kind == TMarkKind::kExpression || kind == TMarkKind::kHairpin;
}

// The staff position an expression or a hairpin is drawn at before any move of its own: its
// stored place (a hairpin's: its dynamic's), kept clear of the lyric band as it now stands.
float BandLevel(TScoreDrawInfo& score, const TMark& mark) {
  if (mark.kind == TMarkKind::kHairpin) return HairpinLevelAt(score, mark.slot, mark.item);
  const TStaffDrawInfo& layout = *score.GetStaffDrawInfo(mark.slot);
  const auto& expression =
      static_cast<const TNtnGeneralExpression&>(*layout.GetStaff()->GetItem(mark.item));
  float up = 0, down = 0;
  ExpressionReach(score.Fonts(), expression, up, down);
  return ClearOfLyricBand(GetLyricBand(score, mark.slot), expression.GetPos(), up, down,
                          layout.GetStaff()->GetTopLinePosition(),
                          layout.GetStaff()->GetBottomLinePosition());
}

// The y (device units, middle line at 0) of a staff position as the fonts draw it there.
int64_t LevelY(const TMusicFonts& fonts, float position) {
  return static_cast<int64_t>(double(fonts.GetSpace()) * position * 0.5);
}

// The arcs of the slurs the group's staves drew, as their recordings hold them (shaped where
// the layout shaped them), with the index of each by its slot and first item.
std::vector<TSlurArc> SlurArcsOf(TScoreDrawInfo& score, int first, int lastSlot,
                                 std::map<std::pair<int, int>, int>& index) {
  std::vector<TSlurArc> arcs;
  for (int slot = first; slot <= lastSlot; ++slot) {
    if (score.GetStack(slot).collapsed) continue;
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    const int space = layout.Metrics().Space();
    const int pen = TMusicFonts::SlurPenWidth(space);
    for (int i = 0; i < layout.Slurs().Count(); ++i) {
      const TStaffSlur& slur = layout.Slurs().At(i);
      TSlurArc arc;
      if (const TSlurShape* shape = layout.GetSlurShape(slur.first, slur.IsGrace())) {
        arc.curve = shape->curve;
        arc.below = shape->below;
      } else {
        arc.curve = slur.curve.ShiftedY(-layout.GetStaffY());
        arc.below = slur.IsBelow();
      }
      // As the slur shaping measures a slur's ink: the pen inside its curve, half its belly
      // and the pen outside.
      arc.inside = pen;
      arc.outside = TMusicFonts::SlurReach(space, slur.IsGrace());
      index[{slot, slur.first}] = static_cast<int>(arcs.size());
      arcs.push_back(arc);
    }
  }
  return arcs;
}

// Moves each mark of one group of staves (layered staves stand as one) outwards until its
// ink clears what stands there, and adds every slot's ink to its outline, straight through
// from one recording of each staff. The lyric lines are set clear of the notes, and of the
// tuplet numbers once those are placed, before the marks around them; when they move, their
// recorded ink moves with them, and so does the ink of the marks that stand clear of their band
// (expressions, hairpins), which are then placed clear of them.
void PlaceGroup(TScoreDrawInfo& score, int first, int lastSlot, TTextMeasure* measure,
                std::vector<TStaffOutline>& outlines, size_t& expected) {
  TMusicFonts& fonts = score.Fonts();
  TDeviceContext* sizing = fonts.SizingContext();
  const int step = score.GetStepHeight();
  TInkGrid grid(8 * step);
  std::vector<TMark> marks;
  const size_t slots = static_cast<size_t>(lastSlot - first + 1);
  // Per slot, the runs of its recorded pieces that are neither marks nor lyrics nor bar lines:
  // the ink that stands where it was drawn, which the marks clear.
  struct TPieceRun {
    size_t begin;
    size_t end;
  };
  std::vector<std::vector<TPieceRun>> fixedInk(slots);
  TBarLineGapInk gapInk(lastSlot - first + 1);
  std::vector<std::vector<TDcRect>> lyricInk(slots);
  std::vector<TOutlineBuilder> slotOutlines(slots, TOutlineBuilder(step));
  TStaffOutline notes(step);
  // The staff's lines, which the lyric lines keep clear of too, go in as the one box they
  // cover together: in every column they reach as far.
  TDcRect notesLines;
  // Only a group with lyric lines needs the outline of its notes.
  bool withLyrics = false;
  for (int slot = first; slot <= lastSlot; ++slot)
    withLyrics = withLyrics || GetLyricBand(score, slot).present;
  // Every staff of the group recorded, then its slurs shaped over all of them, its ties
  // cleared, and its brackets laid again over the slurs as shaped.
  std::vector<std::vector<TInkPiece>> recorded(slots);
  for (int slot = first; slot <= lastSlot; ++slot) {
    if (score.GetStack(slot).collapsed) continue;
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    layout.SetMarkShifts({});
    layout.SetTupletShifts({});
    layout.SetSlurShapes({});
    layout.SetTieShapes({});
    TInkRecorder recorder(sizing ? sizing->DpiX() : 96, sizing ? sizing->DpiY() : 96, measure);
    // A staff draws about as much as the one before it: its pieces get that room at once.
    recorder.ReservePieces(expected + expected / 4);
    RecordStaff(score, slot, recorder);
    recorded[static_cast<size_t>(slot - first)] = recorder.TakePieces();
    expected = recorded[static_cast<size_t>(slot - first)].size();
  }
  if (std::any_of(recorded.begin(), recorded.end(), [](const std::vector<TInkPiece>& pieces) {
        return std::any_of(pieces.begin(), pieces.end(), [](const TInkPiece& piece) {
          return piece.source.part == TDrawnPart::kSlur || piece.source.part == TDrawnPart::kTie;
        });
      })) {
    const TNoteInkIndex noteInk(recorded);
    ShapeSlursClear(score, first, recorded, noteInk);
    ClearTiesOfOtherLayers(score, first, recorded, noteInk);
    for (int slot = first; slot <= lastSlot; ++slot)
      if (!score.GetStack(slot).collapsed)
        RelayBracketsOverShapedSlurs(score, slot, recorded[static_cast<size_t>(slot - first)]);
  }
  // A layer that prints no note or rest here (a staff of words, its notes hidden) is no other
  // voice: the rests of the layer it goes with keep their places, as on a staff of one voice.
  const auto showsMusic = [](const std::vector<TInkPiece>& pieces) {
    return std::any_of(pieces.begin(), pieces.end(), [](const TInkPiece& piece) {
      return piece.source.part == TDrawnPart::kNote ||
             piece.source.part == TDrawnPart::kMultiBarRest;
    });
  };
  const bool voices =
      lastSlot > first && std::count_if(recorded.begin(), recorded.end(), showsMusic) > 1;
  for (int slot = first; slot <= lastSlot; ++slot) {
    if (score.GetStack(slot).collapsed) continue;
    TStaffDrawInfo& layout = *score.GetStaffDrawInfo(slot);
    const TMusicStaff& staff = *layout.GetStaff();
    std::map<std::pair<int, TMarkKind>, size_t> markOf;
    std::vector<TPieceRun>& fixedRuns = fixedInk[static_cast<size_t>(slot - first)];
    // Ink within the staff's lines meets no joining bar line: most of a staff's ink stands
    // there, and is not handed over at all.
    const int linesTop = staff.GetTopLinePosition() * step;
    const int linesBottom = staff.GetBottomLinePosition() * step;
    gapInk.SetLines(slot - first, linesTop, linesBottom);
    // Every piece of the staff but its bar lines goes to its outline (marks and lyrics moved
    // up or down only): the outline gets its width at once.
    TOutlineBuilder& outline = slotOutlines[static_cast<size_t>(slot - first)];
    std::optional<int> right;
    for (const TInkPiece& piece : recorded[static_cast<size_t>(slot - first)])
      if (piece.source.staff >= 0 && piece.source.part != TDrawnPart::kBarLine)
        right = std::max(right.value_or(INT_MIN), piece.box.right);
    if (right) outline.Extend(*right);
    // Pieces of one operation follow each other with one source: classify it once.
    TDrawnSource previous{};
    bool known = false;
    std::optional<TMarkKind> kind;
    bool lyricsClear = false;
    size_t markIndex = 0;
    const std::vector<TInkPiece>& pieces = recorded[static_cast<size_t>(slot - first)];
    for (size_t at = 0; at < pieces.size(); ++at) {
      const TInkPiece& piece = pieces[at];
      const TDrawnSource& source = piece.source;
      // The system's own marks and connecting bar lines belong to no staff's outline.
      if (source.staff < 0) continue;
      if (source.part == TDrawnPart::kBarLine) {
        gapInk.AddBar(piece.box);
        continue;
      }
      if (!known || !(source == previous)) {
        const TNotatedItem* item = source.item >= 0 ? staff.GetItem(source.item) : nullptr;
        kind = MarkKindOf(item, source.part, voices);
        // Hidden items show on screen only: the lyric lines stand as on paper.
        lyricsClear =
            withLyrics && LyricsClear(source.part) && (!item || layout.IsItemVisible(*item));
        previous = source;
        known = true;
        if (kind) {
          auto [at, added] = markOf.try_emplace({source.item, *kind}, marks.size());
          if (added) {
            TMark mark;
            mark.kind = *kind;
            mark.slot = slot;
            mark.item = source.item;
            if (*kind == TMarkKind::kExpression || *kind == TMarkKind::kUserObject) {
              // Drawn around its stored place (a user's object by its script): it goes out on
              // that side, and one placed within the lines stays there.
              const auto* object = ItemAs<TKVTUserObject>(item);
              const float stored =
                  *kind == TMarkKind::kExpression
                      ? static_cast<const TNtnGeneralExpression&>(*item).GetPos()
                      : (object ? object->GetPos() : 0.0f);
              mark.below = stored > 0;
              mark.keep = staff.GetLines() > 0 && stored >= staff.GetTopLinePosition() &&
                          stored <= staff.GetBottomLinePosition();
            } else if (*kind == TMarkKind::kHairpin) {
              mark.levelWith = HairpinDynamic(score, slot, source.item);
            } else if (*kind == TMarkKind::kTuplet) {
              const TTupletMarkPlace place = TupletMarkPlace(layout, source.item);
              mark.side = place.side;
              mark.keep = place.withinLines;
              mark.lyricsClear = lyricsClear;
            } else if (*kind == TMarkKind::kEnding) {
              mark.below = false;
            } else {
              mark.below = slot > first;
            }
            marks.push_back(std::move(mark));
          }
          markIndex = at->second;
        }
      }
      if (kind) {
        marks[markIndex].pieces.push_back(piece.box);
        continue;
      }
      const bool lyric = source.part == TDrawnPart::kLyric;
      if (lyric) {
        // Where the lyric lines stand is settled below: their ink joins the rest then.
        lyricInk[static_cast<size_t>(slot - first)].push_back(piece.box);
        continue;
      }
      if (lyricsClear) {
        if (source.part == TDrawnPart::kStaffLines)
          notesLines.Unite(piece.box);
        else
          notes.Add(piece.box);
      }
      if (!fixedRuns.empty() && fixedRuns.back().end == at)
        ++fixedRuns.back().end;
      else
        fixedRuns.push_back({at, at + 1});
      if (source.part == TDrawnPart::kStaffLines)
        outline.AddLine(piece.box);
      else
        outline.Add(piece.box);
      if (piece.box.top < linesTop || piece.box.bottom > linesBottom)
        gapInk.Add(slot - first, piece.box, source.part);
    }
  }
  notes.Add(notesLines);
  for (TMark& mark : marks) {
    SetMarkBox(mark);
    // A user's object stands as one sign: what its script drew round an empty middle (a ring,
    // a box) holds that middle too, and no other mark goes inside it.
    if (mark.kind == TMarkKind::kUserObject && mark.pieces.size() > 1) mark.pieces = {mark.all};
  }
  std::sort(marks.begin(), marks.end(), PlacedBefore);
  // Only marks ask what stands near them: without any, the ink goes to the outlines alone.
  // Only layered staves' slurs pass another layer's tuplet marks.
  std::map<std::pair<int, int>, int> arcOf;
  const std::vector<TSlurArc> arcs = marks.empty() || lastSlot == first
                                         ? std::vector<TSlurArc>{}
                                         : SlurArcsOf(score, first, lastSlot, arcOf);
  if (!marks.empty())
    for (size_t k = 0; k < slots; ++k)
      for (const TPieceRun& run : fixedInk[k])
        for (size_t at = run.begin; at < run.end; ++at) {
          const TInkPiece& piece = recorded[k][at];
          const int slot = first + static_cast<int>(k);
          const bool slur = piece.source.part == TDrawnPart::kSlur;
          const auto arc = slur ? arcOf.find({slot, piece.source.item}) : arcOf.end();
          grid.Add(piece.box, piece.source.part == TDrawnPart::kStaffLines, false, slur ? slot : -1,
                   arc != arcOf.end() ? arc->second : -1);
        }
  // The lyric lines are set once the marks among the notes (layered rests, tuplet marks) are
  // placed, clear of the tuplet marks where they went; without such marks, before any is placed.
  // The marks from `next` on are not placed yet: those that keep clear of the band move with it.
  std::vector<TDcRect> numbers;
  bool lyricsSet = false;
  const auto setLyrics = [&](size_t next) {
    lyricsSet = true;
    std::vector<int> before;
    std::vector<float> levels;
    for (int slot = first; slot <= lastSlot; ++slot)
      before.push_back(score.GetStaffDrawInfo(slot)->GetLyricShift());
    for (size_t m = next; m < marks.size(); ++m)
      levels.push_back(KeepsClearOfBand(marks[m].kind) ? BandLevel(score, marks[m]) : 0.0f);
    if (MoveLyricLinesClear(score, first, lastSlot, lyricInk, notes, numbers)) {
      for (size_t k = 0; k < lyricInk.size(); ++k) {
        const int slot = first + static_cast<int>(k);
        const int moved = score.GetStaffDrawInfo(slot)->GetLyricShift() - before[k];
        const int dy = moved * step * (GetLyricBand(score, slot).below ? 1 : -1);
        for (TDcRect& box : lyricInk[k]) box = Shifted(box, dy);
      }
      for (size_t m = next; m < marks.size(); ++m) {
        if (!KeepsClearOfBand(marks[m].kind)) continue;
        const int64_t dy =
            LevelY(fonts, BandLevel(score, marks[m])) - LevelY(fonts, levels[m - next]);
        if (dy == 0) continue;
        for (TDcRect& piece : marks[m].pieces) piece = Shifted(piece, static_cast<int>(dy));
        SetMarkBox(marks[m]);
      }
      std::sort(marks.begin() + static_cast<std::ptrdiff_t>(next), marks.end(), PlacedBefore);
    }
    for (size_t k = 0; k < lyricInk.size(); ++k)
      for (const TDcRect& box : lyricInk[k]) {
        slotOutlines[k].Add(Widened(box, step));
        gapInk.Add(static_cast<int>(k), box, TDrawnPart::kLyric);
        if (!marks.empty()) grid.Add(box, false, true);
      }
  };
  if (std::none_of(marks.begin(), marks.end(), [](const TMark& m) { return m.lyricsClear; }))
    setLyrics(0);
  std::vector<std::vector<std::pair<int, float>>> shifts(slots);
  std::vector<std::vector<std::pair<int, float>>> tupletShifts(slots);
  // Where each expression went, by slot and item.
  std::map<std::pair<int, int>, int> placed;
  for (size_t m = 0; m < marks.size(); ++m) {
    if (!lyricsSet && !Places(marks[m].kind, TMarkKind::kExpression)) setLyrics(m);
    const TMark& mark = marks[m];
    int dy = 0;
    if (mark.levelWith >= 0)
      if (const auto at = placed.find({mark.slot, mark.levelWith}); at != placed.end())
        dy = at->second;
    dy = PlaceMark(mark, grid, arcs, dy, step);
    // The words clear the whole mark: a bracket marked down among them, sloped with its notes,
    // would run its line through a syllable.
    for (size_t k = 0; k < mark.pieces.size(); ++k)
      if (mark.lyricsClear) numbers.push_back(Shifted(mark.pieces[k], dy));
    for (const TDcRect& piece : mark.pieces) {
      grid.Add(Shifted(piece, dy));
      slotOutlines[static_cast<size_t>(mark.slot - first)].Add(Widened(Shifted(piece, dy), step));
      gapInk.Add(mark.slot - first, Shifted(piece, dy), TDrawnPart::kExpression);
    }
    if (mark.kind == TMarkKind::kExpression) placed[{mark.slot, mark.item}] = dy;
    if (dy != 0)
      (mark.kind == TMarkKind::kTuplet ? tupletShifts
                                       : shifts)[static_cast<size_t>(mark.slot - first)]
          .push_back({mark.item, static_cast<float>(dy) / static_cast<float>(step)});
  }
  if (!lyricsSet) setLyrics(marks.size());
  for (int slot = first; slot <= lastSlot; ++slot) {
    const size_t k = static_cast<size_t>(slot - first);
    if (!shifts[k].empty()) score.GetStaffDrawInfo(slot)->SetMarkShifts(std::move(shifts[k]));
    if (!tupletShifts[k].empty())
      score.GetStaffDrawInfo(slot)->SetTupletShifts(std::move(tupletShifts[k]));
    if (score.GetStaffDrawInfo(slot)->GetStaff())
      score.GetStaffDrawInfo(slot)->SetBarLineGapInk(gapInk.AtBars(static_cast<int>(k), step));
    TStaffOutline outline = slotOutlines[k].Finish();
    score.GetStaffDrawInfo(slot)->SetInkOutline(outline);
    outlines[static_cast<size_t>(slot)] = std::move(outline);
  }
}

}  // namespace

std::vector<TStaffOutline> PlaceMarksClear(TScoreDrawInfo& score, TTextMeasure* measure) {
  if (!measure) {
    const auto* sizing = dynamic_cast<const TRecordingContext*>(score.Fonts().SizingContext());
    measure = sizing ? sizing->TextMeasure() : nullptr;
  }
  const int count = score.GetStaffCount();
  std::vector<TStaffOutline> outlines(static_cast<size_t>(count),
                                      TStaffOutline(score.GetStepHeight()));
  size_t expected = 0;
  for (int first = 0; first < count;) {
    int last = first;
    while (last + 1 < count && !score.GetStack(last + 1).startsGroup) ++last;
    PlaceGroup(score, first, last, measure, outlines, expected);
    first = last + 1;
  }
  return outlines;
}

}  // namespace kvt
