/*
 * Implements the in-memory placement store and the accessors that use a function-local static null
 * or Qt service when a TPreviewServices member is null.
 */
#include "print/preview_services.h"

namespace kvt {

bool TMemoryPlacementStore::Load(const QString& name, TWindowPlacement& placement) {
  // Names are compared without case, as the settings store compares them.
  const auto found = placements.find(name.toLower());
  // An entry whose normal rectangle is invalid counts as none, so the frame keeps the geometry it
  // derived itself.
  if (found == placements.end() || !found->second.normal.isValid()) return false;
  placement = found->second;
  return true;
}

void TMemoryPlacementStore::Save(const QString& name, const TWindowPlacement& placement) {
  placements[name.toLower()] = placement;
}

TPlacementStore& PlacementStoreOf(const TPreviewServices& services) {
  // Built once on first use and then shared by every caller that has no store.
  static TNullPlacementStore none;
  return services.placement ? *services.placement : none;
}

TPreviewDialogs& PreviewDialogsOf(const TPreviewServices& services) {
  static TQtPreviewDialogs qt;
  return services.dialogs ? *services.dialogs : qt;
}

TCaretTimeSource& CaretTimeOf(const TPreviewServices& services) {
  static TNullCaretTimeSource none;
  return services.caretTime ? *services.caretTime : none;
}

}  // namespace kvt
