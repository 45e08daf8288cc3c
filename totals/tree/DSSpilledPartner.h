#pragma once
// The spilled side of an in-memory tree during a spilled first pass. The
// tree keeps only its open groups (and what it has not handed over yet);
// the groups closed before them live in the spilled levels. The tree's
// nodes ask this partner for those groups, and for nodes anywhere in the
// mixed tree by path or by position.
#include "data/totals/DSGroupPath.h"

#include <cstdint>
#include <memory>

class DSTotallerNodeBase;

class DSSpilledPartner {
public:
    // The spilled groups of `level` whose records lie in [start, end): the
    // index of the first in the level and how many (0 and 0 for none).
    virtual void countSpilledGroups(uint16_t level, uint32_t start, uint32_t end, uint32_t& first,
        uint32_t& count) = 0;
    // The index of the spilled group of `level` holding output position
    // `position`; false when none does.
    virtual bool findSpilledGroup(uint16_t level, uint32_t position, uint32_t& index) = 0;
    // A node for spilled group `index` of `level`, named `path`; 30349
    // with cause 14594 when it cannot be made.
    [[nodiscard]] virtual uint32_t makeSpilledNode(uint16_t level, uint32_t index, const DSGroupPath& path,
        std::unique_ptr<DSTotallerNodeBase>& node) = 0;
    // Nodes of the mixed tree.
    [[nodiscard]] virtual uint32_t getNodeForPath(const DSGroupPath& path,
        std::unique_ptr<DSTotallerNodeBase>& node) = 0;
    [[nodiscard]] virtual uint32_t getNodeForRecord(uint16_t level, uint32_t position,
        std::unique_ptr<DSTotallerNodeBase>& node) = 0;

protected:
    DSSpilledPartner() = default;
    DSSpilledPartner(const DSSpilledPartner&) = default;
    DSSpilledPartner& operator=(const DSSpilledPartner&) = default;
    ~DSSpilledPartner() = default;
};
