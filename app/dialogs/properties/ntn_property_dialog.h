#pragma once
// TNtnPropertyDlg: "Notation Properties" (601), the property dialog of notated items, or
// "Filtered Notation Properties" (620) with its "Matching on:" line (static 500) when a filter
// text is given. It shows one page per kind of property the gathered items have (the page set
// of TNtnPropRecord), each with the common value of the items or a mixed state.
//
// TNtnPropRecord is one run's gathered values: gather each item, run the dialog, and on OK
// apply the record to each item; a field left mixed is written to none.
//
// The run functions below are what the editor's dialog service calls. The remembered page is
// the caller's: the selection runs open on the page the last one closed on (when it is
// present) and remember where they closed; a one-item run opens on its first page and leaves
// the remembered page alone.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/base/app_property_dialog.h"
#include "app/dialogs/properties/prop_user_page.h"
#include "midi/import/instrument_values.h"
#include "notation/properties/prop_values.h"

class QLabel;

namespace kvt {

class TAlertLog;
class TInstrumentTreeStore;
class TKVPropertyPage;
class TMusicFontsData;
class TMusicStaff;
class TNotatedItem;
class TStaffColorHandles;

struct TNtnPropRecord {
  // Notes without an explicit stem length show the length they are drawn with.
  TNtnPropRecord();

  TNtnPropValues values;
  TInstrumentValues instruments;
  TUserPropBlock user;  // the User page, when user objects are gathered
  const TMusicFontsData* fonts = nullptr;      // the score's, for the Text page's font list
  const TStaffColorHandles* colors = nullptr;  // the program's, for the colour swatches
  // The program's instrument trees for "&Predefined instruments..."; null: the button is grey.
  TInstrumentTreeStore* instrumentTrees = nullptr;

  void Gather(const TNotatedItem& item);
  void Apply(TNotatedItem& item) const;
};

class TNtnPropertyDlg : public TKVTPropertyDlg {
public:
  static constexpr int32_t kDialogId = 601;
  static constexpr int32_t kFilteredDialogId = 620;
  static constexpr int32_t kFilterTextId = 500;

  TNtnPropertyDlg(QWidget* parent, TNtnPropRecord& record, const std::u16string& filterText = {});
  ~TNtnPropertyDlg() override;

  // The captions of the pages, in order.
  std::vector<std::string> PageCaptions() const;
  // The page with the resource id, or null.
  TKVPropertyPage* PageById(int32_t id) const;
  // Opens on the page with the resource id when it is present (0: the first page).
  void OpenOn(int32_t pageId) { startPage = pageId; }

  // Below the "Matching on:" line, by the line's own distance from the top, when filtered.
  void AdjustPageArea(QRect& area) override;

protected:
  void SetupWindow() override;

private:
  int32_t startPage = 0;
  std::vector<std::unique_ptr<TKVPropertyPage>> pages;
};

// Builds the dialog and its pages, opens it on the remembered page (when given and present),
// runs it and, when given, remembers the page it closed on. True when it closed with OK.
bool ExecuteNtnPropertyDlg(QWidget* parent, TNtnPropRecord& record,
                           const std::u16string& filterText, int32_t* rememberedPage);

// The one-item run (an item about to be inserted): edits the item in place; true on OK.
// What the pages show of the score and the program (either may be null: the defaults), and
// whether an item inserted through its properties is placed by the insertion ("Smart
// Properties Insert": its Placement and Visibility pages are left out).
struct TNtnPropSettings {
  const TMusicFontsData* fonts = nullptr;
  const TStaffColorHandles* colors = nullptr;
  bool smartInsert = false;
  // The plug-ins' specs for the User page and the log that names the parameters it leaves
  // out; without them user objects show their stored values as text.
  TUserObjectSpecs* userSpecs = nullptr;
  TAlertLog* alerts = nullptr;
  // The help of a user-object type or, by section, of one of its parameters (F1 on the page).
  TUserHelpLookup userHelp{};
  // The program's instrument trees, for the Instrument page; null: none.
  TInstrumentTreeStore* instrumentTrees = nullptr;
};

bool RunItemPropertyDlg(QWidget* parent, TNotatedItem& item, const TNtnPropSettings& settings);

// The selection run over the staff's items first..last: applies the values on OK, true then.
bool RunStaffItemsPropertyDlg(QWidget* parent, TMusicStaff& staff, int first, int last,
                              const TNtnPropSettings& settings, int32_t& rememberedPage);

// The filtered run over the staff's items at `items` (indices outside the staff are skipped),
// "Matching on:" showing filterText (UTF-8): applies the values to those items on OK, true then.
bool RunFilteredItemsPropertyDlg(QWidget* parent, TMusicStaff& staff, const std::vector<int>& items,
                                 std::string_view filterText, const TNtnPropSettings& settings,
                                 int32_t& rememberedPage);

}  // namespace kvt
