// Scripted drawing with any numbers and bytes: each step takes an operation byte and its
// arguments (8-byte doubles, so NaN, infinities and huge values all come through; 4-byte
// integers; text bytes) and draws into a recording context. No input may crash, overflow or
// loop without end.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/staff_color_handles.h"
#include "notation/staff/music_fonts_data.h"

namespace {

// Never fails: past the end Byte gives 0, so Int gives 0 and Real gives 0.0, and every step gets
// all of its arguments however short the input.
class TReader {
public:
  TReader(const uint8_t* data, size_t size) : data(data), size(size) {}
  bool More() const { return pos < size; }
  uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  int32_t Int() {
    uint32_t v = 0;
    // Little-endian: bytes 01 00 00 80 make 0x80000001, which is -2147483647 as a signed value.
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return static_cast<int32_t>(v);
  }
  double Real() {
    uint64_t bits = 0;
    // Any 64-bit pattern comes through, NaN payloads, infinities and subnormals included.
    for (int i = 0; i < 8; ++i) bits |= uint64_t(Byte()) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string_view Text() {
    const size_t n = std::min<size_t>(Byte(), size - pos);
    // The view points into the input bytes rather than a copy, so it is valid only during this
    // call.
    std::string_view t(reinterpret_cast<const char*>(data + pos), n);
    pos += n;
    return t;
  }

private:
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReader in(data, size);
  kvt::TMusicFontsData fontData;
  kvt::TStaffColorHandles colors;
  kvt::TMusicFonts fonts(fontData, colors, in.Byte());
  kvt::TRecordingContext dc;
  dc.SetKeepOps(false);
  fonts.BeginDrawing(&dc, &dc);
  // At most 64 steps, so the running time stays bounded whatever the input size.
  for (int steps = 0; in.More() && steps < 64; ++steps) {
    // Remainders 0 to 23 have their own cases; 24 takes the default.
    switch (in.Byte() % 25) {
      case 0: fonts.MoveTo(in.Real(), in.Real()); break;
      case 1: fonts.LineTo(in.Real(), in.Real()); break;
      case 2: fonts.Ellipse(in.Real(), in.Real()); break;
      case 3: fonts.RectangleFromHere(in.Real(), in.Real()); break;
      case 4: fonts.RoundRect(in.Real(), in.Real(), in.Real()); break;
      case 5: {
        // Zero to seven point pairs, so the empty list is tried as well.
        std::vector<double> xy(2 * (in.Byte() % 8));
        for (double& v : xy) v = in.Real();
        fonts.Bezier(xy);
        break;
      }
      case 6: {
        // An odd byte asks for six values, an even one for four.
        std::vector<double> xy(in.Byte() % 2 ? 6 : 4);
        for (double& v : xy) v = in.Real();
        fonts.Curve(xy);
        break;
      }
      case 7: fonts.BeginPath(); break;
      case 8: fonts.EndPath(in.Byte() & 1, in.Byte() & 1); break;
      case 9: fonts.AbortPath(); break;
      case 10: fonts.CloseFigure(); break;
      case 11: fonts.HintLine(in.Int(), in.Real(), in.Real()); break;
      case 12: {
        kvt::TDrawPenSpec pen;
        pen.SetStyle(in.Int());
        pen.SetWidth(in.Int());
        fonts.SetPenColorIndex(pen, in.Int());
        fonts.ApplyPen(pen);
        break;
      }
      case 13: {
        // Arguments of one call are evaluated in an unspecified order, so each value is read into
        // a variable first to keep the byte order fixed.
        const int flags = in.Int();
        const int mode = in.Int();
        fonts.DrawTextUtf8(in.Text(), flags, mode);
        break;
      }
      case 14: {
        int w = 0;
        float h = 0, d = 0;
        fonts.CalcTextSize(in.Text(), w, h, d);
        break;
      }
      case 15: {
        kvt::TLogFont font;
        const std::string_view bytes = in.Text();
        // Zeroed first, so a short text leaves the rest of the font record zero; the copy never
        // exceeds the record's size.
        std::memset(&font, 0, sizeof font);
        std::memcpy(&font, bytes.data(), std::min(bytes.size(), sizeof font));
        fonts.SetUserFont(font);
        break;
      }
      case 16: {
        // Read before the second Int so the slot always comes from the earlier four bytes.
        const int slot = in.Int();
        fonts.SetUserFontFromSlot(slot, in.Int());
        break;
      }
      case 17: fonts.MoveBy(in.Real(), in.Real()); break;
      case 18: {
        const int size = in.Byte() & 1, glyph = in.Int(), x = in.Int();
        fonts.DrawGlyph(size, glyph, x, in.Int());
        break;
      }
      case 19: {
        const int kind = in.Int(), x = in.Int(), top = in.Int();
        fonts.DrawBarLine(kind, x, top, in.Int());
        break;
      }
      case 20: {
        const int x = in.Int(), from = in.Int(), to = in.Int();
        fonts.DrawLedgerLines(x, from, to, in.Int());
        break;
      }
      case 21: {
        const int width = in.Int(), x = in.Int(), y0 = in.Int(), y1 = in.Int();
        fonts.DrawDashedThickVertical(width, x, y0, y1, in.Int());
        break;
      }
      case 22: {
        const int x = in.Int(), pos = in.Int(), size = in.Int(), head = in.Int(), span = in.Int();
        fonts.DrawStemUp(x, pos, size, head, span, in.Int(), in.Int());
        break;
      }
      case 23: {
        // A slur fitted over any points, then drawn.
        std::vector<kvt::TDcPoint> points(in.Byte() % 8);
        // Inside braces the two reads are evaluated left to right, x and then y.
        for (kvt::TDcPoint& p : points) p = {in.Int(), in.Int()};
        const int height = in.Int(), direction = in.Int();
        kvt::TCubicCurve curve;
        curve.FitOver(points, height, direction, in.Int());
        curve.YAtX(in.Int());
        fonts.DrawSlurCurve(curve, in.Byte() & 1, in.Byte() & 1);
        break;
      }
      default: {
        const int sx = in.Int(), sy = in.Int(), cx = in.Int(), cy = in.Int(), ex = in.Int();
        fonts.DrawSlurCurve(kvt::TQuadCurve(sx, sy, cx, cy, ex, in.Int()), in.Byte() & 1,
                            in.Byte() & 1);
        break;
      }
    }
  }
  // Whatever state the steps left, an open path included, goes through reading the current point
  // and ending the drawing.
  int x = 0;
  float position = 0;
  fonts.GetCurrentPoint(x, position);
  fonts.EndDrawing();
  return 0;
}
