/*
 * Stands in for the score window's host in tests. The constructor points services.playback at the
 * scripted sequencer, so Services() and PrintServices() hand out that same object. StartPlay and
 * StopPlay keep playingDocument and the sequencer's playing and recording flags in step, while
 * CompilePlay only records its arguments. The printer is built from the no-printer catalog and the
 * scripted print dialogs held in the same host. Each call appends what it was given to a vector a
 * test reads afterwards.
 */
#pragma once
// A score-window host for tests: message boxes and the save dialog answer from a script and
// are recorded; options, folders, the loader and the frame's side of playing are plain fields
// a test sets and reads.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/score_edit_host.h"
#include "app/editor/score_window_host.h"
#include "midi/play/midi_playback_service.h"
#include "notation/services/services.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/autosave_store.h"
#include "print/kv_printer.h"
#include "print/preview_services.h"
#include "utils/alert_log.h"

namespace kvt {

// The sequencer as a test sets it.
class TScriptedPlayback final : public TMidiPlaybackService {
public:
  // The play position is always 0, whatever is playing.
  int32_t GetPlayTick() const override { return 0; }
  int64_t GetSongTimeMs() const override { return 0; }
  bool IsPlaying() const override { return playing; }
  bool IsPaused() const override { return paused; }
  bool IsRecording() const override { return recording; }
  // Every toggle is counted, but paused only flips while playing is true.
  void TogglePause() override {
    ++pauseToggles;
    if (playing) paused = !paused;
  }

  bool playing = false;
  bool paused = false;
  bool recording = false;
  int pauseToggles = 0;
};

class TRecordingAlertLog final : public TAlertLog {
public:
  // Each line is copied into an owned string.
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// A machine without a print system: the printer is the PDF printer.
class TNoPrinterCatalog final : public TPrinterCatalog {
public:
  QStringList PrinterNames() override { return {}; }
  QString DefaultPrinterName() override { return {}; }
};

// The print dialog as a test answers it: confirmed (the PDF printer writes where it was set
// up to) or cancelled; the page limits offered are recorded.
class TScriptedPrintDialogs final : public TPrintDialogRunner {
public:
  // The page limits are recorded whether the dialog is confirmed or cancelled.
  bool RunPrint(QWidget*, QPrinter&, int minPage, int maxPage) override {
    limits.push_back({minPage, maxPage});
    return confirm;
  }
  // The setup dialog records nothing and answers with the same confirm flag as printing.
  bool RunSetup(QWidget*, TPrinterSetupChoice&, TPrinterCatalog&) override { return confirm; }
  bool confirm = true;
  std::vector<std::pair<int, int>> limits;
};

class TScriptedScoreWindowHost final : public TScoreWindowHost {
public:
  struct TBox {
    uint32_t type;
    std::string caption;
    std::string text;
  };
  struct TPlayStart {
    int32_t tick;
    bool record;
  };

  // The store is built on the given folder. Wiring playback here makes the frame's play state and
  // the services' sequencer the same object.
  explicit TScriptedScoreWindowHost(const std::string& autosaveFolder) : store(autosaveFolder) {
    services.playback = &playback;
  }

  // The answers of the next boxes, in order; a box without an answer fails the test.
  void Answer(std::initializer_list<int> ids) { answers.insert(answers.end(), ids); }
  // Lets a test check that every scripted box answer was consumed.
  bool AllAnswersUsed() const { return answers.empty(); }
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const TBox& box : boxes) captions.push_back(box.caption);
    return captions;
  }

  // The box is recorded before it is answered. With no queued answer the test fails, but the call
  // still returns 2 so the code under test can go on.
  int MessageBox(uint32_t type, const std::string& caption, const std::string& text) override {
    boxes.push_back({type, caption, text});
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected box \"" << caption << "\": " << text;
      return 2;  // IDCANCEL
    }
    const int id = answers.front();
    answers.pop_front();
    return id;
  }
  // The request is recorded before it is changed. saveTypes is popped alongside savePaths. With
  // savePaths {"a", "b"} and saveTypes {3}, the first run answers "a" with filter 3, and the
  // second answers "b" with the request's own filterIndex.
  bool RunFileSaveDialog(TFileSaveRequest& request) override {
    dialogs.push_back(request);
    if (savePaths.empty()) return false;
    request.path = savePaths.front();
    request.filterIndex = saveTypes.empty() ? request.filterIndex : saveTypes.front();
    savePaths.pop_front();
    if (!saveTypes.empty()) saveTypes.pop_front();
    return true;
  }
  // fileInfoAnswer is not cleared, so every run answers with the same information until the test
  // resets it.
  bool EditFileInfo(TScoreSongInfo& info) override {
    shownInfo.push_back(info);
    if (!fileInfoAnswer) return false;
    info = *fileInfoAnswer;
    return true;
  }
  TScoreWindowOptions Options() override { return options; }
  // The folder kind's integer value indexes folders.
  std::string GetFolder(TRememberedFolder kind) override { return folders[static_cast<int>(kind)]; }
  void SetFolder(TRememberedFolder kind, const std::string& folder) override {
    folders[static_cast<int>(kind)] = folder;
  }
  void AddRecentFile(const std::string& path) override { recentFiles.push_back(path); }
  // The number is written as at least three lowercase hex digits. Number 26 gives "/01a.kvt", so
  // the default folder yields "/nonexistent/01a.kvt".
  std::string SelectorFilePath(int number) override {
    char name[16];
    std::snprintf(name, sizeof name, "/%03x.kvt", number);
    return selectorFolder + name;
  }
  void SelectorsChanged() override { ++selectorChanges; }
  // The number is recorded even when no builtInSelectors is set, in which case the answer is null.
  std::unique_ptr<TMusicScore> BuiltInSelectorScore(int number) override {
    builtInAsked.push_back(number);
    return builtInSelectors ? builtInSelectors(number) : nullptr;
  }
  int LastExportType() override { return exportType; }
  void SetLastExportType(int type) override { exportType = type; }
  TAlertLog& AlertLog() override { return alerts; }
  const TServices& Services() override { return services; }
  TScoreEditHost& EditHost() override { return editHost; }
  TAutosaveStore& AutosaveStore() override { return store; }
  // Pre-increment, so the first recovered number is 1.
  int NextRecoveredNumber() override { return ++recovered; }
  // Only an exact string match against otherWindows counts. The document argument is not used.
  bool IsOpenInOtherWindow(const std::string& path, const TScoreDocument*) override {
    for (const std::string& open : otherWindows)
      if (open == path) return true;
    return false;
  }
  // damaged is set from loadsDamaged even when there is no loader and the result is null.
  std::unique_ptr<TMusicScore> LoadScoreFile(const std::string& path, int mode,
                                             bool& damaged) override {
    loads.push_back(path);
    damaged = loadsDamaged;
    return loader ? loader(path, mode) : nullptr;
  }
  // The take is moved out, so later calls return null until the test sets recorded again.
  std::unique_ptr<TMusicStaff> ConvertRecordedTake() override { return std::move(recorded); }
  TKVPrinter& Printer() override { return printer; }
  // The core services are copied into the print services, which point at this host's alert log and
  // placement store.
  TPreviewServices PrintServices() override {
    TPreviewServices result;
    result.print.core = services;
    result.print.alerts = &alerts;
    result.placement = &placements;
    return result;
  }
  TScoreDocument* PlayingDocument() override { return playingDocument; }
  // Only playing is cleared. paused and recording keep their last values.
  void StopPlay() override {
    ++stops;
    playingDocument = nullptr;
    playback.playing = false;
  }
  bool HasRecordSource() override { return hasRecordSource; }
  bool HasPlayDevices() override { return hasPlayDevices; }
  TPlayDevicesOpen OpenPlayDevices(bool) override { return devicesOpen; }
  void ShowOptions(TOptionsPage page) override { optionPages.push_back(page); }
  // Setting overflow makes every compile fail. The arguments are recorded either way.
  bool CompilePlay(TMusicScore&, int32_t startTick, int soloStaff) override {
    compiles.push_back({startTick, soloStaff});
    return !overflow;
  }
  // Every attempt is recorded, including failed ones. Only a successful start marks the document
  // as playing and copies record into the sequencer.
  bool StartPlay(TScoreDocument& document, int32_t startTick, bool record) override {
    starts.push_back({startTick, record});
    if (!startSucceeds) return false;
    playingDocument = &document;
    playback.playing = true;
    playback.recording = record;
    return true;
  }

  // Scripted state.
  std::deque<int> answers;
  std::vector<TBox> boxes;
  std::deque<std::string> savePaths;  // the dialog's answers; none left: it is cancelled
  std::deque<int> saveTypes;
  std::vector<TFileSaveRequest> dialogs;
  // File Info: OK with this information, or Cancel while it is empty; what the dialog showed.
  std::optional<TScoreSongInfo> fileInfoAnswer;
  std::vector<TScoreSongInfo> shownInfo;
  TScoreWindowOptions options;
  // The remembered folders, indexed by folder kind.
  std::string folders[2];
  std::vector<std::string> recentFiles;
  // What LastExportType answers until SetLastExportType changes it.
  int exportType = 1;
  std::string selectorFolder = "/nonexistent";
  int selectorChanges = 0;
  std::function<std::unique_ptr<TMusicScore>(int)> builtInSelectors;  // none when empty
  std::vector<int> builtInAsked;
  std::unique_ptr<TMusicStaff> recorded;  // the next take; taken by the conversion
  TRecordingAlertLog alerts;
  TScriptedPlayback playback;
  TServices services;
  TNullScoreEditHost editHost;  // its colours are the panes' too
  TAutosaveStore store;
  int recovered = 0;
  std::vector<std::string> otherWindows;
  std::function<std::unique_ptr<TMusicScore>(const std::string&, int)> loader;
  bool loadsDamaged = false;  // what the loader says of the files it reads
  std::vector<std::string> loads;
  TScoreDocument* playingDocument = nullptr;
  int stops = 0;
  bool hasRecordSource = true;
  bool hasPlayDevices = true;
  TPlayDevicesOpen devicesOpen;
  std::vector<TOptionsPage> optionPages;
  struct TCompile {
    int32_t startTick;
    int soloStaff;
  };
  std::vector<TCompile> compiles;
  std::vector<TPlayStart> starts;
  bool overflow = false;
  bool startSucceeds = true;
  TNoPrinterCatalog printerCatalog;
  TScriptedPrintDialogs printDialogs;
  // printerCatalog and printDialogs are declared before printer, so both are constructed before
  // the printer receives their addresses.
  TKVPrinter printer{TKey(), &printerCatalog, &printDialogs};
  TMemoryPlacementStore placements;
};

}  // namespace kvt
