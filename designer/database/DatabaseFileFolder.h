#pragma once
// Where the explorer's file searches start: the folder of the files chosen
// last (for the process; the database option "DataDirectory" until then).
#include "platform/mfc/core/CString.h"

CString GetDatabaseFileFolder();
void SetDatabaseFileFolder(const CString& folder);
