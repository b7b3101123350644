#pragma once
// The application's toolbar gadgets:
// - TKVTToolbarButtonGadget: a command button whose glyph comes from the application's glyph
//   loader (the user's picture in the Config folder, else the built-in glyph). A right click
//   hands its command id and the click point to the command popup it was given.
// - TKVTSelectorGadget: the button of a selector command (256 to 271), its glyph the rendering
//   of the selector menu's first choice, at least 22/18 of the button size wide; without a
//   selector menu the glyph of command 256 and no drop-down arrow.
// - TKVTItemColorGadget: the item colour button (289), glyph 289 with its reference colour
//   (pure red) replaced by the highlight colour of its colour index (1 to 7) or, for any
//   other index, by the button face.
//
// UI thread only; the selector set and the colours outlive the gadgets.

#include <QColor>
#include <functional>

#include "tools/toolbar_button_gadget.h"

namespace kvt {

class TKVTMenuSelector;
class TStaffColorHandles;

using TCommandPopup = std::function<void(int32_t commandId, const QPoint& globalPos)>;

class TKVTToolbarButtonGadget : public TToolbarButtonGadget {
public:
  TKVTToolbarButtonGadget(int32_t commandId, int32_t glyphId, TType type, TGlyphLoader loader);
  void SetCommandPopup(TCommandPopup popup) { commandPopup = std::move(popup); }

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  TCommandPopup commandPopup;
};

class TKVTSelectorGadget final : public TKVTToolbarButtonGadget {
public:
  // menuOf: the selector's menu now, or null (asked again whenever the glyph is drawn anew,
  // since the selector menus are rebuilt when one is edited).
  TKVTSelectorGadget(int32_t commandId, std::function<TKVTMenuSelector*()> menuOf,
                     TGlyphLoader loader);
  // The selector menu's picture for a button: the first choice's rendering in `ink` on
  // `paper`, padded to at least 22 by 18, drawn at the screen's pixel ratio (its size on the
  // screen stays the same); null without a menu or choice.
  static QImage MenuPicture(TKVTMenuSelector& menu, const QColor& ink, const QColor& paper,
                            qreal ratio = 1);
};

class TKVTItemColorGadget final : public TKVTToolbarButtonGadget {
public:
  static constexpr QRgb kReferenceColor = 0xFFFF0000;

  TKVTItemColorGadget(const TStaffColorHandles& colors, TGlyphLoader loader);
  int ColorIndex() const { return colorIndex; }
  // Rebuilds the glyph when the index changes.
  void SetColorIndex(int index);

private:
  QImage Recoloured(const TGlyphResource& glyph);

  const TStaffColorHandles& colors;
  TGlyphLoader plainLoader;
  int colorIndex = -1;
};

}  // namespace kvt
