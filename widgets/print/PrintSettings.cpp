/*
 * Converts between the settings and the engine's four option numbers, where the casts keep the 16
 * bits: a last page of 65535 is stored as -1 and comes back as 65535.
 */
#include "widgets/print/PrintSettings.h"

PrintSettings PrintSettings::fromOptions(const PrintOptions& options)
{
    PrintSettings settings;
    settings.firstPage = static_cast<uint16_t>(options.values[0]);
    settings.lastPage = static_cast<uint16_t>(options.values[1]);
    settings.collate = options.values[2] != 0 ? 1 : 0;
    settings.copies = static_cast<uint16_t>(options.values[PrintOptions::CopiesOption]);
    return settings;
}

void PrintSettings::toOptions(PrintOptions& options) const
{
    options.values = {static_cast<int16_t>(firstPage), static_cast<int16_t>(lastPage), static_cast<int16_t>(collate),
        static_cast<int16_t>(copies)};
}
