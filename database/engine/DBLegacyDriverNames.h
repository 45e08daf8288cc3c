#pragma once
// Driver names as reports, the automation model, older reports and query
// files give them, mapped to the driver libraries of this engine.
#include "platform/mfc/core/CString.h"

// The driver library for `name`: one of this engine's libraries (with or
// without ".dll" or ".so"), a server type that one of them reaches, or an
// older driver library or server type whose driver is one of them. Empty
// when the name has no mapping.
CString MapLegacyDriverName(const CString& name);

// The driver name of an older logon with server type `serverType`, read
// through the old server library `serverLibrary` (may be empty): the server
// type's driver, unless no rule names one; then the library's.
CString GetLogonDriverName(const CString& serverType, const CString& serverLibrary);
// Whether the driver of such a logon is one of the SQL server drivers (and
// not a file, OLAP or other older driver).
bool IsSqlServerDriverLogon(const CString& serverType, const CString& serverLibrary);
// Whether the driver of the ODBC data source `dataSource` shows a logon
// prompt of its own: its driver file (from the user's unixODBC data
// sources, the driver's path from the driver manager's list) is the one
// known to, or one the product's "DBDriverOptions" value
// "NameOfDllHasPrompt" names.
bool DriverHasOwnPrompt(const CString& dataSource);
