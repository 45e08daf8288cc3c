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

namespace {

template <class Group> LumoraReportsOptions* groupAccessor()
{
    return Group::getInstance();
}

template <class Group> void installGroup()
{
    GetOptionGroups().installGroup(Group::Subkey, groupAccessor<Group>);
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
    (void)registerShutdownStep(ShutdownStep::StoreOptionGroups, [] { GetOptionGroups().saveAllGroups(); });
    (void)registerShutdownStep(ShutdownStep::DeleteOptionGroups, [] { GetOptionGroups().deleteAllGroups(); });
}
