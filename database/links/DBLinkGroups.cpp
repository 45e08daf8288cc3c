/*
 * Counts the groups of tables that links connect, by a breadth-first search over table positions.
 * The search asks for each candidate pair whether some link joins it, and that test resolves both
 * ends of a link from field to table to alias. Engine failures at a link's end come back as a
 * status from the single reads, but the pair test clears them and moves on to the next link.
 */
#include "database/links/DBLinkGroups.h"

#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <deque>
#include <list>
#include <new>

namespace {

using FieldGetter = HRESULT (IQELink::*)(IDispatch**);

uint32_t tableAtEnd(IQELink* link, FieldGetter getField, ComPtr<IQETable>& table)
{
    // Emptied first, so that an early failure does not leave the caller holding a table from a
    // previous read.
    table = ComPtr<IQETable>();
    if (!link)
        return ReportError(Status::NotSupported);
    ComPtr<IDispatch> item;
    if (const HRESULT result = (link->*getField)(item.out()); FAILED(result))
        return GetErrorInfoText(result);
    // A link whose end is no engine field is the engine's fault; it is
    // reported as a status, not thrown at the caller.
    auto field = ComPtr<IQEField>::query(item.get(), IID_IQEField);
    if (!field)
        return GetErrorInfoText(E_NOINTERFACE);
    if (const HRESULT result = field->getTable(table.out()); FAILED(result))
        return GetErrorInfoText(result);
    // A call that succeeds without giving a table counts as a failure, so a status of Ok
    // guarantees a table.
    if (!table)
        return GetErrorInfoText(E_POINTER);
    return Status::Ok;
}

} // namespace

CString getTableAlias(IQETable* table)
{
    if (!table)
        return {};
    return ReadEngineText([&](BSTR* text) { return table->getAlias(text); });
}

uint32_t getLinkFromTable(IQELink* link, ComPtr<IQETable>& table)
{
    return tableAtEnd(link, &IQELink::getFromField, table);
}

uint32_t getLinkToTable(IQELink* link, ComPtr<IQETable>& table)
{
    return tableAtEnd(link, &IQELink::getToField, table);
}

bool tablesAreLinked(IQETable* first, IQETable* second, uint16_t directedOnly,
    const std::vector<ComPtr<IQELink>>& links)
{
    // Without this test two null tables would match the first readable link.
    if (!first && !second)
        return false;
    const CString firstAlias = getTableAlias(first);
    const CString secondAlias = getTableAlias(second);
    // A table not given matches any end.
    const auto matches = [](IQETable* given, const CString& alias, const CString& end) {
        return !given || end == alias;
    };
    for (const ComPtr<IQELink>& link : links) {
        if (!link)
            continue;
        ComPtr<IQETable> from;
        ComPtr<IQETable> to;
        if (getLinkFromTable(link.get(), from) != Status::Ok || getLinkToTable(link.get(), to) != Status::Ok) {
            ClearCurrentError();
            continue;
        }
        const CString fromAlias = getTableAlias(from.get());
        const CString toAlias = getTableAlias(to.get());
        if (matches(first, firstAlias, fromAlias) && matches(second, secondAlias, toAlias))
            return true;
        // For first A and second B, a link from B to A fails the test above and matches here, with
        // the ends exchanged.
        if (!directedOnly && matches(second, secondAlias, fromAlias) && matches(first, firstAlias, toAlias))
            return true;
    }
    return false;
}

uint32_t countLinkGroups(const std::vector<ComPtr<IQETable>>& tables, const std::vector<ComPtr<IQELink>>& links,
    uint32_t& groupCount)
{
    // The tables by their positions: those not yet in a group, and the
    // frontier of the group being gathered.
    std::list<uint32_t> remaining;
    std::deque<uint32_t> frontier;
    try {
        for (size_t index = 0; index < tables.size(); ++index)
            remaining.push_back(static_cast<uint32_t>(index));
        uint32_t count = 0;
        while (!remaining.empty()) {
            if (frontier.empty()) {
                // An empty frontier means the previous group is complete, so the first table left
                // over starts the next one.
                frontier.push_front(remaining.front());
                remaining.pop_front();
            }
            while (!frontier.empty()) {
                IQETable* table = tables[frontier.front()].get();
                // An empty entry searches for no neighbours and is passed over as one, so it ends
                // up counted alone.
                if (table) {
                    for (auto at = remaining.begin(); at != remaining.end();) {
                        IQETable* other = tables[*at].get();
                        if (other && tablesAreLinked(table, other, 0, links)) {
                            frontier.push_back(*at);
                            // Leaving the remaining list on discovery keeps a table from being
                            // queued twice, even when links form a cycle. The erase returns the
                            // next position, so the loop must not advance as well.
                            at = remaining.erase(at);
                        } else {
                            ++at;
                        }
                    }
                }
                frontier.pop_front();
            }
            // With tables A, B, C, D and links A to C and C to D, A draws in C and C draws in D,
            // giving 1; B is left, starts its own group and makes it 2.
            ++count;
        }
        groupCount = count;
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
