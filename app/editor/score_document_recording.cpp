// Import Recording of a score window, and a recording handed to the window that played: the
// recorded music as new staves.

#include <memory>
#include <string>

#include "app/editor/score_document.h"
#include "app/editor/score_window_host.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/message_box_service.h"

namespace kvt {

// Names the staff "Import" and gives it the group, a name unique in the score, the device of the
// score's last staff and the next free channel on that device. Returns the staff's new index, or
// -1 after telling the user the score is full.
int TScoreDocument::AppendImportedStaff(std::unique_ptr<TMusicStaff> staff,
                                        std::u16string_view group) {
  staff->SetName(u"Import");
  staff->SetGroup(group);
  score->MakeStaffNameUnique(*staff);
  const int device = score->GetLastStaffDevice();
  staff->SetDevice(device);
  staff->SetChannel(score->GetNextFreeChannel(device));
  // A full score keeps the take out; the user is told rather than losing it silently.
  if (!score->TryAddStaff(staff)) {
    host.MessageBox(MB_OK | MB_ICONEXCLAMATION, "Import Recording",
                    "The score cannot hold another staff.");
    return -1;
  }
  // The new staff is taken to be the score's last one, and it is marked as included.
  const int added = score->GetLastIndex();
  score->SetStaffIncluded(added, true);
  return added;
}

bool TScoreDocument::ImportRecording() {
  std::unique_ptr<TMusicStaff> staff = host.ConvertRecordedTake();
  if (!staff) {
    host.MessageBox(MB_OK | MB_ICONINFORMATION, "Recording Data Not Present",
                    "There is not any music data in the recording buffer.\n\nYou need to "
                    "record a performance before this command can be used.");
    return false;
  }
  // The take joins the group of the window's active staff; with no client or no active staff it
  // keeps its own group.
  const TMusicStaff* active = score->GetStaff(client != nullptr ? client->ActiveStaff() : -1);
  const std::u16string group = active != nullptr ? active->GetGroup() : staff->GetGroup();
  const int added = AppendImportedStaff(std::move(staff), group);
  if (added < 0) return false;
  if (client != nullptr) client->StaffAppended(added);
  SetModified(true);
  return true;
}

// Moves the staves of a recorded score into this one, always taking staff 0 next. Staves without
// notes are dropped, and the loop stops at the first staff the score refuses. The client is
// pointed at the first staff added. Returns false when nothing was added, which also covers a null
// score.
bool TScoreDocument::TakeRecordedScore(std::unique_ptr<TMusicScore> recorded) {
  int first = -1;
  while (recorded && recorded->GetStaffCount() > 0) {
    std::unique_ptr<TMusicStaff> staff = recorded->DetachStaff(0);
    if (!staff->HasMusicNotes()) continue;
    const int added = AppendImportedStaff(std::move(staff), u"Record");
    if (added < 0) break;
    if (first < 0) first = added;
  }
  if (first < 0) return false;
  if (client != nullptr) client->StaffAppended(first);
  SetModified(true);
  return true;
}

}  // namespace kvt
