// Lyrics (37): the active staff's lyric lines and settings through the lyrics editor, as one
// undo step, the layout rebuilt once.

#include "app/editor/lyrics_command.h"
#include "app/editor/edit_dialogs.h"
#include "app/editor/score_edit.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/undo_snapshot.h"
#include "draw/music_fonts.h"
#include "notation/audit/audit_ntn_idx.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "tools/command_enabler.h"
#include "tools/command_table.h"

namespace kvt {

namespace {

// The number of syllables before the item at index, as the audit index built at that item counts
// them.
int SyllablesBefore(TMusicStaff& staff, int index) {
  return TAuditNtnIdx(&staff, index).GetSyllableCount();
}

bool RunLyrics(TScoreEdit& view) {
  TMusicStaff* staff = view.ActiveStaff();
  if (!staff) return false;
  TLyricsRequest request;
  request.staff = staff;
  request.form = TLyricsForm::From(*staff);
  request.lineHeight = view.Fonts().GetLyricLineHeight();
  if (const TFontSpec* font = view.Score().GetFonts().GetTextFont(kFontStaffLyric))
    request.font = *font;
  // With a selection, the editor is given the syllables it covers: from those before its first
  // item to those before the item after its last.
  if (view.HasSelection()) {
    request.firstSyllable = SyllablesBefore(*staff, view.Caret().SelectionStart());
    request.endSyllable = SyllablesBefore(*staff, view.Caret().SelectionEnd() + 1);
  }
  // Copied before the dialog can change request.form, so there is something to compare against
  // after OK.
  const TLyricsForm before = request.form;
  if (!view.Host().Dialogs().Lyrics(&view, request)) return false;
  // An untouched editor leaves no undo step.
  if (request.form == before) return false;
  // The whole staff is saved before the form is written, and the layout is rebuilt once, after the
  // undo entry is closed.
  view.SaveUndoState(kUndoWholeStaff, kCmdLyrics);
  request.form.WriteTo(*staff);
  view.EndUndoState();
  view.RelayoutShown();
  return true;
}

}  // namespace

void RegisterLyricsCommand(TScoreEdit& view, TCommandTable& table) {
  table.Register(
      kCmdLyrics, [&view](int32_t) { RunLyrics(view); },
      [&view](TCommandEnabler& e) {
        e.Enable(view.CanEdit() && view.Host().Dialogs().IsAvailable(TEditDialog::kLyrics));
      });
}

}  // namespace kvt
