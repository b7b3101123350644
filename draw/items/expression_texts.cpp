/*
 * Builds the texts and glyph choices that measuring and drawing of expressions and endings share:
 * ending numbers and marks, controller labels, tempo mark parts, flow direction parts and the
 * glyph for a tempo variance. Each builder reads only the item it is given and returns parts by
 * value, so a width and the drawing that follows it are built from the same parts.
 */
#include "draw/items/expression_texts.h"

#include <array>
#include <cstddef>
#include <cstdio>

#include "notation/items/flow_direction.h"
#include "notation/items/generic_control.h"
#include "notation/items/repeat_ending.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"

namespace kvt {

namespace {
// Names indexed by controller number; MpcLabel shows "?" for a number outside the table.
constexpr std::array<const char*, kMpcControllerCount> kMpcNames{
    "tempo", "vol", "pan", "bc",  "pitch",  "mod",     "foot",   "portamento", "datamsb",
    "bal",   "exp", "fx1", "fx2", "reverb", "tremolo", "chorus", "detune",     "phaser"};

}  // namespace

// The numbers start with a space and list each ending held from 1 to kMaxEndingNumber with a dot,
// e.g. endings 1 and 3 give " 1.3."; with marks an unnumbered ending shows "..." and a default
// ending adds "D.".
TEndingText BuildEndingText(const TSpecialEnding& ending, bool withMarks) {
  TEndingText text;
  text.numbers = " ";
  bool numbered = false;
  for (int n = 1; n <= kMaxEndingNumber; ++n) {
    if (!ending.HasEnding(n)) continue;
    text.numbers += std::to_string(n);
    text.numbers += '.';
    numbered = true;
  }
  if (withMarks) {
    if (!numbered) text.marks = "...";
    if (ending.HasDefaultEnding()) text.marks += "D.";
  }
  return text;
}

std::string MpcLabel(const TGenericControl& control) {
  const int controller = control.GetController();
  const char* name = controller >= 0 && controller < kMpcControllerCount
                         ? kMpcNames[static_cast<std::size_t>(controller)]
                         : "?";
  return std::string("[mpc:") + name + "]";
}

TTempoMarkParts BuildTempoMark(const TTempoData& tempo) {
  TTempoMarkParts parts;
  int base = tempo.GetBase();
  // A base outside the table falls back to the quarter.
  if (base < 0 || base >= kTempoBaseCount) base = kTempoQuarter;
  parts.hasText = !tempo.GetText().empty();
  // Two bases share each note glyph: base / 2 picks the glyph and an odd base dots the tail, e.g.
  // an even base with tempo 120 gives " =120", closed by ")" when the mark has text.
  parts.noteGlyph = kGlyphTempoNoteFirst + base / 2;
  parts.tail = (base % 2 == 1) ? "." : " ";
  parts.tail += '=';
  parts.tail += std::to_string(tempo.GetTempo());
  if (parts.hasText) parts.tail += ')';
  return parts;
}

TFlowParts BuildFlowParts(const TFlowDirection& flow) {
  TFlowParts parts;
  // symbolCounts marks the styles whose symbol FlowWidth adds to the width; Coda sets a symbol
  // without it.
  switch (flow.GetStyle()) {
    case kFlowCoda:
      parts.main = "Coda";
      parts.symbol = kGlyphCoda;
      break;
    case kFlowSegno:
      parts.symbol = kGlyphSegno;
      parts.symbolCounts = true;
      break;
    case kFlowFine: parts.main = "Fine"; break;
    case kFlowToCoda:
      parts.main = "To Coda ";
      parts.symbol = kGlyphCoda;
      parts.symbolCounts = true;
      break;
    case kFlowDaCapo: parts.main = "D.C."; break;
    case kFlowDCalCoda: parts.main = "D.C. al Coda"; break;
    case kFlowDCalFine: parts.main = "D.C. al Fine"; break;
    case kFlowDalSegno:
      parts.main = "D.S.";
      parts.symbol = kGlyphSegno;
      parts.symbolCounts = true;
      break;
    case kFlowDSalCoda:
      parts.main = "D.S.";
      parts.suffix = " al Coda";
      parts.symbol = kGlyphSegno;
      parts.symbolCounts = true;
      break;
    case kFlowDSalFine:
      parts.main = "D.S.";
      parts.suffix = " al Fine";
      parts.symbol = kGlyphSegno;
      parts.symbolCounts = true;
      break;
    default: break;
  }
  return parts;
}

int TempoVarianceGlyph(const TTempoVariance& variance, float position) {
  switch (variance.GetStyle()) {
    case kTempoVarBreathMark: return kGlyphBreathMark;
    case kTempoVarCaesura: return kGlyphCaesura;
    // A fermata at position 1 or beyond takes the below glyph; breath mark and caesura ignore the
    // position, and any other style answers 0 so it draws as text.
    case kTempoVarFermata: return position >= 1.0f ? kGlyphFermataBelow : kGlyphFermata;
    default: return 0;
  }
}

}  // namespace kvt
