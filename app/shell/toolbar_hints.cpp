/*
 * Supplies the hint texts that toolbar buttons show. CommandHint handles ids in the selector range
 * by building a text from the caller's title. It finds every other id by a linear search of a
 * fixed table of "status\ntooltip" pairs. PlainMenuText turns a UTF-16 menu text into plain UTF-8
 * text of the kind CommandHint takes as a selector title. Both are pure functions over constant
 * data.
 */
#include "app/shell/toolbar_hints.h"

#include <cstdio>

#include "utils/text_encoding.h"

namespace kvt {

namespace {

// One table row: a command id and its hint, with the status-bar text before the '\n' and the
// tooltip after it.
struct TCommandHint {
  int32_t id;
  const char* hint;
};

// The table is not sorted by id (210 follows 211), so lookup scans it in order. If an id were
// listed twice, only its first row would ever be returned.
constexpr TCommandHint kHints[] = {
    {2, "Create a new score\nNew Score"},
    {3, "Open an existing score\nOpen Score"},
    {4, "Save the active score\nSave"},
    {6, "Save every score with changes\nSave All"},
    {208, "Change the page layout of the score\nPage Setup"},
    {209, "Choose and set up the printer\nPrinter Setup"},
    {211, "Show the pages as they will print\nPrint Preview"},
    {210, "Print the active score\nPrint"},
    {32, "Cut the selection to the clipboard\nCut"},
    {33, "Copy the selection to the clipboard\nCopy"},
    {34, "Insert the clipboard at the caret\nPaste"},
    {40, "Undo the last action\nUndo"},
    {41, "Redo the action last undone\nRedo"},
    {52, "Edit layered staves together\nLayering in Edit Mode"},
    {53, "Switch between viewing and editing\nViewer Mode"},
    {50, "Choose the zoom factor\nZoom"},
    {48, "Magnify the score\nZoom In"},
    {49, "Shrink the score\nZoom Out"},
    {24361, "Arrange the windows overlapping\nCascade"},
    {24363, "Arrange the windows side by side\nTile"},
    {12, "Open the system's volume control\nVolume Control"},
    {11, "Show and edit the score's information\nFile Info"},
    {69, "Draw the score again\nRedraw"},
    {217, "Add a new staff to the score\nNew Staff"},
    {218, "Delete the active staff\nDelete Staff"},
    {220, "Silence or sound the active staff\nMute Staff"},
    {145, "Insert a clef\nInsert Clef"},
    {146, "Insert a key signature\nInsert Key Signature"},
    {149, "Insert a dynamic marking\nInsert Dynamic"},
    {148, "Insert a tempo marking\nInsert Tempo"},
    {151, "Insert a special ending\nInsert Special Ending"},
    {128, "Insert a note at the caret\nInsert Note"},
    {130, "Add a note to the chord at the caret\nInsert Chord Member"},
    {129, "Insert a rest at the caret\nInsert Rest"},
    {161, "Insert a rest of several measures\nMulti-measure Rest"},
    {37, "Edit the lyrics of the active staff\nEdit Lyrics"},
    {213, "Record from the MIDI keyboard\nRecord"},
    {80, "Play the score\nPlay"},
    {82, "Pause or resume playing\nPause"},
    {81, "Stop playing\nStop"},
    {216, "Keep the note tools after each insertion\nTool Persistence"},
    {215, "Take notes from the MIDI keyboard\nMIDI Input"},
    {84, "Choose the accidental of new notes\nAccidental"},
    {96, "Natural sign on the note\nNatural"},
    {97, "Sharp sign on the note\nSharp"},
    {98, "Flat sign on the note\nFlat"},
    {99, "Double-sharp sign on the note\nDouble Sharp"},
    {100, "Double-flat sign on the note\nDouble Flat"},
    {230, "Crescendo from the note\nCrescendo"},
    {231, "Diminuendo from the note\nDiminuendo"},
    {86, "Choose the note head of new notes\nNote Head"},
    {241, "Standard note head\nStandard Head"},
    {242, "X note head\nX Head"},
    {243, "Harmonic diamond note head\nHarmonic Head"},
    {244, "Note without a head\nBlank Head"},
    {245, "Non-pitched note head\nNon-pitched Head"},
    {246, "Diamond note head\nDiamond Head"},
    {247, "Shape note head 1 (do)\nShape 1 do"},
    {248, "Shape note head 2 (re)\nShape 2 re"},
    {249, "Shape note head 3 (mi)\nShape 3 mi"},
    {250, "Shape note head 4 (fa)\nShape 4 fa"},
    {251, "Shape note head 4 (fa), the other form\nShape 4 fa (alt)"},
    {252, "Shape note head 5 (sol)\nShape 5 sol"},
    {253, "Shape note head 6 (la)\nShape 6 la"},
    {254, "Shape note head 7 (ti)\nShape 7 ti"},
    {85, "Choose the duration of new notes\nDuration"},
    {101, "Whole notes\nWhole"},
    {102, "Half notes\nHalf"},
    {103, "Quarter notes\nQuarter"},
    {104, "Eighth notes\n8th"},
    {105, "Sixteenth notes\n16th"},
    {106, "Thirty-second notes\n32nd"},
    {107, "Sixty-fourth notes\n64th"},
    {119, "Dot the note\nDot"},
    {120, "Double-dot the note\nDouble Dot"},
    {114, "Slur to the next note\nSlur"},
    {121, "Tie to the next note\nTie"},
    {125, "Staccatissimo on the note\nStaccatissimo"},
    {117, "Staccato on the note\nStaccato"},
    {118, "Tenuto on the note\nTenuto"},
    {116, "Accent on the note\nAccent"},
    {124, "Marcato on the note\nMarcato"},
    {113, "Beam the notes together\nBeam"},
    {115, "Make the notes a triplet\nTriplet"},
    {225, "Make the note a grace note\nGrace Note"},
    {111, "Stem up\nStem Up"},
    {112, "Stem down\nStem Down"},
    {289, "Choose the colour of items\nItem Color"},
    {57, "Play notes on the on-screen piano\nPiano"},
};

}  // namespace

std::string PlainMenuText(std::u16string_view text) {
  std::u16string plain;
  // Example: u"&Save\tCtrl+S" gives "Save", and u"Rock && Roll" gives "Rock & Roll".
  for (size_t i = 0; i < text.size() && text[i] != u'\t'; ++i) {
    if (text[i] == u'&') {
      // A single '&' is skipped. On "&&" the index moves past the second '&', which is copied, so
      // it cannot start another mark. A lone '&' at the end is dropped.
      if (i + 1 < text.size() && text[i + 1] == u'&') plain += text[++i];
      continue;
    }
    plain += text[i];
  }
  // The marks are stripped in UTF-16, and the text is converted to UTF-8 once, at the end.
  return Utf16ToUtf8(plain);
}

std::string CommandHint(int32_t id, const std::string& selectorTitle) {
  // There are sixteen selector ids, and id - 255 numbers them from 1. With no title from the
  // caller, 256 gives "Selector 1" and 271 gives "Selector 16".
  if (id >= 256 && id <= 271) {
    std::string title = selectorTitle;
    if (title.empty()) {
      // 32 bytes easily hold "Selector " and at most two digits.
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "Selector %d", static_cast<int>(id - 255));
      title = buffer;
    }
    // The status text is the same for every selector; only the tooltip after the '\n' varies.
    return "Insert an item from the selector\n" + title;
  }
  for (const TCommandHint& hint : kHints) {
    if (hint.id == id) return hint.hint;
  }
  // Unknown ids give an empty string. Callers can tell this from a real hint, because every hint
  // in the table is non-empty.
  return std::string();
}

}  // namespace kvt
