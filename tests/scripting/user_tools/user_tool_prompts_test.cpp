/*
 * Tests the prompt tags a tool command may carry. ScanToolPrompts reads each "<PROMPT:Label=...>"
 * tag into a TToolPrompt and leaves an empty "<PROMPT:>" placeholder in the command. It takes
 * starting values from a TToolPromptMemory of earlier answers. FillToolPrompts then puts answers
 * into the placeholders in order, giving both an argument list and a display text. The scan keeps
 * at most 16 prompts, and filling stops at kToolCommandMax.
 */
#include "scripting/user_tools/user_tool_prompts.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

// Expected text prompt. Every other field stays at its default, so comparing whole prompts also
// checks that a text tag sets nothing more.
TToolPrompt Text(const char* label, const char* text) {
  TToolPrompt p;
  p.label = label;
  p.text = text;
  return p;
}
// Expected number prompt with its bounds and starting number.
TToolPrompt Number(const char* label, int low, int high, int number) {
  TToolPrompt p;
  p.label = label;
  p.type = TToolPromptType::kNumber;
  p.low = low;
  p.high = high;
  p.number = number;
  return p;
}
// Expected list prompt. The chosen index defaults to the first entry.
TToolPrompt List(const char* label, std::vector<std::string> entries, int choice = 0) {
  TToolPrompt p;
  p.label = label;
  p.type = TToolPromptType::kList;
  p.entries = std::move(entries);
  p.choice = choice;
  return p;
}

// The expected starting numbers are 1 for [1,12] and 0 for [0,9] and for the default range.
// Reversed bounds are put in order, and a bare "#" or an unreadable bound gives -1024..1024. Empty
// list entries from doubled "|" are dropped.
TEST(UserToolPromptsTest, TagsAreReadAndShortened) {
  struct Case {
    const char* command;
    const char* scanned;
    std::vector<TToolPrompt> prompts;
  } cases[] = {
      {"tool <PROMPT:Name=*Ann Lee> x", "tool <PROMPT:> x", {Text("Name", "Ann Lee")}},
      {"t <PROMPT:Step=#[1,12]>", "t <PROMPT:>", {Number("Step", 1, 12, 1)}},
      {"t <PROMPT:Step=#[12,1]>", "t <PROMPT:>", {Number("Step", 1, 12, 1)}},  // bounds in order
      {"t <PROMPT:Step=#>", "t <PROMPT:>", {Number("Step", -1024, 1024, 0)}},
      {"t <PROMPT:Step=#[1,x]>", "t <PROMPT:>", {Number("Step", -1024, 1024, 0)}},
      {"t <PROMPT:Key=|C|G|D>", "t <PROMPT:>", {List("Key", {"C", "G", "D"})}},
      {"t <PROMPT:Key=||C||G|>", "t <PROMPT:>", {List("Key", {"C", "G"})}},
      {"t <PROMPT:A=*> <PROMPT:B=#[0,9]>", "t <PROMPT:> <PROMPT:>",
       {Text("A", ""), Number("B", 0, 9, 0)}},
      // The scan stops at a tag without "=", with an unknown type or without ">".
      {"t <PROMPT:A=*a> <PROMPT:Bad> <PROMPT:C=*c>", "t <PROMPT:> <PROMPT:Bad> <PROMPT:C=*c>",
       {Text("A", "a")}},
      {"t <PROMPT:A=?x> <PROMPT:C=*c>", "t <PROMPT:A=?x> <PROMPT:C=*c>", {}},
      {"t <PROMPT:A=", "t <PROMPT:A=", {}},
      {"t <PROMPT:A>=*x>", "t <PROMPT:A>=*x>", {}},  // the "=" must come before ">"
      {"plain command", "plain command", {}},
  };
  // An empty memory, so every starting value comes from the tag itself.
  TToolPromptMemory none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const TToolPromptScan scan = ScanToolPrompts(c.command, none);
    EXPECT_EQ(scan.command, c.scanned);
    EXPECT_EQ(scan.prompts, c.prompts);
  }
}

// Seventeen tags are built; only the first 16 are read and replaced. The last check shows the
// sixteenth became a placeholder, while the seventeenth is left verbatim.
TEST(UserToolPromptsTest, SeventeenthTagStaysAsWritten) {
  std::string command = "t";
  for (int i = 1; i <= 17; ++i) command += " <PROMPT:P" + std::to_string(i) + "=*>";
  const TToolPromptScan scan = ScanToolPrompts(command, TToolPromptMemory());
  ASSERT_EQ(scan.prompts.size(), 16u);
  EXPECT_EQ(scan.prompts.back().label, "P16");
  EXPECT_NE(scan.command.find(" <PROMPT:P17=*>"), std::string::npos);
  EXPECT_EQ(scan.command.find("<PROMPT:P16"), std::string::npos);
}

// Remembered answers are matched by label. A number is held within its bounds, so 40 under [1,12]
// answers 12. A list answer must equal an entry's text; "Lydian" matches none, so choice 0 stays.
TEST(UserToolPromptsTest, RememberedAnswersReplaceTheInitialValues) {
  TToolPromptMemory memory;
  memory.Remember("Name", "Bo");
  memory.Remember("Step", "40");   // outside 1..12: held to the bound
  memory.Remember("Key", "D");
  memory.Remember("Mode", "Lydian");  // not an entry: the first stays chosen
  const TToolPromptScan scan = ScanToolPrompts(
      "t <PROMPT:Name=*Ann> <PROMPT:Step=#[1,12]> <PROMPT:Key=|C|G|D> <PROMPT:Mode=|Major|Minor>",
      memory);
  ASSERT_EQ(scan.prompts.size(), 4u);
  EXPECT_EQ(scan.prompts[0].Answer(), "Bo");
  EXPECT_EQ(scan.prompts[1].Answer(), "12");
  EXPECT_EQ(scan.prompts[2].Answer(), "D");
  EXPECT_EQ(scan.prompts[3].Answer(), "Major");
}

// Seventy labels L0 to L69 are remembered. Only the newest kToolPromptMemorySize survive, so L5 is
// gone and L6 is the oldest kept. Updating L6 changes its value without adding an entry.
TEST(UserToolPromptsTest, MemoryKeepsTheNewestSixtyFourLabels) {
  TToolPromptMemory memory;
  for (int i = 0; i < 70; ++i) memory.Remember("L" + std::to_string(i), std::to_string(i));
  EXPECT_EQ(memory.Size(), kToolPromptMemorySize);
  EXPECT_EQ(memory.Find("L5"), nullptr);
  ASSERT_NE(memory.Find("L6"), nullptr);
  memory.Remember("L6", "again");  // an old label is updated, not added
  EXPECT_EQ(*memory.Find("L6"), "again");
  EXPECT_EQ(memory.Size(), kToolPromptMemorySize);
}

// Each placeholder is replaced by its whole answer. "a b" stays one argument, and quotes and $HOME
// stay literal. Two touching placeholders join into one argument "12". With no answers the
// placeholder remains. An empty answer gives an empty argument and a trailing space in the text.
TEST(UserToolPromptsTest, AnswersBecomeArgumentsWithoutBeingSplitAgain) {
  struct Case {
    const char* scanned;
    std::vector<std::string> answers;
    std::vector<std::string> arguments;
    const char* text;
  } cases[] = {
      {"tool <PROMPT:> <PROMPT:>", {"a b", "2"}, {"tool", "a b", "2"}, "tool a b 2"},
      {"tool \"--name=<PROMPT:>\"", {"x \"y\" $HOME"}, {"tool", "--name=x \"y\" $HOME"},
       "tool \"--name=x \"y\" $HOME\""},
      {"tool <PROMPT:><PROMPT:>", {"1", "2"}, {"tool", "12"}, "tool 12"},
      {"tool <PROMPT:>", {}, {"tool", "<PROMPT:>"}, "tool <PROMPT:>"},
      {"tool <PROMPT:>", {""}, {"tool", ""}, "tool "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanned);
    const TToolCommand command = FillToolPrompts(c.scanned, c.answers);
    EXPECT_EQ(command.arguments, c.arguments);
    EXPECT_EQ(command.text, c.text);
  }
}

// The 1010-byte answer would push the text past kToolCommandMax, so filling stops there. The short
// "c" after it is not used either. A 1000-byte answer still fits and stays one argument.
TEST(UserToolPromptsTest, FillingStopsAtTheFirstAnswerThatWouldPassTheLimit) {
  const std::string scanned = "tool <PROMPT:> <PROMPT:> <PROMPT:>";
  const std::string big(1010, 'x');
  const TToolCommand command = FillToolPrompts(scanned, {"a", big, "c"});
  EXPECT_EQ(command.text, "tool a <PROMPT:> <PROMPT:>");
  EXPECT_EQ(command.arguments, (std::vector<std::string>{"tool", "a", "<PROMPT:>", "<PROMPT:>"}));
  const TToolCommand fits = FillToolPrompts(scanned, {"a", std::string(1000, 'y'), ""});
  EXPECT_LE(fits.text.size(), kToolCommandMax);
  EXPECT_EQ(fits.arguments.size(), 4u);
  EXPECT_EQ(fits.arguments[2].size(), 1000u);
}

}  // namespace
}  // namespace kvt
