/*
 * Turns typed names and plug-in files into the texts the dialogs use. ResolveUserTypeName trims
 * and checks a typed name, then matches it against the loaded types, exact spelling first.
 * UserObjectHelpText reads the head of a type's plug-in file and passes it to PluginHelpText,
 * which finds the leading Lua block comment and takes the wanted section's lines. IsWebLink
 * decides which links a help text may open.
 */
#include "scripting/user_object_type_text.h"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "notation/items/user_object.h"
#include "scripting/user_object_plugins.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

// Compares byte by byte through tolower, so in the default C locale only ASCII letters fold and
// multi-byte characters must match exactly.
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

// A plug-in's help is its first block comment; reading this much of the file finds it.
constexpr std::streamsize kHelpReadLimit = 64 * 1024;

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// The text of the leading block comment, without its brackets; nullopt when there is none.
std::optional<std::string_view> LeadingBlockComment(std::string_view text) {
  // A UTF-8 byte order mark is skipped before the leading blanks.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  if (text.substr(0, 3) != "--[") return std::nullopt;
  text.remove_prefix(3);
  // level counts the '=' signs of a long bracket: "--[==[" gives 2, and the comment then ends at
  // the first "]==]".
  size_t level = 0;
  while (level < text.size() && text[level] == '=') ++level;
  // "--[" not followed by '=' signs and '[' is a line comment, not a block one.
  if (level >= text.size() || text[level] != '[') return std::nullopt;
  text.remove_prefix(level + 1);
  const std::string close = "]" + std::string(level, '=') + "]";
  const size_t end = text.find(close);
  if (end == std::string_view::npos) return std::nullopt;
  return text.substr(0, end);
}

}  // namespace

std::optional<std::string> ResolveUserTypeName(std::string_view text,
                                               const std::vector<std::string>& loaded) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (!TKVTUserObject::IsValidUserTypeName(text)) return std::nullopt;
  // An exact match is preferred over one that differs only in case; a valid name matching no
  // loaded type is returned as typed, trimmed.
  for (const std::string& name : loaded)
    if (name == text) return name;
  for (const std::string& name : loaded)
    if (EqualIgnoringCase(name, text)) return name;
  return std::string(text);
}

std::string PluginHelpText(std::string_view fileText, std::string_view section) {
  const std::optional<std::string_view> comment = LeadingBlockComment(fileText);
  if (!comment) return {};
  std::string help;
  bool taking = section.empty();  // the text before the first section, or the named one
  bool paragraphBreak = false;
  size_t at = 0;
  // at <= size lets a last line without a newline be read. Every line read, section headers and
  // skipped lines included, counts toward kMaxPluginHelpLines.
  for (int lines = 0; at <= comment->size() && lines < kMaxPluginHelpLines; ++lines) {
    size_t end = comment->find('\n', at);
    if (end == std::string_view::npos) end = comment->size();
    const std::string_view line = TrimEnd(comment->substr(at, end - at));
    at = end + 1;
    if (!line.empty() && line.front() == '@') {
      if (taking) break;  // the wanted text ends where a section starts
      // Only a header naming the wanted section starts taking; for example, "@ Count " trims to
      // "Count".
      taking = TrimBlanks(line.substr(1)) == section;
      continue;
    }
    if (!taking) continue;
    if (line.empty()) {
      // Blank lines before any text are dropped, and a run of them inside the text becomes one
      // break. Trailing blank lines add nothing, since a break is written only before the next
      // line.
      paragraphBreak = !help.empty();
      continue;
    }
    if (!help.empty()) help += paragraphBreak ? "\n\n" : "\n";
    paragraphBreak = false;
    help += line;
    // Stops once the limit is reached; the text is cut back to the limit below.
    if (help.size() >= kMaxPluginHelpChars) break;
  }
  if (help.size() > kMaxPluginHelpChars) {
    size_t cut = kMaxPluginHelpChars;
    while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(help[cut]))) --cut;
    help.resize(cut);
  }
  return help;
}

std::string UserObjectHelpText(const std::string& pluginFolder, const std::string& typeName,
                               std::string_view section) {
  // An invalid type name is refused before it is joined into a path.
  if (pluginFolder.empty() || !TKVTUserObject::IsValidUserTypeName(typeName)) return {};
  const std::filesystem::path path =
      std::filesystem::path(pluginFolder) / (typeName + kPluginSuffix);
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return {};
  // Only the first kHelpReadLimit bytes are read. gcount gives how many arrived, so a shorter file
  // leaves no trailing zero bytes.
  std::string text(static_cast<size_t>(kHelpReadLimit), '\0');
  stream.read(text.data(), kHelpReadLimit);
  text.resize(static_cast<size_t>(stream.gcount()));
  return PluginHelpText(text, section);
}

// Checks only the scheme, without regard to case; the rest of the url is not examined.
bool IsWebLink(std::string_view url) {
  return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

}  // namespace kvt
