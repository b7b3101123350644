/*
 * Dialog ids and command ids are mapped to help topics, and an index of the help folder's HTML
 * pages is built. The index records, for each anchor name, the page that holds it and the plain
 * text of the heading around it. HelpTopicAnchor forms the "topic<n>" names that are looked up in
 * that index. Read scans the .html files in name order, so the first page to hold an anchor keeps
 * it.
 */
#include "app/shell/help_topics.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "utils/path_utils.h"

namespace kvt {

namespace {

// Dialog ids [first, last] that show another topic.
struct TTopicRange {
  // Both bounds are inclusive.
  int first;
  int last;
  int topic;
};

// find_if returns the first range that contains the id; an id outside every range is its own
// topic.
constexpr TTopicRange kDialogTopics[] = {
    {83, 83, 81},        {193, 202, 192},     {204, 204, 192}, {206, 207, 192}, {226, 227, 223},
    {228, 228, 192},     {248, 254, 247},     {528, 528, 192}, {529, 529, 15},  {530, 530, 210},
    {531, 531, 11},      {532, 532, 16},      {533, 533, 3},   {543, 543, 211}, {545, 545, 64},
    {546, 546, 20304},   {550, 550, 63},      {551, 551, 192}, {552, 552, 66},  {553, 553, 73},
    {554, 554, 192},     {555, 557, 37},      {562, 562, 38},  {566, 568, 208}, {569, 569, 36},
    {570, 570, 50},      {572, 573, 2},       {575, 580, 3},   {584, 584, 221}, {589, 589, 219},
    {590, 590, 223},     {591, 591, 211},     {593, 593, 208}, {595, 595, 208}, {596, 596, 8192},
    {598, 598, 208},     {601, 601, 224},     {607, 607, 26},  {609, 614, 17},  {617, 617, 561},
    {619, 620, 160},     {621, 621, 17},      {622, 622, 216}, {632, 632, 211}, {635, 635, 166},
    {16389, 16389, 166}, {16390, 16390, 167},
};

// The plain text of an HTML fragment: tags dropped, the few entities the manual uses decoded.
std::string HtmlPlainText(std::string_view html) {
  std::string text;
  bool inTag = false;
  // '<' and '>' switch tag mode, so tag text is dropped. Example: "<b>A &amp; B</b>" becomes "A &
  // B".
  for (const char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) text += c;
  }
  const std::pair<std::string_view, std::string_view> entities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}};
  for (const auto& [entity, plain] : entities) {
    // `at` moves past the inserted text, so one entity's replacement is never searched again for
    // that same entity.
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at))
      text.replace(at, entity.size(), plain), at += plain.size();
  }
  return text;
}

// The start of the heading (<h1> to <h6>) that is open at `at`; npos when none is.
size_t OpenHeading(const std::string& html, size_t at) {
  // The scan goes backwards from `at`; at position 0 it stops instead of wrapping rfind's start
  // around.
  for (size_t open = html.rfind("<h", at); open != std::string::npos;
       open = open == 0 ? std::string::npos : html.rfind("<h", open - 1)) {
    // Matches such as "<hr", "<head" or "<html" are skipped because their third character is not a
    // digit from 1 to 6.
    if (open + 2 >= html.size() || html[open + 2] < '1' || html[open + 2] > '6') continue;
    const size_t close = html.find("</h", open);
    // Only the nearest real heading before `at` is checked. If it closes after `at`, the anchor is
    // inside it; otherwise the anchor has no heading. Example: for "<h2><a
    // name=\"x\">Intro</a></h2>" the result is position 0.
    return close != std::string::npos && close > at ? open : std::string::npos;
  }
  return std::string::npos;
}

// Adds the anchors (`name="..."`) of one page, each with the plain text of the heading it
// stands in, if any.
void AddAnchors(const std::string& page, const std::string& html,
                std::map<std::string, std::string, std::less<>>& pages,
                std::map<std::string, std::string, std::less<>>& headings) {
  static constexpr std::string_view kName = "name=\"";
  for (size_t at = html.find(kName); at != std::string::npos; at = html.find(kName, at)) {
    const size_t nameStart = at;
    at += kName.size();
    const size_t end = html.find('"', at);
    // An unterminated name ends the scan of this page.
    if (end == std::string::npos) break;
    const std::string anchor = html.substr(at, end - at);
    // Empty names are skipped, and an anchor already held by an earlier page stays with that page.
    if (anchor.empty() || pages.count(anchor) != 0) continue;
    pages.emplace(anchor, page);
    const size_t open = OpenHeading(html, nameStart);
    if (open != std::string::npos) {
      const size_t close = html.find("</h", open);
      // The piece runs from "<hN" to before "</h", and HtmlPlainText drops the tags in it;
      // OpenHeading returns a position only when that close exists.
      headings.emplace(anchor, HtmlPlainText(std::string_view(html).substr(open, close - open)));
    }
  }
}

}  // namespace

int GetDialogHelpTopic(int resourceId) {
  // Zero or negative ids go to the contents topic.
  if (resourceId <= 0) return kHelpContentsTopic;
  const auto* found = std::find_if(std::begin(kDialogTopics), std::end(kDialogTopics),
                                   [resourceId](const TTopicRange& range) {
                                     return resourceId >= range.first && resourceId <= range.last;
                                   });
  // An id that no range contains is its own topic.
  return found != std::end(kDialogTopics) ? found->topic : resourceId;
}

int HelpCommandTopic(int command) {
  if (command == kHelpContentsTopic) return kHelpContentsTopic;
  // Commands 193..202 map onto 4352..4361; for example, 195 gives 4354.
  if (command >= 193 && command <= 202) return 4352 + command - 193;
  if (command == 206) return kKeyboardReferenceTopic;
  // 0 means the command has no help topic.
  return 0;
}

std::string HelpTopicAnchor(int topic) { return "topic" + std::to_string(topic); }

std::string HelpFolder(const std::string& dataFolder) {
  if (dataFolder.empty()) return {};
  std::string folder = dataFolder;
  AppendPathComponent(folder, kHelpFolderName);
  std::error_code error;
  // A folder is returned only when its contents page exists as a regular file; a failed check
  // counts as absent.
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / kHelpContentsPage, error)
             ? folder
             : std::string();
}

THelpIndex THelpIndex::Read(const std::string& helpFolder) {
  THelpIndex index;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // An error while listing stops the scan quietly, and only the files found up to then are
  // indexed.
  for (std::filesystem::directory_iterator it(helpFolder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".html" && it->is_regular_file(error)) files.push_back(it->path());
  }
  // In name order, so that an anchor two pages hold goes to the same page on every system.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream html;
    html << in.rdbuf();
    // A page that failed to read adds no anchors.
    if (in.bad()) continue;
    AddAnchors(file.filename().string(), html.str(), index.pages, index.headings);
  }
  // emplace keeps an existing entry, so this page applies only when no scanned page already holds
  // the keyboard reference anchor.
  index.pages.emplace(HelpTopicAnchor(kKeyboardReferenceTopic), kKeyboardReferencePage);
  return index;
}

std::string THelpIndex::PageOf(std::string_view anchor) const {
  const auto it = pages.find(anchor);
  // Unknown anchors give an empty string.
  return it != pages.end() ? it->second : std::string();
}

std::string THelpIndex::HeadingOf(std::string_view anchor) const {
  const auto it = headings.find(anchor);
  return it != headings.end() ? it->second : std::string();
}

}  // namespace kvt
