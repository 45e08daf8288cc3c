/*
 * Holds the colour table and its lookups; the index that FindStandardColour returns is also the
 * colour's place in the popup's grid.
 */
#include "widgets/colours/StandardColours.h"

const std::array<StandardColour, StandardColourCount>& StandardColours()
{
    // COLORREF keeps red in the low byte, so 0x000080 is a dark red. A new row needs
    // StandardColourCount raised too; a count above the rows given would add zeroed entries, black
    // with name id 0.
    static constexpr std::array<StandardColour, StandardColourCount> colours = {{
        {0x000000, 16978}, // Black
        {0x000080, 16979}, // Maroon
        {0x008000, 16990}, // Green
        {0x008080, 16991}, // Olive
        {0x800000, 16992}, // Navy
        {0x800080, 16993}, // Purple
        {0x808000, 16994}, // Teal
        {0x808080, 16995}, // Gray
        {0xC0C0C0, 16996}, // Silver
        {0x0000FF, 16997}, // Red
        {0x00FF00, 16998}, // Lime
        {0x00FFFF, 16999}, // Yellow
        {0xFF0000, 17000}, // Blue
        {0xFF00FF, 17001}, // Fuchsia
        {0xFFFF00, 17002}, // Aqua
        {0xFFFFFF, 17003}, // White
    }};
    return colours;
}

int FindStandardColour(COLORREF colour)
{
    const auto& colours = StandardColours();
    for (int i = 0; i < StandardColourCount; ++i)
        if (colours[static_cast<size_t>(i)].colour == colour)
            return i;
    return -1;
}

UINT StandardColourNameId(COLORREF colour)
{
    const int index = FindStandardColour(colour);
    return index < 0 ? CustomColourNameId : StandardColours()[static_cast<size_t>(index)].nameId;
}
