/*
 * Shows the database options page alone in a property sheet and prints the options that result.
 * The page is loaded from the shared options before the sheet runs and saved back after OK, so the
 * printed values are read from those options and not from the page.
 */
#include "tools/lumora/design/DataSourceDefaultsDialog.h"

#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/DesignerOptionGroups.h"
#include "designer/database/VFileOptSQLPage.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "platform/mfc/windows/CPropertySheet.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

int RunDataSourceDefaultsDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // Installed before getInstance is asked for the database options, which the page and the
    // printing both rely on.
    InstallDesignerOptionGroups();
    if (!DBManagerOptions::getInstance()) {
        ReportCommandError("the database options cannot be had");
        return 1;
    }
    // The folder is stored with a trailing slash: "data" becomes "data/".
    if (!context.file.empty())
        GetOptionGroups().setLastDataDirectory(CString::FromUtf8(context.file + "/"));
    VFileOptSQLPage page;
    page.load();
    // No caption: the page's title names the tab.
    CPropertySheet sheet(static_cast<UINT>(0));
    sheet.AddPage(&page);
    outcome.result = sheet.DoModal();
    if (outcome.result != IDOK)
        return 0;
    page.save();
    const DBManagerOptions& options = *DBManagerOptions::getInstance();
    outcome.chosen.push_back("data directory: " + TerminalSafe(options.dataDirectory.ToUtf8()));
    outcome.chosen.push_back("file filter: " + TerminalSafe(options.databaseSelector.ToUtf8()));
    outcome.chosen.push_back("start folder: " + TerminalSafe(GetOptionGroups().getLastDataDirectory().ToUtf8()));
    return 0;
}
