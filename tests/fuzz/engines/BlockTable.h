#pragma once
// The fuzz targets' reading of bytes as an export table: a run of blocks,
// each a little-endian u16 length and its bytes (a short last block takes
// what is left), given handles 1, 2, ... in order.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline void AddBlocksOf(exportlibs::TableBuilder& table, const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = data[at] | static_cast<size_t>(data[at + 1]) << 8;
        at += 2;
        const size_t taken = length < size - at ? length : size - at;
        table.addBytes(std::vector<uint8_t>(data + at, data + at + taken));
        at += taken;
    }
}
