#pragma once
// TNtnPropFieldPage: a page of the notation property dialog whose controls are bound to the
// fields of its values block. The page's builder makes the controls through the makers below;
// each registers its control under its id and binds it to a field, and TransferData moves
// every bound field to and from its control.
//
// Mixed fields show as an empty choice, an empty number field (which may stay empty) or a
// partly checked box; left so, they stay mixed. A number read from a file outside the field's
// range is shown clamped and marked (tooltip, italic); unless the user changes it, the item's
// own value is kept, so such a value never blocks OK.
//
// The block outlives the page; the page's window and controls are remade by the dialog.

#include <QCheckBox>
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/base/app_property_page.h"
#include "notation/properties/prop_values.h"

class QFormLayout;
class QLabel;

namespace kvt {

class TEditNumber;
class TEditRealNumber;
class TKRVComboBox;
class TKRVEdit;
class TStaffColorHandles;

// The display names of a shared name list (UTF-8).
std::vector<std::string> NameListItems(int list);

class TNtnPropFieldPage : public TKVTPropertyPage {
public:
  using TBuilder = std::function<void(TNtnPropFieldPage&)>;
  TNtnPropFieldPage(TKVPropertyDialog* dialog, int32_t resourceId, TBuilder builder);

  void TransferData(TTransferDirection direction) override;

  // The makers, for builders: each adds a labelled row to the page's form.
  TKRVComboBox* Choice(int32_t id, const char* label, std::vector<std::string> items,
                       TMixed<int>& field);
  // "Default" and "Highlight 1" to "Highlight 7", each with a swatch of the program's colour.
  TKRVComboBox* ColorChoice(int32_t id, const char* label, TMixed<int>& field);
  // The program's colours for the swatches (the default colours when none is set).
  void SetColors(const TStaffColorHandles* table) { colors = table; }
  QCheckBox* Check(int32_t id, const char* label, TMixed<bool>& field);
  // sign -1 shows the stored value negated.
  TEditNumber* Number(int32_t id, const char* label, int minimum, int maximum, TMixed<int>& field,
                      int sign = 1);
  TEditRealNumber* Real(int32_t id, const char* label, double minimum, double maximum, double step,
                        TMixed<double>& field, double sign = 1);
  // limit: the most UTF-16 units the item holds; the field refuses more, whole.
  TKRVEdit* Text(int32_t id, const char* label, int limit, TMixed<std::u16string>& field);
  // A control of the builder's own in a row of the form (label may be null).
  void AddRow(const char* label, QWidget* control, int32_t id);

  // Called after every SetData / before every GetData (the special pages' own behaviour).
  std::vector<std::function<void()>> afterSet;
  std::vector<std::function<void()>> beforeGet;
  // Asked on OK; false keeps the dialog open.
  std::function<bool()> validate;

  bool IsPageValid() override { return !validate || validate(); }

protected:
  void CreateControls(QWidget& window) override;
  // The widget that holds the page's form: the window itself unless a page frames it.
  virtual QWidget& FormHost(QWidget& window) { return window; }
  // Puts a maker's row in place: in the form by default (label null: the control alone).
  virtual void PlaceRow(QLabel* label, QWidget* control);

private:
  struct TBinding {
    std::function<void()> set;
    std::function<void()> get;
  };
  TKRVComboBox* BindChoice(int32_t id, const char* label, TKRVComboBox* box, int count,
                           TMixed<int>& field);

  TBuilder builder;
  const TStaffColorHandles* colors = nullptr;
  QFormLayout* form = nullptr;
  std::vector<TBinding> bindings;
};

// Marks a field that shows a value read from the file that was outside its range.
void MarkClamped(QWidget& field, const QString& stored, bool clamped);

}  // namespace kvt
