#pragma once
// Where the explorer's file searches start and what they offer first: the
// folder of the files chosen last (for the process; the database option
// "DataDirectory" until then) and the database option "DatabaseSelector",
// the patterns of the filter's first entry.
#include "platform/mfc/core/CString.h"

CString GetDatabaseFileFolder();
void SetDatabaseFileFolder(const CString& folder);
CString DatabaseFileSelector();
