#include "foundation/text/CodeUnits.h"

#include "platform/base/Utf.h"

int32_t CodeUnitIndex(const char16_t* text, int32_t n)
{
    if (!text)
        return -1;
    int32_t index = 0;
    for (int32_t walked = 0; walked < n && text[index] != 0; ++walked)
        index += (IsHighSurrogate(text[index]) && text[index + 1] != 0) ? 2 : 1;
    return index;
}

int32_t CountCodePointsInUnits(const char16_t* text, int32_t units)
{
    if (!text)
        return -1;
    int32_t count = 0;
    for (int32_t index = 0; index < units && text[index] != 0; ++index)
        if (!IsHighSurrogate(text[index]))
            ++count;
    return count;
}
