/*
 * Keeps two lists in step, the groups here and their original indices in the base array, so each
 * change must touch both.
 */
#include "totals/tree/DSGroupPositionList.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

uint32_t DSGroupPositionList::insert(uint32_t at, std::unique_ptr<DSSubtotaller>& group, uint32_t originalIndex)
{
    // An empty slot is made first and the group moved in last; if the index cannot be added, the
    // slot is removed and the caller still owns the group.
    try {
        m_groups.insert(m_groups.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (!insertAt(originalIndex, static_cast<int32_t>(at))) {
        m_groups.erase(m_groups.begin() + static_cast<std::ptrdiff_t>(at));
        return ReportError(Status::MemoryFull);
    }
    m_groups[at] = std::move(group);
    return Status::Ok;
}

std::unique_ptr<DSSubtotaller> DSGroupPositionList::takeLast()
{
    // The list must not be empty.
    std::unique_ptr<DSSubtotaller> last = std::move(m_groups.back());
    m_groups.pop_back();
    removeAt(getSize() - 1);
    return last;
}

DSGroupSubtotallerList DSGroupPositionList::takeGroups()
{
    removeAll();
    DSGroupSubtotallerList groups = std::move(m_groups);
    m_groups.clear();
    return groups;
}
