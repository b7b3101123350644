#pragma once
// "Did you know?": one usage tip at a time, as plain text under "Tip", with "Show on startup",
// "< &Back", "&Next >" (both wrapping around), "Close" and "&Additional Information..", which
// is shown only for a tip with a help topic and asks the caller to open that topic.

#include <functional>
#include <string>

#include "app/dialogs/base/app_dialog.h"
#include "app/dialogs/user_objects/usage_tips.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace kvt {

struct TUsageTipsChoice {
  int tip = 1;  // the tip shown (last)
  bool showOnStartup = false;
  bool operator==(const TUsageTipsChoice&) const = default;
};

class TUsageTipsDialog : public TKVTAppDialog {
public:
  static constexpr int32_t kTipTextId = 101;
  static constexpr int32_t kShowOnStartupId = 102;
  static constexpr int32_t kBackId = 103;
  static constexpr int32_t kNextId = 104;
  static constexpr int32_t kMoreInfoId = 105;

  TUsageTipsDialog(QWidget* parent, const TUsageTips& tips, const TUsageTipsChoice& start,
                   std::function<void(const std::string&)> openTopic);
  TUsageTipsChoice Choice() const;
  void ShowTip(int n);

private:
  const TUsageTips& tips;
  std::function<void(const std::string&)> openTopic;
  int current = 0;
  QLabel* text;
  QCheckBox* showOnStartup;
  QPushButton* moreInfo;
};

// Shows the dialog from start.tip; answers the tip shown last and the check box.
TUsageTipsChoice ShowUsageTips(QWidget* parent, const TUsageTips& tips,
                               const TUsageTipsChoice& start,
                               std::function<void(const std::string&)> openTopic);

}  // namespace kvt
