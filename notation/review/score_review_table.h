#pragma once
// The score review's table: one row per staff, one column per chosen field, the cells as
// variants (shown in their display forms), the row order and its sorting, the column choice
// and the full report.
//
// Fields (ids 1 to 19, 0 is "n/a"): ID (staff index), Name, Warn (accidental warnings, blank
// for 0), Hide ("Y" for a staff outside the shown parts), Label, Label Abbrev, Group, Muted
// ("Y"), Port, Device (the port's device name or "<unavailable>"), Channel (+1), Patch,
// Transpose ("+n" when positive), Volume, Stereo Pan, Bars, Play Span and View Span (whole
// notes, "%07.3f"), Pitch Bend Range (blank for none).
//
// Contract: the score is only read and outlives the table; the statistics are taken once, at
// construction, and do not follow later edits.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "notation/review/staff_review_stats.h"
#include "utils/variant.h"

namespace kvt {

class TMusicScore;

enum TReviewField : int {
  kReviewNone = 0,
  kReviewId = 1,
  kReviewName = 2,
  kReviewWarn = 3,
  kReviewHide = 4,
  kReviewLabel = 5,
  kReviewLabelAbbrev = 6,
  kReviewGroup = 7,
  kReviewMuted = 8,
  kReviewPort = 9,
  kReviewDevice = 10,
  kReviewChannel = 11,
  kReviewPatch = 12,
  kReviewTranspose = 13,
  kReviewVolume = 14,
  kReviewStereoPan = 15,
  kReviewBars = 16,
  kReviewPlaySpan = 17,
  kReviewViewSpan = 18,
  kReviewBendRange = 19,
};
inline constexpr int kReviewFieldCount = 20;
inline constexpr std::string_view kReviewFieldsDefault =
    "Warn|Bars|Hide|Muted|Port|Channel|Patch|Transpose|Volume|Stereo Pan";
// The most fields a chosen list keeps after an insertion, and the most names it reads.
inline constexpr size_t kReviewMaxChosenAfterInsert = 13;
inline constexpr size_t kReviewMaxChosenNames = 20;

// "n/a" for 0 and ids outside the table.
const char* ReviewFieldName(int field);
// The field of a name; 0 when it names none.
int ReviewFieldByName(std::string_view name);

// The columns of a "|"-separated choice: ID and Name, then the named fields in order (unknown
// names, repeats and ID or Name themselves dropped; at most kReviewMaxChosenNames names read).
std::vector<int> ReviewColumns(std::string_view chosen);
// The choice the columns stand for (without ID and Name).
std::string ReviewChoiceText(const std::vector<int>& columns);
// The column menu's choice of `field` on column `clicked` (past the last: the end): the
// clicked column's own field is removed; another field moves (or is inserted) there, the
// chosen fields then cut to kReviewMaxChosenAfterInsert. ID and Name never move.
std::vector<int> ChooseReviewColumn(const std::vector<int>& columns, int clicked, int field);

class TScoreReviewTable {
public:
  // deviceName answers a port's device name, or an empty text when the port has none.
  TScoreReviewTable(const TMusicScore& score, std::function<std::string(int port)> deviceName);

  int RowCount() const { return static_cast<int>(order.size()); }
  // The staff shown in a row; -1 outside the rows.
  int StaffOfRow(int row) const;
  int RowOfStaff(int staff) const;
  const TStaffReviewStats& Stats(int staff) const { return stats[size_t(staff)]; }
  // Whether "Find Missing Octave Accidentals" applies to the staff: warnings on a shown staff.
  bool CanFindWarnings(int staff) const;

  TKVVariant Cell(int staff, int field) const;
  std::u16string CellText(int staff, int field) const;

  // Sorts the rows by the field's values ascending; when that moved nothing, descending.
  // "n/a" does not sort.
  void SortBy(int field);

  // The header line of the field names 1 to 19, then one line per staff in staff order, cells
  // separated by tabs, lines ended by CR LF.
  std::u16string FullReport() const;

private:
  const TMusicScore& score;
  std::function<std::string(int)> deviceName;
  std::vector<int> order;
  std::vector<TStaffReviewStats> stats;
};

// What the score review command hands the review and gets back: the table (made once per
// command, its rows keeping their order between runs), the chosen fields ("|"-separated) and
// the staff of the selected row (-1 for none).
struct TScoreReviewRequest {
  std::unique_ptr<TScoreReviewTable> table;
  std::string fields{kReviewFieldsDefault};
  int selectedStaff = -1;
};

// How the review closed.
enum TScoreReviewResult : int {
  kReviewClosed = 2,
  kReviewStaffProperties = 1001,
  kReviewFindWarnings = 1002,
};

}  // namespace kvt
