/*
 * Shows the included staves of a score in a scroll area, with a caret and layout built from fonts
 * sized by the score's zoom. The layout in drawInfo refers to fonts, so fonts are always made
 * first and released last. Reformat rebuilds fonts, the caret object and the layout; RebuildView
 * also chooses the shown staves and resets the scroll; RelayoutShown keeps the scroll;
 * StaffChanged relays one edited staff, using the bar-start states and totals kept per staff in
 * keptWalks. Zoom changes and undo go through snapshots, and FollowApplied restores the view after
 * an undo or redo. UpdateStatus passes caret and playback state to the host only when it has
 * changed.
 */
#include "app/editor/score_edit.h"

#include <QScrollBar>
#include <algorithm>

#include "app/editor/editor_piano_keys.h"
#include "app/editor/editor_zoom.h"
#include "app/editor/score_edit_commands.h"
#include "app/editor/score_edit_host.h"
#include "app/editor/selection_edit.h"
#include "app/editor/undo_action_mgr.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/user_object_draw_host.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "notation/staff/staff_range.h"
#include "platform/qt_font_catalog.h"
#include "platform/qt_text_measure.h"
#include "tools/command_table.h"
#include "tools/focus_caret.h"
#include "utils/bool_array.h"

namespace kvt {

// The order of steps matters: the zoom is sanitized before fonts are built from it, the caret
// object needs the fonts' size, and the editor state is restored before RebuildView so that the
// layout finds the caret's staff.
TScoreEdit::TScoreEdit(QWidget* parent, TMusicScore& score, TUndoActionMgr& undo,
                       TScoreEditHost& host)
    : QAbstractScrollArea(parent),
      score(score),
      undo(undo),
      host(host),
      snapshots(score, undo),
      commands(std::make_unique<TCommandTable>()),
      screens(std::make_unique<TQtScreenContextFactory>()),
      catalog(std::make_unique<TQtFontCatalog>()) {
  setObjectName(QStringLiteral("TKVT2ScoreEdit"));
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The paint event fills every pixel itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setMouseTracking(true);
  viewport()->setCursor(Qt::PointingHandCursor);
  score.SetZoom(SanitizeZoom(score.GetZoom()));
  MakeFonts();
  MakeCaretObject();
  RestoreEditorState();
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnHorizontalAction(action); });
  // No shown-staves array is passed, so the score's own included flags decide what shows.
  RebuildView(nullptr);
  RegisterScoreEditCommands(*this, *commands);
}

bool TScoreEdit::ExecuteCommand(int id) { return commands->Execute(id); }

// With no handler registered for the id, returns false and leaves the enabler untouched.
bool TScoreEdit::EnableCommand(TCommandEnabler& enabler) const {
  if (!commands->HasHandler(enabler.Id())) return false;
  commands->Enable(enabler);
  return true;
}

TScoreEdit::~TScoreEdit() {
  // The layout refers to the fonts: it goes first.
  drawInfo.reset();
  fonts.reset();
}

// Both sizes are at least 1, so layout arithmetic never sees a zero or negative size, even while
// the viewport is empty.
int TScoreEdit::ClientWidth() const { return std::max(1, viewport()->width()); }
int TScoreEdit::ClientHeight() const { return std::max(1, viewport()->height()); }
int TScoreEdit::FontSize() const { return fonts->GetMusicEm(0); }

void TScoreEdit::MakeFonts() {
  const TScoreEditOptions& options = host.Options();
  // The old layout is dropped before the fonts it refers to are replaced.
  drawInfo.reset();
  fonts = std::make_unique<TMusicFonts>(score.GetFonts(), host.Colors(), score.GetZoom(), *screens,
                                        *catalog);
  fonts->SetShapeOption(options.shapeNoteOption);
  drawInfo =
      std::make_unique<TScoreDrawInfo>(score, *fonts, viewerMode ? kDrawModeView : kDrawModeEdit);
  drawInfo->SetLayering(options.layeringInEditMode);
  drawInfo->SetUserObjectHost(UserObjectDrawHostOf(host.UserObjects()));
  // An edit lays the window out again: the staves it did not touch keep their positions.
  drawInfo->SetKeepsBuilds(true);
}

void TScoreEdit::MakeCaretObject() {
  // Focus is read before the old caret object goes, and is given to the new one.
  const bool focused = caretObject && caretObject->HasFocus();
  if (caretObject) caretObject->KillFocus();
  const int size = FontSize();
  caretObject = std::make_unique<TFocusCaret>(0, size / 2, fonts->GetGlyphWidth(7) / 4 + 2, size);
  if (focused) caretObject->SetFocus(viewport());
}

void TScoreEdit::ComputeMargins() {
  const TScoreEditOptions& options = host.Options();
  const int size = FontSize();
  // The label width is measured only when at least one staff is laid out.
  labelWidth = drawInfo->GetStaffCount() > 0 ? drawInfo->GetStaffLabelWidth(false, true) : 0;
  leftMargin = labelWidth + size / 2;
  // Margins are counted in font sizes, clamped to 0..20: with size 24, a topMargin of 1.5 gives 36
  // pixels.
  topMargin = static_cast<int>(size * std::clamp(options.topMargin, 0.0, 20.0));
  bottomMargin = static_cast<int>(size * std::clamp(options.bottomMargin, 0.0, 20.0));
}

// A stored staff that does not exist puts the caret on staff 0, or -1 when the score is empty. The
// caret index is clamped to the staff's last index, which counts as at least 1, and an anchor of 0
// or less means no selection. For example, a stored caret of 50 on a staff whose last index is 30
// becomes 30.
void TScoreEdit::RestoreEditorState() {
  caret = TEditorCaret{};
  activeStaffIndex = -1;
  const int stored = score.GetActiveStaff();
  const TMusicStaff* staff = score.GetStaff(stored);
  if (!staff) {
    caret.staff = score.GetStaffCount() > 0 ? 0 : -1;
    return;
  }
  caret.staff = stored;
  caret.caretPos = std::clamp(score.GetCaretPos(), kMinCaretPos, kMaxCaretPos);
  const int last = std::max(1, staff->GetLastIndex());
  if (score.GetCaretIndex() > 0) {
    caret.caret = std::min(score.GetCaretIndex(), last);
    const int anchor = score.GetSelectIndex();
    caret.anchor = anchor > 0 ? std::min(anchor, last) : caret.caret;
  }
}

void TScoreEdit::StoreEditorState() {
  score.SetEditorState(caret.staff, caret.caret, caret.anchor, caret.caretPos);
}

void TScoreEdit::UpdateStatus() {
  const TMusicStaff* staff = ActiveStaff();
  TEditorStatusSnapshot now{caret.staff,
                            caret.caret,
                            caret.anchor,
                            caret.caretPos,
                            staff ? staff->GetItemCount() : 0,
                            active,
                            host.IsPlaying(score),
                            host.IsRecording()};
  // The item count is part of the snapshot, so an edit that leaves the caret in place still
  // refreshes the status.
  if (now == lastStatus) return;
  RefreshSelectionSummary();
  const bool moved = now.staff != lastStatus.staff || now.caret != lastStatus.caret ||
                     now.anchor != lastStatus.anchor || now.itemCount != lastStatus.itemCount;
  // While recording or playing the piano bar shows what sounds, not the caret; when that ends
  // the caret's keys come back.
  if (now.recording) {
    // The piano keys are cleared once, when recording starts.
    if (!lastStatus.recording) host.ClearPianoKeys();
  } else if (now.playing) {
    host.ClearPianoKeys();
  } else if ((moved || lastStatus.playing || lastStatus.recording) && staff) {
    host.ShowPianoKeys(
        caret.HasSelection()
            ? NoteKeysOfItems(*staff, caret.SelectionStart(), caret.SelectionEnd(),
                              BarStartStates(caret.staff))
            : NoteKeysOfItems(*staff, caret.caret, caret.caret, BarStartStates(caret.staff)));
  }
  if (now.staff != lastStatus.staff) host.ShowActiveStaff(caret.staff);
  // The implied accidental and the caret key are set only when there is no selection.
  if (staff && !caret.HasSelection()) {
    const TCaretKey at =
        CaretKeyAt(*staff, caret.caret, caret.caretPos, BarStartStates(caret.staff));
    host.SetImpliedAccidental(at.accidental);
    host.SetPianoCaretKey(at.key);
  }
  if (staff) host.ShowCaretPosition(CaretPositionText(score, *staff, caret));
  lastStatus = now;
}

void TScoreEdit::RefreshSelectionSummary() {
  selectionSummary = SummarizeSelection(SelectedRange(*this));
}

int TScoreEdit::ShownStaffCount() const { return drawInfo->GetStaffCount(); }

int TScoreEdit::ActiveScoreStaff() const {
  const TStaffDrawInfo* draw = ActiveDraw();
  return draw ? draw->GetStaffIndex() : -1;
}

TStaffDrawInfo* TScoreEdit::ActiveDraw() const {
  return drawInfo->GetStaffDrawInfo(activeStaffIndex);
}

TMusicStaff* TScoreEdit::ActiveStaff() const {
  const TStaffDrawInfo* draw = ActiveDraw();
  return draw ? draw->GetStaff() : nullptr;
}

// Adds included staves until the layout is full. When a second or later staff would push the
// height past kMaxLayoutHeight, the layout is rebuilt from only the staves before it. lastSlot
// becomes the longest shown duration, and a caret whose staff is not shown moves to item 1 of the
// first shown staff.
void TScoreEdit::LayOutShownStaves() {
  drawInfo->ResetLayout();
  for (int i = 0; i < score.GetStaffCount() && !drawInfo->IsFull(); ++i) {
    if (!score.IsStaffIncluded(i)) continue;
    drawInfo->AddStaff(i);
    drawInfo->Restack();
    // A staff that would pass the height limit is not shown, but one staff always is.
    if (drawInfo->GetStaffCount() > 1 && drawInfo->GetTotalHeight() > kMaxLayoutHeight) {
      drawInfo->ResetLayout();
      // This loop skips the restack after each staff; the single Restack after the loop covers it.
      for (int k = 0; k < i; ++k)
        if (score.IsStaffIncluded(k) && !drawInfo->IsFull()) drawInfo->AddStaff(k);
      break;
    }
  }
  drawInfo->Restack();
  activeStaffIndex = -1;
  lastSlot = 0;
  for (int i = 0; i < drawInfo->GetStaffCount(); ++i) {
    const TStaffDrawInfo* draw = drawInfo->GetStaffDrawInfo(i);
    if (draw->GetStaffIndex() == caret.staff) activeStaffIndex = i;
    const TMusicStaff* staff = draw->GetStaff();
    lastSlot = std::max<int64_t>(lastSlot, staff->GetDurationBetween(staff->GetLastIndex(), 0, 0));
  }
  if (activeStaffIndex < 0 && drawInfo->GetStaffCount() > 0) {
    activeStaffIndex = 0;
    caret = TEditorCaret{drawInfo->GetStaffDrawInfo(0)->GetStaffIndex(), 1, 1, 0};
  }
  if (TMusicStaff* staff = ActiveStaff()) caret = ClampEditorCaret(caret, staff->GetLastIndex());
  // The active staff is marked only in an active window that is not in viewer mode.
  drawInfo->SetActiveStaff(active && !viewerMode ? activeStaffIndex : -1);
}

// A given shownStaves array replaces the included flags. If nothing is left included, the group of
// staff 0 is shown. The scroll returns to the start, and the margins are computed after the staves
// are laid out, because the label width depends on them.
void TScoreEdit::RebuildView(const TKVBoolArray* shownStaves) {
  if (shownStaves)
    for (int i = 0; i < score.GetStaffCount(); ++i) score.SetStaffIncluded(i, shownStaves->Get(i));
  bool any = false;
  for (int i = 0; i < score.GetStaffCount(); ++i) any |= score.IsStaffIncluded(i);
  if (!any && score.GetStaffCount() > 0) {
    TKVBoolArray group(TMusicScore::MaxScoreStaffs);
    score.FindStaffsByGroup(score.GetStaff(0)->GetGroup(), group);
    for (int i = 0; i < score.GetStaffCount(); ++i) score.SetStaffIncluded(i, group.Get(i));
  }
  hScrollSlot = 0;
  LayOutShownStaves();
  ComputeMargins();
  LayoutWindow();
  UpdateScrollBars();
  ScrollCaretIntoView();
  PlaceCaretObject();
  viewport()->update();
  if (layoutChanged) layoutChanged();
}

// Drops every kept walk and keeps the scroll position. With no staff included it does the full
// RebuildView instead.
void TScoreEdit::RelayoutShown() {
  keptWalks.clear();
  bool any = false;
  for (int i = 0; i < score.GetStaffCount(); ++i) any |= score.IsStaffIncluded(i);
  if (!any) {
    RebuildView(nullptr);
    return;
  }
  LayOutShownStaves();
  ComputeMargins();
  LayoutWindow();
  UpdateScrollBars();
  PlaceCaretObject();
  viewport()->update();
  if (layoutChanged) layoutChanged();
}

// Grows the vector to the score's staff count on demand, and returns null for an index the score
// does not have.
TScoreEdit::TKeptWalks* TScoreEdit::KeptWalks(int scoreStaff) {
  if (!score.GetStaff(scoreStaff)) return nullptr;
  if (keptWalks.size() < static_cast<size_t>(score.GetStaffCount()))
    keptWalks.resize(static_cast<size_t>(score.GetStaffCount()));
  return &keptWalks[static_cast<size_t>(scoreStaff)];
}

TBarStartStates* TScoreEdit::BarStartStates(int scoreStaff) {
  TKeptWalks* kept = KeptWalks(scoreStaff);
  return kept ? &kept->states : nullptr;
}

TItemOrderTotals* TScoreEdit::ItemOrderTotals(int scoreStaff) {
  TKeptWalks* kept = KeptWalks(scoreStaff);
  return kept ? &kept->totals : nullptr;
}

// Forgets the kept states of the staff from firstChanged on. The staff's draws are told of the
// change with a negative index taken as 0, and lastSlot only ever grows here.
void TScoreEdit::StaffChanged(int scoreStaff, int firstChanged) {
  if (scoreStaff >= 0 && static_cast<size_t>(scoreStaff) < keptWalks.size())
    keptWalks[static_cast<size_t>(scoreStaff)].Forget(firstChanged);
  for (int i = 0; i < drawInfo->GetStaffCount(); ++i) {
    TStaffDrawInfo* draw = drawInfo->GetStaffDrawInfo(i);
    if (draw->GetStaffIndex() == scoreStaff) draw->StaffChanged(std::max(0, firstChanged));
  }
  if (TMusicStaff* staff = ActiveStaff()) caret = ClampEditorCaret(caret, staff->GetLastIndex());
  // A staff that grew lets the view scroll further: the caret at its end must stay reachable.
  if (const TMusicStaff* staff = score.GetStaff(scoreStaff))
    lastSlot = std::max<int64_t>(
        lastSlot, ItemOrderTotals(scoreStaff)->StartTicks(*staff, staff->GetLastIndex()));
  LayoutWindow(true);
  UpdateScrollBars();
  PlaceCaretObject();
  viewport()->update();
}

void TScoreEdit::Reformat() {
  score.SetZoom(SanitizeZoom(score.GetZoom()));
  MakeFonts();
  MakeCaretObject();
  RelayoutShown();
  ScrollCaretIntoView();
}

// Does nothing while no staff is shown. The extra width is four font sizes: with an 800 pixel
// viewport and size 20, positions are built for 880 pixels.
void TScoreEdit::LayoutWindow(bool afterStaffEdit) {
  if (drawInfo->GetStaffCount() == 0) return;
  TFontsSizingScope sizing(*fonts);
  drawInfo->Restack();
  // Lay out past the right edge by a margin so that the last item shown is whole.
  const int width = ClientWidth() + 4 * FontSize();
  for (int i = 0; i < drawInfo->GetStaffCount(); ++i) {
    TStaffDrawInfo& layout = *drawInfo->GetStaffDrawInfo(i);
    // StaffChanged was told of an edit: the staves it did not touch build as they did before.
    if (!afterStaffEdit || !layout.RestoreBuild(hScrollSlot, width))
      layout.BuildPositions(hScrollSlot, width);
  }
  drawInfo->AlignStaves();
  drawInfo->MakeRoomForMarks();
  UpdateOriginX();
}

// At slot 0 the origin is leftMargin. Otherwise the item at hScrollSlot is placed three font sizes
// in: with size 20 and the item at x 500, originX is 60 - 500 = -440. When no item is found at the
// slot, the staff's total width stands in for x.
void TScoreEdit::UpdateOriginX() {
  const TStaffDrawInfo* first = drawInfo->GetStaffDrawInfo(0);
  if (!first) return;
  if (hScrollSlot <= 0) {
    originX = leftMargin;
    return;
  }
  // The slot at the left edge stands three font sizes in, so what precedes it shows.
  const int n = first->ItemAtTimeSlot(hScrollSlot);
  const int x = n >= 0 ? first->XOfPosition(n) : first->GetTotalWidth();
  originX = 3 * FontSize() - x;
}

void TScoreEdit::SetActive(bool on) {
  if (on == active) return;
  active = on;
  // The status bar and the piano bar showed another window's state meanwhile: the next idle
  // step shows this one's again.
  if (active) lastStatus = TEditorStatusSnapshot{};
  drawInfo->SetActiveStaff(active && !viewerMode ? activeStaffIndex : -1);
  UpdateScrollBars();
  viewport()->update();
}

void TScoreEdit::ToggleViewerMode() {
  viewerMode = !viewerMode;
  // The viewer's drawing shows layered staves as one, whatever the editing option says.
  drawInfo->SetDrawMode(viewerMode ? kDrawModeView : kDrawModeEdit);
  Reformat();
}

// An inactive window never edits. While this score plays, editing is allowed only if the view does
// not follow playback and nothing is recording.
bool TScoreEdit::CanEdit() const {
  if (!active) return false;
  return !host.IsPlaying(score) || !(host.FollowsPlayback() || host.IsRecording());
}

// A staff that is not shown is shown alone, with the caret on its item 1. The caret is set before
// RebuildView so that the layout makes that staff active.
void TScoreEdit::ShowStaff(int scoreStaff) {
  if (!score.GetStaff(scoreStaff)) return;
  int index = -1;
  for (int i = 0; i < drawInfo->GetStaffCount(); ++i)
    if (drawInfo->GetStaffDrawInfo(i)->GetStaffIndex() == scoreStaff) index = i;
  if (index < 0) {
    TKVBoolArray alone(TMusicScore::MaxScoreStaffs);
    alone.Set(scoreStaff, true);
    caret = TEditorCaret{scoreStaff, 1, 1, 0};
    RebuildView(&alone);
    index = activeStaffIndex;
  }
  SetActiveStaff(index, true);
}

// --- zoom ---

bool TScoreEdit::ApplyZoom(int command, int value) {
  const int old = score.GetZoom();
  const int zoom = LimitZoom(value, old);
  // A zoom that LimitZoom leaves unchanged makes no undo entry and returns false.
  if (zoom == old) return false;
  const bool pushed = snapshots.SaveUndoState(kUndoScore, command, 0, caret);
  score.SetZoom(zoom);
  // The undo entry is closed only when one was opened.
  if (pushed) snapshots.EndUndoState();
  Reformat();
  return true;
}

bool TScoreEdit::ZoomIn() { return ApplyZoom(kCmdZoomIn, score.GetZoom() + kZoomStep); }
bool TScoreEdit::ZoomOut() { return ApplyZoom(kCmdZoomOut, score.GetZoom() - kZoomStep); }

bool TScoreEdit::RunZoomDialog() {
  int zoom = score.GetZoom();
  if (!host.Dialogs().Zoom(this, zoom)) return false;
  return ApplyZoom(kCmdZoomDialog, zoom);
}

// --- undo ---

bool TScoreEdit::SaveUndoState(int kind, int command, int extra) {
  return snapshots.SaveUndoState(kind, command, extra, caret);
}

void TScoreEdit::EndUndoState(int addedStaff) { snapshots.EndUndoState(addedStaff); }
void TScoreEdit::CancelUndoState() { snapshots.CancelUndoState(); }

bool TScoreEdit::Undo() {
  // The caret's time is read before the change, so that a restored staff can put the caret at the
  // same time.
  const TCaretTime place = CurrentCaretTime();
  return FollowApplied(snapshots.Undo(caret), place);
}

bool TScoreEdit::Redo() {
  const TCaretTime place = CurrentCaretTime();
  return FollowApplied(snapshots.Redo(caret), place);
}

TCaretTime TScoreEdit::CurrentCaretTime() const {
  const TMusicStaff* staff = ActiveStaff();
  return staff ? CaretTimeOn(*staff, caret.caret) : TCaretTime{};
}

// Reformat and RelayoutShown clear keptWalks, so the states are moved aside first. They come back
// only when a single staff's items changed, and only after that staff forgets from firstChanged
// on; otherwise they stay cleared.
bool TScoreEdit::FollowApplied(const TUndoApplyResult& result, const TCaretTime& place) {
  if (!result.applied) return false;
  const int64_t slot = hScrollSlot;
  // The undone or redone entry changed the items of its staff from firstChanged on: the states
  // kept at the other bar lines stay.
  std::vector<TKeptWalks> keptStates = std::move(keptWalks);
  const int changedStaff = result.caret.staff;
  if (result.caret.staff >= 0 && score.GetStaff(result.caret.staff)) {
    caret = result.caret;
    score.SetStaffIncluded(caret.staff, true);
    // A whole staff came back: the caret keeps its place in time, as the view keeps its scroll.
    if (result.restoreScroll)
      caret.caret = caret.anchor = IndexAtCaretTime(*score.GetStaff(caret.staff), place);
  }
  if (result.scoreChanged) {
    Reformat();
  } else {
    RelayoutShown();
  }
  if (!result.scoreChanged && !result.stavesChanged && changedStaff >= 0 &&
      static_cast<size_t>(changedStaff) < keptStates.size()) {
    keptStates[static_cast<size_t>(changedStaff)].Forget(result.firstChanged);
    keptWalks = std::move(keptStates);
  }
  // The old scroll slot is set again after the relayout, and the window is laid out at it.
  if (result.restoreScroll) {
    hScrollSlot = slot;
    LayoutWindow();
    UpdateScrollBars();
  }
  ScrollCaretIntoView();
  PlaceCaretObject();
  viewport()->update();
  return true;
}

}  // namespace kvt
