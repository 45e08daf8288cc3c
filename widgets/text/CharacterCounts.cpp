/*
 * Converts between character and UTF-16 unit counts by walking the text from its start.
 */
#include "widgets/text/CharacterCounts.h"

#include "platform/base/Utf.h"

int32_t unitsForChars(LPCWSTR text, int32_t characters)
{
    if (!text)
        return -1;
    int32_t units = 0;
    // A high surrogate right before the terminator counts as one unit, so the walk cannot step
    // past the end.
    for (int32_t walked = 0; walked < characters && text[units]; ++walked)
        units += IsHighSurrogate(text[units]) && text[units + 1] ? 2 : 1;
    return units;
}

int32_t charsInUnits(LPCWSTR text, int32_t units)
{
    if (!text)
        return -1;
    int32_t characters = 0;
    for (int32_t at = 0; at < units && text[at]; ++at) {
        // A pair is counted at its second unit: one unit of a pair gives 0, two give 1.
        if (!IsHighSurrogate(text[at]))
            ++characters;
    }
    return characters;
}
