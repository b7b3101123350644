// The editor's items: spacers, staff boundaries, markers and user objects. Apart from what
// user objects draw through their scripts, they show only while hidden items are shown.
#include <algorithm>

#include "draw/items/item_draw_site.h"
#include "draw/items/other_item_kinds.h"
#include "draw/mul_div.h"
#include "draw/music_draw_settings.h"
#include "draw/music_fonts.h"
#include "notation/index/staff_draw_pos.h"
#include "notation/items/notation_marker.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/staff_spacer.h"
#include "notation/items/user_object.h"

namespace kvt {

namespace {
// Percent of HeadWidth that a hidden spacer or hidden gap sizer takes in place of its own width
// value.
constexpr int kHiddenPercent = 25;

int HeadWidth(TMusicFonts& fonts) { return fonts.GetGlyphWidth(7); }

// The user-object marker's width: its drop, at least 2.
int UserObjectMarkerWidth(TMusicFonts& fonts) {
  return std::max(MulDiv(fonts.GetSpace(), GetMarkerScale(), 20), 2);
}

// True only in edit mode: HiddenShown admits edit and staff-only, and the second test drops
// staff-only.
bool ShowsEditorMarks(TItemDrawSite& site) {
  return site.HiddenShown() && site.DrawMode() != kDrawModeStaffOnly;
}
}  // namespace

// An item with a colour of its own on the active staff takes the fonts' current colour index; any
// other item, including every item on an inactive staff, falls back to the hidden colour.
int MarkColor(TItemDrawSite& site, const TNotatedItem& item) {
  if (item.GetColor() != 0 && site.IsActiveStaff()) return site.Fonts().GetColorIndex();
  return HiddenColor(site);
}

// The width is a percent of HeadWidth: a spacer with width value 150 and a head width of 20 gives
// 30, a hidden one 25 * 20 / 100 = 5; a negative value clamps to 0.
int SpacerWidth(const TItemDrawCall& call, const TStaffSpacer& spacer) {
  const int percent = call.drawPos.IsHidden() ? kHiddenPercent : spacer.GetWidthValue();
  return std::max(MulDiv(percent, HeadWidth(call.site.Fonts()), 100), 0);
}

void DrawSpacerItem(const TItemDrawCall& call, const TStaffSpacer& spacer, int x) {
  TItemDrawSite& site = call.site;
  const bool staffOnlyShown =
      site.DrawMode() == kDrawModeStaffOnly && spacer.GetVisibility() == kVisAlways;
  // The ruler shows while editing, or on the staff-only screen when the spacer is set always
  // visible; UpperExtent is an absolute value, so it is negated for the ruler's top.
  if (!site.Editing() && !staffOnlyShown) return;
  TMusicFonts& fonts = site.Fonts();
  fonts.DrawGapRuler(fonts.GetColorIndex(), static_cast<float>(-site.UpperExtent()), x,
                     SpacerWidth(call, spacer), call.drawPos.IsHidden());
}

int SizerWidth(const TItemDrawCall& call, const TStaffSizer& sizer) {
  TItemDrawSite& site = call.site;
  TMusicFonts& fonts = site.Fonts();
  // Auto-inserted sizers take no room; a hidden one takes one space while hidden items show, and
  // otherwise falls through to its style's width.
  if (call.drawPos.IsAutoInsert()) return 0;
  if (call.drawPos.IsHidden() && site.HiddenShown()) return fonts.GetSpace();
  switch (sizer.GetStyle()) {
    case kSizerGap: {
      // A hidden gap sizer gets here only while hidden items do not show, and then takes
      // kHiddenPercent of HeadWidth.
      const int percent = call.drawPos.IsHidden() ? kHiddenPercent : sizer.GetGapWidth();
      return std::max(MulDiv(percent, HeadWidth(fonts), 100), 0);
    }
    case kSizerNewSystem: return fonts.GetBoldTextWidth(kSystemBreakMark);
    default: return fonts.GetSpace();
  }
}

void DrawSizerItem(const TItemDrawCall& call, const TStaffSizer& sizer, int x) {
  TItemDrawSite& site = call.site;
  // A hidden sizer draws only a short arrow just above the top line, in the hidden colour,
  // whatever its style.
  if (!site.HiddenShown() || call.drawPos.IsAutoInsert()) return;
  TMusicFonts& fonts = site.Fonts();
  const int hidden = HiddenColor(site);
  const int color = MarkColor(site, sizer);
  const int t = site.TopLinePosition();
  const int b = site.BottomLinePosition();
  if (call.drawPos.IsHidden()) {
    fonts.DrawVerticalArrow(hidden, x, t - 1, t);
    return;
  }
  switch (sizer.GetStyle()) {
    // Reset arrows run from each line out to the staff's extent; NewSize draws a side only when
    // its amount is nonzero; Collapse and EndCollapse draw their arrows in opposite directions
    // between position 0 and just outside the lines.
    case kSizerReset:
      fonts.DrawVerticalArrow(color, x, t, -site.UpperExtent());
      fonts.DrawVerticalArrow(color, x, b, site.LowerExtent());
      break;
    case kSizerNewSize:
      if (sizer.GetUpper() != 0) fonts.DrawVerticalArrow(color, x, t, t - sizer.GetUpper());
      if (sizer.GetLower() != 0) fonts.DrawVerticalArrow(color, x, b, b + sizer.GetLower());
      break;
    case kSizerCollapse:
      fonts.DrawVerticalArrow(color, x, t - 1, 0);
      fonts.DrawVerticalArrow(color, x, b + 1, 0);
      break;
    case kSizerEndCollapse:
      fonts.DrawVerticalArrow(color, x, 0, t - 1);
      fonts.DrawVerticalArrow(color, x, 0, b + 1);
      break;
    case kSizerGap:
      fonts.DrawGapRuler(color, static_cast<float>(t), x, SizerWidth(call, sizer), false);
      break;
    case kSizerNewSystem: {
      // The break mark always draws in the hidden colour; the fonts' colour index is saved and
      // restored so the items after it keep theirs.
      const int itemColor = fonts.GetColorIndex();
      fonts.SetColorIndex(hidden);
      fonts.DrawText(kTextSlotBold, kTextAlignCentred, x, static_cast<float>(t - 1),
                     kSystemBreakMark);
      fonts.SetColorIndex(itemColor);
      break;
    }
    default: break;
  }
}

int MarkerWidth(const TItemDrawCall& call) {
  // Three quarters of a space, rounded down: a space of 18 gives 13; 0 while hidden items do not
  // show.
  return call.site.HiddenShown() ? 3 * call.site.Fonts().GetSpace() / 4 : 0;
}

void DrawMarkerItem(const TItemDrawCall& call, const TNotationMarker& marker, int x) {
  if (!call.site.HiddenShown()) return;
  // The wedge stands at the position's right edge, x plus its width.
  call.site.Fonts().DrawMarkerWedge(x + call.drawPos.GetWidth(), marker.GetPos(),
                                    MarkColor(call.site, marker), marker.GetTarget());
}

int UserObjectWidth(const TItemDrawCall& call) {
  // Once the layout has fixed the width it is reused; while pending it is the larger of the marker
  // (edit mode only) and the script's report, which is 0 when the script cannot say.
  if (!call.drawPos.IsWidthPending()) return call.drawPos.GetWidth();
  const int marker = ShowsEditorMarks(call.site) ? UserObjectMarkerWidth(call.site.Fonts()) : 0;
  return std::max(marker, call.site.MeasureUserObject(call.pos));
}

void DrawUserObjectItem(const TItemDrawCall& call, const TKVTUserObject& object, int x) {
  TItemDrawSite& site = call.site;
  const int width = call.drawPos.GetWidth();
  // The anchor is the position's right edge, shared by the script's drawing and the marker.
  const int anchor = x + width;
  site.DrawUserObject(call.pos, anchor);
  // The marker goes with the object where the layout moved it clear of the notes.
  if (ShowsEditorMarks(site))
    site.Fonts().DrawUserObjectMarker(anchor, object.GetPos() + site.MarkShift(call.pos), width,
                                      HiddenColor(site));
}

}  // namespace kvt
