// The User page's layout and help: its parameter rows in proportion inside their box, the
// page scrolling when they run past it, and F1 showing a parameter's or the type's help from
// the plug-in in the page's balloon, hidden again by the next key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <map>

#include "app/dialogs/properties/prop_user_page_window.h"
#include "app/dialogs/properties/user_param_rows.h"
#include "tests/app/dialogs/properties/user_page_fixture.h"
#include "tools/balloon_alert.h"
#include "tools/combo_box.h"

namespace kvt {
namespace {

TEST(UserParamRows, KeepTheirProportions) {
  using K = TUserRowKind;
  const TUserRowsLayout layout =
      LayOutUserRows({K::kList, K::kCheck, K::kNumber, K::kOther}, 400, 21, 10);
  // A row: 21 + 7; labels from 14 over 100; 272 left for the fields.
  EXPECT_EQ(layout.rowHeight, 28);
  struct TCase {
    int x, width;
  } fields[] = {{114, 136}, {114, 272}, {114, 90}, {114, 272}};
  for (size_t i = 0; i < 4; ++i) {
    const TUserRowPlace& row = layout.rows[i];
    EXPECT_EQ(row.label.x, 14);
    EXPECT_EQ(row.label.width, 100);
    EXPECT_EQ(row.field.x, fields[i].x) << i;
    EXPECT_EQ(row.field.width, fields[i].width) << i;
    EXPECT_EQ(row.field.y, 10 + 28 * static_cast<int>(i) + 3) << i;
    EXPECT_EQ(row.field.height, 21);
  }
  EXPECT_EQ(layout.boxHeight, 10 + 4 * 28 + 14);
  // Too narrow for its margins: no negative widths.
  for (const TUserRowPlace& row : LayOutUserRows({K::kOther}, 20, 21, 0).rows)
    EXPECT_EQ(row.field.width, 0);
}

class PropUserPageHelpTest : public PropUserPageTest {
protected:
  void SetUp() override {
    PropUserPageTest::SetUp();
    settings.userHelp = [this](const std::string& type, const std::string& section) {
      asked.emplace_back(type + "/" + section);
      const auto at = helps.find(section);
      return at != helps.end() ? at->second : std::string();
    };
  }
  static TNtnPropUserPage& Page(TNtnPropertyDlg& dialog) {
    dialog.SelectPageById(TNtnPropPageIds::kUser);
    return *dynamic_cast<TNtnPropUserPage*>(dialog.PageById(TNtnPropPageIds::kUser));
  }
  // F1 with the focus on the control, as the user presses it.
  static void HelpOn(QWidget* control) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_F1);
  }
  static QPoint BalloonSpot(QWidget* control, QPoint spot) { return control->mapToGlobal(spot); }

  std::map<std::string, std::string> helps{{"", "A box <b>round</b> a caption."},
                                           {"Count", "How many."},
                                           {"On", "Whether it is on."}};
  std::vector<std::string> asked;
};

TEST_F(PropUserPageHelpTest, F1ShowsTheFieldsHelpAtItsLeftHalf) {
  Object("Box", {});
  ASSERT_FALSE(Run([](TNtnPropertyDlg& dialog) {
    TNtnPropUserPage& page = Page(dialog);
    TBalloonAlert* balloon = page.HelpBalloon();
    ASSERT_NE(balloon, nullptr);
    QWidget* count = page.Control(203);
    HelpOn(count);
    ASSERT_TRUE(balloon->IsShowing());
    EXPECT_EQ(balloon->BodyText(), "How many.");
    EXPECT_EQ(balloon->pos(),
              BalloonSpot(count, QPoint(count->width() / 4, count->height() / 2)));
    // A check box: its height in from its left edge.
    QWidget* on = page.Control(202);
    HelpOn(on);
    EXPECT_EQ(balloon->BodyText(), "Whether it is on.");
    EXPECT_EQ(balloon->pos(), BalloonSpot(on, QPoint(on->height(), on->height() / 2)));
    // Elsewhere on the page: the type's help, as plain text.
    HelpOn(page.Control(102));
    EXPECT_EQ(balloon->BodyText(), "A box <b>round</b> a caption.");
    // A parameter without help shows nothing.
    HelpOn(page.Control(200));
    EXPECT_FALSE(balloon->IsShowing());
    // Escape only hides the balloon; the next one cancels the dialog.
    HelpOn(page.Control(203));
    ASSERT_TRUE(balloon->IsShowing());
    QTest::keyClick(page.Control(203), Qt::Key_Escape);
    EXPECT_FALSE(balloon->IsShowing());
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(page.Control(203), Qt::Key_Escape);
  }));
  EXPECT_EQ(asked, (std::vector<std::string>{"Box/Count", "Box/On", "Box/", "Box/Title",
                                             "Box/Count"}));
}

TEST_F(PropUserPageHelpTest, TypesThatDifferHaveNoHelp) {
  Object("Box", {});
  Object("Other", {});
  ASSERT_FALSE(Run([](TNtnPropertyDlg& dialog) {
    TNtnPropUserPage& page = Page(dialog);
    HelpOn(page.Control(203));
    HelpOn(page.Control(102));
    EXPECT_FALSE(page.HelpBalloon()->IsShowing());
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
  }));
  EXPECT_TRUE(asked.empty());
}

TEST_F(PropUserPageHelpTest, ManyRowsScrollThePageAndTheWheelScrollsIt) {
  std::string spec = "return { spec = {\n";
  for (int i = 0; i < 16; ++i)
    spec += "{ id = 'P" + std::to_string(i) + "', type = '" +
            (i % 2 ? "enum', list = { 'a', 'b' }, default = 'a'" : "text'") + " },\n";
  plugins->LoadTypeText("Tall", spec + "} }", "1");
  Object("Tall", {});
  ASSERT_FALSE(Run([](TNtnPropertyDlg& dialog) {
    TNtnPropUserPage& page = Page(dialog);
    auto* box = dynamic_cast<QGroupBox*>(page.Control(kUserParamBoxId));
    ASSERT_NE(box, nullptr);
    const QWidget* last = page.Control(kUserParamFirstId + 15);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->parentWidget(), box);
    EXPECT_LE(last->geometry().bottom(), box->height()) << "the box holds every row";
    QScrollBar* bar = page.Scroller()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "sixteen rows run past the page";
    // A list is half as wide as a text field.
    const int text = page.Control(kUserParamFirstId)->width();
    EXPECT_NEAR(page.Control(kUserParamFirstId + 1)->width(), text / 2, 1);
    // The wheel over a list without the focus scrolls the page and leaves the list alone.
    auto* list = dynamic_cast<TKRVComboBox*>(page.Control(kUserParamFirstId + 1));
    ASSERT_NE(list, nullptr);
    page.Control(kUserParamFirstId)->setFocus();
    const int index = list->currentIndex();
    const QPointF at(list->width() / 2.0, list->height() / 2.0);
    QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_GT(bar->value(), 0);
    EXPECT_EQ(list->currentIndex(), index);
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
  }));
}

}  // namespace
}  // namespace kvt
