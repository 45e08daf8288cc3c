#pragma once
// The drivers registered with the ODBC driver manager (its odbcinst.ini),
// by the names a connection's "Driver" may give. Asking for them loads no
// driver.
#include <string>
#include <vector>

// At most this many names are read; a longer list is cut.
inline constexpr size_t MaxRegisteredOdbcDrivers = 1024;

// The registered drivers' names; empty when the driver manager cannot be
// started or knows none.
std::vector<std::u16string> RegisteredOdbcDrivers();
