// "Add Object": the typed name resolved against the loaded types, a refused unknown name, a
// plug-in's help shown as plain text whose only links are web addresses, and the run's result
// for OK and for "&Manage Objects...".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <fstream>

#include "app/dialogs/user_objects/add_user_object_dialog.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/utils/temp_folder.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

const std::vector<std::string> kLoadedTypes = {"TextBox", "Marker"};

TEST(AddUserObjectDialog, TypedNameTakesTheLoadedSpellingAndOtherNamesAreRefused) {
  struct TCase {
    const char* typed;
    const char* chosen;   // null: refused
    const char* refusal;  // part of the message when refused
  } cases[] = {
      {"  marker ", "Marker", nullptr},
      {"TEXTBOX", "TextBox", nullptr},
      {"New Type", nullptr, "No plug-in provides the object type 'New Type'."},
      {".hidden", nullptr, "not a valid object type name"},
      {"", nullptr, "not a valid object type name"},
      {"bad/name", nullptr, "not a valid object type name"},
  };
  for (const TCase& c : cases) {
    test::TRecordingMessageBoxService boxes;
    TAddUserObjectDialog dialog(nullptr, kLoadedTypes, {}, "");
    dialog.TypeBox().setCurrentText(QString::fromUtf8(c.typed));
    dialog.accept();
    if (c.chosen) {
      EXPECT_EQ(dialog.result(), IDOK) << c.typed;
      EXPECT_EQ(dialog.Chosen(), c.chosen);
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      EXPECT_NE(dialog.result(), IDOK) << c.typed;
      ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
      EXPECT_TRUE(boxes.boxes[0].text.contains(QString::fromUtf8(c.refusal)))
          << boxes.boxes[0].text.toStdString();
    }
  }
}

// The dialog opens on the type used last, selected: the name the user types replaces it, and
// Enter inserts the typed type; a name no plug-in provides gets a message and the dialog stays.
TEST(AddUserObjectDialog, TypingReplacesTheLastTypeAndEnterTakesOnlyALoadedOne) {
  const std::vector<std::string> loaded = {"TextBox", "Trill"};
  struct TCase {
    const char* typed;
    int result;
    const char* chosen;
  } cases[] = {{"Trill", IDOK, "Trill"}, {"Drum", IDCANCEL, "TextBox"}};
  for (const TCase& c : cases) {
    test::TRecordingMessageBoxService boxes;
    std::string type = "TextBox";
    bool stayed = false;
    test::WhenModal<TAddUserObjectDialog>([&](TAddUserObjectDialog& dialog) {
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* field = QApplication::focusWidget();
      ASSERT_NE(field, nullptr);
      EXPECT_TRUE(dialog.TypeBox().isAncestorOf(field)) << "the type field has the keyboard";
      QTest::keyClicks(field, QString::fromUtf8(c.typed));
      EXPECT_EQ(dialog.TypeBox().currentText(), QString::fromUtf8(c.typed));
      QTest::keyClick(field, Qt::Key_Return);
      if (dialog.isVisible()) {
        stayed = true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      }
    });
    EXPECT_EQ(ChooseUserObjectType(nullptr, loaded, {}, type), c.result) << c.typed;
    EXPECT_EQ(type, c.chosen);
    EXPECT_EQ(stayed, c.result != IDOK) << c.typed;
    if (c.result == IDOK) {
      EXPECT_TRUE(boxes.boxes.empty());
    } else {
      ASSERT_EQ(boxes.boxes.size(), 1u) << c.typed;
      EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("No plug-in provides the object type 'Drum'."));
    }
  }
}

// "Find Online" opens the lookup page of the typed type, loaded or not, with our version;
// a name no type can have opens nothing, and without a web site the button is hidden.
TEST(AddUserObjectDialog, FindOnlineOpensTheTypesLookupPage) {
  TAddObjectSources sources;
  sources.webSite = "https://site.example";
  sources.version = "2.75";
  std::vector<std::string> opened;
  sources.openUrl = [&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  TAddUserObjectDialog dialog(nullptr, kLoadedTypes, sources, "");
  EXPECT_FALSE(dialog.Control(TAddUserObjectDialog::kFindOnlineId)->isHidden());
  for (const char* typed : {" textbox ", "Drum Grid", "bad/name"}) {
    dialog.TypeBox().setCurrentText(QString::fromUtf8(typed));
    static_cast<QPushButton*>(dialog.Control(TAddUserObjectDialog::kFindOnlineId))->click();
  }
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "https://site.example/manage-objects/?t=TextBox&v=2.75",
                        "https://site.example/manage-objects/?t=Drum+Grid&v=2.75"}));
  TAddUserObjectDialog offline(nullptr, kLoadedTypes, {}, "");
  EXPECT_TRUE(offline.Control(TAddUserObjectDialog::kFindOnlineId)->isHidden());
}

TEST(AddUserObjectDialog, HelpIsThePluginsPlainTextWithWebLinksOnly) {
  TTempFolder folder;
  std::ofstream(folder.Path() + "/Marker.kvtuser.lua")
      << "--[[\nDraws <b>shapes</b>.\nSee https://example.org/marker and file:///etc/passwd\n]]\n"
         "return {}\n";
  TAddObjectSources sources;
  sources.pluginFolder = folder.Path();
  TAddUserObjectDialog dialog(nullptr, kLoadedTypes, sources, "marker");
  const QString html = dialog.HelpView().toHtml();
  const QString shown = dialog.HelpView().toPlainText();
  EXPECT_TRUE(shown.contains(QStringLiteral("Draws <b>shapes</b>."))) << shown.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://example.org/marker\"")));
  EXPECT_FALSE(html.contains(QStringLiteral("href=\"file:")));

  // A type without a plug-in file shows the introduction.
  dialog.TypeBox().setCurrentText(QStringLiteral("TextBox"));
  EXPECT_EQ(dialog.HelpView().toPlainText().toStdString(), TAddUserObjectDialog::kIntroText);

  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/x"})
    EXPECT_FALSE(TAddUserObjectDialog::OpenLink(QUrl(QString::fromUtf8(url)))) << url;
}

TEST(AddUserObjectDialog, RunEndsWithTheChoiceOrTheManageObjectsRequest) {
  std::string type = "marker";
  test::WhenModal<TAddUserObjectDialog>([](TAddUserObjectDialog& dialog) {
    static_cast<QPushButton*>(dialog.Control(IDOK))->click();
  });
  EXPECT_EQ(ChooseUserObjectType(nullptr, kLoadedTypes, {}, type), IDOK);
  EXPECT_EQ(type, "Marker");

  // "&Manage Objects..." closes the dialog even with an invalid name typed; nothing is chosen.
  bool shown = false;
  test::WhenModal<TAddUserObjectDialog>([&shown](TAddUserObjectDialog& dialog) {
    dialog.TypeBox().setCurrentText(QStringLiteral("bad/name"));
    auto* manage =
        static_cast<QPushButton*>(dialog.Control(TAddUserObjectDialog::kManageObjectsId));
    shown = manage->isVisible() && manage->text() == QStringLiteral("&Manage Objects...");
    manage->click();
  });
  EXPECT_EQ(ChooseUserObjectType(nullptr, kLoadedTypes, {}, type),
            TAddUserObjectDialog::kManageObjectsId);
  EXPECT_TRUE(shown);
  EXPECT_EQ(type, "Marker");

  test::WhenModal<TAddUserObjectDialog>([](TAddUserObjectDialog& dialog) { dialog.reject(); });
  EXPECT_EQ(ChooseUserObjectType(nullptr, kLoadedTypes, {}, type), IDCANCEL);
  EXPECT_EQ(type, "Marker");
}

}  // namespace
}  // namespace kvt
