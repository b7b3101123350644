// The notation property dialog over gathered items: which pages it shows, what Cancel and OK
// leave in the items, and the pages' own behaviour.
#include "app/dialogs/properties/ntn_property_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>

#include "app/dialogs/properties/char_map_dialog.h"
#include "app/dialogs/properties/music_text_display.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "draw/items/song_note_metrics.h"
#include "draw/staff_color_handles.h"
#include "notation/files/text/item_text_copy.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/generic_control.h"
#include "notation/items/rest_note.h"
#include "notation/items/staff_sizer.h"
#include "notation/items/tempo_data.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_fonts_data.h"
#include "notation/staff/music_staff.h"
#include "tests/notation/score_text_items.h"
#include "tests/notation/staff_builder.h"
#include "tests/tools/recording_message_box.h"
#include "tests/tools/when_modal.h"
#include "tests/tools/whole_text_shown.h"
#include "tools/char_grid.h"
#include "tools/color_combo_box.h"
#include "tools/combo_box.h"
#include "tools/edit_number.h"
#include "tools/krv_edit.h"
#include "tools/message_box_service.h"
#include "tools/property_page.h"
#include "tools/property_tab.h"

namespace kvt {
namespace {

using TIds = TNtnPropControlIds;
using TPages = TNtnPropPageIds;

// The items' one-line texts, to tell whether anything changed.
std::vector<std::unique_ptr<TNotatedItem>> Copies(const TMusicStaff& staff) {
  std::vector<std::unique_ptr<TNotatedItem>> copies;
  // Staff items are numbered from 1 to GetLastIndex, so copy i-1 belongs to item i in Unchanged
  // below.
  for (int i = 1; i <= staff.GetLastIndex(); ++i) copies.push_back(CloneItem(*staff.GetItem(i)));
  return copies;
}

// True only if CompareItems finds every item equal to its copy; the first difference returns
// false.
bool Unchanged(const TMusicStaff& staff, const std::vector<std::unique_ptr<TNotatedItem>>& copies) {
  for (int i = 1; i <= staff.GetLastIndex(); ++i)
    if (CompareItems(*staff.GetItem(i), *copies[i - 1]) != 0) return false;
  return true;
}

template <class T>
T* PageControl(TNtnPropertyDlg& dialog, int32_t page, int32_t id) {
  TKVPropertyPage* p = dialog.PageById(page);
  // Null when the dialog has no such page or when the control is not of type T, so the ASSERT_NE
  // checks in the tests catch both.
  return p ? dynamic_cast<T*>(p->Control(id)) : nullptr;
}

void Press(TNtnPropertyDlg& dialog, int id) {
  // A real mouse click, so the button's own handler runs just as it does for a user.
  QTest::mouseClick(dialog.Control(id), Qt::LeftButton);
}

class PropDialogTest : public testing::Test {
protected:
  // Runs the selection dialog over the staff's items 1..last with `act` on it.
  bool Run(std::function<void(TNtnPropertyDlg&)> act) {
    // The handler must be registered before the dialog opens modally, because it runs once the
    // dialog is up.
    test::WhenModal<TNtnPropertyDlg>(std::move(act));
    // Returns true on OK. remembered carries the page last shown from one run to the next, as
    // SelectionRunsReopenOnTheLastPage shows.
    return RunStaffItemsPropertyDlg(nullptr, staff, 1, staff.GetLastIndex(), {}, remembered);
  }

  // Items are added through build, which appends them to this staff from index 1 upward.
  TMusicStaff staff;
  test::TStaffBuilder build{staff};
  int32_t remembered = 0;
};

TEST_F(PropDialogTest, ShowsOnePagePerKindOfPropertyInTheSelection) {
  build.Note(2);
  build.Rest();
  build.Add(std::make_unique<TDynamicLevelData>(kDynF));
  build.Add(std::make_unique<TTempoData>(100));
  std::vector<std::string> captions;
  Run([&](TNtnPropertyDlg& dialog) {
    captions = dialog.PageCaptions();
    Press(dialog, IDCANCEL);
  });
  // The pages come in a fixed order, not in the order the items were added.
  const std::vector<std::string> expected = {"Bar",   "Tempo", "Dynamic",   "Placement",
                                             "Notes", "Rests", "Visibility"};
  EXPECT_EQ(captions, expected);
}

// OK without touching anything leaves every item as it was: alone (every page filled from the
// one item) and all kinds together (differing fields mixed).
TEST_F(PropDialogTest, UntouchedOkLeavesEveryKindOfItemAsItWas) {
  auto untouched = [](TNtnPropertyDlg& dialog) {
    for (int i = 0; i < dialog.GetPageCount(); ++i) dialog.SelectPage(i);  // every page made
    Press(dialog, IDOK);
  };
  for (const score_text_test::TItemCase& c : score_text_test::kItemCases) {
    TMusicStaff alone;
    // Each case on a staff of its own, so every page is filled from a single item with no mixed
    // fields.
    alone.InsertItem(c.make(), alone.GetLastIndex());
    const auto before = Copies(alone);
    test::WhenModal<TNtnPropertyDlg>(untouched);
    int32_t page = 0;
    // Its own page variable, so the page remembered from one case does not open the next.
    RunStaffItemsPropertyDlg(nullptr, alone, 1, alone.GetLastIndex(), {}, page);
    EXPECT_TRUE(Unchanged(alone, before)) << c.name;
  }
  for (const score_text_test::TItemCase& c : score_text_test::kItemCases)
    staff.InsertItem(c.make(), staff.GetLastIndex());
  const auto before = Copies(staff);
  EXPECT_TRUE(Run(untouched));
  EXPECT_TRUE(Unchanged(staff, before));
}

TEST_F(PropDialogTest, CancelLeavesEveryItemAsItWas) {
  build.Note(2).SetSlurDirection(kCurveUp);
  build.Note(4);
  const auto before = Copies(staff);
  const bool ok = Run([](TNtnPropertyDlg& dialog) {
    // Changed and then cancelled: the staff must still match its copies.
    PageControl<QCheckBox>(dialog, TPages::kNotes, TIds::kMuted)->setCheckState(Qt::Checked);
    Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(Unchanged(staff, before));
}

TEST_F(PropDialogTest, OkWritesTheChangedFieldAndLeavesTheMixedOne) {
  TMusicNote& up = build.Note(2);
  up.SetSlurDirection(kCurveUp);
  TMusicNote& down = build.Note(4);
  down.SetSlurDirection(kCurveDown);
  const bool ok = Run([](TNtnPropertyDlg& dialog) {
    auto* slur = PageControl<TKRVComboBox>(dialog, TPages::kNotes, TIds::kThird);
    ASSERT_NE(slur, nullptr);
    // Two notes with different slur directions give a mixed field, which shows no choice.
    EXPECT_EQ(slur->currentIndex(), -1) << "differing slurs show no choice";
    auto* muted = PageControl<QCheckBox>(dialog, TPages::kNotes, TIds::kMuted);
    // Neither note is muted, so the field is not mixed and shows unchecked.
    EXPECT_EQ(muted->checkState(), Qt::Unchecked);
    muted->setCheckState(Qt::Checked);
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(ok);
  // The slur field was left mixed, so OK writes neither direction over the other.
  EXPECT_EQ(up.GetSlurDirection(), kCurveUp);
  EXPECT_EQ(down.GetSlurDirection(), kCurveDown);
  EXPECT_TRUE(up.IsMuted());
  EXPECT_TRUE(down.IsMuted());
}

// A rest offset beyond the page's range (read from a file) is shown clamped and marked; left
// alone it is kept, and OK is not refused.
TEST_F(PropDialogTest, OutOfRangeValueIsShownClampedAndKeptUntouched) {
  build.Rest().SetVertOffset(-40);
  const auto before = Copies(staff);
  const bool ok = Run([](TNtnPropertyDlg& dialog) {
    auto* offset = PageControl<TEditNumber>(dialog, TPages::kRests, TIds::kFirst);
    ASSERT_NE(offset, nullptr);
    // The field shows 15 for the stored -40, and its tooltip marks the value as changed for
    // display.
    EXPECT_EQ(offset->GetValue(), 15);
    EXPECT_FALSE(offset->toolTip().isEmpty());
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(ok);
  // Untouched, the clamped display is not written back, so the item keeps -40.
  EXPECT_TRUE(Unchanged(staff, before));
}

TEST_F(PropDialogTest, NewTempoBaseConvertsTheTempo) {
  TTempoData& tempo = build.Add(std::make_unique<TTempoData>(120, kTempoQuarter));
  Run([](TNtnPropertyDlg& dialog) {
    auto* base = PageControl<TKRVComboBox>(dialog, TPages::kTempo, TIds::kFirst);
    auto* number = PageControl<TEditNumber>(dialog, TPages::kTempo, TIds::kSecond);
    base->setCurrentIndex(kTempoHalf);
    // 120 quarter notes per minute become 60 half notes, since a half note lasts two quarters.
    EXPECT_EQ(number->GetValue(), 60);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(tempo.GetBase(), kTempoHalf);
  EXPECT_EQ(tempo.GetTempo(), 60);
}

TEST_F(PropDialogTest, CommonTimeShowsFourFourAndLocksTheNumbers) {
  TTimeSignatureData& sig = build.Add(std::make_unique<TTimeSignatureData>(7, 3));
  Run([](TNtnPropertyDlg& dialog) {
    auto* style = PageControl<TKRVComboBox>(dialog, TPages::kTimeSig, TIds::kTimeSigStyle);
    auto* beats = PageControl<TEditNumber>(dialog, TPages::kTimeSig, TIds::kBeats);
    style->setCurrentIndex(kTimeSigCommon);
    // Common time replaces the stored 7/3 with 4/4 and disables the beats field.
    EXPECT_EQ(beats->GetValue(), 4);
    EXPECT_FALSE(beats->isEnabled());
    Press(dialog, IDOK);
  });
  EXPECT_EQ(sig.GetStyle(), kTimeSigCommon);
  EXPECT_EQ(sig.GetBeats(), 4);
  EXPECT_EQ(sig.GetBeatValue(), 4);
}

TEST_F(PropDialogTest, SeveralKeySignaturesOfferOnlyTheOptions) {
  // With two key signatures selected, only the options apply to both, so the named keys list and
  // the letter box are disabled.
  build.Add(std::make_unique<TKeyData>(1 << 5, 0, 6));
  build.Add(std::make_unique<TKeyData>(0, 1 << 1, 5));
  Run([](TNtnPropertyDlg& dialog) {
    EXPECT_FALSE(PageControl<QListWidget>(dialog, TPages::kKeySig, TIds::kNamedKeys)->isEnabled());
    EXPECT_FALSE(
        PageControl<QCheckBox>(dialog, TPages::kKeySig, TIds::kFirstLetterBox)->isEnabled());
    EXPECT_TRUE(PageControl<QCheckBox>(dialog, TPages::kKeySig, TIds::kHideCancels)->isEnabled());
    Press(dialog, IDCANCEL);
  });
}

TEST_F(PropDialogTest, NamedKeySetsTheLettersOfOneKeySignature) {
  TKeyData& key = build.Add(std::make_unique<TKeyData>());
  Run([](TNtnPropertyDlg& dialog) {
    auto* list = PageControl<QListWidget>(dialog, TPages::kKeySig, TIds::kNamedKeys);
    EXPECT_EQ(list->currentRow(), 0) << "opens on User Defined";
    // Choosing a named key disables the first letter box, since the key sets the letters.
    list->setCurrentRow(11);  // E Flat Major
    EXPECT_FALSE(
        PageControl<QCheckBox>(dialog, TPages::kKeySig, TIds::kFirstLetterBox)->isEnabled());
    Press(dialog, IDOK);
  });
  // The flats mask and tonic written for the named key replace the empty key signature.
  EXPECT_EQ(key.GetFlatsMask(), (1 << 1) | (1 << 4) | (1 << 0));
  EXPECT_EQ(key.GetTonic(), 4);
}

TEST_F(PropDialogTest, EmptyTextIsRefusedAndKeepsTheDialogOpen) {
  auto text = std::make_unique<TTextExpression>();
  text->SetText(u"dolce");
  TTextExpression& item = build.Add(std::move(text));
  test::TRecordingMessageBoxService boxes;
  const bool ok = Run([&boxes](TNtnPropertyDlg& dialog) {
    auto* field = PageControl<TKRVEdit>(dialog, TPages::kText, TIds::kExpression);
    ASSERT_NE(field, nullptr);
    field->clear();
    // An empty field makes OK show an error box instead of closing the dialog.
    Press(dialog, IDOK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("Empty text is not supported."));
    EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("Error"));
    // The dialog stays open after the error, and Cancel then ends the run with the text left as
    // "dolce".
    EXPECT_TRUE(dialog.isVisible());
    Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(item.GetText(), u"dolce");
}

// The expression takes what the item holds, a character outside the basic plane whole or not
// at all, and OK stores it complete.
TEST_F(PropDialogTest, ExpressionNeverCutsACharacterInHalf) {
  auto text = std::make_unique<TTextExpression>();
  text->SetText(u"p");
  TTextExpression& item = build.Add(std::move(text));
  const QString clef = QString::fromStdU16String(u"\U0001D11E");  // two UTF-16 units
  // fits is kMaxTextExpressionMax - 3 letters plus the two-unit clef, which makes
  // kMaxTextExpressionMax - 1 UTF-16 units; one more letter makes it too long.
  const QString fits = QString(kMaxTextExpressionMax - 3, QChar(u'a')) + clef;
  Run([&](TNtnPropertyDlg& dialog) {
    auto* field = PageControl<TKRVEdit>(dialog, TPages::kText, TIds::kExpression);
    QString tooLong = fits + QChar(u'a');
    int at = 0;
    EXPECT_EQ(field->validator()->validate(tooLong, at), QValidator::Invalid);
    QString whole = fits;
    EXPECT_EQ(field->validator()->validate(whole, at), QValidator::Acceptable);
    // Set as a whole, so OK must store the clef intact at the end of the text.
    field->setText(fits);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(item.GetText(), fits.toStdU16String());
}

TEST_F(PropDialogTest, MusicFontTextShowsBravuraAndKeepsItsCodes) {
  auto text = std::make_unique<TTextExpression>();
  text->SetFontIndex(kTextFontStaffSymbols);
  text->SetText(u"a\uF064");
  TTextExpression& item = build.Add(std::move(text));
  Run([](TNtnPropertyDlg& dialog) {
    auto* field = PageControl<TKRVEdit>(dialog, TPages::kText, TIds::kExpression);
    // Stored codes are shown as the profile's glyphs in the edit field.
    EXPECT_EQ(field->text(), QString::fromStdU16String(u"\uE050\uE262"));
    // Typing the sharp glyph after the others is read back as the private code 0xF064, while the
    // stored 'a' keeps its plain code.
    field->setText(field->text() + QChar(0xE262));
    Press(dialog, IDOK);
  });
  EXPECT_EQ(item.GetText(), u"a\uF064\uF064");
}

TEST_F(PropDialogTest, SelectionRunsReopenOnTheLastPage) {
  build.Note(2);
  Run([](TNtnPropertyDlg& dialog) {
    dialog.SelectPageById(TPages::kVisibility);
    Press(dialog, IDCANCEL);
  });
  // Cancel still records the page last shown.
  EXPECT_EQ(remembered, TPages::kVisibility);
  int32_t opened = 0;
  Run([&opened](TNtnPropertyDlg& dialog) {
    opened = dialog.CurrentPageId();
    Press(dialog, IDCANCEL);
  });
  EXPECT_EQ(opened, TPages::kVisibility);
}

// Without an explicit length the stem length shows the drawn one, and OK keeps it automatic.
TEST_F(PropDialogTest, StemLengthShowsTheDrawnLength) {
  TMusicNote& note = build.Note(-6, kDurEighth);
  // The length the drawing would give this eighth note, computed beforehand for comparison.
  const int drawn = CalcStemLength(note);
  ASSERT_GT(drawn, 0);
  Run([drawn](TNtnPropertyDlg& dialog) {
    EXPECT_EQ(PageControl<TEditNumber>(dialog, TPages::kNotes, TIds::kStemLength)->GetValue(),
              drawn);
    EXPECT_EQ(PageControl<QCheckBox>(dialog, TPages::kNotes, TIds::kStemOverride)->checkState(),
              Qt::Unchecked);
    Press(dialog, IDOK);
  });
  // The stem override box was left unchecked, so OK stores no length and the stem stays automatic.
  EXPECT_FALSE(note.HasStemLength());
}

// A controller value outside its range is shown clamped and kept when left alone.
TEST_F(PropDialogTest, ControllerValueOutsideItsRangeIsKept) {
  auto mpc = std::make_unique<TGenericControl>();
  mpc->SetController(kMpcVolume);
  // Value 300 lies beyond the volume controller's range.
  mpc->SetPoint(0, 0, 300);
  TGenericControl& item = build.Add(std::move(mpc));
  Run([](TNtnPropertyDlg& dialog) {
    auto* value = PageControl<TEditNumber>(dialog, TPages::kMpc, TIds::kFirstValue);
    ASSERT_NE(value, nullptr);
    // Shown as 127 with a tooltip marking the clamp; untouched, the stored 300 is kept.
    EXPECT_EQ(value->GetValue(), 127);
    EXPECT_FALSE(value->toolTip().isEmpty());
    Press(dialog, IDOK);
  });
  EXPECT_EQ(item.GetPointValue(0), 300);
}

// The controller page: the time and value fields show what is typed into them beside the
// stretching sliders, and the scale's ends and middle stand under the sliders'.
TEST_F(PropDialogTest, ControllerPageFieldsShowTheirNumbersAndTheScaleSpansTheSlider) {
  auto mpc = std::make_unique<TGenericControl>();
  mpc->SetController(kMpcVolume);
  build.Add(std::move(mpc));
  Run([](TNtnPropertyDlg& dialog) {
    dialog.SelectPageById(TPages::kMpc);
    const struct {
      int32_t id;
      const char* typed;
    } fields[] = {{TIds::kFirstTime, "1234567"}, {TIds::kFirstValue, "127"}};
    for (const auto& f : fields) {
      auto* field = PageControl<TEditNumber>(dialog, TPages::kMpc, f.id);
      ASSERT_NE(field, nullptr);
      // The number field edits through a child QLineEdit, which is where keys go and where the
      // text is drawn.
      auto* text = field->findChild<QLineEdit*>();
      text->setFocus();
      // Everything is selected so the typed digits replace what was shown.
      text->selectAll();
      QTest::keyClicks(text, QString::fromLatin1(f.typed));
      EXPECT_EQ(text->text(), QString::fromLatin1(f.typed));
      // The field must be wide enough to show the whole typed number next to the slider.
      EXPECT_TRUE(test::ShowsWholeText(*text)) << f.typed;
    }
    auto* slider = PageControl<QSlider>(dialog, TPages::kMpc, TIds::kFirstSlider);
    ASSERT_NE(slider, nullptr);
    QWidget* area = slider->parentWidget();
    // The slider's rectangle in its parent's coordinates, the same frame used for the labels.
    const QRect track(slider->mapTo(area, QPoint(0, 0)), slider->size());
    const struct {
      const char* text;
      int at;  // where the text stands: its left edge, centre or right edge
    } scale[] = {{"0", track.left()}, {"64", track.center().x()}, {"127", track.right()}};
    for (const auto& mark : scale) {
      QLabel* label = nullptr;
      for (QLabel* l : area->findChildren<QLabel*>())
        if (l->text() == QLatin1String(mark.text)) label = l;
      ASSERT_NE(label, nullptr) << mark.text;
      const int width = label->fontMetrics().horizontalAdvance(label->text());
      const QRect box(label->mapTo(area, QPoint(0, 0)), label->size());
      // Where the label actually draws its text: a box of the text's width placed in the label by
      // its alignment.
      const QRect drawn =
          QStyle::alignedRect(Qt::LeftToRight, label->alignment(), QSize(width, box.height()), box);
      // "0" is measured by its left edge, "127" by its right edge and "64" by its centre, each
      // against the matching point of the slider.
      const int edge = mark.at == track.left()    ? drawn.left()
                       : mark.at == track.right() ? drawn.right()
                                                  : drawn.center().x();
      // A tolerance of 2 pixels allows for rounding in layout.
      EXPECT_LE(std::abs(edge - mark.at), 2) << mark.text;
    }
    Press(dialog, IDCANCEL);
  });
}

// The colour lists draw each highlight in the program's colour of the moment.
TEST_F(PropDialogTest, ColourEntriesShowTheProgramsHighlights) {
  build.Note(2);
  TStaffColorHandles colors;
  const TColorRef violet = MakeColorRef(120, 20, 200);
  // The slot kPlayHighlightIndex + 3 is the one the list shows as "Highlight 3".
  colors.SetColor(TStaffColorHandles::kPlayHighlightIndex + 3, violet);
  test::WhenModal<TNtnPropertyDlg>([violet](TNtnPropertyDlg& dialog) {
    auto* color = PageControl<TKVColorComboBox>(dialog, TPages::kVisibility, TIds::kSecond);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->count(), kItemColorCount);
    EXPECT_EQ(color->itemText(3), QStringLiteral("Highlight 3"));
    EXPECT_EQ(color->ItemColor(3), violet);
    Press(dialog, IDCANCEL);
  });
  // Run is not used here, so the colour handles can be passed as the second member of the extra
  // arguments.
  RunStaffItemsPropertyDlg(nullptr, staff, 1, staff.GetLastIndex(), {nullptr, &colors}, remembered);
}

TEST_F(PropDialogTest, FontListNamesTheScoresFonts) {
  build.Add(std::make_unique<TTextExpression>()).SetText(u"rit.");
  TMusicFontsData fonts;
  fonts.GetTextFont(kFontStaffItalic)
      ->Set("Serif Face", TFontSpec::kBold | TFontSpec::kItalic, 10.5f, 0);
  test::WhenModal<TNtnPropertyDlg>([&fonts](TNtnPropertyDlg& dialog) {
    auto* list = PageControl<TKRVComboBox>(dialog, TPages::kText, TIds::kFont);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), kTextFontCount);
    // Each entry reads "<name> - <face>,<styles> [<size>]"; the Staff Symbols entry names the
    // music font.
    EXPECT_EQ(list->itemText(0), QStringLiteral("Staff Symbols - ") + fonts.GetMusicFontName());
    EXPECT_EQ(list->itemText(2), QStringLiteral("Staff Italic - Serif Face,Bold,Italic [10.5]"));
    Press(dialog, IDCANCEL);
  });
  // The fonts go as the first of the extra arguments, and the colours are left null.
  RunStaffItemsPropertyDlg(nullptr, staff, 1, staff.GetLastIndex(), {&fonts, nullptr}, remembered);
}

// The character map of the music font shows Bravura's glyphs; the chosen one goes into the
// text by its stored code.
TEST_F(PropDialogTest, CharMapInsertsTheChosenGlyphByItsCode) {
  auto text = std::make_unique<TTextExpression>();
  text->SetFontIndex(kTextFontStaffSymbols);
  text->SetText(u"a");
  TTextExpression& item = build.Add(std::move(text));
  Run([](TNtnPropertyDlg& dialog) {
    auto* field = PageControl<TKRVEdit>(dialog, TPages::kText, TIds::kExpression);
    // The cursor is set after the stored 'a', where the chosen glyph is inserted.
    field->setCursorPosition(1);
    test::WhenModal<TNtnCharMapDlg>([](TNtnCharMapDlg& map) {
      EXPECT_EQ(map.windowTitle(), QStringLiteral("Insert Character"));
      const std::vector<char16_t>& shown = map.Grid()->Chars();
      EXPECT_NE(std::find(shown.begin(), shown.end(), char16_t{0xE262}), shown.end());
      map.Grid()->TransferSet(0xE262);  // the sharp as Bravura draws it
      QTest::mouseClick(map.Control(IDOK), Qt::LeftButton);
    });
    // The click opens the character map, whose handler above picks the sharp and presses OK.
    QTest::mouseClick(dialog.PageById(TPages::kText)->Control(TIds::kCharMap), Qt::LeftButton);
    // The field now shows the treble clef for the stored 'a' and the sharp that was inserted.
    EXPECT_EQ(field->text(), QString::fromStdU16String(u"\uE050\uE262"));
    Press(dialog, IDOK);
  });
  // The inserted sharp is stored by its private code 0xF064.
  EXPECT_EQ(item.GetText(), u"a\uF064");
}

TEST_F(PropDialogTest, BoundaryStyleChangedByItsButton) {
  auto gap = std::make_unique<TStaffSizer>();
  gap->SetStyle(kSizerGap);
  TStaffSizer& item = build.Add(std::move(gap));
  Run([](TNtnPropertyDlg& dialog) {
    // The gap width field is enabled only while the gap style is chosen.
    auto* width = PageControl<QWidget>(dialog, TPages::kBoundary, TIds::kGapWidth);
    EXPECT_TRUE(width->isEnabled());
    // The style radio buttons have ids of kFirstStyle plus the style value, so this first one sets
    // kSizerReset.
    QTest::mouseClick(PageControl<QRadioButton>(dialog, TPages::kBoundary, TIds::kFirstStyle),
                      Qt::LeftButton);
    EXPECT_FALSE(width->isEnabled());
    Press(dialog, IDOK);
  });
  EXPECT_EQ(item.GetStyle(), kSizerReset);
}

TEST_F(PropDialogTest, NewBoundarySizeNeedsASide) {
  TStaffSizer& item = build.Add(std::make_unique<TStaffSizer>());
  test::TRecordingMessageBoxService boxes;
  const bool ok = Run([&boxes](TNtnPropertyDlg& dialog) {
    QTest::mouseClick(
        PageControl<QRadioButton>(dialog, TPages::kBoundary, TIds::kFirstStyle + kSizerNewSize),
        Qt::LeftButton);
    // With no boundary spot set, OK shows the error box and keeps the dialog open.
    Press(dialog, IDOK);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text,
              QStringLiteral("One of the boundary spots must be set for this item."));
    EXPECT_TRUE(dialog.isVisible());
    // Checking the lower spot enables its number field, which makes the second OK acceptable.
    PageControl<QCheckBox>(dialog, TPages::kBoundary, TIds::kLowerSet)->setCheckState(Qt::Checked);
    auto* lower = PageControl<TEditNumber>(dialog, TPages::kBoundary, TIds::kLower);
    EXPECT_TRUE(lower->isEnabled());
    lower->SetValue(9);
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(item.GetStyle(), kSizerNewSize);
  EXPECT_EQ(item.GetLower(), 9);
}

TEST_F(PropDialogTest, LocalRepeatShowsItsCount) {
  TBarLineData& bar = build.Bar();
  Run([](TNtnPropertyDlg& dialog) {
    auto* repeat = PageControl<TEditNumber>(dialog, TPages::kBar, TIds::kThird);
    // Checked relative to its parent, since the field is hidden for a plain bar line.
    EXPECT_FALSE(repeat->isVisibleTo(repeat->parentWidget()));
    PageControl<TKRVComboBox>(dialog, TPages::kBar, TIds::kFirst)
        ->setCurrentIndex(kBarLocalRepeatClose);
    EXPECT_TRUE(repeat->isVisibleTo(repeat->parentWidget()));
    // A local repeat close starts with a count of 2.
    EXPECT_EQ(repeat->GetValue(), 2);
    repeat->SetValue(4);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(bar.GetStyle(), kBarLocalRepeatClose);
  EXPECT_EQ(bar.GetRepeat(), 4);
}

TEST_F(PropDialogTest, ContinuePriorEndingClearsTheEndings) {
  TSpecialEnding& ending = build.Ending({1, 3});
  Run([](TNtnPropertyDlg& dialog) {
    // Continuing the prior ending clears every ending number, so the mask becomes 0.
    QTest::mouseClick(PageControl<QPushButton>(dialog, TPages::kEndings, TIds::kContinueEnding),
                      Qt::LeftButton);
    Press(dialog, IDOK);
  });
  EXPECT_EQ(ending.GetEndings(), 0);
}

TEST_F(PropDialogTest, TypingAVelocityChecksItsBox) {
  TDynamicLevelData& dynamic = build.Add(std::make_unique<TDynamicLevelData>(kDynMF));
  Run([](TNtnPropertyDlg& dialog) {
    auto* box = PageControl<QCheckBox>(dialog, TPages::kDynamic, TIds::kHasVelocity);
    auto* velocity = PageControl<TEditNumber>(dialog, TPages::kDynamic, TIds::kVelocity);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    velocity->setFocus();
    // Ctrl+A selects the field so that "99" replaces its text.
    QTest::keyClick(velocity, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(velocity, "99");
    // Typing a velocity checks its box, so OK stores the velocity without a separate click.
    EXPECT_EQ(box->checkState(), Qt::Checked);
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(dynamic.HasVelocity());
  EXPECT_EQ(dynamic.GetVelocity(), 99);
}

TEST(PropDialogFiltered, ShowsWhatItMatchesOn) {
  TNtnPropRecord record;
  TMusicNote note(2, kDurQuarter, 0, kAccNone);
  // A record gathered from a note, shown by ExecuteNtnPropertyDlg under the filtered title and
  // resource id.
  record.Gather(note);
  test::WhenModal<TNtnPropertyDlg>([](TNtnPropertyDlg& dialog) {
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Filtered Notation Properties"));
    EXPECT_EQ(dialog.ResourceId(), TNtnPropertyDlg::kFilteredDialogId);
    auto* filter = dynamic_cast<QLabel*>(dialog.Control(TNtnPropertyDlg::kFilterTextId));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->text(), QStringLiteral("|(Note*Chord*RestChord)"));
    // The tab control must start below the filter line.
    EXPECT_GT(dialog.Tab()->geometry().top(), filter->geometry().bottom())
        << "pages below the line";
    Press(dialog, IDCANCEL);
  });
  EXPECT_FALSE(ExecuteNtnPropertyDlg(nullptr, record, u"|(Note*Chord*RestChord)", nullptr));
}

// The filtered run gathers and changes only the items it is given, and shows the expression
// (UTF-8, here with a character of two bytes) on its "Matching on:" line.
TEST_F(PropDialogTest, FilteredRunChangesOnlyTheMatchedItems) {
  build.Note(2);
  build.Rest();
  build.Note(4);
  // The expression is UTF-8, and the label must show it decoded.
  const std::string expression = "|Note*\xC3\xA9";
  std::vector<std::string> captions;
  test::WhenModal<TNtnPropertyDlg>([&](TNtnPropertyDlg& dialog) {
    captions = dialog.PageCaptions();
    auto* filter = dynamic_cast<QLabel*>(dialog.Control(TNtnPropertyDlg::kFilterTextId));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->text(), QString::fromUtf8(expression.c_str()));
    auto* color = PageControl<TKVColorComboBox>(dialog, TPages::kVisibility, TIds::kSecond);
    ASSERT_NE(color, nullptr);
    color->setCurrentIndex(3);
    Press(dialog, IDOK);
  });
  // Only items 1 and 3, the two notes, are given; the rest at item 2 is neither shown nor changed.
  ASSERT_TRUE(RunFilteredItemsPropertyDlg(nullptr, staff, {1, 3}, expression, {}, remembered));
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Rests"), 0);
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Notes"), 1);
  EXPECT_EQ(staff.GetItem(1)->GetColor(), 3);
  EXPECT_EQ(staff.GetItem(2)->GetColor(), 0);
  EXPECT_EQ(staff.GetItem(3)->GetColor(), 3);
}

TEST(PropDialogInsert, NewItemIsEditedInPlace) {
  TClefData clef(kClefTreble);
  test::WhenModal<TNtnPropertyDlg>([](TNtnPropertyDlg& dialog) {
    // A single item opens on the first page.
    EXPECT_EQ(dialog.GetCurrentPage()->PageIndex(), 0);
    PageControl<TKRVComboBox>(dialog, TPages::kClef, TIds::kFirst)->setCurrentIndex(kClefBass);
    Press(dialog, IDOK);
  });
  EXPECT_TRUE(RunItemPropertyDlg(nullptr, clef, {}));
  EXPECT_EQ(clef.GetClefType(), kClefBass);
}

// A user types as soon as the dialog opens (T inserting a text, a tempo's properties): the
// keys go into the page's first field that takes text, replacing what it showed, and Return
// takes them.
TEST(PropDialogInsert, TypingAtOnceReplacesTheFirstFieldsText) {
  const auto typeAtOnce = [](const char* keys) {
    test::WhenModal<TNtnPropertyDlg>([keys](TNtnPropertyDlg& dialog) {
      // Waits until the dialog is active, so the keys reach the widget that holds focus.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClicks(focus, keys);
      // Focus is looked up again for Return, since typing may have moved it.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
      // If Return did not close the dialog, Cancel does, so the modal run always ends and the
      // failed expectation shows up.
      if (dialog.isVisible()) Press(dialog, IDCANCEL);
    });
  };
  TTextExpression text;
  text.SetText(u"dolce");
  typeAtOnce("mf");
  EXPECT_TRUE(RunItemPropertyDlg(nullptr, text, {}));
  // The typed "mf" replaces "dolce" entirely rather than being added to it.
  EXPECT_EQ(text.GetText(), u"mf");
  TTempoData tempo(100);
  typeAtOnce("80");
  EXPECT_TRUE(RunItemPropertyDlg(nullptr, tempo, {}));
  // The tempo field was the first text field, so "80" replaces 100.
  EXPECT_EQ(tempo.GetTempo(), 80);
}

}  // namespace
}  // namespace kvt
