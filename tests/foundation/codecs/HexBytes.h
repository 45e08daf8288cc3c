#pragma once
// Byte strings written as hexadecimal text, as published test vectors give them.
#include <cstdint>
#include <string_view>
#include <vector>

inline std::vector<uint8_t> HexBytes(std::string_view hex)
{
    auto digit = [](char c) -> uint8_t {
        if (c >= '0' && c <= '9')
            return static_cast<uint8_t>(c - '0');
        return static_cast<uint8_t>((c | 0x20) - 'a' + 10);
    };
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(digit(hex[i]) << 4 | digit(hex[i + 1])));
    return bytes;
}
