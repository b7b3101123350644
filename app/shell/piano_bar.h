#pragma once
// TPianoBar: the on-screen piano keyboard that a toolbar holds. It shows the keys of the notes
// at the editor's caret (or the key a note at the caret would take), lights the keys playback
// sounds on the template's channel and port, and lets the user play with the mouse or with
// up to 16 fingers; played notes go out through the link (piano_link.h).
//
// Keys the user holds and keys playback lights are two sets, merged only for painting: the
// user's releases send note-offs only for keys the user pressed (never for keys playback
// lit), each on the port and channel its note-on went to, and playback clearing its keys
// never drops a key the user still holds.
//
// Playing needs a caret key or keys at the caret shown, or active MIDI input; otherwise clicks
// and touches do nothing. Mouse events that the system made from touch are ignored (the touch
// events play). Hiding the bar releases what the user holds.
//
// UI thread only. The link outlives the bar.

#include <QWidget>
#include <array>

#include "app/shell/piano_key_bit_set.h"
#include "app/shell/piano_layout.h"
#include "notation/midi_events/midi_msg.h"

class QTouchEvent;

namespace kvt {

class TPianoLink;

inline constexpr int kPianoTouchSlots = 16;

class TPianoBar final : public QWidget {
public:
  explicit TPianoBar(TPianoLink& link, QWidget* parent = nullptr);
  ~TPianoBar() override;

  // A copy of the style, validated, becomes the bar's; the layout and the bar's fixed size
  // follow (its toolbar lays itself out again). Keys the user holds are released first; the
  // caret key keeps its note, folded into the new range.
  void ApplyStyle(const TPianoStyle& style);
  const TPianoLayout& Layout() const { return layout; }

  // The caret key by index on the bar; -1 (or any index off the bar) hides it. Showing one
  // clears the keys at the caret.
  void SetCaretKey(int index);
  int CaretKey() const { return caretKey; }
  // The caret key by MIDI key, folded into the bar by octaves (below the first key into the
  // first octave, above the last into the last); hidden when no key of its pitch class is on
  // the bar.
  void SetCaretNote(int midiKey);
  // Hides the caret key; the keys at the caret become the set.
  void ShowCaretNotes(const TKeyBitSet& keys);
  const TKeyBitSet& CaretNotes() const { return caretNotes; }

  // The message played keys are made from and playback is matched with: its channel, port
  // and velocity count. The default: note-on, channel 15 (0-based), port 0, key 60, velocity
  // 90. Both darken the keys playback lit.
  void SetTemplate(TMidiMsg message);
  void UseDefaultTemplate();
  TMidiMsg Template() const { return templateMsg; }

  // A note-on with velocity on the template's channel and port lights its key, a note-off
  // (or note-on with velocity 0) darkens it; other messages are ignored.
  void PlayEvent(TMidiMsg message);
  // The keys playback lights become those the link says sound on the template's channel and
  // port (each play-timer tick).
  void FollowPlayback();
  // Darkens the keys playback lit (playback stopped or jumped); sends nothing.
  void ClearPlayedKeys();

  const TKeyBitSet& HeldKeys() const { return held; }
  const TKeyBitSet& PlayedKeys() const { return played; }
  TKeyBitSet LitKeys() const { return held | played; }

  QSize sizeHint() const override { return QSize(layout.Width(), layout.Height()); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  struct TTouchSlot {
    int id = -1;
    int key = -1;  // bar index
  };

  bool MayPlay() const;
  // Press (by index): a note-on unless the user holds the key already; release (by MIDI key):
  // a note-off only for a key the user holds.
  void PressKey(int index);
  void ReleaseKey(int midiKey);
  void ReleaseHeldKeys();
  void Touch(QTouchEvent* event);
  TTouchSlot* FindTouchSlot(int id, bool take);
  bool AnyTouch() const;
  void FreeTouchSlots();
  void RepaintMidiKey(int midiKey);
  void RepaintChanged(const TKeyBitSet& before, const TKeyBitSet& after);
  void PaintKey(class QPainter& painter, int index, const TKeyBitSet& lit) const;

  TPianoLink& link;
  TPianoLayout layout;
  TKeyBitSet held;
  TKeyBitSet played;
  TKeyBitSet caretNotes;
  int caretKey = -1;
  TMidiMsg templateMsg;
  // The note-on each held key sent, so its note-off goes where it went.
  std::array<TMidiMsg, 128> heldOn{};
  bool mouseCaptured = false;
  std::array<TTouchSlot, kPianoTouchSlots> touches{};
};

// The default template: note-on, channel 15, port 0, key 60, velocity 90.
TMidiMsg DefaultPianoTemplate();

}  // namespace kvt
