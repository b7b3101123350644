// The pure parts of playback as tables: the keys that playback holds down follow the play
// buffer per device and channel, and a window's tab image follows its play state, else its
// file's kind.

#include <gtest/gtest.h>

#include "app/editor/score_tab_image.h"
#include "app/shell/playback_sounding_keys.h"
#include "notation/midi_events/midi_file_buf.h"

namespace kvt {
namespace {

TEST(SoundingKeysTest, FollowsNotesPerDeviceAndChannel) {
  TMidiFileBuf buffer(2);
  buffer.AddEvent(0, TMidiMsg::Channel(kMidiNoteOn, 0, 1, 60, 90));
  buffer.AddEvent(0, TMidiMsg::Channel(kMidiNoteOn, 2, 1, 62, 90));
  buffer.AddEvent(96, TMidiMsg::Channel(kMidiNoteOn, 0, 1, 64, 90));
  buffer.AddEvent(192, TMidiMsg::Channel(kMidiNoteOff, 0, 1, 60, 0));
  // A note-on of velocity 0 ends the note (as raw data: the builder keeps velocities above 0).
  buffer.AddEvent(288, TMidiMsg(0x00004091));
  buffer.AddEvent(288, TMidiMsg::Channel(kMidiNoteOn, 0, 3, 70, 90));
  buffer.AddEvent(384, TMidiMsg::Channel(kMidiControlChange, 0, 3, 123, 0));
  const auto keys = [](std::initializer_list<int> list) {
    TMidiKeySet set;
    for (const int key : list) set.set(static_cast<size_t>(key));
    return set;
  };
  const struct {
    uint32_t tick;
    int device, channel;
    TMidiKeySet expected;
  } cases[] = {
      {0, 0, 1, keys({60})},      {0, 2, 1, keys({62})},   {95, 0, 1, keys({60})},
      {96, 0, 1, keys({60, 64})}, {192, 0, 1, keys({64})}, {288, 0, 1, keys({})},
      {288, 0, 3, keys({70})},    {384, 0, 3, keys({})},   {384, 2, 1, keys({62})},
      {384, 16, 1, keys({})},     {384, 0, -1, keys({})},
  };
  TSoundingKeys sounding;
  for (const auto& c : cases) {
    sounding.Advance(buffer, c.tick);
    EXPECT_EQ(sounding.Keys(c.device, c.channel), c.expected)
        << c.tick << " " << c.device << " " << c.channel;
  }
  sounding.Rewind();
  EXPECT_EQ(sounding.Keys(2, 1), keys({}));
  sounding.Advance(buffer, 0);
  EXPECT_EQ(sounding.Keys(0, 1), keys({60}));
}

TEST(ScoreTabImageTest, PlayStateElseFileKind) {
  const struct {
    const char* name;
    TTabPlayState play;
    int image;
  } cases[] = {
      {"/a/song.kvttxt", TTabPlayState::kPaused, 0},
      {"/a/song.kvttxt", TTabPlayState::kPlaying, 1},
      {"/a/song", TTabPlayState::kRecording, 2},
      {"/a/song.kvttxt", TTabPlayState::kNotPlaying, 3},
      {"/a/song.KVTTXT", TTabPlayState::kNotPlaying, 3},
      {"/a/song.kvt", TTabPlayState::kNotPlaying, 4},
      {"Untitled", TTabPlayState::kNotPlaying, -1},
      {"/a.b/song", TTabPlayState::kNotPlaying, -1},
      {"/a/song.mid", TTabPlayState::kNotPlaying, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScoreTabImage(c.name, c.play), c.image) << c.name << " " << static_cast<int>(c.play);
}

}  // namespace
}  // namespace kvt
