#pragma once
// TKVTMDIClient: the main frame's MDI area. Where no score window covers it, it shows the
// program's version ("Version 2.75") at its bottom-right corner, 10 pixels in, right-aligned
// on the base line, in the palette's light colour, or in the window text colour when the
// area's background is nearly white (every component above 224), so that it stays readable.
//
// UI thread only.

#include <QColor>
#include <QMdiArea>
#include <QString>

class QPalette;

namespace kvt {

// "Version " and the product version.
QString VersionText();
// The colour the version is written in on a background of `workspace`.
QColor VersionTextColor(const QColor& workspace, const QPalette& palette);

class TKVTMDIClient final : public QMdiArea {
public:
  explicit TKVTMDIClient(QWidget* parent);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace kvt
