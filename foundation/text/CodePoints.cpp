#include "foundation/text/CodePoints.h"

#include "foundation/strings/CharacterClasses.h"
#include "foundation/text/CodeUnits.h"
#include "platform/base/Utf.h"
#include "platform/nls/CharacterTypes.h"

#include <limits>
#include <string>

namespace {

// The units of the code point that starts at `position`: 2 for a high
// surrogate with a unit after it, else 1.
int32_t codePointUnits(const char16_t* position)
{
    return (IsHighSurrogate(position[0]) && position[1] != 0) ? 2 : 1;
}

} // namespace

int32_t CountCodePoints(const char16_t* text)
{
    if (!text)
        return -1;
    if (text[0] == 0)
        return 0;
    std::u16string_view units(text);
    return CountCodePointsInUnits(text, static_cast<int32_t>(units.size()) - 1) + 1;
}

const char16_t* NextCodePoint(const char16_t* position)
{
    if (!position)
        return nullptr;
    if (position[0] == 0)
        return position;
    return position + codePointUnits(position);
}

char16_t* NextCodePoint(char16_t* position)
{
    return const_cast<char16_t*>(NextCodePoint(static_cast<const char16_t*>(position)));
}

uint32_t DecodeSurrogatePair(uint32_t value)
{
    if (value < FirstSupplementaryCodePoint)
        return value;
    uint32_t high = value >> 16;
    uint32_t low = value & 0xFFFF;
    if (!IsHighSurrogate(high) || !IsLowSurrogate(low))
        return REPLACEMENT_CHARACTER;
    return ComposeSurrogatePair(high, low);
}

uint32_t EncodeSurrogatePair(uint32_t codePoint)
{
    if (codePoint > LastCodePoint)
        return REPLACEMENT_CHARACTER;
    if (codePoint < FirstSupplementaryCodePoint)
        return codePoint;
    return uint32_t{HighSurrogateOf(codePoint)} << 16 | LowSurrogateOf(codePoint);
}

int32_t CodePointAt(const char16_t* text, int32_t index)
{
    if (!text || index < 0 || index >= CountCodePoints(text))
        return -1;
    const char16_t* position = text + CodeUnitIndex(text, index);
    uint32_t unit = position[0];
    if (!IsSurrogate(unit))
        return static_cast<int32_t>(unit);
    // The unit after a surrogate is at worst the terminator.
    return static_cast<int32_t>(DecodeSurrogatePair(unit << 16 | position[1]));
}

void MidCodePoints(CSString& out, const CSString& text, int32_t start, int32_t count)
{
    CSString rest;
    text.midToEnd(rest, static_cast<uint32_t>(CodeUnitIndex(text, start)));
    rest.left(out, static_cast<uint32_t>(CodeUnitIndex(rest, count)));
}

void LeftCodePoints(CSString& out, const CSString& text, int32_t n)
{
    MidCodePoints(out, text, 0, n);
}

void MidCodePointsToEnd(CSString& out, const CSString& text, int32_t n)
{
    CSString rest;
    text.midToEnd(rest, static_cast<uint32_t>(CodeUnitIndex(text, n)));
    out = rest;
}

void RightCodePoints(CSString& out, const CSString& text, int32_t n)
{
    int32_t count = CountCodePoints(text);
    int32_t skipped = n >= count ? 0 : (n <= 0 ? count : count - n);
    MidCodePointsToEnd(out, text, skipped);
}

void LeftUnitsNoSplit(CSString& out, const CSString& text, int32_t n)
{
    if (n <= 0) {
        out.Empty();
        return;
    }
    CSString kept;
    text.left(kept, static_cast<uint32_t>(n));
    int32_t length = kept.GetLength();
    if (length > 0 && IsHighSurrogate(kept.GetAt(length - 1)))
        kept.Truncate(length - 1);
    out = kept;
}

void ReverseCodePoints(CSString& out, const CSString& text)
{
    const char16_t* units = text;
    std::u16string reversed(std::u16string_view(units).size(), u'\0');
    size_t end = reversed.size();
    for (const char16_t* position = units; *position != 0;) {
        int32_t length = codePointUnits(position);
        end -= static_cast<size_t>(length);
        reversed.replace(end, static_cast<size_t>(length), position, static_cast<size_t>(length));
        position += length;
    }
    out = CSString(std::move(reversed));
}

void CodePointToString(CSString& out, uint32_t codePoint)
{
    uint32_t encoded = EncodeSurrogatePair(codePoint);
    std::u16string units;
    if (encoded < FirstSupplementaryCodePoint) {
        units.push_back(static_cast<char16_t>(encoded));
    } else {
        units.push_back(static_cast<char16_t>(encoded >> 16));
        units.push_back(static_cast<char16_t>(encoded & 0xFFFF));
    }
    out = CSString(std::move(units));
}

void ReplaceCodePointAt(CSString& text, int32_t index, uint32_t codePoint)
{
    CSString left;
    CSString replacement;
    CSString rest;
    LeftCodePoints(left, text, index);
    CodePointToString(replacement, codePoint);
    int32_t after = index == std::numeric_limits<int32_t>::max() ? index : index + 1;
    MidCodePointsToEnd(rest, text, after);
    left += replacement;
    left += rest;
    text = left;
}

bool IsSpaceCodePoint(uint32_t codePoint)
{
    return codePoint <= 0xFFFF && (GetCharType(static_cast<char16_t>(codePoint)) & C1_SPACE) != 0;
}

bool IsAlphaCodePoint(uint32_t codePoint)
{
    return codePoint > 0xFFFF || IsAlphaChar(static_cast<char16_t>(codePoint));
}

bool IsAsciiDigitCodePoint(uint32_t codePoint)
{
    return codePoint >= u'0' && codePoint <= u'9';
}

bool IsDigitCodePoint(uint32_t codePoint)
{
    return codePoint <= 0xFFFF && (GetCharType(static_cast<char16_t>(codePoint)) & C1_DIGIT) != 0;
}

bool IsAlnumCodePoint(uint32_t codePoint)
{
    return IsDigitCodePoint(codePoint) || IsAlphaCodePoint(codePoint);
}

bool IsUpperCodePoint(uint32_t codePoint)
{
    return codePoint <= 0xFFFF && IsCharUpperW(static_cast<WCHAR>(codePoint));
}

bool IsLowerCodePoint(uint32_t codePoint)
{
    return codePoint <= 0xFFFF && IsCharLowerW(static_cast<WCHAR>(codePoint));
}
