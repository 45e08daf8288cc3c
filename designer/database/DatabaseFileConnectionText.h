#pragma once
// The connection text that opens one database file: the file as the value
// of the connection's file property (the SQLite driver's "Database", every
// other driver's "Data File"), written as a pair of the engine's connection
// text so that no character of the path can add a property of its own.
#include "platform/mfc/core/CString.h"

struct IQEConnection;

// The text for `path` on `connection`, once its driver is chosen; empty
// when the connection's driver cannot be read.
CString DatabaseFileConnectionText(IQEConnection& connection, const CString& path);
// The property that names the file on a connection of the driver `dll`.
CString DatabaseFileProperty(const CString& dll);
