// Reads arbitrary bytes as an encapsulated page with the PDF library's own
// page reader, with wide numbers and without. Every length, count and
// string comes from the input; the reader must refuse what does not fit,
// never read past the bytes, and what it accepts must have a size. The
// metafiles of a page it accepts are played onto a small surface, whose
// player reads every field of their records from the input too.
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "engines/exportlibs/pdf/PdfMetafilePlayer.h"
#include "platform/base/AddressSanitizer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(LUMORA_ADDRESS_SANITIZER)
// Metafile texts are drawn with cairo's text, through fontconfig, which
// keeps a few blocks of its configuration for the process's life. Weak: a
// build linking the shared engine (which holds the reader) compiles the
// same settings into the program.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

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
        if (!wide || page.metafiles.empty())
            continue;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 64, 64);
        cairo_t* cr = cairo_create(surface);
        lmxfpdf::PdfMetafileLimits playing;
        playing.maxBitmapPixels = 1u << 16;
        lmxfpdf::PdfMetafilePlayer player(nullptr, playing);
        for (const lmxfpdf::EpfMetafile& metafile : page.metafiles)
            player.play(cr, metafile, 0, 0, 64, 64);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    return 0;
}
