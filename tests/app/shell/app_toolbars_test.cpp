// The application toolbars: the default set, the toolbar file loaded and written, places kept
// across a restart, restoring the defaults, hints, the drop-down menus' place, the colour
// button, the command popup's choices and the expert export.

#include "app/shell/app_toolbars.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/dialogs/toolbars/customize_toolbars_dialog.h"
#include "app/dialogs/toolbars/toolbar_catalog.h"
#include "app/dialogs/user_objects/edit_code_dialog.h"
#include "app/editor/insertion_state.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window.h"
#include "app/shell/app_folders.h"
#include "app/shell/main_frame.h"
#include "app/shell/menu_glyphs.h"
#include "app/shell/open_file.h"
#include "app/shell/piano_bar.h"
#include "app/shell/selector_menu.h"
#include "app/shell/selector_set.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/toolbar_app_gadgets.h"
#include "app/shell/toolbar_export.h"
#include "app/shell/toolbar_file.h"
#include "draw/staff_color_handles.h"
#include "notation/files/binary/binary_score_file.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "platform/music_font_loader.h"
#include "tests/tools/when_modal.h"
#include "tests/app/shell/shell_test_env.h"
#include "tests/tools/recording_message_box.h"
#include "tools/command_table.h"
#include "tools/system_colors.h"
#include "tools/toolbar.h"
#include "tools/toolbar_gadgets.h"
#include "tools/toolbar_list.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Lists each gadget's command id in toolbar order, so a whole layout is compared in one
// expectation.
std::vector<int32_t> ToolbarIds(const TToolbar& toolbar) {
  std::vector<int32_t> ids;
  for (const QWidget* gadget : toolbar.Gadgets().Gadgets()) ids.push_back(GadgetCommandId(gadget));
  return ids;
}

// Reads in binary mode so the "\r\n" line ends of bitmaps.rc reach the export test's checks
// unchanged.
std::string ReadText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The frame and its toolbars belong to the running application and outlive each test, so SetUp and
// TearDown bring them back to the default set.
class AppToolbarsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The file and the saved places go before Load; otherwise Load would rebuild from what the
    // previous test left.
    fs::remove(toolbars.ToolbarFile());
    toolbars.List().DeleteSavedLayout();
    toolbars.Load();
  }
  void TearDown() override {
    // Tests replace the piano factory; reconnecting the application's piano first means the
    // rebuilt defaults get the program's piano bar again.
    ConnectAppPiano(toolbars, *TTarlowmedeApp::Running());
    toolbars.RestoreDefaults();
    frame.hide();
  }
  // Returns null when no toolbar has the title, as for a toolbar the file gave with no commands.
  TToolbar* Find(const char* title) {
    const int index = toolbars.List().FindByTitle(title);
    return index >= 0 ? toolbars.List().Toolbars()[static_cast<size_t>(index)] : nullptr;
  }
  std::vector<QString> Titles() {
    std::vector<QString> titles;
    for (const TToolbar* toolbar : toolbars.List().Toolbars()) titles.push_back(toolbar->Title());
    return titles;
  }

  // Declared before toolbars on purpose: members are initialised in declaration order and toolbars
  // is taken from the frame.
  TTarlowmedeFrame& frame = TTarlowmedeApp::Running()->InitMainWindow();
  TAppToolbars& toolbars = frame.Toolbars();
  // Records the message boxes shown and answers them with the reply set by Answer, so the export's
  // questions do not wait for a user.
  test::TRecordingMessageBoxService boxes;
};

TEST_F(AppToolbarsTest, WithoutAFileTheFiveDefaultToolbarsStand) {
  EXPECT_EQ(Titles(), (std::vector<QString>{"Notes", "File", "Piano", "Insert", "NoteSel"}));
  for (const TDefaultToolbar& defaults : DefaultToolbars()) {
    const TToolbar* toolbar = Find(defaults.title);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(ToolbarIds(*toolbar), defaults.commands) << defaults.title;
    EXPECT_EQ(toolbar->AllowedPositions(), defaults.allowed) << defaults.title;
    EXPECT_TRUE(toolbar->RowStart()) << defaults.title;
  }
  // The note selector toolbar starts hidden and aligned right; Insert is aligned left.
  EXPECT_TRUE(Find("NoteSel")->IsHidden());
  EXPECT_EQ(Find("NoteSel")->Style() & TBRS_ALIGN_ANY, TBRS_ALIGN_RIGHT);
  EXPECT_EQ(Find("Insert")->Style() & TBRS_ALIGN_ANY, TBRS_ALIGN_LEFT);
  // Each button's tooltip is the second line of its command's hint.
  EXPECT_EQ(Find("File")->FindButton(80)->TipText(), "Play");
  // A hint holds the description on its first line and the button's tooltip on its second.
  EXPECT_EQ(toolbars.List().HintOf(80), "Play the score\nPlay");
  EXPECT_TRUE(Find("Insert")->FindButton(256)->TipText().startsWith("Clef"))
      << Find("Insert")->FindButton(256)->TipText().toStdString();
  // The selectors of notes drop down, plain commands do not.
  EXPECT_EQ(Find("NoteSel")->FindButton(84)->Type(), TToolbarButtonGadget::DropDown);
  // Selector command 84 gets a drop-down button, plain command 80 does not.
  EXPECT_EQ(Find("File")->FindButton(80)->Type(), TToolbarButtonGadget::Plain);
  // The piano's command is the program's piano bar, not a button.
  const TPianoBar* piano = TTarlowmedeApp::Running()->PianoBar();
  ASSERT_NE(piano, nullptr);
  // The piano bar sits among the Piano toolbar's gadgets, so command 57 there has no button of its
  // own.
  EXPECT_EQ(piano->parentWidget(), &Find("Piano")->Gadgets());
  EXPECT_EQ(Find("Piano")->FindButton(57), nullptr);
}

TEST_F(AppToolbarsTest, TheFileGivesTheToolbarsAndKeepsUnknownIds) {
  // Forty-nine copies of command 80, more than one toolbar holds, so the test expects "Long" to be
  // cut to kMaxToolbarGadgets.
  std::vector<int32_t> fortyNine(49, 80);
  ASSERT_TRUE(WriteToolbarFile(
      toolbars.ToolbarFile(), {{"Mine", {2, 4242, -1, 57}}, {"Nothing", {}}, {"Long", fortyNine}}));
  toolbars.Load();
  // "Nothing" has no commands and is not built, so only two toolbars come from the three records.
  EXPECT_EQ(Titles(), (std::vector<QString>{"Mine", "Long"}));
  const TToolbar* mine = Find("Mine");
  EXPECT_EQ(ToolbarIds(*mine), (std::vector<int32_t>{2, 4242, -1, 57}));
  // The unknown id 4242 stays on the toolbar and shows glyph 1, the placeholder of unknown
  // commands.
  EXPECT_EQ(mine->FindButton(4242)->Glyph().id, 1);
  EXPECT_EQ(mine->Style() & TBRS_ALIGN_ANY, TBRS_ALIGN_TOP);
  EXPECT_EQ(Find("Long")->Gadgets().Gadgets().size(), kMaxToolbarGadgets);
  // Saving writes the toolbars as built: two records, the long one at its cut length.
  ASSERT_TRUE(toolbars.Save());
  const std::optional<std::vector<TToolbarFileRecord>> saved =
      ReadToolbarFile(toolbars.ToolbarFile());
  ASSERT_TRUE(saved.has_value());
  ASSERT_EQ(saved->size(), 2u);
  EXPECT_EQ((*saved)[0], (TToolbarFileRecord{"Mine", {2, 4242, -1, 57}}));
  EXPECT_EQ((*saved)[1].ids.size(), kMaxToolbarGadgets);
}

TEST_F(AppToolbarsTest, ThePianoBarIsMadeOnceAndLimitsItsToolbar) {
  int made = 0;
  // The factory counts its calls, so the test can see that the two 57s in the file make one piano.
  toolbars.SetPianoFactory([&made] {
    ++made;
    auto* bar = new QWidget;
    bar->setFixedSize(200, 40);
    return bar;
  });
  ASSERT_TRUE(WriteToolbarFile(toolbars.ToolbarFile(), {{"Keys", {57, 57}}}));
  toolbars.Load();
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(toolbars.HasPiano());
  // The toolbar holding the piano takes the piano's allowed positions instead of the default ones.
  EXPECT_EQ(Find("Keys")->AllowedPositions(), kPianoAllowedPositions);
  EXPECT_EQ(ToolbarIds(*Find("Keys")), (std::vector<int32_t>{57, 57}));
  EXPECT_NE(Find("Keys")->FindButton(57), nullptr);  // the second is a plain button
}

TEST_F(AppToolbarsTest, PianoStylesComeFromThePianoFileAndReachThePiano) {
  // The user's piano.ini is removed first so the styles shipped with the program are what the
  // first check sees.
  const fs::path ini = fs::path(TTarlowmedeApp::Running()->GetFolder(kFolderConfig)) / "piano.ini";
  fs::remove(ini);
  std::vector<QString> taken;
  // The handler records each style it is given, showing that setting a style reaches the piano.
  toolbars.SetPianoStyleHandler([&taken](const QString& style) { taken.push_back(style); });
  toolbars.SetPianoFactory([] { return new QWidget; });
  toolbars.Load();
  ASSERT_TRUE(toolbars.HasPiano());
  // Without the user's file, the styles the program ships.
  EXPECT_EQ(toolbars.PianoStyles(), (QStringList{"Default", "Large"}));
  toolbars.SetPianoStyle("Large");
  EXPECT_EQ(toolbars.PianoStyle(), "Large");
  EXPECT_EQ(taken, (std::vector<QString>{"Large"}));
  {
    // The user's file is written while the toolbars are loaded; the next check expects PianoStyles
    // to read it at once, without another Load.
    std::ofstream file(ini);
    file << "[Default]\nKeys=61\n[Small]\nWhiteWidth=8\n";
  }
  // The user's file in the Config folder comes first.
  EXPECT_EQ(toolbars.PianoStyles(), (QStringList{"Default", "Small"}));
  toolbars.SetPianoStyle("Small");
  EXPECT_EQ(toolbars.PianoStyle(), "Small");
  EXPECT_EQ(taken, (std::vector<QString>{"Large", "Small"}));
  // Handler and file are cleared so later tests meet neither.
  toolbars.SetPianoStyleHandler({});
  fs::remove(ini);
}

TEST_F(AppToolbarsTest, CustomizeOnACommandButtonOpensTheCustomizeDialog) {
  bool opened = false;
  test::WhenModal<TCustomizeTBarDlg>([&opened](TCustomizeTBarDlg& dialog) {
    // Five entries in the dialog's toolbar box are the five default toolbars SetUp loaded.
    opened = dialog.ToolbarBox().count() == 5;
    dialog.reject();
  });
  // Popup choice 1 on command button 80 is the customize entry.
  toolbars.CommandPopupChoice(80, 1);
  EXPECT_TRUE(opened);
}

TEST_F(AppToolbarsTest, HiddenToolbarsStayHiddenAfterARestart) {
  TToolbar* file = Find("File");
  // Hiding goes through the toolbar's own toggle command, as the View menu would.
  ASSERT_TRUE(toolbars.List().ToggleByCommand(file->CommandId()));
  EXPECT_TRUE(file->IsHidden());
  // The hidden state comes back from the saved places; SetUp deletes them so the next test starts
  // without it.
  toolbars.Load();  // the toolbars go, saving their places, and come again
  EXPECT_TRUE(Find("File")->IsHidden());
  EXPECT_FALSE(Find("Notes")->IsHidden());
  EXPECT_TRUE(Find("NoteSel")->IsHidden());
}

TEST_F(AppToolbarsTest, RestoringTheDefaultsDeletesTheFileAndThePlaces) {
  ASSERT_TRUE(WriteToolbarFile(toolbars.ToolbarFile(), {{"Mine", {2}}, {"NoteSel", {80}}}));
  toolbars.Load();
  // A changed alignment is saved with the places, so restoring must clear the places as well as
  // the file.
  Find("NoteSel")->SetStyle(TBRS_ALIGN_TOP, true);
  toolbars.RestoreDefaults();
  EXPECT_FALSE(fs::exists(toolbars.ToolbarFile()));
  EXPECT_EQ(Titles(), (std::vector<QString>{"Notes", "File", "Piano", "Insert", "NoteSel"}));
  EXPECT_TRUE(Find("NoteSel")->IsHidden());
  EXPECT_EQ(Find("NoteSel")->Style() & TBRS_ALIGN_ANY, TBRS_ALIGN_RIGHT);
}

TEST_F(AppToolbarsTest, DropDownMenusOpenUnderTheButtonOrItsFallback) {
  // The frame must be shown and exposed before LocateButton can give a button's on-screen place.
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  QRect rect;
  QPoint under96;
  ASSERT_TRUE(toolbars.List().LocateButton(96, rect, under96, false));
  // NoteSel (with 84) is hidden: the accidentals open under the natural of "Notes".
  EXPECT_EQ(toolbars.MenuPoint(84), under96);
  EXPECT_EQ(MenuPointAtButton(&frame, SelectorOfMenu(96)), under96);
  QPoint under86;
  ASSERT_TRUE(toolbars.List().LocateButton(86, rect, under86, false));
  EXPECT_EQ(toolbars.MenuPoint(86), under86);
  // A command with no button on any toolbar opens its menu at the pointer.
  EXPECT_EQ(toolbars.MenuPoint(1234), QCursor::pos());
}

TEST_F(AppToolbarsTest, ColourButtonTakesTheHighlightColourOfItsIndex) {
  TStaffColorHandles colors;
  // The loader's 8×8 black picture has one pixel of the reference colour at (4,4); the swatch
  // reads that pixel back once the gadget has recoloured it.
  const auto loader = [](const TGlyphResource&) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::black);
    image.setPixel(4, 4, TKVTItemColorGadget::kReferenceColor);
    return image;
  };
  TKVTItemColorGadget button(colors, loader);
  const auto swatch = [&button] { return QColor(button.Cell(0).pixel(4, 4)); };
  const TColorRef second = colors.GetColor(10);
  const QColor face = TSystemColors::FromPalette(QGuiApplication::palette()).btnFace;
  const struct {
    int index;
    QColor color;
  } cases[] = {{2, QColor(RedOf(second), GreenOf(second), BlueOf(second))}, {0, face}, {9, face}};
  for (const auto& c : cases) {
    button.SetColorIndex(c.index);
    EXPECT_EQ(button.ColorIndex(), c.index);
    EXPECT_EQ(swatch(), c.color) << c.index;
  }
}

// Each selector shows the picture of the current tool and falls back to its own id when no tool
// applies, as for duration 7 or head -1; durations 0 and 6 give 101 and 107.
TEST(NoteSelectorGlyphTest, SelectorButtonsShowTheCurrentTool) {
  const struct {
    int32_t selector;
    TInsertionState state;
    int32_t glyph;
  } cases[] = {
      {84, {.accidental = kInsertSharp}, 97},
      {84, {.accidental = kInsertDoubleFlat}, 100},
      {84, {.accidental = kInsertNoAccidental}, 84},
      {85, {.duration = 0}, 101},
      {85, {.duration = 6}, 107},
      {85, {.duration = 7}, 85},
      {86, {.noteHead = 13}, 254},
      {86, {.noteHead = -1}, 86},
      {80, {}, 80},
  };
  // Command 80 is not a selector, so it keeps its own glyph.
  for (const auto& c : cases) EXPECT_EQ(NoteSelectorGlyph(c.selector, c.state), c.glyph);
}

TEST_F(AppToolbarsTest, SelectorButtonsFollowTheActiveEditor) {
  // The example is copied to the test folder so editing the open score leaves the shipped file
  // alone.
  const fs::path score = fs::path(test::ShellTestFolder()) / "toolbar_tools.kvttxt";
  fs::copy_file(fs::path(KVT_EXAMPLES_DIR) / "example.kvttxt", score,
                fs::copy_options::overwrite_existing);
  OpenFileByPath(frame, score.string(), kOpenDialog);
  TScoreWindow* window = frame.FindScoreWindow(score.string());
  ASSERT_NE(window, nullptr);
  ASSERT_NE(window->View(), nullptr);
  frame.Client().setActiveSubWindow(window);
  TInsertionState& state = window->View()->Host().Insertion();
  state.duration = 4;
  state.noteHead = 2;
  state.color = 3;
  // The buttons are updated on the command table's refresh, not on each change to the insertion
  // state.
  TTarlowmedeApp::Running()->Commands().Refresh();
  // Duration 4 gives glyph 105, in line with the 101-107 of durations 0-6 above.
  EXPECT_EQ(Find("NoteSel")->FindButton(85)->Glyph().id, 105);
  EXPECT_EQ(Find("Notes")->FindButton(86)->Glyph().id, 243);
  EXPECT_EQ(dynamic_cast<TKVTItemColorGadget*>(Find("Notes")->FindButton(289))->ColorIndex(), 3);
  // Deleting the window closes the score, so later tests start with no score open.
  delete window;
}

// "View source..." shows the selector's text in the code dialog; Open opens what it holds.
TEST_F(AppToolbarsTest, CommandPopupEditsSelectorsSource) {
  bool shown = false;
  test::WhenModal<TEditCodeDlg>([&shown](TEditCodeDlg& dialog) {
    // The code dialog is titled ":100" for the selector source of command 256; its first button is
    // Open.
    shown = dialog.windowTitle() == QStringLiteral(":100");
    dialog.FirstButton().click();
  });
  // Popup choice 2 on the clef selector button 256 is "View source...".
  toolbars.CommandPopupChoice(256, 2);
  EXPECT_TRUE(shown);
  // Open makes a score window named ":100", the name the dialog shows.
  TScoreWindow* window = frame.FindScoreWindow(":100");
  ASSERT_NE(window, nullptr);
  delete window;
}

// Every command of the catalogue has a picture of its own: the selectors their menu's first
// choice, the music commands a music-font rendering, the rest the project's SVG files.
TEST(ToolbarGlyphsTest, EveryCatalogueCommandDrawsItsOwnGlyph) {
  // Selector and music command pictures are drawn with the music font, so it must load first.
  ASSERT_TRUE(LoadMusicFont());
  TTarlowmedeApp::Running()->InitMainWindow();  // loads the selector menus
  TSelectorSet& selectors = TTarlowmedeApp::Running()->Selectors();
  const TMenuGlyphs glyphs("", BuiltInGlyphFolder());
  const auto inked = [](const QImage& image) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) ink += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return ink;
  };
  for (const TToolbarCatalogEntry& entry : ToolbarCatalog()) {
    if (entry.id >= kFirstSelectorCommand && entry.id <= kLastSelectorCommand) {
      TKVTMenuSelector* menu = selectors.GetSelectorMenu(entry.id);
      ASSERT_NE(menu, nullptr) << entry.text;
      const QImage picture = TKVTSelectorGadget::MenuPicture(*menu, Qt::black, Qt::white);
      ASSERT_FALSE(picture.isNull()) << entry.text;
      // Selector pictures must be at least 22 wide for every 18 high, so a 22×18 picture just
      // passes.
      EXPECT_GE(picture.width() * 18, picture.height() * 22) << entry.text;
      continue;
    }
    if (entry.id == 244) continue;  // the blank head shows nothing
    const QImage glyph = glyphs.BuiltInGlyph(entry.id, Qt::black).toImage();
    // More than eight pixels with any alpha count as a drawn glyph; a blank or nearly blank
    // rendering fails.
    EXPECT_GT(inked(glyph.convertToFormat(QImage::Format_ARGB32)), 8) << entry.text;
  }
  // The placeholder of unknown commands and the selectors' own.
  for (const int id : {1, 256}) EXPECT_FALSE(glyphs.BuiltInGlyph(id, Qt::black).isNull()) << id;
}

// At a screen scale of 2 a selector's button picture has twice the pixels each way and the
// rendering fills them as it fills the picture at scale 1: drawn for the screen, not small.
TEST(ToolbarGlyphsTest, SelectorPicturesAreDrawnAtTheScreensScale) {
  ASSERT_TRUE(LoadMusicFont());
  TTarlowmedeApp::Running()->InitMainWindow();
  TKVTMenuSelector* menu = TTarlowmedeApp::Running()->Selectors().GetSelectorMenu(256);
  ASSERT_NE(menu, nullptr);
  // The last argument is the screen scale; the first call's scale-1 picture is the baseline.
  const QImage one = TKVTSelectorGadget::MenuPicture(*menu, Qt::black, Qt::white, 1);
  const QImage two = TKVTSelectorGadget::MenuPicture(*menu, Qt::black, Qt::white, 2);
  ASSERT_FALSE(one.isNull());
  EXPECT_EQ(two.size(), one.size() * 2);
  // Same device-independent size: at scale 2 the picture keeps its place on the button with twice
  // the pixels.
  EXPECT_EQ(two.deviceIndependentSize(), one.deviceIndependentSize());
  const auto inkBox = [](const QImage& image) {
    QRect box;
    // The ink box bounds every pixel darker than mid grey.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    return box;
  };
  const QRect small = inkBox(one);
  const QRect large = inkBox(two);
  ASSERT_FALSE(small.isEmpty());
  // Tolerances of three or four pixels allow for rounding of antialiased edges between the two
  // scales.
  EXPECT_NEAR(large.width(), 2 * small.width(), 4);
  EXPECT_NEAR(large.height(), 2 * small.height(), 4);
  EXPECT_NEAR(large.left(), 2 * small.left(), 3);
  EXPECT_NEAR(large.top(), 2 * small.top(), 3);
  // Every selector's picture keeps its rendering off the button's sides.
  for (int id = kFirstSelectorCommand; id <= kLastSelectorCommand; ++id) {
    const QImage picture = TKVTSelectorGadget::MenuPicture(
        *TTarlowmedeApp::Running()->Selectors().GetSelectorMenu(id), Qt::black, Qt::white);
    const QRect box = inkBox(picture);
    // Ink must stay two or more pixels in from either side of the picture.
    EXPECT_GE(box.left(), 2) << id;
    EXPECT_LE(box.right(), picture.width() - 3) << id;
  }
}

TEST_F(AppToolbarsTest, ExpertExportWritesEveryButtonsSourceOnce) {
  const fs::path parent = fs::path(test::ShellTestFolder()) / "export";
  // The parent is emptied and made again so the export folder does not exist before the first
  // export.
  fs::remove_all(parent);
  fs::create_directories(parent);
  // Only Yes goes on.
  std::string chosen = parent.string();
  // The folder chooser stands in for the folder dialog and always returns the parent.
  toolbars.SetFolderChooser([&chosen](QWidget*) { return chosen; });
  boxes.Answer(IDNO);
  toolbars.ExpertExport(&frame);
  // With the answer No, no folder is made.
  EXPECT_FALSE(fs::exists(parent / kExportFolderName));
  boxes.Answer(IDYES);
  toolbars.ExpertExport(&frame);
  const fs::path folder = parent / kExportFolderName;
  ASSERT_TRUE(fs::is_directory(folder));
  const std::string index = ReadText(folder / "index.html");
  const std::string rc = ReadText(folder / "bitmaps.rc");
  EXPECT_EQ(index.rfind("<html>\n<body>\n<table>\n", 0), 0u);
  EXPECT_NE(index.find("<tr><th><a href='100.kvt'></a></th><td>KVT Selector - Clefs ( <a "
                       "href=\"100.kvt\">link</a> )</td></tr>\n"),
            std::string::npos);
  EXPECT_NE(index.find("<tr><th><img src='050.png'></th><td>Midi Play ( <a "
                       "href=\"050.png\">link</a> )</td></tr>\n"),
            std::string::npos);
  EXPECT_TRUE(index.ends_with("</table></body></html>\n"));
  // The resource lines end in "\r\n", which ReadText kept.
  EXPECT_NE(rc.find("\"KVTSELECTOR___CLEFS\" KVTSELECTOR \"100.kvt\"\r\n"), std::string::npos);
  EXPECT_NE(rc.find("\"MIDI_PLAY\" BITMAP \"050.png\"\r\n"), std::string::npos);
  // The piano has no source, so neither its name nor a file for it appears.
  EXPECT_EQ(rc.find("PIANO"), std::string::npos);
  // Every catalogue entry but the piano has its line and its file.
  EXPECT_EQ(std::count(rc.begin(), rc.end(), '\n'), 104);
  EXPECT_TRUE(QImage(QString::fromStdString((folder / "050.png").string())).width() > 0);
  TScoreFileHeader header;
  // The exported .kvt files are scores the binary reader can load.
  EXPECT_NE(ReadScoreFromFile((folder / "10f.kvt").c_str(), header, TServices()).score, nullptr);
  // A second export finds the folder and says so.
  boxes.Answer(IDYES);
  toolbars.ExpertExport(&frame);
  // The third export finds the folder the second made and reports it in a message box.
  EXPECT_EQ(boxes.boxes.back().text, "A KVT-Commands folder already exists in this location.");
}

}  // namespace
}  // namespace kvt
