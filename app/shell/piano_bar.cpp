/*
 * Implements the piano bar's state changes and input: the caret display, the template message,
 * playback lighting, and the mouse and touch paths that press and release keys. Both input paths
 * end in PressKey and ReleaseKey, which alone change the held set, record each note-on in heldOn
 * and send through the link; playback's keys stay a separate set. Every change repaints only the
 * keys whose state differs, through RepaintMidiKey or RepaintChanged. ApplyStyle, hiding and a
 * touch cancel release what the user holds first, so no note-on is left without its note-off.
 */
#include "app/shell/piano_bar.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTouchEvent>
#include <cmath>
#include <cstdint>

#include "app/shell/piano_link.h"

namespace kvt {

// Argument order is command, port, channel, key, velocity; when the bar plays, only port, channel
// and velocity are taken from it.
TMidiMsg DefaultPianoTemplate() { return TMidiMsg::Channel(kMidiNoteOn, 0, 15, 60, 90); }

TPianoBar::TPianoBar(TPianoLink& link, QWidget* parent)
    : QWidget(parent), link(link), templateMsg(DefaultPianoTemplate()) {
  setObjectName("TKVTPianoBar");
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_AcceptTouchEvents);
  // The editor keeps the keyboard focus while the user plays.
  setFocusPolicy(Qt::NoFocus);
  // Builds the first layout and fixed size; nothing is held yet, so its releases send nothing.
  ApplyStyle(TPianoStyle());
}

TPianoBar::~TPianoBar() = default;

void TPianoBar::ApplyStyle(const TPianoStyle& style) {
  TPianoStyle valid = style;
  ValidatePianoStyle(valid);
  // Keys that leave the bar cannot be released by the user any more.
  ReleaseHeldKeys();
  FreeTouchSlots();
  // The caret's MIDI key is read from the old layout and folded into the new range afterwards:
  // caret on 72 with a new bar ending at 71 gives 71 - 11 = 60.
  const int caretMidiKey = caretKey >= 0 ? layout.MidiKey(caretKey) : -1;
  // Reset before the layout changes so SetCaretKey never repaints an old index against the new
  // layout.
  caretKey = -1;
  layout = TPianoLayout(valid);
  // The fixed size keeps the bar from being stretched; updateGeometry lets the toolbar lay itself
  // out again.
  setFixedSize(sizeHint());
  updateGeometry();
  update();
  if (caretMidiKey >= 0) SetCaretNote(caretMidiKey);
}

// ShowCaretNotes with an empty set also resets caretKey, which is why old is captured first; both
// old and new keys are then repainted.
void TPianoBar::SetCaretKey(int index) {
  if (index < 0 || index >= layout.KeyCount()) index = -1;
  const int old = caretKey;
  if (index >= 0) ShowCaretNotes(TKeyBitSet());
  caretKey = index;
  if (old >= 0) RepaintMidiKey(layout.MidiKey(old));
  if (index >= 0) RepaintMidiKey(layout.MidiKey(index));
}

// Works in 64 bits so extreme keys cannot overflow the subtraction. With first 36, key 26 becomes
// 36 + ((-10) % 12 + 12) % 12 = 38, the same pitch class; on a bar shorter than an octave the
// folded key can still miss and the caret hides.
void TPianoBar::SetCaretNote(int midiKey) {
  const int64_t first = layout.MidiKey(0);
  const int64_t last = layout.MidiKey(layout.KeyCount() - 1);
  int64_t key = midiKey;
  if (key < first) key = first + ((key - first) % 12 + 12) % 12;
  if (key > last) key = last - ((last - key) % 12 + 12) % 12;
  SetCaretKey(key >= first && key <= last ? static_cast<int>(key - first) : -1);
}

// Caret key and caret notes are never shown together, so the caret key is hidden first; only keys
// whose caret-note membership changed are repainted.
void TPianoBar::ShowCaretNotes(const TKeyBitSet& keys) {
  if (caretKey >= 0) {
    const int old = caretKey;
    caretKey = -1;
    RepaintMidiKey(layout.MidiKey(old));
  }
  const TKeyBitSet before = caretNotes;
  caretNotes = keys;
  RepaintChanged(before, caretNotes);
}

// The played set belongs to the old channel and port, so it is dropped; held keys are untouched
// and their note-offs still follow heldOn.
void TPianoBar::SetTemplate(TMidiMsg message) {
  templateMsg = message;
  ClearPlayedKeys();
}

void TPianoBar::UseDefaultTemplate() { SetTemplate(DefaultPianoTemplate()); }

// Other channel messages, such as controllers, return without a repaint; a key number off the bar
// changes the set but repaints nothing.
void TPianoBar::PlayEvent(TMidiMsg message) {
  if (!message.IsChannelMessage() || message.GetChannel() != templateMsg.GetChannel() ||
      message.GetPort() != templateMsg.GetPort())
    return;
  const int key = message.GetData1();
  if (message.IsNoteOn()) {
    played.Set(key);
  } else if (message.IsNoteOff()) {
    played.Clear(key);
  } else {
    return;
  }
  RepaintMidiKey(key);
}

// Replaces the played set wholesale each tick; held keys stay lit because LitKeys merges both
// sets.
void TPianoBar::FollowPlayback() {
  const TKeyBitSet before = played;
  played = link.SoundingKeys(templateMsg.GetPort(), templateMsg.GetChannel());
  RepaintChanged(before, played);
}

void TPianoBar::ClearPlayedKeys() {
  const TKeyBitSet before = played;
  played.ClearAll();
  RepaintChanged(before, played);
}

bool TPianoBar::MayPlay() const {
  return caretKey >= 0 || caretNotes.Any() || link.IsMidiInputActive();
}

// The held check keeps a second press of one key, by mouse, right click or another finger, from
// sending a second note-on.
void TPianoBar::PressKey(int index) {
  const int key = layout.MidiKey(index);
  if (held.Test(key)) return;
  const TMidiMsg on = TMidiMsg::Channel(kMidiNoteOn, templateMsg.GetPort(),
                                        templateMsg.GetChannel(), key, templateMsg.GetData2());
  heldOn[key] = on;
  held.Set(key);
  RepaintMidiKey(key);
  link.SendPlayedNote(on);
}

// The note-off is the stored note-on with only the command changed, so port, channel, key and
// velocity match the press even after SetTemplate.
void TPianoBar::ReleaseKey(int key) {
  if (!held.Test(key)) return;
  TMidiMsg off = heldOn[key];
  off.SetCommand(kMidiNoteOff);
  held.Clear(key);
  RepaintMidiKey(key);
  link.SendPlayedNote(off);
}

void TPianoBar::ReleaseHeldKeys() {
  // Lowest is read again after each release because ReleaseKey clears that bit; the loop ends once
  // held is empty.
  for (int key = held.Lowest(); key >= 0; key = held.Lowest()) ReleaseKey(key);
}

namespace {

// Mouse events the system made from touch: the touch events themselves play.
bool IsPianoTouchMouse(const QMouseEvent* event) {
  const QPointingDevice* device = event->pointingDevice();
  return device != nullptr && device->type() == QInputDevice::DeviceType::TouchScreen;
}

}  // namespace

void TPianoBar::mousePressEvent(QMouseEvent* event) {
  if (IsPianoTouchMouse(event)) return;
  if (event->button() == Qt::LeftButton) {
    // Without anything to play the press does not capture, so its release is ignored too; a
    // capture starts even when the press misses every key, so the right button can still build a
    // chord.
    if (!MayPlay()) return;
    mouseCaptured = true;
    if (const int index = layout.HitTest(event->position().toPoint()); index >= 0) PressKey(index);
  } else if (event->button() == Qt::RightButton && mouseCaptured) {
    // A chord grows or shrinks by one key while the left button holds.
    const int index = layout.HitTest(event->position().toPoint());
    if (index < 0) return;
    if (const int key = layout.MidiKey(index); held.Test(key)) {
      ReleaseKey(key);
    } else {
      PressKey(index);
    }
  }
}

void TPianoBar::mouseReleaseEvent(QMouseEvent* event) {
  if (IsPianoTouchMouse(event)) return;
  // Releases every held key, including keys added by right clicks and keys fingers still hold.
  if (event->button() != Qt::LeftButton || !mouseCaptured) return;
  mouseCaptured = false;
  ReleaseHeldKeys();
}

bool TPianoBar::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      // Touch events are accepted and return true so Qt keeps delivering the rest of the sequence
      // to the bar.
      Touch(static_cast<QTouchEvent*>(event));
      event->accept();
      return true;
    case QEvent::TouchCancel:
      FreeTouchSlots();
      // A chord the mouse still holds survives a touch cancel.
      if (!mouseCaptured) ReleaseHeldKeys();
      event->accept();
      return true;
    default: return QWidget::event(event);
  }
}

// Each finger owns a slot with the bar index it presses: sliding to another key releases the old
// one and presses the new, and lifting or sliding off every key frees the slot.
void TPianoBar::Touch(QTouchEvent* event) {
  for (const QEventPoint& point : event->points()) {
    const QEventPoint::State state = point.state();
    if (state == QEventPoint::Stationary || state == QEventPoint::Unknown) continue;
    const bool up = state == QEventPoint::Released;
    // A new finger plays only where a click would.
    TTouchSlot* slot = FindTouchSlot(point.id(), !up && MayPlay());
    if (slot == nullptr) continue;
    const QPointF at = point.position();
    // Coordinates are floored, not rounded, so x = 9.7 hits pixel 9 as a mouse point would.
    const int index = up ? -1
                         : layout.HitTest(QPoint(static_cast<int>(std::floor(at.x())),
                                                 static_cast<int>(std::floor(at.y()))));
    if (index >= 0 && index == slot->key) continue;
    if (slot->key >= 0) ReleaseKey(layout.MidiKey(slot->key));
    if (index < 0) {
      *slot = TTouchSlot();
      continue;
    }
    slot->key = index;
    PressKey(index);
  }
  // Once no finger remains, anything still held is released unless a mouse chord is in progress.
  if (!AnyTouch() && !mouseCaptured) ReleaseHeldKeys();
}

// A known id is found even when take is false, so a finger that started while playing was allowed
// keeps playing. A new id gets the first free slot only when take is set; with all 16 slots in use
// the finger is ignored.
TPianoBar::TTouchSlot* TPianoBar::FindTouchSlot(int id, bool take) {
  for (TTouchSlot& slot : touches)
    if (slot.id == id) return &slot;
  if (!take) return nullptr;
  for (TTouchSlot& slot : touches)
    if (slot.id < 0) {
      slot.id = id;
      return &slot;
    }
  return nullptr;
}

bool TPianoBar::AnyTouch() const {
  for (const TTouchSlot& slot : touches)
    if (slot.id >= 0) return true;
  return false;
}

void TPianoBar::FreeTouchSlots() { touches.fill(TTouchSlot()); }

void TPianoBar::hideEvent(QHideEvent* event) {
  mouseCaptured = false;
  FreeTouchSlots();
  ReleaseHeldKeys();
  QWidget::hideEvent(event);
}

// A MIDI key off the bar, or outside 0..127, repaints nothing.
void TPianoBar::RepaintMidiKey(int midiKey) {
  const int index = layout.IndexOf(midiKey);
  if (index >= 0) update(layout.KeyBounds(index));
}

void TPianoBar::RepaintChanged(const TKeyBitSet& before, const TKeyBitSet& after) {
  // XOR keeps only the keys whose state differs: before {60, 64} and after {64, 67} repaint 60 and
  // 67.
  TKeyBitSet changed = before ^ after;
  for (int key = changed.Lowest(); key >= 0; key = changed.Lowest()) {
    RepaintMidiKey(key);
    changed.Clear(key);
  }
}

}  // namespace kvt
