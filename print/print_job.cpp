#include "print/print_job.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "draw/print/print_data.h"
#include "platform/qpainter_context.h"
#include "print/print_cancel_dialog.h"
#include "print/print_output.h"
#include "print/printer_device.h"
#include "tools/message_box_service.h"
#include "utils/alert_log.h"
#include "utils/path_utils.h"
#include "utils/sys_status_bar.h"
#include "utils/text_encoding.h"

namespace kvt {
namespace {

constexpr size_t kMaxDocumentNameBytes = 260;

// What a job holds while it runs: the disabled main window and the cancel dialog.
class TJobWindows {
public:
  TJobWindows(QWidget* mainWindow, const QString& documentName) : mainWindow(mainWindow) {
    dialog = new TPrintCancelDialog(mainWindow, documentName);
    dialog->show();
    if (mainWindow) mainWindow->setEnabled(false);
    // A window stays usable under a disabled parent once enabled explicitly.
    dialog->setEnabled(true);
  }
  ~TJobWindows() {
    if (mainWindow) {
      mainWindow->setEnabled(true);
      mainWindow->activateWindow();
      mainWindow->setFocus();
    }
    delete dialog.data();
  }
  // Handles waiting events (the Cancel button among them), then answers the cancel flag.
  bool Cancelled() {
    QCoreApplication::processEvents();
    return dialog && dialog->IsCancelled();
  }

private:
  QPointer<QWidget> mainWindow;
  QPointer<TPrintCancelDialog> dialog;
};

class TJob {
public:
  TJob(TKVTNTNPrintData& data, TPrinterDevice& device, const TPrintRange& range,
       const std::string& documentName, const TPrintServices& services)
      : data(data),
        device(device),
        range(range),
        name(documentName),
        services(services),
        output(device) {}

  int Run();

private:
  enum class TEnd { kPrinted, kCancelled, kFailed };
  // Renders the pages before `page` without output; false when the score ends first.
  bool SkipTo(int page, bool& failed);
  bool SkipToFirst(bool& failed) { return SkipTo(range.first, failed); }
  // From the range's first page: the last page that exists within the range.
  // The walk handles waiting events after each page, so that the cancel dialog shows and its
  // button works; 0 when the user cancelled.
  int LastPageOfRange(bool& failed, TJobWindows& windows);
  // Prints page n (pagination standing at its start), the status and cancel around it.
  TEnd PrintPage(int n, bool& firstPage, int& result, TJobWindows& windows);
  // The pages, under the job's windows.
  TEnd PrintRange(int copies);
  TEnd Failed(std::string what);
  void Report() const;

  TKVTNTNPrintData& data;
  TPrinterDevice& device;
  TPrintRange range;
  std::string name;
  const TPrintServices& services;
  TPrintOutput output;
  std::string failure;
  bool reverse = false;  // the last page first
};

bool TJob::SkipTo(int page, bool& failed) {
  const int result = data.GoToPage(page);
  if (result == kPageFailed) failed = true;
  return result == kMorePages;
}

int TJob::LastPageOfRange(bool& failed, TJobWindows& windows) {
  int n = range.first;
  for (; n < range.last; ++n) {
    const int result = data.RenderPage(nullptr, n, false);
    if (result == kPageFailed) failed = true;
    if (result != kMorePages) break;
    data.AdvancePage();
    if (windows.Cancelled()) return 0;
  }
  return n;
}

TJob::TEnd TJob::Failed(std::string what) {
  output.Abort();
  failure = std::move(what);
  return TEnd::kFailed;
}

void TJob::Report() const {
  const std::string text = "\"" + name + "\" could not be printed: " + failure + ".";
  AlertLogOf(services).AddLine(text);
  MessageBoxOf(services).Show(PrintShellOf(services).MainWindow(), MB_OK | MB_ICONEXCLAMATION,
                              QStringLiteral("Error Detected"), QString::fromStdString(text));
}

TJob::TEnd TJob::PrintRange(int copies) {
  TJobWindows windows(PrintShellOf(services).MainWindow(), QString::fromStdString(name));
  if (!output.Begin(QString::fromStdString(name))) return Failed(output.Failure());
  bool failed = false;
  bool firstPage = true;
  int result = kMorePages;
  for (int copy = 0; copy < copies; ++copy) {
    if (copy > 0 && !SkipToFirst(failed)) return Failed("a page could not be laid out");
    if (reverse) {
      // Each page is reached where it was found to start on the way to the last.
      const int last = LastPageOfRange(failed, windows);
      if (failed) return Failed("a page could not be laid out");
      if (last == 0) {
        output.Abort();
        return TEnd::kCancelled;
      }
      for (int n = last; n >= range.first; --n) {
        if (!SkipTo(n, failed)) return Failed("a page could not be laid out");
        if (const TEnd end = PrintPage(n, firstPage, result, windows); end != TEnd::kPrinted)
          return end;
      }
      continue;
    }
    for (int64_t n = range.first; n <= range.last; ++n) {
      if (const TEnd end = PrintPage(static_cast<int>(n), firstPage, result, windows);
          end != TEnd::kPrinted)
        return end;
      if (result != kMorePages) break;
    }
  }
  if (!output.Finish()) return Failed(output.Failure());
  return TEnd::kPrinted;
}

TJob::TEnd TJob::PrintPage(int n, bool& firstPage, int& result, TJobWindows& windows) {
  char text[48];
  std::snprintf(text, sizeof text, "Printing Page %d", n);
  SysStatusBarOf(services.core).ShowStatusText(text, true);
  if (!firstPage && !output.NewPage()) return Failed(output.Failure());
  firstPage = false;
  result = data.RenderPage(&output.Context(), n, true);
  if (result == kPageFailed) return Failed("a page could not be drawn");
  data.AdvancePage();
  // Where the spooler's abort procedure let the cancel button work: between pages.
  if (windows.Cancelled()) {
    output.Abort();
    return TEnd::kCancelled;
  }
  return TEnd::kPrinted;
}

int TJob::Run() {
  data.SetPageRange(range.first, range.last);
  bool failed = false;
  // Pages before the range are laid out before the document starts: a range beyond the
  // score's end then starts no document at all.
  if (!SkipToFirst(failed)) {
    if (failed) {
      failure = "a page could not be laid out";
      Report();
    } else {
      AlertLogOf(services).AddLine("\"" + name +
                                   "\": no page of the score lies in the chosen range");
    }
    return 0;
  }
  QPrinter& printer = device.Printer();
  int copies = std::clamp(printer.copyCount(), 1, kMaxPrintCopies);
  if (!device.IsPdf() && printer.supportsMultipleCopies()) {
    copies = 1;  // the device makes them
  } else {
    printer.setCopyCount(1);
  }
  reverse = printer.pageOrder() == QPrinter::LastPageFirst;
  const TEnd end = PrintRange(copies);
  // The page counter ends with the job, however it ended.
  SysStatusBarOf(services.core).ShowStatusText(std::string(), true);
  // Reported once the job's windows are gone and the main window is enabled again.
  if (end == TEnd::kFailed) Report();
  return end == TEnd::kPrinted ? 1 : 0;
}

}  // namespace

std::string PrintDocumentName(const std::string& documentPath) {
  const std::string_view file = GetFileNamePart(documentPath);
  if (file.empty()) return "Untitled";
  return std::string(file.substr(0, Utf8PrefixLength(file, kMaxDocumentNameBytes)));
}

int PrintPages(TKVTNTNPrintData& data, TPrinterDevice& device, const TPrintRange& range,
               const std::string& documentPath, const TPrintServices& services) {
  TPrintRange bounded = range;
  bounded.first = std::max(range.first, 1);
  bounded.last = std::max(range.last, bounded.first);
  TJob job(data, device, bounded, PrintDocumentName(documentPath), services);
  return job.Run();
}

}  // namespace kvt
