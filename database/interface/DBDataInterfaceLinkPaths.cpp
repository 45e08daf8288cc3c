// Whether two report tables are joined by the links in more than one way:
// a walk over the graph of tables and links, counting the paths without a
// repeated table until a second one turns up.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/links/DBDatabaseLink.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

using Neighbours = std::vector<std::vector<int32_t>>;

// Counts the paths from `at` to `target` that avoid the tables `onPath`
// holds, stopping at two; each table entered is a step, and the walk ends
// when `steps` are used up.
class PathCounter {
public:
    PathCounter(const Neighbours& neighbours, int32_t target, uint32_t steps)
        : m_neighbours(neighbours), m_target(target), m_onPath(neighbours.size(), false), m_stepsLeft(steps)
    {
    }

    // The number of paths found, at most two; `exhausted` when the steps
    // ran out first.
    int32_t count(int32_t from, bool& exhausted)
    {
        walk(from);
        exhausted = m_cutShort && m_found < 2;
        return m_found;
    }

private:
    void walk(int32_t at)
    {
        if (at == m_target) {
            ++m_found;
            return;
        }
        m_onPath[static_cast<size_t>(at)] = true;
        for (const int32_t next : m_neighbours[static_cast<size_t>(at)]) {
            if (m_found >= 2)
                break;
            if (m_onPath[static_cast<size_t>(next)])
                continue;
            if (m_stepsLeft == 0) {
                m_cutShort = true;
                break;
            }
            --m_stepsLeft;
            walk(next);
        }
        m_onPath[static_cast<size_t>(at)] = false;
    }

    const Neighbours& m_neighbours;
    int32_t m_target;
    std::vector<bool> m_onPath;
    uint32_t m_stepsLeft;
    int32_t m_found = 0;
    bool m_cutShort = false;
};

} // namespace

uint32_t DBDataInterface::hasSeveralLinkPaths(const DBDatabaseTable& first, const DBDatabaseTable& second,
    bool& several) const
{
    several = false;
    const int32_t from = indexOfTable(findTableByAlias(first.getAlias()));
    const int32_t to = indexOfTable(findTableByAlias(second.getAlias()));
    if (from < 0 || to < 0)
        return ReportError(Status::TableNotFound, 0, from < 0 ? first.getAlias() : second.getAlias());
    if (from == to)
        return Status::Ok;
    Neighbours neighbours;
    try {
        neighbours.resize(static_cast<size_t>(m_tables.getSize()));
        for (int32_t index = 0; index < m_links.getSize(); ++index) {
            const DBDatabaseLink& link = *m_links.getLink(index);
            DBDatabaseTable one(const_cast<DBDataInterface*>(this));
            DBDatabaseTable other(const_cast<DBDataInterface*>(this));
            if (const uint32_t status = link.getFromTable(one))
                return status;
            if (const uint32_t status = link.getToTable(other))
                return status;
            const int32_t a = indexOfTable(findTableByAlias(one.getAlias()));
            const int32_t b = indexOfTable(findTableByAlias(other.getAlias()));
            // A link to a table the report no longer lists leads nowhere.
            if (a < 0 || b < 0 || a == b)
                continue;
            std::vector<int32_t>& fromA = neighbours[static_cast<size_t>(a)];
            if (std::find(fromA.begin(), fromA.end(), b) != fromA.end())
                continue;
            fromA.push_back(b);
            neighbours[static_cast<size_t>(b)].push_back(a);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    bool exhausted = false;
    PathCounter counter(neighbours, to, MaxLinkPathSteps);
    several = counter.count(from, exhausted) >= 2 || exhausted;
    return Status::Ok;
}
