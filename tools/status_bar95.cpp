/*
 * Gives the frame a status bar with an etched top edge that sends each two-part hint either to the
 * visible application tooltip or to its own message line. StatusPart and TooltipPart both trim the
 * hint with Cut before splitting it on line feeds, so SetText and outside callers get the same
 * parts. The separator gadget draws a matching etched vertical line in the gaps between gadgets.
 */
#include "tools/status_bar95.h"

#include "tools/kv_app_base.h"
#include "tools/system_colors.h"
#include "tools/tool_tip.h"
#include "utils/debug_log.h"

#include <QPainter>

namespace kvt {

namespace {

// The first limit characters, never half of a surrogate pair.
QString Cut(const QString& text, int limit) {
  if (text.size() <= limit) return text;
  int end = limit;
  // Example: with limit 199 and a surrogate pair at indices 198 and 199, index 198 is a high
  // surrogate, so 198 characters are kept and the pair stays whole.
  if (text.at(end - 1).isHighSurrogate()) --end;
  return text.left(end);
}

}  // namespace

TStatusBar95::TStatusBar95(QWidget* parent) : QStatusBar(parent) {
  // The grip hides itself while the frame is maximised.
  setSizeGripEnabled(true);
}

void TStatusBar95::Insert(QWidget* gadget, int stretch) { addPermanentWidget(gadget, stretch); }

QString TStatusBar95::StatusPart(const QString& hint) {
  const QString text = Cut(hint, kStatusTextLimit);
  const int feed = text.indexOf('\n');
  return feed < 0 ? text : text.left(feed);
}

QString TStatusBar95::TooltipPart(const QString& hint) {
  const QString text = Cut(hint, kStatusTextLimit);
  const int feed = text.indexOf('\n');
  if (feed < 0) return text;
  const int second = text.indexOf('\n', feed + 1);
  // Only the second line is taken: "Open\nOpens a file\nmore" gives "Opens a file"; with a single
  // feed, the rest of the text after it is taken.
  return text.mid(feed + 1, second < 0 ? -1 : second - feed - 1);
}

void TStatusBar95::SetText(const QString& text) {
  if (text.isEmpty()) {
    HideAppToolTip();
    clearMessage();
    return;
  }
  TToolTip* tip = AppToolTip();
  if (tip != nullptr && tip->isVisible())
    tip->SetText(TooltipPart(text).toStdU16String());
  else
    showMessage(StatusPart(text));
}

void TStatusBar95::paintEvent(QPaintEvent* event) {
  QStatusBar::paintEvent(event);
  // The three-dimensional top edge.
  QPainter painter(this);
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  painter.fillRect(0, 0, width(), 1, colors.btnShadow);
  painter.fillRect(0, 1, width(), 1, colors.btnHighlight);
  // The comparison keeps repaints of an unchanged message from logging it again.
  if (IsDebugOutputEnabled() && currentMessage() != painted) {
    painted = currentMessage();
    DebugPrintf("status bar shows \"%s\"\n", painted.toUtf8().constData());
  }
}

TKVStatusSeparatorGadget::TKVStatusSeparatorGadget(int a, int b, QWidget* parent)
    : QWidget(parent), a(a), b(b) {}

QSize TKVStatusSeparatorGadget::sizeHint() const { return {a + b + 2, 16}; }

void TKVStatusSeparatorGadget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TSystemColors colors = TSystemColors::FromPalette(palette());
  painter.fillRect(EdgeX() - 1, 0, 1, height(), colors.btnShadow);
  painter.fillRect(EdgeX(), 0, 1, height(), colors.btnHighlight);
}

}  // namespace kvt
