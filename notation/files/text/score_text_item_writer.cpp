// Record lines of the item kinds other than song notes, with the expression and common fields
// every line ends with.

#include <algorithm>
#include <cstring>

#include "notation/items/bar_line_data.h"
#include "notation/items/item_cast.h"
#include "notation/items/clef_data.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/flow_direction.h"
#include "notation/items/generic_control.h"
#include "notation/items/key_data.h"
#include "notation/items/multi_measure_rest.h"
#include "notation/items/name_lists.h"
#include "notation/items/notation_marker.h"
#include "notation/items/patch_data.h"
#include "notation/items/performance_style.h"
#include "notation/items/rest_chord.h"
#include "notation/files/text/score_text_format.h"
#include "notation/files/text/score_text_item_format.h"
#include "notation/files/text/score_text_numbers.h"
#include "notation/files/text/score_text_writer.h"
#include "notation/items/repeat_ending.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "notation/items/time_signature_data.h"
#include "notation/items/user_object.h"
#include "utils/memory_block.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {

// Letters of the key signature orders (A 0 ... G 6).
constexpr int kSharpOrder[7] = {5, 2, 6, 3, 0, 4, 1};  // F C G D A E B
constexpr int kFlatOrder[7] = {1, 4, 0, 3, 6, 2, 5};   // B E A D G C F

// Writes the signature as comma-separated letter-and-sign pairs, sharps first and then flats,
// where bit n of each mask stands for the letter 'A' + n. For example, a sharps mask with bits 5
// and 2 set gives "F#,C#". A key with neither mask set gives the single letter "C".
void AppendKeySignature(std::string& out, const TKeyData& key) {
  bool any = false;
  auto add = [&](int letter, char sign) {
    if (any) out += ',';
    out += static_cast<char>('A' + letter);
    out += sign;
    any = true;
  };
  // Walking the order table rather than the bit positions makes the sharps come out in
  // key-signature order, whatever order the mask bits are in.
  for (int letter : kSharpOrder)
    if (key.GetSharpsMask() & (1 << letter)) add(letter, '#');
  for (int letter : kFlatOrder)
    if (key.GetFlatsMask() & (1 << letter)) add(letter, 'b');
  // An empty signature would leave the field blank, so a key with no accidentals is written as
  // "C".
  if (!any) out += 'C';
}

}  // namespace

// Writes "|name:" so that the field value can follow directly.
void TItemLineFormatter::FieldStart(std::string_view name) {
  // One append: records are written for every item a find expression tests.
  char head[32];
  // The buffer holds '|', the name and ':' with no terminator, because append takes the length. A
  // name longer than 30 bytes does not fit, so it falls back to three separate appends with the
  // same result.
  if (name.size() + 2 > sizeof head) {
    out += '|';
    out += name;
    out += ':';
    return;
  }
  head[0] = '|';
  std::memcpy(head + 1, name.data(), name.size());
  head[name.size() + 1] = ':';
  out.append(head, name.size() + 2);
}

void TItemLineFormatter::IntField(std::string_view name, int64_t value) {
  FieldStart(name);
  AppendIntText(out, value);
}

void TItemLineFormatter::RealField(std::string_view name, double value) {
  FieldStart(name);
  AppendRealText(out, value);
}

// Flags are written as a single 'Y' or 'N'.
void TItemLineFormatter::FlagField(std::string_view name, bool on) {
  FieldStart(name);
  out += on ? 'Y' : 'N';
}

// The entry is scanned as a NUL-terminated string. A pure ASCII entry is copied with the length
// counted during the scan. At the first byte of 0x80 or above, the whole entry is converted from
// Windows-1252 to UTF-8 through UTF-16, and the method returns.
void TItemLineFormatter::AppendName(int list, int value) {
  const char* name = GetNameListEntry(list, value);
  size_t length = 0;
  for (; name[length]; ++length) {
    if (static_cast<unsigned char>(name[length]) >= 0x80) {
      // The lists are Windows-1252; the file is UTF-8 ("Più mosso").
      out += Utf16ToUtf8(MultiByteToUtf16(kCodePage1252, name));
      return;
    }
  }
  out.append(name, length);
}

void TItemLineFormatter::NameField(std::string_view name, int list, int value) {
  FieldStart(name);
  AppendName(list, value);
}

void TItemLineFormatter::QuotedField(std::string_view name, std::string_view utf8) {
  FieldStart(name);
  AppendTextValue(out, utf8, true);
}

void TItemLineFormatter::WideField(std::string_view name, std::u16string_view text) {
  FieldStart(name);
  AppendWideTextValue(out, text);
}

// A line starts with '|' and the kind name, then the kind's own fields, then expression fields for
// expression-class items, and then the common fields. This order is what makes every line end with
// the expression and common fields.
void TItemLineFormatter::AppendItem(const TNotatedItem& item) {
  out += '|';
  AppendName(kNameListItemKinds, item.GetType());
  AppendKindFields(item);
  if (item.IsExpressionClass())
    AppendExpressionFields(ItemRef<TNtnGeneralExpression>(item));
  AppendCommonFields(item);
}

// Each optional field is written when it differs from its default (not wide, left justified,
// best-fit placement) or when IsLone() is true, which forces the defaults out as well.
void TItemLineFormatter::AppendExpressionFields(const TNtnGeneralExpression& expression) {
  // The position is stored with the opposite sign, so a stored position of 3 is written as the
  // real value -3.
  RealField("Pos", -static_cast<double>(expression.GetPos()));
  if (expression.IsWide() || IsLone()) FlagField("Wide", expression.IsWide());
  if (expression.GetJustify() != kJustifyLeft || IsLone())
    NameField("Justify", kNameListJustification, expression.GetJustify());
  if (expression.GetPlacement() != kPlaceBestFit || IsLone())
    NameField("Placement", kNameListPlacementText, expression.GetPlacement());
}

void TItemLineFormatter::AppendCommonFields(const TNotatedItem& item) {
  // A color of 0 and the default visibility are left out unless IsLone() holds.
  if (item.GetColor() != 0 || IsLone()) IntField("Color", item.GetColor());
  if (item.GetVisibility() != kVisDefault || IsLone())
    NameField("Visibility", kNameListVisibilityText, item.GetVisibility());
}

void TItemLineFormatter::AppendKindFields(const TNotatedItem& item) {
  switch (item.GetType()) {
    case kItemClef: {
      const auto& clef = ItemRef<TClefData>(item);
      NameField("Type", kNameListClefs, clef.GetClefType());
      if (clef.GetOctaveShift() != kOctaveShiftNone || IsLone())
        NameField("OctaveShift", kNameListClefOctaveShifts, clef.GetOctaveShift());
      // AutoSys is written only when it is off, since on is the value left implicit, or in lone
      // mode.
      if (!clef.IsAutoSys() || IsLone()) FlagField("AutoSys", clef.IsAutoSys());
      break;
    }
    case kItemKey: {
      const auto& key = ItemRef<TKeyData>(item);
      // The signature value is composed by AppendKeySignature rather than taken from a name list,
      // so only the field head is written here.
      FieldStart("Signature");
      AppendKeySignature(out, key);
      NameField("Tonic", kNameListNoteLetters, key.GetTonic());
      if (key.IsHideCancels() || IsLone()) FlagField("HideCancels", key.IsHideCancels());
      if (!key.IsAutoSys() || IsLone()) FlagField("AutoSys", key.IsAutoSys());
      break;
    }
    case kItemBarLine: {
      const auto& bar = ItemRef<TBarLineData>(item);
      // The Repeat count sits inside the Style block, so it appears only when Style is written and
      // the style is a local repeat close.
      if (bar.GetStyle() != kBarSingle || IsLone()) {
        NameField("Style", kNameListBarStylesText, bar.GetStyle());
        if (bar.GetStyle() == kBarLocalRepeatClose) IntField("Repeat", bar.GetRepeat());
      }
      if (bar.IsXBarCnt() || IsLone()) FlagField("XBarCnt", bar.IsXBarCnt());
      if (bar.IsSysBreak() || IsLone()) FlagField("SysBreak", bar.IsSysBreak());
      break;
    }
    case kItemEnding: {
      const auto& ending = ItemRef<TSpecialEnding>(item);
      // Ending numbers from 1 to kMaxEndingNumber are written as digits, and the default ending as
      // 'D', all comma-separated. For example, endings 1 and 3 plus the default give "1,3,D".
      if (ending.HasAnyEnding()) {
        FieldStart("Endings");
        bool any = false;
        for (int n = 1; n <= kMaxEndingNumber; ++n) {
          if (!ending.HasEnding(n)) continue;
          if (any) out += ',';
          out += static_cast<char>('0' + n);
          any = true;
        }
        if (ending.HasDefaultEnding()) {
          if (any) out += ',';
          out += 'D';
        }
      }
      if (ending.IsClosedBracket() || IsLone()) FlagField("ClosedBracket", ending.IsClosedBracket());
      if (ending.IsHideText() || IsLone()) FlagField("HideText", ending.IsHideText());
      // The bracket height matters only when a bracket is drawn, through endings or a closed
      // bracket. Outside lone mode it is written only when it differs from 4.
      if (((ending.HasAnyEnding() || ending.IsClosedBracket()) && ending.GetBracketHeight() != 4) ||
          IsLone())
        IntField("BracketHeight", ending.GetBracketHeight());
      // A position no reader would take back is written as the nearest one it takes.
      const int offset =
          std::clamp(ending.GetVertOffset(), kEndingVertOffsetMin, kEndingVertOffsetMax);
      if (offset != 0 || IsLone()) IntField("VertOffset", offset);
      break;
    }
    case kItemPatch: {
      const TInstrumentDef& def = ItemRef<TPatchData>(item).GetInstrument();
      // An empty name is detected by its first character being zero.
      if (def.GetName()[0] != 0 || IsLone()) WideField("Name", def.GetName());
      // Patch and Bank are written together, each as 'N' when absent; the bank is written as
      // MSB,LSB. Because Bank sits inside this block, it is never written without Patch. In lone
      // mode an item without a patch gives "|Patch:N|Bank:N".
      if (def.HasPatch() || IsLone()) {
        FieldStart("Patch");
        if (def.HasPatch())
          AppendIntText(out, def.GetPatch());
        else
          out += 'N';
        FieldStart("Bank");
        if (def.HasBank()) {
          AppendIntText(out, def.GetBankMSB());
          out += ',';
          AppendIntText(out, def.GetBankLSB());
        } else {
          out += 'N';
        }
      }
      IntField("Trans", def.GetTransposition());
      if (def.HasBendRange() || IsLone()) IntField("BendRange", def.GetBendRange());
      // All kDynamicLevels velocities are always written, one per level and comma-separated.
      FieldStart("DynVel");
      for (int level = 0; level < kDynamicLevels; ++level) {
        if (level) out += ',';
        AppendIntText(out, def.GetDynamicVelocity(level));
      }
      break;
    }
    case kItemTimeSig: {
      const auto& sig = ItemRef<TTimeSignatureData>(item);
      FieldStart("Signature");
      // Common time and alla breve are written by their list names. Every other style is written
      // as beats/value, for example "6/8".
      if (sig.GetStyle() == kTimeSigCommon || sig.GetStyle() == kTimeSigAllaBreve) {
        AppendName(kNameListTimeSigStylesText, sig.GetStyle());
      } else {
        AppendIntText(out, sig.GetBeats());
        out += '/';
        AppendIntText(out, sig.GetBeatValue());
      }
      break;
    }
    case kItemTempo: {
      const auto& tempo = ItemRef<TTempoData>(item);
      if (tempo.GetBase() != kTempoQuarter || IsLone())
        NameField("Base", kNameListTempoBases, tempo.GetBase());
      IntField("Tempo", tempo.GetTempo());
      if (!tempo.GetText().empty() || IsLone()) WideField("Text", tempo.GetText());
      break;
    }
    case kItemDynamic: {
      const auto& dynamic = ItemRef<TDynamicLevelData>(item);
      NameField("Style", kNameListDynamicsText, dynamic.GetLevel());
      // The first option present opens the field with "|Opts:", and any later one is prefixed with
      // a comma. Velocity 80 with volume 100 gives "|Opts:Velocity=80,Volume=100". With neither
      // present, no Opts field is written at all.
      bool first = true;
      auto option = [&](std::string_view name, int value) {
        out += first ? "|Opts:" : ",";
        first = false;
        out += name;
        out += '=';
        AppendIntText(out, value);
      };
      if (dynamic.HasVelocity()) option("Velocity", dynamic.GetVelocity());
      if (dynamic.HasVolume()) option("Volume", dynamic.GetVolume());
      break;
    }
    case kItemNote:
      AppendNote(ItemRef<TMusicNote>(item));
      break;
    case kItemRest:
      AppendRest(ItemRef<TRestNote>(item));
      break;
    case kItemChord:
      AppendChord(ItemRef<TMusicNote>(item));
      break;
    case kItemRestChord:
      AppendRestChord(ItemRef<TRestNote>(item));
      break;
    case kItemSustainPedal: {
      const auto& pedal = ItemRef<TSustainPedal>(item);
      // List entry 0 is the down state and 1 the up state. Down is left implicit outside lone
      // mode.
      if (!pedal.IsDown() || IsLone())
        NameField("Status", kNameListPedalStates, pedal.IsDown() ? 0 : 1);
      break;
    }
    case kItemFlow:
      NameField("Style", kNameListFlowText, ItemRef<TFlowDirection>(item).GetStyle());
      break;
    case kItemGenericControl: {
      const auto& control = ItemRef<TGenericControl>(item);
      NameField("Controller", kNameListControllersText, control.GetController());
      NameField("Style", kNameListControlStyles, control.GetStyle());
      NameField("TimeRes", kNameListDurationsLong, control.GetTimeRes());
      // A sweep resolution below 1 is written as 1.
      IntField("SweepRes", control.GetSweepRes() < 1 ? 1 : control.GetSweepRes());
      // Points are written from index 0 while they are active, up to MaxRawParmSetPoints, and
      // field names count from 1. Index 0 becomes "|Pt1:time,value".
      for (int n = 0; n < MaxRawParmSetPoints && control.IsPointActive(n); ++n) {
        out += "|Pt";
        AppendIntText(out, n + 1);
        out += ':';
        AppendIntText(out, control.GetPointTime(n));
        out += ',';
        AppendIntText(out, control.GetPointValue(n));
      }
      break;
    }
    case kItemTempoVariance: {
      const auto& variance = ItemRef<TTempoVariance>(item);
      NameField("Style", kNameListTempoVariancesDisplay, variance.GetStyle());
      // Pause is written only when the variance has one, in every mode.
      if (variance.HasPause()) IntField("Pause", variance.GetPause());
      break;
    }
    case kItemDynamicVariance:
      NameField("Style", kNameListDynamicVariancesDisplay,
                ItemRef<TDynamicVariance>(item).GetStyle());
      break;
    case kItemPerformanceStyle:
      NameField("Style", kNameListPerformanceStylesDisplay,
                ItemRef<TPerformanceStyle>(item).GetStyle());
      break;
    case kItemText: {
      const auto& text = ItemRef<TTextExpression>(item);
      WideField("Text", text.GetText());
      NameField("Font", kNameListScoreFontsText, text.GetFontIndex());
      if (text.GetScale() != 100 || IsLone()) IntField("Scale", text.GetScale());
      break;
    }
    // The user object's type name follows the kind name as a second bare token, ahead of its
    // fields.
    case kItemUserObject: {
      const auto& object = ItemRef<TKVTUserObject>(item);
      out += '|';
      out += object.GetTypeName();
      RealField("Pos", -static_cast<double>(object.GetPos()));
      if (object.GetClass() != kUserClassStandard || IsLone())
        NameField("Class", kNameListUserObjectClasses, object.GetClass());
      for (int i = 0; i < object.GetParamCount(); ++i) {
        out += '|';
        out += object.GetParamName(i);
        out += ':';
        // Parameter values pass false as the last argument, where QuotedField passes true for its
        // values.
        AppendTextValue(out, object.GetParamValue(i), false);
      }
      break;
    }
    case kItemSpacer:
      IntField("Width", ItemRef<TStaffSpacer>(item).GetWidthValue());
      break;
    case kItemMultiBarRest: {
      const auto& rest = ItemRef<TMultiMeasureRest>(item);
      IntField("NumBars", rest.GetNumBars());
      FlagField("PrintOnce", rest.IsPrintOnce());
      // The field holds "ShowBars", "ShowRests" or "ShowBars,ShowRests", and it is omitted when
      // neither is set.
      if (rest.IsShowBarsWhenHidden() || rest.IsShowRestsWhenHidden()) {
        FieldStart("WhenHidden");
        if (rest.IsShowBarsWhenHidden()) out += "ShowBars";
        if (rest.IsShowRestsWhenHidden()) out += rest.IsShowBarsWhenHidden() ? ",ShowRests" : "ShowRests";
      }
      break;
    }
    case kItemBoundary: {
      const auto& sizer = ItemRef<TStaffSizer>(item);
      NameField("Style", kNameListBoundaryStyles, sizer.GetStyle());
      // Which fields follow depends on the style. Zero upper and lower sizes are left out even in
      // lone mode, because IsLone() is not consulted here.
      if (sizer.GetStyle() == kSizerNewSize) {
        if (sizer.GetUpper() != 0) IntField("Upper", sizer.GetUpper());
        if (sizer.GetLower() != 0) IntField("Lower", sizer.GetLower());
      } else if (sizer.GetStyle() == kSizerGap) {
        IntField("Width", sizer.GetGapWidth());
        FlagField("SystemConnections", sizer.HasSystemConnections());
      } else if (sizer.GetStyle() == kSizerNewSystem) {
        FlagField("NewPage", sizer.IsNewPage());
      }
      break;
    }
    case kItemMarker: {
      const auto& marker = ItemRef<TNotationMarker>(item);
      RealField("Pos", -static_cast<double>(marker.GetPos()));
      const int target = marker.GetTarget();
      // In lone mode the target is written whenever any bit is set. Otherwise it is written
      // whenever it is not kMarkerSlur, which is the value left implicit.
      if (IsLone() ? target != 0 : target != kMarkerSlur) {
        FieldStart("Target");
        bool any = false;
        // Only bits 0 to 2 are named, each from the marker-target list. A target of 5 gives the
        // names for bits 0 and 2.
        for (int bit = 0; bit < 3; ++bit) {
          if (!(target & (1 << bit))) continue;
          if (any) out += ',';
          AppendName(kNameListMarkerTargets, bit);
          any = true;
        }
      }
      break;
    }
    default:
      break;
  }
}

// Builds the line in a fresh string and returns it.
std::string FormatItemLine(const TNotatedItem& item, int mode) {
  std::string line;
  AppendItemLine(line, item, mode);
  return line;
}

// Appends to the caller's buffer, so several item lines can be built into one string. The mode is
// handed to the formatter, which owns no buffer of its own.
void AppendItemLine(std::string& out, const TNotatedItem& item, int mode) {
  TItemLineFormatter(out, mode).AppendItem(item);
}

}  // namespace kvt
