// The manual and the help window: every topic the program can ask for has its page, the Help
// commands open their pages, F1 and the Help button of a dialog open the dialog's page, and the
// window goes back and forward.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <set>

#include "app/dialogs/base/app_dialog.h"
#include "app/dialogs/user_objects/usage_tips.h"
#include "app/editor/edit_key_table.h"
#include "app/shell/app_folders.h"
#include "app/shell/help_topics.h"
#include "app/shell/help_window.h"
#include "app/shell/keyboard_reference.h"
#include "app/shell/main_frame.h"
#include "app/shell/tarlowmede_app.h"
#include "tests/tools/when_modal.h"
#include "tools/command_table.h"
#include "tools/kv_dlg_base.h"

namespace kvt {
namespace {

class HelpManualTest : public ::testing::Test {
protected:
  void SetUp() override {
    app = TTarlowmedeApp::Running();
    ASSERT_NE(app, nullptr);
    frame = &app->InitMainWindow();
    folder = HelpFolder(GetProgramDataFolder());
    ASSERT_FALSE(folder.empty()) << "the manual is missing from " << GetProgramDataFolder();
    index = THelpIndex::Read(folder);
  }
  void TearDown() override {
    if (THelpWindow* window = app->HelpWindow()) window->close();
  }

  // The page that shows `topic`: the contents page for the contents topic.
  std::string PageOfTopic(int topic) const {
    return topic == kHelpContentsTopic ? std::string(kHelpContentsPage)
                                       : index.PageOf(HelpTopicAnchor(topic));
  }
  // Every command id of the frame's menus, submenus included.
  std::set<int32_t> MenuCommands() const {
    std::set<int32_t> ids;
    std::vector<QMenu*> menus;
    for (QAction* action : frame->menuBar()->actions())
      if (action->menu() != nullptr) menus.push_back(action->menu());
    while (!menus.empty()) {
      QMenu* menu = menus.back();
      menus.pop_back();
      emit menu->aboutToShow();  // menus filled when they open fill now
      for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr) menus.push_back(action->menu());
        else if (const int32_t id = app->Commands().ActionId(action); id != 0) ids.insert(id);
      }
    }
    return ids;
  }
  QString ShownTitle() const {
    THelpWindow* window = app->HelpWindow();
    return window != nullptr && window->isVisible() ? window->windowTitle() : QString();
  }

  TTarlowmedeApp* app = nullptr;
  TTarlowmedeFrame* frame = nullptr;
  std::string folder;
  THelpIndex index;
};

TEST_F(HelpManualTest, EveryMenuCommandHasItsPage) {
  const std::set<int32_t> ids = MenuCommands();
  EXPECT_GT(ids.size(), 100u);
  for (const int32_t id : ids) {
    const int topic = GetDialogHelpTopic(id);
    EXPECT_FALSE(PageOfTopic(topic).empty())
        << "command " << id << " " << app->Commands().Action(id)->text().toStdString();
  }
}

// A command's topic is headed by its menu text (without the mnemonic and the key), so the
// manual names each command as the menu does. Commands that share one entry (the note-head
// shapes, the selectors) have no heading of their own.
TEST_F(HelpManualTest, EveryMenuCommandIsHeadedByItsMenuText) {
  for (const int32_t id : MenuCommands()) {
    const std::string heading = index.HeadingOf(HelpTopicAnchor(id));
    if (GetDialogHelpTopic(id) != id || heading.empty()) continue;
    QString text = app->Commands().Action(id)->text();
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) text.truncate(tab);
    text.remove(QLatin1Char('&'));
    EXPECT_EQ(heading, text.toStdString()) << "command " << id;
  }
}

TEST_F(HelpManualTest, EveryKeyedCommandHasItsPage) {
  for (const TKeyBinding& binding : EditKeyBindings())
    EXPECT_FALSE(PageOfTopic(GetDialogHelpTopic(binding.id)).empty())
        << binding.keys << " runs " << binding.id;
}

// Every dialog, tab and page of the program by its resource id: F1 asks for its topic.
TEST_F(HelpManualTest, EveryDialogHasItsPage) {
  const int dialogs[] = {
      0,     15,    26,    38,    50,    66,    73,    160,   166,   204,   221,   528,   529,
      530,   531,   532,   534,   535,   536,   537,   538,   539,   540,   541,   542,   544,
      545,   546,   547,   548,   549,   550,   555,   556,   557,   558,   559,   560,   561,
      563,   564,   565,   566,   567,   568,   569,   571,   572,   573,   574,   575,   581,
      582,   583,   585,   586,   587,   588,   589,   590,   591,   592,   593,   594,   595,
      596,   597,   598,   600,   601,   602,   604,   607,   615,   616,   617,   618,   619,
      620,   622,   623,   624,   632,   633,   634,   640,   641,   642,   643,   644,   16390,
      16391,
  };
  for (const int id : dialogs)
    EXPECT_FALSE(PageOfTopic(GetDialogHelpTopic(id)).empty()) << "dialog " << id;
}

// The usage tips name their topics by anchor.
TEST_F(HelpManualTest, EveryUsageTipTopicHasItsPage) {
  TUsageTips tips;
  tips.Load(GetProgramDataFolder() + "/" + kUsageTipsFile);
  int named = 0;
  for (int n = 1; n <= tips.Count(); ++n) {
    const std::string topic = tips.Tip(n).helpTopic;
    if (topic.empty()) continue;
    ++named;
    EXPECT_FALSE(index.PageOf(topic).empty()) << "tip " << n << " help=" << topic;
  }
  EXPECT_GT(named, 0);
}

// A tip that names a menu item ("Menu > Item") names one the menu has, as the menu spells it.
TEST_F(HelpManualTest, UsageTipsNameTheMenuItemsAsTheMenusShowThem) {
  TUsageTips tips;
  tips.Load(GetProgramDataFolder() + "/" + kUsageTipsFile);
  const QRegularExpression path(QStringLiteral("(\\w+) > ([^,\\r\\n]+)"));
  int named = 0;
  for (int n = 1; n <= tips.Count(); ++n) {
    const QString text = QString::fromStdString(tips.Tip(n).text);
    for (const QRegularExpressionMatch& match : path.globalMatch(text)) {
      ++named;
      QStringList items;
      for (QAction* title : frame->menuBar()->actions()) {
        if (title->menu() == nullptr || title->text().remove(QLatin1Char('&')) != match.captured(1))
          continue;
        emit title->menu()->aboutToShow();
        for (QAction* item : title->menu()->actions())
          items << item->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
      }
      EXPECT_TRUE(items.contains(match.captured(2).trimmed()))
          << "tip " << n << ": " << match.captured(0).toStdString() << " in "
          << items.join(QStringLiteral(" | ")).toStdString();
    }
  }
  EXPECT_GT(named, 0);
}

TEST_F(HelpManualTest, HelpCommandsOpenTheirPages) {
  const struct {
    int32_t command;
    const char* title;
  } cases[] = {{192, "Help - Contents"},
               {193, "Help - Command Reference"},
               {195, "Help - Getting Started"},
               {206, "Help - Keyboard Reference"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(app->Commands().IsEnabled(c.command)) << c.command;
    ASSERT_TRUE(app->Commands().Execute(c.command)) << c.command;
    EXPECT_EQ(ShownTitle().toStdString(), c.title) << c.command;
  }
}

TEST_F(HelpManualTest, KeyboardReferenceListsEveryKeyWithItsCommand) {
  const QString html = KeyboardReferenceHtml(index);
  for (const TKeyBinding& binding : EditKeyBindings()) {
    const std::string anchor = HelpTopicAnchor(GetDialogHelpTopic(binding.id));
    const QString row = QStringLiteral("<tr><td><b>%1</b></td><td><a href=\"%2#%3\">")
                            .arg(QString::fromStdString(binding.keys).toHtmlEscaped(),
                                 QString::fromStdString(PageOfTopic(GetDialogHelpTopic(binding.id))),
                                 QString::fromStdString(anchor));
    EXPECT_TRUE(html.contains(row)) << row.toStdString();
  }
  // Named by the menu, else by the manual: no command is left as a bare number.
  EXPECT_FALSE(html.contains(QStringLiteral(">Command "))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("<b>Ctrl+N</b></td><td><a href=\"menu_file.html#topic2\">New...</a>")));
}

TEST_F(HelpManualTest, WindowGoesBackAndForwardAndFallsBackToContents) {
  ASSERT_TRUE(app->ShowHelpTopic(16));
  THelpWindow* window = app->HelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(ShownTitle(), QStringLiteral("Help - File Menu"));
  EXPECT_EQ(window->Browser().source().fragment(), QStringLiteral("topic16"));
  // A link of the page to another page.
  window->Browser().setSource(window->Browser().source().resolved(QUrl("commands.html")));
  EXPECT_EQ(ShownTitle(), QStringLiteral("Help - Command Reference"));
  window->Browser().backward();
  EXPECT_EQ(ShownTitle(), QStringLiteral("Help - File Menu"));
  window->Browser().forward();
  EXPECT_EQ(ShownTitle(), QStringLiteral("Help - Command Reference"));
  // A topic no page holds shows the contents rather than nothing.
  ASSERT_TRUE(app->ShowHelpTopic(99999));
  EXPECT_EQ(ShownTitle(), QStringLiteral("Help - Contents"));
}

// Escape in the page a user reads, or on the window's buttons, closes Help.
TEST_F(HelpManualTest, EscapeClosesTheWindow) {
  ASSERT_TRUE(app->ShowHelpTopic(16));
  THelpWindow* window = app->HelpWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  QTest::keyClick(&window->Browser(), Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->IsClosed());
  ASSERT_TRUE(app->ShowHelpTopic(16));
  QPushButton* contents = nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("&Contents")) contents = button;
  ASSERT_NE(contents, nullptr);
  QTest::keyClick(contents, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

// F1 and the Help button of a running dialog open the dialog's page in a help window that
// takes input while the dialog runs, and that stays open after it.
TEST_F(HelpManualTest, F1AndHelpButtonOfADialogOpenItsPage) {
  for (const bool button : {false, true}) {
    TKVTAppDialog dialog(frame, 532);
    auto* help = new QPushButton(QStringLiteral("Help"), &dialog);
    dialog.SetControlId(help, kHelpButtonId);
    QString title;
    bool helpTakesInput = false;
    test::WhenModal<TKVTAppDialog>([&](TKVTAppDialog& shown) {
      if (button)
        help->click();
      else
        QTest::keyClick(&shown, Qt::Key_F1);
      title = ShownTitle();
      // A modal dialog blocks input to every window but its own.
      helpTakesInput = app->HelpWindow() != nullptr && app->HelpWindow()->parentWidget() == &shown;
      shown.reject();
    });
    dialog.exec();
    EXPECT_EQ(title.toStdString(), "Help - File Menu") << (button ? "Help button" : "F1");
    EXPECT_EQ(app->HelpWindow()->Browser().source().fragment(), QStringLiteral("topic16"));
    EXPECT_TRUE(helpTakesInput);
    EXPECT_EQ(app->HelpWindow()->parentWidget(), frame) << "back with the frame after the dialog";
    EXPECT_TRUE(app->HelpWindow()->isVisible());
  }
}

// F1 on a highlighted item of an open menu opens that command's page and closes the menu.
TEST_F(HelpManualTest, F1OnAMenuItemOpensItsCommandPage) {
  QMenu* fileMenu = nullptr;
  for (QAction* action : frame->menuBar()->actions())
    if (action->text() == QStringLiteral("&File")) fileMenu = action->menu();
  ASSERT_NE(fileMenu, nullptr);
  QAction* backup = app->Commands().Action(56);
  fileMenu->popup(QPoint(0, 0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fileMenu));
  fileMenu->setActiveAction(backup);
  QTest::keyClick(fileMenu, Qt::Key_F1);
  EXPECT_FALSE(fileMenu->isVisible());
  EXPECT_EQ(ShownTitle(), QStringLiteral("Help - File Menu"));
  EXPECT_EQ(app->HelpWindow()->Browser().source().fragment(), QStringLiteral("topic56"));
}

}  // namespace
}  // namespace kvt
