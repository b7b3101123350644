// The piano bar as a widget, headless: what it paints, what the mouse and fingers play, and
// that the user's releases never touch the keys playback lit.

#include "app/shell/piano_bar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <memory>
#include <vector>

#include "app/shell/piano_link.h"

namespace kvt {
namespace {

constexpr int kPianoTestMiddleC = 60;

TMidiMsg PianoNoteOn(int key, int channel = 15, int port = 0, int velocity = 90) {
  return TMidiMsg::Channel(kMidiNoteOn, port, channel, key, velocity);
}
TMidiMsg PianoNoteOff(int key, int channel = 15, int port = 0, int velocity = 90) {
  return TMidiMsg::Channel(kMidiNoteOff, port, channel, key, velocity);
}

class PianoBarTest : public ::testing::Test {
protected:
  void SetUp() override {
    bar = std::make_unique<TPianoBar>(link);
    bar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.get()));
  }

  // A point on the key: the lower part of a white key, the middle of a black one.
  QPoint OnKey(int midiKey) const {
    const TPianoLayout& layout = bar->Layout();
    const int index = layout.IndexOf(midiKey);
    return layout.IsBlack(index) ? layout.BlackKey(index).center()
                                 : layout.WhiteLower(index).center();
  }
  void Click(Qt::MouseButton button, int midiKey, bool press) {
    if (press)
      QTest::mousePress(bar.get(), button, {}, OnKey(midiKey));
    else
      QTest::mouseRelease(bar.get(), button, {}, OnKey(midiKey));
  }
  // A whole right click (press and release) while the left button stays as it is.
  void RightClick(int midiKey) {
    Click(Qt::RightButton, midiKey, true);
    Click(Qt::RightButton, midiKey, false);
  }
  QColor PixelAt(QPoint point) const { return bar->grab().toImage().pixelColor(point); }

  TNullPianoLink link;
  std::unique_ptr<TPianoBar> bar;
};

TEST_F(PianoBarTest, NoCaretAndNoMidiInputMeansClicksPlayNothing) {
  Click(Qt::LeftButton, kPianoTestMiddleC, true);
  Click(Qt::LeftButton, kPianoTestMiddleC, false);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_FALSE(bar->LitKeys().Any());
  // With the caret shown the same click plays.
  bar->SetCaretNote(64);
  Click(Qt::LeftButton, kPianoTestMiddleC, true);
  Click(Qt::LeftButton, kPianoTestMiddleC, false);
  EXPECT_EQ(link.sent, (std::vector<TMidiMsg>{PianoNoteOn(60), PianoNoteOff(60)}));
}

TEST_F(PianoBarTest, ReleasingTheMouseSendsNoteOffsOnlyForTheUsersKeys) {
  link.midiInputActive = true;
  bar->PlayEvent(PianoNoteOn(64));  // playback sounds E4
  Click(Qt::LeftButton, kPianoTestMiddleC, true);
  EXPECT_TRUE(bar->LitKeys().Test(60) && bar->LitKeys().Test(64));
  // Playback clearing its keys keeps the one the user holds.
  bar->ClearPlayedKeys();
  EXPECT_TRUE(bar->LitKeys().Test(60));
  EXPECT_FALSE(bar->LitKeys().Test(64));
  bar->PlayEvent(PianoNoteOn(67));
  Click(Qt::LeftButton, kPianoTestMiddleC, false);
  EXPECT_EQ(link.sent, (std::vector<TMidiMsg>{PianoNoteOn(60), PianoNoteOff(60)}));
  EXPECT_FALSE(bar->HeldKeys().Any());
  EXPECT_TRUE(bar->LitKeys().Test(67));  // still sounding in playback
}

TEST_F(PianoBarTest, RightButtonAddsAndRemovesChordKeysWhileTheLeftHolds) {
  link.midiInputActive = true;
  RightClick(64);  // without the left button: nothing
  EXPECT_TRUE(link.sent.empty());
  Click(Qt::LeftButton, 60, true);
  RightClick(64);
  RightClick(61);
  RightClick(64);                   // again: E4 leaves the chord
  bar->PlayEvent(PianoNoteOn(72));  // a key lit by playback is not the user's
  Click(Qt::LeftButton, 60, false);
  const std::vector<TMidiMsg> expected{PianoNoteOn(60),  PianoNoteOn(64),  PianoNoteOn(61),
                                       PianoNoteOff(64), PianoNoteOff(60), PianoNoteOff(61)};
  EXPECT_EQ(link.sent, expected);
}

TEST_F(PianoBarTest, NoteOffGoesWhereItsNoteOnWent) {
  link.midiInputActive = true;
  bar->SetTemplate(PianoNoteOn(60, 3, 2, 100));
  Click(Qt::LeftButton, 60, true);
  // The active staff changes while the key is held.
  bar->SetTemplate(PianoNoteOn(60, 9, 5, 40));
  Click(Qt::LeftButton, 60, false);
  EXPECT_EQ(link.sent,
            (std::vector<TMidiMsg>{PianoNoteOn(60, 3, 2, 100), PianoNoteOff(60, 3, 2, 100)}));
  bar->UseDefaultTemplate();
  EXPECT_EQ(bar->Template(), PianoNoteOn(60));
}

TEST_F(PianoBarTest, MouseEventsMadeFromTouchAndMovesPlayNothing) {
  link.midiInputActive = true;
  std::unique_ptr<QPointingDevice> touchScreen(QTest::createTouchDevice());
  const QPointF at = OnKey(60);
  QMouseEvent fromTouch(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier, touchScreen.get());
  QCoreApplication::sendEvent(bar.get(), &fromTouch);
  QTest::mouseMove(bar.get(), OnKey(62));
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(PianoBarTest, HidingTheBarReleasesHeldKeys) {
  link.midiInputActive = true;
  Click(Qt::LeftButton, 60, true);
  bar->hide();
  EXPECT_EQ(link.sent, (std::vector<TMidiMsg>{PianoNoteOn(60), PianoNoteOff(60)}));
}

struct TPlayEventCase {
  TMidiMsg message;
  bool lit;
};

TEST_F(PianoBarTest, PlaybackLightsOnlyTheTemplatesChannelAndPort) {
  const TPlayEventCase cases[] = {
      {PianoNoteOn(62), true},
      {PianoNoteOn(62, 14), false},
      {PianoNoteOn(62, 15, 1), false},
      {TMidiMsg::Channel(kMidiPolyPressure, 0, 15, 62, 90), false},
      {TMidiMsg(PianoNoteOn(62).GetWord() | 0x10000000u), false},  // not a channel record
  };
  for (const TPlayEventCase& c : cases) {
    bar->ClearPlayedKeys();
    bar->PlayEvent(c.message);
    EXPECT_EQ(bar->PlayedKeys().Test(62), c.lit) << std::hex << c.message.GetWord();
  }
  bar->PlayEvent(PianoNoteOn(62));
  bar->PlayEvent(TMidiMsg(PianoNoteOn(62).GetWord() & ~0xFF0000u));  // velocity 0
  EXPECT_FALSE(bar->PlayedKeys().Any());
  bar->PlayEvent(PianoNoteOn(62));
  bar->PlayEvent(PianoNoteOff(62));
  EXPECT_FALSE(bar->PlayedKeys().Any());

  // Following playback takes what sounds on the template's channel and port.
  link.sounding.Set(50);
  link.sounding.Set(70);
  link.soundingPort = 2;
  link.soundingChannel = 4;
  bar->FollowPlayback();
  EXPECT_FALSE(bar->PlayedKeys().Any());
  bar->SetTemplate(PianoNoteOn(60, 4, 2));
  bar->FollowPlayback();
  EXPECT_EQ(bar->PlayedKeys(), link.sounding);
  bar->SetTemplate(PianoNoteOn(60, 4, 2));  // a template always darkens playback's keys
  EXPECT_FALSE(bar->PlayedKeys().Any());
  EXPECT_TRUE(link.sent.empty());
}

TEST_F(PianoBarTest, CaretKeyFoldsIntoTheBarAndExcludesTheCaretNotes) {
  struct TFoldCase {
    int key;
    int index;  // on the built-in bar, A0..C8
  };
  for (const TFoldCase& c :
       {TFoldCase{60, 39}, TFoldCase{21, 0}, TFoldCase{10, 1}, TFoldCase{0, 3}, TFoldCase{108, 87},
        TFoldCase{119, 86}, TFoldCase{127, 82}, TFoldCase{-1000, 11}}) {
    bar->SetCaretNote(c.key);
    EXPECT_EQ(bar->CaretKey(), c.index) << c.key;
  }
  TKeyBitSet chord;
  chord.Set(60);
  chord.Set(64);
  bar->ShowCaretNotes(chord);
  EXPECT_EQ(bar->CaretKey(), -1);
  EXPECT_EQ(bar->CaretNotes(), chord);
  bar->SetCaretKey(5);
  EXPECT_FALSE(bar->CaretNotes().Any());
  bar->SetCaretKey(88);
  EXPECT_EQ(bar->CaretKey(), -1);

  // A bar of five keys C4..E4 has no F: the caret hides.
  bar->ApplyStyle(TPianoStyle{.numKeys = 5, .startKey = 60});
  bar->SetCaretNote(52);
  EXPECT_EQ(bar->CaretKey(), 4);
  bar->SetCaretNote(65);
  EXPECT_EQ(bar->CaretKey(), -1);
}

TEST_F(PianoBarTest, TouchPlaysSixteenFingersAndNoMore) {
  link.midiInputActive = true;
  std::unique_ptr<QPointingDevice> touchScreen(QTest::createTouchDevice());
  const int firstKey = 40;
  {
    auto touches = QTest::touchEvent(bar.get(), touchScreen.get());
    for (int finger = 0; finger < 17; ++finger) touches.press(finger, OnKey(firstKey + finger));
  }
  EXPECT_EQ(bar->HeldKeys().Count(), 16);
  EXPECT_FALSE(bar->HeldKeys().Test(firstKey + 16));
  // A finger sliding to another key releases the old one first; one sliding off the bar
  // releases its key.
  link.sent.clear();
  QTest::touchEvent(bar.get(), touchScreen.get()).move(0, OnKey(30)).move(1, QPoint(-5, 10));
  EXPECT_EQ(link.sent,
            (std::vector<TMidiMsg>{PianoNoteOff(40), PianoNoteOn(30), PianoNoteOff(41)}));
  link.sent.clear();
  {
    auto touches = QTest::touchEvent(bar.get(), touchScreen.get());
    for (int finger = 0; finger < 17; ++finger) touches.release(finger, OnKey(firstKey + finger));
  }
  EXPECT_FALSE(bar->HeldKeys().Any());
  EXPECT_EQ(link.sent.size(), 15u);  // every key still held, each once
}

TEST_F(PianoBarTest, PaintsKeysInTheirState) {
  const TPianoLayout& layout = bar->Layout();
  const QColor white(255, 255, 255), black(0, 0, 0), grey(64, 64, 64);
  const QColor play(255, 0, 0), select(128, 128, 255), mark(32, 32, 64);
  const int c = layout.IndexOf(kPianoTestMiddleC);
  const QRect middleC = layout.WhiteLower(c);
  struct TPixelCase {
    QPoint at;
    QColor color;
  };
  auto expectPixels = [&](const char* state, std::initializer_list<TPixelCase> pixels) {
    const QImage image = bar->grab().toImage();
    for (const TPixelCase& p : pixels)
      EXPECT_EQ(image.pixelColor(p.at), p.color) << state << " at " << p.at.x() << "," << p.at.y();
  };

  expectPixels("idle", {{{0, 20}, grey},
                        {{16, 35}, grey},  // the spacer between A0 and B0
                        {OnKey(21), white},
                        {OnKey(22), black},
                        {{middleC.left() + 1, middleC.bottom() - 1}, mark},
                        {{middleC.left(), middleC.bottom() - 1}, white},
                        {{middleC.left() + 1, middleC.bottom()}, white},
                        {{middleC.left() + 1, middleC.bottom() - 4}, white}});

  link.midiInputActive = true;
  bar->PlayEvent(PianoNoteOn(22));
  Click(Qt::LeftButton, 23, true);
  TKeyBitSet atCaret;
  atCaret.Set(24);
  atCaret.Set(23);  // lit wins over the caret's colour
  bar->ShowCaretNotes(atCaret);
  const QRect aSharp = layout.BlackKey(1);
  expectPixels("lit", {{OnKey(22), play},
                       {aSharp.topLeft(), black},  // a black key keeps its outline
                       {OnKey(23), play},
                       {layout.WhiteUpper(2).center(), play},
                       {OnKey(24), select}});
  Click(Qt::LeftButton, 23, false);

  bar->SetCaretNote(kPianoTestMiddleC);
  expectPixels("caret", {{middleC.center(), black},
                         {middleC.topLeft() + QPoint(1, 1), white},
                         // The circle replaces the middle-C mark.
                         {{middleC.left() + 1, middleC.bottom() - 1}, white},
                         {OnKey(24), white}});
  bar->SetCaretNote(61);
  expectPixels("black caret", {{OnKey(61), white},
                               {layout.BlackKey(c + 1).topLeft() + QPoint(1, 1), black},
                               {{middleC.left() + 1, middleC.bottom() - 1}, mark}});
}

}  // namespace
}  // namespace kvt
