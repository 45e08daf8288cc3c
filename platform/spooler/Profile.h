#pragma once
// The printer entries of the system profile, answered from the spooler's
// printers (this platform keeps no profile file):
//   section "windows", key "device"      "name,driver,port" of the default printer
//   section "devices", key <printer>     "driver,port"
//   section "PrinterPorts", key <printer> "driver,port,15,45"
// Section and key names compare without regard to ASCII case.
#include "platform/base/WinTypes.h"

// Copies the value (or `defaultValue` when there is none; null counts as
// empty) cut to size - 1 characters and terminated; returns the characters
// copied without the terminator. A null key lists the keys of the section, a
// null section the three section names, each zero-terminated, with one more
// zero at the end; cut lists return size - 2. Any other section or key has no
// value.
DWORD GetProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size);
