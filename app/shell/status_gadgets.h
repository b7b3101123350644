#pragma once
// The status bar's own gadgets: a text field a given number of characters wide (the play time
// with its progress band, the staff information, the alert indicator) and an image field (the
// state image); both hand mouse presses to the bar. The pictures of the state images and of the
// window tabs are drawn here. UI thread only.

#include <QColor>
#include <QIcon>
#include <QString>
#include <QWidget>
#include <functional>

namespace kvt {

// A press in a gadget: the button and the x in the gadget's coordinates.
using TGadgetPress = std::function<void(Qt::MouseButton button, QPoint at)>;

class TStatusTextGadget : public QWidget {
public:
  TStatusTextGadget(int id, int widthChars, QWidget* parent);

  int Id() const { return id; }
  const QString& Text() const { return text; }
  // Repaints only on a change.
  void SetText(const QString& text);
  // The first percent of the width shows as a band in the highlight colour with the text over
  // it in black or white, whichever reads better (the play progress); 0 for none.
  void SetProgress(int percent);
  int Progress() const { return progress; }
  // The highlighted look (the alert indicator's).
  void SetHighlighted(bool on);
  bool IsHighlighted() const { return highlighted; }
  void OnPress(TGadgetPress handler) { press = std::move(handler); }

  QSize sizeHint() const override;

protected:
  // With developers' diagnostics on (debug_log.h), a new text drawn is also written there.
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  int id;
  int widthChars;
  QString text;
  QString painted;  // the text last drawn, for the developers' trace
  int progress = 0;
  bool highlighted = false;
  TGadgetPress press;
};

class TStatusImageGadget : public QWidget {
public:
  TStatusImageGadget(int id, int image, QWidget* parent);

  int Id() const { return id; }
  int Image() const { return image; }
  void SetImage(int index);
  void OnPress(TGadgetPress handler) { press = std::move(handler); }

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

private:
  int id;
  int image;
  TGadgetPress press;
};

// Black or white, whichever reads better on the background (the larger luminance contrast).
QColor ReadableOn(const QColor& background);

// The state image `index` (status_texts.h) drawn into `rect`; the blank one draws nothing.
void PaintStateImage(QPainter& painter, const QRect& rect, int index);
// The window tabs' image `index` (status_texts.h), 12 pixels wide; a null icon for -1.
QIcon TabImageIcon(int index);

}  // namespace kvt
