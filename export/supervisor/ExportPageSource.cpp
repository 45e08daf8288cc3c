/*
 * Builds the option map of a page export from the library version and the format entry's two
 * words.
 */
#include "export/supervisor/ExportPageSource.h"

#include "formatting/pages/PFEncapsulatedPageLists.h"

std::map<uint16_t, uint32_t> PageExportOptions(uint32_t libraryVersion, uint32_t flags, uint16_t encapsulation)
{
    std::map<uint16_t, uint32_t> options{{EPOptionImage, EPOptionImageVersion}};
    uint32_t extras = PFPageExtras::WideNumbers;
    // One bound for every row: libraries of version 0x800 and later.
    if (libraryVersion >= 0x800) {
        uint32_t valueFormat = flags & 0x8 ? 4 : 0;
        if (flags & 0x20)
            valueFormat |= 0x20;
        // Either low bit gives 0x1, but only 0x2 also adds to the extras: flags 0x2A make 0x25 (4,
        // 0x20 and 0x1).
        if (flags & 0x3)
            valueFormat |= 0x1;
        if (flags & 0x2)
            extras |= PFPageExtras::AllSubFormats;
        options[EPOptionValueFormat] = valueFormat;
        const bool bitmaps = encapsulation & 0x1;
        const bool metafiles = encapsulation & 0x100;
        // Neither bit set counts like both and gives 3.
        const uint32_t images = bitmaps == metafiles ? 3 : bitmaps ? 1 : 2;
        options[EPOptionChartImageMode] = images;
        options[EPOptionMapImageMode] = images;
    }
    options[EPOptionCssClass] = extras;
    return options;
}
