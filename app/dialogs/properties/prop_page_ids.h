/*
 * Two id tables: the page ids name each page's resource and are what PageById, OpenOn and the
 * remembered page use, while the control ids name controls inside one page, so equal values on
 * different pages, or aliases in one struct, never clash. Several constants are bases that a loop
 * index is added to, and their ranges must end before the next named id.
 */
#pragma once
// The dialog resource ids of the notation property dialog's pages and the ids of their
// controls (each page keeps its own registry, so control ids repeat across pages).

#include <cstdint>

namespace kvt {

// None of these is 0, which lets 0 stand for the first page in OpenOn.
struct TNtnPropPageIds {
  static constexpr int32_t kClef = 535;
  static constexpr int32_t kKeySig = 534;
  static constexpr int32_t kTimeSig = 536;
  static constexpr int32_t kBar = 539;
  static constexpr int32_t kEndings = 542;
  static constexpr int32_t kTempo = 537;
  static constexpr int32_t kTempoVariance = 558;
  static constexpr int32_t kPerfStyle = 559;
  static constexpr int32_t kFlow = 541;
  static constexpr int32_t kDynamic = 538;
  static constexpr int32_t kDynamicVariance = 560;
  static constexpr int32_t kPedal = 540;
  static constexpr int32_t kMpc = 549;
  static constexpr int32_t kText = 561;
  static constexpr int32_t kMarker = 633;
  static constexpr int32_t kPlacement = 604;
  static constexpr int32_t kNotes = 544;
  static constexpr int32_t kRests = 592;
  static constexpr int32_t kRestChord = 616;
  static constexpr int32_t kMultiRest = 623;
  static constexpr int32_t kBoundary = 624;
  static constexpr int32_t kSpacer = 618;
  static constexpr int32_t kVisibility = 602;
  static constexpr int32_t kUser = 634;
};

// Controls shared by the plain pages: the first choice or field, the second, the third ...
struct TNtnPropControlIds {
  // Plain pages take rows from kFirst upward and may skip some, e.g. the Rests page uses kFirst,
  // kThird and kFifth.
  static constexpr int32_t kFirst = 101;
  static constexpr int32_t kSecond = 102;
  static constexpr int32_t kThird = 103;
  static constexpr int32_t kFourth = 104;
  static constexpr int32_t kFifth = 105;
  // Time Sig
  static constexpr int32_t kBeats = 100;
  // Same value as kFirst: ids need only be unique within one page.
  static constexpr int32_t kBeatValue = 101;
  static constexpr int32_t kTimeSigStyle = 102;
  // Key Sig
  static constexpr int32_t kFirstLetterBox = 100;  // + 3 x letter + column
  // The letter boxes start at 100 and must end before 121, room for 21 boxes; letter 6, column 2
  // is 120.
  static constexpr int32_t kNamedKeys = 121;
  static constexpr int32_t kHideCancels = 122;
  static constexpr int32_t kKeyNoAutoSystem = 123;
  static constexpr int32_t kFirstTonic = 150;  // + letter
  // Endings
  static constexpr int32_t kFirstEnding = 100;  // + bit
  // Ending bits 0..9 fit between 100 and this id.
  static constexpr int32_t kContinueEnding = 110;
  static constexpr int32_t kClosedEnding = 120;
  static constexpr int32_t kHideEndingText = 121;
  static constexpr int32_t kBracketHeight = 130;
  static constexpr int32_t kEndingOffset = 132;
  // Dynamic
  static constexpr int32_t kHasVelocity = 102;
  static constexpr int32_t kVelocity = 103;
  static constexpr int32_t kHasVolume = 110;
  static constexpr int32_t kVolume = 112;
  // Notes
  static constexpr int32_t kMuted = 106;
  static constexpr int32_t kNoLegerLines = 107;
  static constexpr int32_t kStemOverride = 108;
  static constexpr int32_t kStemLength = 109;
  static constexpr int32_t kArticulationsOnStem = 110;
  static constexpr int32_t kHeadColor = 112;
  // Marker
  static constexpr int32_t kFirstTarget = 110;  // + bit
  // MMR
  static constexpr int32_t kPrintOnce = 120;
  static constexpr int32_t kShowBars = 121;
  static constexpr int32_t kShowRests = 122;
  // MPC
  static constexpr int32_t kController = 100;
  static constexpr int32_t kFirstPresent = 110;  // points 2-4: + point - 2
  // E.g. point 4 uses present id 112 and time id 123; point 1 has no present box.
  static constexpr int32_t kFirstTime = 120;     // + point - 1
  static constexpr int32_t kFirstSlider = 130;
  static constexpr int32_t kFirstValue = 140;
  // Text
  static constexpr int32_t kExpression = 490;
  static constexpr int32_t kFont = 102;
  static constexpr int32_t kScale = 105;
  static constexpr int32_t kCharMap = 110;
  // Boundary
  static constexpr int32_t kFirstStyle = 100;  // + style
  // Styles 0..5 take 100..105, below this id.
  static constexpr int32_t kUpperSet = 110;
  static constexpr int32_t kUpper = 111;
  static constexpr int32_t kLowerSet = 115;
  static constexpr int32_t kLower = 116;
  static constexpr int32_t kGapWidth = 131;
  static constexpr int32_t kConnections = 133;
  static constexpr int32_t kNewPage = 140;
};

}  // namespace kvt
