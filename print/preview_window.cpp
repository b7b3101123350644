/*
 * Builds and runs the print preview frame. The constructor makes the preview control over the
 * print data and registers every command in the frame's own table. Only then does it build the
 * options menu, the bar buttons and the accelerators, which all reach the commands through that
 * table. After each command, and on the table's idle refresh, the status text is rewritten if the
 * status changed. The frame places itself from the main window and any stored placement, and saves
 * its placement once when it closes.
 */
#include "print/preview_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "draw/print/print_data.h"
#include "print/page_picture_file.h"
#include "print/preview_pictures.h"
#include "print/preview_progress.h"
#include "tools/command_table.h"
#include "tools/message_box_service.h"
#include "tools/status_bar95.h"
#include "tools/toolbar_button_gadget.h"

namespace kvt {

namespace {

constexpr int kMinPreviewWidth = 200;
constexpr int kMinPreviewHeight = 150;

}  // namespace

// Shows the zero-based zoom counted from 1; for example, printed page 3, zoom 0 of 4 with justify
// off gives "Page 3, Zoom 1/4, Justify Disabled".
QString PreviewStatusText(const TPreviewStatus& status) {
  // The text needs about 60 characters at most, and snprintf truncates rather than overruns.
  char text[96];
  std::snprintf(text, sizeof text, "Page %lld, Zoom %d/%d",
                static_cast<long long>(status.printedPage), status.zoom + 1,
                status.zoomCount);
  QString result = QString::fromLatin1(text);
  if (!status.justify) result += QStringLiteral(", Justify Disabled");
  return result;
}

TKVTPrintPreview::TKVTPrintPreview(QWidget* mainWindow, TKVTNTNPrintData& print,
                                   const TPreviewServices& services, int64_t startTime)
    : QMainWindow(mainWindow, Qt::Window),
      print(print),
      services(services),
      commands(std::make_unique<TCommandTable>()) {
  setObjectName(QStringLiteral("KVTPrintPreview"));
  setWindowTitle(QStringLiteral("Print Preview"));
  // Without the program's options the frame uses its own member, so the boundary choice then lasts
  // only for this frame.
  TPreviewOptions& options = services.options ? *services.options : ownOptions;
  progress = std::make_unique<TLongTaskPreviewProgress>(this);

  // The client: the preview control filling it.
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("KVTPrintPreviewClient"));
  client->setWindowTitle(QStringLiteral("Preview Cient"));
  auto* layout = new QHBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  control =
      new TScorePreviewControl(client, kPreviewControlId, print, *progress, options, startTime);
  layout->addWidget(control);
  setCentralWidget(client);
  control->setFocus();
  // The control's context menu is the options menu, popped up at the point the control reports.
  control->SetContextMenuSink([this](QPoint global) { optionsMenu->popup(global); });

  // Must come before the menu, bars and keys, which take their actions and targets from the table.
  RegisterCommands();
  BuildOptionsMenu();
  BuildBars();
  BuildAccelerators();
  PlaceInitially(mainWindow);
  // Rewrites the status on idle as well, so changes made other than through a command still show.
  commands->AddRefreshHook(this, [this] { UpdateStatus(); });
  commands->StartIdleRefresh();
}

TKVTPrintPreview::~TKVTPrintPreview() = default;

void TKVTPrintPreview::RegisterCommands() {
  TScorePreviewControl& c = *control;
  // reg runs each command and then refreshes the status; the optional enabler sets the enabled and
  // checked state.
  auto reg = [this](int32_t id, std::function<void()> run,
                    TCommandTable::TEnableHandler enabler = {}) {
    commands->Register(
        id,
        [this, run = std::move(run)](int32_t) {
          run();
          UpdateStatus();
        },
        std::move(enabler));
  };
  reg(kCmPreviewClose, [this] { close(); });
  reg(kCmPreviewFirstPage, [&c] { c.FirstPage(); });
  reg(kCmPreviewLastPage, [&c] { c.LastPage(); });
  reg(
      kCmPreviewPrevious, [&c] { c.PreviousPage(); },
      [&c](TCommandEnabler& e) { e.Enable(c.Page() > 1); });
  reg(
      kCmPreviewNext, [&c] { c.NextPage(); },
      [&c](TCommandEnabler& e) { e.Enable(c.HasMorePages()); });
  reg(kCmPreviewZoomIn, [&c] { c.ZoomIn(); });
  reg(kCmPreviewZoomOut, [&c] { c.ZoomOut(); });
  reg(kCmPreviewGoto, [this] { GotoPage(); });
  reg(kCmPreviewCopyAsk, [this] { CopyPage(true); });
  reg(kCmPreviewCopy, [this] { CopyPage(false); });
  reg(
      kCmPreviewJustify, [&c] { c.ToggleJustify(); },
      [&c](TCommandEnabler& e) {
        e.Enable(true);
        // The item reads "Disable Justify", so it is checked when justification is off.
        e.SetCheck(c.GetStatus().justify ? kUnchecked : kChecked);
      });
  reg(
      kCmPreviewBoundary, [&c] { c.ToggleBoundary(); },
      [&c](TCommandEnabler& e) {
        e.Enable(true);
        e.SetCheck(c.IsBoundaryShown() ? kChecked : kUnchecked);
      });
  reg(kCmPreviewRepaint, [&c] { c.viewport()->update(); });
  reg(kCmPreviewOptions, [this] { PopUpOptionsMenu(); });
}

void TKVTPrintPreview::PopUpOptionsMenu() {
  // Under its button, as a toolbar button's menu opens, whether clicked or asked for by key.
  if (optionsButton && optionsButton->isVisible()) {
    // One pixel below the button's bottom-left corner, so the menu does not cover the button.
    optionsMenu->popup(optionsButton->mapToGlobal(optionsButton->rect().bottomLeft()) +
                       QPoint(0, 1));
  } else {
    optionsMenu->popup(control->mapToGlobal(control->rect().center()));
  }
}

void TKVTPrintPreview::BuildOptionsMenu() {
  optionsMenu = new QMenu(this);
  struct TItem {
    int32_t id;
    const char* text;
    bool checkable;
  };
  static const TItem kItems[] = {
      {kCmPreviewFirstPage, "&Reset to Start Page\tHome", false},
      {kCmPreviewLastPage, "Jump to &Last Page\tEnd", false},
      {kCmPreviewZoomIn, "Zoom &In\t+", false},
      {kCmPreviewZoomOut, "Zoom &Out\t-", false},
      {kCmPreviewGoto, "&Goto Page...\tCtrl+G", false},
      {kCmPreviewCopyAsk, "&Copy Page...\tCtrl+C", false},
      {kCmPreviewJustify, "Disable &Justify\tF11", true},
      {kCmPreviewBoundary, "&Unprintable Area Boundary", true},
  };
  // The items are the table's actions, so their enabled and checked state comes from the
  // registered enablers.
  for (const TItem& item : kItems) {
    QAction* action = commands->Action(item.id);
    action->setText(QString::fromUtf8(item.text));
    action->setCheckable(item.checkable);
    optionsMenu->addAction(action);
  }
  commands->WatchMenu(optionsMenu);
}

void TKVTPrintPreview::BuildBars() {
  auto* bar = new QToolBar(this);
  bar->setMovable(false);
  bar->setFloatable(false);
  for (int32_t id : {kCmPreviewPrevious, kCmPreviewOptions, kCmPreviewNext}) {
    auto* button = new TToolbarButtonGadget(TGlyphResource{id, {}}, id, TToolbarButtonGadget::Plain,
                                            true, 0, PreviewButtonGlyph, bar);
    button->SetTarget(commands.get());
    if (id == kCmPreviewOptions) optionsButton = button;
    bar->addWidget(button);
    // Lets the table's refresh update each button; for example, Next greys out when no more pages
    // follow.
    commands->AddRefreshHook(button, [button] { button->Refresh(); });
  }
  addToolBar(Qt::TopToolBarArea, bar);
  auto* status = new TStatusBar95(this);
  statusText = new QLabel(status);
  status->Insert(statusText, 1);
  setStatusBar(status);
}

void TKVTPrintPreview::BuildAccelerators() {
  // "KVTPrintPreview": keys that reach the commands from anywhere in the frame.
  struct TAccel {
    QKeySequence key;
    int32_t id;
  };
  // Ctrl+C runs kCmPreviewCopy, which copies to the clipboard without asking.
  const TAccel accels[] = {
      {QKeySequence(Qt::Key_Escape), kCmPreviewClose},
      {QKeySequence(Qt::Key_Menu), kCmPreviewOptions},
      {QKeySequence(Qt::Key_PageUp), kCmPreviewPrevious},
      {QKeySequence(Qt::Key_PageDown), kCmPreviewNext},
      {QKeySequence(Qt::CTRL | Qt::Key_C), kCmPreviewCopy},
      {QKeySequence(Qt::CTRL | Qt::Key_G), kCmPreviewGoto},
      {QKeySequence(Qt::Key_F9), kCmPreviewRepaint},
      {QKeySequence(Qt::Key_F11), kCmPreviewJustify},
  };
  for (const TAccel& a : accels) {
    auto* action = new QAction(this);
    action->setShortcut(a.key);
    // WindowShortcut makes each key work while any widget of this frame has focus, not only the
    // control.
    action->setShortcutContext(Qt::WindowShortcut);
    const int32_t id = a.id;
    connect(action, &QAction::triggered, this, [this, id] { commands->Execute(id); });
    addAction(action);
  }
}

void TKVTPrintPreview::PlaceInitially(QWidget* mainWindow) {
  if (mainWindow) {
    // The first place is the main window's frame, inset by a scroll-bar width at the sides and a
    // title-bar height at top and bottom; for example, 1000x800 with 16 and 24 gives 968x752.
    const int side = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect inset = mainWindow->frameGeometry().adjusted(side, caption, -side, -caption);
    // A main window smaller than the margins gives an invalid inset, which is ignored.
    if (inset.isValid()) setGeometry(inset);
  } else {
    resize(800, 600);
  }
  TWindowPlacement placement;
  if (!PlacementStoreOf(services).Load(QString::fromLatin1(kPreviewPlacementName), placement))
    return;
  // A stored place comes from the settings file: it is used only where it can be seen.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->availableVirtualGeometry() : QRect();
  const QRect stored = placement.normal.normalized();
  // A stored rectangle that lies wholly off the available desktop is ignored; when no screen is
  // known it is used as it is.
  if (!desktop.isEmpty() && !desktop.intersects(stored)) return;
  // The size is capped at the desktop's and raised to at least 200x150; for example, a stored
  // 3000x100 on a 1920x1080 desktop becomes 1920x150 at the stored top-left.
  setGeometry(
      QRect(stored.topLeft(), stored.size()
                                  .boundedTo(desktop.isEmpty() ? stored.size() : desktop.size())
                                  .expandedTo(QSize(kMinPreviewWidth, kMinPreviewHeight))));
  // Maximised after the normal geometry is set, so restoring the window returns to that geometry.
  if (placement.maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TKVTPrintPreview::SavePlacement() {
  // Saves only the first time, even if closeEvent runs again.
  if (placementSaved) return;
  placementSaved = true;
  TWindowPlacement placement;
  placement.maximized = isMaximized();
  // While maximised, geometry covers the screen, so the normal geometry is what gets stored.
  placement.normal = placement.maximized ? normalGeometry() : geometry();
  PlacementStoreOf(services).Save(QString::fromLatin1(kPreviewPlacementName), placement);
}

void TKVTPrintPreview::closeEvent(QCloseEvent* event) {
  SavePlacement();
  QMainWindow::closeEvent(event);
}

void TKVTPrintPreview::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  UpdateStatus();
}

void TKVTPrintPreview::RunModal() {
  // Application modality blocks input to other windows while the loop below still processes their
  // events.
  setWindowModality(Qt::ApplicationModal);
  show();
  // Closing hides the frame; until then the program's events run here.
  while (isVisible()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString TKVTPrintPreview::StatusText() const { return statusText->text(); }

void TKVTPrintPreview::UpdateStatus() {
  const TPreviewStatus now = control->GetStatus();
  // shown starts with -1 values, so the first real status is written.
  if (now == shown) return;
  shown = now;
  statusText->setText(PreviewStatusText(now));
}

void TKVTPrintPreview::GotoPage() {
  const int start = print.GetPageNumberStart();
  // Caps the printed number at INT_MAX so it fits the dialog's int32_t.
  int32_t page = static_cast<int32_t>(std::min<int64_t>(control->GetStatus().printedPage, INT_MAX));
  // Without page numbering (start 0 or less), the lowest page offered is 1.
  if (!PreviewDialogsOf(services).GotoPage(this, start > 0 ? start : 1, page)) return;
  // The pager turns a printed number into a page as p - start + 1; for example, with numbering
  // from 5, printed page 7 is page 3.
  control->GoToPrintedPage(page);
}

void TKVTPrintPreview::CopyPage(bool ask) {
  std::string file;
  if (ask) {
    bool toFile = false;
    if (!PreviewDialogsOf(services).AskCopyTarget(this, toFile)) return;
    if (toFile && !ChoosePictureFile(this, services.print, file)) return;
  }
  const TPaperMeasures& paper = print.GetPaper();
  // An empty path (no asking, or a cancelled ask never reaches here) passes null, meaning the
  // clipboard; the page exported is the one shown.
  CopyPagePicture(this, print, paper.dpiX, paper.dpiY, file.empty() ? nullptr : &file,
                  control->Page(), services.print);
}

}  // namespace kvt
