#pragma once
// The connection text handed to the ODBC driver manager, made from a
// connection's logon properties: "NAME=VALUE;" for each, a value in braces
// (with "}" doubled) when it holds ";", "{", "}" or "=" or starts or ends
// with a space, so that no value can add a pair of its own. A name is never
// braced: one that could change the text is refused. So is every pair that
// would have the driver manager load a library or read or write a file
// (QEConnectionKeys.h), whoever gave it: a driver is named only as one
// registered with the driver manager.
#include "platform/base/HResult.h"

#include <string>
#include <utility>
#include <vector>

using OdbcPairs = std::vector<std::pair<std::u16string, std::u16string>>;

// E_INVALIDARG (with the reason in `failure`) for an empty name, a name
// holding one of "[]{}(),;?*=!@", a space at either end, a terminator or
// anything but printable ASCII, a value holding a terminator, and FILEDSN,
// SAVEFILE or a Driver that names a file; QE_E_DRIVER_MISSING for a Driver
// that is none of `registeredDrivers` (ignoring ASCII case). Pairs with an
// empty value are left out.
HRESULT BuildOdbcConnectionText(const OdbcPairs& pairs, const std::vector<std::u16string>& registeredDrivers,
    std::u16string& text, std::u16string& failure);
