#pragma once
// The designer's logon dialog: the logon sheet shown for a connection that
// cannot be opened with the properties it has. Its answers keep their
// kinds: Finish, Cancel, nothing to show, and failures (the engine's status,
// or a window that could not be made), which no caller takes for a cancel.
#include "database/connections/DBLogonHost.h"

class DbLogonSheetHost : public IDBLogonHost {
public:
    int runLogonDialog(DBDatabaseConnection& connection, const CString& folder, CString& chosenFile) override;
};

// Installs the sheet as the logon dialog of the process, once.
void InstallDbLogonSheetHost();
