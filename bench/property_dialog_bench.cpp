// The notation property dialog over a selection of 9,500 items of many kinds (notes, chords,
// rests, bar lines, dynamics, texts, tempos): opening (gathering every item, building the
// pages, showing the dialog) and applying (writing the values back into every item and
// auditing the span). Goals: opens in under 150 ms, applies in under 300 ms. Run with the
// machine's core count noted (nproc).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "app/dialogs/properties/ntn_property_dialog.h"
#include "notation/audit/staff_audit.h"
#include "notation/items/bar_line_data.h"
#include "notation/items/chord_data.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/music_note.h"
#include "notation/items/rest_note.h"
#include "notation/items/tempo_data.h"
#include "notation/items/text_expression.h"
#include "notation/staff/music_staff.h"
#include "tools/message_box_service.h"

namespace {

constexpr int kSelectedItems = 9500;

// A staff of bars of four beats: notes, a chord, a rest, now and then a dynamic, a text or a
// tempo, every item differing a little from its neighbours.
std::unique_ptr<kvt::TMusicStaff> MakePropertyStaff() {
  using namespace kvt;
  auto staff = std::make_unique<TMusicStaff>();
  int n = 0;
  while (staff->GetLastIndex() < kSelectedItems + 1) {
    const int at = staff->GetLastIndex();
    std::unique_ptr<TNotatedItem> item;
    switch (n % 8) {
      case 0: item = std::make_unique<TBarLineData>(); break;
      case 1: {
        auto note = std::make_unique<TMusicNote>(n % 9 - 4, kDurQuarter, 0, kAccNone);
        note->SetSlurDirection(n % 3);
        item = std::move(note);
        break;
      }
      case 2: {
        auto chord = std::make_unique<TChordData>();
        auto low = std::make_unique<TMusicNote>(-2, kDurQuarter, 0, kAccNone);
        auto high = std::make_unique<TMusicNote>(2, kDurQuarter, 0, kAccNone);
        chord->AddNote(low);
        chord->AddNote(high);
        item = std::move(chord);
        break;
      }
      case 3: item = std::make_unique<TRestNote>(kDurQuarter, 0); break;
      case 4: item = std::make_unique<TMusicNote>(n % 5, kDurQuarter, 0, kAccNone); break;
      case 5: item = std::make_unique<TDynamicLevelData>(n % kDynamicLevelCount); break;
      case 6: {
        auto text = std::make_unique<TTextExpression>();
        text->SetText(n % 16 ? u"dolce" : u"legato");
        item = std::move(text);
        break;
      }
      default: item = std::make_unique<TTempoData>(90 + n % 40); break;
    }
    staff->InsertItem(std::move(item), at);
    ++n;
  }
  return staff;
}

void BM_PropertiesOpen(benchmark::State& state) {
  auto staff = MakePropertyStaff();
  for (auto _ : state) {
    kvt::TNtnPropRecord record;
    for (int i = 1; i <= kSelectedItems; ++i) record.Gather(*staff->GetItem(i));
    kvt::TNtnPropertyDlg dialog(nullptr, record);
    dialog.Create();
    QApplication::processEvents();
    if (dialog.GetPageCount() < 6) {
      state.SkipWithError("the dialog did not show the selection's pages");
      break;
    }
    dialog.CloseDialog(kvt::IDCANCEL);
  }
}
BENCHMARK(BM_PropertiesOpen)->Unit(benchmark::kMillisecond);

void BM_PropertiesApply(benchmark::State& state) {
  auto staff = MakePropertyStaff();
  kvt::TNtnPropRecord record;
  for (int i = 1; i <= kSelectedItems; ++i) record.Gather(*staff->GetItem(i));
  for (auto _ : state) {
    record.values.notes.muted = !record.values.notes.muted.value_or(false);
    record.values.visibility.color = 3;
    for (int i = 1; i <= kSelectedItems; ++i) record.Apply(*staff->GetItem(i));
    kvt::AuditStaffRange(*staff, 1, kSelectedItems);
  }
}
BENCHMARK(BM_PropertiesApply)->Unit(benchmark::kMillisecond);

}  // namespace
