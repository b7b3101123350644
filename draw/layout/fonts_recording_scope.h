#pragma once
// TFontsRecordingScope: the music fonts draw into a recorder for the length of a scope
// (TMusicFonts::BeginRecording); the phase comes back whatever the drawing throws.

#include "draw/music_fonts.h"

namespace kvt {

class TFontsRecordingScope {
public:
  TFontsRecordingScope(TMusicFonts& fonts, TDeviceContext& recorder)
      : fonts(fonts), saved(fonts.BeginRecording(recorder)) {}
  ~TFontsRecordingScope() { fonts.EndRecording(saved); }
  TFontsRecordingScope(const TFontsRecordingScope&) = delete;
  TFontsRecordingScope& operator=(const TFontsRecordingScope&) = delete;

private:
  TMusicFonts& fonts;
  TMusicFonts::TRecordingState saved;
};

}  // namespace kvt
