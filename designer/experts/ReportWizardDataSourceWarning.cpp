// The note a wizard build ends with when its report reads several data
// sources or a stored procedure: what the user must then take care of.
#include "database/interface/DBDataInterface.h"
#include "database/tables/DBDatabaseTable.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"

namespace {

constexpr UINT DatabaseWarningCaption = 17499;
constexpr UINT SeveralSourcesText = 17549;
constexpr UINT SeveralDriversText = 17550;
constexpr UINT SqlExpressionAdvice = 17551;

} // namespace

bool ReportWizardBuilder::warnAboutDataSources()
{
    // With another kind of data interface, or fewer than two tables, there is nothing to compare
    // and no note is shown; past this test table 0 can be read.
    const auto* data = dynamic_cast<const DBDataInterface*>(m_definition.getDataInterface());
    if (!data || data->getNumberOfTables() < 2)
        return false;
    const DBDatabaseTable* first = data->getTables().getTable(0);
    bool severalSources = false;
    bool severalDrivers = false;
    // Starts at table 0 itself: its connection matches by definition, but it may still be a stored
    // procedure or a command table, which counts as several sources.
    for (int32_t t = 0; t < data->getNumberOfTables(); ++t) {
        const DBDatabaseTable* table = data->getTables().getTable(t);
        const int32_t kind = table->getTableKind();
        if (kind == DBStoredProcedureKind || kind == DBCommandTableKind
            || table->getConnectionText() != first->getConnectionText())
            severalSources = true;
        // Driver names are compared without regard to case, connection texts exactly as written.
        if (table->getConnectionDLLName().CompareNoCase(first->getConnectionDLLName().GetString()) != 0)
            severalDrivers = true;
    }
    if (!severalSources && !severalDrivers)
        return false;
    CString advice;
    (void)advice.LoadString(SqlExpressionAdvice);
    // Differing drivers take precedence when both flags are set. The advice is loaded first
    // because it replaces the %1s mark in whichever text was chosen.
    CString text;
    (void)text.LoadString(severalDrivers ? SeveralDriversText : SeveralSourcesText);
    text.Replace(u"%1s", advice.GetString());
    CString caption;
    (void)caption.LoadString(DatabaseWarningCaption);
    MessageBoxW(nullptr, text.GetString(), caption.GetString(), MB_OK | MB_ICONASTERISK);
    return true;
}
