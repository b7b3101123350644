#pragma once
// CountPrintedPages: how many pages the selected staves of a score fill on a printer device,
// laid out as printing lays them out (LayOutPrinterPages, with the window's services). The
// count asks cancel between its steps, in place of the services' own; a cancelled count has
// no answer. UI thread only.

#include <optional>

namespace kvt {

class TKVBoolArray;
class TLongTaskCancel;
class TMusicScore;
class TPrinterDevice;
class TStaffColorHandles;
struct TServices;

// Audits the score first, as printing does. Empty when cancel answered true.
std::optional<int> CountPrintedPages(TPrinterDevice& device, TMusicScore& score,
                                     const TKVBoolArray& selection,
                                     const TStaffColorHandles& colors, const TServices& services,
                                     TLongTaskCancel& cancel);

}  // namespace kvt
