#include "draw/print/print_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "draw/color_ref.h"
#include "draw/device_context.h"
#include "draw/items/item_color.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/recording_context.h"
#include "draw/screen_context_factory.h"
#include "draw/user_object_draw_host.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/services/long_task_cancel.h"
#include "notation/services/page_setup_defaults.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "utils/alert_log.h"
#include "utils/bool_array.h"

namespace kvt {

namespace {

constexpr int kSlotPageTitle = 5;
constexpr int kSlotPageText = 6;
constexpr int kSlotPageSmall = 7;
constexpr int kAlignTopKind = 3;
constexpr int kColorGapRuler = 6;
constexpr int kLabelsNone = 0;
constexpr int kLabelsFirstSystem = 1;
constexpr int kLabelsAllSystems = 3;
// Far more systems than any page holds; a bound on the walk, not a layout rule.
constexpr int kMaxSystemsPerPage = 4096;
constexpr int kNoLimit = 1 << 30;
constexpr double kMinSystemScale = 1.0 / 64;
constexpr int kSlotStaffBold = 3;
// A bar number stands this many steps over the system's top line.
constexpr int kBarNumberSteps = 5;

// A margin in device units, clamped to the paper.
int64_t MarginUnits(float inches, int dpi, int paperSize) {
  const double units = std::isfinite(inches) ? static_cast<double>(inches) * dpi : 0.0;
  return static_cast<int64_t>(std::clamp(units, 0.0, static_cast<double>(std::max(paperSize, 0))));
}

// Draws with x and y scaled by `scale` about (x0, y0), over the context's own transform; the
// transform comes back when it ends. Nothing changes at scale 1.
class TScaledDrawing {
public:
  TScaledDrawing(TDeviceContext& dc, int x0, int y0, double scale)
      : TScaledDrawing(dc, x0, y0, scale, scale) {}
  TScaledDrawing(TDeviceContext& dc, int x0, int y0, double scaleX, double scaleY)
      : dc(dc), saved(dc.Transform()) {
    if (scaleX == 1 && scaleY == 1) return;
    TDcTransform t = saved;
    t.originX = static_cast<int>(std::lround(x0 - (x0 - saved.originX) / scaleX));
    t.originY = static_cast<int>(std::lround(y0 - (y0 - saved.originY) / scaleY));
    t.scaleX = saved.scaleX * scaleX;
    t.scaleY = saved.scaleY * scaleY;
    dc.SetTransform(t);
  }
  ~TScaledDrawing() { dc.SetTransform(saved); }
  TScaledDrawing(const TScaledDrawing&) = delete;
  TScaledDrawing& operator=(const TScaledDrawing&) = delete;

private:
  TDeviceContext& dc;
  TDcTransform saved;
};

// Measures text on the page device, so that the layout uses the faces the device draws.
class TDeviceTextMeasure final : public TTextMeasure {
public:
  explicit TDeviceTextMeasure(TDeviceContext& dc) : dc(dc) {}
  TTextMetrics Measure(const TDcFont& font, std::u16string_view text) override {
    const TDcFont saved = dc.Font();
    dc.SetFont(font);
    const TTextMetrics m = dc.MeasureText(text);
    dc.SetFont(saved);
    return m;
  }

private:
  TDeviceContext& dc;
};

// Contexts that measure as the page's measuring context does: the layout's resolution, the
// device's text faces. Pages counted without drawing then break where drawn pages do.
class TPageMeasureFactory final : public TScreenContextFactory {
public:
  explicit TPageMeasureFactory(TTextMeasure& text) : text(text) {}
  std::unique_ptr<TDeviceContext> CreateScreenContext() override {
    return std::make_unique<TRecordingContext>(kPageLayoutDpi, kPageLayoutDpi, &text);
  }

private:
  TTextMeasure& text;
};

int ToLayoutUnits(int units, int dpi) {
  return static_cast<int>(std::clamp<int64_t>(
      std::llround(static_cast<double>(units) * kPageLayoutDpi / std::max(dpi, 1)), INT32_MIN,
      INT32_MAX));
}

}  // namespace

TPageRect ComputePageRect(const TPaperMeasures& paper, const TPageMargins& margins) {
  const int64_t left = MarginUnits(margins.left, paper.dpiX, paper.physicalWidth) - paper.offsetX;
  const int64_t right = paper.physicalWidth -
                        MarginUnits(margins.right, paper.dpiX, paper.physicalWidth) - paper.offsetX;
  const int64_t top = MarginUnits(margins.top, paper.dpiY, paper.physicalHeight) - paper.offsetY;
  const int64_t bottom = paper.physicalHeight -
                         MarginUnits(margins.bottom, paper.dpiY, paper.physicalHeight) -
                         paper.offsetY;
  TPageRect rect;
  rect.left = static_cast<int>(left);
  rect.top = static_cast<int>(top);
  rect.width = static_cast<int>(std::max<int64_t>(right - left, 0));
  rect.height = static_cast<int>(std::max<int64_t>(bottom - top, 0));
  return rect;
}

TKVTNTNPrintData::TKVTNTNPrintData(TDeviceContext& device, const TPaperMeasures& paper,
                                   TMusicScore& score, const TStaffColorHandles& colors,
                                   const TKVBoolArray& selection, TAlertLog& alerts,
                                   const TServices& services)
    : device(&device),
      paper(paper),
      score(&score),
      colors(&colors),
      alerts(&alerts),
      services(services) {
  this->paper.dpiX = paper.dpiX > 0 ? paper.dpiX : std::max(device.DpiX(), 1);
  this->paper.dpiY = paper.dpiY > 0 ? paper.dpiY : std::max(device.DpiY(), 1);
  layoutPaper = {ToLayoutUnits(paper.physicalWidth, this->paper.dpiX),
                 ToLayoutUnits(paper.physicalHeight, this->paper.dpiY),
                 ToLayoutUnits(paper.offsetX, this->paper.dpiX),
                 ToLayoutUnits(paper.offsetY, this->paper.dpiY),
                 kPageLayoutDpi,
                 kPageLayoutDpi};
  deviceText = std::make_unique<TDeviceTextMeasure>(device);
  measurer = std::make_unique<TRecordingContext>(kPageLayoutDpi, kPageLayoutDpi, deviceText.get());
  measureFactory = std::make_unique<TPageMeasureFactory>(*deviceText);
  pageNumberStart = score.GetPageNumbers();
  SetupPrintLayout(selection);
}

TKVTNTNPrintData::~TKVTNTNPrintData() = default;

void TKVTNTNPrintData::SetupPrintLayout(const TKVBoolArray& selection) {
  fonts = std::make_unique<TMusicFonts>(score->GetFonts(), *measurer, *colors,
                                        FontCatalogOf(services), *measureFactory);
  margins = score->GetMargins();
  page = ComputePageRect(layoutPaper, margins);
  // A staff needs its height down the page, and as much across for its clef and a note:
  // margins that leave less fall back as margins past the paper do.
  // The title block takes its room from the first page first.
  const int staffRoom = 4 * fonts->GetSpace() + fonts->GetStaffLineThickness();
  const auto staffFits = [&] {
    int underTitle = page.height;
    if (score->GetTitlePage()) underTitle -= TitleReserve(underTitle);
    return page.width >= staffRoom && page.height >= staffRoom && underTitle >= staffRoom;
  };
  if (!HasPrintableArea() || !staffFits()) {
    const TPageMargins defaults = PageSetupDefaultsOf(services).GetDefaultMargins();
    margins.top = defaults.top;
    margins.left = defaults.left;
    margins.right = defaults.right;
    margins.bottom = defaults.bottom;
    const bool hadArea = HasPrintableArea();
    page = ComputePageRect(layoutPaper, margins);
    if (!HasPrintableArea())
      alerts->AddLine("The paper leaves no printable area: nothing is printed");
    else if (!hadArea)
      alerts->AddLine("The score's margins leave no printable area: the default margins are used");
    else
      alerts->AddLine(
          "The score's margins leave no room for a staff: the default margins are used");
  }
  // A title block taller than the page leaves room for a staff under it at a size that fits.
  if (score->GetTitlePage()) {
    int underTitle = page.height;
    const int64_t block = TitleReserve(underTitle) + int64_t{page.height} - underTitle;
    const int64_t room = int64_t{page.height} - staffRoom;
    if (block > room && block > 0 && room > 0)
      titleScale = std::max(static_cast<double>(room) / block, kMinSystemScale);
  }
  // No text is drawn larger than the page holds.
  fonts->SetTextLimits(page.width, page.height);
  devicePage = ComputePageRect(paper, margins);
  layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, kDrawModePrint);
  layout->SetUserObjectHost(UserObjectDrawHostOf(services));
  // The scripts of user objects ask it for the page and system they are printed on.
  layout->AttachPrintData(this);
  int selected = 0;
  for (int i = 0; i < score->GetStaffCount(); ++i) {
    if (!selection.Get(i)) continue;
    ++selected;
    layout->AddStaff(i);
  }
  if (selected > kMaxLayoutStaves)
    alerts->AddLine("More than 64 staves are selected: the first 64 are printed");
  if (const TMusicStaff* first = layout->GetStaff(0)) {
    for (int i = 0; i < first->GetItemCount(); ++i)
      if (ItemAs<TBarLineData>(first->GetItem(i))) ++barCount;
  }
  currentStarts.assign(static_cast<size_t>(layout->GetStaffCount()), TLayoutStart{});
  nextStarts = currentStarts;
}

void TKVTNTNPrintData::SetPageRange(int first, int last) {
  firstPage = std::max(first, 1);
  lastPage = std::max(last, firstPage);
}

void TKVTNTNPrintData::ResetPagination() {
  std::fill(currentStarts.begin(), currentStarts.end(), TLayoutStart{});
  nextStarts = currentStarts;
  systemsBefore = pageSystems = currentSystem = 0;
}

void TKVTNTNPrintData::AdvancePage() {
  currentStarts = nextStarts;
  systemsBefore += pageSystems;
  pageSystems = 0;
}

int TKVTNTNPrintData::GoToPage(int n) {
  const std::vector<TPageStart>& known = pageStarts[layout->IsNoJustify() ? 1 : 0];
  const int from = std::clamp(n, 1, std::max(static_cast<int>(known.size()), 1));
  if (known.empty()) {
    ResetPagination();
  } else {
    currentStarts = known[static_cast<size_t>(from - 1)].starts;
    systemsBefore = known[static_cast<size_t>(from - 1)].systemsBefore;
    nextStarts = currentStarts;
    pageSystems = 0;
  }
  for (int page = from; page < n; ++page) {
    if (const int result = RenderPage(nullptr, page, false); result != kMorePages) return result;
    AdvancePage();
  }
  std::vector<TPageStart>& found = pageStarts[layout->IsNoJustify() ? 1 : 0];
  if (static_cast<size_t>(n) == found.size() + 1) found.push_back({currentStarts, systemsBefore});
  return kMorePages;
}

bool TKVTNTNPrintData::GetDrawingPageRect(TDcRect& rect) const {
  if (drawingSystem) rect = systemPageRect;
  return drawingSystem;
}

// 64-bit: a score may start its numbering at the largest int.
int64_t TKVTNTNPrintData::PrintedNumber(int n) const {
  return pageNumberStart > 0 ? int64_t{n} + pageNumberStart - 1 : n;
}

int TKVTNTNPrintData::GetPageLeft(int n) const {
  if (metafileMode) return 0;
  if (margins.mirror && PrintedNumber(n) % 2 == 0)
    return static_cast<int>(MarginUnits(margins.right, paper.dpiX, paper.physicalWidth) -
                            paper.offsetX);
  return devicePage.left;
}

int TKVTNTNPrintData::PageLeft(int n) const {
  if (metafileMode) return 0;
  if (margins.mirror && PrintedNumber(n) % 2 == 0)
    return static_cast<int>(MarginUnits(margins.right, kPageLayoutDpi, layoutPaper.physicalWidth) -
                            layoutPaper.offsetX);
  return page.left;
}

int TKVTNTNPrintData::FontHeight(int role) const {
  const TFontSpec* stored = score->GetFonts().GetTextFont(role);
  const double points = stored ? std::clamp(static_cast<double>(stored->Size()), 0.0, 1000.0) : 0.0;
  // A text face is drawn no taller than the page (see SetTextLimits).
  return static_cast<int>(
      std::min(points * kPageLayoutDpi / 72.0, static_cast<double>(std::max(page.height, 0))));
}

int TKVTNTNPrintData::TitleReserve(int& available) const {
  const int reserve = FontHeight(kFontPageTitleText) * 3 / 2 + 2 * FontHeight(kFontPageText);
  int lines = 1;
  for (int field : {kSongCopyright1, kSongCopyright2})
    if (score->GetSongInfoText(field)[0] != 0) ++lines;
  available -= static_cast<int>(std::ceil(lines * FontHeight(kFontPageSmallText) * titleScale));
  return static_cast<int>(std::ceil(reserve * titleScale));
}

bool TKVTNTNPrintData::PageNumberAtLeft(int n) const {
  const int64_t printed = PrintedNumber(n);
  return pageNumberStart > 0 && printed > 1 && margins.mirror && printed % 2 == 0;
}

std::u16string TKVTNTNPrintData::PageNumberText(int n) const {
  char text[24];
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(PrintedNumber(n)));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string TKVTNTNPrintData::WidestBarNumberText() const {
  char text[32];
  const long long widest = static_cast<long long>(barCount) + std::max(score->GetStartingBar(), 1);
  std::snprintf(text, sizeof text, score->GetBarNumbers() == 1 ? "%lld" : " %lld ", widest);
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

int TKVTNTNPrintData::BarNumberHalfWidth() {
  if (score->GetBarNumbers() == 0) return 0;
  TFontsSizingScope sizing(*fonts);
  return fonts->GetTextSizeW(kSlotStaffBold, WidestBarNumberText()).width / 2 +
         fonts->GetStaffLineThickness();
}

int TKVTNTNPrintData::BarNumberTopRoom(int n) {
  // The score's first system shows no number unless the count starts later.
  if (score->GetBarNumbers() == 0 || (n == 1 && score->GetStartingBar() <= 1)) return 0;
  TFontsSizingScope sizing(*fonts);
  const TTextMetrics m = fonts->GetTextSizeW(kSlotStaffBold, WidestBarNumberText());
  // The number is centred 5 steps over the top line; a circle or box around it reaches further.
  int half = m.height / 2;
  if (score->GetBarNumbers() == 2) half = std::max(half, m.width / 2);
  if (score->GetBarNumbers() == 3) half += fonts->GetSpace() / 3;
  half += fonts->GetStaffLineThickness();
  const int top = layout->GetSystemEdgeY(-1) - kBarNumberSteps * layout->GetStepHeight() - half;
  const int needed =
      PageNumberAtLeft(n) ? 2 + fonts->GetTextSizeW(kSlotPageText, PageNumberText(n)).height : 0;
  return std::max(needed - top, 0);
}

int TKVTNTNPrintData::PageNumberBottom(int n) {
  if (metafileMode || pageNumberStart <= 0 || PrintedNumber(n) <= 1) return INT_MIN;
  TFontsSizingScope sizing(*fonts);
  // As DrawPageNumber puts it; half a space clear.
  return PageTop() + 1 + fonts->GetTextSizeW(kSlotPageText, PageNumberText(n)).height +
         fonts->GetSpace() / 2;
}

int TKVTNTNPrintData::PageNumberTopRoom(int n, int indent) {
  const int numberBottom = PageNumberBottom(n);
  if (numberBottom == INT_MIN) return 0;
  TFontsSizingScope sizing(*fonts);
  const TTextMetrics number = fonts->GetTextSizeW(kSlotPageText, PageNumberText(n));
  // As DrawPageNumber puts it, from the page's left edge and top.
  const int left = PageNumberAtLeft(n) ? 0 : page.width - number.width;
  const int bottom = numberBottom - PageTop();
  int top = INT_MAX;
  for (int i = 0; i < layout->GetStaffCount(); ++i) {
    const TStackedStaff& stack = layout->GetStack(i);
    if (stack.collapsed) continue;
    const int reach = layout->GetStaffDrawInfo(i)->GetInkOutline().ReachBetween(
        left - indent, left + number.width - indent, false);
    if (reach != TStaffOutline::kNoReach) top = std::min(top, stack.originY - reach);
  }
  return top == INT_MAX ? 0 : std::max(bottom - top, 0);
}

void TKVTNTNPrintData::DrawPageNumber(int n) {
  const int64_t printed = PrintedNumber(n);
  if (metafileMode || pageNumberStart <= 0 || printed <= 1) return;
  const std::u16string wide = PageNumberText(n);
  const int left = PageLeft(n);
  const int width = fonts->GetTextWidthW(kSlotPageText, wide);
  const bool leftAligned = PageNumberAtLeft(n);
  fonts->SetStaffOrigin(PageTop() + 1);
  const TDrawnSourceScope source(fonts->DrawingContext(), {-1, -1, TDrawnPart::kPageNumber});
  fonts->DrawTextW(kSlotPageText, kAlignTopKind, leftAligned ? left : left + page.width - width,
                   0.0f, wide);
}

void TKVTNTNPrintData::DrawTitlePage() {
  const int left = PageLeft(1);
  // A title block too tall for the page is drawn smaller, the page as large as it sees it.
  const TScaledDrawing scaled(*fonts->DrawingContext(), left, PageTop(), titleScale);
  const int width = static_cast<int>(page.width / titleScale);
  const int height = static_cast<int>(page.height / titleScale);
  auto draw = [&](int slot, std::u16string_view text, int y, int align) {
    if (text.empty()) return;
    const int textWidth = fonts->GetTextWidthW(slot, text);
    const int x = align < 0    ? left
                  : align == 0 ? left + (width - textWidth) / 2
                               : left + width - textWidth;
    fonts->SetStaffOrigin(y);
    fonts->DrawTextW(slot, kAlignTopKind, x, 0.0f, text);
  };
  draw(kSlotPageTitle, score->GetSongInfoText(kSongTitle), PageTop(), 0);
  const int authorY = PageTop() + FontHeight(kFontPageTitleText) * 3 / 2;
  const std::u16string_view author = score->GetSongInfoText(kSongAuthor);
  const std::u16string_view lyricist = score->GetSongInfoText(kSongLyricist);
  draw(kSlotPageText, author, authorY, 1);
  // Names too long to share the line would run into each other: the lyricist goes on the
  // second line of the room kept for them.
  const int pageTextHeight = FontHeight(kFontPageText);
  const TTextMetrics authorLine = fonts->GetTextSizeW(kSlotPageText, author);
  const bool shareLine = author.empty() || lyricist.empty() ||
                         int64_t{fonts->GetTextWidthW(kSlotPageText, lyricist)} +
                                 pageTextHeight / 2 + authorLine.width <=
                             width;
  draw(kSlotPageText, lyricist,
       shareLine ? authorY : authorY + std::max(pageTextHeight, authorLine.height), -1);
  const int line = FontHeight(kFontPageSmallText);
  int y = PageTop() + height - line;
  for (int field : {kSongCopyright2, kSongCopyright1}) {
    const std::u16string_view text = score->GetSongInfoText(field);
    if (text.empty()) continue;
    draw(kSlotPageSmall, text, y, 0);
    y -= line;
  }
}

int TKVTNTNPrintData::RenderPage(TDeviceContext* dc, int n, bool draw) {
  currentPage = n;
  drawingSystem = false;
  pageClosedUp.clear();
  if (n > lastPage || n < 1 || !HasPrintableArea() || layout->GetStaffCount() == 0)
    return kLastPage;
  TDeviceContext* target = dc ? dc : device;
  if (draw) fonts->BeginDrawing(target, measurer.get());
  try {
    // Layout units to the device's.
    const TScaledDrawing toDevice(*target, 0, 0,
                                  draw ? static_cast<double>(paper.dpiX) / kPageLayoutDpi : 1.0,
                                  draw ? static_cast<double>(paper.dpiY) / kPageLayoutDpi : 1.0);
    const std::vector<TLayoutStart> starts = currentStarts;
    const int before = systemsBefore;
    const int result = RenderPageBody(n, draw);
    if (draw) fonts->EndDrawing();
    // Pages are found in order from the score's start, so page n's start is known once the
    // pages before it are.
    std::vector<TPageStart>& known = pageStarts[layout->IsNoJustify() ? 1 : 0];
    if (static_cast<size_t>(n) == known.size() + 1) known.push_back({starts, before});
    return result;
  } catch (const std::exception& fault) {
    drawingSystem = false;
    if (draw && fonts->IsDrawingActive()) fonts->EndDrawing();
    alerts->AddLine(std::string("PrintStaffs Fault: ") + fault.what());
    return kPageFailed;
  }
}

int TKVTNTNPrintData::RenderPageBody(int n, bool draw) {
  nextStarts = currentStarts;
  layout->Restack();
  if (draw) {
    fonts->SetColorIndex(kColorInk);
    DrawPageNumber(n);
  }
  // Indents: the label column on the systems that show labels, else the bracket room.
  // A bar number stands centred on the system's left edge: the indent keeps it on the page.
  const int defaultIndent = std::max(layout->GetBracketWidth(), BarNumberHalfWidth());
  int firstIndent = defaultIndent, laterIndent = defaultIndent;
  const int labels = score->GetStaffLabels();
  if (labels != kLabelsNone && (n == 1 || labels > kLabelsFirstSystem)) {
    firstIndent = std::max(defaultIndent, layout->GetStaffLabelWidth(true, n == 1));
    if (labels == kLabelsAllSystems)
      laterIndent = std::max(defaultIndent, layout->GetStaffLabelWidth(true, false));
  }
  if (draw && layout->IsNoJustify()) DrawNoJustifyMarker(n);
  int available = page.height;
  int reserve = 0;
  const bool titlePage = score->GetTitlePage() && n == 1;
  if (titlePage) {
    reserve = TitleReserve(available);
    if (draw) DrawTitlePage();
  }
  available -= reserve;

  std::vector<TSystem> systems;
  int topRoom = 0;
  int64_t total = 0;
  pageEndTime = 0;
  bool reachedEnd = false;
  std::vector<TLayoutStart> starts = currentStarts;
  for (int i = 0; i < kMaxSystemsPerPage; ++i) {
    const int indent = i == 0 ? firstIndent : laterIndent;
    const int width = std::max(page.width - indent, 1);
    currentSystem = systemsBefore + i + 1;
    LayOutSystem(n, starts, width);
    TSystem system{starts, indent, 0, width, false, 1, {}};
    if (layout->GetWidthNeeded() > width) WidenSystem(system);
    const int height = static_cast<int>(std::min(std::ceil(layout->GetTotalHeight() * system.scale),
                                                 static_cast<double>(kNoLimit)));
    if (i > 0 && (total + height > available || layout->StartsWithNewPage())) break;
    if (i == 0) {
      topRoom = std::max(BarNumberTopRoom(n), PageNumberTopRoom(n, indent));
      available -= topRoom;
    }
    system.height = height;
    // The first system of a page is placed there, under the title too, so that no page shows
    // no music: fitted to the room when it is taller (what takes room on this page, the title
    // or the bar numbers, would leave it too little on the next one as well).
    if (height > available) FitSystem(system, available, n);
    system.closedUp = layout->GetStacking().closedUp;
    if (draw) system.laidOut = layout->SaveSystem();
    const TSystem& placed = systems.emplace_back(std::move(system));
    total += placed.height;
    // The time the music reaches: a staff that ended earlier reaches no further.
    const int pageRight = static_cast<int>(std::min(page.width / placed.scale, 1e9));
    for (int slot = 0; slot < layout->GetStaffCount(); ++slot)
      pageEndTime = std::max(pageEndTime, layout->XToTimeSlot(slot, pageRight));
    std::vector<TLayoutStart> ends = layout->GetLayoutEnds();
    const bool advanced = ends != starts;
    nextStarts = ends;
    // The score goes on while any printed staff has music left; one that ended shows nothing
    // on the systems after (having no music there, it collapses).
    if (layout->ReachedScoreEnd() || !advanced) {
      reachedEnd = true;
      break;
    }
    if (placed.closeGaps) break;  // it fills the page
    starts = std::move(ends);
  }
  pageSystems = static_cast<int>(systems.size());
  for (const TSystem& system : systems) pageClosedUp.push_back(system.closedUp);

  if (draw) {
    int64_t gap = 0;
    if (score->GetJustifyVertically() && total < available && !systems.empty()) {
      gap = (available - total) / static_cast<int64_t>(systems.size() + 1);
      gap = std::min<int64_t>(gap, total / static_cast<int64_t>(systems.size()) / 2);
    }
    const int left = PageLeft(n);
    int64_t y = PageTop() + reserve + topRoom;
    int previousBottom = 0;
    bool previousNeedsLine = false;
    for (size_t i = 0; i < systems.size(); ++i) {
      const TSystem& system = systems[i];
      y += gap;
      currentSystem = systemsBefore + static_cast<int>(i) + 1;
      layout->RestoreSystem(system.laidOut);
      int systemLeft = left;
      int yTop = static_cast<int>(y);
      double scale = system.scale;
      // A first system closed up to fit its page, whose ink would reach the paper's edges,
      // comes back on it under the page number (others stand under it by their top room).
      if (!metafileMode)
        FitInk(system, defaultIndent, systemLeft, yTop, scale,
               i == 0 && system.closedUp ? PageNumberBottom(n) : INT_MIN);
      TScaledDrawing scaled(*fonts->DrawingContext(), systemLeft, yTop, scale);
      DrawSystem(system, defaultIndent, systemLeft, yTop, scale);
      const bool needsLine = layout->NeedsSystemLine();
      if (score->GetPrintSystemSepMark() && i > 0 && (needsLine || previousNeedsLine)) {
        const int top = yTop + layout->GetSystemEdgeY(-1);
        fonts->SetColorIndex(kColorInk);
        fonts->SetStaffOrigin(0);
        int markY = previousBottom + (top - previousBottom) / 2;
        // A bar number over the system would collide with the mark: it moves up over it.
        const int overNumber = top - layout->Metrics().Space() * 9 / 2;
        if (score->GetBarNumbers() != 0 && overNumber > previousBottom && overNumber < markY)
          markY = overNumber;
        fonts->DrawSystemSeparator(systemLeft + system.indent, markY);
      }
      previousBottom = yTop + static_cast<int>(layout->GetSystemEdgeY(1) * scale);
      previousNeedsLine = needsLine;
      y += system.height;
    }
  }
  return reachedEnd ? kLastPage : kMorePages;
}

void TKVTNTNPrintData::DrawSystem(const TSystem& system, int defaultIndent, int left, int yTop,
                                  double scale) {
  const int right = left + system.indent + system.layoutWidth;
  if (system.indent > defaultIndent)
    layout->DrawStaffLabels(left, yTop, system.indent - defaultIndent);
  if (layout->IsNoJustify()) DrawGapRuler(left + system.indent, right, yTop);
  // The page as the system's own drawing sees it: scaled about (left, yTop).
  const int pageLeft = PageLeft(currentPage);
  auto toSystemX = [&](int64_t x) { return static_cast<int>(left + (x - left) / scale); };
  auto toSystemY = [&](int64_t y) { return static_cast<int>(yTop + (y - yTop) / scale); };
  systemPageRect = {toSystemX(pageLeft), toSystemY(PageTop()),
                    toSystemX(int64_t{pageLeft} + page.width),
                    toSystemY(int64_t{PageTop()} + page.height)};
  drawingSystem = true;
  layout->Draw(right, left + system.indent, yTop);
  drawingSystem = false;
}

TDcRect TKVTNTNPrintData::InkExtent(const TSystem& system, int defaultIndent, int left, int yTop,
                                    double scale) {
  // The system drawn where nothing shows, for the extent of its ink. User objects are not
  // drawn there: their scripts draw once a page, and what they draw is the user's to place.
  TRecordingContext probe(kPageLayoutDpi, kPageLayoutDpi, deviceText.get());
  probe.SetKeepOps(false);
  TDeviceContext* target = fonts->DrawingContext();
  TUserObjectDrawHost& objects = layout->UserObjects();
  TNullUserObjectDrawHost noObjects;
  const auto back = [&] {
    fonts->EndDrawing();
    fonts->BeginDrawing(target, measurer.get());
    layout->SetUserObjectHost(objects);
  };
  fonts->EndDrawing();
  fonts->BeginDrawing(&probe, measurer.get());
  layout->SetUserObjectHost(noObjects);
  try {
    // Drawn as the page draws it: a text drawn smaller is not exactly as much narrower.
    const TScaledDrawing scaled(probe, left, yTop, scale);
    DrawSystem(system, defaultIndent, left, yTop, scale);
  } catch (...) {
    back();
    throw;
  }
  back();
  return probe.Extents();
}

void TKVTNTNPrintData::FitInk(const TSystem& system, int defaultIndent, int& left, int& yTop,
                              double& scale, int highestInk) {
  // What the line holds past the paper (a signature, the closing bar's marks, a mark over a
  // staff of few lines, texts stacked over the first staff taller than the room the system
  // keeps above it) comes back on it smaller, as small as a system may be drawn.
  const double smallest = std::min(scale, kMinSystemScale);
  const double paperLeft = -layoutPaper.offsetX;
  const double paperRight = paperLeft + layoutPaper.physicalWidth;
  const double paperTop = std::max<double>(-layoutPaper.offsetY, highestInk);
  const double paperBottom = -layoutPaper.offsetY + layoutPaper.physicalHeight;
  // Texts do not shrink exactly with their size: the fit is measured again as drawn, a few
  // rounds at most.
  constexpr int kInkFitRounds = 3;
  for (int round = 0; round < kInkFitRounds; ++round) {
    const TDcRect ink = InkExtent(system, defaultIndent, left, yTop, scale);
    if (ink.IsEmpty()) return;
    const double inkLeft = ink.left, inkRight = ink.right;
    const double inkTop = ink.top, inkBottom = ink.bottom;
    if (inkLeft >= paperLeft && inkRight <= paperRight && inkTop >= paperTop &&
        inkBottom <= paperBottom)
      return;
    double fit = 1;
    if (inkRight - inkLeft > paperRight - paperLeft)
      fit = std::min(fit, (paperRight - paperLeft) / (inkRight - inkLeft));
    if (inkBottom - inkTop > paperBottom - paperTop)
      fit = std::min(fit, (paperBottom - paperTop) / (inkBottom - inkTop));
    fit = std::max(fit, smallest / scale);
    auto shift = [fit](double from, double to, int origin, double low, double high) {
      const double a = origin + (from - origin) * fit, b = origin + (to - origin) * fit;
      if (b - a > high - low) return 0.0;
      return a < low ? low - a : b > high ? high - b : 0.0;
    };
    const int dx =
        static_cast<int>(std::ceil(shift(inkLeft, inkRight, left, paperLeft, paperRight)));
    const int dy =
        static_cast<int>(std::ceil(shift(inkTop, inkBottom, yTop, paperTop, paperBottom)));
    // Drawn as small as it may be and still too large: the rest stays where it is.
    if (dx == 0 && dy == 0 && fit >= 1) return;
    left += dx;
    yTop += dy;
    scale *= fit;
  }
}

void TKVTNTNPrintData::LayOutSystem(int n, const std::vector<TLayoutStart>& starts, int width) {
  TKeptSystemKey key{layout->IsNoJustify(), width, starts};
  const auto kept = keptSystems.find(key);
  if (kept != keptSystems.end() && (kept->second.anyPage || kept->second.page == n)) {
    layout->RestoreSystem(kept->second.laidOut);
    return;
  }
  pageCounterRead = false;
  layout->LayoutStavesFromItems(starts, width);
  layout->BreakAndJustify(width);
  // 16 bytes a position: the budget keeps at most 32 MiB of systems.
  constexpr size_t kKeptPositionBudget = size_t{2} << 20;
  auto positionsOf = [](const TScoreDrawInfo::TSystemSnapshot& snapshot) {
    size_t count = 0;
    for (const auto& staff : snapshot.staves) count += staff.positions.size();
    return count;
  };
  TKeptSystem laidOut{n, !pageCounterRead, layout->SaveSystem()};
  const size_t released = kept != keptSystems.end() ? positionsOf(kept->second.laidOut) : 0;
  const size_t added = positionsOf(laidOut.laidOut);
  if (keptPositions - released + added > kKeptPositionBudget) return;
  keptPositions = keptPositions - released + added;
  if (kept != keptSystems.end())
    kept->second = std::move(laidOut);
  else
    keptSystems.emplace(std::move(key), std::move(laidOut));
}

void TKVTNTNPrintData::WidenSystem(TSystem& system) {
  // What a system cannot break (its clef, signatures and first note at a large staff size)
  // may be wider than the line: laid out as wide as it needs and drawn smaller by as much, it
  // spans the line without being squeezed. The wider line may take in more, which may need
  // more again: a few rounds, each at least as wide as the one before.
  constexpr int kWidenRounds = 4;
  const int line = system.layoutWidth;
  const int widest = static_cast<int>(std::min(line / kMinSystemScale, 1e9));
  for (int round = 0; round < kWidenRounds && layout->GetWidthNeeded() > system.layoutWidth &&
                      system.layoutWidth < widest;
       ++round) {
    system.layoutWidth = std::min(layout->GetWidthNeeded(), widest);
    LayOutSystem(currentPage, system.starts, system.layoutWidth);
  }
  const int drawn = std::max({system.layoutWidth, layout->GetWidthNeeded(), 1});
  system.scale = std::max(static_cast<double>(line) / drawn, kMinSystemScale);
}

void TKVTNTNPrintData::FitSystem(TSystem& system, int room, int n) {
  system.closeGaps = true;
  // A system wider than its line is already drawn smaller (WidenSystem).
  const double widened = system.scale;
  if (layout->CloseGapsToFit(static_cast<int>(room / widened))) {
    system.height = std::min(room, static_cast<int>(std::ceil(layout->GetTotalHeight() * widened)));
    return;
  }
  // Laid out wider by as much as it is drawn smaller, it still spans the page's width.
  const int closed = std::max(layout->GetTotalHeight(), 1);
  const double natural = closed * widened;  // drawn without fitting its height
  // A floor for pages only a few units high, so the wider layout stays bounded.
  const double scale = std::max(room / static_cast<double>(closed), kMinSystemScale);
  const int line = std::max(page.width - system.indent, 1);
  system.layoutWidth = static_cast<int>(std::clamp(line / scale, 1.0, 1e9));
  LayOutAgain(system, room);
  // The wider layout may fit its staves' boundaries to other items. Never below the floor:
  // room of a few units, or none, must not turn the system over or shrink it to nothing.
  system.scale =
      std::max(std::min(scale, static_cast<double>(room) / std::max(layout->GetTotalHeight(), 1)),
               kMinSystemScale);
  const int drawn = static_cast<int>(std::ceil(layout->GetTotalHeight() * system.scale));
  system.height = system.scale > kMinSystemScale ? std::min(room, drawn) : drawn;
  if (std::find(shrunkPagesReported.begin(), shrunkPagesReported.end(), n) !=
      shrunkPagesReported.end())
    return;
  shrunkPagesReported.push_back(n);
  // The figure a user can act on: how much taller than the whole page the system is, or,
  // when the page would hold it, what leaves it too little room there.
  char text[200];
  const long long printed = static_cast<long long>(PrintedNumber(n));
  const int percent = std::max(static_cast<int>(system.scale * 100), 1);
  const double excess = natural - page.height;
  if (excess > 0)
    std::snprintf(
        text, sizeof text,
        "Page %lld: a system is %d %% taller than the page; it is printed at %d %% of "
        "its size",
        printed,
        static_cast<int>(std::min(std::ceil(excess * 100 / std::max(page.height, 1)), 1e9)),
        percent);
  else if (score->GetTitlePage() && n == 1)
    std::snprintf(text, sizeof text,
                  "Page %lld: a system is taller than the room under the title; it is printed at "
                  "%d %% of its size",
                  printed, percent);
  else
    std::snprintf(text, sizeof text,
                  "Page %lld: a system is taller than the room left on the page; it is printed "
                  "at %d %% of its size",
                  printed, percent);
  alerts->AddLine(text);
}

void TKVTNTNPrintData::LayOutAgain(const TSystem& system, int room) {
  LayOutSystem(currentPage, system.starts, system.layoutWidth);
  if (system.closeGaps) layout->CloseGapsToFit(room);
}

void TKVTNTNPrintData::DrawNoJustifyMarker(int n) {
  TDeviceContext& dc = *fonts->DrawingContext();
  const TDcPen savedPen = dc.Pen();
  const TDcBrush savedBrush = dc.Brush();
  constexpr TColorRef kRed = MakeColorRef(255, 0, 0);
  dc.SetPen(TDcPen{TPenStyle::kSolid, 1, kRed});
  dc.SetBrush(TDcBrush{false, kRed});
  const int64_t x = static_cast<int64_t>(PageLeft(n)) + page.width;
  dc.Rectangle(TDcRect{static_cast<int>(x), PageTop(),
                       static_cast<int>(x + layout->GetStepHeight()), PageTop() + page.height});
  dc.SetPen(savedPen);
  dc.SetBrush(savedBrush);
}

void TKVTNTNPrintData::DrawGapRuler(int systemLeft, int pageRight, int yTop) {
  const TStaffDrawInfo* first = layout->GetStaffDrawInfo(0);
  const int64_t end = static_cast<int64_t>(systemLeft) + (first ? first->GetTotalWidth() : 0);
  if (end >= pageRight) return;
  const int savedColor = fonts->GetColorIndex();
  fonts->SetStaffOrigin(yTop + layout->GetSystemEdgeY(-1));
  fonts->DrawGapRuler(kColorGapRuler, -2.0f, static_cast<int>(end),
                      static_cast<int>(pageRight - end), false);
  fonts->SetColorIndex(savedColor);
}

int TKVTNTNPrintData::CountPages() {
  if (!HasPrintableArea() || layout->GetStaffCount() == 0) return 0;
  const int savedFirst = firstPage, savedLast = lastPage;
  SetPageRange(1, kNoLimit);
  ResetPagination();
  int pages = 0;
  TLongTaskCancel& cancel = LongTaskCancelOf(services);
  for (int n = 1; n < kNoLimit; ++n) {
    const int result = RenderPage(nullptr, n, false);
    ++pages;
    if (result != kMorePages || cancel.CheckCancel()) break;
    AdvancePage();
  }
  ResetPagination();
  firstPage = savedFirst;
  lastPage = savedLast;
  return pages;
}

}  // namespace kvt
