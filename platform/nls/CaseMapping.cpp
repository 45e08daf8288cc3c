/*
 * Changes the case of UTF-16 text one code point at a time without ever changing its length. Every
 * public function ends in mapCase: the Char functions through small adapters for a text, a buffer
 * or a single unit, and LCMapStringW directly after checking its arguments. Only LCMapStringW can
 * turn on the Turkish pairs; the others pass false. No state is kept, and only LCMapStringW sets
 * the last error.
 */
#include "platform/nls/CaseMapping.h"

#include "platform/nls/IcuLocale.h"
#include "platform/nls/NlsErrors.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace {

enum class Casing { upper, lower };

// The Turkish and Azeri alphabets pair dotted i with İ and dotless ı with I.
char32_t turkishCase(char32_t c, Casing casing)
{
    // A result of 0 means that the character has no special pair, and mapCase then takes ICU's
    // general mapping.
    if (casing == Casing::upper)
        return c == u'i' ? 0x0130 : c == 0x0131 ? u'I' : 0;
    return c == u'I' ? 0x0131 : c == 0x0130 ? u'i' : 0;
}

// Maps length units of source into destination (which may be source).
void mapCase(const char16_t* source, char16_t* destination, size_t length, Casing casing, bool turkish)
{
    size_t i = 0;
    while (i < length) {
        size_t start = i;
        char32_t c;
        // Advances i by one unit, or by two for a surrogate pair. An unpaired surrogate comes back
        // as itself and maps to itself.
        U16_NEXT(source, i, length, c);
        char32_t mapped = turkish ? turkishCase(c, casing) : 0;
        if (mapped == 0)
            mapped = casing == Casing::upper ? u_toupper(c) : u_tolower(c);
        // A mapping is used only if it fills exactly the units just read. Writing therefore never
        // runs ahead of reading, which is what lets source and destination be the same buffer.
        if (static_cast<size_t>(U16_LENGTH(mapped)) != i - start)
            mapped = c;
        if (U16_LENGTH(mapped) == 1) {
            destination[start] = static_cast<char16_t>(mapped);
        } else {
            destination[start] = U16_LEAD(mapped);
            destination[start + 1] = U16_TRAIL(mapped);
        }
    }
}

size_t terminatedLength(const char16_t* text)
{
    size_t length = 0;
    while (text[length] != 0)
        ++length;
    return length;
}

// Null falls under this test as well: it is taken as character 0, which maps to itself, so
// CharUpperW returns null for null instead of reading from it.
bool isCharacterInPointer(const void* text)
{
    return (reinterpret_cast<uintptr_t>(text) >> 16) == 0;
}

WCHAR mapChar(WCHAR ch, Casing casing)
{
    mapCase(&ch, &ch, 1, casing, false);
    return ch;
}

LPWSTR mapInPlace(LPWSTR text, Casing casing)
{
    if (isCharacterInPointer(text)) {
        auto ch = static_cast<WCHAR>(reinterpret_cast<uintptr_t>(text));
        return reinterpret_cast<LPWSTR>(static_cast<uintptr_t>(mapChar(ch, casing)));
    }
    mapCase(text, text, terminatedLength(text), casing, false);
    return text;
}

DWORD mapBuffer(LPWSTR text, DWORD length, Casing casing)
{
    if (!text)
        return 0;
    mapCase(text, text, length, casing, false);
    return length;
}

bool isTurkishLocale(LCID locale)
{
    std::optional<std::string> name = IcuLocaleName(locale);
    // The language must be exactly two letters: "tr" and "az_Latn_AZ" match, a three-letter code
    // such as "trv" does not. After starts_with, a size other than 2 means that index 2 exists.
    return name && (name->starts_with("tr") || name->starts_with("az")) && (name->size() == 2 || (*name)[2] == '_');
}

} // namespace

LPWSTR CharUpperW(LPWSTR text)
{
    return mapInPlace(text, Casing::upper);
}

LPWSTR CharLowerW(LPWSTR text)
{
    return mapInPlace(text, Casing::lower);
}

DWORD CharUpperBuffW(LPWSTR text, DWORD length)
{
    return mapBuffer(text, length, Casing::upper);
}

DWORD CharLowerBuffW(LPWSTR text, DWORD length)
{
    return mapBuffer(text, length, Casing::lower);
}

WCHAR CharUpperChar(WCHAR ch)
{
    return mapChar(ch, Casing::upper);
}

WCHAR CharLowerChar(WCHAR ch)
{
    return mapChar(ch, Casing::lower);
}

int LCMapStringW(LCID locale, DWORD flags, LPCWSTR source, int sourceCount, LPWSTR destination, int destinationCount)
{
    DWORD cases = flags & (LCMAP_UPPERCASE | LCMAP_LOWERCASE);
    if ((flags & ~(LCMAP_UPPERCASE | LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING)) != 0 || cases == 0 ||
        cases == (LCMAP_UPPERCASE | LCMAP_LOWERCASE)) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (!source || sourceCount == 0 || destinationCount < 0 || (destinationCount > 0 && !destination)) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    // With a negative count the terminator is mapped too, as 0 to 0, and is counted: "ab" needs 3
    // units.
    size_t length = sourceCount < 0 ? terminatedLength(source) + 1 : static_cast<size_t>(sourceCount);
    if (length > static_cast<size_t>(INT32_MAX)) {
        SetLastError(nls::errorInvalidParameter);
        return 0;
    }
    int needed = static_cast<int>(length);
    if (destinationCount == 0)
        return needed;
    if (destinationCount < needed) {
        SetLastError(nls::errorInsufficientBuffer);
        return 0;
    }
    // The locale is looked up only when linguistic casing is asked for. An unknown locale is no
    // error and gets the general mappings.
    bool turkish = (flags & LCMAP_LINGUISTIC_CASING) && isTurkishLocale(locale);
    mapCase(source, destination, length, cases == LCMAP_UPPERCASE ? Casing::upper : Casing::lower, turkish);
    return needed;
}
