#pragma once
// TKVTMDIClient: the main frame's MDI area. Where no score window covers it, it shows the
// program's version ("Version 2.75") at its bottom-right corner, 10 pixels in, right-aligned
// on the base line, in the palette's light colour, or in the window text colour when the
// area's background is nearly white (every component above 224), so that it stays readable.
//
// A window shown normally (restored from maximised, whichever way) that is too small to use,
// as one that was never shown normally is, takes a cascade place.
//
// UI thread only.

#include <QColor>
#include <QMdiArea>
#include <QRect>
#include <QSize>
#include <QString>

class QPalette;

namespace kvt {

// "Version " and the product version.
QString VersionText();
// The colour the version is written in on a background of `workspace`.
QColor VersionTextColor(const QColor& workspace, const QPalette& palette);

// The place of the index-th window of a cascade in an area of the given size: each one `step`
// lower and further right than the one before, three quarters of the area large (never below
// the smallest usable size), starting over when it would leave the area.
QRect CascadePlace(QSize area, int index, int step);

class TKVTMDIClient final : public QMdiArea {
public:
  explicit TKVTMDIClient(QWidget* parent);

  // Gives every window shown normally but too small to use a cascade place.
  void GiveUsableSizes();

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kvt
