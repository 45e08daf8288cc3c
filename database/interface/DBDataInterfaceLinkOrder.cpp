// The groups the report's links join its tables into, and the order in
// which its links go to the query engine.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBConnectionOptions.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/links/DBLinkGroups.h"
#include "database/links/DBLinkOrdering.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

namespace {

// One option of one connection: a driver that does not offer it leaves it
// clear; only a missing driver is a failure.
uint32_t readOption(uint32_t (*read)(IQEConnection*, uint16_t&), IQEConnection* connection, uint16_t& flag)
{
    // A driver can fail without writing the flag, so it is cleared before the read and the option
    // then counts as off.
    flag = 0;
    const uint32_t status = read(connection, flag);
    if (status == Status::FailedToLoadDatabaseInformation)
        return status;
    // The failure is swallowed here, so its error must be cleared too, or it would stay current
    // behind an Ok status.
    if (status)
        ClearCurrentError();
    return Status::Ok;
}

} // namespace

// Takes the options of the first connection that has at least one of them set, as a whole: they
// are not merged across connections. If the first has none, the second sorts by level and the
// third by join type, the result is sort by level alone. With no such connection, or on failure,
// the caller is left with the defaults.
uint32_t DBDataInterface::readLinkOrderingOptions(LinkOrderingOptions& options) const
{
    options = LinkOrderingOptions();
    DBDatabaseConnectionList connections;
    if (const uint32_t status = collectConnections(connections))
        return status;
    for (int32_t index = 0; index < connections.getSize(); ++index) {
        IQEConnection* connection = connections.getConnection(index)->get();
        LinkOrderingOptions read;
        if (const uint32_t status = readOption(getApplyInnerJoinsFirst, connection, read.applyInnerJoinsFirst))
            return status;
        if (const uint32_t status = readOption(getSortLinksByJoinType, connection, read.sortByJoinType))
            return status;
        if (const uint32_t status = readOption(getSortLinksByLevel, connection, read.sortByLevel))
            return status;
        if (read.applyInnerJoinsFirst || read.sortByJoinType || read.sortByLevel) {
            options = read;
            break;
        }
    }
    return Status::Ok;
}

// The list is emptied before the options are read, so a failure there cannot leave the caller with
// old links.
uint32_t DBDataInterface::getOrderedLinks(std::vector<ComPtr<IQELink>>& ordered) const
{
    ordered.clear();
    LinkOrderingOptions options;
    if (const uint32_t status = readLinkOrderingOptions(options))
        return status;
    return getOrderedLinks(options, ordered);
}

uint32_t DBDataInterface::getOrderedLinks(const LinkOrderingOptions& options,
    std::vector<ComPtr<IQELink>>& ordered) const
{
    ordered.clear();
    std::vector<ComPtr<IQELink>> links;
    try {
        // Collection ends at the first entry without an engine link; entries after it are not
        // ordered either.
        for (int32_t index = 0; index < m_links.getSize() && m_links.getLink(index)->get(); ++index)
            links.emplace_back(m_links.getLink(index)->get());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return orderLinks(links, ordered, options.applyInnerJoinsFirst, options.sortByJoinType, options.sortByLevel);
}

// Works on the report's listed tables and links only; hidden tables do not count towards a group.
// When memory runs out, groupCount is not written.
uint32_t DBDataInterface::getLinkGroupCount(uint32_t& groupCount) const
{
    std::vector<ComPtr<IQETable>> tables;
    std::vector<ComPtr<IQELink>> links;
    try {
        for (int32_t index = 0; index < m_tables.getSize(); ++index)
            tables.emplace_back(m_tables.getTable(index)->get());
        for (int32_t index = 0; index < m_links.getSize(); ++index)
            links.emplace_back(m_links.getLink(index)->get());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return countLinkGroups(tables, links, groupCount);
}

// Zero or one group gives false, two or more give true. On failure notLinked keeps the caller's
// value.
uint32_t DBDataInterface::areTablesNotLinked(bool& notLinked) const
{
    uint32_t groups = 0;
    if (const uint32_t status = getLinkGroupCount(groups))
        return status;
    notLinked = groups > 1;
    return Status::Ok;
}
