/*
 * Copies a score's page settings into a flat form that can be compared field by field, and writes
 * a changed form back. From() fills the per-staff lists in score staff order, one entry per staff.
 * WriteTo() compares each field with the starting form and calls the score's setter only for
 * fields that differ, so its result tells the caller whether the score changed at all.
 */
#include "app/editor/page_setup_form.h"

#include <algorithm>

#include "notation/staff/music_score.h"
#include "notation/staff/music_staff.h"

namespace kvt {

TPageSetupForm TPageSetupForm::From(const TMusicScore& score, int unit) {
  TPageSetupForm form;
  form.pageNumbering = score.GetPageNumbers() != 0;
  // A page-numbers value of 0 means numbering is off. Any other value is the first page, brought
  // into 1..10000: for example, a stored 20000 shows as 10000, and with numbering off the field
  // shows 1.
  form.firstPage = form.pageNumbering ? std::clamp(score.GetPageNumbers(), 1, kPageNumbersMax) : 1;
  form.titlePage = score.GetTitlePage();
  form.extendLastSystem = score.GetExtendLastSystem();
  form.durationPadding = score.GetDurationPadding();
  form.justifyVertically = score.GetJustifyVertically();
  form.printSystemSepMark = score.GetPrintSystemSepMark();
  form.staffLabels = std::clamp(score.GetStaffLabels(), 0, 3);
  form.barNumbers = std::clamp(score.GetBarNumbers(), 0, 3);
  form.startingBar = std::clamp(score.GetStartingBar(), 0, kStartingBarMax);
  const TPageMargins& m = score.GetMargins();
  form.margins.inches = {m.top, m.left, m.right, m.bottom};
  form.margins.mirror = m.mirror;
  form.margins.SetUnit(unit);
  form.allowLayering = score.GetAllowLayering();
  form.fonts = score.GetFonts();
  form.zoom = score.GetZoom();
  for (int i = 0; i < score.GetStaffCount(); ++i) {
    form.visible.push_back(score.IsStaffIncluded(i));
    form.staffNames.emplace_back(score.GetStaff(i)->GetName());
    form.staffGroups.emplace_back(score.GetStaff(i)->GetGroup());
  }
  return form;
}

bool TPageSetupForm::WriteTo(TMusicScore& score, const TPageSetupForm& before) const {
  bool changed = false;
  // Applies one scalar field. It calls the setter only when the value differs from the starting
  // form, and then records that the score changed.
  const auto take = [&changed](auto now, auto then, auto set) {
    if (now == then) return;
    set(now);
    changed = true;
  };
  // The first page counts only while numbering is on. Editing it with numbering off writes
  // nothing, and turning numbering off stores 0.
  if (pageNumbering != before.pageNumbering || (pageNumbering && firstPage != before.firstPage)) {
    score.SetPageNumbers(pageNumbering ? firstPage : 0);
    changed = true;
  }
  take(titlePage, before.titlePage, [&](bool v) { score.SetTitlePage(v); });
  take(extendLastSystem, before.extendLastSystem, [&](bool v) { score.SetExtendLastSystem(v); });
  take(durationPadding, before.durationPadding, [&](bool v) { score.SetDurationPadding(v); });
  take(justifyVertically, before.justifyVertically, [&](bool v) { score.SetJustifyVertically(v); });
  take(printSystemSepMark, before.printSystemSepMark,
       [&](bool v) { score.SetPrintSystemSepMark(v); });
  take(staffLabels, before.staffLabels, [&](int v) { score.SetStaffLabels(v); });
  take(barNumbers, before.barNumbers, [&](int v) { score.SetBarNumbers(v); });
  take(startingBar, before.startingBar, [&](int v) { score.SetStartingBar(v); });
  take(allowLayering, before.allowLayering, [&](bool v) { score.SetAllowLayering(v); });
  take(zoom, before.zoom, [&](int v) { score.SetZoom(v); });
  // The fonts are written as a whole, through the score's mutable reference.
  if (!(fonts == before.fonts)) {
    score.GetFonts() = fonts;
    changed = true;
  }
  // No staff shown keeps the view as it was.
  const bool anyVisible = std::find(visible.begin(), visible.end(), true) != visible.end();
  // The visibility list is written only when its length still equals the score's staff count. A
  // list built for a different number of staves leaves the score's own visibility alone.
  if (anyVisible && visible != before.visible &&
      static_cast<int>(visible.size()) == score.GetStaffCount()) {
    for (int i = 0; i < score.GetStaffCount(); ++i) score.SetStaffIncluded(i, visible[i]);
    changed = true;
  }
  if (margins.inches != before.margins.inches || margins.mirror != before.margins.mirror) {
    TPageMargins m = score.GetMargins();
    // Only margins that differ are copied, so an unchanged margin keeps the value already in the
    // score. The mirror flag is written whenever any margin value or the flag itself changed.
    float* fields[kMarginCount] = {&m.top, &m.left, &m.right, &m.bottom};
    for (int i = 0; i < kMarginCount; ++i)
      if (margins.inches[i] != before.margins.inches[i])
        *fields[i] = static_cast<float>(margins.inches[i]);
    m.mirror = margins.mirror;
    score.SetMargins(m);
    changed = true;
  }
  return changed;
}

}  // namespace kvt
