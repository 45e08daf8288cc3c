#pragma once
// The PDF library's own reader of encapsulated pages: it walks the page's
// tagged records and keeps what a drawing needs (geometry, fonts, borders,
// section backgrounds, field and text lines, lines and boxes). Every
// length, count and string is checked against the bytes there are and
// against the limits; a damaged page is refused with a message, never read
// past its end.
#include "engines/exportlibs/pdf/EpfPage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lmxfpdf {

struct EpfReadLimits {
    // Bytes of one page.
    size_t maxPageBytes = size_t(64) << 20;
    // Records inside records.
    uint32_t maxDepth = 32;
    // Fonts, borders, definitions, lines, boxes and text lines together.
    size_t maxItems = 1u << 20;
    // Bytes of one string.
    size_t maxStringBytes = size_t(1) << 20;
    // Pixels of one picture, and of all a page's pictures together.
    uint64_t maxImagePixels = uint64_t(1) << 24;
    uint64_t maxPagePixels = uint64_t(1) << 26;
    // Records of one metafile.
    size_t maxMetafileRecords = size_t(1) << 20;
};

class EpfPageReader {
public:
    // With `wideNumbers` the page's row, column and line numbers are packed
    // values (the page export asks for them so), else packed words.
    explicit EpfPageReader(bool wideNumbers = true, EpfReadLimits limits = EpfReadLimits());

    // Reads one page; false with error() telling why.
    bool read(const uint8_t* bytes, size_t size, EpfPage& page);
    const std::string& error() const { return m_error; }

private:
    struct State;
    bool m_wideNumbers;
    EpfReadLimits m_limits;
    std::string m_error;
};

} // namespace lmxfpdf
