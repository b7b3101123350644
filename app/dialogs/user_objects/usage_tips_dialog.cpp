/*
 * Shows the tips one at a time over a borrowed TUsageTips and keeps the shown number in current.
 * Back and Next pass current through Step, so both wrap, and the info button reads the current
 * tip's help topic and hands it to the caller's openTopic. ShowUsageTips runs the dialog modally
 * and then reads Choice, whichever way it was closed. The tips are held by reference and must
 * outlive the dialog.
 */
#include "app/dialogs/user_objects/usage_tips_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvt {
namespace {

constexpr int kCmdUsageTips = 204;

}  // namespace

TUsageTipsDialog::TUsageTipsDialog(QWidget* parent, const TUsageTips& tips,
                                   const TUsageTipsChoice& start,
                                   std::function<void(const std::string&)> openTopic)
    : TKVTAppDialog(parent, kCmdUsageTips),
      tips(tips),
      openTopic(std::move(openTopic)),
      text(new QLabel(this)),
      showOnStartup(new QCheckBox(QStringLiteral("&Show on startup"), this)),
      moreInfo(new QPushButton(QStringLiteral("&Additional Information.."), this)) {
  setWindowTitle(QStringLiteral("Did you know?"));
  // A tip is plain text, whatever it holds.
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setMinimumWidth(360);
  text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  showOnStartup->setChecked(start.showOnStartup);
  auto* back = new QPushButton(QStringLiteral("< &Back"), this);
  auto* next = new QPushButton(QStringLiteral("&Next >"), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  SetControlId(text, kTipTextId);
  SetControlId(showOnStartup, kShowOnStartupId);
  SetControlId(back, kBackId);
  SetControlId(next, kNextId);
  SetControlId(moreInfo, kMoreInfoId);
  // The Close button carries IDCANCEL, and its rejected signal ends the dialog through reject.
  SetControlId(buttons->button(QDialogButtonBox::Close), IDCANCEL);
  // this->tips names the member, since the constructor's parameter of the same name is not
  // captured.
  connect(back, &QPushButton::clicked, this, [this] { ShowTip(this->tips.Step(current, -1)); });
  connect(next, &QPushButton::clicked, this, [this] { ShowTip(this->tips.Step(current, 1)); });
  connect(moreInfo, &QPushButton::clicked, this, [this] {
    const std::string topic = this->tips.Tip(current).helpTopic;
    // Nothing happens without a topic or without a callback; the button is hidden for tips lacking
    // a topic anyway.
    if (!topic.empty() && this->openTopic) this->openTopic(topic);
  });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });

  auto* box = new QGroupBox(QStringLiteral("Tip"), this);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(text);
  auto* row = new QHBoxLayout;
  row->addWidget(showOnStartup);
  row->addStretch();
  row->addWidget(moreInfo);
  row->addWidget(back);
  row->addWidget(next);
  row->addWidget(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(box);
  layout->addLayout(row);
  // An out-of-range start is mended by Step with delta 0: 0 or less opens the last tip, above the
  // count the first; with no tips Step gives 0, so the label stays empty and the info button
  // hidden.
  ShowTip(start.tip < 1 || start.tip > tips.Count() ? tips.Step(start.tip, 0) : start.tip);
}

void TUsageTipsDialog::ShowTip(int n) {
  current = n;
  const TUsageTip tip = tips.Tip(n);
  text->setText(QString::fromUtf8(tip.text.data(), static_cast<int>(tip.text.size())));
  // Re-evaluated on every tip change, so the info button follows the shown tip.
  moreInfo->setVisible(!tip.helpTopic.empty());
}

// Reads the live check box, so it is only valid while the dialog object exists.
TUsageTipsChoice TUsageTipsDialog::Choice() const { return {current, showOnStartup->isChecked()}; }

TUsageTipsChoice ShowUsageTips(QWidget* parent, const TUsageTips& tips,
                               const TUsageTipsChoice& start,
                               std::function<void(const std::string&)> openTopic) {
  // The exec result is ignored: the tip and check box are answered whether the user closed or
  // cancelled.
  TUsageTipsDialog dialog(parent, tips, start, std::move(openTopic));
  dialog.exec();
  return dialog.Choice();
}

}  // namespace kvt
