// The find history.

#include "notation/find/find_request.h"

#include <algorithm>

#include "notation/find/find_expression.h"
#include "utils/text_encoding.h"

namespace kvt {

// Keeps the find history newest first with no repeats, comparing after the text is cut to the kept
// length, so a long text equal to an entry once cut moves that entry to the front.
void RememberFindText(std::vector<std::string>& history, std::string_view text) {
  text = text.substr(0, Utf8PrefixLength(text, kFindTextMaxBytes));
  if (text.empty()) return;
  history.erase(std::remove(history.begin(), history.end(), text), history.end());
  history.insert(history.begin(), std::string(text));
  if (history.size() > kFindHistoryMax) history.resize(kFindHistoryMax);
}

}  // namespace kvt
