/*
 * Keeps the one installed set of designer dialogs and supplies a headless set when there is none.
 * Each headless dialog notes that it was asked, then answers as if cancelled without touching its
 * arguments, so callers take their no-change path.
 */
#include "automation/designer/DatabaseOptionsDialogs.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"

namespace {

// Not owned: it is never deleted here, and null selects the headless set.
IDatabaseOptionsDialogs* installedDialogs = nullptr;

} // namespace

SetLocationOutcome HeadlessDatabaseOptionsDialogs::runSetLocationDialog(HWND, RDReportDefinition&)
{
    m_asked.push_back(Asked::SetLocation);
    return SetLocationOutcome{IDCANCEL, 0, false};
}

uint32_t HeadlessDatabaseOptionsDialogs::runDatabaseExplorer(HWND, RDReportDocument&, int32_t)
{
    m_asked.push_back(Asked::DatabaseExplorer);
    // Cancel has to be a nonzero status here, because 0 means the explorer was closed with OK.
    return ReportError(Status::UserCancelled);
}

int HeadlessDatabaseOptionsDialogs::runDataExpertSheet(HWND, RDReportDocument&, int32_t, int32_t)
{
    m_asked.push_back(Asked::DataExpert);
    return IDCANCEL;
}

void HeadlessDatabaseOptionsDialogs::runShowSQLQueryDialog(HWND, const CString&)
{
    m_asked.push_back(Asked::ShowSQLQuery);
}

bool HeadlessDatabaseOptionsDialogs::runDocumentPropertiesDialog(HWND, RDReportDocument&)
{
    m_asked.push_back(Asked::DocumentProperties);
    return false;
}

ReportOptionsOutcome HeadlessDatabaseOptionsDialogs::runReportOptionsDialog(HWND, RDReportDefinition&,
    RDReportDocument&)
{
    m_asked.push_back(Asked::ReportOptions);
    // The default outcome has all its flags false, so nothing counts as changed.
    return ReportOptionsOutcome{};
}

int HeadlessDatabaseOptionsDialogs::runOptionsSheet(HWND, const DesignerOptionsSheet&)
{
    m_asked.push_back(Asked::OptionsSheet);
    return IDCANCEL;
}

int HeadlessDatabaseOptionsDialogs::runPageMarginDialog(HWND, PageMarginSettings&)
{
    m_asked.push_back(Asked::PageMargin);
    return IDCANCEL;
}

int HeadlessDatabaseOptionsDialogs::runSetReportDateDialog(VSetReportDateDialogModel&)
{
    m_asked.push_back(Asked::SetReportDate);
    return IDCANCEL;
}

IDatabaseOptionsDialogs* SetDatabaseOptionsDialogs(IDatabaseOptionsDialogs* dialogs)
{
    // The raw pointer is returned, null if none was installed, so passing it back later restores
    // the earlier state exactly.
    IDatabaseOptionsDialogs* previous = installedDialogs;
    installedDialogs = dialogs;
    return previous;
}

IDatabaseOptionsDialogs* GetDatabaseOptionsDialogs()
{
    return installedDialogs ? installedDialogs : &GetHeadlessDatabaseOptionsDialogs();
}

HeadlessDatabaseOptionsDialogs& GetHeadlessDatabaseOptionsDialogs()
{
    // Created on first use and shared by all callers, so its record of asked dialogs grows across
    // calls until clear() is called.
    static HeadlessDatabaseOptionsDialogs dialogs;
    return dialogs;
}
