/*
 * Builds the manual's window: a text browser over the help folder, with Back, Forward and Contents
 * buttons above it and an index read once when the window is made. ShowTopic sends the contents
 * topic, and any topic of 0 or less, to the contents page; it sends every other topic to
 * ShowAnchor, which looks up the anchor's page and sets it as the browser's source. History
 * signals switch the buttons on and off, and each change of source sets the title again.
 */
#include "app/shell/help_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "app/shell/keyboard_reference.h"

namespace kvt {

namespace {

// The manual's browser: the keyboard reference comes from the key tables, every other page
// from its file.
class THelpPageBrowser final : public QTextBrowser {
public:
  // Keeps a reference to the window's index, not a copy; the window declares its index before the
  // browser, so the index is already read when this runs.
  THelpPageBrowser(const THelpIndex& index, QWidget* parent)
      : QTextBrowser(parent), index(index) {}

  QVariant loadResource(int type, const QUrl& name) override {
    // Only an HTML request for a local file with the keyboard reference's name is built here;
    // every other page and image goes to the stock loader.
    if (type == QTextDocument::HtmlResource && name.isLocalFile() &&
        name.fileName() == QLatin1String(kKeyboardReferencePage))
      return KeyboardReferenceHtml(index);
    return QTextBrowser::loadResource(type, name);
  }

private:
  const THelpIndex& index;
};

}  // namespace

THelpWindow::THelpWindow(std::string helpFolder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder(std::move(helpFolder)),
      index(THelpIndex::Read(folder)),
      browser(new THelpPageBrowser(index, this)),
      back(new QPushButton(QStringLiteral("&Back"), this)),
      forward(new QPushButton(QStringLiteral("&Forward"), this)) {
  auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
  back->setShortcut(QKeySequence(QKeySequence::Back));
  forward->setShortcut(QKeySequence(QKeySequence::Forward));
  // Both start off; the browser's backwardAvailable and forwardAvailable signals switch them on
  // once there is history.
  back->setEnabled(false);
  forward->setEnabled(false);
  // Links to outside sites open in the system browser, while links between the manual's pages stay
  // here.
  browser->setOpenExternalLinks(true);
  // Relative links, such as the keyboard reference's "page#anchor", are resolved against the
  // manual's folder.
  browser->setSearchPaths({QString::fromStdString(folder)});

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addWidget(contents);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser);

  connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
  connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
  connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(kHelpContentsTopic); });
  connect(browser, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
  connect(browser, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
  connect(browser, &QTextBrowser::sourceChanged, this, [this] { UpdateTitle(); });
  resize(720, 600);
  // Gives the plain "Help" title before any page is shown.
  UpdateTitle();
}

void THelpWindow::ShowAnchor(const std::string& anchor) {
  std::string page = index.PageOf(anchor);
  QUrl url = QUrl::fromLocalFile(
      QString::fromStdString(folder + "/" + (page.empty() ? kHelpContentsPage : page)));
  if (!page.empty()) url.setFragment(QString::fromStdString(anchor));
  browser->setSource(url);
}

void THelpWindow::ShowTopic(int topic) {
  // The contents topic, zero and negative topics skip the index lookup.
  if (topic == kHelpContentsTopic || topic <= 0) {
    browser->setSource(QUrl::fromLocalFile(
        QString::fromStdString(folder + "/" + kHelpContentsPage)));
    return;
  }
  ShowAnchor(HelpTopicAnchor(topic));
}

void THelpWindow::closeEvent(QCloseEvent* event) {
  // Set only when the window is really closed, so a window hidden with its owner still reads as
  // open.
  closed = true;
  QWidget::closeEvent(event);
}

void THelpWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes Help as it closes every other window of the program.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void THelpWindow::showEvent(QShowEvent* event) {
  // Each showing starts the window as not closed again.
  closed = false;
  QWidget::showEvent(event);
}

void THelpWindow::UpdateTitle() {
  const QString page = browser->documentTitle();
  setWindowTitle(page.isEmpty() ? QStringLiteral("Help") : QStringLiteral("Help - ") + page);
}

}  // namespace kvt
