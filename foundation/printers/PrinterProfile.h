#pragma once
// The printer entries of the system profile: the default printer (section
// "windows", key "device": "device,driver,port") and each printer's driver
// and ports (section "devices", key the device: "driver,port[,port...]").
#include "platform/mfc/core/CString.h"

struct PrinterNames {
    CString device;
    CString driver;
    CString port;
};

// Splits a "device" profile string: leading blanks skipped before each
// part, the device up to the first comma, the driver up to the next, the
// rest the port. False (and `names` untouched) without two commas.
bool ParseDefaultPrinterString(const char16_t* text, PrinterNames& names);
// The system's default printer; false when there is none.
bool GetDefaultPrinterNames(PrinterNames& names);
// Checks `driver` and `port` against the "devices" entry of `device`: the
// entry must have at least two parts, none empty; the driver becomes the
// first; the port is kept when it equals one of the others (the locale's
// comparison without case), else it becomes the second. False, and both
// left as they were, when the entry is missing or malformed.
bool CheckDriverAndPort(const CString& device, CString& driver, CString& port);
