#pragma once
// The designer's logon dialog: the logon sheet shown for a connection that
// cannot be opened with the properties it has. Its answers keep their
// kinds: Finish, Cancel, nothing to show, and failures (the engine's status,
// or a window that could not be made), which no caller takes for a cancel.
#include "database/connections/DBLogonHost.h"

#include <memory>

class DbLogonSheetHost : public IDBLogonHost {
public:
    int runLogonDialog(DBDatabaseConnection& connection, const CString& folder, CString& chosenFile) override;
};

// The sheet installed as the process's logon dialog while the object
// lives; the dialog installed before comes back when it goes.
class DbLogonSheetInstallation {
public:
    DbLogonSheetInstallation();
    ~DbLogonSheetInstallation();
    DbLogonSheetInstallation(const DbLogonSheetInstallation&) = delete;
    DbLogonSheetInstallation& operator=(const DbLogonSheetInstallation&) = delete;

private:
    DbLogonSheetHost m_host;
    IDBLogonHost* m_previous;
};

// Installs the sheet for as long as the answer lives.
[[nodiscard]] std::unique_ptr<DbLogonSheetInstallation> InstallDbLogonSheetHost();
