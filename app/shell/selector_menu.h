#pragma once
// TKVTMenuSelector: one selector menu, built from its selector score (owned). Each entry of
// the score (selector_entries.h) is an item whose id is its staff's 1-based index; a "---"
// staff is a separator; the first item of every group after the first starts a new column.
// Each entry's staff is laid out alone once, at half the screen's width, and drawn on a
// recording context to measure the rendering the menu shows: its staff band (the boundaries)
// widened to whatever is drawn beyond it, such as texts above the staff. Drawing lays the
// staff out again in the rendering column.
//
// The title (the score's song title) is the menu's text; '&' before a character makes that
// character the selector's accelerator ("&&" is a plain '&').
//
// User objects in the score are drawn by their plug-ins when a host is given, which they see
// as the target "selector"; the host must outlive the selector.
//
// Needs a QGuiApplication (the music font is measured on the screen); UI thread only.

#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "draw/staff_color_handles.h"
#include "platform/qt_text_measure.h"

class QColor;
class QPainter;

namespace kvt {

class IFontCatalog;
class TMusicFonts;
class TMusicScore;
class TMusicStaff;
class TScoreDrawInfo;
class TScreenContextFactory;
class TUserObjectHost;

struct TSelectorMenuItem {
  int id = 0;  // the staff's 1-based index; 0 for a separator
  std::u16string text;
  int group = 0;           // the column's group, 0-based
  bool newColumn = false;  // the first item of a group after the first
  int renderWidth = 0;     // the staff's drawn width in pixels
  int height = 0;          // the rendering's height in pixels
  int top = 0;             // from the rendering's top to the top of the staff's band
};

class TKVTMenuSelector {
public:
  explicit TKVTMenuSelector(std::unique_ptr<TMusicScore> score,
                            TUserObjectHost* userObjects = nullptr);
  ~TKVTMenuSelector();
  TKVTMenuSelector(const TKVTMenuSelector&) = delete;
  TKVTMenuSelector& operator=(const TKVTMenuSelector&) = delete;

  const TMusicScore& Score() const { return *score; }
  const std::u16string& Title() const { return title; }
  // The character after the title's '&', 0 without one.
  char16_t Accelerator() const { return accelerator; }
  const std::vector<TSelectorMenuItem>& Items() const { return items; }
  // The widest rendering of a group's staves; 0 outside the groups.
  int GroupRenderWidth(int group) const;

  // The staff of a 1-based menu index; null for 0 and outside the score.
  const TMusicStaff* GetChoiceStaff(int index) const;
  // The staves outside the hidden group (separators included), the 1-based index of the first
  // of them (0 without one), and of the hidden group's first staff (0 without one).
  int GetChoiceCount() const { return choiceCount; }
  int GetFirstChoiceIndex() const { return firstChoice; }
  int GetFirstHiddenIndex() const { return firstHidden; }
  // Fewer than two choices: the choice is inserted without showing the menu.
  bool IsSingleChoice() const { return choiceCount < 2; }

  // Draws the item's staff into `area` (a rendering's height, vertically centred) in `ink` on
  // `paper`: the staff colours 0, 4 and 5 become the ink, 2 and 3 the paper. The drawing is
  // clipped to `room` (the area when empty): a screen font that draws a text a little wider
  // than it was measured still shows it whole.
  void DrawStaff(QPainter& painter, const TSelectorMenuItem& item, const QRect& area,
                 const QColor& ink, const QColor& paper, const QRect& room = QRect());

private:
  // Lays the staff (0-based) out alone in `width`.
  void LayOut(int staff, int width);
  // Lays the item's staff out and measures what it draws.
  void Measure(TSelectorMenuItem& item, int width);

  std::unique_ptr<TMusicScore> score;
  std::unique_ptr<TScreenContextFactory> screens;
  std::unique_ptr<IFontCatalog> catalog;
  TQtTextMeasure textMeasure;
  TStaffColorHandles colors;
  std::unique_ptr<TMusicFonts> fonts;
  std::unique_ptr<TScoreDrawInfo> layout;
  std::u16string title;
  char16_t accelerator = 0;
  std::vector<TSelectorMenuItem> items;
  std::vector<int> groupWidths;
  int choiceCount = 0;
  int firstChoice = 0;
  int firstHidden = 0;
};

}  // namespace kvt
