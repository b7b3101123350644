#pragma once
// The find command's searches over a staff and over the score, and the live count of the find
// dialog. Qt-free: the editor moves its caret to what these answer.
//
// Item subjects: with a "|" or "/" expression an item's record line as the score text writer
// writes one item alone (default fields that identify it included, so "|Bar|*" finds every bar
// line), otherwise its short find text (FormatItemFindText).
//
// Contract: the staves are only read (the score-wide searches and counts take the staves side
// by side on the machine's cores). Indices outside a staff are limited to it; a search that
// finds nothing answers -1 (or no place).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kvt {

class TKVTFindExpression;
class TMusicScore;
class TMusicStaff;
class TNotatedItem;

// Where the searches look: the active staff only, the rest of its staff then the staves
// below (above when backward), or by time across all staves ("down then right").
enum TFindScope : int { kFindStaffOnly = 0, kFindRightThenDown = 1, kFindDownThenRight = 2 };

// The subject of an item for the expression, written into `out` (replaced).
void FormatFindSubject(std::string& out, const TNotatedItem& item, const TKVTFindExpression& expr);

// Walks from `start` (limited to the staff) in `dir` (+1 or -1), testing each item while a
// further step that way is possible: forward never tests the last item, backward never the
// first. The index of the first matching item, or -1. The accidental search tests notes for
// an accidental mismatch instead (FindAccidentalMismatch).
int FindNextMatch(const TMusicStaff& staff, int start, int dir, const TKVTFindExpression& expr);

// The same walk testing song notes for an accidental a reader may misread; -1 on a muted staff.
int FindAccidentalMismatch(const TMusicStaff& staff, int start, int dir);

// The active staff (a score staff index) with its caret and anchor (item indices).
struct TFindOrigin {
  int staff = 0;
  int caret = 1;
  int anchor = 1;
};

struct TFindPlace {
  int staff = -1;
  int index = -1;
  bool operator==(const TFindPlace&) const = default;
};

// The item index a search from the origin starts at: the caret, one less backward; when
// exactly one item is selected (the caret right after the anchor) the item beside it.
int FindStartIndex(const TFindOrigin& origin, int dir);

// Find Next (dir +1) or Previous (-1) over the score in the scope. The staves searched besides
// the active one start after their opening bar line (forward) or at their closing one
// (backward). For "down then right" the hit nearest the caret's time wins; at equal times the
// higher staff forward, the lower one backward; a hit at the caret's time on a staff that
// comes before the caret in that order (above it forward, below it backward) is passed over.
std::optional<TFindPlace> FindInScore(const TMusicScore& score, const TFindOrigin& origin, int dir,
                                      int scope, const TKVTFindExpression& expr);

// The items first..end-1 of the staff that match (the filtered properties edit these), within
// the bounding bar lines.
std::vector<int> MatchingItems(const TMusicStaff& staff, int first, int end,
                               const TKVTFindExpression& expr);

// The live count of the find dialog.
struct TFindCounts {
  int ahead = 0;        // matches the Find button would reach
  int behind = 0;       // matches the Previous button would reach
  int inSelection = 0;  // matches among the selected items (more than one selected)
  int selected = 0;     // the number of selected items
  bool operator==(const TFindCounts&) const = default;
};

// Counts matching items between the staves' bounding bar lines: on the active staff (scope 0)
// or every staff. On the active staff a match before the caret is behind, else ahead; for
// "right then down" staves above are behind and below ahead; for "down then right" a match on
// another staff is behind when it is not after the caret's time (staves above) or before it
// (staves below). A single selected item is not counted. With selectionOnly (the filter form)
// only the active staff's selected items are counted, every match as ahead and in selection.
// The accidental search counts nothing.
TFindCounts CountMatches(const TMusicScore& score, const TFindOrigin& origin, int scope,
                         bool selectionOnly, const TKVTFindExpression& expr);

}  // namespace kvt
