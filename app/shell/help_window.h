#pragma once
// THelpWindow: the program's help window. It shows the manual's pages (help_topics.h) in a text
// browser: links between pages, Back, Forward and Contents; the keyboard reference page is made
// from the key tables when asked for. Its title is "Help - " and the title of the page shown,
// so a user (and a test) tells the pages apart.
//
// The application keeps one (TTarlowmedeApp::ShowHelpTopic); UI thread only.

#include <QWidget>

#include <string>

#include "app/shell/help_topics.h"

class QPushButton;
class QTextBrowser;

namespace kvt {

class THelpWindow final : public QWidget {
public:
  // The manual in `helpFolder` (HelpFolder gives it); the window is shown by the caller.
  explicit THelpWindow(std::string helpFolder, QWidget* parent = nullptr);

  // Shows the page that holds `anchor`, scrolled to it; the contents when no page holds it.
  void ShowAnchor(const std::string& anchor);
  // The same for a numbered topic; the contents topic shows the contents page from its top.
  void ShowTopic(int topic);

  QTextBrowser& Browser() { return *browser; }
  const THelpIndex& Index() const { return index; }
  const std::string& Folder() const { return folder; }
  // Whether the user closed the window since it was last shown (a window hidden only with the
  // dialog that owned it was not closed).
  bool IsClosed() const { return closed; }

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void UpdateTitle();

  std::string folder;
  THelpIndex index;
  QTextBrowser* browser;
  QPushButton* back;
  QPushButton* forward;
  bool closed = false;
};

}  // namespace kvt
