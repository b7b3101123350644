#pragma once
// Help topics and where the manual keeps them. Topics are numbered by the command ids of the
// menus; a dialog shows the topic GetDialogHelpTopic gives for its resource id. The manual is
// HTML pages in the folder "help" of the program's data folder; a page holds a topic under an
// anchor named "topic<N>" (a few topics have a name instead, such as the usage tips'
// "userobjects"). The keyboard reference is no file: the help window makes it from the key
// tables (keyboard_reference.h).

#include <map>
#include <string>
#include <string_view>

namespace kvt {

inline constexpr int kHelpContentsTopic = 192;
inline constexpr int kKeyboardReferenceTopic = 4363;
inline constexpr char kHelpFolderName[] = "help";
inline constexpr char kHelpContentsPage[] = "index.html";
inline constexpr char kKeyboardReferencePage[] = "keyboard.html";

// The help topic of a dialog resource id: 0 or less gives the contents (192), a few dialogs
// share the topic of their command, any other id is its own topic.
int GetDialogHelpTopic(int resourceId);

// The topic a Help menu command shows (Contents 192, Command Reference 193 to 202 as topics
// 4352 to 4361, Keyboard Reference 206 as 4363); 0 for any other command.
int HelpCommandTopic(int command);

// The anchor name of a numbered topic: "topic<N>".
std::string HelpTopicAnchor(int topic);

// The manual's folder in `dataFolder`; empty when it holds no contents page.
std::string HelpFolder(const std::string& dataFolder);

// The anchors of the manual's pages: which page holds each anchor, and the text of the heading
// the anchor stands in (for names of commands that no menu shows).
class THelpIndex {
public:
  // Reads every ".html" page of the folder (not its sub-folders); a page that cannot be read
  // adds nothing. The keyboard reference's topic is always there.
  static THelpIndex Read(const std::string& helpFolder);

  // The page (file name in the help folder) that holds the anchor; empty when none does.
  std::string PageOf(std::string_view anchor) const;
  // The plain text of the heading that holds the anchor; empty when it stands in none.
  std::string HeadingOf(std::string_view anchor) const;
  // Every anchor with its page.
  const std::map<std::string, std::string, std::less<>>& Pages() const { return pages; }

private:
  std::map<std::string, std::string, std::less<>> pages;
  std::map<std::string, std::string, std::less<>> headings;
};

}  // namespace kvt
