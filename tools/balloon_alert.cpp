/*
 * Shows a frameless tool-tip window that points at a spot of an anchor window, with an optional
 * icon and bold title above a word-wrapped body. Show sizes the body with BalloonTextWidth and
 * places the window with BalloonPlace. It then starts the time-out and, with hide-on-input, a
 * program-wide event filter; Hide undoes each of these. The guarded anchor pointer is the shown
 * state: IsShowing tests it and Hide clears it. The timer, the anchor's destruction, the filter
 * and a click all end in Hide.
 */
#include "tools/balloon_alert.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <climits>

#include "tools/command_table.h"
#include "tools/kv_app_base.h"

namespace kvt {

namespace {

QString FromUtf8(std::string_view text) {
  // Invalid UTF-8 becomes the replacement character in the conversion.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStyle::StandardPixmap IconPixmap(int icon) {
  switch (icon) {
    case TBalloonAlert::kIconWarning: return QStyle::SP_MessageBoxWarning;
    case TBalloonAlert::kIconError: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
  }
}

}  // namespace

// QRect::bottom and right lie one pixel inside the edge, hence the +1s. Example: area 1920x1040 at
// the origin, tip (100, 1000), size 200x100: 900 fits above but 1100 passes 1040 below, so even
// without preferAbove the balloon goes above at y 900; x stays 100 within 0..1720. When neither
// side fits, preferAbove picks above, else below.
QPoint BalloonPlace(const QRect& available, QPoint tip, QSize size, bool preferAbove) {
  const int aboveY = tip.y() - size.height();
  const bool fitsAbove = aboveY >= available.top();
  const bool fitsBelow = tip.y() + size.height() <= available.bottom() + 1;
  const bool above = preferAbove ? fitsAbove || !fitsBelow : !fitsBelow && fitsAbove;
  QPoint at(tip.x(), above ? aboveY : tip.y());
  // With no known screen the area is empty and the spot is returned unclamped.
  if (available.isEmpty()) return at;
  // The max keeps the upper bound from dropping under the lower one, so a balloon wider or taller
  // than the area is pinned to its left or top edge.
  at.setX(std::clamp(at.x(), available.left(), std::max(available.left(),
                                                         available.right() + 1 - size.width())));
  at.setY(std::clamp(at.y(), available.top(), std::max(available.top(),
                                                        available.bottom() + 1 - size.height())));
  return at;
}

// Example: window 900, average character 7, screen 1920, margins 9 and 9: max(600, 210) is 600,
// under the cap of 1902, so 600. A character width of 0 counts as 1.
int BalloonTextWidth(int windowWidth, int screenWidth, int charWidth, const QMargins& margins) {
  int width = std::max(windowWidth * 2 / 3, kBalloonMinChars * std::max(1, charWidth));
  if (screenWidth > 0) width = std::min(width, screenWidth - margins.left() - margins.right());
  return std::max(1, width);
}

TBalloonAlert::TBalloonAlert(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
  // Showing the balloon leaves the keyboard focus where it is.
  setAttribute(Qt::WA_ShowWithoutActivating);
  iconLabel = new QLabel(this);
  title = new QLabel(this);
  body = new QLabel(this);
  for (QLabel* label : {title, body}) label->setTextFormat(Qt::PlainText);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  body->setWordWrap(true);
  auto* layout = new QGridLayout(this);
  layout->addWidget(iconLabel, 0, 0);
  layout->addWidget(title, 0, 1);
  layout->addWidget(body, 1, 0, 1, 2);
  timer.setSingleShot(true);
  // Single-shot, and Show restarts it, so each Show gets one full time-out.
  QObject::connect(&timer, &QTimer::timeout, this, [this] { Hide(); });
}

void TBalloonAlert::Show(QWidget* anchorWindow, int x, int y, std::string_view text, int icon,
                         std::string_view titleText, int commandId) {
  // Hiding first drops the previous anchor's destroyed connection, the timer and the filter, so
  // repeated Show calls never stack them; a Show that then returns early leaves nothing shown.
  Hide();
  if (!anchorWindow || anchorWindow->window()->isMinimized()) return;
  const QPoint tip = anchorWindow->mapToGlobal(QPoint(x, y));
  const QScreen* screen = QGuiApplication::screenAt(tip);
  if (screen == nullptr) screen = anchorWindow->screen();
  // With no screen found the empty rectangle gives BalloonTextWidth a screen width of 0, so the
  // text width has no cap.
  const QRect available = screen ? screen->availableGeometry() : QRect();
  const int widest =
      BalloonTextWidth(anchorWindow->window()->width(), available.width(),
                       body->fontMetrics().averageCharWidth(), layout()->contentsMargins());
  body->setMaximumWidth(widest);
  bool hasTitle = !titleText.empty();
  title->setText(hasTitle ? FromUtf8(titleText) : QString());
  // What the window system lists the balloon by.
  setWindowTitle(title->text());
  title->setVisible(hasTitle);
  // The icon shows only together with a title, and only for the three icon values; kIconNone and
  // any other number show none.
  bool hasIcon = hasTitle && icon >= kIconInformation && icon <= kIconError;
  iconLabel->setVisible(hasIcon);
  if (hasIcon) iconLabel->setPixmap(style()->standardIcon(IconPixmap(icon)).pixmap(16, 16));
  body->setText(FromUtf8(text));
  // A wrapping label on its own picks a narrow column for a short text; the text takes the
  // width it needs, up to the widest allowed, before it wraps.
  const QRect lines = body->fontMetrics().boundingRect(QRect(0, 0, widest, INT_MAX / 2),
                                                       Qt::TextWordWrap, body->text());
  body->setMinimumWidth(std::min(widest, lines.width()));
  anchor = anchorWindow;
  command = commandId;
  QObject::connect(anchorWindow, &QObject::destroyed, this, [this] { Hide(); });
  // The final size must be known before placing, since BalloonPlace keeps the whole window inside
  // the screen's area.
  adjustSize();
  move(BalloonPlace(available, tip, size(), preferAbove));
  show();
  if (timeout > 0) timer.start(timeout);
  // Watched only while shown: every event of the program passes the filter.
  if (hideOnInput) qApp->installEventFilter(this);
}

void TBalloonAlert::Hide() {
  timer.stop();
  if (anchor) QObject::disconnect(anchor, &QObject::destroyed, this, nullptr);
  anchor = nullptr;
  command = 0;
  // qApp may already be gone when the balloon is hidden during teardown.
  if (qApp) qApp->removeEventFilter(this);
  hide();
}

bool TBalloonAlert::eventFilter(QObject* watched, QEvent* event) {
  if (!IsShowing()) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    // A press on the balloon is its own click.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A press on the balloon or one of its labels is left for mousePressEvent, which needs the
    // balloon still shown to post its command.
    if (widget == nullptr || (widget != this && !isAncestorOf(widget))) Hide();
    return false;
  }
  if (event->type() == QEvent::KeyPress) {
    Hide();
    return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  }
  return false;
}

void TBalloonAlert::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!IsShowing()) return;
  // The command goes out only while the anchor lives, a command id was given and GetKVAppBase
  // returns an application.
  if (anchor && command != 0 && GetKVAppBase()) GetKVAppBase()->Commands().Post(command);
  Hide();
}

}  // namespace kvt
