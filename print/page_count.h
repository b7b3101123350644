#pragma once
// CountPrintedPages: how many pages the selected staves of a score fill on a printer device,
// laid out as printing lays them out. The count asks cancel between its steps; a cancelled
// count has no answer. UI thread only.

#include <optional>

namespace kvt {

class TKVBoolArray;
class TLongTaskCancel;
class TMusicScore;
class TPrinterDevice;
class TStaffColorHandles;

// Audits the score first, as printing does. Empty when cancel answered true.
std::optional<int> CountPrintedPages(TPrinterDevice& device, TMusicScore& score,
                                     const TKVBoolArray& selection,
                                     const TStaffColorHandles& colors, TLongTaskCancel& cancel);

}  // namespace kvt
