#include "foundation/strings/TextComparison.h"

#include "foundation/strings/TextCopies.h"
#include "platform/mfc/core/CString.h"
#include "platform/nls/CharNext.h"
#include "platform/nls/CharacterTypes.h"
#include "platform/nls/Locale.h"
#include "platform/nls/StringComparison.h"

namespace {

DWORD caseFlags(bool caseSensitive)
{
    return caseSensitive ? 0 : NORM_IGNORECASE;
}

// The whole-word test asks in the user's locale; the terminator is not alpha.
bool isAlphaInUserLocale(char16_t ch)
{
    if (ch == 0)
        return false;
    WORD type = 0;
    if (!GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, &ch, 1, &type))
        return false;
    return (type & C1_ALPHA) != 0;
}

int32_t compareTerminated(DWORD flags, const char16_t* text1, const char16_t* text2)
{
    return LocaleCompareStrings(flags, text1 ? text1 : u"", -1, text2 ? text2 : u"", -1) - 2;
}

} // namespace

int32_t LocaleCompareStrings(DWORD flags, const char16_t* text1, int32_t length1, const char16_t* text2, int32_t length2)
{
    int32_t result = CompareStringW(LOCALE_USER_DEFAULT, flags, text1, length1, text2, length2);
    if (result == 0)
        result = CompareStringW(LOCALE_SYSTEM_DEFAULT, flags, text1, length1, text2, length2);
    return result;
}

int32_t CompareStrings(const char16_t* text1, const char16_t* text2)
{
    return compareTerminated(0, text1, text2);
}

int32_t CompareStringsNoCase(const char16_t* text1, const char16_t* text2)
{
    return compareTerminated(NORM_IGNORECASE, text1, text2);
}

int32_t CollateCString(const CString& text, const CString& other)
{
    return CompareStrings(text.GetString(), other.GetString());
}

bool StringStartsWith(const char16_t* text, const char16_t* prefix, bool caseSensitive)
{
    const char16_t* whole = text ? text : u"";
    const char16_t* start = prefix ? prefix : u"";
    uint32_t length = WideLength(start);
    if (WideLength(whole) < length)
        return false;
    auto units = static_cast<int32_t>(length);
    return LocaleCompareStrings(caseFlags(caseSensitive), whole, units, start, units) == CSTR_EQUAL;
}

bool StringEndsWith(const char16_t* text, const char16_t* suffix, bool caseSensitive)
{
    const char16_t* whole = text ? text : u"";
    const char16_t* end = suffix ? suffix : u"";
    uint32_t textLength = WideLength(whole);
    uint32_t length = WideLength(end);
    if (textLength < length)
        return false;
    return LocaleCompareStrings(caseFlags(caseSensitive), whole + (textLength - length), -1, end, -1) == CSTR_EQUAL;
}

const char16_t* FindString(const char16_t* text, const char16_t* pattern, bool caseSensitive, bool wholeWord)
{
    if (!text || !pattern)
        return nullptr;
    uint32_t n = WideLength(text);
    uint32_t m = WideLength(pattern);
    if (n < m)
        return nullptr;
    DWORD flags = caseFlags(caseSensitive);
    auto units = static_cast<int32_t>(m);
    const char16_t* last = text + (n - m);
    bool previousAlpha = false;
    uint32_t candidates = n - m + 1;
    const char16_t* position = text;
    // Steps over whole characters may use up fewer units than candidates;
    // a position past the last one cannot hold the pattern any more.
    for (uint32_t step = 0; step < candidates && position <= last; ++step) {
        if (LocaleCompareStrings(flags, position, units, pattern, units) == CSTR_EQUAL) {
            if (!wholeWord)
                return position;
            if (!previousAlpha && !isAlphaInUserLocale(position[m]))
                return position;
        }
        if (wholeWord)
            previousAlpha = isAlphaInUserLocale(*position);
        position = CharNextW(position);
    }
    return nullptr;
}
