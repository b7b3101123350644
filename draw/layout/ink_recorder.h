#pragma once
// TInkRecorder: a device context that paints nothing and keeps only the ink of what is drawn,
// as boxes close to its outline (draw/layout/ink_pieces.h), each with what the drawing code
// said it drew. Layout records a staff through it to place its marks: it keeps no paths, fonts
// or texts, so recording costs little more than the drawing code's own walk.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "draw/device_context.h"

namespace kvt {

class TTextMeasure;

struct TInkPiece {
  TDrawnSource source;
  TDcRect box;
};

class TInkRecorder final : public TDeviceContext {
public:
  // measure: not owned, must outlive the recorder; null measures as TFixedTextMeasure does.
  TInkRecorder(int dpiX, int dpiY, TTextMeasure* measure);
  ~TInkRecorder() override;

  int DpiX() const override { return dpiX; }
  int DpiY() const override { return dpiY; }
  const std::vector<TInkPiece>& Pieces() const { return pieces; }
  // The pieces recorded so far, handed over; the recorder keeps none.
  std::vector<TInkPiece> TakePieces() { return std::move(pieces); }
  // Room for `count` pieces, for a drawing whose size is about known (a staff like the last).
  void ReservePieces(size_t count) { pieces.reserve(count); }

protected:
  void PaintPath(const TDcPath& path, TPathPaint paint, TFillRule rule) override;
  void PaintText(TDcPointF origin, const TDcFont& font, std::u16string_view text,
                 const TDcPath* opaqueBox) override;
  void PaintGlyph(char32_t codePoint, TDcPointF origin, double em) override;
  TTextMetrics MeasureTextFace(const TDcFont& font, std::u16string_view text) override;
  void ApplyClip(std::optional<TDcRect>) override {}

private:
  void Keep(const TDcRect& box);

  int dpiX;
  int dpiY;
  std::unique_ptr<TTextMeasure> fixed;
  TTextMeasure* measure;
  std::vector<TInkPiece> pieces;
  // A text is measured to be aligned and then painted: the second measure is the first's.
  bool measured = false;
  TDcFont measuredFont;
  std::u16string measuredText;
  TTextMetrics measuredMetrics;
};

}  // namespace kvt
