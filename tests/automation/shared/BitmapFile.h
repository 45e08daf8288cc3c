#pragma once
// A picture file for tests that load one: a blank 24-bit bitmap.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Writes a bitmap of width x height pixels at 96 dots per inch (3780 per
// metre), so that 96 pixels measure one inch.
inline void WriteBitmapFile(const std::string& path, int32_t width, int32_t height)
{
    const int32_t row = (width * 3 + 3) / 4 * 4;
    const auto pixels = static_cast<uint32_t>(row * height);
    std::vector<uint8_t> bytes(54 + pixels, 0);
    const auto put32 = [&bytes](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, pixels);
    put32(38, 3780);
    put32(42, 3780);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
