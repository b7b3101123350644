// Expressions: the placement common to every kind, then each kind's own width and drawing.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "draw/items/expression_texts.h"
#include "draw/items/item_draw_site.h"
#include "draw/items/other_item_kinds.h"
#include "draw/layout/layout_metrics.h"
#include "draw/music_font_profile.h"
#include "draw/music_fonts.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/flow_direction.h"
#include "notation/items/general_expression.h"
#include "notation/items/generic_control.h"
#include "notation/items/item_cast.h"
#include "notation/items/patch_data.h"
#include "notation/items/performance_style.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"
#include "utils/number_helpers.h"
#include "utils/text_encoding.h"

namespace kvt {

namespace {
constexpr int kGlyphAnchor = 50;
// Scripted text: centre vertically on the current point (draw/music_fonts.h).
constexpr int kTextCentreVertically = 0x1000;
constexpr int kTransparentBackground = 1;

// The editor's anchor mark width: the anchor glyph's.
int AnchorWidth(TMusicFonts& fonts) { return fonts.GetGlyphWidth(kGlyphAnchor); }

// Draws glyph then optional hidden-colour Staff Bold text after it.
void DrawGlyphWithNote(const TItemDrawCall& call, int glyph, int x, float position,
                       const std::string& note) {
  TMusicFonts& fonts = call.site.Fonts();
  // DrawGlyphAtPos answers the glyph's advance, which puts the note straight after the glyph.
  const int width = fonts.DrawGlyphAtPos(0, glyph, x, position);
  if (note.empty()) return;
  // The note draws in the hidden colour; the item's colour index is put back so later drawing
  // keeps it.
  const int itemColor = fonts.GetColorIndex();
  fonts.SetColorIndex(HiddenColor(call.site));
  fonts.DrawBoldText(x + width, position, note.c_str());
  fonts.SetColorIndex(itemColor);
}

std::string DynamicNote(const TItemDrawCall& call, const TDynamicLevelData& dynamic) {
  // A missing value reads "-": velocity 80 without a volume gives "[80,-]"; nothing shows outside
  // edit and staff-only modes.
  if (!call.site.HiddenShown() || (!dynamic.HasVelocity() && !dynamic.HasVolume())) return {};
  const std::string velocity = dynamic.HasVelocity() ? std::to_string(dynamic.GetVelocity()) : "-";
  const std::string volume = dynamic.HasVolume() ? std::to_string(dynamic.GetVolume()) : "-";
  return "[" + velocity + "," + volume + "]";
}

std::string PauseNote(const TItemDrawCall& call, const TTempoVariance& variance) {
  // Only a pause that is set and nonzero shows, e.g. 3 gives ":3".
  if (!call.site.HiddenShown() || !variance.HasPause() || variance.GetPause() == 0) return {};
  return ":" + std::to_string(variance.GetPause());
}

// --- Text expressions ---

bool IsSymbolSlot(int slot) {
  return slot == kTextFontStaffSymbols || slot == kTextFontStaffCueSymbols;
}

// At scale 100 the slot's font measures the text directly; any other scale sets a scaled user font
// from the slot and measures the UTF-8 text, the same font DrawTextKind draws with.
int TextWidth(const TItemDrawCall& call, const TTextExpression& text) {
  TMusicFonts& fonts = call.site.Fonts();
  if (text.GetScale() == 100) return fonts.GetTextWidthW(text.GetFontIndex(), text.GetText());
  fonts.SetUserFontFromSlot(text.GetFontIndex(), text.GetScale());
  int width = 0;
  float height = 0, descent = 0;
  fonts.CalcTextSize(Utf16ToUtf8(text.GetText()), width, height, descent);
  return width;
}

void DrawTextKind(const TItemDrawCall& call, const TTextExpression& text, int x, float position) {
  TMusicFonts& fonts = call.site.Fonts();
  // On the staff-only screen a text set never to show draws nothing, though TextWidth still
  // measures it.
  if (call.site.DrawMode() == kDrawModeStaffOnly && text.GetVisibility() == kVisNever) return;
  const int slot = text.GetFontIndex();
  if (text.GetScale() == 100) {
    // Symbol slots stand on the baseline and other slots centre; the scaled path below keeps the
    // same choice, 0 leaving the baseline and kTextCentreVertically centring.
    fonts.DrawTextW(slot, IsSymbolSlot(slot) ? kTextAlignBaseline : kTextAlignCentred, x, position,
                    text.GetText());
    return;
  }
  // The pen takes the current colour index before the scaled text so that text draws in the item's
  // colour.
  TDrawPenSpec pen = fonts.GetPen();
  fonts.SetPenColorIndex(pen, fonts.GetColorIndex());
  fonts.SetPen(pen);
  fonts.SetUserFontFromSlot(slot, text.GetScale());
  fonts.MoveTo(x, position);
  fonts.DrawTextWide(text.GetText(), IsSymbolSlot(slot) ? 0 : kTextCentreVertically,
                     kTransparentBackground);
}

// --- Tempo mark ---

// Sets the fonts' text width limit while it lives; the one before comes back after.
class TTempoTextWidth {
public:
  TTempoTextWidth(TMusicFonts& fonts, int width) : fonts(fonts), saved(fonts.GetTextMaxWidth()) {
    fonts.SetTextMaxWidth(width);
  }
  ~TTempoTextWidth() { fonts.SetTextMaxWidth(saved); }
  // Not copyable, so each saved limit is restored exactly once, by the one object that set it.
  TTempoTextWidth(const TTempoTextWidth&) = delete;
  TTempoTextWidth& operator=(const TTempoTextWidth&) = delete;

private:
  TMusicFonts& fonts;
  int saved;
};

// The width limits of the mark's texts (its own text, " (" and the tail): 0 for none. The
// mark is one line: when the page's width limit cannot hold it whole, its texts share what
// the note leaves of that width in proportion, each drawn at the size its share allows.
std::array<int, 3> TempoTextLimits(TMusicFonts& fonts, const TTempoData& tempo,
                                   const TTempoMarkParts& parts) {
  // A limit of 0 or less means the page sets none, and every text draws unlimited.
  const int limit = fonts.GetTextMaxWidth();
  if (limit <= 0) return {0, 0, 0};
  std::array<int64_t, 3> natural{};
  {
    // Natural widths are measured with the limit lifted, so an earlier limit cannot shrink them.
    const TTempoTextWidth unlimited(fonts, 0);
    if (parts.hasText) {
      natural[0] = fonts.GetBoldTextWidthW(tempo.GetText());
      natural[1] = fonts.GetBoldTextWidth(" (");
    }
    natural[2] = fonts.GetBoldTextWidth(parts.tail.c_str());
  }
  const int64_t texts = natural[0] + natural[1] + natural[2];
  // Computed in 64 bits so the products in the shares below cannot overflow.
  const int64_t room = int64_t{limit} - fonts.GetGlyphWidth(parts.noteGlyph);
  // When all texts fit beside the note, each keeps the whole page limit.
  if (texts <= room) return {limit, limit, limit};
  std::array<int, 3> limits{};
  // Each share is natural * room / texts, at least 1 so a share never reads as 0 (no limit): limit
  // 100, note 20 and texts 60 + 10 + 50 give room 80 and shares 40, 6 and 33; a negative room
  // gives every text 1.
  for (size_t i = 0; i < limits.size(); ++i)
    limits[i] =
        static_cast<int>(std::max<int64_t>(natural[i] * std::max<int64_t>(room, 0) / texts, 1));
  return limits;
}

// One walk serves both measuring (draw false from x 0, answering the width) and drawing, so the
// two agree; each share's limit lives only while its text is drawn and measured, and the page
// limit returns after the mark.
int TempoMark(const TItemDrawCall& call, const TTempoData& tempo, int x, bool draw,
              float position) {
  TMusicFonts& fonts = call.site.Fonts();
  const TTempoMarkParts parts = BuildTempoMark(tempo);
  const std::array<int, 3> limits = TempoTextLimits(fonts, tempo, parts);
  const int start = x;
  if (parts.hasText) {
    {
      const TTempoTextWidth share(fonts, limits[0]);
      if (draw) fonts.DrawBoldTextW(x, position, tempo.GetText());
      x += fonts.GetBoldTextWidthW(tempo.GetText());
    }
    const TTempoTextWidth share(fonts, limits[1]);
    if (draw) fonts.DrawBoldText(x, position, " (");
    x += fonts.GetBoldTextWidth(" (");
  }
  if (draw) fonts.DrawGlyphAtPos(0, parts.noteGlyph, x, position);
  x += fonts.GetGlyphWidth(parts.noteGlyph);
  const TTempoTextWidth share(fonts, limits[2]);
  if (draw) fonts.DrawBoldText(x, position, parts.tail.c_str());
  x += fonts.GetBoldTextWidth(parts.tail.c_str());
  return x - start;
}

// --- Flow directions ---

int FlowWidth(const TItemDrawCall& call, const TFlowDirection& flow) {
  // The symbol and suffix count only for styles marked symbolCounts; Coda draws its glyph but adds
  // nothing to this width.
  TMusicFonts& fonts = call.site.Fonts();
  const TFlowParts parts = BuildFlowParts(flow);
  int width = fonts.GetItalicTextWidth(parts.main.c_str());
  if (parts.symbolCounts)
    width += fonts.GetGlyphWidth(parts.symbol) + fonts.GetItalicTextWidth(parts.suffix.c_str());
  return width;
}

void DrawFlowKind(const TItemDrawCall& call, const TFlowDirection& flow, int x, float position) {
  TMusicFonts& fonts = call.site.Fonts();
  const TFlowParts parts = BuildFlowParts(flow);
  switch (flow.GetStyle()) {
    case kFlowCoda:
      // The coda glyph is offset 5 from the text's position and, uncounted in FlowWidth, takes no
      // room of its own.
      fonts.DrawGlyphAtPos(0, kGlyphCoda, x, position - 5.0f);
      fonts.DrawItalicText(x, position, parts.main.c_str());
      return;
    // Segno draws only its glyph; FlowWidth counts it with the empty main and suffix texts.
    case kFlowSegno: fonts.DrawGlyphAtPos(0, kGlyphSegno, x, position); return;
    case kFlowToCoda:
    case kFlowDalSegno:
    case kFlowDSalCoda:
    case kFlowDSalFine:
      fonts.DrawItalicText(x, position, parts.main.c_str());
      x += fonts.GetItalicTextWidth(parts.main.c_str());
      // The glyph's returned advance moves x on to the suffix, matching the width FlowWidth adds.
      x += fonts.DrawGlyphAtPos(0, parts.symbol, x, position);
      fonts.DrawItalicText(x, position, parts.suffix.c_str());
      return;
    default: fonts.DrawItalicText(x, position, parts.main.c_str()); return;
  }
}

// Display texts are UTF-8; the italic text calls take UTF-16, so both helpers convert first.
int ItalicWidthUtf8(TMusicFonts& fonts, std::string_view utf8) {
  return fonts.GetItalicTextWidthW(Utf8ToUtf16(utf8));
}
void DrawItalicUtf8(TMusicFonts& fonts, int x, float position, std::string_view utf8) {
  fonts.DrawItalicTextW(x, position, Utf8ToUtf16(utf8));
}
// The glyph a kind draws on its own; 0 for the kinds that draw text.
int KindGlyph(const TNtnGeneralExpression& expression) {
  switch (expression.GetType()) {
    case kItemSustainPedal: return ItemRef<TSustainPedal>(expression).GetSymbol();
    case kItemDynamic: return ItemRef<TDynamicLevelData>(expression).GetSymbol();
    case kItemTempoVariance:
      // The turn of the fermata glyph follows the expression's own stored position here, not the
      // placed one.
      return TempoVarianceGlyph(ItemRef<TTempoVariance>(expression), expression.GetPos());
    default: return 0;
  }
}

}  // namespace

void ExpressionReach(TMusicFonts& fonts, const TNtnGeneralExpression& expression, float& up,
                     float& down) {
  // The step height is held at 1 or more so the divisions below never divide by zero.
  const float step = static_cast<float>(std::max(1, fonts.GetStepHeight()));
  // Text stands centred on its position and is about as tall as a lyric line.
  up = static_cast<float>(fonts.GetLyricLineHeight()) / 2;
  down = up;
  if (const int glyph = KindGlyph(expression); glyph != 0) {
    int top = 0, bottom = 0;
    fonts.GetGlyphInkOffsets(0, glyph, top, bottom);
    // Ink offsets become steps: offsets -24 and 8 with a step of 8 give 3 up and 1 down.
    up = static_cast<float>(-top) / step;
    down = static_cast<float>(bottom) / step;
  }
}

// The expression's stored position and reach go to the site, which may move it clear of lyric
// lines and other ink; a site without a layout keeps it.
float PlacedPosition(const TItemDrawCall& call, const TNtnGeneralExpression& expression) {
  float up = 0, down = 0;
  ExpressionReach(call.site.Fonts(), expression, up, down);
  return call.site.ExpressionPosition(call.pos, expression.GetPos(), up, down);
}

// A tempo mark is measured by running TempoMark without drawing, so its width and drawing take the
// same steps; kinds not listed take no width.
int ExpressionKindWidth(const TItemDrawCall& call, const TNtnGeneralExpression& expression) {
  TMusicFonts& fonts = call.site.Fonts();
  switch (expression.GetType()) {
    case kItemText: return TextWidth(call, ItemRef<TTextExpression>(expression));
    case kItemGenericControl:
      return fonts.GetBoldTextWidth(MpcLabel(ItemRef<TGenericControl>(expression)).c_str());
    case kItemSustainPedal:
      return fonts.GetGlyphWidth(ItemRef<TSustainPedal>(expression).GetSymbol());
    case kItemPerformanceStyle:
      return ItalicWidthUtf8(fonts, ItemRef<TPerformanceStyle>(expression).GetDisplayText());
    case kItemTempo: return TempoMark(call, ItemRef<TTempoData>(expression), 0, false, 0.0f);
    case kItemTempoVariance: {
      const auto& variance = ItemRef<TTempoVariance>(expression);
      // The width is the upright fermata's whichever way it turns.
      const int glyph = TempoVarianceGlyph(variance, -1.0f);
      return glyph != 0 ? fonts.GetGlyphWidth(glyph)
                        : ItalicWidthUtf8(fonts, variance.GetDisplayText());
    }
    case kItemDynamic:
      return fonts.GetGlyphWidth(ItemRef<TDynamicLevelData>(expression).GetSymbol());
    case kItemDynamicVariance:
      return ItalicWidthUtf8(fonts, ItemRef<TDynamicVariance>(expression).GetDisplayText());
    case kItemPatch: return fonts.GetBoldTextWidthW(ItemRef<TPatchData>(expression).GetName());
    case kItemFlow: return FlowWidth(call, ItemRef<TFlowDirection>(expression));
    default: return 0;
  }
}

void DrawExpressionKind(const TItemDrawCall& call, const TNtnGeneralExpression& expression, int x) {
  TMusicFonts& fonts = call.site.Fonts();
  // Every kind draws at the placed position, so it lands where the layout made room for it.
  const float position = PlacedPosition(call, expression);
  switch (expression.GetType()) {
    case kItemText: DrawTextKind(call, ItemRef<TTextExpression>(expression), x, position); break;
    case kItemGenericControl:
      fonts.DrawBoldText(x, position, MpcLabel(ItemRef<TGenericControl>(expression)).c_str());
      break;
    case kItemSustainPedal:
      fonts.DrawGlyphAtPos(0, ItemRef<TSustainPedal>(expression).GetSymbol(), x, position);
      break;
    case kItemPerformanceStyle:
      DrawItalicUtf8(fonts, x, position, ItemRef<TPerformanceStyle>(expression).GetDisplayText());
      break;
    case kItemTempo: TempoMark(call, ItemRef<TTempoData>(expression), x, true, position); break;
    case kItemTempoVariance: {
      const auto& variance = ItemRef<TTempoVariance>(expression);
      // The glyph follows the placed position, so a fermata moved to 1 or lower draws turned,
      // while its width (asked at -1) stays the upright one.
      const int glyph = TempoVarianceGlyph(variance, position);
      if (glyph != 0)
        DrawGlyphWithNote(call, glyph, x, position, PauseNote(call, variance));
      else
        DrawItalicUtf8(fonts, x, position, variance.GetDisplayText());
      break;
    }
    case kItemDynamic: {
      const auto& dynamic = ItemRef<TDynamicLevelData>(expression);
      DrawGlyphWithNote(call, dynamic.GetSymbol(), x, position, DynamicNote(call, dynamic));
      break;
    }
    case kItemDynamicVariance:
      DrawItalicUtf8(fonts, x, position, ItemRef<TDynamicVariance>(expression).GetDisplayText());
      break;
    case kItemPatch:
      fonts.DrawBoldTextW(x, position, ItemRef<TPatchData>(expression).GetName());
      break;
    case kItemFlow: DrawFlowKind(call, ItemRef<TFlowDirection>(expression), x, position); break;
    default: break;
  }
}

// Wide expressions take their kind's width; others take only the anchor mark's width in edit mode
// and none otherwise, so their text can reach over neighbouring positions.
int ExpressionWidth(const TItemDrawCall& call, const TNtnGeneralExpression& expression) {
  if (expression.IsWide()) return ExpressionKindWidth(call, expression);
  return call.site.Editing() ? AnchorWidth(call.site.Fonts()) : 0;
}

namespace {

// A dynamic typed after the last note of a bar takes no room of its own: drawn from its place
// it would stand across the bar line, reading as the next bar's. It ends a quarter head clear
// of the bar line (left of its repeat dots) instead, moving back no further than the bar's
// start. x is the position's, kindX where the dynamic would stand.
int DynamicInsideItsBar(const TItemDrawCall& call, const TNtnGeneralExpression& expression, int x,
                        int kindX) {
  TItemDrawSite& site = call.site;
  // The gap is a quarter of a filled head's width.
  const int64_t gap = site.Fonts().GetGlyphWidth(kGlyphFilledHead) / 4;
  const int64_t barEnd = int64_t{x} + site.DistanceToBar(call.pos, true, 0) - gap;
  const int64_t right = ExpressionKindRight(call, expression, kindX);
  if (right <= barEnd) return kindX;
  const int64_t barStart = int64_t{x} + site.DistanceToBar(call.pos, false, 0) + gap;
  const int64_t moved =
      std::max(int64_t{kindX} - (right - barEnd), std::min<int64_t>(barStart, kindX));
  return ClampToInt(moved);
}

}  // namespace

// f is the kind's width, e the editor's anchor width for narrow expressions, p the position's
// width. Example for centre justification: x 200, f 40, p 10 gives 200 - 20 + 5 = 185; right
// justification with e 8 gives 200 - 40 + 10 - 8 = 162.
int ExpressionKindX(const TItemDrawCall& call, const TNtnGeneralExpression& expression, int x) {
  TItemDrawSite& site = call.site;
  const int f = ExpressionKindWidth(call, expression);
  const int e = !expression.IsWide() && site.Editing() ? AnchorWidth(site.Fonts()) : 0;
  const int p = call.drawPos.GetWidth();
  const int justify = expression.GetJustify();
  int kindX = x;
  if (expression.GetPlacement() == kPlaceAtNextNote) {
    const int offset = site.AnchorOffset(call.pos, justify);
    // At-next-note placement anchors to the next note through the site's offset, with the kind
    // left-aligned, centred or right-aligned on that point.
    kindX = (justify == kJustifyLeft ? x : justify == kJustifyCenter ? x - f / 2 : x - f) + offset;
  } else if (justify == kJustifyLeft) {
    kindX = x + e;
  } else if (justify == kJustifyCenter) {
    kindX = x - f / 2 + p / 2;
  } else {
    kindX = x - f + p - e;
  }
  // The system-end rule applies only when another position follows this one.
  if (site.DrawPosAt(call.pos + 1)) {
    // Text near a system's end (a flow direction, a tempo mark, "dolce") would run past the
    // bar line that closes it into the margin: it ends before that bar line instead, a
    // quarter head clear of it, as the bar line stands at the start of its position.
    int64_t end = x;
    const TStaffDrawPos* last = nullptr;
    // Sums widths from this position to the last one the site knows, giving the right end of the
    // staff's positions.
    for (int k = call.pos; const TStaffDrawPos* at = site.DrawPosAt(k); ++k) {
      end += at->GetWidth();
      last = at;
    }
    if (last != nullptr && last != &call.drawPos && last->GetKind() == kDrawBarLine)
      end -= last->GetWidth() + site.Fonts().GetGlyphWidth(kGlyphFilledHead) / 4;
    // Nor further back than the staff's first position.
    int64_t start = x;
    // Walks back over the preceding positions down to index 1, subtracting each width.
    for (int k = call.pos - 1; k > 0; --k)
      if (const TStaffDrawPos* at = site.DrawPosAt(k)) start -= at->GetWidth();
    if (kindX + int64_t{f} > end)
      kindX = static_cast<int>(std::clamp<int64_t>(std::max(end - f, start), INT32_MIN, kindX));
  }
  // Dynamics are then also pulled inside their own bar, starting from the system-end result.
  if (expression.GetType() == kItemDynamic) kindX = DynamicInsideItsBar(call, expression, x, kindX);
  return kindX;
}

int ExpressionKindRight(const TItemDrawCall& call, const TNtnGeneralExpression& expression,
                        int kindX) {
  TMusicFonts& fonts = call.site.Fonts();
  // Computed in 64 bits and clamped to int at the end, so a far-right kindX cannot overflow.
  int64_t right = static_cast<int64_t>(kindX) + ExpressionKindWidth(call, expression);
  // A glyph's ink may reach past its advance (the glyph is drawn with its ink from kindX on).
  if (const int glyph = KindGlyph(expression); glyph != 0)
    if (const TMusicGlyph* g = MusicGlyphAt(glyph); g && g->visible()) {
      // Box values are multiplied by the space, so they are in spaces; ink reaching left of the
      // origin (negative swX) is added on: neX 1.2, swX -0.1 and space 20 give 26.
      const double ink = (g->box.neX - std::min(g->box.swX, 0.0)) * fonts.GetSpace();
      right = std::max<int64_t>(right, kindX + static_cast<int64_t>(std::ceil(ink)));
    }
  return ClampToInt(right);
}

void DrawExpressionItem(const TItemDrawCall& call, const TNtnGeneralExpression& expression, int x) {
  TItemDrawSite& site = call.site;
  TMusicFonts& fonts = site.Fonts();
  const int e = !expression.IsWide() && site.Editing() ? AnchorWidth(fonts) : 0;
  const int p = call.drawPos.GetWidth();
  const int justify = expression.GetJustify();
  const bool atNextNote = expression.GetPlacement() == kPlaceAtNextNote;
  const int offset = atNextNote ? site.AnchorOffset(call.pos, justify) : 0;
  const int kindX = ExpressionKindX(call, expression, x);
  DrawExpressionKind(call, expression, kindX);
  // With no anchor mark and no arrow the kind alone is drawn and the colour is left untouched.
  if (e == 0 && !(atNextNote && site.Editing())) return;
  const int itemColor = fonts.GetColorIndex();
  const int hidden = HiddenColor(site);
  if (e != 0) {
    fonts.SetColorIndex(hidden);
    int anchorX = x;
    // The anchor mark aligns within the position by its justification; at-next-note expressions
    // keep it at x.
    if (!atNextNote && justify == kJustifyCenter) anchorX = x + p / 2 - e / 2;
    if (!atNextNote && justify == kJustifyRight) anchorX = x + p - e;
    fonts.DrawExpressionAnchor(anchorX, PlacedPosition(call, expression), justify);
  }
  // In edit mode the dotted arrow runs from after the anchor mark to the next note's offset, in
  // the hidden colour, before the item's colour comes back.
  if (atNextNote && site.Editing())
    fonts.DrawDottedArrow(hidden, PlacedPosition(call, expression), x + e, x + offset);
  fonts.SetColorIndex(itemColor);
}

}  // namespace kvt
