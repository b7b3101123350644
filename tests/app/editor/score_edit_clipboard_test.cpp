// The editing view's cut, copy, paste, clear and copy special through an in-memory clipboard:
// commands by id on small score texts, the item lines of the text writer as the oracle, each
// edit undone and redone.

#include <gtest/gtest.h>

#include <QRadioButton>
#include <memory>
#include <string>
#include <vector>

#include "app/editor/clipboard_commands.h"
#include "app/editor/clipboard_service.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/selection_picture.h"
#include "app/editor/undo_action_mgr.h"
#include "notation/files/text/clip_exchange.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/items/rest_note.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/clipboard_stream.h"
#include "print/page_picture.h"
#include "tools/command_table.h"
#include "utils/flat_ram_stream.h"
#include "utils/zlib_out_stream.h"

namespace kvt {
namespace {

// Two staves of one group (both shown); the first: clef, four notes over a bar line, a rest.
constexpr char kScoreText[] =
    "!TarlowmedeRazadove(2.75)\r\n"
    "|AddStaff|Name:\"Upper\"|Group:\"Standard\"\r\n"
    "|Clef|Type:Treble\r\n"
    "|Note|Dur:4th|Pos:0\r\n"
    "|Note|Dur:4th|Pos:1\r\n"
    "|Note|Dur:Half|Pos:2\r\n"
    "|Bar\r\n"
    "|Note|Dur:Half|Pos:3\r\n"
    "|Rest|Dur:Half\r\n"
    "|AddStaff|Name:\"Lower\"|Group:\"Standard\"\r\n"
    "|Clef|Type:Bass\r\n"
    "|Rest|Dur:Whole\r\n"
    "!TarlowmedeRazadove-End\r\n";

// Copies the characters one for one into a byte vector, without a terminating zero, so a clipboard
// format can be filled with raw text.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Builds gzip data in memory for the clipboard cases that need a packed clip; the test's own texts
// are packed here, so the check is whether the view reads gzip, not the file writer.
std::vector<uint8_t> Gzip(std::string_view text) {
  TKRVFlatRamStream packed(0, 64 * 1024);
  {
    // The compressor lives only in this inner scope and End() is checked, so it is finished before
    // the packed stream is sized and read back below.
    TKRVZLibOutStream out(TKRVZLibOutStream::kModeGzip, &packed);
    out.Write(text.data(), static_cast<int>(text.size()));
    EXPECT_TRUE(out.End());
  }
  // The packed stream's size taken after compression sets the vector's length; the stream is
  // rewound so the read starts at its first byte.
  std::vector<uint8_t> bytes(static_cast<size_t>(packed.Size()));
  packed.Rewind();
  packed.Read(bytes.data(), static_cast<int>(bytes.size()));
  return bytes;
}

class ScoreEditClipboardTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The text is copied into a local string so the flat stream reads from a buffer whose size is
    // both its capacity and its content length.
    std::string text = kScoreText;
    TKRVFlatRamStream in(text.data(), static_cast<int>(text.size()), static_cast<int>(text.size()));
    score = ReadScoreText(in, TServices{}).score;
    // The ASSERTs stop the fixture if the text does not read or does not give exactly the two
    // staves that every test relies on.
    ASSERT_TRUE(score);
    ASSERT_EQ(score->GetStaffCount(), 2);
    score->SetEditorState(0, 1, 1, 0);
    view = std::make_unique<TScoreEdit>(nullptr, *score, undo, host);
    view->resize(900, 500);
    view->SetActive(true);
    ASSERT_EQ(view->ShownStaffCount(), 2);
  }
  TMusicStaff& Staff() const { return *score->GetStaff(0); }
  // The item lines of the first staff between its boundary bar lines, as the writer gives them.
  std::vector<std::string> Lines() const {
    // Indexes 1 to GetLastIndex() - 1 skip the boundary items, so Lines()[k] shows item k + 1; for
    // example, Select(2, 3) covers the items shown by Lines()[1] and Lines()[2].
    std::vector<std::string> lines;
    for (int i = 1; i < Staff().GetLastIndex(); ++i)
      lines.push_back(FormatItemLine(*Staff().GetItem(i), kTextModeScore));
    return lines;
  }
  // Selects items first..last of the first staff (first == last + 1: just the caret there).
  void Select(int first, int last) {
    // Sets the caret with no anchor; the second call, with true, extends to last + 1, so Select(6,
    // 5) leaves only a caret before item 6.
    view->SetCaretIndex(first, false);
    // The selection ends before the caret.
    if (last >= first) view->SetCaretIndex(last + 1, true);
  }
  bool Run(int id) { return view->ExecuteCommand(id); }
  TMemoryClipboard& Clipboard() { return host.clipboard; }
  // The lines with rows first..last (1-based item indexes) removed.
  std::vector<std::string> Without(std::vector<std::string> lines, int first, int last) {
    // Item indexes are 1-based and rows 0-based: Without(lines, 3, 5) erases rows 2..4, and first
    // == last + 1 erases nothing.
    lines.erase(lines.begin() + (first - 1), lines.begin() + last);
    return lines;
  }

  std::unique_ptr<TMusicScore> score;
  TNullScoreEditHost host;
  TUndoActionMgr undo{20, 1000};
  std::unique_ptr<TScoreEdit> view;
};

TEST_F(ScoreEditClipboardTest, CopyOffersTheGzipClipAndItsText) {
  // The two items selected here are shown by Lines()[1] and Lines()[2], which the text format must
  // contain.
  Select(2, 3);
  const std::vector<std::string> before = Lines();
  ASSERT_TRUE(Run(kCmdCopy));
  EXPECT_EQ(Lines(), before);
  // Copy changes nothing, so the undo stack stays empty and the view must still own the clipboard.
  EXPECT_EQ(undo.Top(), 0);
  ASSERT_TRUE(Clipboard().owned);
  const std::vector<uint8_t>& clip = Clipboard().formats[std::string(kClipboardFormatScore)];
  ASSERT_GT(clip.size(), 2u);
  // 0x1F 0x8B is the gzip signature, so the score format holds packed data.
  EXPECT_EQ(clip[0], 0x1F);
  EXPECT_EQ(clip[1], 0x8B);
  const std::vector<uint8_t>& text = Clipboard().formats[std::string(kClipboardFormatText)];
  const std::string clipText(text.begin(), text.end());
  // rfind with position 0 only matches at the start, so the text must open with the clip header.
  EXPECT_EQ(clipText.rfind("!TarlowmedeRazadoveClip(2.75,Single)\r\n", 0), 0u) << clipText;
  EXPECT_NE(clipText.find(before[1] + "\r\n"), std::string::npos);
  EXPECT_NE(clipText.find(before[2] + "\r\n"), std::string::npos);
}

// A copy that cannot reach the clipboard says so; the cut then deletes nothing.
TEST_F(ScoreEditClipboardTest, AFailedCopyReportsAndCutKeepsTheItems) {
  // The in-memory clipboard refuses every write, so the copy inside the cut fails.
  Clipboard().accepts = false;
  Select(2, 3);
  const std::vector<std::string> before = Lines();
  Run(kCmdCut);
  EXPECT_EQ(host.messages, std::vector<std::string>{"Operation Error"});
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(undo.Top(), 0);
}

TEST_F(ScoreEditClipboardTest, CopyThenPasteReadsTheOwnClipNeverTheRenderedText) {
  // Both formats are overwritten after the copy with ReplaceFormat, and the read counts are
  // cleared. An empty reads map after the paste shows the items came from the view's own stored
  // clip and not from either format.
  Select(2, 3);
  const std::vector<std::string> copied = {Lines()[1], Lines()[2]};
  ASSERT_TRUE(Run(kCmdCopy));
  // The clipboard's renderings differ from the copy: only the stored clip gives the notes.
  Clipboard().ReplaceFormat(kClipboardFormatText, Bytes("rendered text"));
  Clipboard().ReplaceFormat(kClipboardFormatScore, Gzip("rendered clip"));
  Clipboard().reads.clear();
  Select(6, 5);
  ASSERT_TRUE(Run(kCmdPaste));
  EXPECT_TRUE(Clipboard().reads.empty());
  EXPECT_EQ(Lines()[5], copied[0]);
  EXPECT_EQ(Lines()[6], copied[1]);
}

TEST_F(ScoreEditClipboardTest, PasteByOwnClipAndByRenderedTextGiveTheSameItems) {
  // Three items are copied and pasted at the caret before item 7, then undone, so both pastes
  // start from the same staff.
  Select(2, 4);
  ASSERT_TRUE(Run(kCmdCopy));
  const std::vector<uint8_t> text = Clipboard().formats[std::string(kClipboardFormatText)];
  Select(7, 6);
  ASSERT_TRUE(Run(kCmdPaste));
  const std::vector<std::string> byOwnClip = Lines();
  ASSERT_TRUE(view->Undo());
  // Another program offers only the text it got from us.
  Clipboard().SetFormat(kClipboardFormatText, text);
  Select(7, 6);
  ASSERT_TRUE(Run(kCmdPaste));
  // reads counts reads per format; exactly one text read shows the paste went through the text.
  EXPECT_EQ(Clipboard().reads[std::string(kClipboardFormatText)], 1);
  EXPECT_EQ(Lines(), byOwnClip);
}

struct TEditCase {
  const char* name;
  int command;
  // Same convention as Select: first == last + 1 means no items are selected.
  int first, last;  // the selection; first == last + 1: the caret alone at first
  // After the edit, caret and anchor must both equal this, so no selection remains.
  int wantCaret;
};

class ScoreEditClipboardEditTest : public ScoreEditClipboardTest,
                                   public ::testing::WithParamInterface<TEditCase> {};

// Each edit against the lines it should give, then undone (the lines before) and redone.
TEST_P(ScoreEditClipboardEditTest, EditUndoneAndRedone) {
  const TEditCase& c = GetParam();
  // The clipboard holds items 2..3 of the staff, copied first.
  Select(2, 3);
  ASSERT_TRUE(Run(kCmdCopy));
  const std::vector<std::string> before = Lines();
  // The expected lines are built from the lines before the edit. For PasteOverTheSelection (4..6),
  // rows 3..5 are erased and rows 1..2, the copied items, are inserted at row 3.
  std::vector<std::string> want = Without(before, c.first, c.last);
  if (c.command == kCmdPaste)
    want.insert(want.begin() + (c.first - 1), before.begin() + 1, before.begin() + 3);
  Select(c.first, c.last);
  ASSERT_TRUE(Run(c.command));
  EXPECT_EQ(Lines(), want);
  EXPECT_EQ(view->Caret().caret, c.wantCaret);
  EXPECT_EQ(view->Caret().anchor, c.wantCaret);
  // Exactly one undo entry per edit, because the copy added none.
  EXPECT_EQ(undo.Top(), 1);
  EXPECT_TRUE(host.messages.empty());
  ASSERT_TRUE(view->Undo());
  EXPECT_EQ(Lines(), before);
  ASSERT_TRUE(view->Redo());
  EXPECT_EQ(Lines(), want);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreEditClipboardEditTest,
                         ::testing::Values(TEditCase{"Cut", kCmdCut, 3, 5, 3},
                                           TEditCase{"Clear", kCmdClear, 2, 2, 2},
                                           TEditCase{"PasteAtTheCaret", kCmdPaste, 6, 5, 6},
                                           TEditCase{"PasteOverTheSelection", kCmdPaste, 4, 6, 4},
                                           TEditCase{"PasteAtTheStart", kCmdPaste, 1, 0, 1}),
                         [](const ::testing::TestParamInfo<TEditCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ScoreEditClipboardTest, CutPutsTheItemsOnTheClipboard) {
  // Items 3..4 are cut, then pasted before item 1, so they reappear as the first two rows.
  Select(3, 4);
  const std::vector<std::string> cut = {Lines()[2], Lines()[3]};
  ASSERT_TRUE(Run(kCmdCut));
  Select(1, 0);
  ASSERT_TRUE(Run(kCmdPaste));
  EXPECT_EQ(Lines()[0], cut[0]);
  EXPECT_EQ(Lines()[1], cut[1]);
}

TEST_F(ScoreEditClipboardTest, TextOfAnotherProgramPastesAsItsItems) {
  // Bare line feeds and no clip header, as another program might write them; the paste still
  // parses the item lines.
  Clipboard().SetFormat(kClipboardFormatText, Bytes("|Note|Dur:8th|Pos:-3\n|Rest|Dur:8th\n"));
  Select(2, 1);
  ASSERT_TRUE(Run(kCmdPaste));
  EXPECT_EQ(Lines()[1], "|Note|Dur:8th|Pos:-3");
  // Only the start of the rest's line is compared, so any fields the writer adds after it are
  // allowed.
  EXPECT_EQ(Lines()[2].rfind("|Rest|Dur:8th", 0), 0u) << Lines()[2];
  EXPECT_EQ(undo.Top(), 1);
}

// Data that gives no items shows "Paste Error" and changes nothing, without an undo entry.
TEST_F(ScoreEditClipboardTest, UnreadableClipboardDataIsAPasteError) {
  // Each case must fail in the same way: PasteClip returns false, shows "Paste Error", leaves the
  // lines, the undo stack and the selection as they were.
  const std::vector<uint8_t> gzip = Gzip("|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:1\r\n");
  struct {
    const char* name;
    std::string_view format;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty text", kClipboardFormatText, {}},
      {"cut gzip", kClipboardFormatScore, {gzip.begin(), gzip.begin() + 12}},
      {"framed clip without items", kClipboardFormatScore,
       Bytes("!TarlowmedeRazadoveClip(2.75,Single)\r\n")},
      {"a bomb", kClipboardFormatScore, Gzip(std::string(kMaxPastedClipBytes + 10, '|'))},
  };
  Select(3, 4);
  const std::vector<std::string> before = Lines();
  for (const auto& c : cases) {
    // Messages are cleared for each case, so each case must give exactly one message of its own.
    host.messages.clear();
    Clipboard().SetFormat(c.format, c.bytes);
    EXPECT_FALSE(PasteClip(*view)) << c.name;
    EXPECT_EQ(host.messages, std::vector<std::string>{"Paste Error"}) << c.name;
    EXPECT_EQ(Lines(), before) << c.name;
    EXPECT_EQ(undo.Top(), 0) << c.name;
    EXPECT_TRUE(view->HasSelection()) << c.name;
  }
}

TEST_F(ScoreEditClipboardTest, PasteIntoANearlyFullStaffIsACapacityError) {
  Select(2, 3);
  ASSERT_TRUE(Run(kCmdCopy));
  // Room for one more item only: the two copied ones do not fit.
  while (HasRoomForClip(Staff(), 2, 0))
    Staff().InsertItem(std::make_unique<TRestNote>(kDurQuarter, 0), Staff().GetLastIndex());
  // The staff was changed directly, not through the view, so the view is relaid out before the
  // lines and the selection are used.
  view->RelayoutShown();
  const std::vector<std::string> before = Lines();
  Select(2, 1);
  // At a bare caret the paste adds two items, one more than fits, so it fails with the capacity
  // message and no undo entry.
  EXPECT_FALSE(PasteClip(*view));
  EXPECT_EQ(host.messages, std::vector<std::string>{"Staff Capacity Test"});
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(undo.Top(), 0);
  // Over a selection of one item the two fit.
  host.messages.clear();
  // Over a one-item selection the paste replaces one item and adds two, a net gain of one, which
  // fits; after it no room remains for even one item.
  Select(2, 2);
  EXPECT_TRUE(PasteClip(*view));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(HasRoomForClip(Staff(), 1, 0));
}

TEST_F(ScoreEditClipboardTest, Enablers) {
  // With only a caret and an empty clipboard, no clipboard command is enabled.
  Select(2, 1);
  for (int id : {kCmdCut, kCmdCopy, kCmdClear, kCmdCopySpecial, kCmdPaste})
    EXPECT_FALSE(view->Commands().IsEnabled(id)) << id;
  Select(2, 3);
  for (int id : {kCmdCut, kCmdCopy, kCmdClear, kCmdCopySpecial})
    EXPECT_TRUE(view->Commands().IsEnabled(id)) << id;
  EXPECT_FALSE(view->Commands().IsEnabled(kCmdPaste));
  // Paste is enabled by the presence of a text format, whatever its content.
  Clipboard().SetFormat(kClipboardFormatText, Bytes("x"));
  EXPECT_TRUE(view->Commands().IsEnabled(kCmdPaste));
  // This SetFormat drops the text, and an image format alone does not enable paste.
  Clipboard().SetFormat("image/png", Bytes("x"));
  EXPECT_FALSE(view->Commands().IsEnabled(kCmdPaste));
  // A view that may not edit offers none of them.
  Clipboard().SetFormat(kClipboardFormatText, Bytes("x"));
  // An inactive view disables all five commands, even with text on the clipboard.
  view->SetActive(false);
  for (int id : {kCmdCut, kCmdCopy, kCmdClear, kCmdCopySpecial, kCmdPaste})
    EXPECT_FALSE(view->Commands().IsEnabled(id)) << id;
}

// The SVG's width and height attributes in millimetres.
double SvgLength(const std::string& svg, const std::string& name) {
  // Looks for the attribute with a leading space and parses the number up to "mm\"". For example,
  // ` width="12.5mm"` gives 12.5. It returns -1 when the attribute or the unit is missing.
  const size_t at = svg.find(" " + name + "=\"");
  if (at == std::string::npos) return -1;
  // Skips the space, the name, '=' and the opening quote.
  const size_t start = at + name.size() + 3;
  const size_t end = svg.find("mm\"", start);
  if (end == std::string::npos) return -1;
  return std::stod(svg.substr(start, end - start));
}

TEST_F(ScoreEditClipboardTest, CopySpecialPutsAnSvgInMillimetresWithItsPng) {
  Select(2, 4);
  // howMuch is the in-memory clipboard's answer to the question copy special asks, here the active
  // staff only.
  Clipboard().howMuch = TCopyHowMuch::kActiveStaff;
  ASSERT_TRUE(Run(kCmdCopySpecial));
  EXPECT_EQ(Clipboard().questions, 1);
  ASSERT_TRUE(Clipboard().HasFormat(kPictureSvgFormat));
  ASSERT_TRUE(Clipboard().HasFormat(kPicturePngFormat));
  const std::vector<uint8_t>& svgBytes = Clipboard().formats[kPictureSvgFormat];
  const std::string svg(svgBytes.begin(), svgBytes.end());
  const auto picture = MakeSelectionPicture(*view, false);
  ASSERT_TRUE(picture);
  const int dpi = ScreenPictureDpi(*view);
  // The SVG size is the picture's pixel size converted at the screen dpi, 25.4 mm per inch.
  EXPECT_NEAR(SvgLength(svg, "width"), picture->widthPx * 25.4 / dpi, 0.01);
  EXPECT_NEAR(SvgLength(svg, "height"), picture->heightPx * 25.4 / dpi, 0.01);
  EXPECT_EQ(picture->heightPx, view->StaffRect(view->ActiveStaffIndex()).height());
  const std::vector<uint8_t>& png = Clipboard().formats[kPicturePngFormat];
  ASSERT_GT(png.size(), 8u);
  // A PNG begins with one byte followed by "PNG".
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  EXPECT_TRUE(host.messages.empty());

  // All open staves: the picture is as high as the shown staves together.
  Clipboard().howMuch = TCopyHowMuch::kAllStaves;
  // Asking for all staves makes the picture span the union of both shown staff rectangles, at the
  // same width.
  const auto all = MakeSelectionPicture(*view, true);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->heightPx, view->StaffRect(0).united(view->StaffRect(1)).height());
  EXPECT_GT(all->heightPx, picture->heightPx);
  EXPECT_EQ(all->widthPx, picture->widthPx);
}

TEST_F(ScoreEditClipboardTest, CopySpecialCancelledLeavesTheClipboard) {
  // Cancelling the question must leave the earlier text in place and add no picture.
  Clipboard().SetFormat(kClipboardFormatText, Bytes("kept"));
  Clipboard().howMuch = TCopyHowMuch::kCancel;
  Select(2, 4);
  Run(kCmdCopySpecial);
  EXPECT_EQ(Clipboard().questions, 1);
  EXPECT_TRUE(Clipboard().HasFormat(kClipboardFormatText));
  EXPECT_FALSE(Clipboard().HasFormat(kPictureSvgFormat));
}

}  // namespace
}  // namespace kvt
