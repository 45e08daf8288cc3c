// The view states that show the manager's data sources: after a load each
// state of this document takes a use of the data source of its parameter
// set, so that the tidy after the load keeps what a view shows and drops
// only what none does.
#include "data/sources/manager/DSEngineDataSourceManager.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

// Null when there is no document or the document has no controller. The loops below test for this
// in their conditions and then run zero times.
VSViewStateController* DSEngineDataSourceManager::viewStates() const
{
    RDReportDocument* document = getDocument();
    return document ? document->findViewStates() : nullptr;
}

// The set is first matched through the parameters it holds for this document. If that finds
// nothing, the fallback applies only to a count of exactly one: with two data sources the result
// is null, not the first of them.
DSDataSourceBase* DSEngineDataSourceManager::findDataSourceForSet(const ReportParameterSet& set)
{
    // A set of another type gives null here and goes straight to the fallback.
    const auto* report = dynamic_cast<const DSReportParameters*>(&set);
    const DSDataSourceParameters* parameters = report ? report->find(getDocument()) : nullptr;
    DSDataSourceBase* dataSource = parameters ? findDataSource(*parameters) : nullptr;
    // A set without this document's parameters shows its only data source.
    if (!dataSource && getDataSourceCount() == 1)
        dataSource = getDataSource(0);
    return dataSource;
}

bool DSEngineDataSourceManager::hasViewStates() const
{
    VSViewStateController* states = viewStates();
    for (int32_t i = 0; states && i < states->getViewStateCount(); ++i) {
        const VSViewState* state = states->getViewState(i);
        // The controller can also hold states of other documents, and these do not count.
        if (state && state->getDocument() == getDocument())
            return true;
    }
    return false;
}

void DSEngineDataSourceManager::attachViewStates()
{
    VSViewStateController* states = viewStates();
    for (int32_t i = 0; states && i < states->getViewStateCount(); ++i) {
        VSViewState* state = states->getViewState(i);
        // A state that already shows a data source is passed over, so a repeated call leaves
        // earlier choices alone.
        if (!state || state->getDocument() != getDocument() || state->getDataSource() || !state->getReportParameters())
            continue;
        // Without a match the state stays empty, and a later call tries it again.
        if (DSDataSourceBase* dataSource = findDataSourceForSet(*state->getReportParameters()))
            state->showDataSource(dataSource);
    }
}

// States of other documents are included here. The first failure ends the loop, so the sets after
// it are not visited.
uint32_t DSEngineDataSourceManager::forwardToReportParameters()
{
    VSViewStateController* states = viewStates();
    for (int32_t i = 0; states && i < states->getViewStateCount(); ++i) {
        VSViewState* state = states->getViewState(i);
        auto* report = state ? dynamic_cast<DSReportParameters*>(state->getReportParameters()) : nullptr;
        if (!report)
            continue;
        // Request 0: the sets made whole, nothing asked.
        if (const uint32_t status = report->promptForValues(false, false, nullptr, nullptr))
            return status;
    }
    return Status::Ok;
}

// Ok also stands for nothing to share: no states, no data sources, no main set, or no data source
// that qualifies.
uint32_t DSEngineDataSourceManager::shareParametersWithMainView()
{
    VSViewStateController* states = viewStates();
    RDReportDocument* document = getDocument();
    if (!states || states->getViewStateCount() == 0 || m_dataSources.empty() || !document)
        return Status::Ok;
    DSReportParameters* mainSet = nullptr;
    const RDReportDocument* top = document->getTopLevelReportDocument();
    // The search goes on past top-level states whose set is missing or of another type.
    for (int32_t i = 0; !mainSet && i < states->getViewStateCount(); ++i) {
        VSViewState* state = states->getViewState(i);
        if (state && state->getDocument() == top)
            mainSet = dynamic_cast<DSReportParameters*>(state->getReportParameters());
    }
    if (!mainSet)
        return Status::Ok;
    for (DSDataSourceBase* dataSource : m_dataSources) {
        const DSDataSourceParameters* parameters = dataSource->getParameters();
        // At most one data source is used. If the first counts 2 parameters and the second 0
        // without triggered alerts, the second's go to the main set and a third is not looked at.
        if (parameters && parameters->getNumberOfParameters(true, false) == 0 && !parameters->hasTriggeredAlerts())
            return mainSet->replaceDataSourceParameters(*parameters);
    }
    return Status::Ok;
}

uint32_t DSEngineDataSourceManager::checkDataSources()
{
    // This must come before the tidy, which would otherwise miss the uses these states are about
    // to take.
    attachViewStates();
    return tidyAfterLoad();
}
