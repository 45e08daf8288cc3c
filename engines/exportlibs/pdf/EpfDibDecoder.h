#pragma once
// Decodes the packed device-independent bitmaps of a page's image records
// (the 40-byte header, its colour table and the rows) into 32-bit pixels.
// Sizes are checked in 64 bits against the bytes there are and a pixel
// limit before anything is allocated.
#include "engines/exportlibs/pdf/EpfPage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lmxfpdf {

class EpfDibDecoder {
public:
    explicit EpfDibDecoder(uint64_t maxPixels) : m_maxPixels(maxPixels) {}

    // Uncompressed bitmaps of 1, 4, 8, 24 and 32 bits a pixel; false with
    // error() telling why for anything else or anything damaged.
    bool decode(const uint8_t* bytes, size_t size, EpfImage& image);
    const std::string& error() const { return m_error; }

private:
    bool fail(const char* why);
    uint64_t m_maxPixels;
    std::string m_error;
};

} // namespace lmxfpdf
