#pragma once
// The printer items of a 4.x report: the names item and the device mode
// in its narrow form, widened.
#include "platform/mfc/core/CString.h"
#include "platform/spooler/DevMode.h"
#include "report/convert4x/Convert4xItems.h"

namespace convert4x {

// The narrow device mode as the wide one: the device and form names
// widened, and every field that its field bits name (and its bytes hold)
// copied with its bit set; the other fields 0.
DEVMODEW widenDevMode(const Bytes& narrow);

struct Convert4xPrinterNames {
    CString driver;
    CString device;
    CString port;
};

// The names item: three offsets into it of the driver, device and port
// names; false when it is too short for them.
bool printerNamesOf(const Bytes& item, Convert4xPrinterNames& names);

} // namespace convert4x
