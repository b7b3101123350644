// "Source": read-only viewing, editing, and the question that guards the first button; and
// Add Object's New Type, which writes the confirmed template as the type's plug-in file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "app/dialogs/user_objects/add_user_object_dialog.h"
#include "app/dialogs/user_objects/edit_code_dialog.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// An editable dialog shows "&Save". A read-only one hides the first button unless it has a button
// text, which then labels it. A question alone keeps "&Save". The code is set as plain text, so
// "<b>" stays literal.
TEST(EditCodeDialog, ButtonsFollowTheRequest) {
  struct TCase {
    bool readOnly;
    const char* buttonText;
    const char* question;
    bool firstShown;
    const char* firstText;
  } cases[] = {
      {false, "", "", true, "&Save"},
      {true, "", "", false, nullptr},
      {true, "Delete", "", true, "Delete"},
      {true, "", "Sure to '%s'?", true, "&Save"},
  };
  for (const TCase& c : cases) {
    TEditCodeDlg dialog(nullptr, {"x.lua", c.readOnly, c.buttonText, c.question}, "code <b>");
    EXPECT_EQ(!dialog.FirstButton().isHidden(), c.firstShown) << c.buttonText << c.question;
    if (c.firstText) {
      EXPECT_EQ(dialog.FirstButton().text().toStdString(), c.firstText);
    }
    EXPECT_EQ(dialog.Code().isReadOnly(), c.readOnly);
    EXPECT_EQ(dialog.Code().toPlainText().toStdString(), "code <b>");
  }
}

TEST(EditCodeDialog, QuestionGuardsTheFirstButtonAndOnlyEditsChangeTheText) {
  test::TRecordingMessageBoxService boxes;
  TEditCodeDlg dialog(nullptr, {"x.lua", false, "Create", "Sure to '%s' this?"}, "old");
  dialog.Code().setPlainText(QStringLiteral("new"));
  // The recorded message box answers the next question with Cancel, so accept is refused and the
  // result stays other than OK.
  boxes.Answer(IDCANCEL);
  dialog.accept();
  EXPECT_NE(dialog.result(), IDOK);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  // The question's %s is filled with the button text, "Create".
  EXPECT_EQ(boxes.boxes[0].text.toStdString(), "Sure to 'Create' this?");
  boxes.Answer(IDOK);
  dialog.accept();
  EXPECT_EQ(dialog.result(), IDOK);
  // Text gives the edited code only after the confirmed accept.
  EXPECT_EQ(dialog.Text(), "new");

  std::string text = "kept";
  test::WhenModal<TEditCodeDlg>([](TEditCodeDlg& shown) {
    shown.Code().setPlainText(QStringLiteral("typed"));
    shown.accept();
  });
  // With a read-only dialog, EditCode returns true but leaves text as it was, even though the
  // shown code was replaced.
  EXPECT_TRUE(EditCode(nullptr, {"x.lua", true, "Delete", ""}, text));
  EXPECT_EQ(text, "kept");
}

TEST(AddUserObjectDialog, NewTypeWritesTheConfirmedTemplate) {
  TTempFolder folder;
  std::vector<std::string> added;
  TAddObjectSources sources;
  sources.pluginFolder = folder.Path();
  sources.templateText = "--[[Template help]]\nreturn {}\n";
  sources.typeAdded = [&](const std::string& type) { added.push_back(type); };
  TAddUserObjectDialog dialog(nullptr, {"Marker"}, sources, "");
  dialog.TypeBox().setCurrentText(QStringLiteral(" Fresh One "));
  test::TRecordingMessageBoxService boxes;
  boxes.Answer(IDOK);
  // The code dialog that New Type opens is accepted unchanged, so the template is written exactly
  // as given.
  test::WhenModal<TEditCodeDlg>([](TEditCodeDlg& shown) { shown.accept(); });
  static_cast<QPushButton*>(dialog.Control(TAddUserObjectDialog::kNewTypeId))->click();
  // The typed name is trimmed: " Fresh One " gives "Fresh One.kvtuser.lua" in the plug-in folder.
  const std::filesystem::path file = std::filesystem::path(folder.Path()) / "Fresh One.kvtuser.lua";
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream stream(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stream), {}),
            "--[[Template help]]\nreturn {}\n");
  EXPECT_EQ(added, (std::vector<std::string>{"Fresh One"}));
  // The new type enters the box at index 1, after "Marker", and typeAdded is told of it once.
  EXPECT_EQ(dialog.TypeBox().findText(QStringLiteral("Fresh One")), 1);
  EXPECT_TRUE(dialog.HelpView().toPlainText().contains(QStringLiteral("Template help")));

  // A type that has its file already is not overwritten.
  std::ofstream(file) << "mine";
  // A second New Type for the same name leaves the existing file's content in place.
  static_cast<QPushButton*>(dialog.Control(TAddUserObjectDialog::kNewTypeId))->click();
  std::ifstream again(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "mine");
}

}  // namespace
}  // namespace kvt
