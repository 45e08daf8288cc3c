#pragma once
// The path of group values down to the group a drill-down shows: up to 25
// entries, numbered 1 to 25.
#include <array>
#include <cstdint>

class CSRecordArchive;

class GroupPath {
public:
    static constexpr uint16_t MaxCount = 25;

    uint16_t getCount() const { return m_count; }
    // Clamped to 25.
    void setCount(uint16_t count) { m_count = count > MaxCount ? MaxCount : count; }
    // Entry 0 and entries above the count read 0.
    uint32_t getEntry(uint16_t index) const
    {
        return index >= 1 && index <= m_count ? m_entries[index - 1] : 0;
    }
    // Only entries 1 to 25 are stored.
    void setEntry(uint16_t index, uint32_t value)
    {
        if (index >= 1 && index <= MaxCount)
            m_entries[index - 1] = value;
    }
    // A drill-down's path as the totaller of its base sees it: for every
    // level of `base`, the base's key taken from this path's; the count
    // stays. relativeTo and absoluteFrom undo each other.
    GroupPath relativeTo(const GroupPath& base) const;
    GroupPath absoluteFrom(const GroupPath& base) const;
    // Equal counts and equal first count entries.
    bool operator==(const GroupPath& other) const;

    // The count, then count + 1 values of which the first is 0.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) const;
    // The same; a count above 25, or one whose values do not fit in what is
    // left of the record, is refused (14563) and the path left as it was.
    [[nodiscard]] uint32_t load(CSRecordArchive& archive);

private:
    uint16_t m_count = 0;
    std::array<uint32_t, MaxCount> m_entries{};
};
