#pragma once
// TKVTNTNPrintData: the printable form of a score for one page device: the printable page
// rectangle from the paper and the score's margins, the music fonts and the score layout, and
// the pages rendered one after another. Pages are laid out in units of 1/kPageLayoutDpi inch
// whatever the device's resolution, with the device's text faces, and drawn scaled to the
// device: every device (printer, preview, PDF, picture) shows the same systems on the same
// pages. Pagination is
// sequential: a page's layout begins where the previous page ended, so page n can be rendered
// only after pages 1 .. n-1 (with or without output) and AdvancePage after each.
//
// Contract:
// - The score, the colour table, the device and the alert log are not owned and must outlive
//   the object; the device is the one measured with, and the one drawn on unless RenderPage is
//   given another.
// - Margins that leave no printable area are replaced by the page-setup defaults for this
//   layout only (the score keeps its own) and the alert log says so; when even those leave none
//   there are no pages. Without a selected staff there are no pages either; of more than 64
//   selected staves the first 64 print, and the alert log says so.
// - The score's items must not change while the object lives: systems are laid out once and
//   kept for the pages that show them.
// - A fault while a page is drawn fails that page: RenderPage answers kPageFailed and the alert
//   log holds the fault's text.
// - Every page consumes music: a page that does not advance ends the score, so any score that
//   loaded paginates in bounded time. Pages follow while any printed staff has music left; a
//   staff that ended is left out of the systems after, as a staff with nothing to show is. Every
//   page holds at least one system, the title page too.
// - No system is drawn outside the page: one taller than its page has the gaps between its
//   staves closed and, if that is not enough, is drawn smaller (the alert log says so once for
//   each page), never below a small positive scale. Margins that leave the first page less
//   than a staff's room under the title fall back as margins without room do.
// - Nothing a line holds leaves the paper: a system whose ink would reach past the paper (a
//   signature, the closing bar's marks, a mark over a staff of few lines, texts stacked taller
//   than the room over or under the system) is drawn smaller, and moved, to stay on it, down
//   to the smallest size a system is drawn at. Texts are measured and drawn no wider and no
//   taller than the page, and a title block taller than the page is drawn smaller.
// - Pages counted without drawing measure as drawn pages do, so every path to a page finds the
//   same page; the start of each page found is kept (GoToPage).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"

namespace kvt {

class TAlertLog;
class TDeviceContext;
class TKVBoolArray;
class TMusicScore;
class TRecordingContext;
class TScreenContextFactory;
class TTextMeasure;
class TStaffColorHandles;

// The resolution pages are laid out at.
inline constexpr int kPageLayoutDpi = 600;

// What the device reports of its paper, in device units.
struct TPaperMeasures {
  int physicalWidth = 0;
  int physicalHeight = 0;
  int offsetX = 0;  // the printable area's origin on the paper
  int offsetY = 0;
  int dpiX = 0;
  int dpiY = 0;
};

// The page rectangle relative to the printable origin.
struct TPageRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// RenderPage's answers.
inline constexpr int kLastPage = 0;
inline constexpr int kMorePages = 1;
inline constexpr int kPageFailed = -1;

// The page rectangle for margins in inches, each margin clamped to the paper; empty (width
// or height 0 or less) when the margins leave nothing.
TPageRect ComputePageRect(const TPaperMeasures& paper, const TPageMargins& margins);

class TKVTNTNPrintData {
public:
  // selection: one bit per score staff, set for the staves to print.
  TKVTNTNPrintData(TDeviceContext& device, const TPaperMeasures& paper, TMusicScore& score,
                   const TStaffColorHandles& colors, const TKVBoolArray& selection,
                   TAlertLog& alerts, const TServices& services = TServices());
  ~TKVTNTNPrintData();
  TKVTNTNPrintData(const TKVTNTNPrintData&) = delete;
  TKVTNTNPrintData& operator=(const TKVTNTNPrintData&) = delete;

  void SetPageRange(int first, int last);
  // Back to the score's start.
  void ResetPagination();
  // The next page begins where the last rendered page ended.
  void AdvancePage();
  // Puts the pagination at the start of page n (from 1): where a page rendered before was
  // found to start, or else by rendering the pages up to it without output from the last
  // page whose start is known. Every path to a page (printing in either order, a range, the
  // preview) thus finds the same page. Answers kMorePages when page n exists, kLastPage when
  // the score ends before it and kPageFailed when a page before it fails; the pagination then
  // stands at the last page rendered. Pages past the page range do not exist.
  int GoToPage(int n);
  // The pages whose start is known: GoToPage reaches any of them at once.
  int KnownPageStarts() const {
    return static_cast<int>(pageStarts[layout->IsNoJustify() ? 1 : 0].size());
  }
  // Renders page n (drawing on dc, or on the measuring device when dc is null, only when
  // draw is set): kMorePages, kLastPage (also beyond the last page of the range, and when
  // there is nothing to print) or kPageFailed.
  int RenderPage(TDeviceContext* dc, int n, bool draw);
  // For each system of the page last rendered, top to bottom: whether it was closed up to fit
  // the page, its staves nearer than keeps each staff's ink out of the others' bands (see
  // CloseStackGaps).
  const std::vector<bool>& ClosedUpSystems() const { return pageClosedUp; }
  // Renders pages 1, 2, ... without output until the last; 0 when there is nothing to print.
  // Stops early when the long task is cancelled.
  int CountPages();

  // The page origin for page n in device units, honouring mirror margins; (0, 0) in picture
  // mode.
  int GetPageLeft(int n) const;
  int GetPageTop() const { return metafileMode ? 0 : devicePage.top; }
  // Picture mode: pages render at the origin and without their page number, as a page
  // exported as a picture stands on its own.
  void SetPictureMode(bool on) { metafileMode = on; }
  // In device units.
  const TPageRect& GetPageRect() const { return devicePage; }
  // The page last begun by RenderPage (1 for the first page); 0 before any.
  int GetCurrentPage() const { return currentPage; }
  // The scripts' page counter was read while a system was laid out: that layout belongs to
  // its page and does not serve another.
  void NotePageCounterRead() const { pageCounterRead = true; }
  // The system last laid out or drawn, counted from the score's first over the pages rendered
  // since the pagination began; 0 before any.
  int GetCurrentSystem() const { return currentSystem; }
  // While a system draws: true, with the printable page in that system's drawing coordinates
  // (a system drawn smaller sees a larger page). False outside a system's drawing.
  bool GetDrawingPageRect(TDcRect& rect) const;
  bool HasPrintableArea() const { return page.width > 0 && page.height > 0; }
  // The tick time the music reaches at the page width (the furthest any staff reaches) in the
  // last system placed on the last rendered page (0 before any).
  int64_t GetPageEndTime() const { return pageEndTime; }
  // The printed number of page n: n counted from the page-number start, or n without page
  // numbers.
  int64_t PrintedNumber(int n) const;
  // The score's first page number; 0 when pages carry no numbers.
  int GetPageNumberStart() const { return pageNumberStart; }
  const TPaperMeasures& GetPaper() const { return paper; }
  // Both in layout units.
  TScoreDrawInfo& Layout() { return *layout; }
  TMusicFonts& Fonts() { return *fonts; }

private:
  struct TSystem {
    std::vector<TLayoutStart> starts;
    int indent = 0;
    int height = 0;  // as drawn
    int layoutWidth = 0;
    bool closeGaps = false;
    double scale = 1;  // below 1 for a system drawn smaller to fit its page
    TScoreDrawInfo::TSystemSnapshot laidOut;  // kept while the page draws
    bool closedUp = false;
  };
  // Systems already laid out, by their justification, width and starts: counting the pages and
  // then drawing them lays each system out once, and the system a page could not hold begins
  // the next page without being laid out again. One laid out for page n serves page n alone
  // when its scripts read the page counter, else every page. Kept up to a number of positions.
  struct TKeptSystemKey {
    bool noJustify = false;
    int width = 0;
    std::vector<TLayoutStart> starts;
    auto operator<=>(const TKeptSystemKey&) const = default;
  };
  struct TKeptSystem {
    int page = 0;
    bool anyPage = false;
    TScoreDrawInfo::TSystemSnapshot laidOut;
  };
  // Where a page starts: its staves' starts and the systems on the pages before it.
  struct TPageStart {
    std::vector<TLayoutStart> starts;
    int systemsBefore = 0;
  };
  // Lays out the system of page n at `starts`, or takes it from the kept ones.
  void LayOutSystem(int n, const std::vector<TLayoutStart>& starts, int width);
  // Lays the system just laid out, wider than its line, out wider and draws it smaller.
  void WidenSystem(TSystem& system);
  // Fits the system just laid out, taller than `room`, into it: its gaps closed, and when that
  // is not enough, laid out wider and drawn smaller, which the alert log hears once per page.
  void FitSystem(TSystem& system, int room, int n);
  // Lays the system out at its layout width, its gaps closed when it has them.
  void LayOutAgain(const TSystem& system, int room);
  // Draws the system laid out last at (left, yTop), on a context scaled by `scale` about it:
  // its labels, the gap ruler and the staves.
  void DrawSystem(const TSystem& system, int defaultIndent, int left, int yTop, double scale);
  // The extent of the ink of the system laid out last, drawn at (left, yTop) scaled by
  // `scale`, on the page.
  TDcRect InkExtent(const TSystem& system, int defaultIndent, int left, int yTop, double scale);
  // Where the system, drawn at (left, yTop) scaled by `scale`, would put ink off the paper:
  // draws it smaller, and moves it as far as it takes, to bring it back on.
  // `highestInk`: the highest the system's ink may stand (the page's first system stays under
  // the page number); INT_MIN for the paper's top.
  void FitInk(const TSystem& system, int defaultIndent, int& left, int& yTop, double& scale,
              int highestInk);
  // The bottom of page n's page number and the room kept under it; INT_MIN without a number.
  int PageNumberBottom(int n);
  void SetupPrintLayout(const TKVBoolArray& selection);
  // The page origin in layout units.
  int PageLeft(int n) const;
  int PageTop() const { return metafileMode ? 0 : page.top; }
  // Page n's number stands on its left (mirror margins, an even number).
  bool PageNumberAtLeft(int n) const;
  std::u16string PageNumberText(int n) const;
  // The text of the widest bar number the score shows.
  std::u16string WidestBarNumberText() const;
  // Half the widest bar number, which stands centred on a system's left edge.
  int BarNumberHalfWidth();
  // How far the first system of page n, just laid out, moves down so that its bar number stays
  // inside the page and below a page number on the left.
  int BarNumberTopRoom(int n);
  // The room the page number of page n needs over the first system (laid out, at `indent`),
  // so that it stands clear of the system's ink under it.
  int PageNumberTopRoom(int n, int indent);
  void DrawPageNumber(int n);
  void DrawTitlePage();
  int TitleReserve(int& available) const;
  int FontHeight(int role) const;
  int RenderPageBody(int n, bool draw);
  // The red strip right of the page that says the systems are left at their natural width.
  void DrawNoJustifyMarker(int n);
  // The ruler over the room a system left unjustified, from the end of its first staff to
  // the page's right edge.
  void DrawGapRuler(int systemLeft, int pageRight, int yTop);

  TDeviceContext* device;
  TPaperMeasures paper;
  TPaperMeasures layoutPaper;  // the paper in layout units
  // Measures the layout: the layout's resolution, the device's text faces. Outlives the fonts.
  std::unique_ptr<TTextMeasure> deviceText;
  std::unique_ptr<TRecordingContext> measurer;
  // Contexts measuring as `measurer` does, for the fonts outside drawing. Outlives the fonts.
  std::unique_ptr<TScreenContextFactory> measureFactory;
  TMusicScore* score;
  const TStaffColorHandles* colors;
  TAlertLog* alerts;
  TServices services;
  TPageMargins margins;
  TPageRect page;  // layout units
  TPageRect devicePage;
  std::unique_ptr<TMusicFonts> fonts;
  std::unique_ptr<TScoreDrawInfo> layout;
  std::vector<TLayoutStart> currentStarts;
  std::vector<TLayoutStart> nextStarts;
  int firstPage = 1;
  int lastPage = 1;
  int pageNumberStart = 0;
  int currentPage = 0;
  int currentSystem = 0;
  int systemsBefore = 0;  // on the pages before the current one
  int pageSystems = 0;    // placed on the page last rendered
  std::vector<bool> pageClosedUp;
  bool drawingSystem = false;
  TDcRect systemPageRect;
  int64_t pageEndTime = 0;
  bool metafileMode = false;
  double titleScale = 1;  // below 1 for a title block drawn smaller to leave room for music
  std::vector<int> shrunkPagesReported;
  std::map<TKeptSystemKey, TKeptSystem> keptSystems;
  // The starts of pages 1, 2, ... as rendered from the score's start, for the layout with
  // and without justification.
  std::vector<TPageStart> pageStarts[2];
  size_t keptPositions = 0;
  mutable bool pageCounterRead = false;
  int barCount = 0;  // bar lines of the first printed staff
};

}  // namespace kvt
