#pragma once
// Four UTF-16 units of a value in one 64-bit word, as they lie in their
// block on a little-endian machine: a whole word is tested for what asks
// for quotes and narrowed to bytes at once.
#include "engines/exportlibs/ExportRecordBytes.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace lmxfcsv::asciiwords {

constexpr uint64_t EachLane = 0x0001000100010001u;
constexpr uint64_t LaneBits7 = 0x0080008000800080u;
constexpr uint64_t BeyondAscii = 0xFF80FF80FF80FF80u;

inline uint64_t LoadUnits(const uint8_t* at)
{
    uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// For an all-ASCII word: whether no lane is the ASCII unit each lane of
// `unitLanes` holds. The lanes stay below 0x80 after the exclusive or, so
// adding 0x7F sets bit 7 of exactly those that are not zero, with no
// carry into the next lane.
inline bool LacksLanes(uint64_t word, uint64_t unitLanes)
{
    return (((word ^ unitLanes) + EachLane * 0x7F) & LaneBits7) == LaneBits7;
}

// The four ASCII units of a word as four bytes from `to` on.
inline void StoreNarrowed(char* to, uint64_t word)
{
    word = (word | (word >> 8)) & 0x0000FFFF0000FFFFu;
    word = (word | (word >> 16)) & 0xFFFFFFFFu;
    const auto bytes = static_cast<uint32_t>(word);
    std::memcpy(to, &bytes, sizeof bytes);
}

// The units that may ask for quotes, passed by value: a store through a
// char pointer could change anything read through a reference, which
// would then be read again for every unit. Their lanes are made once a
// line's rules are set.
struct SpecialUnits {
    char16_t separator;
    char16_t quote;
    // Every one of them lies at or below this one.
    char16_t highest;
    // Each lane the separator, the quote, and what takes a unit above the
    // highest to 0x80 or more.
    uint64_t separatorLanes;
    uint64_t quoteLanes;
    uint64_t aboveHighestLanes;

    bool holds(char16_t unit) const
    {
        return unit <= highest && (unit == separator || unit == quote || unit == u'\r' || unit == u'\n');
    }
    // For an all-ASCII word, with every special unit ASCII: most words
    // hold only units above the highest, which one addition tells.
    bool holdsAnyOf(uint64_t word) const
    {
        if (((word + aboveHighestLanes) & LaneBits7) == LaneBits7)
            return false;
        return !(LacksLanes(word, separatorLanes) && LacksLanes(word, quoteLanes) && LacksLanes(word, EachLane * u'\r')
            && LacksLanes(word, EachLane * u'\n'));
    }
};

// Whether a word of a value goes in as it is: all ASCII, and none of its
// units asks for quotes.
inline bool IsPlainWord(uint64_t word, const SpecialUnits special)
{
    return !(word & BeyondAscii) && !special.holdsAnyOf(word);
}

// The units of a value that is all ASCII and needs no quotes as bytes from
// `out` on, to `out` past them; false, with `out` unmoved, for any other
// value. The special units must be ASCII.
inline bool NarrowPlain(const exportlibs::WideTextView value, const SpecialUnits special, char*& out)
{
    char* to = out;
    const uint32_t units = value.units;
    if constexpr (std::endian::native == std::endian::little) {
        if (units >= 4) {
            uint32_t i = 0;
            for (; units - i >= 4; i += 4) {
                const uint64_t word = LoadUnits(value.bytes + 2 * size_t{i});
                if (!IsPlainWord(word, special))
                    return false;
                StoreNarrowed(to + i, word);
            }
            // The last units, fewer than four: one word ending at the last
            // unit, written again over the bytes it shares with the word
            // before.
            if (i < units) {
                const uint64_t word = LoadUnits(value.bytes + 2 * size_t{units - 4});
                if (!IsPlainWord(word, special))
                    return false;
                StoreNarrowed(to + units - 4, word);
            }
            out = to + units;
            return true;
        }
    }
    for (uint32_t i = 0; i < units; ++i) {
        const char16_t unit = value[i];
        if (unit >= 0x80 || special.holds(unit))
            return false;
        *to++ = static_cast<char>(unit);
    }
    out = to;
    return true;
}

} // namespace lmxfcsv::asciiwords
