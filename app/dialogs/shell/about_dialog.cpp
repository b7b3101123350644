/*
 * Builds the About box as a column of labels above an OK button. The statistics label is added
 * only for dialog 528, and the minimum width is derived from the title's width in bold.
 */
#include "app/dialogs/shell/about_dialog.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <string>

#include "tools/message_box_service.h"

namespace kvt {

namespace {

constexpr char kAboutProgramName[] = "Tarlowmede Razadove";
constexpr char kAboutVersionText[] = "Version 2.75";

}  // namespace

// Formats into a 160-byte buffer that snprintf truncates rather than overruns. %.4lg keeps four
// significant digits, so a churn rate of 0.123456 shows as 0.1235 and 2.0 as 2.
std::string ScriptHostFiguresText(const TScriptHostFigures& figures) {
  char text[160];
  std::snprintf(text, sizeof text, "Memory Use:\t%dKB\nChurn Rate:\t%.4lg\nError Count:\t%d",
                figures.memoryKB, figures.churnRate, figures.errorCount);
  return text;
}

TAboutDlg::TAboutDlg(QWidget* parent, int32_t resourceId, const TScriptHostFigures& figures)
    : TKVTAppDialog(parent, resourceId) {
  setWindowTitle(QString::fromLatin1(kAboutProgramName));
  auto* layout = new QVBoxLayout(this);
  auto* name = new QLabel(QString::fromLatin1(kAboutProgramName), this);
  SetControlId(name, kNameId);
  layout->addWidget(name);
  auto* version = new QLabel(QString::fromLatin1(kAboutVersionText), this);
  SetControlId(version, kVersionId);
  layout->addWidget(version);
  if (resourceId == kAboutDlgId) {
    auto* statistics = new QLabel(QString::fromStdString(ScriptHostFiguresText(figures)), this);
    // Plain text, so the tabs and newlines are shown as they are and never read as markup.
    statistics->setTextFormat(Qt::PlainText);
    SetControlId(statistics, kStatisticsId);
    layout->addWidget(statistics);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  SetControlId(ok, IDOK);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { accept(); });
  layout->addWidget(buttons);
  ok->setDefault(true);
  ok->setFocus();
  // The box is narrower than its caption would be: the window manager would cut the caption
  // ("Tarlow...adove"). Room for it in a bold face, with the icon and the title buttons.
  QFont titleFont = font();
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  // For example, a title 200 pixels wide in a bold face 16 pixels tall asks for at least 200 + 128
  // = 328 pixels.
  setMinimumWidth(title.horizontalAdvance(windowTitle()) + 8 * title.height());
}

void ShowAboutBox(QWidget* parent, const TScriptHostFigures& figures) {
  TAboutDlg dialog(parent, kAboutDlgId, figures);
  dialog.exec();
}

}  // namespace kvt
