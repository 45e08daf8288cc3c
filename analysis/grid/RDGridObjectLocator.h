#pragma once
// Where an object stands inside a grid object: the row and column of its
// cell and its place in the cell, or, with `sectionHeading` set, a label of
// the grid's section heading (its element index in `row`) or the heading
// itself (`row` at NoIndex16 or above). Unused items hold NoIndex.
#include <cstdint>

struct RDGridObjectLocator {
    static constexpr uint32_t NoIndex = 0xFFFFFFFF;
    static constexpr uint32_t NoIndex16 = 0xFFFF;

    uint32_t row = NoIndex;
    uint32_t column = NoIndex;
    uint32_t object = NoIndex;
    bool sectionHeading = false;
};
