#pragma once
// Names one group of a totaller tree: its depth (0 the report, at most 25)
// and, for each level 1 to the depth, the group's index among its parent's
// children.
#include <array>
#include <cstdint>

struct DSGroupPath {
    static constexpr uint16_t MaxDepth = 25;

    uint16_t depth = 0;
    std::array<uint32_t, MaxDepth> indices{};

    // One level deeper through child `index`; false when the path is
    // already as deep as a tree goes.
    bool push(uint32_t index)
    {
        if (depth >= MaxDepth)
            return false;
        indices[depth++] = index;
        return true;
    }
    bool isValid() const { return depth <= MaxDepth; }

    // The level count, clamped to 25.
    void setLevelCount(uint16_t count) { depth = count > MaxDepth ? MaxDepth : count; }
    // Stores the group number of level 1 to 25; any other level is ignored.
    void setLevel(uint16_t level, uint32_t number)
    {
        if (level >= 1 && level <= MaxDepth)
            indices[level - 1] = number;
    }
    // 0 for level 0 and for a level above the count.
    uint32_t getLevel(uint16_t level) const { return level >= 1 && level <= depth ? indices[level - 1] : 0; }
};
