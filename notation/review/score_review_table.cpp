// The score review's table.

#include "notation/review/score_review_table.h"

#include <algorithm>
#include <limits>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// The array is indexed by field number. Entry 0 is shown for any invalid field and is never
// matched by name.
constexpr const char* kReviewFieldNames[kReviewFieldCount] = {
    "n/a",    "ID",         "Name", "Warn",      "Hide",      "Label",           "Label Abbrev",
    "Group",  "Muted",      "Port", "Device",    "Channel",   "Patch",           "Transpose",
    "Volume", "Stereo Pan", "Bars", "Play Span", "View Span", "Pitch Bend Range"};

// Variant format of an integer shown blank for 0, of "+n", of ticks in whole notes.
constexpr int kIntBlankZero = 3;
constexpr int kIntSigned = 2;
constexpr int kIntWholeNotes = 6;
// A yes shown as "Y", a no as blank.
constexpr int kBoolYesBlank = 1 | 0x80;

// Negative spans become 0, and spans above the 32-bit range saturate at its maximum instead of
// wrapping.
int32_t ReviewTicks(int64_t ticks) {
  return static_cast<int32_t>(std::clamp<int64_t>(ticks, 0, std::numeric_limits<int32_t>::max()));
}

}  // namespace

const char* ReviewFieldName(int field) {
  return field > 0 && field < kReviewFieldCount ? kReviewFieldNames[field] : kReviewFieldNames[0];
}

// The search is exact and starts at 1, so "n/a" and empty names both give kReviewNone.
int ReviewFieldByName(std::string_view name) {
  for (int f = 1; f < kReviewFieldCount; ++f)
    if (name == kReviewFieldNames[f]) return f;
  return kReviewNone;
}

// ID and Name always lead. At most kReviewMaxChosenNames pieces are read, including unknown, empty
// and repeated ones. "Bars|Name||Bars|Port" gives ID, Name, Bars, Port.
std::vector<int> ReviewColumns(std::string_view chosen) {
  std::vector<int> columns = {kReviewId, kReviewName};
  size_t read = 0;
  while (!chosen.empty() && read < kReviewMaxChosenNames) {
    const size_t bar = chosen.find('|');
    const std::string_view name = chosen.substr(0, bar);
    chosen = bar == std::string_view::npos ? std::string_view() : chosen.substr(bar + 1);
    ++read;
    const int field = ReviewFieldByName(name);
    if (field == kReviewNone || std::find(columns.begin(), columns.end(), field) != columns.end())
      continue;
    columns.push_back(field);
  }
  return columns;
}

std::string ReviewChoiceText(const std::vector<int>& columns) {
  std::string text;
  for (int field : columns) {
    // ID, Name and invalid fields are skipped, so the text lists only chosen columns, the inverse
    // of ReviewColumns.
    if (field == kReviewId || field == kReviewName || field <= 0 || field >= kReviewFieldCount)
      continue;
    if (!text.empty()) text += '|';
    text += kReviewFieldNames[field];
  }
  return text;
}

// Choosing a field on the column that already holds it removes that column. Otherwise the field
// moves to the clicked column, or to the end when no column was clicked, and it never goes before
// ID and Name.
std::vector<int> ChooseReviewColumn(const std::vector<int>& columns, int clicked, int field) {
  std::vector<int> out = columns;
  if (field <= 0 || field >= kReviewFieldCount || field == kReviewId || field == kReviewName)
    return out;
  const bool onColumn = clicked >= 0 && clicked < int(out.size());
  if (onColumn && out[size_t(clicked)] == field) {
    out.erase(out.begin() + clicked);
    return out;
  }
  const auto at = std::find(out.begin(), out.end(), field);
  int target = onColumn ? clicked : int(out.size());
  if (at != out.end()) {
    // The target shifts left when the old position lies before it. For ID, Name, Bars, Port,
    // Patch, choosing Bars at column 4 erases it and inserts at 3, giving ID, Name, Port, Bars,
    // Patch.
    if (at - out.begin() < target) --target;
    out.erase(at);
  }
  target = std::clamp(target, 2, int(out.size()));
  out.insert(out.begin() + target, field);
  // When there are too many columns the last ones are dropped, and that can include a field just
  // appended at the end.
  if (out.size() > 2 + kReviewMaxChosenAfterInsert) out.resize(2 + kReviewMaxChosenAfterInsert);
  return out;
}

// Statistics are computed once, here. Rows start in staff order, and order maps each row to a
// staff.
TScoreReviewTable::TScoreReviewTable(const TMusicScore& reviewed,
                                     std::function<std::string(int)> deviceNameOf)
    : score(reviewed),
      deviceName(std::move(deviceNameOf)),
      stats(ComputeScoreReviewStats(reviewed)) {
  for (int s = 0; s < score.GetStaffCount(); ++s) order.push_back(s);
}

int TScoreReviewTable::StaffOfRow(int row) const {
  return row >= 0 && row < RowCount() ? order[size_t(row)] : -1;
}

int TScoreReviewTable::RowOfStaff(int staff) const {
  const auto at = std::find(order.begin(), order.end(), staff);
  return at == order.end() ? -1 : int(at - order.begin());
}

// Warnings are searched only in staves that are included in the score and have at least one
// warning.
bool TScoreReviewTable::CanFindWarnings(int staff) const {
  return staff >= 0 && staff < RowCount() && stats[size_t(staff)].warnings > 0 &&
         score.IsStaffIncluded(staff);
}

TKVVariant TScoreReviewTable::Cell(int staffIndex, int field) const {
  TKVVariant v;
  const TMusicStaff* staff = score.GetStaff(staffIndex);
  if (!staff) return v;
  // Stats are indexed by staff index, not row, so cells stay correct after sorting.
  const TStaffReviewStats& s = stats[size_t(staffIndex)];
  const TInstrumentDef& instrument = staff->GetInstrument();
  switch (field) {
    case kReviewId: v.SetInt(staffIndex); break;
    case kReviewName: v.SetWideString(staff->GetName()); break;
    case kReviewWarn: v.SetInt(s.warnings, kIntBlankZero); break;
    case kReviewHide: v.SetBool(!score.IsStaffIncluded(staffIndex), kBoolYesBlank); break;
    case kReviewLabel: v.SetWideString(staff->GetFullLabel()); break;
    case kReviewLabelAbbrev: v.SetWideString(staff->GetLabelAbbr()); break;
    case kReviewGroup: v.SetWideString(staff->GetGroup()); break;
    case kReviewMuted: v.SetBool(staff->IsMuted(), kBoolYesBlank); break;
    case kReviewPort: v.SetInt(staff->GetDevice()); break;
    case kReviewDevice: {
      std::string name = deviceName ? deviceName(staff->GetDevice()) : std::string();
      // No callback, or an empty name, shows "<unavailable>".
      v.SetWideString(Utf8ToUtf16(name.empty() ? "<unavailable>" : name).c_str());
      break;
    }
    // The stored channel is 0-based, so it is shown as 1-based.
    case kReviewChannel: v.SetInt(staff->GetChannel() + 1); break;
    case kReviewPatch: v.SetInt(instrument.GetPatch()); break;
    case kReviewTranspose: v.SetInt(instrument.GetTransposition(), kIntSigned); break;
    case kReviewVolume: v.SetInt(staff->GetVolume()); break;
    case kReviewStereoPan: v.SetInt(staff->GetStereoPan()); break;
    case kReviewBars: v.SetInt(s.bars); break;
    case kReviewPlaySpan: v.SetInt(ReviewTicks(s.playTicks), kIntWholeNotes); break;
    case kReviewViewSpan: v.SetInt(ReviewTicks(s.viewTicks), kIntWholeNotes); break;
    // A negative bend range is shown like zero.
    case kReviewBendRange: v.SetInt(std::max(0, instrument.GetBendRange()), kIntBlankZero); break;
    default: break;
  }
  return v;
}

std::u16string TScoreReviewTable::CellText(int staff, int field) const {
  char16_t buffer[512];
  return Cell(staff, field).GetWideText(buffer, int(std::size(buffer)));
}

void TScoreReviewTable::SortBy(int field) {
  if (field <= kReviewNone || field >= kReviewFieldCount || RowCount() < 2) return;
  std::vector<TKVVariant> values;
  values.reserve(order.size());
  // Values are stored by staff index, so swapping rows needs no recomputation.
  for (int s = 0; s < RowCount(); ++s) values.push_back(Cell(s, field));
  const auto sorted = [&](int sign) {
    bool moved = false;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      size_t pick = i;
      for (size_t j = i + 1; j < order.size(); ++j)
        if (sign * values[size_t(order[j])].Compare(values[size_t(order[pick])]) < 0) pick = j;
      if (pick != i) {
        std::swap(order[i], order[pick]);
        moved = true;
      }
    }
    return moved;
  };
  // A selection sort, ascending first. If nothing moved because the rows were already ascending,
  // it sorts descending, so repeated calls toggle. Ties keep their order because only a strictly
  // smaller value is picked.
  if (!sorted(1)) sorted(-1);
}

// Every field except "n/a" appears, tab-separated with CRLF line ends. Rows follow the current
// sort order.
std::u16string TScoreReviewTable::FullReport() const {
  std::u16string out;
  for (int f = 1; f < kReviewFieldCount; ++f) {
    if (f > 1) out += u'\t';
    out += Utf8ToUtf16(kReviewFieldNames[f]);
  }
  out += u"\r\n";
  for (int s = 0; s < RowCount(); ++s) {
    for (int f = 1; f < kReviewFieldCount; ++f) {
      if (f > 1) out += u'\t';
      out += CellText(s, f);
    }
    out += u"\r\n";
  }
  return out;
}

}  // namespace kvt
