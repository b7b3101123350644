/*
 * Prints and previews a window's score. Each function copies the host's print services and points
 * their page alerts at the caller's log. The preview also installs a TViewCaretTime, which
 * computes the caret's start tick only when asked. That object lives on the preview call's stack,
 * so the services must not keep the pointer after ShowPrintPreview returns.
 */
#include "app/editor/score_printing.h"

#include "app/editor/play_start_tick.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/score_window_host.h"
#include "notation/staff/music_score.h"
#include "print/kv_printer.h"
#include "print/preview_services.h"
#include "print/preview_show.h"
#include "print/print_command.h"

namespace kvt {
namespace {

// The song time of the caret item on the active staff.
class TViewCaretTime final : public TCaretTimeSource {
public:
  TViewCaretTime(TMusicScore& score, int staff, int caret)
      : score(score), staff(staff), caret(caret) {}
  // PlayStartTick gets 0 as its last argument; the tick is computed again on every call, so later
  // score edits show up.
  int64_t CaretTime() override { return PlayStartTick(score.GetStaff(staff), caret, 0); }

private:
  TMusicScore& score;
  int staff;
  int caret;
};

}  // namespace

void PrintWindowScore(QWidget* parent, TMusicScore& score, const std::string& path,
                      TScoreWindowHost& host, TAlertLog& pageAlerts) {
  TPreviewServices services = host.PrintServices();
  services.print.pageAlerts = &pageAlerts;
  PrintScore(parent, score, score.GetIncludeFlags(), path, host.Printer(),
             host.EditHost().Colors(), services.print);
}

void PreviewWindowScore(TMusicScore& score, int staff, int caret, TScoreWindowHost& host,
                        TAlertLog& pageAlerts) {
  TPreviewServices services = host.PrintServices();
  services.print.pageAlerts = &pageAlerts;
  TViewCaretTime caretTime(score, staff, caret);
  services.caretTime = &caretTime;
  ShowPrintPreview(PrintShellOf(services.print).MainWindow(), score, score.GetIncludeFlags(),
                   host.Printer(), host.EditHost().Colors(), services);
}

}  // namespace kvt
