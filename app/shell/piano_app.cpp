// The application's one piano bar, and the editing views' calls that reach it through their
// host.

#include "app/shell/app_folders.h"
#include "app/shell/piano_bar.h"
#include "app/shell/piano_setup.h"
#include "app/shell/shell_score_edit_host.h"
#include "app/shell/tarlowmede_app.h"

namespace kvt {

// Created only on the first call; later calls return the same bar and ignore parent. The chosen
// style is loaded right after creation, so the bar shows the built-in style only until that load
// applies it.
TPianoBar& TTarlowmedeApp::MakePianoBar(QWidget* parent) {
  if (!pianoBar) {
    pianoBar = new TPianoBar(PianoLink(), parent);
    LoadChosenPianoStyle(*pianoBar, settings, GetFolder(kFolderConfig), GetProgramDataFolder());
  }
  return *pianoBar;
}

TPianoBar* TTarlowmedeApp::PianoBar() const { return pianoBar.data(); }

namespace {

// Null when no application is running or no bar has been made yet, so each host call below then
// does nothing.
TPianoBar* RunningPianoBar() {
  TTarlowmedeApp* app = TTarlowmedeApp::Running();
  return app != nullptr ? app->PianoBar() : nullptr;
}

}  // namespace

// Keys outside 0..127 are dropped by TKeyBitSet::Set, and showing the set also hides the caret
// key.
void TShellScoreEditHost::ShowPianoKeys(const std::vector<int>& keys) {
  TKeyBitSet set;
  for (const int key : keys) set.Set(key);
  if (TPianoBar* bar = RunningPianoBar()) bar->ShowCaretNotes(set);
}

void TShellScoreEditHost::ClearPianoKeys() {
  if (TPianoBar* bar = RunningPianoBar()) {
    bar->ShowCaretNotes(TKeyBitSet());
    bar->ClearPlayedKeys();
  }
}

void TShellScoreEditHost::SetPianoCaretKey(int key) {
  if (TPianoBar* bar = RunningPianoBar()) bar->SetCaretNote(key);
}

}  // namespace kvt
