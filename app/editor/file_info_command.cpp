/*
 * Runs the File Info dialog on a copy of the song information. Only when OK returns a changed copy
 * is each field written back, inside one score-wide undo entry.
 */
#include "app/editor/file_info_command.h"

#include <string_view>

#include "app/editor/score_edit.h"
#include "app/editor/score_window_host.h"
#include "app/editor/undo_snapshot.h"
#include "notation/staff/music_score.h"

namespace kvt {

namespace {

constexpr int kCmdFileInfoDialog = 11;

bool SameSongInfo(const TScoreSongInfo& a, const TScoreSongInfo& b) {
  for (int field = 0; field < kSongInfoFieldCount; ++field)
    if (std::u16string_view(a.Get(field)) != std::u16string_view(b.Get(field))) return false;
  return true;
}

}  // namespace

bool RunFileInfo(TScoreEdit& view, TScoreWindowHost& host) {
  TMusicScore& score = view.Score();
  TScoreSongInfo info = score.GetSongInfo();
  if (!host.EditFileInfo(info) || SameSongInfo(info, score.GetSongInfo())) return false;
  const bool pushed = view.SaveUndoState(kUndoScore, kCmdFileInfoDialog);
  for (int field = 0; field < kSongInfoFieldCount; ++field)
    score.SetSongInfoText(field, info.Get(field));
  // The undo entry is closed only when one was pushed; the fields are written either way.
  if (pushed) view.EndUndoState();
  return true;
}

}  // namespace kvt
