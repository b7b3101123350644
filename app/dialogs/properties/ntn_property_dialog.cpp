/*
 * Builds the notation property dialog from a fixed page table and runs it over one item, a staff
 * range or a filtered set. Each run fills a TNtnPropRecord from the settings and gathers every
 * target item into it. It then shows the dialog, and only on OK applies the record back to each
 * item. A page is added only when HasPropPage allows it for the gathered values; the Instrument
 * page goes between the two tables, the User page before Placement, and pages owns them all.
 * ExecuteNtnPropertyDlg answers false without showing anything when no page applies.
 */
#include "app/dialogs/properties/ntn_property_dialog.h"

#include <QLabel>
#include <QPushButton>

// The instrument page's header uses its fields' classes inline: they come first.
#include "tools/edit_number.h"
#include "tools/krv_edit.h"

#include "app/dialogs/midi_import/instrument_page.h"
#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_page_builders.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "app/dialogs/properties/prop_user_page_window.h"
#include "draw/items/song_note_metrics.h"
#include "notation/items/item_cast.h"
#include "notation/items/notated_item.h"
#include "notation/items/user_object.h"
#include "notation/staff/music_staff.h"
#include "tools/message_box_service.h"
#include "tools/property_tab.h"

namespace kvt {

namespace {

constexpr int kDialogWidth = 460;
constexpr int kDialogHeight = 520;
constexpr int kButtonHeight = 28;

using TPageBuilder = void (*)(TNtnPropFieldPage&, TNtnPropValues&);

// One row of the page table: the page, its tab caption, the resource id PageById later matches,
// and its builder.
struct TPageEntry {
  TNtnPropPage page;
  const char* caption;
  int32_t resourceId;
  TPageBuilder build;  // null for the Text page, which needs the fonts
};

// The dialog order; the Instrument page stands after Pedal and before MPC.
constexpr TPageEntry kPagesBeforeInstrument[] = {
    {TNtnPropPage::kClef, "Clef", TNtnPropPageIds::kClef, BuildClefPage},
    {TNtnPropPage::kKeySig, "Key Sig", TNtnPropPageIds::kKeySig, BuildKeySigPage},
    {TNtnPropPage::kTimeSig, "Time Sig", TNtnPropPageIds::kTimeSig, BuildTimeSigPage},
    {TNtnPropPage::kBar, "Bar", TNtnPropPageIds::kBar, BuildBarPage},
    {TNtnPropPage::kEndings, "Endings", TNtnPropPageIds::kEndings, BuildEndingsPage},
    {TNtnPropPage::kTempo, "Tempo", TNtnPropPageIds::kTempo, BuildTempoPage},
    {TNtnPropPage::kTempoVariance, "Tempo Variance", TNtnPropPageIds::kTempoVariance,
     BuildTempoVariancePage},
    {TNtnPropPage::kPerfStyle, "Perf Style", TNtnPropPageIds::kPerfStyle, BuildPerfStylePage},
    {TNtnPropPage::kFlow, "Flow", TNtnPropPageIds::kFlow, BuildFlowPage},
    {TNtnPropPage::kDynamic, "Dynamic", TNtnPropPageIds::kDynamic, BuildDynamicPage},
    {TNtnPropPage::kDynamicVariance, "Dynamic Variance", TNtnPropPageIds::kDynamicVariance,
     BuildDynamicVariancePage},
    {TNtnPropPage::kPedal, "Pedal", TNtnPropPageIds::kPedal, BuildPedalPage},
};
constexpr TPageEntry kPagesAfterInstrument[] = {
    {TNtnPropPage::kMpc, "MPC", TNtnPropPageIds::kMpc, BuildMpcPage},
    {TNtnPropPage::kText, "Text", TNtnPropPageIds::kText, nullptr},
    {TNtnPropPage::kMarker, "Marker", TNtnPropPageIds::kMarker, BuildMarkerPage},
    {TNtnPropPage::kPlacement, "Placement", TNtnPropPageIds::kPlacement, BuildPlacementPage},
    {TNtnPropPage::kNotes, "Notes", TNtnPropPageIds::kNotes, BuildNotesPage},
    {TNtnPropPage::kRests, "Rests", TNtnPropPageIds::kRests, BuildRestsPage},
    {TNtnPropPage::kRestChord, "Rest Chord", TNtnPropPageIds::kRestChord, BuildRestChordPage},
    {TNtnPropPage::kMultiRest, "MMR", TNtnPropPageIds::kMultiRest, BuildMultiRestPage},
    {TNtnPropPage::kBoundary, "Boundary", TNtnPropPageIds::kBoundary, BuildBoundaryPage},
    {TNtnPropPage::kSpacer, "Spacer", TNtnPropPageIds::kSpacer, BuildSpacerPage},
    {TNtnPropPage::kVisibility, "Visibility", TNtnPropPageIds::kVisibility, BuildVisibilityPage},
};

}  // namespace

// Every record gets CalcStemLength in drawnStemLength before any gathering.
TNtnPropRecord::TNtnPropRecord() { values.drawnStemLength = CalcStemLength; }

void TNtnPropRecord::Gather(const TNotatedItem& item) {
  // In the staff and filtered runs this runs once per item, into the same record; user values are
  // gathered only from items that are TKVTUserObject.
  GatherItemValues(values, item);
  GatherInstrumentValues(instruments, item);
  if (const auto* object = ItemAs<TKVTUserObject>(&item)) user.Gather(*object);
}

void TNtnPropRecord::Apply(TNotatedItem& item) const {
  ApplyItemValues(values, item);
  // Instrument values are applied only when at least one was gathered.
  if (instruments.count > 0) ApplyInstrumentValues(instruments, item);
  if (auto* object = ItemAs<TKVTUserObject>(&item)) user.Apply(*object);
}

TNtnPropertyDlg::TNtnPropertyDlg(QWidget* parent, TNtnPropRecord& record,
                                 const std::u16string& filterText)
    : TKVTPropertyDlg(parent, filterText.empty() ? kDialogId : kFilteredDialogId,
                      ptsFocusPageFirst) {
  setWindowTitle(filterText.empty() ? QStringLiteral("Notation Properties")
                                    : QStringLiteral("Filtered Notation Properties"));
  resize(kDialogWidth, kDialogHeight);
  if (!filterText.empty()) {
    auto* matching = new QLabel(QStringLiteral("Matching on:"), this);
    matching->setGeometry(12, 8, 100, 20);
    auto* filter = new QLabel(QString::fromStdU16String(filterText), this);
    // The filter label fills the rest of the width and leaves 12 pixels at the right: 112 + (460 -
    // 124) = 448.
    filter->setGeometry(112, 8, kDialogWidth - 124, 20);
    // Plain text, so markup characters in a filter are shown as they are.
    filter->setTextFormat(Qt::PlainText);
    SetControlId(filter, kFilterTextId);
  }
  struct TButton {
    const char* text;
    int id;
  };
  constexpr TButton kButtons[] = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
  // Two 80-pixel buttons on an 88-pixel pitch: x starts at 460 - 176 - 4 = 280, so OK spans
  // 280..360 and Cancel 368..448, 12 pixels from the right edge.
  int x = kDialogWidth - 2 * 88 - 4;
  for (const TButton& b : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(b.text), this);
    // Both buttons sit 8 pixels above the bottom: y = 520 - 28 - 8 = 484.
    button->setGeometry(x, kDialogHeight - kButtonHeight - 8, 80, kButtonHeight);
    if (b.id == IDOK) button->setDefault(true);
    BindCommand(button, b.id);
    x += 88;
  }
  TNtnPropValues& values = record.values;
  auto add = [&](const TPageEntry& entry) {
    // Pages that do not fit the gathered values are skipped, so which tabs appear depends on the
    // items gathered.
    if (!HasPropPage(values, entry.page)) return;
    TNtnPropFieldPage::TBuilder builder;
    if (entry.build) {
      // values is captured by reference, so record must outlive the pages; in
      // ExecuteNtnPropertyDlg the dialog is a local and is destroyed first.
      builder = [build = entry.build, &values](TNtnPropFieldPage& page) { build(page, values); };
    } else {
      // Only the Text page needs the fonts, so its builder holds its own copy of record.fonts and
      // calls BuildTextPage instead of a table builder.
      builder = [fonts = record.fonts, &values](TNtnPropFieldPage& page) {
        BuildTextPage(page, values, fonts);
      };
    }
    auto page = std::make_unique<TNtnPropFieldPage>(this, entry.resourceId, std::move(builder));
    page->SetColors(record.colors);
    // The dialog gets a raw pointer while pages keeps ownership, so the pages are destroyed with
    // the dialog's pages member.
    AddPage(entry.caption, page.get());
    pages.push_back(std::move(page));
  };
  for (const TPageEntry& entry : kPagesBeforeInstrument) add(entry);
  // AddInstrumentPropPage may return no page; only a returned page is kept.
  if (auto instrument = AddInstrumentPropPage(*this, record.instruments, record.instrumentTrees))
    pages.push_back(std::move(instrument));
  for (const TPageEntry& entry : kPagesAfterInstrument) {
    // The User page stands between Marker and Placement.
    if (entry.page == TNtnPropPage::kPlacement && record.user.count > 0) {
      auto page = std::make_unique<TNtnPropUserPage>(this, record.user);
      AddPage("User", page.get());
      pages.push_back(std::move(page));
    }
    add(entry);
  }
}

TNtnPropertyDlg::~TNtnPropertyDlg() = default;

// Moves the page area below the filter line with the same gap the line has above it: a line at y 8
// with height 20 has bottom 27, so the top becomes at least 27 + 1 + 8 = 36.
void TNtnPropertyDlg::AdjustPageArea(QRect& area) {
  TKVTPropertyDlg::AdjustPageArea(area);
  if (const QWidget* filter = Control(kFilterTextId)) {
    const QRect line = filter->geometry();
    area.setTop(std::max(area.top(), line.bottom() + 1 + line.top()));
  }
}

void TNtnPropertyDlg::SetupWindow() {
  TKVTPropertyDlg::SetupWindow();
  // A zero startPage leaves the base class's choice of first page.
  if (startPage) SelectPageById(startPage);
}

std::vector<std::string> TNtnPropertyDlg::PageCaptions() const {
  std::vector<std::string> captions;
  for (int i = 0; i < GetPageCount(); ++i) captions.push_back(GetPage(i)->GetPageTitle(i));
  return captions;
}

TKVPropertyPage* TNtnPropertyDlg::PageById(int32_t id) const {
  // Pages not derived from TKVTPropertyPage are never matched; the first page with the id wins,
  // and null comes back when none matches.
  for (const auto& page : pages)
    if (auto* app = dynamic_cast<TKVTPropertyPage*>(page.get()); app && app->ResourceId() == id)
      return page.get();
  return nullptr;
}

bool ExecuteNtnPropertyDlg(QWidget* parent, TNtnPropRecord& record,
                           const std::u16string& filterText, int32_t* rememberedPage) {
  TNtnPropertyDlg dialog(parent, record, filterText);
  // With no applicable page the dialog is never shown, and the run counts as cancelled.
  if (dialog.GetPageCount() == 0) return false;
  if (rememberedPage) dialog.OpenOn(*rememberedPage);
  const bool ok = dialog.Execute() == IDOK;
  // The remembered page is updated on Cancel as well, but only when a page is current.
  if (rememberedPage && dialog.CurrentPageId()) *rememberedPage = dialog.CurrentPageId();
  return ok;
}

namespace {

// An empty record with what every run takes from the settings.
TNtnPropRecord RecordFor(const TNtnPropSettings& settings) {
  TNtnPropRecord record;
  record.fonts = settings.fonts;
  record.colors = settings.colors;
  record.instrumentTrees = settings.instrumentTrees;
  record.user.specs = settings.userSpecs;
  record.user.alerts = settings.alerts;
  record.user.help = settings.userHelp;
  return record;
}

}  // namespace

bool RunItemPropertyDlg(QWidget* parent, TNotatedItem& item, const TNtnPropSettings& settings) {
  TNtnPropRecord record = RecordFor(settings);
  // Set before Gather, so the gathered values already carry it.
  record.values.withPlacement = !settings.smartInsert;
  record.Gather(item);
  if (!ExecuteNtnPropertyDlg(parent, record, {}, nullptr)) return false;
  record.Apply(item);
  return true;
}

bool RunStaffItemsPropertyDlg(QWidget* parent, TMusicStaff& staff, int first, int last,
                              const TNtnPropSettings& settings, int32_t& rememberedPage) {
  // Clamps to the staff's items, numbered 1 to GetLastIndex: first 0 and last 99 on a staff whose
  // last index is 12 give 1..12, while first 50 gives first > last and no dialog.
  first = std::max(first, 1);
  last = std::min(last, staff.GetLastIndex());
  if (first > last) return false;
  TNtnPropRecord record = RecordFor(settings);
  for (int i = first; i <= last; ++i) record.Gather(*staff.GetItem(i));
  if (!ExecuteNtnPropertyDlg(parent, record, {}, &rememberedPage)) return false;
  // Apply runs over the same clamped range, so only the gathered items receive the record.
  for (int i = first; i <= last; ++i) record.Apply(*staff.GetItem(i));
  return true;
}

bool RunFilteredItemsPropertyDlg(QWidget* parent, TMusicStaff& staff, const std::vector<int>& items,
                                 std::string_view filterText, const TNtnPropSettings& settings,
                                 int32_t& rememberedPage) {
  std::vector<TNotatedItem*> chosen;
  for (int index : items)
    if (index >= 1 && index <= staff.GetLastIndex()) chosen.push_back(staff.GetItem(index));
  if (chosen.empty()) return false;
  // The filtered run shows user objects as the plain one does: their specs and help.
  TNtnPropRecord record = RecordFor(settings);
  for (const TNotatedItem* item : chosen) record.Gather(*item);
  // An empty text would show the unfiltered dialog.
  const std::u16string shown =
      QString::fromUtf8(filterText.data(), qsizetype(filterText.size())).toStdU16String();
  if (!ExecuteNtnPropertyDlg(parent, record, shown.empty() ? u"*" : shown, &rememberedPage))
    return false;
  for (TNotatedItem* item : chosen) record.Apply(*item);
  return true;
}

}  // namespace kvt
