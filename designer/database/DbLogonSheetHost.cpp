/*
 * Shows the logon sheet for a connection and translates its result into the logon host's codes,
 * with engine failures passed through as they are. An installation object puts this host in place
 * and restores the previous one.
 */
#include "designer/database/DbLogonSheetHost.h"

#include "database/connections/DBDatabaseConnection.h"
#include "designer/database/DbLogonSheet.h"

int DbLogonSheetHost::runLogonDialog(DBDatabaseConnection& connection, const CString& folder, CString& chosenFile)
{
    chosenFile.Empty();
    DbLogonSheet sheet(connection.get(), folder);
    const INT_PTR result = sheet.DoModal();
    if (result == DbLogonSheetFinished) {
        // The remembered folder goes back as a path in it.
        chosenFile = sheet.browseFolder();
        return DBLogonOk;
    }
    if (result == DbLogonSheetCancelled)
        return DBLogonCancel;
    if (result == DbLogonSheetUnavailable)
        return DBLogonThirdAnswer;
    if (result == DbLogonSheetWindowFailed)
        return static_cast<int>(E_FAIL);
    return static_cast<int>(result);
}

DbLogonSheetInstallation::DbLogonSheetInstallation() : m_previous(SetLogonHost(&m_host)) {}

// The body runs before the members are destroyed, so the host is replaced while it still exists.
DbLogonSheetInstallation::~DbLogonSheetInstallation()
{
    (void)SetLogonHost(m_previous);
}

std::unique_ptr<DbLogonSheetInstallation> InstallDbLogonSheetHost()
{
    return std::make_unique<DbLogonSheetInstallation>();
}
