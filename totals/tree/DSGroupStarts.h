#pragma once
// Where the groups of a data source's totaller begin, in the positions of
// the records fed to it: after each record the totaller's group counters
// are compared with their values before, and a level whose counter grew
// started a group at that record. The counters only grow, so this holds
// for a tree that frees its closed groups as well.
#include <cstdint>
#include <vector>

class DSTotaller;

class DSGroupStarts {
public:
    // Before `totaller` takes the next record.
    void noteBefore(const DSTotaller& totaller);
    // After it took the record; 14594 when the list cannot grow.
    [[nodiscard]] uint32_t noteFed(const DSTotaller& totaller);
    void clear();

    // A record fed after the one at `position` started a new group at
    // `level`.
    bool isGroupComplete(uint16_t level, uint32_t position) const;
    // The outermost level (1 the first group) at which the record at
    // `position` starts a group; 0 when it starts none.
    uint16_t getGroupStartLevel(uint32_t position) const;
    // The deepest level that started a group (0: none).
    uint16_t getGroupLevelCount() const;
    std::vector<uint32_t> getGroupStarts(uint16_t level) const;

private:
    // Whether a group was counted since the counters in m_before were
    // taken.
    bool groupsCountedSince(const DSTotaller& totaller) const;

    // The totaller's counters as last taken, and its groups made count then.
    std::vector<uint32_t> m_before;
    uint64_t m_beforeMade = 0;
    // Per level, the positions of the records that started a group there.
    std::vector<std::vector<uint32_t>> m_starts;
    // Per position, the outermost group level the record started (0:
    // none): the export asks it of every record.
    std::vector<uint8_t> m_startLevels;
    // The deepest level that started a group (0: none).
    uint16_t m_deepest = 0;
    uint32_t m_fed = 0;
};
