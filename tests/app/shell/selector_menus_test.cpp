// The selector menus: the sixteen built-in selectors, user selector files in the Config folder,
// the accelerators of their titles, the popup that shows them, and inserting through them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/options/folders_options_page.h"
#include "app/dialogs/options/options_dialog.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/editor/undo_action_mgr.h"
#include "app/editor/undo_menu_text.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/url_opener.h"
#include "app/shell/file_services.h"
#include "app/shell/main_frame.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/selector_edit.h"
#include "app/shell/selector_menu.h"
#include "app/shell/selector_popup.h"
#include "app/shell/selector_set.h"
#include "app/shell/tarlowmede_app.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/files/score_load_result.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/music_font_loader.h"
#include "tests/app/editor/scripted_edit_dialogs.h"
#include "tests/tools/when_modal.h"
#include "tests/app/shell/scripted_file_dialogs.h"
#include "tests/tools/recording_message_box.h"
#include "tests/utils/temp_folder.h"
#include "tools/command_table.h"
#include "utils/flat_ram_stream.h"

namespace kvt {
namespace {

std::unique_ptr<TMusicScore> SelectorScoreFromText(const std::string& lines) {
  std::string text = "!TarlowmedeRazadove(2.75)\r\n" + lines + "!TarlowmedeRazadove-End\r\n";
  const int size = static_cast<int>(text.size());
  TKRVFlatRamStream stream(text.data(), size, size);
  return ReadScoreText(stream, TServices{}).score;
}

std::string SelectorTitleLine(const char* title) {
  return std::string("|SongInfo|Title:\"") + title + "\"\r\n";
}

std::string SelectorStaffLine(const char* name, const char* group) {
  return std::string("|AddStaff|Name:\"") + name + "\"|Group:\"" + group + "\"\r\n";
}

// Writes a selector file of the id into the folder.
void WriteSelectorFile(const TTempFolder& folder, int id, const std::string& lines) {
  const std::unique_ptr<TMusicScore> score = SelectorScoreFromText(lines);
  ASSERT_NE(score, nullptr);
  ASSERT_TRUE(WriteScoreToFile((folder / SelectorFileName(id)).c_str(), true, *score));
}

TSelectorSet& BuiltIns() {
  static TSelectorSet set;
  static bool loaded = false;
  if (!loaded) {
    // The program loads the music font at start; the menus measure and draw with it.
    EXPECT_TRUE(LoadMusicFont());
    std::vector<std::string> problems;
    set.Load("", BuiltInSelectorFolder(), problems);
    EXPECT_TRUE(problems.empty());
    loaded = true;
  }
  return set;
}

// Whether drawing the item changed any pixel of the paper.
bool DrawsSomething(TKVTMenuSelector& menu, const TSelectorMenuItem& item) {
  const int width = std::max(1, item.renderWidth);
  const int height = std::max(1, item.height);
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    menu.DrawStaff(painter, item, QRect(0, 0, width, height), Qt::black, Qt::white);
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (image.pixel(x, y) != QColor(Qt::white).rgb()) return true;
    }
  }
  return false;
}

// The editing view's source for one selector: the set's score, the entry the test picks.
class TPickedSelectorSource final : public TSelectorSource {
public:
  explicit TPickedSelectorSource(const TSelectorSet& set) : set(set) {}
  const TMusicScore* SelectorScore(int command) const override {
    return set.SelectorScore(command);
  }
  int ChooseStaff(QWidget*, int) const override { return staff; }
  int AcceleratorCommand(char16_t) const override { return 0; }
  int staff = -1;

private:
  const TSelectorSet& set;
};

class BuiltInSelectorTest : public ::testing::TestWithParam<int> {};

// Every built-in selector has a title with its accelerator, several entries in columns by
// group, a rendering of each, and each entry inserts the items its staff shows, whole.
TEST_P(BuiltInSelectorTest, ShowsAndInsertsEachEntry) {
  const int id = GetParam();
  TKVTMenuSelector* menu = BuiltIns().GetSelectorMenu(id);
  ASSERT_NE(menu, nullptr);
  const std::u16string& title = menu->Title();
  const size_t amp = title.find(u'&');
  ASSERT_NE(amp, std::u16string::npos) << id;
  EXPECT_EQ(menu->Accelerator(), title[amp + 1]);
  EXPECT_FALSE(menu->IsSingleChoice());

  TPickedSelectorSource source(BuiltIns());
  test::TScriptedEditDialogs dialogs;  // "..." entries: the property dialog answers OK
  TNullScoreEditHost host;
  host.selectors = &source;
  host.dialogs = &dialogs;
  int entries = 0;
  for (const TSelectorMenuItem& item : menu->Items()) {
    if (item.id == 0) continue;
    ++entries;
    SCOPED_TRACE(QString::fromStdU16String(item.text).toStdString());
    EXPECT_FALSE(item.text.empty());
    EXPECT_GT(item.renderWidth, 0);
    EXPECT_GT(item.height, 0);
    EXPECT_TRUE(DrawsSomething(*menu, item));

    const TMusicStaff& shown = *menu->GetChoiceStaff(item.id);
    std::unique_ptr<TMusicScore> score =
        SelectorScoreFromText(SelectorStaffLine("Target", "Standard") + "|Clef|Type:Treble\r\n");
    ASSERT_NE(score, nullptr);
    TUndoActionMgr undo(10, 64);
    TScoreEdit view(nullptr, *score, undo, host);
    view.resize(900, 400);
    view.SetActive(true);
    const TMusicStaff& target = *score->GetStaff(0);
    const int at = view.Caret().caret;
    const int before = target.GetItemCount();
    source.staff = item.id - 1;
    ASSERT_TRUE(view.ExecuteCommand(id));
    // The authored selectors hold no bar lines or page texts: every item is inserted.
    const int inserted = target.GetItemCount() - before;
    ASSERT_EQ(inserted, shown.GetItemCount() - 2);
    for (int i = 0; i < inserted; ++i)
      EXPECT_EQ(target.GetItem(at + i)->GetType(), shown.GetItem(1 + i)->GetType());
    EXPECT_EQ(undo.PeekUndo(0).command, id);
  }
  EXPECT_GE(entries, 3);
  // Items after the first group start new columns, one per group.
  int columns = 0;
  for (const TSelectorMenuItem& item : menu->Items()) columns += item.newColumn ? 1 : 0;
  EXPECT_EQ(columns, menu->Items().back().group);
}

INSTANTIATE_TEST_SUITE_P(All, BuiltInSelectorTest,
                         ::testing::Range(kCmdFirstSelector, kCmdLastSelector + 1));

TEST(SelectorSetTest, ConfigFilesReplaceTheBuiltInOnesAndBrokenOnesAreReported) {
  TTempFolder config;
  WriteSelectorFile(config, 256,
                    SelectorTitleLine("My &Clefs") + SelectorStaffLine("Bass", "A") +
                        "|Clef|Type:Bass\r\n" + SelectorStaffLine("Alto", "A") +
                        "|Clef|Type:Alto\r\n");
  TTempFolder::WriteFile(config / SelectorFileName(257), "not a score");
  TSelectorSet set;
  std::vector<std::string> problems;
  set.Load(config.Path(), BuiltInSelectorFolder(), problems);
  ASSERT_NE(set.GetSelectorMenu(256), nullptr);
  EXPECT_EQ(set.GetSelectorMenu(256)->Title(), u"My &Clefs");
  EXPECT_EQ(set.GetSelectorMenu(256)->GetChoiceCount(), 2);
  // The broken file is named, and the built-in selector stands in for it.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("101.kvt"), std::string::npos);
  ASSERT_NE(set.GetSelectorMenu(257), nullptr);
  EXPECT_EQ(set.GetSelectorMenu(257)->Title(), BuiltIns().GetSelectorMenu(257)->Title());

  // Without built-in scores, ids without a file stay empty; ids outside the range have none.
  set.Load(config.Path(), "", problems);
  EXPECT_NE(set.GetSelectorMenu(256), nullptr);
  EXPECT_EQ(set.GetSelectorMenu(258), nullptr);
  EXPECT_EQ(set.SelectorScore(258), nullptr);
  EXPECT_EQ(set.GetSelectorMenu(255), nullptr);
  EXPECT_EQ(set.GetSelectorMenu(272), nullptr);
  EXPECT_EQ(set.ChooseStaff(nullptr, 258), -1);
}

struct TAcceleratorCase {
  const char* title;
  char16_t typed;
  bool runs;
};

class SelectorAcceleratorTest : public ::testing::TestWithParam<TAcceleratorCase> {};

TEST_P(SelectorAcceleratorTest, TitleMarksTheKey) {
  TTempFolder config;
  WriteSelectorFile(config, 260,
                    SelectorTitleLine(GetParam().title) + SelectorStaffLine("One", "A") +
                        "|Clef|Type:Bass\r\n" + SelectorStaffLine("Two", "A") +
                        "|Clef|Type:Alto\r\n");
  TSelectorSet set;
  std::vector<std::string> problems;
  set.Load(config.Path(), "", problems);
  EXPECT_EQ(set.AcceleratorCommand(GetParam().typed), GetParam().runs ? 260 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectorAcceleratorTest,
                         ::testing::Values(TAcceleratorCase{"&Clefs", u'C', true},
                                           TAcceleratorCase{"&Clefs", u'c', true},
                                           TAcceleratorCase{"Cle&fs", u'f', true},
                                           TAcceleratorCase{"Clefs", u'C', false},
                                           TAcceleratorCase{"Clefs &", u' ', false},
                                           TAcceleratorCase{"A && B", u'&', false},
                                           TAcceleratorCase{"A && B", u' ', false},
                                           TAcceleratorCase{"&Clefs", u'l', false}));

// Hidden staves are material, not choices; a selector of one choice inserts without a menu.
TEST(SelectorMenuTest, ChoicesLeaveOutTheHiddenGroup) {
  TKVTMenuSelector hidden(
      SelectorScoreFromText(SelectorTitleLine("&Hidden") + SelectorStaffLine("a", "_") +
                            "|Clef|Type:Bass\r\n" + SelectorStaffLine("b", "_")));
  EXPECT_EQ(hidden.GetChoiceCount(), 0);
  EXPECT_EQ(hidden.GetFirstChoiceIndex(), 0);
  EXPECT_EQ(hidden.GetFirstHiddenIndex(), 1);
  EXPECT_TRUE(hidden.Items().empty());
  EXPECT_TRUE(hidden.IsSingleChoice());

  TKVTMenuSelector single(
      SelectorScoreFromText(SelectorTitleLine("&One") + SelectorStaffLine("h", "_") +
                            SelectorStaffLine("Only", "A") + "|Clef|Type:Bass\r\n"));
  EXPECT_EQ(single.GetChoiceCount(), 1);
  EXPECT_EQ(single.GetFirstChoiceIndex(), 2);
  EXPECT_TRUE(single.IsSingleChoice());
  ASSERT_EQ(single.Items().size(), 1u);
  EXPECT_EQ(single.Items()[0].id, 2);
  EXPECT_EQ(single.GetChoiceStaff(2)->GetName(), std::u16string(u"Only"));
  EXPECT_EQ(single.GetChoiceStaff(0), nullptr);
  EXPECT_EQ(single.GetChoiceStaff(3), nullptr);
}

// Runs `steps` on the popup once it is shown.
void WhenPopupShown(std::function<void(TSelectorPopup&)> steps) {
  QTimer::singleShot(0, [steps] {
    auto* popup = dynamic_cast<TSelectorPopup*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    steps(*popup);
  });
}

class SelectorPopupTest : public ::testing::Test {
protected:
  SelectorPopupTest()
      : menu(SelectorScoreFromText(SelectorTitleLine("&Two") + SelectorStaffLine("Bass", "Left") +
                                   "|Clef|Type:Bass\r\n" + SelectorStaffLine("---", "Left") +
                                   SelectorStaffLine("Hidden", "_") +
                                   SelectorStaffLine("Alto", "Left") + "|Clef|Type:Alto\r\n" +
                                   SelectorStaffLine("Tenor", "Right") + "|Clef|Type:Tenor\r\n")) {}
  TKVTMenuSelector menu;
};

// Each shown rendering keeps clear of its item's edges: the built-in selectors' pictures do not
// touch the item above, below or beside them.
TEST(SelectorPopupRoomTest, RenderingsKeepClearOfTheirItemsEdges) {
  for (int id = kCmdFirstSelector; id <= kCmdLastSelector; ++id) {
    TKVTMenuSelector* menu = BuiltIns().GetSelectorMenu(id);
    ASSERT_NE(menu, nullptr);
    TSelectorPopup popup(*menu, nullptr);
    QImage shown;
    WhenPopupShown([&shown](TSelectorPopup& open) {
      shown = open.grab().toImage();
      QTest::keyClick(&open, Qt::Key_Escape);
    });
    popup.Exec(QPoint(0, 0));
    ASSERT_FALSE(shown.isNull());
    for (const TSelectorMenuItem& item : menu->Items()) {
      if (item.id <= 0) continue;
      const QRect cell = popup.ItemRect(item.id);
      QRect ink;
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
          if (qGray(shown.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
      SCOPED_TRACE(QString::fromStdU16String(item.text).toStdString());
      ASSERT_FALSE(ink.isEmpty());
      EXPECT_GE(ink.left() - cell.left(), 4);
      EXPECT_GE(ink.top() - cell.top(), 4);
      EXPECT_GE(cell.bottom() - ink.bottom(), 4);
    }
  }
}

// Groups stand side by side, a group's items and separators one below the other.
TEST_F(SelectorPopupTest, GroupsAreColumns) {
  TSelectorPopup popup(menu, nullptr);
  const QRect bass = popup.ItemRect(1);
  const QRect alto = popup.ItemRect(4);
  const QRect tenor = popup.ItemRect(5);
  EXPECT_TRUE(popup.ItemRect(3).isEmpty());  // hidden
  EXPECT_EQ(alto.left(), bass.left());
  EXPECT_GT(alto.top(), bass.bottom() + 1);  // the separator's row lies between
  EXPECT_GT(tenor.left(), bass.right());
  EXPECT_EQ(tenor.top(), 0);
  EXPECT_TRUE(popup.rect().contains(tenor));
}

TEST_F(SelectorPopupTest, ClickAndKeysChooseEscapeChoosesNothing) {
  TSelectorPopup popup(menu, nullptr);
  WhenPopupShown([](TSelectorPopup& shown) {
    QTest::mouseMove(&shown, shown.ItemRect(4).center());
    EXPECT_EQ(shown.HighlightedId(), 4);
    QTest::mouseClick(&shown, Qt::LeftButton, {}, shown.ItemRect(4).center());
  });
  EXPECT_EQ(popup.Exec(QPoint(10, 10)), 4);
  EXPECT_FALSE(popup.isVisible());

  // Down from nothing takes the first item; the next Down passes over the separator.
  WhenPopupShown([](TSelectorPopup& shown) {
    QTest::keyClick(&shown, Qt::Key_Down);
    QTest::keyClick(&shown, Qt::Key_Down);
    EXPECT_EQ(shown.HighlightedId(), 4);
    QTest::keyClick(&shown, Qt::Key_Right);
    EXPECT_EQ(shown.HighlightedId(), 5);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  EXPECT_EQ(popup.Exec(QPoint(10, 10)), 5);

  WhenPopupShown([](TSelectorPopup& shown) {
    QTest::keyClick(&shown, Qt::Key_Down);
    QTest::keyClick(&shown, Qt::Key_Escape);
  });
  EXPECT_EQ(popup.Exec(QPoint(10, 10)), 0);
}

// A selector longer than the screen is tall (the dynamics) goes on in further columns and
// stays on the screen.
TEST(SelectorPopupLongTest, ALongSelectorStaysOnTheScreen) {
  std::string text = SelectorTitleLine("&Long");
  for (int i = 0; i < 80; ++i) {
    const std::string name = "Entry " + std::to_string(i);
    text += SelectorStaffLine(name.c_str(), "Dynamics") + "|Clef|Type:Bass\r\n";
  }
  TKVTMenuSelector menu(SelectorScoreFromText(text));
  TSelectorPopup popup(menu, nullptr);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_GT(popup.height(), area.height()) << "the test needs a selector taller than the screen";
  QRect shown;
  bool allInside = true;
  WhenPopupShown([&](TSelectorPopup& open) {
    shown = open.geometry();
    for (int id = 1; id <= 80; ++id)
      allInside = allInside && open.rect().contains(open.ItemRect(id));
    QTest::keyClick(&open, Qt::Key_Escape);
  });
  EXPECT_EQ(popup.Exec(area.topLeft() + QPoint(10, 10)), 0);
  EXPECT_GE(shown.top(), area.top());
  EXPECT_LE(shown.bottom(), area.bottom()) << shown.height() << " on " << area.height();
  EXPECT_TRUE(allInside);
}

// Through the program: the Insert menu's selector items carry the titles, the command shows
// the menu, inserts the chosen entry, and the Undo item names it "Selector Insert".
TEST(SelectorFrameTest, SelectorCommandInsertsTheChosenEntry) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  TCommandTable& commands = app.Commands();
  EXPECT_EQ(commands.Action(256)->text().toStdU16String(),
            app.Selectors().GetSelectorMenu(256)->Title());

  TScoreWindow* window = CreateScoreWindow(
      frame,
      SelectorScoreFromText(SelectorStaffLine("Voice", "Standard") + "|Note|Dur:4th|Pos:0\r\n"),
      TScoreWindowRequest{});
  ASSERT_NE(window, nullptr);
  frame.Client().setActiveSubWindow(window);
  commands.Refresh();
  ASSERT_TRUE(commands.Action(258)->isEnabled());
  const int before = window->Document().Score().GetStaff(0)->GetItemCount();
  WhenPopupShown([](TSelectorPopup& shown) {
    QTest::keyClick(&shown, Qt::Key_Down);
    QTest::keyClick(&shown, Qt::Key_Return);
  });
  commands.Action(258)->trigger();
  const TMusicStaff& staff = *window->Document().Score().GetStaff(0);
  EXPECT_EQ(staff.GetItemCount(), before + 1);
  EXPECT_EQ(staff.GetItem(1)->GetType(), kItemTimeSig);
  commands.Refresh();
  EXPECT_EQ(commands.Action(kCmdUndo)->text(), "&Undo Selector Insert\tCtrl+Z");
  window->Document().MarkSaved();
  delete window;
}

// Editing a selector opens its score in a selector window whose Save keeps it in the Config
// folder and rebuilds the menus.
TEST(SelectorFrameTest, EditSelectorSavesIntoTheConfigFolder) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  EXPECT_EQ(EditSelector(frame, 255, 15), nullptr);
  const int choices = app.Selectors().GetSelectorMenu(257)->GetChoiceCount();
  TScoreWindow* window = EditSelector(frame, 257, 15);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("<Selector 2>"));
  EXPECT_EQ(window->Document().Score().GetStaffCount(), choices);
  EXPECT_EQ(EditSelector(frame, 257, kEditSelectorAsText), window);  // the same window

  window->Document().Score().AddStaff(std::make_unique<TMusicStaff>());
  window->Document().SetModified(true);
  ASSERT_EQ(window->Document().Save(), TSaveResult::kSaved);
  const std::string file = app.GetFolder(kFolderConfig) + "/" + SelectorFileName(257);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(app.Selectors().GetSelectorMenu(257)->GetChoiceCount(), choices + 1);
  delete window;
  std::filesystem::remove(file);
  app.LoadSelectorMenus();
  EXPECT_EQ(app.Selectors().GetSelectorMenu(257)->GetChoiceCount(), choices);
}

// A Config folder chosen in Options brings its selectors into the menus at once.
TEST(SelectorFrameTest, NewConfigFolderInOptionsReloadsTheSelectors) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  app.InitMainWindow();
  TTempFolder config;
  WriteSelectorFile(config, 256, SelectorTitleLine("My &Clefs") + SelectorStaffLine("Bass", "A") +
                                     "|Clef|Type:Bass\r\n");
  const std::string before = app.GetFolder(kFolderConfig, true);
  test::WhenModal<TOptionsDialog>([&config](TOptionsDialog& dialog) {
    const int page = dialog.GetPageCount() - 1;
    dialog.SelectPage(page);
    auto* list =
        static_cast<QTreeWidget*>(dialog.GetPage(page)->Control(TFoldersOptionsDlg::kListId));
    list->setCurrentItem(list->topLevelItem(kFolderConfig));
    test::WhenModal<TFolderEditDlg>([&config](TFolderEditDlg& edit) {
      static_cast<QLineEdit*>(edit.Control(TFolderEditDlg::kFolderId))
          ->setText(QString::fromStdString(config.Path()));
      edit.accept();
    });
    static_cast<TFoldersOptionsDlg*>(dialog.GetPage(page))->ModifySelected();
    dialog.PressCancel();
  });
  app.Commands().Execute(36);
  ASSERT_NE(app.Selectors().GetSelectorMenu(256), nullptr);
  EXPECT_EQ(app.Selectors().GetSelectorMenu(256)->Title(), u"My &Clefs");
  EXPECT_EQ(app.Commands().Action(256)->text(), "My &Clefs");
  app.SetFolder(kFolderConfig, before);
  app.LoadSelectorMenus();
}

// "View source...": the selector's score text in the code dialog, and the edited text is what
// opens; Cancel opens nothing and a text that is no score is refused.
TEST(SelectorFrameTest, ViewSourceOpensTheEditedText) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  test::TScriptedFileDialogsScope scripted(app);
  test::TScriptedFileDialogs& dialogs = scripted.Dialogs();
  test::TRecordingMessageBoxService boxes;

  EXPECT_EQ(EditSelector(frame, 258, kEditSelectorAsText), nullptr) << "cancelled";
  EXPECT_EQ(dialogs.scoreTextCaptions, std::vector<std::string>{":102"});
  EXPECT_EQ(dialogs.shownScoreText.rfind("!Tarlowmede", 0), 0u) << dialogs.shownScoreText;
  EXPECT_TRUE(frame.ScoreWindows().empty());

  dialogs.editedScoreText = "no score here";
  EXPECT_EQ(EditSelector(frame, 258, kEditSelectorAsText), nullptr);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral(":102"));

  dialogs.editedScoreText =
      "!TarlowmedeRazadove(2.75)\n|AddStaff|Name:\"One\"\n|AddStaff|Name:\"Two\"\n"
      "|AddStaff|Name:\"Three\"\n!TarlowmedeRazadove-End\n";
  TScoreWindow* window = EditSelector(frame, 258, kEditSelectorAsText);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("<Selector 3>"));
  EXPECT_EQ(window->Document().Score().GetStaffCount(), 3);
  window->Document().MarkSaved();
  delete window;
}

class TRecordingUrls final : public TUrlOpener {
public:
  explicit TRecordingUrls(std::vector<std::string>& urls) : urls(urls) {}
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  std::vector<std::string>& urls;
};

// Customize on a picture button hands its picture out as the user's file in the Config folder
// and shows that folder; the user's file, once there, is never overwritten.
TEST(SelectorFrameTest, CustomizeHandsAButtonsPictureOutForEditing) {
  TTarlowmedeApp& app = *TTarlowmedeApp::Running();
  TTarlowmedeFrame& frame = app.InitMainWindow();
  std::vector<std::string> urls;
  app.Files().SetUrlOpener(std::make_unique<TRecordingUrls>(urls));
  test::TRecordingMessageBoxService boxes;
  const std::string folder = app.GetFolder(kFolderConfig);
  const std::string picture = folder + "/121.png";  // the item colour button, 289
  std::filesystem::remove(picture);

  frame.Toolbars().CommandPopupChoice(289, 1);
  EXPECT_TRUE(boxes.boxes.empty());
  const QImage written(QString::fromStdString(picture));
  ASSERT_FALSE(written.isNull());
  EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32),
            frame.Toolbars().BuiltInPicture(289).convertToFormat(QImage::Format_ARGB32));
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(QUrl(QString::fromStdString(urls[0])).toLocalFile().toStdString(), folder);

  QImage mine(written.size(), QImage::Format_ARGB32);
  mine.fill(Qt::red);
  ASSERT_TRUE(mine.save(QString::fromStdString(picture), "PNG"));
  EXPECT_EQ(EditSelector(frame, 289, 0), nullptr);
  EXPECT_EQ(QImage(QString::fromStdString(picture)).pixelColor(0, 0), QColor(Qt::red));

  // A command without a picture of its own says so and writes nothing.
  frame.Toolbars().CommandPopupChoice(0x7ff, 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder + "/7ff.png"));
  std::filesystem::remove(picture);
  app.Files().SetUrlOpener(std::make_unique<TNullUrlOpener>());
}

}  // namespace
}  // namespace kvt
