// The application's current instrument tree.

#include "app/shell/app_folders.h"
#include "app/shell/tarlowmede_app.h"
#include "midi/import/instrument_tree_store.h"

namespace kvt {

TInstrumentTreeStore& TTarlowmedeApp::InstrumentTrees() {
  // The tree picked last is kept in the settings, so a store made for a new folder keeps it.
  const std::string folder = GetFolder(kFolderInstrumentTrees);
  if (!instrumentTrees || instrumentTrees->GetFolder() != folder)
    instrumentTrees = std::make_unique<TInstrumentTreeStore>(&settings, folder);
  return *instrumentTrees;
}

}  // namespace kvt
