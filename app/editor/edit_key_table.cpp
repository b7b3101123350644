/*
 * Turns a key press in the editing view into a command id by searching two constant tables, the
 * edit menu's first and then the application's. It also lists both tables as readable bindings. An
 * entry matches either by the character typed, with case and Shift ignored, or by an exact key and
 * modifier set. MatchEditKey folds keypad input into the main keys before searching, and within a
 * table the first matching entry wins.
 */
#include "app/editor/edit_key_table.h"

#include <iterator>
#include <string>

namespace kvt {

namespace {

// Key entries compare modifiers for equality, so each combination needs its own constant; Shift+F3
// does not match the plain F3 entry.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShiftAlt = Qt::ShiftModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// An entry matched by the typed character (ch != 0; `alt`: written with Alt), or by key and
// modifiers.
struct TKeyEntry {
  // Zero marks an entry matched by key and modifiers instead of by character.
  char ch;
  bool alt;
  int key;
  Qt::KeyboardModifiers modifiers;
  int id;
};

// Character entries leave key at 0 and modifiers at none; Matches never reads those fields for
// them.
constexpr TKeyEntry Char(char ch, int id) { return {ch, false, 0, kNone, id}; }
constexpr TKeyEntry AltChar(char ch, int id) { return {ch, true, 0, kNone, id}; }
constexpr TKeyEntry Key(int key, Qt::KeyboardModifiers modifiers, int id) {
  return {0, false, key, modifiers, id};
}

// "EditMenu".
constexpr TKeyEntry kEditMenu[] = {
    Key(Qt::Key_S, kCtrl, 4),
    Key(Qt::Key_I, kCtrl, 11),
    Char('.', 14),
    Char('R', 15),
    Key(Qt::Key_F8, kAlt, 17),
    // An X keymap turns Ctrl+Alt+F-keys into console switches before any program sees them:
    // Ctrl+Shift+F8 is the key the menu shows; Ctrl+Alt+F8 stays where it arrives.
    Key(Qt::Key_F8, kCtrlShift, 18),
    Key(Qt::Key_F8, kCtrlAlt, 18),
    AltChar('Z', 19),
    Key(Qt::Key_F, kCtrl, 26),
    Key(Qt::Key_F3, kNone, 27),
    Key(Qt::Key_F3, kShift, 28),
    Key(Qt::Key_X, kCtrl, 32),
    Key(Qt::Key_Delete, kShift, 32),
    Key(Qt::Key_C, kCtrl, 33),
    Key(Qt::Key_Insert, kCtrl, 33),
    Key(Qt::Key_Delete, kCtrl, 35),
    Key(Qt::Key_L, kCtrl, 37),
    Key(Qt::Key_G, kCtrl, 38),
    Key(Qt::Key_Z, kCtrl, 40),
    Key(Qt::Key_Backspace, kAlt, 40),
    Key(Qt::Key_Y, kCtrl, 41),
    Key(Qt::Key_Backspace, kShiftAlt, 41),
    AltChar('+', 48),
    AltChar('-', 49),
    AltChar('=', 50),
    Key(Qt::Key_E, kCtrl, 51),
    Key(Qt::Key_Return, kAlt, 51),
    Key(Qt::Key_F11, kNone, 53),
    Char('M', 64),
    Key(Qt::Key_F9, kCtrl, 68),
    Key(Qt::Key_F9, kNone, 69),
    Key(Qt::Key_F5, kNone, 80),
    Key(Qt::Key_F6, kShift, 82),
    Char('A', 84),
    Char('W', 85),
    Char('Q', 86),
    Char('7', 96),
    Char('9', 97),
    Char('8', 98),
    Char('1', 101),
    Char('2', 102),
    Char('3', 103),
    Char('4', 104),
    Char('5', 105),
    Char('6', 106),
    Char('+', 108),
    Char('-', 109),
    Char('0', 110),
    Key(Qt::Key_Up, kShift, 111),
    Key(Qt::Key_Down, kShift, 112),
    Key(Qt::Key_B, kCtrl, 113),
    Char(';', 114),
    Key(Qt::Key_T, kCtrl, 115),
    Char('!', 116),
    Char(',', 117),
    Char('_', 118),
    Char('/', 121),
    Char('^', 124),
    Char('\'', 125),
    Key(Qt::Key_Return, kNone, 128),
    Key(Qt::Key_Space, kNone, 129),
    Key(Qt::Key_Return, kCtrl, 130),
    Char('*', 131),
    Key(Qt::Key_Tab, kNone, 131),
    Char(']', 133),
    Char('@', 134),
    Char('B', 144),
    Char('C', 145),
    Char('K', 146),
    Char('G', 147),
    Char('T', 148),
    Char('D', 149),
    Char('U', 150),
    Char('S', 151),
    Char('F', 152),
    Char('E', 153),
    Char('P', 154),
    Char('Y', 155),
    Char('X', 156),
    Char('I', 157),
    Char('L', 158),
    Char('Z', 159),
    Key(Qt::Key_F3, kCtrl, 160),
    Char('[', 161),
    Char('J', 168),
    Key(Qt::Key_P, kCtrl, 210),
    Key(Qt::Key_Backspace, kCtrl, 212),
    Key(Qt::Key_F4, kNone, 213),
    Key(Qt::Key_A, kCtrl, 217),
    Key(Qt::Key_D, kCtrl, 218),
    Key(Qt::Key_F2, kNone, 219),
    Key(Qt::Key_F5, kShift, 222),
    Char('=', 225),
    Char('<', 230),
    Char('>', 231),
    Char('\\', 289),
};

// The application's (main menu's) table.
constexpr TKeyEntry kApplicationTable[] = {
    Key(Qt::Key_V, kCtrl, 34),  Key(Qt::Key_Insert, kShift, 34), Key(Qt::Key_V, kCtrlShift, 54),
    Key(Qt::Key_F6, kNone, 81), Key(Qt::Key_Escape, kNone, 83),  Key(Qt::Key_J, kCtrl, 167),
    Key(Qt::Key_N, kCtrl, 2),   Key(Qt::Key_O, kCtrl, 3),        Key(Qt::Key_F1, kNone, 192),
};

// Upper-cases ASCII letters only; every other character comes back unchanged.
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool Matches(const TKeyEntry& entry, int key, Qt::KeyboardModifiers modifiers,
             const QString& text) {
  if (entry.ch == 0) return entry.key == key && entry.modifiers == modifiers;
  // Ctrl never types a command character. Shift is not checked here, so '+' typed with Shift still
  // matches Char('+', 108).
  if (modifiers & Qt::ControlModifier) return false;
  if (entry.alt != ((modifiers & Qt::AltModifier) != 0)) return false;
  const char16_t want = Upper(static_cast<char16_t>(entry.ch));
  // A single typed character decides the match: 'r' and 'R' both hit Char('R', 15).
  if (text.size() == 1) return Upper(text.at(0).unicode()) == want;
  // With Alt some platforms type no text: the key names the character then.
  return text.isEmpty() && key == static_cast<int>(want);
}

// Scans the table in order and returns the id of the first matching entry, or nothing.
template <size_t N>
std::optional<int> Find(const TKeyEntry (&table)[N], int key, Qt::KeyboardModifiers modifiers,
                        const QString& text) {
  for (const TKeyEntry& entry : table)
    if (Matches(entry, key, modifiers, text)) return entry.id;
  return std::nullopt;
}

std::string KeyName(int key) {
  switch (key) {
    case Qt::Key_Return: return "Enter";
    case Qt::Key_Space: return "Space";
    case Qt::Key_Tab: return "Tab";
    case Qt::Key_Escape: return "Esc";
    case Qt::Key_Insert: return "Insert";
    case Qt::Key_Delete: return "Delete";
    case Qt::Key_Backspace: return "Backspace";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Down: return "Down";
    default: break;
  }
  // Function key codes run contiguously from F1, so Qt::Key_F8 becomes "F8"; letter codes equal
  // their ASCII capitals.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return "F" + std::to_string(key - Qt::Key_F1 + 1);
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return std::string(1, static_cast<char>(key));
  // Every key used in the two tables has a name above; only other keys print as "?".
  return "?";
}

// Character entries print as written, prefixed with "Alt+" when alt is set. Key entries list Ctrl,
// Shift and Alt in that order, so Key(Qt::Key_F8, kCtrlShift, 18) reads "Ctrl+Shift+F8".
TKeyBinding BindingOf(const TKeyEntry& entry, TKeyTable table) {
  std::string keys;
  if (entry.ch != 0) {
    keys = (entry.alt ? "Alt+" : "") + std::string(1, entry.ch);
  } else {
    if (entry.modifiers & Qt::ControlModifier) keys += "Ctrl+";
    if (entry.modifiers & Qt::ShiftModifier) keys += "Shift+";
    if (entry.modifiers & Qt::AltModifier) keys += "Alt+";
    keys += KeyName(entry.key);
  }
  return {keys, entry.id, table};
}

}  // namespace

// Gives one binding per entry, edit menu first, each in table order. A command with several keys,
// such as 32 (Ctrl+X and Shift+Delete), appears once per key.
std::vector<TKeyBinding> EditKeyBindings() {
  std::vector<TKeyBinding> bindings;
  for (const TKeyEntry& entry : kEditMenu)
    bindings.push_back(BindingOf(entry, TKeyTable::kEditMenu));
  for (const TKeyEntry& entry : kApplicationTable)
    bindings.push_back(BindingOf(entry, TKeyTable::kApplication));
  return bindings;
}

std::optional<TKeyHit> MatchEditKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  // Dropping the keypad flag and mapping keypad Enter to Return lets keypad keys hit the same
  // entries: keypad Enter alone gives command 128.
  modifiers &= ~Qt::KeypadModifier;
  if (key == Qt::Key_Enter) key = Qt::Key_Return;
  // The edit menu is searched first, so its id would win over the application table's for the same
  // key. The hit records which table it came from.
  if (const std::optional<int> id = Find(kEditMenu, key, modifiers, text))
    return TKeyHit{*id, TKeyTable::kEditMenu};
  if (const std::optional<int> id = Find(kApplicationTable, key, modifiers, text))
    return TKeyHit{*id, TKeyTable::kApplication};
  return std::nullopt;
}

// True only for ids in the application table: 34 gives true, while 33, bound only in the edit
// menu, gives false.
bool IsApplicationKeyCommand(int id) {
  for (const TKeyEntry& entry : kApplicationTable)
    if (entry.id == id) return true;
  return false;
}

}  // namespace kvt
