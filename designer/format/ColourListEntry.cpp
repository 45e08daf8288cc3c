/*
 * Orders colour entries by summed channels and breaks ties channel by channel, ignoring the mark
 * bits above the low 24.
 */
#include "designer/format/ColourListEntry.h"

namespace {

uint32_t colourListChannel(uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFFu;
}

uint32_t colourListBrightness(uint32_t colour)
{
    return colourListChannel(colour, 0) + colourListChannel(colour, 8) + colourListChannel(colour, 16);
}

} // namespace

int32_t CompareColourListEntries(const ColourListEntry& first, const ColourListEntry& second)
{
    const uint32_t a = first.colour();
    const uint32_t b = second.colour();
    const uint32_t brightnessA = colourListBrightness(a);
    const uint32_t brightnessB = colourListBrightness(b);
    if (brightnessA != brightnessB)
        return brightnessA < brightnessB ? -1 : 1;
    // Blue, then green, then red decide; a greater channel sorts first.
    for (const int shift : {16, 8, 0}) {
        // Red 0x0000FF and blue 0xFF0000 both sum to 255; at shift 16 the channels are 0 and 255,
        // so blue sorts first.
        const uint32_t channelA = colourListChannel(a, shift);
        const uint32_t channelB = colourListChannel(b, shift);
        if (channelA != channelB)
            return channelA > channelB ? -1 : 1;
    }
    return 0;
}
