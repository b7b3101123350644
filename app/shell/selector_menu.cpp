/*
 * Turns a selector score into menu items drawn from its staves. The constructor builds fonts and a
 * view-mode layout for the owned score and counts the chosen and hidden staves. It measures each
 * non-separator row by laying out its staff and drawing it into a recording context. DrawStaff
 * lays out the item's staff again and paints it with the given ink and paper. Every item shares
 * one layout, so each measure or draw first lays out its own staff.
 */
#include "app/shell/selector_menu.h"

#include <QColor>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <algorithm>

#include "app/editor/selector_entries.h"
#include "draw/layout/fonts_sizing_scope.h"
#include "draw/layout/score_draw_info.h"
#include "draw/music_fonts.h"
#include "draw/recording_context.h"
#include "draw/user_object_draw_host.h"
#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"
#include "platform/qpainter_context.h"
#include "platform/qt_font_catalog.h"
#include "platform/qt_text_measure.h"

namespace kvt {

namespace {

// The width a staff is laid out in: half the screen's.
int HalfScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Half the primary screen's width, 640 without a screen, never below 200; a 1920-pixel screen
  // gives 960.
  return std::max(200, screen != nullptr ? screen->geometry().width() / 2 : 640);
}

// The character after the first single '&': "&File" gives 'F', "A&&B" gives 0, and a trailing '&'
// is ignored.
char16_t AcceleratorOf(std::u16string_view title) {
  for (size_t i = 0; i + 1 < title.size(); ++i) {
    if (title[i] != u'&') continue;
    if (title[i + 1] != u'&') return title[i + 1];
    ++i;  // "&&" is a plain '&'
  }
  return 0;
}

TColorRef ColorRefOf(const QColor& color) {
  return MakeColorRef(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                      static_cast<uint8_t>(color.blue()));
}

}  // namespace

TKVTMenuSelector::TKVTMenuSelector(std::unique_ptr<TMusicScore> owned,
                                   TUserObjectHost* userObjects)
    : score(std::move(owned)),
      screens(std::make_unique<TQtScreenContextFactory>()),
      catalog(std::make_unique<TQtFontCatalog>()) {
  title = score->GetSongInfo().Get(kSongTitle);
  accelerator = AcceleratorOf(title);
  fonts = std::make_unique<TMusicFonts>(score->GetFonts(), colors, score->GetZoom(), *screens,
                                        *catalog);
  layout = std::make_unique<TScoreDrawInfo>(*score, *fonts, kDrawModeView);
  layout->SetSelectorPicture(true);
  if (userObjects != nullptr) layout->SetUserObjectHost(UserObjectDrawHostOf(*userObjects));

  for (int i = 0; i < score->GetStaffCount(); ++i) {
    if (score->GetStaff(i)->GetGroup() == kSelectorHiddenGroup) {
      // firstHidden and firstChoice are 1-based staff numbers, where 0 means none was found.
      if (firstHidden == 0) firstHidden = i + 1;
    } else {
      if (firstChoice == 0) firstChoice = i + 1;
      ++choiceCount;
    }
  }
  const int width = HalfScreenWidth();
  int lastGroup = 0;
  for (const TSelectorRow& row : SelectorRows(*score)) {
    TSelectorMenuItem item;
    item.group = row.group;
    // A new column begins whenever a row's group differs from the previous row's; lastGroup starts
    // at 0.
    item.newColumn = row.group != lastGroup;
    lastGroup = row.group;
    if (!row.separator) {
      // Item ids are 1-based staff numbers; separators keep the item's default id and are not
      // measured.
      item.id = row.staff + 1;
      item.text = row.text;
      Measure(item, width);
    }
    if (static_cast<int>(groupWidths.size()) <= row.group)
      groupWidths.resize(static_cast<size_t>(row.group) + 1, 0);
    // Each group's width is the widest renderWidth among its rows.
    groupWidths[static_cast<size_t>(row.group)] =
        std::max(groupWidths[static_cast<size_t>(row.group)], item.renderWidth);
    items.push_back(std::move(item));
  }
}

TKVTMenuSelector::~TKVTMenuSelector() {
  // The layout refers to the fonts, both to the score.
  layout.reset();
  fonts.reset();
}

int TKVTMenuSelector::GroupRenderWidth(int group) const {
  return group >= 0 && group < static_cast<int>(groupWidths.size())
             ? groupWidths[static_cast<size_t>(group)]
             : 0;
}

const TMusicStaff* TKVTMenuSelector::GetChoiceStaff(int index) const {
  // The index is 1-based like item ids; 0 or below gives null.
  return index > 0 ? score->GetStaff(index - 1) : nullptr;
}

void TKVTMenuSelector::LayOut(int staff, int width) {
  TFontsSizingScope sizing(*fonts);
  layout->StartWithStaff(staff);
  layout->Restack();
  // Positions are built only for the single laid-out staff, at the given width.
  if (TStaffDrawInfo* draw = layout->GetStaffDrawInfo(0)) draw->BuildPositions(0, width);
  layout->AlignStaves();
}

void TKVTMenuSelector::Measure(TSelectorMenuItem& item, int width) {
  LayOut(item.id - 1, width);
  const int band = layout->GetTotalHeight();
  TRecordingContext recording(kScreenDpi, kScreenDpi, &textMeasure);
  // The recording only collects the extents of what is drawn; the operations themselves are not
  // kept.
  recording.SetKeepOps(false);
  fonts->BeginDrawing(&recording, &recording);
  layout->Draw(width, 0, 0);
  fonts->EndDrawing();
  const TDcRect& drawn = recording.Extents();
  // Drawing that rises above the band shifts the item down. For example, band 40 and drawn top −6,
  // bottom 45 give top −6, bottom 46, item.top 6 and height 52.
  const int top = drawn.IsEmpty() ? 0 : std::min(0, drawn.top);
  const int bottom = drawn.IsEmpty() ? band : std::max(band, drawn.bottom + 1);
  item.top = -top;
  item.height = bottom - top;
  // The drawn width is clamped between the smaller of width and the layout's natural width, and
  // width itself.
  item.renderWidth = std::clamp(drawn.IsEmpty() ? 0 : drawn.right + 1,
                                std::min(width, layout->GetNaturalWidth()), width);
}

void TKVTMenuSelector::DrawStaff(QPainter& painter, const TSelectorMenuItem& item,
                                 const QRect& area, const QColor& ink, const QColor& paper,
                                 const QRect& room) {
  // Separators and ids outside the score's staves draw nothing.
  if (item.id <= 0 || item.id > score->GetStaffCount()) return;
  // The menu's ink and paper are written into the shared color table before each draw, so every
  // item follows the current menu colors.
  for (const int index : {0, 4, 5}) colors.SetColor(index, ColorRefOf(ink));
  for (const int index : {2, 3}) colors.SetColor(index, ColorRefOf(paper));
  LayOut(item.id - 1, std::max(1, area.width()));
  painter.save();
  // Clipped to `room` when it is given, else to the item's area.
  painter.setClipRect(room.isEmpty() ? area : room);
  {
    TQPainterContext dc(painter, kScreenDpi, kScreenDpi);
    fonts->BeginDrawing(&dc, &dc);
    // The staff is centred vertically and then moved down by item.top; area height 60 with height
    // 52 and top 6 puts it 4 + 6 = 10 pixels below the area's top.
    layout->Draw(area.right() + 1, area.left(),
                 area.top() + (area.height() - item.height) / 2 + item.top);
    fonts->EndDrawing();
  }
  painter.restore();
}

}  // namespace kvt
