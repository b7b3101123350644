#include "app/shell/toolbar_app_gadgets.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

#include "app/shell/selector_menu.h"
#include "draw/staff_color_handles.h"
#include "notation/items/notated_item.h"
#include "tools/system_colors.h"

namespace kvt {

namespace {

// The staff colour of item colour 1; item colours 1 to 7 are staff colours 9 to 15.
constexpr int kItemColorFirstStaffColor = 9;

}  // namespace

TKVTToolbarButtonGadget::TKVTToolbarButtonGadget(int32_t commandId, int32_t glyphId, TType type,
                                                 TGlyphLoader loader)
    : TToolbarButtonGadget(TGlyphResource{glyphId, QString()}, commandId, type, true, kUnchecked,
                           std::move(loader)) {}

void TKVTToolbarButtonGadget::contextMenuEvent(QContextMenuEvent* event) {
  if (CommandId() <= 0 || !commandPopup) {
    event->ignore();  // the toolbar's own context menu
    return;
  }
  event->accept();
  commandPopup(CommandId(), event->globalPos());
}

TKVTSelectorGadget::TKVTSelectorGadget(int32_t commandId, std::function<TKVTMenuSelector*()> menuOf,
                                       TGlyphLoader loader)
    : TKVTToolbarButtonGadget(
          commandId, menuOf() != nullptr ? commandId : 256,
          menuOf() != nullptr && !menuOf()->Items().empty() ? DropDown : Plain,
          [this, menuOf, loader = std::move(loader)](const TGlyphResource& glyph) {
            if (TKVTMenuSelector* menu = menuOf()) {
              const TSystemColors colors = TSystemColors::FromPalette(QGuiApplication::palette());
              QImage picture =
                  MenuPicture(*menu, colors.btnText, colors.btnFace, devicePixelRatioF());
              if (!picture.isNull()) return picture;
            }
            return loader(glyph);
          }) {}

QImage TKVTSelectorGadget::MenuPicture(TKVTMenuSelector& menu, const QColor& ink,
                                       const QColor& paper, qreal ratio) {
  const TSelectorMenuItem* first = nullptr;
  for (const TSelectorMenuItem& item : menu.Items()) {
    if (item.id == menu.GetFirstChoiceIndex() && item.id > 0) first = &item;
  }
  if (first == nullptr || first->renderWidth <= 0 || first->height <= 0) return QImage();
  // The button is at least 22/18 as wide as it is high; a margin of an eighth of the height on
  // either side keeps the rendering off the button's edges and a text that a screen font draws
  // a little wider than measured whole.
  const int margin = std::max(2, first->height / 8);
  const int width = std::max(first->renderWidth + 2 * margin, (first->height * 22 + 17) / 18);
  // Drawn in the screen's own pixels, so that it is as sharp as the rest at any scale.
  ratio = std::max<qreal>(ratio, 1);
  QImage image(QSize(width, first->height) * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(paper);
  QPainter painter(&image);
  menu.DrawStaff(painter, *first,
                 QRect((width - first->renderWidth) / 2, 0, first->renderWidth, first->height), ink,
                 paper, QRect(0, 0, width, first->height));
  painter.end();
  return image;
}

TKVTItemColorGadget::TKVTItemColorGadget(const TStaffColorHandles& colors, TGlyphLoader loader)
    : TKVTToolbarButtonGadget(289, 289, DropDown,
                              [this](const TGlyphResource& glyph) { return Recoloured(glyph); }),
      colors(colors),
      plainLoader(std::move(loader)) {}

void TKVTItemColorGadget::SetColorIndex(int index) {
  if (index == colorIndex) return;
  colorIndex = index;
  // A glyph of its own name per index makes the button load its picture again.
  SetGlyph(TGlyphResource{289, QStringLiteral("289:%1").arg(index)});
}

QImage TKVTItemColorGadget::Recoloured(const TGlyphResource& glyph) {
  QImage image = plainLoader(TGlyphResource{glyph.id, QString()});
  if (image.isNull()) return image;
  image = image.convertToFormat(QImage::Format_ARGB32);
  QColor swatch = TSystemColors::FromPalette(QGuiApplication::palette()).btnFace;
  if (colorIndex >= 1 && colorIndex < kItemColorCount) {
    const TColorRef ref = colors.GetColor(kItemColorFirstStaffColor + colorIndex - 1);
    swatch = QColor(RedOf(ref), GreenOf(ref), BlueOf(ref));
  }
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == kReferenceColor) line[x] = swatch.rgb();
    }
  }
  return image;
}

}  // namespace kvt
