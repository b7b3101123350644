// Gather and apply of the staff signatures and bars: clef, key signature, time signature, bar
// line, special ending.

#include "notation/properties/prop_signs.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/clef_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/key_data.h"
#include "notation/items/repeat_ending.h"
#include "notation/items/time_signature_data.h"

namespace kvt {

// Each item matches at most one branch, so it feeds exactly one block here; items of other kinds
// leave every block unchanged.
void GatherSigns(TNtnPropValues& v, const TNotatedItem& item) {
  if (const auto* clef = ItemAs<TClefData>(&item)) {
    TClefBlock& b = v.clef;
    const bool first = b.count++ == 0;
    MergeProp(b.type, clef->GetClefType(), first);
    MergeProp(b.octaveShift, clef->GetOctaveShift(), first);
    // The block stores the inverse of IsAutoSys, and ApplySigns inverts it back when writing.
    MergeProp(b.noAutoSystem, !clef->IsAutoSys(), first);
  } else if (const auto* key = ItemAs<TKeyData>(&item)) {
    TKeySigBlock& b = v.keySig;
    const bool first = b.count++ == 0;
    if (first) {
      // Only the low seven bits, one per letter, are kept. Letters and tonic come from the first
      // key signature alone and are never compared.
      b.sharps = key->GetSharpsMask() & 0x7F;
      b.flats = key->GetFlatsMask() & 0x7F;
      b.tonic = key->GetTonic();
    }
    MergeProp(b.hideCancels, key->IsHideCancels(), first);
    MergeProp(b.noAutoSystem, !key->IsAutoSys(), first);
  } else if (const auto* sig = ItemAs<TTimeSignatureData>(&item)) {
    TTimeSigBlock& b = v.timeSig;
    const bool first = b.count++ == 0;
    MergeProp(b.beats, sig->GetBeats(), first);
    MergeProp(b.exponent, sig->GetBeatExponent(), first);
    MergeProp(b.style, sig->GetStyle(), first);
  } else if (const auto* bar = ItemAs<TBarLineData>(&item)) {
    TBarBlock& b = v.bar;
    const bool first = b.count++ == 0;
    MergeProp(b.style, bar->GetStyle(), first);
    MergeProp(b.sysBreak, bar->IsSysBreak(), first);
    MergeProp(b.noBarCount, bar->IsXBarCnt(), first);
    // The repeat count comes only from local repeat close bars, and it has its own counter, so
    // other bar styles in the selection do not make it mixed.
    if (bar->GetStyle() == kBarLocalRepeatClose)
      MergeProp(b.repeat, bar->GetRepeat(), b.repeatCount++ == 0);
  } else if (const auto* ending = ItemAs<TSpecialEnding>(&item)) {
    TEndingBlock& b = v.ending;
    const bool first = b.count++ == 0;
    // Each of the eight ending bits is merged as its own bool. A mask of 0b101 gives true, false,
    // true and then false for the rest.
    for (int bit = 0; bit < 8; ++bit)
      MergeProp(b.endings[bit], ((ending->GetEndings() >> bit) & 1) != 0, first);
    MergeProp(b.closed, ending->IsClosedBracket(), first);
    MergeProp(b.hideText, ending->IsHideText(), first);
    const int height = ending->GetBracketHeight();
    // Only the magnitude is compared, so heights of -5 and 5 count as equal.
    MergeProp(b.bracketHeight, height < 0 ? -height : height, first);
    MergeProp(b.vertOffset, ending->GetVertOffset(), first);
  }
}

void ApplySigns(const TNtnPropValues& v, TNotatedItem& item) {
  if (auto* clef = ItemAs<TClefData>(&item)) {
    const TClefBlock& b = v.clef;
    if (b.type) clef->SetClefType(*b.type);
    if (b.octaveShift) clef->SetOctaveShift(*b.octaveShift);
    if (b.noAutoSystem) clef->SetAutoSys(!*b.noAutoSystem);
  } else if (auto* key = ItemAs<TKeyData>(&item)) {
    const TKeySigBlock& b = v.keySig;
    if (b.count == 1) {
      key->SetSharpsMask(b.sharps);
      // Letters set as sharps are cleared from the flats, so no letter is written as both.
      key->SetFlatsMask(b.flats & ~b.sharps);
      key->SetTonic(b.tonic);
    }
    if (b.hideCancels) key->SetHideCancels(*b.hideCancels);
    if (b.noAutoSystem) key->SetAutoSys(!*b.noAutoSystem);
  } else if (auto* sig = ItemAs<TTimeSignatureData>(&item)) {
    const TTimeSigBlock& b = v.timeSig;
    // Beats and exponent are written only when the resulting style is standard; a mixed part falls
    // back to the item's own value. The style is written in every case.
    const int style = PropOr(b.style, sig->GetStyle());
    if (style == kTimeSigStandard)
      sig->SetSignature(PropOr(b.beats, sig->GetBeats()),
                        PropOr(b.exponent, sig->GetBeatExponent()));
    sig->SetStyle(style);
  } else if (auto* bar = ItemAs<TBarLineData>(&item)) {
    const TBarBlock& b = v.bar;
    const int style = PropOr(b.style, bar->GetStyle());
    // A bar that already closes a local repeat keeps its own count as the fallback; any other bar
    // falls back to 2. Styles other than local repeat close are always written with 0.
    const int ownRepeat = bar->GetStyle() == kBarLocalRepeatClose ? bar->GetRepeat() : 2;
    bar->SetStyle(style, style == kBarLocalRepeatClose ? PropOr(b.repeat, ownRepeat) : 0);
    if (b.sysBreak) bar->SetSysBreak(*b.sysBreak);
    if (b.noBarCount) bar->SetXBarCnt(*b.noBarCount);
  } else if (auto* ending = ItemAs<TSpecialEnding>(&item)) {
    const TEndingBlock& b = v.ending;
    // Bits whose field is not mixed are set or cleared, and the rest keep the item's own value.
    // Own 0b011 with the first bit false and the third true becomes 0b110.
    int mask = ending->GetEndings();
    for (int bit = 0; bit < 8; ++bit)
      if (b.endings[bit]) mask = *b.endings[bit] ? (mask | (1 << bit)) : (mask & ~(1 << bit));
    ending->SetEndings(mask);
    if (b.closed) ending->SetClosedBracket(*b.closed);
    if (b.hideText) ending->SetHideText(*b.hideText);
    // The field shows the magnitude; an untouched height keeps its own sign.
    const int own = ending->GetBracketHeight();
    // The height is written only when it differs from the item's own magnitude, and always as a
    // positive value. Own -4 with field 4 stays -4, while field 6 becomes 6.
    if (b.bracketHeight && *b.bracketHeight != (own < 0 ? -own : own))
      ending->SetBracketHeight(*b.bracketHeight);
    if (b.vertOffset) ending->SetVertOffset(*b.vertOffset);
  }
}

}  // namespace kvt
