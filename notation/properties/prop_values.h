#pragma once
// TNtnPropValues: what the notation property dialog shows for a set of items, one block per
// page. Gather merges items into the blocks one at a time; apply writes the blocks back into
// items. Both are pure functions over items; the dialog's pages only copy the blocks' fields to
// and from their controls.
//
// A field that the gathered items disagree on is mixed: an empty optional. A mixed field is
// never written, so every item keeps what the user did not touch. A field that the user sets on
// the page becomes a value and is written to every item of the block's kind.
//
// Blocks that compare nothing (pedal, dynamic variance, multi-point controller) hold the first
// item's values and are shown and written only for exactly one gathered item. The key
// signature's letters and tonic likewise come from the first key signature and are written
// only when exactly one was gathered; its two options are compared as usual.
//
// Instrument changes have a block of their own above this layer (their definitions belong to
// the instrument data), and user objects are edited by their own plug-ins.

#include <array>
#include <optional>
#include <string>

namespace kvt {

class TMusicNote;
class TNotatedItem;

template <class T>
using TMixed = std::optional<T>;  // empty: the gathered items differ

struct TClefBlock {
  TMixed<int> type;
  TMixed<int> octaveShift;
  TMixed<bool> noAutoSystem;
  int count = 0;
};

struct TKeySigBlock {
  int sharps = 0;  // one bit per letter, A = bit 0
  int flats = 0;
  int tonic = 2;  // A = 0 .. G = 6
  TMixed<bool> hideCancels;
  TMixed<bool> noAutoSystem;
  int count = 0;
};

struct TTimeSigBlock {
  TMixed<int> beats;
  TMixed<int> exponent;  // beat value 1 << exponent
  TMixed<int> style;
  int count = 0;
};

struct TBarBlock {
  TMixed<int> style;
  TMixed<int> repeat;  // from "Local Repeat Close" bars only
  TMixed<bool> sysBreak;
  TMixed<bool> noBarCount;
  int count = 0;
  int repeatCount = 0;  // bars the repeat count was gathered from
};

struct TEndingBlock {
  std::array<TMixed<bool>, 8> endings;  // 1st .. 7th, then the default ending
  TMixed<bool> closed;
  TMixed<bool> hideText;
  TMixed<int> bracketHeight;  // magnitude
  TMixed<int> vertOffset;
  int count = 0;
};

struct TTempoBlock {
  TMixed<int> base;
  TMixed<int> tempo;
  TMixed<std::u16string> text;  // empty optional: the texts differ and none was entered
  int count = 0;
};

struct TTempoVarianceBlock {
  TMixed<int> style;
  TMixed<int> delay;  // the first gathered pause; written to items that then have a pause
  int count = 0;
};

struct TStyleBlock {  // performance style, flow, dynamic variance, pedal
  TMixed<int> style;
  int count = 0;
};

struct TDynamicBlock {
  TMixed<int> level;
  TMixed<bool> hasVelocity;
  TMixed<int> velocity;  // from the items that have one
  TMixed<bool> hasVolume;
  TMixed<int> volume;
  int count = 0;
  int velocityCount = 0;
  int volumeCount = 0;
};

struct TMpcBlock {
  int controller = 0;
  int style = 0;
  int timeRes = 0;
  int sweepRes = 1;
  std::array<bool, 4> present{true, false, false, false};  // point 1 always
  std::array<int, 4> time{};
  std::array<int, 4> value{};
  int count = 0;
};

struct TTextBlock {
  TMixed<std::u16string> text;
  TMixed<int> font;
  TMixed<int> scale;
  int count = 0;
};

struct TMarkerBlock {
  TMixed<double> pos;                   // shown negated
  std::array<TMixed<bool>, 3> targets;  // articulation, slur, triplet
  int count = 0;
};

struct TPlacementBlock {
  TMixed<double> pos;  // shown negated
  TMixed<bool> wide;
  TMixed<int> justify;
  TMixed<int> placement;
  int count = 0;
};

struct TNotesBlock {
  TMixed<int> xAccSpace;
  TMixed<int> xNoteSpace;
  TMixed<int> slur;   // TCurveDirection
  TMixed<int> tie;    // TCurveDirection
  TMixed<int> lyric;  // TLyricOption
  TMixed<bool> muted;
  TMixed<bool> noLegerLines;
  TMixed<bool> articulationsOnStem;
  TMixed<bool> stemOverride;
  TMixed<int> stemLength;
  TMixed<int> headColor;  // over every member note
  int count = 0;
};

struct TRestsBlock {
  TMixed<int> vertOffset;  // shown as the text format writes it: the stored offset negated
  TMixed<int> slur;
  TMixed<int> lyric;
  int count = 0;
};

struct TRestChordBlock {
  TMixed<bool> showRest;
  TMixed<int> vertOffset;  // from rest chords whose rest is shown
  int count = 0;
  int offsetCount = 0;
};

struct TMultiRestBlock {
  TMixed<int> bars;
  TMixed<bool> printOnce;
  TMixed<bool> showBars;
  TMixed<bool> showRests;
  int count = 0;
};

struct TBoundaryBlock {
  int styles = 0;  // bit per gathered TStaffSizerStyle
  // Per style, what a style not gathered starts from.
  TMixed<bool> upperSet = false;  // NewSize
  TMixed<bool> lowerSet = false;
  TMixed<int> upper = 1;
  TMixed<int> lower = 1;
  TMixed<double> gapWidth = 2.0;  // Gap
  TMixed<bool> connections = false;
  TMixed<bool> newPage = false;  // NewSystem
  int count = 0;
  int newSizeCount = 0;
  int gapCount = 0;
  int newSystemCount = 0;
  // The one style gathered, or -1 for several (or none).
  int OnlyStyle() const;
  bool Has(int style) const { return (styles >> style) & 1; }
};

struct TSpacerBlock {
  TMixed<double> width;
  int count = 0;
};

struct TVisibilityBlock {
  TMixed<int> visibility;
  TMixed<int> color;
  int count = 0;
};

struct TNtnPropValues {
  TClefBlock clef;
  TKeySigBlock keySig;
  TTimeSigBlock timeSig;
  TBarBlock bar;
  TEndingBlock ending;
  TTempoBlock tempo;
  TStyleBlock perfStyle;
  TStyleBlock flow;
  TTempoVarianceBlock tempoVariance;
  TDynamicBlock dynamic;
  TStyleBlock dynamicVariance;
  TStyleBlock pedal;
  TMpcBlock mpc;
  TTextBlock text;
  TMarkerBlock marker;
  TNotesBlock notes;
  TRestsBlock rests;
  TRestChordBlock restChord;
  TMultiRestBlock multiRest;
  TBoundaryBlock boundary;
  TSpacerBlock spacer;
  TPlacementBlock placement;
  TVisibilityBlock visibility;
  // The stem length a note without an explicit one is drawn with; the drawing layer sets it.
  // Without it such a note shows its stored length.
  int (*drawnStemLength)(const TMusicNote& notes) = nullptr;
  // Placement and visibility are left out (gathered and applied) for an item inserted while
  // "Smart Properties Insert" is on: the insertion places it and gives it the insert colour.
  bool withPlacement = true;
};

// Merges one item into the blocks of its kind.
void GatherItemValues(TNtnPropValues& values, const TNotatedItem& item);
// Writes every field that is not mixed into the item, through its own setters; notes and rests
// re-derive their dependent state afterwards.
void ApplyItemValues(const TNtnPropValues& values, TNotatedItem& item);

// The pages of the dialog, in dialog order (Instrument and User are added above this layer).
enum class TNtnPropPage : int {
  kClef,
  kKeySig,
  kTimeSig,
  kBar,
  kEndings,
  kTempo,
  kTempoVariance,
  kPerfStyle,
  kFlow,
  kDynamic,
  kDynamicVariance,
  kPedal,
  kMpc,
  kText,
  kMarker,
  kPlacement,
  kNotes,
  kRests,
  kRestChord,
  kMultiRest,
  kBoundary,
  kSpacer,
  kVisibility,
};
inline constexpr int kNtnPropPageCount = 23;

// Whether the page is shown for the gathered values (its block's count qualifies).
bool HasPropPage(const TNtnPropValues& values, TNtnPropPage page);

// The tempo after the base changes from one base to another, so that the speed stays the same;
// a mixed tempo stays mixed.
TMixed<int> TempoForNewBase(TMixed<int> tempo, int fromBase, int toBase);

// The named key signatures of the Key Sig page: the masks and tonic of row index (0 is "User
// Defined", which leaves them as they are). False for a row outside the list.
inline constexpr int kNamedKeyCount = 31;
const char* NamedKeyName(int index);
bool NamedKeyMasks(int index, int& sharps, int& flats, int& tonic);

// The multi-point controller page's defaults for a controller: value range, default value and
// sweep resolution.
struct TMpcDefaults {
  int minimum = 0;
  int maximum = 127;
  int value = 64;
  int sweepRes = 1;
};
TMpcDefaults MpcDefaultsFor(int controller);
// Sets the controller and its defaults: every value to the default, points 2-4 absent, point
// 2's time offset 1 and the others 0.
void ResetMpcForController(TMpcBlock& block, int controller);

}  // namespace kvt
