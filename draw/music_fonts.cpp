// TMusicFonts: building the fonts, sizes, conversions, phases and colour.
#include "draw/music_fonts.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "draw/coord_limits.h"
#include "draw/mul_div.h"
#include "draw/music_draw_settings.h"
#include "draw/music_font_profile.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"
#include "utils/precondition.h"

namespace kvt {
namespace {

constexpr int kMaxDpi = 100000;

// Odd values are rounded up to even before the clamp, so half a space is a whole pixel count and
// PositionToYInt's space / 2 loses nothing; for example 13 becomes 14.
int EvenSpace(int64_t s) {
  if (s % 2 != 0) ++s;
  return static_cast<int>(std::clamp<int64_t>(s, kMinSpace, kMaxSpace));
}

// The space at this DPI and base size is dpi * base / 288, rounded; for example 96 dpi and base 24
// give 8. A non-finite or non-positive base falls back to the default, and the 1e9 cap keeps the
// cast in range.
int ReferenceSpaceOf(int dpiY, float baseSize) {
  const double dpi = std::clamp(dpiY, 1, kMaxDpi);
  const double base = std::isfinite(baseSize) && baseSize > 0 ? baseSize : kDefaultMusicFontBase;
  return EvenSpace(static_cast<int64_t>(std::floor(std::min(dpi * base / 288 + 0.5, 1e9))));
}

// The face is zero-filled and then copied with one byte held back, so the name always ends in a
// terminator and a longer face is truncated.
void CopyFace(TLogFont& font, const char* face) {
  std::memset(font.faceName, 0, sizeof font.faceName);
  std::strncpy(font.faceName, face, sizeof font.faceName - 1);
}

}  // namespace

const char* GetDefaultMusicFontName() { return kDefaultMusicFontName; }

bool IsFontFaceInstalled(const char* face, bool music, IFontCatalog& catalog) {
  if (face == nullptr || *face == 0) return false;
  return catalog.IsFaceInstalled(face, music ? kSymbolCharSet : kDefaultCharSet);
}

// A null or empty face asks about the default music font instead.
bool IsMusicFontInstalled(const char* face, IFontCatalog& catalog) {
  return IsFontFaceInstalled(face && *face ? face : kDefaultMusicFontName, true, catalog);
}

TMusicFonts::TMusicFonts(const TMusicFontsData& data, TDeviceContext& sizing,
                         const TStaffColorHandles& colors, IFontCatalog& catalog,
                         TScreenContextFactory& screens)
    : data(&data), colors(&colors), screens(&screens), catalog(&catalog) {
  // The reference space comes from this device's DPI, and Build also measures with this device.
  Build(ReferenceSpaceOf(sizing.DpiY(), data.GetBaseSize()), &sizing);
}

TMusicFonts::TMusicFonts(const TMusicFontsData& data, const TStaffColorHandles& colors, int space,
                         TScreenContextFactory& screens, IFontCatalog& catalog)
    : data(&data), colors(&colors), screens(&screens), catalog(&catalog) {
  // An explicit space is used, and Build opens a temporary screen context for the DPI.
  Build(space, nullptr);
}

TMusicFonts::~TMusicFonts() = default;

// Build replaces the widths, fonts and thickness that a drawing or sizing phase is relying on, so
// rebuilding within either phase is refused.
void TMusicFonts::Recreate(int newSpace) {
  if (drawingActive || idcCreationCount != 0) {
    ThrowPrecondition("!DrawingActive && !idcCreationCount", __FILE__, __LINE__);
  }
  Build(newSpace, nullptr);
}

void TMusicFonts::Recreate(TDeviceContext& sizing) {
  if (drawingActive || idcCreationCount != 0) {
    ThrowPrecondition("!DrawingActive && !idcCreationCount", __FILE__, __LINE__);
  }
  Build(ReferenceSpaceOf(sizing.DpiY(), data->GetBaseSize()), &sizing);
}

// When no device is given, a screen context is created and lives only for this call.
// referenceSpace depends on DPI and base size alone, not on the requested space; the micron
// conversions scale by the ratio of the two.
void TMusicFonts::Build(int requestedSpace, TDeviceContext* sizing) {
  std::unique_ptr<TDeviceContext> temporary;
  if (sizing == nullptr) {
    temporary = screens->CreateScreenContext();
    sizing = temporary.get();
  }
  widths.fill(0);
  space = EvenSpace(requestedSpace);
  refDpiX = std::clamp(sizing->DpiX(), 1, kMaxDpi);
  refDpiY = std::clamp(sizing->DpiY(), 1, kMaxDpi);
  referenceSpace = ReferenceSpaceOf(refDpiY, data->GetBaseSize());
  hasReference = true;
  const float base = data->GetBaseSize();
  const TFontSpec* lyric = data->GetTextFont(kFontStaffLyric);
  // Lyric size times 8 over the base size, rounded: a lyric of 12 on base 24 gives 4.
  lyricLineHeight = static_cast<int>(std::floor(lyric->Size() * 8.0 / base + 0.5));

  // MakeTextFont reads space, so these slots are made only after space is set above.
  for (int k = 0; k < kScoreTextFontCount; ++k) fontSlots[2 + k] = MakeTextFont(k, 100, refDpiY);

  // Bravura's em is 4 spaces where the table's face had 5; the two-thirds font keeps the
  // integer rule of the original height.
  fullEm = kMusicEmSpaces * space;
  // Integer division: fullEm 56 gives a cue em of 37.
  cueEm = fullEm * 2 / 3;
  fontSlots[0] = TDcFont{kMusicFontFamily, double(fullEm), 400, false, 0, true};
  fontSlots[1] = TDcFont{kMusicFontFamily, double(cueEm), 400, false, 0, true};

  for (int i = 0; i < kMusicGlyphCount; ++i) {
    // Advances are in spaces, so each width is advance times space, rounded to the nearest pixel.
    widths[i] = static_cast<int>(std::lround(MusicGlyphAt(i)->advance * space));
  }
  for (int size = 0; size < 2; ++size)
    for (int i = 0; i < kMusicGlyphCount; ++i)
      baselineOffsets[static_cast<size_t>(size)][static_cast<size_t>(i)] = ComputeBaselineOffset(size, i);
  // The stem widths follow the width of glyph 7: a width of 20 gives a thickness of 20/14+1 = 2
  // and a pen of 20/16+1 = 2.
  stemThickness = widths[7] / 14 + 1;
  stemPenWidth = widths[7] / 16 + 1;
  // The column was sized for a double sharp 5/4 as wide as the face's double flat; Bravura's
  // double flat is wider still, so the column takes its width when that is more.
  accidentalColumnWidth = std::max(widths[42] * 5 / 4, widths[43]);
  staffLineThickness = space / 14 + 1;
  // A stored micron thickness replaces the default and is capped at half a space. sizeDC is
  // swapped in only while MicronsToPixels reads it, then put back so an outer phase keeps its
  // device.
  if (const int microns = GetStaffLineMicrons(); microns != 0) {
    TDeviceContext* keep = sizeDC;
    sizeDC = sizing;
    staffLineThickness = std::min(MicronsToPixels(microns), space / 2);
    sizeDC = keep;
  }
}

// The height is |size| * percent * space * 4 / (base * 100), rounded: size 12, base 24, space 14
// and percent 100 give 28 pixels, and the result is never below 1.
TDcFont TMusicFonts::MakeTextFont(int textIndex, int percent, int dpi) const {
  const TFontSpec* stored = data->GetTextFont(textIndex);
  TLogFont lf;
  stored->ToLogFont(lf, dpi);
  const double base = data->GetBaseSize();
  const double height =
      std::floor(std::abs(stored->Size()) * percent * space * 4.0 / (base * 100) + 0.5);
  TDcFont font;
  font.face = lf.faceName;
  font.pixelSize = std::clamp(height, 1.0, 1e7);
  font.weight = lf.weight;
  font.italic = lf.italic != 0;
  return font;
}

int TMusicFonts::GetAccidentalColumnWidth(int sizeIndex) const {
  // Size index 1 is the cue size, two thirds as wide, truncated.
  return sizeIndex == 1 ? accidentalColumnWidth * 2 / 3 : accidentalColumnWidth;
}

int TMusicFonts::GetGlyphWidth(int index) const {
  return index >= 0 && index < kMusicGlyphCount ? widths[index] : 0;
}

int TMusicFonts::GetScaledGlyphWidth(int sizeIndex, int index) const {
  const int w = GetGlyphWidth(index);
  return sizeIndex == 1 ? w * 2 / 3 : w;
}

int TMusicFonts::GetGlyphWidthMulDiv(bool twoThirds, int index) const {
  const int w = GetGlyphWidth(index);
  return twoThirds ? MulDiv(2, w, 3) : w;
}

const TDcFont& TMusicFonts::GetFontSlot(int slot) const {
  // An out-of-range slot is clamped to the nearest valid one.
  return fontSlots[std::clamp(slot, 0, kFontSlotCount - 1)];
}

// Positions count half spaces down from the origin: space 14 and position 3 give origin + 21. A
// non-finite result gives the origin, and the clamp comes before the cast so the conversion cannot
// overflow.
int TMusicFonts::PositionToY(float position) const {
  const double y = double(space) * position * 0.5 + staffOriginY;
  if (!std::isfinite(y)) return staffOriginY;
  return ClampCoord(static_cast<int64_t>(std::clamp(y, -1e12, 1e12)));
}

void TMusicFonts::SetStaffOrigin(int y) { staffOriginY = ClampCoord(y); }

int TMusicFonts::PositionToYInt(int position) const {
  return ClampCoord(int64_t(position) * (space / 2) + staffOriginY);
}

// Truncates toward zero: 20 pixels below the origin at space 14 give 40/14 = 2.
int TMusicFonts::YToPosition(int y) const {
  return static_cast<int>((int64_t(y) - staffOriginY) * 2 / space);
}

float TMusicFonts::YToPositionFloat(int y) const {
  return static_cast<float>((double(y) - staffOriginY) * 2 / space);
}

// Physical thickness is scaled by space over referenceSpace, so a zoomed staff thickens its lines.
// Without a sizing device the result is 1, and it is never less than 1.
int TMusicFonts::MicronsToPixels(int microns) const {
  if (sizeDC == nullptr) return 1;
  const int pixels =
      MulDiv(int64_t(sizeDC->DpiY()) * space, microns, int64_t(referenceSpace) * 25400);
  return std::max(pixels, 1);
}

// With no device, or a device that reports 0, 360 ppi is assumed.
int TMusicFonts::PixelsToMicrons(int pixels, bool horizontal) const {
  int ppi = sizeDC ? (horizontal ? sizeDC->DpiX() : sizeDC->DpiY()) : 0;
  if (ppi == 0) ppi = 360;
  return MulDiv(pixels, int64_t(referenceSpace) * 25400, int64_t(ppi) * space);
}

void TMusicFonts::GetSlotLogFont(int slot, TLogFont& out, int percent) const {
  // Without a sizing device or with an invalid slot, out is left untouched.
  if (sizeDC == nullptr || slot < 0 || slot >= kFontSlotCount) return;
  percent = std::clamp(percent, 1, 100000);
  // Music slots use the stored face only if it is installed. Their height is negative, so the em
  // is set rather than the cell, and the cue slot gets two thirds of it.
  if (slot < 2) {
    out = TLogFont{};
    const char* face = data->GetMusicFontName();
    CopyFace(out, IsMusicFontInstalled(face, *catalog) ? face : kDefaultMusicFontName);
    out.charSet = kSymbolCharSet;
    out.outPrecision = 4;
    const int64_t em = int64_t(kMusicEmSpaces) * space;
    out.height =
        static_cast<int32_t>(slot == 0 ? -(percent * em / 100) : -(percent * 2 * em / 300));
    return;
  }
  const TFontSpec* stored = data->GetTextFont(slot - 2);
  stored->ToLogFont(out, sizeDC->DpiY());
  out.height = -static_cast<int32_t>(MakeTextFont(slot - 2, percent, sizeDC->DpiY()).pixelSize);
}

TMusicFonts::TSavedState TMusicFonts::Save(const TDeviceContext& dc) {
  return {dc.Pen(),       dc.Brush(),     dc.Font(),
          dc.TextAlign(), dc.TextColor(), dc.BackgroundTransparent()};
}

void TMusicFonts::Restore(TDeviceContext& dc, const TSavedState& s) {
  dc.SetPen(s.pen);
  dc.SetBrush(s.brush);
  dc.SetFont(s.font);
  dc.SetTextAlign(s.align);
  dc.SetTextColor(s.textColor);
  dc.SetBackgroundTransparent(s.transparent);
}

// Calls nest: only the first creates the screen context and saves its state, and later calls just
// count.
void TMusicFonts::BeginSizing() {
  if (idcCreationCount++ == 0) {
    screenDC = screens->CreateScreenContext();
    sizeDC = screenDC.get();
    savedSize = Save(*sizeDC);
  }
}

// An unbalanced end is ignored. The last end restores the context and releases it.
void TMusicFonts::EndSizing() {
  if (idcCreationCount <= 0) return;
  if (--idcCreationCount == 0) {
    if (sizeDC) Restore(*sizeDC, savedSize);
    sizeDC = nullptr;
    screenDC.reset();
  }
}

// Drawing may not begin inside sizing. The count is set to 1 so calls that require sizing work
// while drawing, and EndDrawing sets it back to 0.
void TMusicFonts::BeginDrawing(TDeviceContext* draw, TDeviceContext* size) {
  if (idcCreationCount != 0) ThrowPrecondition("idcCreationCount == 0", __FILE__, __LINE__);
  if (draw == nullptr || size == nullptr) ThrowPrecondition("drawDC && sizeDC", __FILE__, __LINE__);
  drawingActive = true;
  idcCreationCount = 1;
  drawDC = draw;
  sizeDC = size;
  savedDraw = Save(*drawDC);
  savedSize = Save(*sizeDC);
  staffOriginY = 0;
  drawDC->SetBackgroundTransparent(true);
  SetColorIndex(0);
  SelectHollowBrush();
}

// Both draw and size are redirected to the recorder. An open path belongs to the previous context,
// so it is aborted first. The returned state must be passed to EndRecording.
TMusicFonts::TRecordingState TMusicFonts::BeginRecording(TDeviceContext& recorder) {
  if (idcCreationCount <= 0) ThrowPrecondition("idcCreationCount > 0", __FILE__, __LINE__);
  if (pathOpen) AbortPath();
  const TRecordingState saved{drawDC, sizeDC, drawingActive, staffOriginY, colorIndex};
  drawDC = &recorder;
  sizeDC = &recorder;
  drawingActive = true;
  penRealised = false;
  drawDC->SetBackgroundTransparent(true);
  SetColorIndex(colorIndex);
  SelectHollowBrush();
  return saved;
}

void TMusicFonts::EndRecording(const TRecordingState& saved) {
  if (pathOpen) AbortPath();
  pathOpen = false;
  drawDC = saved.drawDC;
  sizeDC = saved.sizeDC;
  drawingActive = saved.drawingActive;
  staffOriginY = saved.staffOriginY;
  // The pen the recorder held is not the phase's: realise it again on the next stroke.
  penRealised = false;
  SetColorIndex(saved.colorIndex);
}

void TMusicFonts::EndDrawing() {
  if (idcCreationCount <= 0) ThrowPrecondition("idcCreationCount > 0", __FILE__, __LINE__);
  if (pathOpen) AbortPath();
  pathOpen = false;
  Restore(*drawDC, savedDraw);
  // When draw and size are one device, only the draw state is restored; the size state would
  // overwrite it.
  if (sizeDC != drawDC) Restore(*sizeDC, savedSize);
  penRealised = false;
  drawingActive = false;
  idcCreationCount = 0;
  drawDC = nullptr;
  sizeDC = nullptr;
}

void TMusicFonts::RequireDrawing() const {
  if (!drawingActive) ThrowPrecondition("DrawingActive", __FILE__, __LINE__);
}

void TMusicFonts::RequireSizing() const {
  if (idcCreationCount == 0) ThrowPrecondition("idcCreationCount", __FILE__, __LINE__);
}

TDeviceContext& TMusicFonts::Measurer() const {
  RequireSizing();
  return *sizeDC;
}

void TMusicFonts::SetColorIndex(int index) {
  if (idcCreationCount <= 0) ThrowPrecondition("idcCreationCount > 0", __FILE__, __LINE__);
  // An invalid index falls back to 0. Without a draw device the index is only stored.
  colorIndex = index >= 0 && index < TStaffColorHandles::kColorCount ? index : 0;
  if (drawDC == nullptr) return;
  // The text and the colour pen take one colour: look it up once (notes change colour often).
  const TColorRef color = colors->GetColor(colorIndex);
  drawDC->SetTextColor(color);
  drawDC->SetPen(TDcPen{TPenStyle::kSolid, 1, color});
}

void TMusicFonts::SetItemColorIndex(int itemColor, int fallbackIndex) {
  // Item colours 1 to 7 map to indices 9 to 15; any other value takes the fallback.
  SetColorIndex(itemColor >= 1 && itemColor <= 7 ? 8 + itemColor : fallbackIndex);
}

TColorRef TMusicFonts::GetBackgroundColor() const {
  if (idcCreationCount <= 0) ThrowPrecondition("idcCreationCount > 0", __FILE__, __LINE__);
  // Outside drawing only the sizing device exists, so its background is reported.
  return drawDC ? drawDC->BackgroundColor() : sizeDC->BackgroundColor();
}

void TMusicFonts::SetBackgroundColorIndex(int index) {
  SetBackgroundColor(colors->GetColor(index));
}

void TMusicFonts::SetBackgroundColor(TColorRef color) {
  if (idcCreationCount <= 0) ThrowPrecondition("idcCreationCount > 0", __FILE__, __LINE__);
  if (drawDC) drawDC->SetBackgroundColor(color);
}

void TMusicFonts::SelectColorPen() {
  drawDC->SetPen(TDcPen{TPenStyle::kSolid, 1, colors->GetColor(colorIndex)});
}

void TMusicFonts::SelectTempPen(int width, TPenStyle style, TPenCap cap, TPenJoin join) {
  // A width below 1 is raised to 1.
  drawDC->SetPen(TDcPen{style, std::max(width, 1), colors->GetColor(colorIndex), cap, join});
}

void TMusicFonts::SelectColorBrush() {
  drawDC->SetBrush(TDcBrush{false, colors->GetColor(colorIndex)});
}

void TMusicFonts::SelectHollowBrush() { drawDC->SetBrush(TDcBrush{}); }

}  // namespace kvt
