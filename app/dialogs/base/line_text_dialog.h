#pragma once
// TLineTextDlg: a dialog that asks for one line of text: a labelled edit (101) of limited
// length, starting with the text given, and OK and Cancel. The dialogs that name something
// (a toolbar, a new user-object type) are this with their own title, label and limit.
//
// UI thread only.

#include <QPointer>
#include <QString>

#include <cstdint>

#include "app/dialogs/base/app_dialog.h"

class QLineEdit;

namespace kvt {

struct TLineTextRequest {
  int32_t dialogId = 0;  // the resource id (help)
  const char* title = "";
  const char* label = "";  // with its '&' mnemonic
  int maxLength = 0;       // characters
};

class TLineTextDlg : public TKVTAppDialog {
public:
  static constexpr int32_t kTextId = 101;

  TLineTextDlg(QWidget* parent, const TLineTextRequest& request, const QString& text);
  QLineEdit& Edit() const { return *edit; }
  // The text as entered.
  QString Text() const;

private:
  QPointer<QLineEdit> edit;
};

}  // namespace kvt
