// The Boundary page: six styles as radio buttons, each with its own controls. With one gathered
// style the buttons change it; with several, only the gathered styles' controls are enabled and
// every boundary keeps its style.

#include <QButtonGroup>
#include <QRadioButton>
#include <array>
#include <memory>

#include "app/dialogs/properties/prop_field_page.h"
#include "app/dialogs/properties/prop_page_builders.h"
#include "app/dialogs/properties/prop_page_ids.h"
#include "notation/items/staff_sizer.h"
#include "tools/edit_number.h"
#include "tools/edit_real_number.h"
#include "tools/message_box_service.h"

namespace kvt {

using TBoundaryIds = TNtnPropControlIds;

// Indexes kStyles, radios and controls by the style value itself, so the loop takes the styles
// kSizerReset..kSizerNewSystem to lie in 0..5.
void BuildBoundaryPage(TNtnPropFieldPage& page, TNtnPropValues& v) {
  TBoundaryBlock& b = v.boundary;
  static const char* const kStyles[6] = {"&Reset to default",
                                         "&Set new boundary offset:",
                                         "Start a &collapsible section",
                                         "Cancel/&forbid collapse from this bar",
                                         "&Gap the staff:",
                                         "Force a &new system (top staff only):"};
  // The button ids are the style values, so idClicked hands the clicked style straight to the
  // handler below.
  auto group = new QButtonGroup(page.Window());
  std::array<QPointer<QRadioButton>, 6> radios;
  std::array<std::vector<QPointer<QWidget>>, 6> controls;
  for (int style = kSizerReset; style <= kSizerNewSystem; ++style) {
    auto* radio = new QRadioButton(QString::fromUtf8(kStyles[style]), page.Window());
    group->addButton(radio, style);
    radios[style] = radio;
    page.AddRow(nullptr, radio, TBoundaryIds::kFirstStyle + style);
    // Only three styles get extra controls; the rest keep an empty list, so enabling touches only
    // their radio.
    if (style == kSizerNewSize) {
      QCheckBox* upperSet = page.Check(TBoundaryIds::kUpperSet, "&Upper:", b.upperSet);
      TEditNumber* upper = page.Number(TBoundaryIds::kUpper, nullptr, 1, 100, b.upper);
      QCheckBox* lowerSet = page.Check(TBoundaryIds::kLowerSet, "&Lower:", b.lowerSet);
      TEditNumber* lower = page.Number(TBoundaryIds::kLower, nullptr, 1, 100, b.lower);
      // The order is relied on later: index 0 and 2 are the spot boxes, 1 and 3 their numbers, for
      // both the enabling and the validation.
      controls[style] = {upperSet, upper, lowerSet, lower};
    } else if (style == kSizerGap) {
      controls[style] = {page.Real(TBoundaryIds::kGapWidth, "&Width:", 0.01, 100, 0.5, b.gapWidth),
                         page.Check(TBoundaryIds::kConnections,
                                    "S&ystem connections (top staff only)", b.connections)};
    } else if (style == kSizerNewSystem) {
      controls[style] = {page.Check(TBoundaryIds::kNewPage, "Start a new &page", b.newPage)};
    }
  }
  // A bit mask of the gathered styles, copied now so a later click that rewrites b.styles does not
  // widen which radios are enabled.
  const int gathered = b.styles;
  const bool single = b.OnlyStyle() >= 0;
  // Which style's controls are live: the clicked one with a single style, else the gathered.
  auto enable = [controls, radios, gathered, single, &b] {
    for (int style = kSizerReset; style <= kSizerNewSystem; ++style) {
      // With one style every radio is enabled; with several only the gathered ones, e.g. a mask of
      // 0b010010 enables styles 1 and 4.
      radios[style]->setEnabled(single || ((gathered >> style) & 1));
      // After a click b.styles holds only the clicked bit, so only that style's controls stay
      // live.
      const bool live = b.Has(style);
      for (const auto& control : controls[style]) control->setEnabled(live);
    }
    // The sizes only while neither box is mixed.
    if (b.Has(kSizerNewSize) && (!b.upperSet || !b.lowerSet)) {
      controls[kSizerNewSize][1]->setEnabled(false);
      controls[kSizerNewSize][3]->setEnabled(false);
    }
  };
  // Runs after the bindings fill the controls: checks the radio of the only style (none when
  // several) and then reapplies the enabling.
  page.afterSet.push_back([radios, enable, &b] {
    const int only = b.OnlyStyle();
    for (int style = kSizerReset; style <= kSizerNewSystem; ++style)
      radios[style]->setChecked(style == only);
    enable();
  });
  // Only a single-style record gets a click handler, so with several styles clicks never change
  // b.styles.
  if (single)
    QObject::connect(group, &QButtonGroup::idClicked, group, [enable, &b](int style) {
      // Written straight to the block, not through a binding, so the style change needs no
      // GetData.
      b.styles = 1 << style;
      enable();
    });
  // The boxes are recovered by position from the New size controls.
  QPointer<QCheckBox> upperSet(qobject_cast<QCheckBox*>(controls[kSizerNewSize][0].data()));
  QPointer<QCheckBox> lowerSet(qobject_cast<QCheckBox*>(controls[kSizerNewSize][2].data()));
  QPointer<QRadioButton> newSize(radios[kSizerNewSize]);
  page.validate = [upperSet, lowerSet, newSize, &page] {
    // Checks only while the New size radio exists and is checked.
    if (!newSize || !newSize->isChecked()) return true;
    // A partly checked box counts as set, so mixed spot settings pass.
    if (upperSet->checkState() != Qt::Unchecked || lowerSet->checkState() != Qt::Unchecked)
      return true;
    page.MessageBox("One of the boundary spots must be set for this item.", "Error",
                    MB_OK | MB_ICONEXCLAMATION);
    upperSet->setFocus();
    return false;
  };
}

}  // namespace kvt
