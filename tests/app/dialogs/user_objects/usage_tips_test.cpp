// The usage tips: the tips file read into tips, wrapping steps, and the dialog walking them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "app/dialogs/user_objects/usage_tips_dialog.h"

namespace kvt {
namespace {

// Text before the first "!newtip" is dropped, and LF and CRLF line ends are mixed on purpose.
// "help=userobjects" sets the second tip's topic while the word after it is ignored. The final
// mark with nothing after it still makes a third, empty tip.
constexpr char kTipsText[] =
    "ignored before the first mark\r\n"
    "!newtip\r\n"
    "First <b>tip</b>,\r\n"
    "two lines.\r\n"
    "\r\n"
    "!newtip help=userobjects extra\n"
    "Second tip.\n"
    "!newtip\n";

TEST(UsageTips, FileSplitsIntoTipsWithTheirTopics) {
  TUsageTips tips;
  tips.LoadText(kTipsText);
  ASSERT_EQ(tips.Count(), 3);
  // Tips are numbered from 1. The line break inside a tip stays as CRLF, the blank line that ends
  // it is dropped, and a mark without "help=" leaves the topic empty.
  EXPECT_EQ(tips.Tip(1), (TUsageTip{"First <b>tip</b>,\r\ntwo lines.", ""}));
  EXPECT_EQ(tips.Tip(2), (TUsageTip{"Second tip.", "userobjects"}));
  EXPECT_EQ(tips.Tip(3), TUsageTip{});
  // An index past Count() gives an empty tip rather than failing.
  EXPECT_EQ(tips.Tip(4), TUsageTip{});

  struct TStep {
    int current, delta, expected;
  } steps[] = {{1, 1, 2}, {3, 1, 1}, {1, -1, 3}, {0, 1, 1}, {0, 0, 3}, {-5, 1, 3}, {99, 1, 1}};
  for (const TStep& s : steps)
    EXPECT_EQ(tips.Step(s.current, s.delta), s.expected) << s.current << " " << s.delta;

  TUsageTips none;
  // A file that cannot be read leaves no tips, and Tip still answers with an empty tip.
  none.Load("/nonexistent/kvt2tips.tip");
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.Tip(1).text, "");
}

TEST(UsageTips, DialogWalksTheTipsAsPlainText) {
  TUsageTips tips;
  tips.LoadText(kTipsText);
  std::vector<std::string> opened;
  // The dialog opens on tip 1 with show-on-startup set, and More Info hands the current tip's
  // topic to the callback.
  TUsageTipsDialog dialog(nullptr, tips, {1, true},
                          [&](const std::string& topic) { opened.push_back(topic); });
  auto* text = dialog.findChild<QLabel*>();
  auto& back = *static_cast<QPushButton*>(dialog.Control(TUsageTipsDialog::kBackId));
  auto& next = *static_cast<QPushButton*>(dialog.Control(TUsageTipsDialog::kNextId));
  auto& more = *static_cast<QPushButton*>(dialog.Control(TUsageTipsDialog::kMoreInfoId));
  ASSERT_NE(text, nullptr);
  // Plain text, so the tip's "<b>" shows as written and is not rendered.
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  EXPECT_TRUE(text->text().startsWith(QStringLiteral("First <b>tip</b>")));
  // Tip 1 has no topic, so More Info is hidden.
  EXPECT_TRUE(more.isHidden());
  back.click();  // the first tip's previous is the last
  EXPECT_EQ(dialog.Choice().tip, 3);
  // Tip 3 back to tip 2, which has a topic, so More Info appears.
  back.click();
  EXPECT_FALSE(more.isHidden());
  more.click();
  EXPECT_EQ(opened, (std::vector<std::string>{"userobjects"}));
  // Tip 2 to 3, then 3 wraps to 1.
  next.click();
  next.click();
  EXPECT_EQ(dialog.Choice().tip, 1);
  static_cast<QCheckBox*>(dialog.Control(TUsageTipsDialog::kShowOnStartupId))->setChecked(false);
  // Choice reads the current tip and the check box as they stand.
  EXPECT_EQ(dialog.Choice(), (TUsageTipsChoice{1, false}));
}

}  // namespace
}  // namespace kvt
