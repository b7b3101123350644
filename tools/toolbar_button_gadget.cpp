/*
 * Draws a flat toolbar button from a loaded picture and turns left clicks on it into posted
 * commands; a thin etched separator widget is defined here as well. The picture is loaded once per
 * glyph. Four cached cells are then built at the screen's pixel ratio: normal, embossed for
 * disabled, and dithered for indeterminate and checked. The cells are rebuilt when the ratio, the
 * glyph size or the palette changes. Mouse press, move and release track one press, so only a
 * release inside the button activates it. The enabler carries the command table's enabled, check
 * and glyph answers back into the button.
 */
#include "tools/toolbar_button_gadget.h"

#include "tools/command_table.h"
#include "tools/kv_app_base.h"
#include "tools/system_colors.h"
#include "tools/tool_tip.h"
#include "tools/ui_border.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <vector>

namespace kvt {

namespace {

// The gadgets of the button's window around it, in their order there.
std::vector<TToolbarButtonGadget*> ExclusiveGroup(TToolbarButtonGadget& button) {
  // Collects the unbroken run of exclusive buttons among the parent's children that contains this
  // one. Any other widget restarts the run before this button is reached and ends it after.
  // Children that are not widgets are skipped without breaking the run. Example: children A
  // (exclusive), B (plain), C, D (this) and E (exclusive), then F (plain), give C, D, E.
  std::vector<TToolbarButtonGadget*> group;
  QWidget* parent = button.parentWidget();
  // Without a parent the group is the button alone.
  if (parent == nullptr) return {&button};
  bool passed = false;
  for (QObject* child : parent->children()) {
    auto* gadget = qobject_cast<QWidget*>(child);
    if (gadget == nullptr) continue;
    auto* other = dynamic_cast<TToolbarButtonGadget*>(gadget);
    if (other == nullptr || other->Type() != TToolbarButtonGadget::Exclusive) {
      if (passed) break;
      group.clear();  // the run before ours ended
      continue;
    }
    group.push_back(other);
    if (other == &button) passed = true;
  }
  return group;
}

// The embossed look of a disabled glyph: its non-face pixels as a mask, drawn in the highlight
// colour one pixel right and down, then in the shadow colour. The mask is as large as the
// glyph, so a glyph of any size keeps its whole shape.
QImage Embossed(const QImage& glyph, const TSystemColors& colors) {
  QImage mask(glyph.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  const QRgb face = colors.btnFace.rgb();
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x) {
      const QRgb p = glyph.pixel(x, y);
      // Alpha is masked off before comparing, so a face-coloured pixel counts as background
      // whatever its opacity.
      if (qAlpha(p) > 0 && (p & 0xFFFFFF) != (face & 0xFFFFFF)) mask.setPixel(x, y, 0xFF000000);
    }
  auto tinted = [&](const QColor& color) {
    QImage t = mask;
    QPainter p(&t);
    // SourceIn keeps the mask's alpha and replaces its colour, so each tinted copy is the glyph's
    // shape in one flat colour.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(t.rect(), color);
    return t;
  };
  QImage cell(glyph.size(), QImage::Format_ARGB32_Premultiplied);
  cell.fill(Qt::transparent);
  QPainter p(&cell);
  // The shadow is drawn over the offset highlight, so the highlight shows only along the lower
  // right edges.
  p.drawImage(1, 1, tinted(colors.btnHighlight));
  p.drawImage(0, 0, tinted(colors.btnShadow));
  return cell;
}

// The indeterminate and checked looks: the face overlaid with a highlight-coloured half-dot
// pattern, and the glyph drawn unchanged on top.
QImage OverDither(const QImage& glyph, const TSystemColors& colors) {
  QImage cell(glyph.size(), QImage::Format_ARGB32_Premultiplied);
  QPainter p(&cell);
  p.fillRect(cell.rect(), colors.btnFace);
  p.fillRect(cell.rect(), QBrush(colors.btnHighlight, Qt::Dense4Pattern));
  p.drawImage(0, 0, glyph);
  return cell;
}

}  // namespace

TToolbarButtonGadget::TToolbarButtonGadget(const TGlyphResource& glyph, int32_t commandId,
                                           TType type, bool enabled, int state, TGlyphLoader loader,
                                           QWidget* parent)
    : QWidget(parent),
      glyphResource(glyph),
      commandId(commandId),
      type(type),
      state(state),
      loader(std::move(loader)) {
  setEnabled(enabled);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
}

TCommandTable& TToolbarButtonGadget::Table() const {
  // Falls back to the application's command table while no target is set.
  if (target != nullptr) return *target;
  return GetKVAppBase()->Commands();
}

void TToolbarButtonGadget::SetState(int newState) {
  if (newState == state) return;
  // Only checking an exclusive button clears the others; unchecking one leaves its group with none
  // checked. Others are repainted later through update, this one at once.
  if (type == Exclusive && newState == kChecked)
    for (TToolbarButtonGadget* other : ExclusiveGroup(*this))
      if (other != this && other->state == kChecked) {
        other->state = kUnchecked;
        other->update();
      }
  state = newState;
  repaint();
}

void TToolbarButtonGadget::SetGlyph(const TGlyphResource& glyph) {
  if (glyph == glyphResource) return;
  glyphResource = glyph;
  // Clearing the flag makes the next LoadPicture call the loader again for the new resource.
  pictureLoaded = false;
  DropGlyph();
  // The glyph's width follows the picture's proportions, so the layout must ask for the size hint
  // again.
  updateGeometry();
  update();
}

void TToolbarButtonGadget::SetButtonSize(int pixels) {
  if (pixels == buttonSize) return;
  buttonSize = pixels;
  // The dropped cells are rebuilt at the new height by Cell on the next paint.
  DropGlyph();
  updateGeometry();
}

void TToolbarButtonGadget::DropGlyph() {
  for (QImage& cell : cells) cell = QImage();
}

void TToolbarButtonGadget::LoadPicture() {
  if (pictureLoaded) return;
  // Set before loading, so an empty or refused picture is not asked for again until SetGlyph.
  pictureLoaded = true;
  picture = loader ? loader(glyphResource) : QImage();
  // Glyphs can be the user's own pictures: refuse what no button could show.
  if (picture.width() > kMaxGlyphPicture || picture.height() > kMaxGlyphPicture) picture = QImage();
}

// Example: a 32×16 picture with button size 20 gives 40×20. With button size 0, a 48×48 picture at
// pixel ratio 2 gives 24×24. Without a picture the result is the button size squared off, never
// under 2.
QSize TToolbarButtonGadget::GlyphSize() const {
  const_cast<TToolbarButtonGadget*>(this)->LoadPicture();
  if (picture.isNull()) return {std::max(buttonSize, 2), std::max(buttonSize, 2)};
  // A picture drawn for a finer screen counts by its size on the screen.
  const int ownHeight = static_cast<int>(picture.deviceIndependentSize().height());
  const int height = std::max(buttonSize > 0 ? buttonSize : ownHeight, 2);
  const int width = std::max(
      static_cast<int>(static_cast<int64_t>(picture.width()) * height / picture.height()), 2);
  return {width, height};
}

void TToolbarButtonGadget::BuildCells() {
  LoadPicture();
  const QSize size = GlyphSize();
  if (picture.isNull()) return;
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  // The cells hold the screen's own pixels, so that a picture drawn for a finer screen stays
  // sharp there.
  const qreal ratio = devicePixelRatioF();
  // Scaled to size times ratio in device pixels, ignoring aspect because GlyphSize already fixed
  // the proportions. Example: 24×24 at ratio 2 gives 48×48-pixel cells.
  const QImage scaled = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            .scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  cells[0] = scaled;
  cells[1] = Embossed(scaled, colors);
  cells[2] = OverDither(scaled, colors);
  cells[3] = OverDither(scaled, colors);
  // With the ratio set, the painter draws each cell at its logical size.
  for (QImage& cell : cells) cell.setDevicePixelRatio(ratio);
}

const QImage& TToolbarButtonGadget::Cell(int index) {
  // Rebuilds when the cells are missing, the window's pixel ratio differs from theirs, or the
  // glyph size changed. Without a picture the cells stay null, so this test reruns on every call
  // and a null image is returned.
  if (cells[0].isNull() || cells[0].devicePixelRatio() != devicePixelRatioF() ||
      cells[0].deviceIndependentSize().toSize() != GlyphSize())
    BuildCells();
  // Out-of-range indices are clamped to 0..3.
  return cells[std::clamp(index, 0, 3)];
}

int TToolbarButtonGadget::ArrowRoom() const {
  // Example: glyph height 16 gives (16 + 4) / 6 + 3 = 6 pixels.
  return type == DropDown ? (GlyphSize().height() + 4) / 6 + 3 : 0;
}

int TToolbarButtonGadget::CurrentCell() const {
  // Disabled wins over every state, and indeterminate wins over checked. A checked button under
  // the mouse shows its normal cell inside its sunken border.
  if (!isEnabled()) return 1;
  if (state == kIndeterminate) return 2;
  if (state == kChecked && !hot) return 3;
  return 0;
}

// Two pixels of margin on each side. Example: a 16×16 drop-down glyph gives 26×20.
QSize TToolbarButtonGadget::sizeHint() const { return GlyphSize() + QSize(4 + ArrowRoom(), 4); }

void TToolbarButtonGadget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  painter.fillRect(rect(), colors.btnFace);
  // A border is drawn only when hovered and enabled, or when checked. It is sunken when pressed or
  // checked, and raised when merely hovered.
  if ((hot && isEnabled()) || state == kChecked) {
    const bool sunken = pressed || state == kChecked;
    TUIBorder::FromEdges(rect(), sunken ? TUIBorder::SunkenOuter : TUIBorder::RaisedOuter, 0)
        .Paint(painter, colors);
  }
  const QImage& cell = Cell(CurrentCell());
  if (!cell.isNull()) {
    // Left of the drop-down arrow, so that the glyph never runs under it.
    const QSize shown = cell.deviceIndependentSize().toSize();
    QPoint at((width() - ArrowRoom() - shown.width()) / 2, (height() - shown.height()) / 2);
    // The pressed glyph shifts one pixel right and down.
    if (pressed) at += QPoint(1, 1);
    painter.drawImage(at, cell);
  }
  if (type == DropDown && isEnabled()) {
    // Example: height 24 gives size 7. The triangle runs from (right − 7, bottom − 3) to (right,
    // bottom − 3), with its point at (right − 3, bottom).
    const int size = height() / 6 + 3;
    const QColor color = hot || pressed || state == kChecked ? colors.btnText : colors.btnShadow;
    const int right = width() - 2, bottom = height() - 2;
    QPolygon triangle;
    triangle << QPoint(right - size, bottom - size / 2) << QPoint(right, bottom - size / 2)
             << QPoint(right - size / 2, bottom);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(triangle);
  }
}

void TToolbarButtonGadget::BeginPressed() {
  pressed = true;
  repaint();
}

void TToolbarButtonGadget::CancelPressed() {
  pressed = false;
  repaint();
}

void TToolbarButtonGadget::mousePressEvent(QMouseEvent* event) {
  HideAppToolTip();  // a button press ends a showing tip
  // Other buttons, and presses on a disabled button, get QWidget's default handling and start no
  // press.
  if (event->button() != Qt::LeftButton || !isEnabled()) {
    QWidget::mousePressEvent(event);
    return;
  }
  tracking = true;
  BeginPressed();
}

void TToolbarButtonGadget::mouseMoveEvent(QMouseEvent* event) {
  if (!tracking) return;
  // While the left button is held, leaving the button clears the pressed look and coming back
  // restores it.
  const bool inside = rect().contains(event->position().toPoint());
  if (inside && !pressed) BeginPressed();
  if (!inside && pressed) CancelPressed();
}

void TToolbarButtonGadget::mouseReleaseEvent(QMouseEvent* event) {
  // Releases of other buttons leave tracking on.
  if (event->button() != Qt::LeftButton || !tracking) return;
  tracking = false;
  // Only a release inside while pressed activates; otherwise the pressed look is just cleared.
  if (pressed && rect().contains(event->position().toPoint()))
    Activate();
  else if (pressed)
    CancelPressed();
}

void TToolbarButtonGadget::Activate() {
  // An exclusive click only ever checks. A toggle flips between checked and unchecked, so an
  // indeterminate toggle becomes checked.
  if (type == Exclusive && state != kChecked) SetState(kChecked);
  if (type == Toggle) SetState(state == kChecked ? kUnchecked : kChecked);
  // The pressed look is cleared before the command is posted.
  CancelPressed();
  Table().Post(commandId);
}

void TToolbarButtonGadget::enterEvent(QEnterEvent*) {
  hot = true;
  repaint();
  // The tip is handed the button's screen rectangle and text only when a tip window exists and
  // text is set.
  if (TToolTip* tip = AppToolTip(); tip != nullptr && !tipText.isEmpty()) {
    tip->SetTool(QRect(mapToGlobal(QPoint(0, 0)), size()));
    tip->SetText(tipText.toStdU16String());
  }
  // The sink gets the command id with true on enter and false on leave.
  if (hintSink) hintSink(commandId, true);
}

void TToolbarButtonGadget::leaveEvent(QEvent*) {
  hot = false;
  repaint();
  // Hidden only while the tip still shows this button's text, so a tip already taken over by
  // another button stays up.
  if (TToolTip* tip = AppToolTip(); tip != nullptr && !tipText.isEmpty() &&
                                    tip->Text() == tipText.toStdU16String())
    tip->Hide();
  if (hintSink) hintSink(commandId, false);
}

void TToolbarButtonGadget::changeEvent(QEvent* event) {
  // New system colours: the cells are made again in them.
  if (event->type() == QEvent::PaletteChange) DropGlyph();
  QWidget::changeEvent(event);
}

void TToolbarButtonGadget::Refresh() {
  // The enabler lives for this call only; whatever the table sets on it is passed straight to this
  // button.
  TToolButtonGadgetEnabler enabler(*this);
  Table().Enable(enabler);
}

TToolButtonGadgetEnabler::TToolButtonGadgetEnabler(TToolbarButtonGadget& gadget)
    : TCommandEnabler(gadget.CommandId()), gadget(gadget) {}

void TToolButtonGadgetEnabler::Enable(bool on) {
  TCommandEnabler::Enable(on);
  // Compared first so setEnabled runs only on a real change.
  if (gadget.isEnabled() != on) gadget.setEnabled(on);
}

void TToolButtonGadgetEnabler::SetCheck(int state) {
  TCommandEnabler::SetCheck(state);
  gadget.SetState(*check);
}

void TToolButtonGadgetEnabler::SetGlyph(const TGlyphResource& glyph) {
  TCommandEnabler::SetGlyph(glyph);
  gadget.SetGlyph(glyph);
}

TKVToolbarSeparatorGadget::TKVToolbarSeparatorGadget(QWidget* parent) : QWidget(parent) {}

void TKVToolbarSeparatorGadget::SetHorizontalLine(bool on) {
  if (on == horizontalLine) return;
  horizontalLine = on;
  update();
}

void TKVToolbarSeparatorGadget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  // An etched line: shadow, then highlight beside it.
  if (horizontalLine) {
    // Example: height 6 gives y = 2, so the shadow is row 2 and the highlight row 3.
    const int y = height() / 2 - 1;
    painter.fillRect(0, y, width(), 1, colors.btnShadow);
    painter.fillRect(0, y + 1, width(), 1, colors.btnHighlight);
  } else {
    const int x = width() / 2 - 1;
    painter.fillRect(x, 0, 1, height(), colors.btnShadow);
    painter.fillRect(x + 1, 0, 1, height(), colors.btnHighlight);
  }
}

}  // namespace kvt
