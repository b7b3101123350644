#pragma once
// The File Info dialog (531): the song information of a score, six fields: title (100),
// author (101), lyricist (105), first (102) and second (103) copyright notice, comments (104,
// several lines). Each field takes what its place in the score holds (64, 48, 48, 96, 96 and
// 1024 units with the end); longer text is cut on a character boundary.

#include <QString>
#include <cstdint>

#include "app/dialogs/base/app_dialog.h"
#include "notation/staff/music_score.h"

class QLineEdit;
class QPlainTextEdit;

namespace kvt {

class TFileInfoDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kDialogId = 531;
  static constexpr int32_t kTitleId = 100;
  static constexpr int32_t kAuthorId = 101;
  static constexpr int32_t kCopyright1Id = 102;
  static constexpr int32_t kCopyright2Id = 103;
  static constexpr int32_t kCommentsId = 104;
  static constexpr int32_t kLyricistId = 105;

  TFileInfoDlg(QWidget* parent, const TScoreSongInfo& info);
  // The information given, with the text of each field the user changed; a field left alone
  // keeps its text exactly (its line ends too).
  TScoreSongInfo Info() const;

private:
  TScoreSongInfo given;
  // What each field showed at first, to tell a change from the field's own reading of the text.
  QString shown[kSongInfoFieldCount];
  QLineEdit* fields[kSongInfoFieldCount] = {};  // by TSongInfoField; comments stays null
  QPlainTextEdit* comments = nullptr;
};

// Runs the dialog; true on OK, and only then is `info` changed.
bool EditFileInfo(QWidget* parent, TScoreSongInfo& info);

}  // namespace kvt
