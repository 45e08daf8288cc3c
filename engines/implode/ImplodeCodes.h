#pragma once
// The fixed prefix codes of the stream, shared by both directions: copy
// lengths and the high bits of distances. Codes are canonical over the bit
// lengths below and stored with every bit inverted, first bit in the lowest
// position, so that a reader taking one bit at a time sees the code from its
// top bit down.
#include <cstdint>

namespace implode_codes {

constexpr uint32_t LengthSymbolCount = 16;
constexpr uint32_t DistanceSymbolCount = 64;
constexpr uint32_t MinimumCopy = 2;
constexpr uint32_t MaximumCopy = 518;
// The length that marks the end of the stream.
constexpr uint32_t EndLength = 519;
// A copy of two bytes carries two low distance bits; longer ones carry the
// dictionary's (4, 5 or 6).
constexpr uint32_t ShortCopyLowBits = 2;

struct LengthSymbol {
    uint16_t base;
    uint8_t extraBits;
    uint8_t codeBits;
};

// Ordered by code length, as the canonical codes are assigned.
constexpr LengthSymbol LengthSymbols[LengthSymbolCount] = {
    {3, 0, 2}, {2, 0, 3}, {4, 0, 3}, {5, 0, 3}, {6, 0, 4}, {7, 0, 4}, {8, 0, 4}, {9, 0, 5},
    {10, 1, 5}, {12, 2, 5}, {16, 3, 5}, {24, 4, 6}, {40, 5, 6}, {72, 6, 6}, {136, 7, 7}, {264, 8, 7},
};

// Code lengths of the distance symbols 0..63 (the distance's high bits).
constexpr uint8_t DistanceCodeBits[DistanceSymbolCount] = {
    2, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

// The stored (inverted, reversed) codes for `bits`, whose lengths do not
// decrease: code i goes to codes[i].
template <uint32_t Count>
constexpr void buildStoredCodes(const uint8_t (&bits)[Count], uint16_t (&codes)[Count])
{
    uint32_t canonical = 0;
    uint8_t length = bits[0];
    for (uint32_t i = 0; i < Count; ++i) {
        canonical <<= bits[i] - length;
        length = bits[i];
        uint16_t stored = 0;
        for (uint8_t bit = 0; bit < length; ++bit)
            if (!((canonical >> (length - 1 - bit)) & 1))
                stored |= static_cast<uint16_t>(1u << bit);
        codes[i] = stored;
        ++canonical;
    }
}

// The length symbol and extra value of a copy length (MinimumCopy to
// EndLength).
constexpr uint32_t lengthSymbolOf(uint32_t length)
{
    uint32_t symbol = 0;
    for (uint32_t i = 0; i < LengthSymbolCount; ++i) {
        uint32_t base = LengthSymbols[i].base;
        if (length >= base && length < base + (1u << LengthSymbols[i].extraBits))
            symbol = i;
    }
    return symbol;
}

// The dictionary-size byte of the header for a dictionary size, 0 when the
// size is not one of 1024, 2048, 4096.
constexpr uint8_t dictionaryBitsOf(uint32_t dictionarySize)
{
    switch (dictionarySize) {
    case 1024: return 4;
    case 2048: return 5;
    case 4096: return 6;
    default: return 0;
    }
}

} // namespace implode_codes
