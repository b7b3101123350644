/*
 * Opens a selector's score for editing, or hands a toolbar button's picture to the desktop.
 * EditSelector sends picture ids to EditButtonPicture and brings an already open ":%03x" window to
 * the front. Otherwise it loads the score from the Config folder, the built-in folder or a fresh
 * one-staff score, optionally passes it through the text editor, and opens it in a bound window in
 * selector-edit mode.
 */
#include "app/shell/selector_edit.h"

#include <QImage>
#include <QMdiArea>
#include <QUrl>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editor/score_window.h"
#include "app/editor/score_window_host.h"
#include "app/editor/selector_source.h"
#include "app/shell/app_folders.h"
#include "app/shell/app_toolbars.h"
#include "app/shell/main_frame.h"
#include "app/shell/score_resource.h"
#include "app/shell/score_window_factory.h"
#include "app/shell/selector_set.h"
#include "app/shell/tarlowmede_app.h"
#include "app/shell/file_dialogs.h"
#include "app/shell/file_services.h"
#include "app/shell/url_opener.h"
#include "notation/files/text/score_text_reader.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/format_message_box.h"
#include "tools/message_box_service.h"
#include "utils/flat_ram_stream.h"
#include "utils/path_utils.h"
#include "utils/seg_ram_stream.h"

namespace kvt {

namespace {

// Segment size of the RAM stream the score text is written into.
constexpr int kTextSegment = 0x8000;

// The selector's score: the user's file, the program's own, or one new staff.
std::unique_ptr<TMusicScore> SelectorScoreToEdit(TTarlowmedeFrame& frame, int id) {
  const std::string name = SelectorFileName(id);
  std::unique_ptr<TMusicScore> score =
      LoadScoreResource(frame.App().GetFolder(kFolderConfig), name);
  // The built-in selector is tried only when the user's copy does not load.
  if (!score) score = LoadScoreResource(BuiltInSelectorFolder(), name);
  if (!score) {
    score = std::make_unique<TMusicScore>();
    score->AddStaff(std::make_unique<TMusicStaff>());
  }
  return score;
}

std::string ScoreTextOf(const TMusicScore& score) {
  TKRVSegRamStream stream(kTextSegment);
  WriteScoreText(stream, score);
  // The buffer is sized to the written stream, which is rewound so it is read from the start; an
  // empty text skips the read.
  std::string text(static_cast<size_t>(stream.Size()), '\0');
  stream.Seek(0);
  if (!text.empty()) stream.Read(text.data(), static_cast<int>(text.size()));
  return text;
}

// The selector's score as text in the code dialog; the edited text read back. Null when the
// dialog was cancelled or the text is no score (said so).
std::unique_ptr<TMusicScore> EditAsText(TTarlowmedeFrame& frame, const std::string& caption,
                                        const TMusicScore& score) {
  std::string text = ScoreTextOf(score);
  if (!frame.App().Files().Dialogs().EditScoreText(&frame, caption, text)) return nullptr;
  // The flat stream takes an int size, so a text beyond INT32_MAX is read as empty.
  if (text.size() > static_cast<size_t>(INT32_MAX)) text.clear();
  const int size = static_cast<int>(text.size());
  // The stream reads straight from the string's buffer, which lives until the function returns.
  TKRVFlatRamStream stream(reinterpret_cast<uint8_t*>(text.data()), size, size);
  TScoreLoadResult read = ReadScoreText(stream, frame.Host().Services());
  // Both a missing score and a corrupt status are refused; any other status that comes with a
  // score is accepted.
  if (read.score == nullptr || read.status == TLoadStatus::kCorrupt) {
    FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, caption.c_str(),
                     "The edited text is not a sound score text, so the selector was not "
                     "opened.");
    return nullptr;
  }
  return std::move(read.score);
}

// The user's copy of a button's picture, for editing outside the program.
void EditButtonPicture(TTarlowmedeFrame& frame, int id) {
  std::string folder = frame.App().GetFolder(kFolderConfig);
  char name[16];
  // For example, id 272 gives "110.png".
  std::snprintf(name, sizeof name, "%03x.png", static_cast<unsigned>(id));
  std::string path = folder;
  AppendPathComponent(path, name);
  std::error_code error;
  // An existing file is left as it is, so the user's own picture is kept; a check that fails
  // counts as a missing file.
  if (!std::filesystem::exists(path, error)) {
    const QImage picture = frame.Toolbars().BuiltInPicture(id);
    if (picture.isNull()) {
      FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, "Customize",
                       "This button has no picture of its own to edit.");
      return;
    }
    // A failure to create the folder is not reported here; it shows up when the picture cannot be
    // saved.
    std::filesystem::create_directories(folder, error);
    if (!picture.save(QString::fromStdString(path), "PNG")) {
      FormatMessageBox(&frame, MB_OK | MB_ICONEXCLAMATION, "Customize",
                       "The button's picture could not be written to %s.", path.c_str());
      return;
    }
  }
  // The path is watched whether the picture was just written or already existed.
  frame.Toolbars().WatchUserPicture(path);
  // The file manager opens on the folder; the picture is the file named after the command.
  if (!frame.App().Files().Urls().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(folder))
                                              .toString()
                                              .toStdString())) {
    // When the file manager cannot be opened, the user is told where the picture lies instead.
    FormatMessageBox(&frame, MB_OK | MB_ICONINFORMATION, "Customize",
                     "Edit the button's picture in %s; the toolbars show it once it is saved.",
                     path.c_str());
  }
}

}  // namespace

TScoreWindow* EditSelector(TTarlowmedeFrame& frame, int id, int mode) {
  // Ids from 272 up take the picture branch before the selector range is checked.
  if (id >= kFirstPictureCommand) {
    EditButtonPicture(frame, id);
    return nullptr;
  }
  if (id < kCmdFirstSelector || id > kCmdLastSelector) return nullptr;
  char name[8];
  // For example, id 257 gives ":101", which serves both as the window's lookup name and as its
  // path.
  std::snprintf(name, sizeof name, ":%03x", static_cast<unsigned>(id));
  // An already open window is only activated; `mode` is ignored, so no text editing takes place
  // then.
  if (TScoreWindow* open = frame.FindScoreWindow(name)) {
    frame.Client().setActiveSubWindow(open);
    return open;
  }
  std::unique_ptr<TMusicScore> score = SelectorScoreToEdit(frame, id);
  if (mode == kEditSelectorAsText) {
    // On Cancel or a refused text, no window opens and the loaded score is dropped.
    score = EditAsText(frame, name, *score);
    if (!score) return nullptr;
  }
  TScoreWindowRequest request;
  request.path = name;
  request.mode = kOpenSelectorEdit;
  // Bound, so Save writes to the ":%03x" name without asking for a file name.
  request.bound = true;
  return CreateScoreWindow(frame, std::move(score), request);
}

}  // namespace kvt
