// The User page of the property dialog over gathered user objects: a control per parameter as
// the type's spec describes it, mixed values shown empty, OK writing only what the user
// changed, Cancel nothing, and plug-in labels shown as plain text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "notation/items/notation_marker.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/user_object.h"
#include "tests/app/dialogs/properties/user_page_fixture.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/krv_edit.h"

namespace kvt {
namespace {

// The objects disagree on Title and Kind and store On as "on" and "yes", which the page reads as
// the same yes; only the second has Own. Unchecking On is the only edit, so OK must write "N" to
// both and leave every other stored value as it was.
TEST_F(PropUserPageTest, MixedValuesShowEmptyAndOkWritesOnlyWhatChanged) {
  TKVTUserObject& first =
      Object("Box", {{"Title", "x"}, {"Kind", "a"}, {"On", "on"}, {"Scale", "0.3333"}});
  TKVTUserObject& second = Object(
      "Box", {{"Title", "y"}, {"Kind", "b"}, {"On", "yes"}, {"Scale", "0.3333"}, {"Own", "1"}});
  const bool ok = Run([](TNtnPropertyDlg& dialog) {
    EXPECT_EQ(UserControl<QLineEdit>(dialog, 101)->text(), "Box");
    EXPECT_EQ(UserControl<TKRVEdit>(dialog, 200)->text(), "") << "differing titles";
    EXPECT_EQ(UserControl<TKRVComboBox>(dialog, 201)->currentIndex(), -1) << "differing kinds";
    auto* on = UserControl<QCheckBox>(dialog, 202);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->checkState(), Qt::Checked) << "'on' and 'yes' are both yes";
    // Neither object stores Count, so the control falls back to the spec's default; the check at
    // 215 shows that showing a default does not store it.
    EXPECT_EQ(UserControl<TEditNumber>(dialog, 203)->GetValue(), 1) << "the spec's default";
    EXPECT_NE(UserControl<TEditRealNumber>(dialog, 204), nullptr);
    // Own is on the second object only, so it gets no row: the page shows just the parameters
    // every gathered object has.
    EXPECT_EQ(UserControl<QWidget>(dialog, 205), nullptr) << "only the parameters both have";
    on->setCheckState(Qt::Unchecked);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(Param(first, "On"), "N");
  EXPECT_EQ(Param(second, "On"), "N");
  // Untouched: mixed values, a default never stored, a value shown rounded.
  EXPECT_EQ(Param(first, "Title"), "x");
  EXPECT_EQ(Param(second, "Title"), "y");
  EXPECT_EQ(Param(first, "Kind"), "a");
  EXPECT_EQ(Param(second, "Kind"), "b");
  EXPECT_EQ(Param(first, "Count"), "<none>");
  // Scale is equal on both but may show rounded; since it was not touched, the stored text keeps
  // all its digits.
  EXPECT_EQ(Param(first, "Scale"), "0.3333");
  EXPECT_EQ(Param(second, "Own"), "1");
}

// The User tab stands between Marker and Placement, where the user looks for it.
TEST_F(PropUserPageTest, UserTabStandsBetweenMarkerAndPlacement) {
  // These items add their own tabs to the dialog, so the User tab has neighbours whose order can
  // be checked.
  build.Add(std::make_unique<TNotationMarker>());
  build.Add(std::make_unique<TSustainPedal>());
  Object("Box", {});
  std::vector<std::string> captions;
  EXPECT_FALSE(Run([&captions](TNtnPropertyDlg& dialog) {
    captions = dialog.PageCaptions();
    dialog.PressCancel();
  }));
  const auto user = std::find(captions.begin(), captions.end(), "User");
  // These guards keep user - 1 and user + 1 valid before they are dereferenced below.
  ASSERT_NE(user, captions.end());
  ASSERT_NE(user, captions.begin());
  ASSERT_NE(user + 1, captions.end());
  EXPECT_EQ(*(user - 1), "Marker");
  EXPECT_EQ(*(user + 1), "Placement");
}

// Filtered Properties shows the parameters as the plain run does: lists, check boxes, ranges.
TEST_F(PropUserPageTest, FilteredRunShowsTheTypesControls) {
  Object("Box", {{"Kind", "a"}, {"On", "on"}});
  Object("Box", {{"Kind", "a"}, {"On", "on"}});
  // The callback is registered first and runs once the filtered run below opens the dialog
  // modally.
  test::WhenModal<TNtnPropertyDlg>([](TNtnPropertyDlg& dialog) {
    auto* kind = UserControl<TKRVComboBox>(dialog, 201);
    ASSERT_NE(kind, nullptr);
    EXPECT_GT(kind->count(), 1);
    auto* on = UserControl<QCheckBox>(dialog, 202);
    ASSERT_NE(on, nullptr);
    on->setCheckState(Qt::Unchecked);
    EXPECT_NE(UserControl<TEditNumber>(dialog, 203), nullptr);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  ASSERT_TRUE(RunFilteredItemsPropertyDlg(nullptr, staff, {2}, "|User*", settings, remembered));
  // Only the second object is written: the first still has "on" while the second gets "N".
  EXPECT_EQ(Param(*static_cast<TKVTUserObject*>(staff.GetItem(1)), "On"), "on");
  EXPECT_EQ(Param(*static_cast<TKVTUserObject*>(staff.GetItem(2)), "On"), "N");
}

TEST_F(PropUserPageTest, PositionAndClassAreSharedOrMixed) {
  TKVTUserObject& first = Object("Box", {});
  TKVTUserObject& second = Object("Box", {});
  // Positions differ but classes match, so the position field shows the empty value and the class
  // list shows the shared class.
  first.SetPos(-3);
  second.SetPos(4.25);
  first.SetClass(kUserClassStaffSig);
  second.SetClass(kUserClassStaffSig);
  ASSERT_TRUE(Run([](TNtnPropertyDlg& dialog) {
    auto* pos = UserControl<TEditRealNumber>(dialog, 102);
    auto* objectClass = UserControl<TKRVComboBox>(dialog, 103);
    ASSERT_NE(pos, nullptr);
    ASSERT_NE(objectClass, nullptr);
    EXPECT_EQ(pos->GetValue(), kEmptyRealValue) << "differing positions";
    EXPECT_EQ(objectClass->currentIndex(), kUserClassStaffSig);
    objectClass->setCurrentIndex(kUserClassStandard);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  }));
  // Only the class was changed, so each object keeps its own position while both take the new
  // class.
  EXPECT_FLOAT_EQ(first.GetPos(), -3);
  EXPECT_FLOAT_EQ(second.GetPos(), 4.25);
  EXPECT_EQ(first.GetClass(), kUserClassStandard);
  EXPECT_EQ(second.GetClass(), kUserClassStandard);
  // One object: its position shows negated (upward positive) and a new one is written so.
  TMusicStaff alone;
  auto& object = test::TStaffBuilder(alone).Add(std::make_unique<TKVTUserObject>("Box"));
  // With one object the field shows -2 for a stored 2; entering 1.5 stores -1.5, the same negation
  // in reverse.
  object.SetPos(2);
  test::WhenModal<TNtnPropertyDlg>([](TNtnPropertyDlg& dialog) {
    auto* pos = UserControl<TEditRealNumber>(dialog, 102);
    EXPECT_FLOAT_EQ(pos->GetValue(), -2);
    pos->SetValue(1.5f);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  });
  // Items 1 to 1 of the one-object staff.
  ASSERT_TRUE(RunStaffItemsPropertyDlg(nullptr, alone, 1, 1, settings, remembered));
  EXPECT_FLOAT_EQ(object.GetPos(), -1.5);
}

TEST_F(PropUserPageTest, CancelWritesNothing) {
  TKVTUserObject& object = Object("Box", {{"Title", "x"}, {"On", "N"}});
  const bool ok = Run([](TNtnPropertyDlg& dialog) {
    // Both edits happen before Cancel, so the values checked afterwards prove they were dropped.
    UserControl<QCheckBox>(dialog, 202)->setCheckState(Qt::Checked);
    UserControl<TKRVEdit>(dialog, 200)->setText("changed");
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(Param(object, "On"), "N");
  EXPECT_EQ(Param(object, "Title"), "x");
  // Cancel adds no parameter either: the count stays at the two stored in the setup.
  EXPECT_EQ(object.GetParamCount(), 2);
}

TEST_F(PropUserPageTest, EditedFieldsAreWrittenConvertedByTheirType) {
  TKVTUserObject& object = Object("Box", {});
  ASSERT_TRUE(Run([](TNtnPropertyDlg& dialog) {
    // Non-ASCII text is stored back as the same UTF-8 string.
    UserControl<TKRVEdit>(dialog, 200)->setText(QString::fromUtf8("Größe"));
    UserControl<TKRVComboBox>(dialog, 201)->setCurrentIndex(0);
    UserControl<TEditNumber>(dialog, 203)->SetValue(4);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  }));
  EXPECT_EQ(Param(object, "Title"), "Größe");
  EXPECT_EQ(Param(object, "Kind"), "a");
  EXPECT_EQ(Param(object, "Count"), "4");
  // On was never touched, so it stays absent rather than being written from its default.
  EXPECT_EQ(Param(object, "On"), "<none>");
}

// Kind at index 1 and Count at 1 are taken as the type's defaults, so OK removes both stored
// entries instead of writing them.
TEST_F(PropUserPageTest, AParameterSetBackToItsDefaultIsRemoved) {
  TKVTUserObject& object = Object("Box", {{"Kind", "a"}, {"Count", "3"}});
  ASSERT_TRUE(Run([](TNtnPropertyDlg& dialog) {
    UserControl<TKRVComboBox>(dialog, 201)->setCurrentIndex(1);
    UserControl<TEditNumber>(dialog, 203)->SetValue(1);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  }));
  EXPECT_EQ(Param(object, "Kind"), "<none>");
  EXPECT_EQ(Param(object, "Count"), "<none>");
}

TEST_F(PropUserPageTest, APluginsWildLimitsStillGiveWorkingFields) {
  // Only R is stored, yet N still shows 7 and accepts -12, so the integer field works even though
  // the plug-in's limits for this type are out of the ordinary.
  TKVTUserObject& object = Object("Wild", {{"R", "2.5"}});
  ASSERT_TRUE(Run([](TNtnPropertyDlg& dialog) {
    EXPECT_EQ(UserControl<TEditNumber>(dialog, 200)->GetValue(), 7);
    EXPECT_FLOAT_EQ(UserControl<TEditRealNumber>(dialog, 201)->GetValue(), 2.5f);
    UserControl<TEditNumber>(dialog, 200)->SetValue(-12);
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  }));
  EXPECT_EQ(Param(object, "N"), "-12");
  // R was not edited, so its stored "2.5" is left as it is.
  EXPECT_EQ(Param(object, "R"), "2.5");
}

TEST_F(PropUserPageTest, LabelsArePlainTextAndTypesThatDifferShowNoName) {
  Object("Box", {});
  Object("Other", {});
  // Run returns false because the dialog is cancelled.
  ASSERT_FALSE(Run([](TNtnPropertyDlg& dialog) {
    // The objects are of different types, so the type name field is left empty.
    EXPECT_EQ(UserControl<QLineEdit>(dialog, 101)->text(), "");
    const QWidget* page = UserControl<QWidget>(dialog, 200)->parentWidget();
    bool found = false;
    // Labels are searched among the children of the widget that holds the first parameter control.
    for (const QLabel* label : page->findChildren<QLabel*>())
      if (label->text() == "&Caption <b>:") {
        found = true;
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
      }
    EXPECT_TRUE(found);
    QTest::mouseClick(dialog.Control(IDCANCEL), Qt::LeftButton);
  }));
}

TEST_F(PropUserPageTest, WithoutThePluginHostParametersAreTextFields) {
  // With no spec source, the page cannot know parameter types, so each stored parameter becomes a
  // text edit holding its raw value.
  settings.userSpecs = nullptr;
  TKVTUserObject& object = Object("Box", {{"On", "on"}, {"Count", "9"}});
  ASSERT_TRUE(Run([](TNtnPropertyDlg& dialog) {
    auto* on = UserControl<TKRVEdit>(dialog, 200);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->text(), "on");
    EXPECT_EQ(UserControl<TKRVEdit>(dialog, 201)->text(), "9");
    UserControl<TKRVEdit>(dialog, 201)->setText("12");
    QTest::mouseClick(dialog.Control(IDOK), Qt::LeftButton);
  }));
  // On was not edited, so it keeps "on" and is not read as a yes or no value; Count is written
  // exactly as typed.
  EXPECT_EQ(Param(object, "On"), "on");
  EXPECT_EQ(Param(object, "Count"), "12");
}

}  // namespace
}  // namespace kvt
