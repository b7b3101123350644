// The File Info dialog: six fields in, six out on OK, nothing on Cancel, and long text cut to
// what the score keeps.
#include "app/dialogs/files/file_info_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "tests/tools/when_modal.h"
#include "tests/tools/whole_text_shown.h"
#include "tools/message_box_service.h"

namespace kvt {
namespace {

// Each test queues a callback with test::WhenModal that acts on the TFileInfoDlg while it is open,
// then calls EditFileInfo on a TScoreSongInfo, so the callback must be queued before the call that
// opens the dialog. SampleSongInfo gives a known value for all six fields, and SameSongInfo
// compares every field index below kSongInfoFieldCount. The callbacks reach the controls by their
// TFileInfoDlg ids through Control and cast them to QLineEdit for the five single-line fields and
// to QPlainTextEdit for the comments. The last test builds the dialog directly and reads Info
// without running it, to check the cut to each field's room.
TScoreSongInfo SampleSongInfo() {
  TScoreSongInfo info;
  info.Set(kSongTitle, u"Evening");
  info.Set(kSongAuthor, u"A. Writer");
  info.Set(kSongLyricist, u"B. Poet");
  info.Set(kSongCopyright1, u"\u00A9 2026");
  info.Set(kSongCopyright2, u"All rights");
  info.Set(kSongComments, u"Line one\nLine two");
  return info;
}

// Walks every field from 0 up to kSongInfoFieldCount and returns false at the first one whose text
// differs; wrapping one side in std::u16string makes the != compare text.
bool SameSongInfo(const TScoreSongInfo& a, const TScoreSongInfo& b) {
  for (int field = 0; field < kSongInfoFieldCount; ++field) {
    if (std::u16string(a.Get(field)) != b.Get(field)) return false;
  }
  return true;
}

TEST(FileInfoDialog, FieldsShowTheInfoAndOkWritesEveryField) {
  TScoreSongInfo info = SampleSongInfo();
  // The assertions in this lambda run inside the EditFileInfo call below, because that call is
  // what makes the dialog modal.
  test::WhenModal<TFileInfoDlg>([](TFileInfoDlg& dialog) {
    struct Field {
      int32_t id;
      const char16_t* shown;
      const char16_t* typed;
    } fields[] = {{TFileInfoDlg::kTitleId, u"Evening", u"Morning"},
                  {TFileInfoDlg::kAuthorId, u"A. Writer", u"C. Maker"},
                  {TFileInfoDlg::kLyricistId, u"B. Poet", u"D. Rhymer"},
                  {TFileInfoDlg::kCopyright1Id, u"\u00A9 2026", u"(c) 2027"},
                  {TFileInfoDlg::kCopyright2Id, u"All rights", u""}};
    for (const Field& f : fields) {
      auto* edit = qobject_cast<QLineEdit*>(dialog.Control(f.id));
      ASSERT_NE(edit, nullptr) << f.id;
      EXPECT_EQ(edit->text(), QString::fromStdU16String(f.shown)) << f.id;
      edit->setText(QString::fromStdU16String(f.typed));
    }
    auto* comments = qobject_cast<QPlainTextEdit*>(dialog.Control(TFileInfoDlg::kCommentsId));
    ASSERT_NE(comments, nullptr);
    EXPECT_EQ(comments->toPlainText(), QStringLiteral("Line one\nLine two"));
    comments->setPlainText(QStringLiteral("New note"));
    // Clicking OK ends the modal run, so EditFileInfo returns true with the six typed values in
    // info.
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  ASSERT_TRUE(EditFileInfo(nullptr, info));
  EXPECT_EQ(std::u16string(info.Get(kSongTitle)), u"Morning");
  EXPECT_EQ(std::u16string(info.Get(kSongAuthor)), u"C. Maker");
  EXPECT_EQ(std::u16string(info.Get(kSongLyricist)), u"D. Rhymer");
  EXPECT_EQ(std::u16string(info.Get(kSongCopyright1)), u"(c) 2027");
  EXPECT_EQ(std::u16string(info.Get(kSongCopyright2)), u"");
  EXPECT_EQ(std::u16string(info.Get(kSongComments)), u"New note");
}

// As after New from a template: the template's title is selected when the dialog comes up, so
// the title the user types replaces it.
TEST(FileInfoDialog, ATypedTitleReplacesTheTemplatesTitle) {
  TScoreSongInfo info;
  info.Set(kSongTitle, u"Piano");
  test::WhenModal<TFileInfoDlg>([](TFileInfoDlg& dialog) {
    // Once the window is active, QApplication::focusWidget is the control that has the focus; the
    // keys go there rather than to the title field by id, so the test also checks that the title
    // has the focus on opening.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClicks(QApplication::focusWidget(), "My Song");
    // Return triggers OK, which ends the run with true.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  ASSERT_TRUE(EditFileInfo(nullptr, info));
  EXPECT_EQ(std::u16string(info.Get(kSongTitle)), u"My Song");
}

// A user who changes only the author: every other field comes back exactly as the score held
// it, the comments' CR LF line ends included.
TEST(FileInfoDialog, OkWritesBackOnlyTheFieldTheUserChanged) {
  TScoreSongInfo info = SampleSongInfo();
  // The comments get CR LF ends, including a trailing one, so the check below also covers text
  // that was put in the editor but never touched.
  info.Set(kSongComments, u"Line one\r\nLine two\r\n");
  // A copy taken before the run, because EditFileInfo changes info in place.
  const TScoreSongInfo given = info;
  test::WhenModal<TFileInfoDlg>([](TFileInfoDlg& dialog) {
    QWidget* author = dialog.Control(TFileInfoDlg::kAuthorId);
    ASSERT_NE(author, nullptr);
    author->setFocus();
    // End moves the caret past the text so the typed suffix is appended to the author instead of
    // replacing it.
    QTest::keyClick(author, Qt::Key_End);
    QTest::keyClicks(author, " Jr.");
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  ASSERT_TRUE(EditFileInfo(nullptr, info));
  EXPECT_EQ(std::u16string(info.Get(kSongAuthor)), u"A. Writer Jr.");
  // Every field except the author must match the copy exactly, including the CR LF comments.
  for (int field : {kSongTitle, kSongLyricist, kSongCopyright1, kSongCopyright2, kSongComments})
    EXPECT_EQ(std::u16string(info.Get(field)), std::u16string(given.Get(field))) << field;
}

TEST(FileInfoDialog, CancelChangesNothing) {
  TScoreSongInfo info = SampleSongInfo();
  test::WhenModal<TFileInfoDlg>([](TFileInfoDlg& dialog) {
    // The title is changed before Cancel, so the check below shows that the edit is thrown away.
    qobject_cast<QLineEdit*>(dialog.Control(TFileInfoDlg::kTitleId))->setText("Other");
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
  });
  // Cancel returns false, and info must still equal a fresh SampleSongInfo in every field.
  EXPECT_FALSE(EditFileInfo(nullptr, info));
  EXPECT_TRUE(SameSongInfo(info, SampleSongInfo()));
}

TEST(FileInfoDialog, EveryFieldShowsItsWholeText) {
  TScoreSongInfo info = SampleSongInfo();
  info.Set(
      kSongTitle,
      u"Variations and Fugue on a Theme for Strings, Winds and Percussion in Four Parts, Op. 12");
  info.Set(kSongCopyright1, u"\u00A9 2026 The Company of Music Publishers and Engravers");
  // Counts the fields that were checked, so the test fails if the lambda never runs or stops
  // early.
  int fields = 0;
  test::WhenModal<TFileInfoDlg>([&fields](TFileInfoDlg& dialog) {
    for (int32_t id : {TFileInfoDlg::kTitleId, TFileInfoDlg::kAuthorId, TFileInfoDlg::kLyricistId,
                       TFileInfoDlg::kCopyright1Id, TFileInfoDlg::kCopyright2Id}) {
      auto* field = qobject_cast<QLineEdit*>(dialog.Control(id));
      EXPECT_TRUE(test::ShowsWholeText(*field)) << field->text().toStdString();
      ++fields;
    }
    // reject ends the run as Cancel, so EditFileInfo returns false and info is left alone.
    dialog.reject();
  });
  EXPECT_FALSE(EditFileInfo(nullptr, info));
  EXPECT_EQ(fields, 5);
}

TEST(FileInfoDialog, LongTextIsCutToTheFieldsRoom) {
  // The dialog is built and never shown; Info reads the controls as they stand.
  TFileInfoDlg dialog(nullptr, TScoreSongInfo());
  auto* title = qobject_cast<QLineEdit*>(dialog.Control(TFileInfoDlg::kTitleId));
  title->setText(QString(200, QLatin1Char('t')));
  auto* comments = qobject_cast<QPlainTextEdit*>(dialog.Control(TFileInfoDlg::kCommentsId));
  // A character outside the basic plane straddles the comments' limit.
  comments->setPlainText(QString(1022, QLatin1Char('c')) + QString::fromUtf8("\xF0\x9D\x84\x9E"));
  // Info cuts each text to what its field keeps: the 200-character title comes back with
  // FieldUnits(kSongTitle) - 1 units.
  const TScoreSongInfo info = dialog.Info();
  EXPECT_EQ(std::u16string(info.Get(kSongTitle)).size(),
            static_cast<size_t>(TScoreSongInfo::FieldUnits(kSongTitle) - 1));
  const std::u16string kept = info.Get(kSongComments);
  // The pair that follows the 1022 'c' takes two UTF-16 units, so keeping exactly the 1022 'c'
  // means the cut drops the whole pair and never only its first unit.
  EXPECT_EQ(kept, std::u16string(1022, u'c')) << "never half a character";
}

}  // namespace
}  // namespace kvt
