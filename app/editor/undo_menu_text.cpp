/*
 * Builds the Undo and Redo menu texts from the top entries of the undo manager. Editor-action
 * entries are named by their sub-code; other kinds in range are named by the main menu's text of
 * the command that made them, trimmed into a name. When nothing can be undone or redone, or
 * editing is off, the item gets a bare label and is disabled.
 */
#include "app/editor/undo_menu_text.h"

#include "app/editor/selector_source.h"
#include "app/editor/undo_action_mgr.h"
#include "app/editor/undo_snapshot.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

constexpr size_t kMaxNameUnits = 79;

const char16_t* EditorActionName(int subCode) {
  switch (subCode) {
    case kUndoDeleteBackward:
    case kUndoDeleteForward: return u"Delete";
    case kUndoRemoveChordNote: return u"Remove Chord Note";
    case kUndoChangeSelection: return u"Change Selection";
    case kUndoMidiInput: return u"MIDI Input";
    case kUndoSpacerChange: return u"Spacer Change";
    case kUndoNoteheadChange: return u"Notehead Change";
    case kUndoPropertyChange: return u"Property Change";
    default: return u"Action";
  }
}

// A menu text as an entry name: no "&", cut at a tab or "..", at most 79 units.
std::u16string MenuTextAsName(std::u16string_view text) {
  std::u16string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\t') break;
    // A single dot stays; a pair cuts the name, so "Transpose Staff..." gives "Transpose Staff".
    if (text[i] == u'.' && i + 1 < text.size() && text[i + 1] == u'.') break;
    if (text[i] != u'&') name += text[i];
  }
  // The name is cut to the prefix length Utf16PrefixLength gives for at most kMaxNameUnits units.
  name.resize(Utf16PrefixLength(name, kMaxNameUnits));
  return name;
}

}  // namespace

std::u16string UndoEntryName(int kind, int command, const TMenuTextLookup& menuText) {
  if (kind == kUndoEditorAction) return EditorActionName(command);
  // Kinds from kUndoItems to kUndoScore form one range; anything outside it is named "Action".
  if (kind < kUndoItems || kind > kUndoScore) return u"Action";
  // A selector's menu text is its title, which names the selector, not the action.
  if (command >= kCmdFirstSelector && command <= kCmdLastSelector) return u"Selector Insert";
  // Without a lookup the name is empty, and the item reads "&Undo \tCtrl+Z".
  return MenuTextAsName(menuText ? menuText(command) : std::u16string());
}

TUndoMenuItem UndoMenuItem(const TUndoActionMgr& undo, bool canEdit,
                           const TMenuTextLookup& menuText) {
  if (!undo.CanUndo() || !canEdit) return {u"&Undo\tCtrl+Z", false};
  // Index 0 is the entry the next undo would take.
  const TUndoEntryName e = undo.PeekUndo(0);
  return {u"&Undo " + UndoEntryName(e.kind, e.command, menuText) + u"\tCtrl+Z", true};
}

TUndoMenuItem RedoMenuItem(const TUndoActionMgr& undo, bool canEdit,
                           const TMenuTextLookup& menuText) {
  if (!undo.CanRedo() || !canEdit) return {u"Re&do\tCtrl+Y", false};
  const TUndoEntryName e = undo.PeekRedo(0);
  return {u"Redo " + UndoEntryName(e.kind, e.command, menuText) + u"\tCtrl+Y", true};
}

}  // namespace kvt
