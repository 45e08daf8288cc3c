#pragma once
// The engine's own failure results that its callers test before mapping a
// failure to a status code.
#include "platform/base/HResult.h"

// The connection needs logon information it does not have (or has wrong).
constexpr HRESULT QE_E_LOGON_REQUIRED = MakeHResult(0x80049000u);
// The connection's driver is not there: not an engine's driver, or an ODBC
// driver or data source the driver manager does not know.
constexpr HRESULT QE_E_DRIVER_MISSING = MakeHResult(0x80049005u);
// Fields of a query are missing from the result set.
constexpr HRESULT QE_E_FIELDS_MISSING = MakeHResult(0x80049003u);
// A data object (or a table built from one) cannot be opened.
constexpr HRESULT QE_E_DATA_OBJECT_UNAVAILABLE = MakeHResult(0x80049204u);
// A query file or dictionary names a file the application's rule does not
// let the engine open (QENamedFileRule.h).
constexpr HRESULT QE_E_FILE_NOT_ALLOWED = MakeHResult(0x80049026u);
// The class is not registered with the engine's class objects.
constexpr HRESULT QE_E_CLASS_NOT_REGISTERED = REGDB_E_CLASSNOTREG;

// Connection states (getState).
constexpr LONG QEConnectionConnected = 0;
constexpr LONG QEConnectionNotConnected = 1;
constexpr LONG QEConnectionPartlyConnected = 3;
// Connect modes: every sub-connection, or as many as can be had.
constexpr LONG QEConnectNormal = 0;
constexpr LONG QEConnectPartial = 2;

// Attribute bits of a property.
constexpr LONG QEPropertyKeptAtLogOff = 0x01;
constexpr LONG QEPropertyUseSaved = 0x04;
constexpr LONG QEPropertySecret = 0x08;
constexpr LONG QEPropertyHidden = 0x40;
