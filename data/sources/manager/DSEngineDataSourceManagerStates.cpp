// The comparison of the report with the report states its data was made
// for, shared by the change check of one data source and the check of the
// saved data before a save.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/sources/manager/DSDataSet.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <memory>

bool DSEngineDataSourceManager::reportStatesChanged(DSChangeCheckEnvironment& environment, bool recurse)
{
    bool changed = false;
    for (const auto& set : m_dataSets) {
        if (environment.reportStateChanged(*set))
            changed = true;
    }
    if (changed) {
        // What the data sources made for the old report no longer holds.
        // A window passes them to its master, which is listed itself.
        for (DSDataSourceBase* dataSource : m_dataSources) {
            if (dataSource->getKind() == DSDataSourceBase::KindDrillDown)
                continue;
            dataSource->setDropTotals(true);
            dataSource->setDropRecords(true);
        }
        for (const auto& set : m_dataSets)
            set->resetReportState();
    }
    for (int32_t i = 0; recurse && i < subreportCount(); ++i) {
        DSEngineDataSourceManager* manager = subreportManager(i);
        if (manager && manager->reportStatesChanged(environment, false))
            changed = true;
    }
    return changed;
}

uint32_t DSEngineDataSourceManager::checkReportStates(DSChangeCheckEnvironment& environment, bool& changed,
    bool keepSavedData, bool allowKeep)
{
    changed = reportStatesChanged(environment, true);
    if (!changed)
        return Status::Ok;
    // Only saved data can be kept, and not what a set's state cannot carry
    // over to the changed report; the document decides whether it stays.
    if (!keepSavedData && allowKeep && hasSavedData()
        && std::none_of(m_dataSets.begin(), m_dataSets.end(), [&environment](const std::unique_ptr<DSDataSet>& set) {
               return environment.savedDataCannotBeKept(*set);
           })) {
        fireDocumentChange(HintKeepSavedData, nullptr);
        return Status::Ok;
    }
    (void)invalidateAllDataSourcesOf(true);
    // The states were reset: what they say now is compared once more.
    (void)reportStatesChanged(environment, true);
    return Status::Ok;
}
