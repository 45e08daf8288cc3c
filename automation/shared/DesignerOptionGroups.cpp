/*
 * Connects the designer's option groups to the code that uses them. Each group is registered under
 * its subkey with a function that returns it, and report options get a callback that copies
 * selected values into a new report's defaults. Two shutdown steps are registered apart from each
 * other, because saving needs the groups that deleting removes.
 */
#include "automation/shared/DesignerOptionGroups.h"

#include "automation/shared/DBManagerOptions.h"
#include "automation/shared/FormatOptions.h"
#include "automation/shared/FormulaEditorOptions.h"
#include "automation/shared/LMExportOptions.h"
#include "automation/shared/PasteReportPartOptions.h"
#include "automation/shared/ReportViewOptions.h"
#include "automation/shared/SavedDataOptions.h"
#include "foundation/module/ShutdownSteps.h"
#include "foundation/utilities/OptionGroupRegistry.h"
#include "report/definition/RDReportOptions.h"

namespace {

// Each group's getInstance returns its own type, and function pointers with different return types
// do not convert. This wrapper gives them all one signature returning the base class.
template <class Group> LumoraReportsOptions* groupAccessor()
{
    return Group::getInstance();
}

template <class Group> void installGroup()
{
    GetOptionGroups().installGroup(Group::Subkey, groupAccessor<Group>);
}

// What a new report takes from the database options and the report view options.
void fillNewReportDefaults(RDReportOptions::DesignerDefaults& defaults)
{
    // Values are copied at the time of the call. If the group cannot be had, its flag and fields
    // stay as the caller passed them; the view options below are tested separately, so one set can
    // be filled without the other.
    if (const DBManagerOptions* database = DBManagerOptions::getInstance()) {
        defaults.hasDatabaseOptions = true;
        // The cast keeps 0 and 1 as they are, but a negative flag would wrap, -1 becoming 65535.
        defaults.useIndexForSpeed = static_cast<uint16_t>(database->indexSpeed);
        defaults.convertDatabaseNullToDefault = static_cast<uint16_t>(database->convertDatabaseNullToDefault);
        defaults.caseSensitiveSQLData = static_cast<uint16_t>(database->caseSensitiveSQLData);
        defaults.doAsyncQuery = static_cast<uint16_t>(database->doAsyncQuery);
        defaults.browseDistinct = static_cast<uint16_t>(database->browseDistinct);
        defaults.verifyOnFirstRefresh = static_cast<uint16_t>(database->verifyOnFirstRefresh);
        defaults.convertOtherNullsToDefault = static_cast<uint16_t>(database->convertOtherNullsToDefault);
        defaults.verifyStoredProceduresOnFirstRefresh =
            static_cast<uint16_t>(database->verifyStoredProceduresOnFirstRefresh);
    }
    if (const ReportViewOptions* view = ReportViewOptions::getInstance()) {
        defaults.hasReportViewOptions = true;
        defaults.zoom = static_cast<uint16_t>(view->previewStart);
        defaults.groupTree = static_cast<uint16_t>(view->createGroupTree);
    }
}

} // namespace

void InstallDesignerOptionGroups()
{
    installGroup<ReportViewOptions>();
    installGroup<FormulaEditorOptions>();
    installGroup<SavedDataOptions>();
    installGroup<FormatOptions>();
    installGroup<LMExportOptions>();
    installGroup<PasteReportPartOptions>();
    installGroup<DBManagerOptions>();
    RDReportOptions::setDesignerDefaultsSource(fillNewReportDefaults);
    (void)registerShutdownStep(ShutdownStep::StoreOptionGroups, [] { GetOptionGroups().saveAllGroups(); });
    (void)registerShutdownStep(ShutdownStep::DeleteOptionGroups, [] { GetOptionGroups().deleteAllGroups(); });
}
