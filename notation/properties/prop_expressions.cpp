// Gather and apply of the expressions.

#include "notation/properties/prop_expressions.h"
#include "notation/items/dynamic_level_data.h"
#include "notation/items/dynamic_variance.h"
#include "notation/items/flow_direction.h"
#include "notation/items/general_expression.h"
#include "notation/items/generic_control.h"
#include "notation/items/item_cast.h"
#include "notation/items/notation_marker.h"
#include "notation/items/performance_style.h"
#include "notation/items/sustain_pedal.h"
#include "notation/items/tempo_data.h"
#include "notation/items/tempo_variance.h"
#include "notation/items/text_expression.h"

namespace kvt {

namespace {

void GatherMpc(TMpcBlock& b, const TGenericControl& mpc) {
  // Only the first controller gathered fills the block; later ones just raise count, and
  // ApplyExpressions applies the block only when count is exactly 1.
  if (b.count++ != 0) return;
  b.controller = mpc.GetController();
  b.style = mpc.GetStyle();
  b.timeRes = mpc.GetTimeRes();
  b.sweepRes = mpc.GetSweepRes();
  for (int n = 0; n < 4; ++n) {
    // A point is present only if it and every point before it are active, and point 0 always is;
    // e.g. points 1 and 3 active but 2 not gives present 0 and 1 only.
    b.present[n] = n == 0 || (mpc.IsPointActive(n) && b.present[n - 1]);
    b.time[n] = mpc.GetPointTime(n);
    b.value[n] = mpc.GetPointValue(n);
  }
}

// The points are rebuilt in order; a later point at no time offset that repeats the previous
// value says nothing and is dropped.
void ApplyMpc(const TMpcBlock& b, TGenericControl& mpc) {
  mpc.SetController(b.controller);
  mpc.SetStyle(b.style);
  mpc.SetTimeRes(b.timeRes);
  mpc.SetSweepRes(b.sweepRes);
  // Clears every point past 0 first, so old points beyond the kept ones do not survive the
  // rebuild.
  for (int n = 1; n < MaxRawParmSetPoints; ++n) mpc.ClearPoint(n);
  mpc.SetPoint(0, b.time[0], b.value[0]);
  int kept = 1;
  int previous = b.value[0];
  for (int n = 1; n < 4; ++n) {
    if (!b.present[n]) continue;
    // e.g. values 10 then 10 at time 0 drop the second; previous moves only on kept points, and
    // kept packs the survivors into consecutive slots.
    if (b.time[n] <= 0 && b.value[n] == previous) continue;
    mpc.SetPoint(kept++, b.time[n], b.value[n]);
    previous = b.value[n];
  }
}

void GatherText(TMixed<std::u16string>& field, const std::u16string& text, bool first) {
  MergeProp(field, text, first);
}

}  // namespace

void GatherExpressions(TNtnPropValues& v, const TNotatedItem& item) {
  if (const auto* tempo = ItemAs<TTempoData>(&item)) {
    TTempoBlock& b = v.tempo;
    // first is taken once per item and shared by all fields of the block, as count rises once per
    // item.
    const bool first = b.count++ == 0;
    MergeProp(b.base, tempo->GetBase(), first);
    MergeProp(b.tempo, tempo->GetTempo(), first);
    GatherText(b.text, tempo->GetText(), first);
  } else if (const auto* variance = ItemAs<TTempoVariance>(&item)) {
    TTempoVarianceBlock& b = v.tempoVariance;
    MergeProp(b.style, variance->GetStyle(), b.count++ == 0);
    // The delay is taken from the first item with a pause and is not merged; later pauses are
    // ignored.
    if (variance->HasPause() && !b.delay) b.delay = variance->GetPause();
  } else if (const auto* perf = ItemAs<TPerformanceStyle>(&item)) {
    MergeProp(v.perfStyle.style, perf->GetStyle(), v.perfStyle.count++ == 0);
  } else if (const auto* flow = ItemAs<TFlowDirection>(&item)) {
    MergeProp(v.flow.style, flow->GetStyle(), v.flow.count++ == 0);
  } else if (const auto* dyn = ItemAs<TDynamicLevelData>(&item)) {
    TDynamicBlock& b = v.dynamic;
    const bool first = b.count++ == 0;
    MergeProp(b.level, dyn->GetLevel(), first);
    MergeProp(b.hasVelocity, dyn->HasVelocity(), first);
    MergeProp(b.hasVolume, dyn->HasVolume(), first);
    // The values come from the items that have them; without any, the first item's stored
    // value is what checking the box would start from.
    if (dyn->HasVelocity())
      MergeProp(b.velocity, dyn->GetVelocity(), b.velocityCount++ == 0);
    else if (b.velocityCount == 0 && first)
      b.velocity = dyn->GetVelocity();
    // Volume follows the velocity rule with its own count, so the two boxes mix independently.
    if (dyn->HasVolume())
      MergeProp(b.volume, dyn->GetVolume(), b.volumeCount++ == 0);
    else if (b.volumeCount == 0 && first)
      b.volume = dyn->GetVolume();
  } else if (const auto* dynVar = ItemAs<TDynamicVariance>(&item)) {
    // Style is kept from the first item only; it is applied only when a single item was gathered.
    if (v.dynamicVariance.count++ == 0) v.dynamicVariance.style = dynVar->GetStyle();
  } else if (const auto* pedal = ItemAs<TSustainPedal>(&item)) {
    // Stored as 0 for down and 1 for up.
    if (v.pedal.count++ == 0) v.pedal.style = pedal->IsDown() ? 0 : 1;
  } else if (const auto* mpc = ItemAs<TGenericControl>(&item)) {
    GatherMpc(v.mpc, *mpc);
  } else if (const auto* text = ItemAs<TTextExpression>(&item)) {
    TTextBlock& b = v.text;
    const bool first = b.count++ == 0;
    GatherText(b.text, text->GetText(), first);
    MergeProp(b.font, text->GetFontIndex(), first);
    MergeProp(b.scale, text->GetScale(), first);
  } else if (const auto* marker = ItemAs<TNotationMarker>(&item)) {
    TMarkerBlock& b = v.marker;
    const bool first = b.count++ == 0;
    MergeProp(b.pos, marker->GetPos(), first);
    for (int bit = 0; bit < 3; ++bit)
      MergeProp(b.targets[bit], ((marker->GetTarget() >> bit) & 1) != 0, first);
  }
}

void ApplyExpressions(const TNtnPropValues& v, TNotatedItem& item) {
  if (auto* tempo = ItemAs<TTempoData>(&item)) {
    const TTempoBlock& b = v.tempo;
    // PropOr falls back to the item's own value where the block is mixed; tempo and base are set
    // together in one call.
    tempo->SetTempo(PropOr(b.tempo, tempo->GetTempo()), PropOr(b.base, tempo->GetBase()));
    if (b.text) tempo->SetText(*b.text);
  } else if (auto* variance = ItemAs<TTempoVariance>(&item)) {
    const TTempoVarianceBlock& b = v.tempoVariance;
    if (b.style) variance->SetStyle(*b.style);
    // Sets the delay only on items that already have a pause; none gains a pause here.
    if (b.delay && variance->HasPause()) variance->SetPause(*b.delay);
  } else if (auto* perf = ItemAs<TPerformanceStyle>(&item)) {
    if (v.perfStyle.style) perf->SetStyle(*v.perfStyle.style);
  } else if (auto* flow = ItemAs<TFlowDirection>(&item)) {
    if (v.flow.style) flow->SetStyle(*v.flow.style);
  } else if (auto* dyn = ItemAs<TDynamicLevelData>(&item)) {
    const TDynamicBlock& b = v.dynamic;
    if (b.level) dyn->SetLevel(*b.level);
    // A mixed box keeps each item's own state; the value goes to the items that have one.
    if (PropOr(b.hasVelocity, dyn->HasVelocity())) {
      if (b.velocity) dyn->SetVelocity(*b.velocity);
      dyn->SetHasVelocity(true);
    } else if (b.hasVelocity) {
      dyn->SetHasVelocity(false);
    }
    if (PropOr(b.hasVolume, dyn->HasVolume())) {
      if (b.volume) dyn->SetVolume(*b.volume);
      dyn->SetHasVolume(true);
    } else if (b.hasVolume) {
      dyn->SetHasVolume(false);
    }
  } else if (auto* dynVar = ItemAs<TDynamicVariance>(&item)) {
    // Applied only when exactly one dynamic variance was gathered.
    if (v.dynamicVariance.count == 1 && v.dynamicVariance.style)
      dynVar->SetStyle(*v.dynamicVariance.style);
  } else if (auto* pedal = ItemAs<TSustainPedal>(&item)) {
    // Style 0 maps back to down, mirroring the gather.
    if (v.pedal.count == 1 && v.pedal.style) pedal->SetDown(*v.pedal.style == 0);
  } else if (auto* mpc = ItemAs<TGenericControl>(&item)) {
    if (v.mpc.count == 1) ApplyMpc(v.mpc, *mpc);
  } else if (auto* text = ItemAs<TTextExpression>(&item)) {
    const TTextBlock& b = v.text;
    // An empty text is not applied, so this path never blanks an expression's text.
    if (b.text && !b.text->empty()) text->SetText(*b.text);
    if (b.font) text->SetFontIndex(*b.font);
    if (b.scale) text->SetScale(*b.scale);
  } else if (auto* marker = ItemAs<TNotationMarker>(&item)) {
    const TMarkerBlock& b = v.marker;
    if (b.pos) marker->SetPos(*b.pos);
    // Starts from the item's own target so mixed bits keep each item's own value.
    int target = marker->GetTarget();
    for (int bit = 0; bit < 3; ++bit)
      if (b.targets[bit]) target = *b.targets[bit] ? (target | (1 << bit)) : (target & ~(1 << bit));
    // If all three bits end up clear, kMarkerSlur is set instead of a target of 0.
    marker->SetTarget(target & 7 ? target : kMarkerSlur);
  }
}

void GatherPlacement(TNtnPropValues& v, const TNotatedItem& item) {
  const auto* expression = ItemAs<TNtnGeneralExpression>(&item);
  // Only general expressions carry placement; other items are neither counted nor changed.
  if (!expression) return;
  TPlacementBlock& b = v.placement;
  const bool first = b.count++ == 0;
  MergeProp(b.pos, expression->GetPos(), first);
  MergeProp(b.wide, expression->IsWide(), first);
  MergeProp(b.justify, expression->GetJustify(), first);
  MergeProp(b.placement, expression->GetPlacement(), first);
}

void ApplyPlacement(const TNtnPropValues& v, TNotatedItem& item) {
  auto* expression = ItemAs<TNtnGeneralExpression>(&item);
  if (!expression) return;
  const TPlacementBlock& b = v.placement;
  // Each field is written only where the gathered items agreed.
  if (b.pos) expression->SetPos(*b.pos);
  if (b.wide) expression->SetWide(*b.wide);
  if (b.justify) expression->SetJustify(*b.justify);
  if (b.placement) expression->SetPlacement(*b.placement);
}

}  // namespace kvt
