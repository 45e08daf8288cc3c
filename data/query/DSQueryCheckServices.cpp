#include "data/query/DSQueryCheckServices.h"

#include "data/query/DSQuerySetUp.h"
#include "data/ranges/DataInterfaceSelections.h"
#include "data/state/DSReportState.h"
#include "database/interface/DBDataInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>

DBDataInterface* DSQueryCheckServices::databaseInterfaceOf(const RDReportDefinition* definition)
{
    RDDataInterfaceBase* data = definition ? definition->getDataInterface() : nullptr;
    return data && data->IsKindOf(RUNTIME_CLASS(DBDataInterface)) ? static_cast<DBDataInterface*>(data) : nullptr;
}

int32_t DSQueryCheckServices::groupLevelRangeCountOf(const RDReportDefinition& definition)
{
    const RDReportDocument* document = definition.getDocument();
    const DSDataSourceManager* manager = document ? document->getDataSourceManager() : nullptr;
    return std::max<int32_t>(manager ? manager->getGroupLevelRangeCount() : 0, 1);
}

uint32_t DSQueryCheckServices::refreshServerLists(DSReportState& state)
{
    RDReportDefinition* definition = state.getDefinition();
    DBDataInterface* data = databaseInterfaceOf(definition);
    if (!data)
        return Status::Ok;
    // The lists themselves are made again by each set-up of a query; what
    // is checked here is that the state's range can be read at all.
    DataInterfaceCapabilities server(*data);
    DataInterfaceSelectionFactory factory(*data);
    DSQuerySetUp setUp(*definition, state.getFirstGroupLevel(), state.getLastGroupLevel(),
        groupLevelRangeCountOf(*definition), server, factory);
    return setUp.refreshServerLists();
}

namespace {

uint32_t decide(DSReportState& state, RDReportDefinition& definition, DSServerCapabilities& server,
    DSSelectionFactory& factory, int32_t rangeCount)
{
    DSQuerySetUp setUp(definition, state.getFirstGroupLevel(), state.getLastGroupLevel(), rangeCount, server,
        factory);
    if (const uint32_t status = setUp.refreshServerLists())
        return status;
    bool sorting = false;
    if (const uint32_t status = setUp.decideSortingOnServer(sorting))
        return status;
    // Whether the selection's ranges express it whole decides whether the
    // server can be left to apply it.
    DatabaseFieldRangeTree tree;
    if (const uint32_t status = setUp.buildServerFieldRanges(tree))
        return status;
    bool selection = false;
    if (const uint32_t status = setUp.decideSelectionOnServer(selection))
        return status;
    state.setServerWork(sorting ? 1 : 0, selection ? 1 : 0);
    return Status::Ok;
}

} // namespace

uint32_t DecideServerWork(DSReportState& state, RDReportDefinition& definition, DSServerCapabilities& server,
    DSSelectionFactory& factory, int32_t rangeCount)
{
    state.clearServerListsStale();
    const uint32_t status = decide(state, definition, server, factory, rangeCount);
    if (status == Status::Ok || status == Status::MemoryFull || status == Status::NotSupported)
        return status;
    // A server that cannot be asked (its database is not there, a run on
    // made-up values) is left nothing to do; the reading reports what
    // keeps it from the server when it opens its query.
    ClearCurrentError();
    state.setServerWork(0, 0);
    return Status::Ok;
}

uint32_t DSQueryCheckServices::decideServerWork(DSReportState& state)
{
    RDReportDefinition* definition = state.getDefinition();
    DBDataInterface* data = databaseInterfaceOf(definition);
    if (!data) {
        state.clearServerListsStale();
        state.setServerWork(0, 0);
        return Status::Ok;
    }
    DataInterfaceCapabilities server(*data);
    DataInterfaceSelectionFactory factory(*data);
    return DecideServerWork(state, *definition, server, factory, groupLevelRangeCountOf(*definition));
}
