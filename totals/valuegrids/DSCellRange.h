#pragma once
// The part of a value grid being printed: page formatting keeps and
// advances it, the OLAP grid manager reads it.
#include "foundation/object/CSObject.h"

#include <array>
#include <cstdint>

class DSValueGrid;

class DSCellRange : public CSObject {
    DECLARE_DYNAMIC(DSCellRange)
public:
    DSCellRange() = default;
    explicit DSCellRange(const DSValueGrid& grid) { reset(grid); }

    // 0, 0, the last visible row, the last visible column, 0, 0 and the
    // visible column count.
    void reset(const DSValueGrid& grid);
    // Field 1 to 7.
    int32_t get(int32_t which) const { return m_fields[static_cast<size_t>(which - 1)]; }
    void set(int32_t which, int32_t value) { m_fields[static_cast<size_t>(which - 1)] = value; }

private:
    std::array<int32_t, 7> m_fields{};
};
