#pragma once
// What the find command hands its dialog and keeps between uses: the find text, the history
// (newest first) and the scope; and the dialog's answer.
//
// Contract: plain values; the score a request names is only read and outlives the dialog.

#include <string>
#include <string_view>
#include <vector>

#include "notation/find/find_search.h"

namespace kvt {

class TMusicScore;

// The most entries the history keeps.
inline constexpr size_t kFindHistoryMax = 20;

// The find text (cut to the expression's bytes at a character boundary) moved to the front
// of the history; an equal entry is removed, the oldest dropped beyond kFindHistoryMax. An
// empty text changes nothing.
void RememberFindText(std::vector<std::string>& history, std::string_view text);

// One run of the "Find" dialog, or of "Filter Expression" when `filter` is set.
struct TFindRequest {
  const TMusicScore* score = nullptr;
  TFindOrigin origin;
  bool filter = false;
  bool previousIsDefault = false;  // Find Previous opened it
  std::string text;
  std::vector<std::string> history;
  int scope = kFindStaffOnly;
};

enum class TFindAnswer : int { kCancel, kFind, kPrevious };

}  // namespace kvt
