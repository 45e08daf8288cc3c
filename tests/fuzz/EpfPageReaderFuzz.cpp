// Reads arbitrary bytes as an encapsulated page with the PDF library's own
// page reader, with wide numbers and without. Every length, count and
// string comes from the input; the reader must refuse what does not fit,
// never read past the bytes, and what it accepts must have a size.
#include "engines/exportlibs/pdf/EpfPageReader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past it is seen.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    lmxfpdf::EpfReadLimits limits;
    limits.maxItems = 4096;
    limits.maxDepth = 8;
    for (const bool wide : {true, false}) {
        lmxfpdf::EpfPageReader reader(wide, limits);
        lmxfpdf::EpfPage page;
        const bool read = reader.read(bytes.get(), size, page);
        if (read != reader.error().empty())
            std::abort();
        if (read && (page.printableWidth <= 0 || page.printableHeight <= 0))
            std::abort();
        if (page.fonts.size() + page.texts.size() + page.lines.size() + page.boxes.size() > limits.maxItems + 1)
            std::abort();
    }
    return 0;
}
