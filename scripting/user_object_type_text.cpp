#include "scripting/user_object_type_text.h"

#include <cctype>

#include "notation/items/user_object.h"

namespace kvt {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view head) {
  return text.size() >= head.size() && EqualIgnoringCase(text.substr(0, head.size()), head);
}

std::string_view TrimBlankLines(std::string_view text) {
  while (!text.empty() && (text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<std::string> ResolveUserTypeName(std::string_view text,
                                               const std::vector<std::string>& loaded) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (!TKVTUserObject::IsValidUserTypeName(text)) return std::nullopt;
  for (const std::string& name : loaded)
    if (name == text) return name;
  for (const std::string& name : loaded)
    if (EqualIgnoringCase(name, text)) return name;
  return std::string(text);
}

std::string PluginHelpText(std::string_view fileText) {
  std::string_view text = fileText;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  if (text.substr(0, 3) != "--[") return {};
  text.remove_prefix(3);
  size_t level = 0;
  while (level < text.size() && text[level] == '=') ++level;
  if (level >= text.size() || text[level] != '[') return {};
  text.remove_prefix(level + 1);
  const std::string close = "]" + std::string(level, '=') + "]";
  const size_t end = text.find(close);
  if (end == std::string_view::npos) return {};
  std::string help(TrimBlankLines(text.substr(0, end)));
  if (help.size() > kMaxPluginHelpChars) help.resize(kMaxPluginHelpChars);
  return help;
}

bool IsWebLink(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace kvt
