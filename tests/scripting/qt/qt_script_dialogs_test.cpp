// A script's message box goes through the program's message-box service: the button set, icon
// and default button it asked for, and the button picked as its answer.
#include "scripting/qt/qt_script_dialogs.h"

#include <gtest/gtest.h>

#include "tests/tools/recording_message_box.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// One table row: the script's request (buttons, icon, default button), the flags the message-box
// service must receive for it, the button id the recording service answers with, and the script
// answer that id must turn into.
struct TScriptBoxCase {
  TScriptButtons buttons;
  TScriptIcon icon;
  int defaultButton;
  uint32_t type;  // without the modality
  int picked;
  TScriptAnswer answer;
};

TEST(QtScriptDialogsTest, MessagesAreBoxesOfTheServiceAndAnswerTheButtonPicked) {
  // Default button 1 adds no MB_DEFBUTTON flag while 2 adds MB_DEFBUTTON2, and IDCANCEL maps to
  // kCancel for both the OK/Cancel and the Yes/No/Cancel sets.
  const TScriptBoxCase cases[] = {
      {TScriptButtons::kOkCancel, TScriptIcon::kInformation, 1, MB_OKCANCEL | MB_ICONINFORMATION,
       IDOK, TScriptAnswer::kOk},
      {TScriptButtons::kOkCancel, TScriptIcon::kInformation, 2,
       MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2, IDCANCEL, TScriptAnswer::kCancel},
      {TScriptButtons::kYesNoCancel, TScriptIcon::kQuestion, 2,
       MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO, TScriptAnswer::kNo},
      {TScriptButtons::kYesNoCancel, TScriptIcon::kQuestion, 1, MB_YESNOCANCEL | MB_ICONQUESTION,
       IDCANCEL, TScriptAnswer::kCancel},
      {TScriptButtons::kYesNo, TScriptIcon::kQuestion, 1, MB_YESNO | MB_ICONQUESTION, IDYES,
       TScriptAnswer::kYes},
  };
  TQtScriptDialogs dialogs;
  for (const TScriptBoxCase& c : cases) {
    // A new recording service for each row keeps its list to this row's one box, so index 0 is
    // always the box just shown.
    test::TRecordingMessageBoxService boxes;
    boxes.Answer(c.picked);
    TScriptMessage message;
    message.text = "Überschrift\nzwei";
    message.caption = "Tool";
    message.buttons = c.buttons;
    message.icon = c.icon;
    message.defaultButton = c.defaultButton;
    // The expected flags are streamed so a failing row can be told apart.
    EXPECT_EQ(dialogs.ShowMessage(message), c.answer) << c.type;
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].type, c.type | MB_TASKMODAL);  // no owner
    EXPECT_EQ(boxes.boxes[0].caption, "Tool");
    // Compared with a QString decoded from UTF-8, so the non-ASCII letter and the newline must
    // arrive unchanged.
    EXPECT_EQ(boxes.boxes[0].text, QString::fromUtf8("Überschrift\nzwei"));
  }
}

}  // namespace
}  // namespace kvt
