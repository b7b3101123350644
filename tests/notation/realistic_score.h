#pragma once
// A generated score written the way musicians write them, for the checks and benchmarks that
// must meet every item kind the layout places: staves of winds, brass, a voice with lyrics
// (hyphens and extenders), a braced piano with chords holding seconds and a sustain pedal,
// layered violins, lower strings with clef changes; beamed groups with dynamics and hairpins
// above and below, triplets above and below, slurs and ties over bar lines and system breaks,
// grace notes, accidentals, articulations, rests under notes of another voice, shown
// instrument and controller changes; key and time changes mid-staff and at breaks,
// repeats with endings, Segno, To Coda, D.S. al Coda and Coda, multi-bar rests, text, tempo
// and tempo-change marks, and user objects of the example plug-ins (TextBox, Trill, Capo,
// Marker). The score is built through the model and audited as a loaded score is.
//
// Deterministic: the same (staves, bars, seed) gives the same score on every standard
// library (a std::mt19937 with its own mapping to ranges, never a std distribution).
// staves 1 to 64 and bars 1 to 2000 are meant; values outside are clamped to them.

#include <cstdint>
#include <memory>
#include <string>

namespace kvt {

class TMusicScore;

std::unique_ptr<TMusicScore> MakeRealisticScore(int staves, int bars, uint32_t seed);

// One generated score of a table of test cases.
struct TRealisticScoreCase {
  int staves;
  int bars;
  uint32_t seed;
};

// The case as a test name: "6Staves30BarsSeed29".
inline std::string RealisticScoreCaseName(const TRealisticScoreCase& c) {
  return std::to_string(c.staves) + "Staves" + std::to_string(c.bars) + "BarsSeed" +
         std::to_string(c.seed);
}

}  // namespace kvt
