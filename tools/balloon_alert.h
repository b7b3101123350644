#pragma once
// TBalloonAlert: a balloon with an icon, a title and a text that points at a spot of an
// anchor window. It hides after its time-out (none when below 1 ms) or when clicked; a click
// on a balloon shown with a command id posts that command to the application's command table
// (it runs after the click, while the anchor still exists), then hides. Title and text are UTF-8
// shown as plain text, never as rich text. A balloon for a minimised anchor is not shown. The
// anchor must outlive a shown balloon; a destroyed anchor hides it.
// With hide-on-input (help balloons), a mouse press elsewhere or any key press hides a shown
// balloon; the press then goes on as usual, except Escape, which only hides it.

#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <string_view>

namespace kvt {

// Where a balloon of `size` pointing at `tip` stands (its left edge at the tip) within
// `available` (the screen's area without its panels): on the preferred side of the tip (above
// or below) when it fits there, else on the other; moved in as far as needed to stay inside.
QPoint BalloonPlace(const QRect& available, QPoint tip, QSize size, bool preferAbove);

// The widest a balloon's text runs before it wraps: two thirds of the anchor's top-level
// window (the anchor itself may be as narrow as one character), at least kBalloonMinChars
// average characters, and never wider than the screen (screenWidth 0: not known) less the
// balloon's margins.
inline constexpr int kBalloonMinChars = 30;
int BalloonTextWidth(int windowWidth, int screenWidth, int charWidth, const QMargins& margins);

class TBalloonAlert : public QWidget {
public:
  enum Icon { kIconNone = 0, kIconInformation = 1, kIconWarning = 2, kIconError = 3 };

  explicit TBalloonAlert(QWidget* parent = nullptr);

  void SetTimeout(int milliseconds) { timeout = milliseconds < 1 ? 0 : milliseconds; }
  void SetHideOnInput(bool on) { hideOnInput = on; }
  // Above the anchor's spot rather than below it (a status bar at the screen's bottom).
  void SetPreferAbove(bool on) { preferAbove = on; }
  bool IsShowing() const { return anchor != nullptr; }
  // x, y in the anchor's coordinates. A null or empty title shows none.
  void Show(QWidget* anchor, int x, int y, std::string_view text, int icon,
            std::string_view title = {}, int command = 0);
  void Hide();

  QString TitleText() const { return title->text(); }
  QString BodyText() const { return body->text(); }
  int Command() const { return command; }
  int MaxTextWidth() const { return body->maximumWidth(); }

protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<QWidget> anchor;
  int command = 0;
  int timeout = 0;
  bool hideOnInput = false;
  bool preferAbove = false;
  QTimer timer;
  QLabel* iconLabel;
  QLabel* title;
  QLabel* body;
};

}  // namespace kvt
