// The example plug-ins draw their objects on a printed page: each page matches the golden
// image made from it (at a tolerance for antialiasing), and differs from the page without
// the plug-ins. KVT_UPDATE_GOLDENS=1 writes the goldens again.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/shell/selector_menu.h"
#include "draw/print/print_data.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_score.h"
#include "platform/fontconfig_font_catalog.h"
#include "platform/music_font_loader.h"
#include "platform/qpainter_context.h"
#include "scripting/lua_interpreter.h"
#include "scripting/script_dialogs.h"
#include "scripting/user_object_plugins.h"
#include "scripting/user_object_script_host.h"
#include "tests/scripting/sandbox_fixture.h"
#include "tests/scripting/staff_fixture.h"

namespace kvt {
namespace {

constexpr int kGoldenDpi = 60;
// Pixels count as different past this channel distance; a page may differ in this many.
constexpr int kChannelTolerance = 96;
constexpr int kPixelTolerance = 12;

struct TDrawnObjectCase {
  const char* golden;
  const char* userLine;
};

const TDrawnObjectCase kDrawnObjects[] = {
    {"textbox", "|User|TextBox|Pos:0|Text:\"Coda\"|Margin:\"1\""},
    {"trill", "|User|Trill|Pos:-8"},
    {"capo", "|User|Capo|Pos:0|Shift:\"5\""},
    {"marker", "|User|Marker|Pos:0|Shape:\"diamond\"|Filled:\"Y\"|Size:\"4\""},
};

// The top left of a page, where the first system stands.
QImage RenderTopOfPage(TMusicScore& score, const TServices& services) {
  const int width = static_cast<int>(std::lround(210 / 25.4 * kGoldenDpi));
  const int height = static_cast<int>(std::lround(297 / 25.4 * kGoldenDpi));
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  TStaffColorHandles colors;
  TNullAlertLog alerts;
  {
    TQPainterContext dc(image);
    TKVTNTNPrintData print(dc, {width, height, 0, 0, kGoldenDpi, kGoldenDpi}, score, colors,
                           score.GetIncludeFlags(), alerts, services);
    print.SetPageRange(1, 1);
    EXPECT_NE(print.RenderPage(&dc, 1, true), kPageFailed);
    dc.Finish();
  }
  return image.copy(0, 0, width / 2, height / 5);
}

int DifferentPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int distance = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q))});
      if (distance > kChannelTolerance) ++count;
    }
  }
  return count;
}

class UserObjectDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadMusicFont());
    host = std::make_unique<TKVTLuaInterpreter>(log, dialogs, catalog, "");
    host->CreateState();
    plugins = std::make_unique<TUserObjectPlugins>(*host);
    plugins->LoadPluginFolder(KVT_PLUGIN_DIR);
    objects = std::make_unique<TUserObjectScriptHost>(*plugins);
    services.fontCatalog = &catalog;
  }
  // Prints every page of the score on A4 at 600 dots per inch with the plug-ins drawing, and
  // hands each page's drawing to `page`; the number of pages.
  int PrintEveryPage(TMusicScore& score,
                     const std::function<void(int, const TRecordingContext&)>& page) {
    TServices withPlugins = services;
    withPlugins.userObjectHost = objects.get();
    TStaffColorHandles colors;
    TNullAlertLog alerts;
    TRecordingContext dc(600, 600);
    TKVTNTNPrintData print(dc, {kA4Width, 7016, 0, 0, 600, 600}, score, colors,
                           score.GetIncludeFlags(), alerts, withPlugins);
    const int pages = print.CountPages();
    print.SetPageRange(1, pages);
    print.ResetPagination();
    for (int n = 1; n <= pages; ++n) {
      TRecordingContext drawn(600, 600);
      EXPECT_NE(print.RenderPage(&drawn, n, true), kPageFailed) << "page " << n;
      page(n, drawn);
      print.AdvancePage();
    }
    return pages;
  }
  static constexpr int kA4Width = 4960;

  test::TRecordingAlertLog log;
  TNullScriptDialogs dialogs;
  TFontconfigFontCatalog catalog;
  std::unique_ptr<TKVTLuaInterpreter> host;
  std::unique_ptr<TUserObjectPlugins> plugins;
  std::unique_ptr<TUserObjectScriptHost> objects;
  TServices services;
};

TEST_F(UserObjectDrawingTest, ExamplePluginsDrawTheirGoldenImages) {
  const bool update = std::getenv("KVT_UPDATE_GOLDENS") != nullptr;
  for (const TDrawnObjectCase& c : kDrawnObjects) {
    SCOPED_TRACE(c.golden);
    std::unique_ptr<TMusicScore> score =
        test::ReadClipScore(std::string("|Clef|Type:Treble\r\n|Note|Dur:4th|Pos:0\r\n") +
                            c.userLine + "\r\n|Note|Dur:4th|Pos:2\r\n|Bar\r\n");
    ASSERT_TRUE(score);
    const QImage bare = RenderTopOfPage(*score, services);
    TServices withPlugins = services;
    withPlugins.userObjectHost = objects.get();
    const QImage drawn = RenderTopOfPage(*score, withPlugins);
    EXPECT_GT(DifferentPixels(bare, drawn), 3 * kPixelTolerance) << "the plug-in drew nothing";

    const QString path = QStringLiteral(KVT_GOLDEN_DIR "/%1.png").arg(c.golden);
    if (update) {
      ASSERT_TRUE(drawn.save(path, "PNG"));
    }
    QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << path.toStdString();
    EXPECT_LE(DifferentPixels(golden.convertToFormat(QImage::Format_RGB32), drawn),
              kPixelTolerance);
  }
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A width that reads the page counter belongs to its page: the system that did not fit on one
// page is laid out again for the next, never drawn as measured for the page before.
TEST_F(UserObjectDrawingTest, AWidthThatReadsThePageCounterServesItsOwnPage) {
  plugins->LoadTypeText("PageWide",
                        "local t = {}\n"
                        "function t.width(p) return kvtdraw.getPageCounter() == 1 and 2 or 30 end\n"
                        "function t.draw(p)\n"
                        "  if kvtdraw.getPageCounter() > 1 and kvtdraw.width() < 30 then\n"
                        "    error('laid out for another page')\n"
                        "  end\n"
                        "end\n"
                        "return t\n",
                        "1");
  std::string lines = "|Clef|Type:Treble\r\n";
  for (int bar = 0; bar < 300; ++bar)
    lines += "|User|PageWide|Pos:0\r\n|Note|Dur:4th|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n|Bar\r\n";
  std::unique_ptr<TMusicScore> score = test::ReadClipScore(lines);
  ASSERT_TRUE(score);
  EXPECT_GE(PrintEveryPage(*score, [](int, const TRecordingContext&) {}), 2);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// A width far wider than the page pushed every item after the object off the paper. The
// object is drawn narrower than the line, and the alert log names its type once.
TEST_F(UserObjectDrawingTest, AWidthWiderThanThePageIsCappedAndNamed) {
  plugins->LoadTypeText("Vast", "local t = {}\nfunction t.width(p) return 1e300 end\nreturn t\n", "1");
  std::string lines = "|Clef|Type:Treble\r\n";
  for (int bar = 0; bar < 3; ++bar)
    lines += "|Note|Dur:4th|Pos:0\r\n|User|Vast|Pos:0\r\n|Note|Dur:4th|Pos:2\r\n|Bar\r\n";
  std::unique_ptr<TMusicScore> score = test::ReadClipScore(lines);
  ASSERT_TRUE(score);
  int glyphs = 0;
  PrintEveryPage(*score, [&](int n, const TRecordingContext& page) {
    for (const TRecordedOp& op : page.Ops()) {
      EXPECT_LE(op.bounds.right, kA4Width) << "page " << n;
      if (op.kind == TRecordedOp::TKind::kGlyph) ++glyphs;
    }
  });
  EXPECT_GE(glyphs, 7);  // the clef and six notes
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("'Vast'"), std::string::npos) << log.lines[0];
}

// A selector menu's picture draws its user objects through their plug-ins, which are told
// the target "selector" (here: a width that only the selector target makes wide).
TEST_F(UserObjectDrawingTest, SelectorPicturesTellPluginsTheSelectorTarget) {
  plugins->LoadTypeText("TargetWide",
                        "local t = {}\n"
                        "function t.width(p) return kvtdraw.getTarget() == 'selector' and 400 or 1 end\n"
                        "function t.draw(p) end\n"
                        "return t\n",
                        "1");
  const std::string lines = "|Clef|Type:Treble\r\n|User|TargetWide|Pos:0\r\n|Bar\r\n";
  TKVTMenuSelector bare(test::ReadClipScore(lines));
  TKVTMenuSelector drawn(test::ReadClipScore(lines), objects.get());
  ASSERT_FALSE(bare.Items().empty());
  ASSERT_FALSE(drawn.Items().empty());
  EXPECT_GT(drawn.Items()[0].renderWidth, bare.Items()[0].renderWidth + 100);
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
}  // namespace kvt
