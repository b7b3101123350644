// Clefs, key signatures and time signatures.
#include <algorithm>
#include <cstdio>

#include "draw/items/clef_placement.h"
#include "draw/items/item_draw_site.h"
#include "draw/items/key_signature_glyphs.h"
#include "draw/items/other_item_kinds.h"
#include "draw/music_fonts.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/clef_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/key_data.h"
#include "notation/items/time_signature_data.h"

namespace kvt {

namespace {
constexpr int kGlyphTrebleClef = 2;
constexpr int kGlyphCommonTime = 40;
constexpr int kGlyphAllaBreve = 41;

// Width and drawing both use this index, so a clef after a note in its bar is measured and drawn
// at size 1 and every other clef at size 0.
int ClefSize(const TItemDrawCall& call) { return call.site.ClefAfterNoteInBar(call.pos) ? 1 : 0; }

// The clef whose positions a key uses: the one the layout finds for an auto-inserted key,
// else the one the staff audit stored in the key, unless the layout set a clef that follows
// the key in the staff before it (a system opens with both, the clef first): the key is read
// in that clef.
int KeyClef(const TItemDrawCall& call, const TKeyData& key) {
  // The walk back starts one position before the key and never looks at position 0. It stops at a
  // missing position or at the first one whose item index is not past the key's. So only positions
  // drawn before the key but holding later staff items are searched, and the nearest clef among
  // them wins.
  if (call.drawPos.IsAutoInsert()) return call.site.GetClefAt(call.pos);
  const int keyIndex = call.drawPos.GetItemIndex();
  for (int n = call.pos - 1; n > 0; --n) {
    const TStaffDrawPos* at = call.site.DrawPosAt(n);
    if (!at || at->GetItemIndex() <= keyIndex) break;
    if (at->GetKind() != kDrawClef) continue;
    if (const auto* clef = ItemAs<TClefData>(call.site.ItemAt(at->GetItemIndex())))
      return clef->GetClefType();
  }
  return key.GetClef();
}

// An auto-inserted key never draws cancellations. Otherwise they are drawn unless the key hides
// them and the site is not showing hidden items.
bool KeyDrawsNaturals(const TItemDrawCall& call, const TKeyData& key) {
  if (call.drawPos.IsAutoInsert()) return false;
  return !key.IsHideCancels() || call.site.HiddenShown();
}

bool IsEmptyKey(const TKeyGlyphs& glyphs) {
  return glyphs.naturals.empty() && glyphs.accidentals.empty();
}
}  // namespace

// The treble glyph is measured whatever the clef type, so every clef at a given size takes the
// same room.
int ClefWidth(const TItemDrawCall& call) {
  return call.site.Fonts().GetScaledGlyphWidth(ClefSize(call), kGlyphTrebleClef);
}

int DrawClef(TMusicFonts& fonts, int sizeIndex, int x, int clefType, int octaveShift) {
  const TClefPlacement& placement = GetClefPlacement(clefType);
  const int pullY = fonts.PositionToYInt(placement.pullPosition);
  // The clef and its "8" are both pulled by the same pullY, so the eight keeps its place relative
  // to the clef.
  const int y = PulledClefY(fonts.PositionToYInt(placement.position), pullY, sizeIndex);
  const int width = fonts.GetScaledGlyphWidth(sizeIndex, placement.glyph);
  fonts.DrawGlyph(sizeIndex, placement.glyph, x, y);
  // Any octave shift other than up or down draws no "8".
  if (octaveShift == kOctaveShiftUp || octaveShift == kOctaveShiftDown) {
    const int position =
        octaveShift == kOctaveShiftUp ? placement.octaveUpPosition : placement.octaveDownPosition;
    const int eightY = PulledClefY(fonts.PositionToYInt(position), pullY, sizeIndex);
    // The eight's left edge sits at the clef's horizontal middle.
    fonts.DrawGlyph(sizeIndex, kGlyphOctaveEight, x + width / 2, eightY);
  }
  return width;
}

void DrawClefItem(const TItemDrawCall& call, const TClefData& clef, int x) {
  DrawClef(call.site.Fonts(), ClefSize(call), x, clef.GetClefType(), clef.GetOctaveShift());
}

int KeyWidth(const TItemDrawCall& call, const TKeyData& key) {
  TMusicFonts& fonts = call.site.Fonts();
  const TKeyGlyphs glyphs = BuildKeyGlyphs(key, KeyClef(call, key), KeyDrawsNaturals(call, key));
  // An empty key takes one natural's width while editing, where its placeholder mark is drawn, and
  // no width otherwise.
  if (IsEmptyKey(glyphs)) return call.site.Editing() ? fonts.GetGlyphWidth(kGlyphNatural) : 0;
  return KeySignatureWidth(glyphs, fonts.GetGlyphWidth(kGlyphNatural),
                           fonts.GetGlyphWidth(kGlyphFlat), fonts.GetGlyphWidth(kGlyphSharp));
}

void DrawKeyItem(const TItemDrawCall& call, const TKeyData& key, int x) {
  TMusicFonts& fonts = call.site.Fonts();
  const int clef = KeyClef(call, key);
  const TKeyGlyphs glyphs = BuildKeyGlyphs(key, clef, KeyDrawsNaturals(call, key));
  const int itemColor = fonts.GetColorIndex();
  // Each glyph is followed by a gap of a quarter natural. For example, with a natural 12 wide, g
  // is 3 and each natural advances x by 15.
  const int g = fonts.GetGlyphWidth(kGlyphNatural) / 4;
  if (IsEmptyKey(glyphs)) {
    if (!call.site.Editing()) return;
    // The placeholder is drawn in the hidden colour, and the item's colour is restored before
    // returning.
    fonts.SetColorIndex(HiddenColor(call.site));
    fonts.DrawGlyphAtStep(0, kGlyphNatural, x, KeySharpPosition(clef, 5));
    fonts.SetColorIndex(itemColor);
    return;
  }
  // Cancellations the key hides are shown only as hidden marks.
  const bool hiddenNaturals = key.IsHideCancels();
  // The hidden colour covers the whole naturals run and is reset before the accidentals.
  if (hiddenNaturals) fonts.SetColorIndex(HiddenColor(call.site));
  for (const TKeyGlyph& glyph : glyphs.naturals) {
    fonts.DrawGlyphAtStep(0, glyph.glyph, x, glyph.position);
    x += fonts.GetGlyphWidth(glyph.glyph) + g;
  }
  if (hiddenNaturals) fonts.SetColorIndex(itemColor);
  // The extra 2g separates the two groups only when both are present.
  if (!glyphs.naturals.empty() && !glyphs.accidentals.empty()) x += 2 * g;
  for (const TKeyGlyph& glyph : glyphs.accidentals) {
    fonts.DrawGlyphAtStep(0, glyph.glyph, x, glyph.position);
    x += fonts.GetGlyphWidth(glyph.glyph) + g;
  }
}

int TimeSigWidth(const TItemDrawCall& call, const TTimeSignatureData& time) {
  TMusicFonts& fonts = call.site.Fonts();
  // Common and alla breve both reserve the common-time glyph's width.
  if (time.GetStyle() == kTimeSigCommon || time.GetStyle() == kTimeSigAllaBreve)
    return fonts.GetGlyphWidth(kGlyphCommonTime);
  const int top = fonts.GetTextWidth(kTextSlotSymbols, std::to_string(time.GetBeats()).c_str());
  const int bottom =
      fonts.GetTextWidth(kTextSlotSymbols, std::to_string(time.GetBeatValue()).c_str());
  return std::max(top, bottom);
}

void DrawTimeSigItem(const TItemDrawCall& call, const TTimeSignatureData& time, int x) {
  TMusicFonts& fonts = call.site.Fonts();
  if (time.GetStyle() == kTimeSigCommon || time.GetStyle() == kTimeSigAllaBreve) {
    // The symbol is drawn at step 2, on its own without numbers.
    fonts.DrawGlyphAtStep(0, time.GetStyle() == kTimeSigCommon ? kGlyphCommonTime : kGlyphAllaBreve,
                          x, 2);
    return;
  }
  const std::string top = std::to_string(time.GetBeats());
  const std::string bottom = std::to_string(time.GetBeatValue());
  const int topWidth = fonts.GetTextWidth(kTextSlotSymbols, top.c_str());
  const int bottomWidth = fonts.GetTextWidth(kTextSlotSymbols, bottom.c_str());
  const int wider = std::max(topWidth, bottomWidth);
  constexpr int kBaseline = 1;
  // Each number is centred within the wider one's width, the top at step 0 and the bottom at step
  // 4. For example, with "12" 20 wide over "8" 10 wide, the 8 starts at x+5; an odd difference
  // rounds left.
  fonts.DrawText(kTextSlotSymbols, kBaseline, x + (wider - topWidth) / 2, 0, top.c_str());
  fonts.DrawText(kTextSlotSymbols, kBaseline, x + (wider - bottomWidth) / 2, 4, bottom.c_str());
}

}  // namespace kvt
