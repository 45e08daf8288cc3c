#pragma once
// A number of a format's value walk (report/fields/ArchiveFieldIo.h): the
// record archive's packed word in the records, a 16-bit word, read back
// with its sign, in the legacy form and the option copies.
#include <cstdint>

template <typename Io> uint32_t WalkFormatNumber(Io& io, int32_t& value)
{
    if constexpr (Io::record) {
        uint32_t word = static_cast<uint32_t>(value);
        if (uint32_t status = io.packedWord(word))
            return status;
        if constexpr (Io::reads)
            value = static_cast<int32_t>(word);
        return 0;
    } else {
        uint16_t word = static_cast<uint16_t>(value);
        if (uint32_t status = io.field(word))
            return status;
        if constexpr (Io::reads)
            value = static_cast<int16_t>(word);
        return 0;
    }
}
