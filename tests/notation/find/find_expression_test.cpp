// The find expression: wildcards against PCRE2 itself, errors, limits and quoted records.

#include "notation/find/find_expression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "utils/text_encoding.h"

namespace kvt {
namespace {

// Every matching test runs with the pattern as machine code and interpreted.
constexpr TFindEngine kEngines[] = {TFindEngine::kMachineCode, TFindEngine::kInterpreter};

// Each case pairs a typed wildcard with the PCRE2 pattern WildcardToPattern must produce, plus
// subjects that must and must not match it.
struct WildcardCase {
  const char* wildcard;
  const char* pattern;
  std::vector<const char*> matches;
  std::vector<const char*> misses;
};

// A wildcard "*" becomes ".*", but inside parentheses it becomes the "|" alternation. Regex
// metacharacters and backslashes are escaped. The " |Rest|Dur:4th" miss shows that a wildcard
// beginning with "|" must match at the start of the subject, even though its pattern carries no
// "^". "a.b" and "Allegro*" match anywhere.
const WildcardCase kWildcardCases[] = {
    {"|Rest*|*",
     "\\|Rest.*\\|.*",
     {"|Rest|Dur:4th", "|RestMultiBar|NumBars:4", "|RestChord|Dur:4th"},
     {"|Note|Dur:4th|Pos:0", " |Rest|Dur:4th", "|Rest"}},
    {"|(Note*Chord*RestChord)",
     "\\|(Note|Chord|RestChord)",
     {"|Note|Dur:4th", "|Chord|Dur:8th", "|RestChord|Dur:4th"},
     {"|Rest|Dur:4th", "|Bar"}},
    {"a.b", "a\\.b", {"xa.bx"}, {"axb"}},
    {"3/4", "3/4", {"3/4"}, {"3/8"}},
    {"Allegro*", "Allegro.*", {"Molto Allegro vivace"}, {"Allegr"}},
    {"[x]{2}", "\\[x\\]\\{2\\}", {"[x]{2}"}, {"xx"}},
    {"a+b?", "a\\+b\\?", {"a+b?"}, {"aab"}},
    {"$5^", "\\$5\\^", {"$5^"}, {"5"}},
    {"\\d", "\\\\d", {"\\d"}, {"5"}},
    {"Tromb\xC3\xB3n*", "Tromb\xC3\xB3n.*", {"Tromb\xC3\xB3n 1"}, {"Trombon"}},
    {"(\xC3\xA4*\xE2\x82\xAC)", "(\xC3\xA4|\xE2\x82\xAC)", {"\xE2\x82\xAC", "x\xC3\xA4"}, {"a"}},
};

// Conversion is checked once per case, then compiling and matching are checked under both engines.
// Compile answers std::nullopt on success.
TEST(FindExpression, WildcardsConvertAndMatchUnderPcre2) {
  for (const WildcardCase& c : kWildcardCases) {
    SCOPED_TRACE(c.wildcard);
    EXPECT_EQ(WildcardToPattern(c.wildcard), c.pattern);
    for (const TFindEngine engine : kEngines) {
      TKVTFindExpression expr(engine);
      ASSERT_EQ(expr.Compile(c.wildcard), std::nullopt);
      for (const char* s : c.matches) EXPECT_TRUE(expr.Match(s)) << s << " " << int(engine);
      for (const char* s : c.misses) EXPECT_FALSE(expr.Match(s)) << s << " " << int(engine);
    }
  }
}

// A leading "/" makes the rest a raw regular expression, so "." matches the "x" in "axb".
// UsesFindText is expected false for that text and true for plain wildcard text.
TEST(FindExpression, SlashTextIsARegularExpression) {
  TKVTFindExpression expr;
  ASSERT_EQ(expr.Compile("/a.b"), std::nullopt);
  EXPECT_TRUE(expr.Match("axb"));
  EXPECT_FALSE(expr.UsesFindText());
  ASSERT_EQ(expr.Compile("Forte"), std::nullopt);
  EXPECT_TRUE(expr.UsesFindText());
}

// Match takes its subject as a string_view by length. An embedded NUL is an ordinary byte, so "b$"
// fails on "ab\0c" but succeeds on its first two bytes.
TEST(FindExpression, SubjectsAreTakenByLength) {
  for (const TFindEngine engine : kEngines) {
    SCOPED_TRACE(int(engine));
    TKVTFindExpression expr(engine);
    ASSERT_EQ(expr.Compile("/b$"), std::nullopt);
    const std::string withNul("ab\0c", 4);
    EXPECT_FALSE(expr.Match(withNul));
    EXPECT_TRUE(expr.Match(std::string_view(withNul).substr(0, 2)));
    // A subject that is not UTF-8 never matches, not even after its bad bytes.
    EXPECT_FALSE(expr.Match("\xFF\xFE"));
    // An invalid byte before the "b" still fails the whole subject.
    EXPECT_FALSE(
        expr.Match("\xFF"
                   "b"));
    // An incomplete multi-byte sequence after twenty valid bytes also fails, although "b" ends the
    // subject.
    EXPECT_FALSE(
        expr.Match("aaaaaaaaaaaaaaaaaaaa\xC3"
                   "b"));
    ASSERT_EQ(expr.Compile("|Note*"), std::nullopt);
    EXPECT_FALSE(expr.Match("x\xA9|Note|Dur:4th"));
    EXPECT_FALSE(expr.Match("|Note|Text:\"\xED\xA0\x80\""));  // an encoded surrogate
    // A well-formed two-byte character inside the record does not stop the match.
    EXPECT_TRUE(expr.Match("|Note|Text:\"\xC3\xA9\""));
  }
}

// Worked offsets: "/ab(" and "(abc" report 4, their full length. "x\xFFy" reports 1, the bad byte.
// "|[(|x" reports 5 in typed characters, although its escaped pattern is longer.
TEST(FindExpression, CompileErrorsCarryMessageAndOffset) {
  struct Bad {
    const char* text;
    size_t offset;
  };
  // Offsets count in the typed text: "/" included, a wildcard's "|" one character (its
  // pattern's "\\|" two).
  for (const Bad& bad :
       {Bad{"/ab(", 4}, Bad{"(abc", 4}, Bad{"/a{2,1}", 6}, Bad{"x\xFFy", 1}, Bad{"|[(|x", 5}}) {
    SCOPED_TRACE(bad.text);
    TKVTFindExpression expr;
    const auto error = expr.Compile(bad.text);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->message.empty());
    EXPECT_EQ(error->offset, bad.offset);
    EXPECT_NE(error->Text().find("offset " + std::to_string(bad.offset)), std::string::npos);
    // After a failed Compile nothing stays compiled, so Match answers false for any subject.
    EXPECT_FALSE(expr.IsCompiled());
    EXPECT_FALSE(expr.Match("ab("));
    // The same text again answers the same error, a good one replaces it.
    EXPECT_EQ(expr.Compile(bad.text), error);
    EXPECT_EQ(expr.Compile("/a"), std::nullopt);
    EXPECT_TRUE(expr.Match("ab("));
  }
}

// "(?:a|aa)+!c" fails at the "c" only after trying every split of the a's into ones and twos. That
// count grows quickly with the run length.
TEST(FindExpression, RunawayBacktrackingStopsAtTheLimits) {
  for (const TFindEngine engine : kEngines) {
    SCOPED_TRACE(int(engine));
    TKVTFindExpression expr(engine);
    ASSERT_EQ(expr.Compile("/(?:a|aa)+!c|!"), std::nullopt);
    // Cheap enough to finish: the second branch matches.
    EXPECT_TRUE(expr.Match("aaaaa!"));
    // Millions of steps before the same match: the limit answers false instead.
    EXPECT_FALSE(expr.Match(std::string(28, 'a') + "!"));
    // The deeply nested group under "*" adds recursion for each "a" consumed before "$" fails at
    // the "b". The empty match at the subject's end still exists.
    ASSERT_EQ(
        expr.Compile("/(((((((((((((((((((((((((((((((((a)))))))))))))))))))))))))))))))))*$"),
        std::nullopt);
    // Shallow enough for either engine; then deeper than the depth limit allows.
    EXPECT_TRUE(expr.Match(std::string(10, 'a') + "b"));
    // Here the depth limit is hit first, so Match reports false, not the match that exists.
    EXPECT_FALSE(expr.Match(std::string(200, 'a') + "b"));
    // The answer stays false at a much greater length.
    EXPECT_FALSE(expr.Match(std::string(100000, 'a') + "b"));
  }
}

// MayMatchWithPrefix must answer false only when no record starting with the head can match. Each
// case confirms that answer against Match on a full record with that head. An empty head always
// may.
TEST(FindExpression, RecordHeadsRuleOutOnlyWhatCannotMatch) {
  struct Case {
    const char* text;
    const char* head;
    bool may;
    const char* record;  // a record with the head, matched in full
  };
  const Case cases[] = {
      {"|Rest*|*", "|Note", false, "|Note|Dur:4th|Pos:0"},
      {"|Rest*|*", "|RestChord", true, "|RestChord|Dur:4th"},
      {"|Rest*|*", "", true, "|Rest|Dur:4th"},
      {"|(Note*Chord*RestChord)", "|Clef", false, "|Clef|Type:Treble"},
      {"|(Note*Chord*RestChord)", "|Chord", true, "|Chord|Dur:4th"},
      {"|Bar|*", "|Bar", true, "|Bar|Style:Single"},
      {"/^\\|Note", "|Rest", false, "|Rest|Dur:4th"},
      {"/^\\|Ba(?=r\\|S)", "|Bar", true, "|Bar|Style:Single"},
      // Unanchored: the match may lie anywhere after the head.
      {"/Note", "|Rest", true, "|Rest|Text:\"Note\""},
      {"Allegro", "|Tempo", true, "Allegro"},
  };
  for (const TFindEngine engine : kEngines) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.text << " " << c.head << " " << int(engine));
      TKVTFindExpression expr(engine);
      ASSERT_EQ(expr.Compile(c.text), std::nullopt);
      EXPECT_EQ(expr.MayMatchWithPrefix(c.head), c.may);
      EXPECT_EQ(expr.Match(c.record), c.may);
    }
  }
}

// 200 two-byte characters make 400 bytes. The cut keeps 254 bytes, an even count, so 127
// characters stay whole. Utf8CompleteLength equal to the size confirms there is no partial tail.
TEST(FindExpression, LongTextsAreCutAtACharacterBoundary) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "\xC3\xA9";  // é
  TKVTFindExpression expr;
  ASSERT_EQ(expr.Compile(text), std::nullopt);
  EXPECT_LE(expr.Text().size(), kFindTextMaxBytes);
  EXPECT_EQ(expr.Text().size(), 254u);
  EXPECT_EQ(Utf8CompleteLength(expr.Text()), expr.Text().size());
}

// QuoteRecordForFind must yield find text within kFindTextMaxBytes that matches its record. It
// must not match the record with a leading space or with an "X" inserted after byte 6.
TEST(FindExpression, QuotedRecordsFindExactlyTheirItem) {
  std::string longText = "|Text|Text:\"";
  // i % 3 == 0 appends "(*)" 100 times, and the three-byte character is appended the other 200
  // times. That is 900 body bytes, well over the limit before quoting.
  for (int i = 0; i < 300; ++i) longText += i % 3 ? "\xE2\x82\xAC" : "(*)";
  longText += "\"|Font:StaffBold|Pos:-8";
  const std::vector<std::string> records = {
      "|Note|Dur:4th|Pos:-2^",
      "|Text|Text:\"a\\}b (c)* [d] {e} $f ^g? +h .i\"|Font:StaffItalic|Pos:-8",
      "|Chord|Dur:8th|Pos:1,3,5",
      longText,
  };
  for (const std::string& record : records) {
    SCOPED_TRACE(record);
    const std::string quoted = QuoteRecordForFind(record);
    EXPECT_LE(quoted.size(), kFindTextMaxBytes);
    EXPECT_EQ(Utf8CompleteLength(quoted), quoted.size());
    TKVTFindExpression expr;
    ASSERT_EQ(expr.Compile(quoted), std::nullopt);
    // Compile keeps quoted text unchanged, so Text() returns it byte for byte.
    EXPECT_EQ(expr.Text(), quoted);
    EXPECT_TRUE(expr.Match(record));
    EXPECT_FALSE(expr.Match(" " + record));
    EXPECT_FALSE(expr.Match(record.substr(0, 6) + "X" + record.substr(6)));
  }
}

}  // namespace
}  // namespace kvt
