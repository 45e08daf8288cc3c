#pragma once
// What a batch needs to know of its items to squeeze them: where each value
// lies and which values are strings.
#include <cstdint>
#include <vector>

struct SRElementDescription {
    // The value type of the data engine (11: a zero-terminated UTF-16 string).
    uint16_t valueType = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// In offset order; the elements do not overlap and lie inside the item.
struct SRItemLayout {
    static constexpr uint16_t StringType = 11;
    std::vector<SRElementDescription> elements;
};
