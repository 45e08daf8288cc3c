#pragma once
// The groups of one node while they are sorted: each entry keeps, beside
// the group, the group's index among the node's children before the sort,
// so that an entry can still be told by where it came from once it moved.
#include "foundation/containers/CSDWordArray.h"
#include "totals/tree/DSSubtotaller.h"

#include <cstdint>
#include <memory>

class DSGroupPositionList : public CSDWordArray {
public:
    uint32_t getCount() const { return static_cast<uint32_t>(m_groups.size()); }
    DSSubtotaller& getGroup(uint32_t at) const { return *m_groups[at]; }
    uint32_t getOriginalIndex(uint32_t at) const { return getAt(static_cast<int32_t>(at)); }
    // `group`, child `originalIndex` of its node, at `at`; 14594 when
    // memory is short (the group is then not taken).
    [[nodiscard]] uint32_t insert(uint32_t at, std::unique_ptr<DSSubtotaller>& group, uint32_t originalIndex);
    // The last entry's group, taken out of the list.
    std::unique_ptr<DSSubtotaller> takeLast();
    // The groups in their order; the list ends empty.
    DSGroupSubtotallerList takeGroups();

private:
    DSGroupSubtotallerList m_groups;
};
