// What formatting, export and prompting ask of the manager about the data
// behind a report object: its data source read on demand, the summary
// information of the data set serving it, and parameters made ready to be
// asked for.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSDataSet.h"
#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "data/status/DSStatusBarStatusSink.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/CSStatusSinkHold.h"

#include <new>

// Finds or creates the data source behind a report object and reads its data when that is missing
// or incomplete. The read runs under a status sink made for the call, and the data source is
// handed out only once the read has succeeded; finding none is no error but Ok with dataMissing
// set. The summary list is reached through the data set that holds the data source, so it needs
// that set to have a report state. Preparing for prompting takes the manager's own data sources
// first, then its subreport managers.
uint32_t DSEngineDataSourceManager::readDataForObject(const DSDataSourceParameters& parameters, bool create,
    DSDataSourceBase*& dataSource, bool& dataMissing)
{
    dataSource = nullptr;
    dataMissing = false;
    DSDataSourceBase* found = nullptr;
    if (create) {
        if (const uint32_t status = getOrCreateDataSource(parameters, found))
            return status;
    } else {
        found = findDataSourceForObject(parameters);
    }
    if (!found) {
        dataMissing = true;
        return Status::Ok;
    }
    if (!found->hasData(true) || !found->isReadComplete()) {
        CSStatusSink* sink = new (std::nothrow) DSStatusBarStatusSink(!isMainReport(), true);
        if (!sink)
            return ReportError(Status::MemoryFull);
        const CSStatusSinkHold hold(sink);
        sink->statusStart();
        // The read reports to the object's sink; the data source's own comes
        // back afterwards.
        const CSStatusSinkHold previous(found->getStatusSink());
        found->setStatusSink(sink);
        // A halt left over from an earlier read would make the test after this read report a
        // cancel.
        found->setHaltRequested(false);
        const uint32_t status = found->startBackgroundProcessing();
        // Put back before the status is looked at, so a failed read restores it too.
        found->setStatusSink(previous.get());
        if (status != Status::Ok)
            return status;
        if (found->isCancelled() || found->isHaltRequested())
            return ReportError(Status::UserCancelled);
    }
    dataSource = found;
    return Status::Ok;
}

DSSummaryInfoList* DSEngineDataSourceManager::getSummaryInfoList(const DSDataSourceBase& dataSource)
{
    DSDataSet* set = nullptr;
    // A data source without a set is an ordinary answer here: the lookup's error is cleared and
    // the caller gets null.
    if (findDataSetForDataSource(dataSource, set) != Status::Ok || !set) {
        (void)ClearCurrentError();
        return nullptr;
    }
    DSReportState* state = set->getReportState();
    return state ? state->getSummaryInfoList() : nullptr;
}

uint32_t DSEngineDataSourceManager::prepareAllParametersForPrompting()
{
    for (DSDataSourceBase* dataSource : m_dataSources) {
        DSDataSourceParameters* parameters = dataSource->getParameters();
        if (!parameters)
            continue;
        if (const uint32_t status = parameters->prepareForPrompting(false, false, nullptr, nullptr))
            return status;
    }
    for (int32_t i = 0; i < subreportCount(); ++i) {
        if (DSEngineDataSourceManager* manager = subreportManager(i)) {
            if (const uint32_t status = manager->prepareAllParametersForPrompting())
                return status;
        }
    }
    return Status::Ok;
}
