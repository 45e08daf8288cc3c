/*
 * Converts numbers to text and back with a decimal character chosen by the caller. The dot and
 * locale variants only pick that character and hand over to StringToDouble or FormatDouble. Both
 * formatters build narrow text in a fixed local buffer and then widen it into a heap array that
 * the caller owns, with null as the sign of failure. The readers return what they read up to the
 * character that stopped them.
 */
#include "foundation/strings/NumberText.h"

#include "foundation/strings/CharacterClasses.h"
#include "foundation/strings/TextCopies.h"
#include "platform/nls/CharNext.h"
#include "platform/nls/CharacterTypes.h"
#include "platform/nls/Locale.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace {

constexpr int32_t FormattedDoubleSize = 100;
constexpr int32_t DefaultPrecision = 6;
constexpr int32_t LongestWidthText = 7;

std::unique_ptr<char16_t[]> widened(const char* text, int32_t length)
{
    std::unique_ptr<char16_t[]> wide(new (std::nothrow) char16_t[static_cast<size_t>(length) + 1]);
    if (!wide)
        return nullptr;
    for (int32_t i = 0; i < length; ++i)
        wide[static_cast<size_t>(i)] = static_cast<unsigned char>(text[i]);
    wide[static_cast<size_t>(length)] = 0;
    return wide;
}

} // namespace

char16_t UserDecimalChar()
{
    char16_t separator[16] = {};
    // The returned count includes the terminator, so only a result above 1 means that a separator
    // was stored; 0 is failure.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 16) > 1 && separator[0] != 0)
        return separator[0];
    return u'.';
}

// Digits on both sides of the separator build one whole number while divisor tracks the decimal
// places: "12.5" gives 125 and 10, hence 12.5. Blanks are skipped only until a sign, digit or
// separator is seen, so "- 5" stops at the blank and is not valid.
double StringToDouble(const char16_t* text, char16_t decimalChar, int16_t* valid)
{
    double value = 0.0;
    double divisor = 1.0;
    bool sign = false;
    bool digit = false;
    bool separator = false;
    bool stopped = false;
    for (const char16_t* p = text; p && *p && !stopped; p = CharNextW(p)) {
        char16_t ch = *p;
        if (ch == u'-') {
            if (sign || digit || separator)
                stopped = true;
            else
                sign = true;
        } else if (ch >= u'0' && ch <= u'9') {
            value = value * 10.0 + (ch - u'0');
            digit = true;
            if (separator)
                divisor *= 10.0;
        } else if (IsBlankChar(ch)) {
            if (sign || digit || separator)
                stopped = true;
        } else if (ch == decimalChar && !separator) {
            separator = true;
        } else {
            stopped = true;
        }
    }
    if (separator)
        value /= divisor;
    if (sign)
        value = -value;
    if (valid)
        *valid = digit && !stopped ? 1 : 0;
    return value;
}

double StringToDoubleWithDot(const char16_t* text, int16_t* valid)
{
    return StringToDouble(text, u'.', valid);
}

double StringToDoubleLocale(const char16_t* text, int16_t* valid)
{
    return StringToDouble(text, UserDecimalChar(), valid);
}

int32_t StringToInt(const char16_t* text)
{
    if (!text)
        return 0;
    const char16_t* p = text;
    while (*p && (GetCharType(*p) & C1_SPACE) != 0)
        ++p;
    bool negative = *p == u'-';
    if (*p == u'-' || *p == u'+')
        ++p;
    // Accumulated as a magnitude with room for the one beyond INT32_MAX
    // that the negative range has.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    // Clamping at each step keeps the product inside 64 bits however many digits follow.
    // "2147483648" reaches the limit and returns 2147483647, while with a minus sign it gives
    // -2147483648.
    for (; *p >= u'0' && *p <= u'9'; ++p)
        magnitude = std::min(magnitude * 10 + (*p - u'0'), limit);
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min(magnitude, limit - 1));
}

std::unique_ptr<char16_t[]> FormatDouble(double value, int32_t precision, bool fixed, char16_t decimalChar)
{
    if (precision < 0)
        precision = DefaultPrecision;
    char buffer[FormattedDoubleSize];
    // One place stays for the terminator of the C buffer this stands for.
    auto [end, error] = std::to_chars(buffer, buffer + FormattedDoubleSize - 1, value,
                                      fixed ? std::chars_format::fixed : std::chars_format::general, precision);
    if (error != std::errc())
        return nullptr;
    // to_chars writes no terminator, so the length has to come from its end pointer.
    auto text = widened(buffer, static_cast<int32_t>(end - buffer));
    if (text && decimalChar != u'.')
        for (char16_t* p = text.get(); *p; ++p)
            if (*p == u'.') {
                *p = decimalChar;
                break;
            }
    return text;
}

std::unique_ptr<char16_t[]> FormatDoubleWithDot(double value, int32_t precision, bool fixed)
{
    return FormatDouble(value, precision, fixed, u'.');
}

std::unique_ptr<char16_t[]> FormatDoubleLocale(double value, int32_t precision, bool fixed)
{
    return FormatDouble(value, precision, fixed, UserDecimalChar());
}

std::unique_ptr<char16_t[]> FormatIntWithWidth(int16_t value, int32_t width)
{
    // A wider field can only give a longer text; refusing it first keeps
    // printf from padding a field of millions of characters.
    if (width > LongestWidthText || width < -LongestWidthText)
        return nullptr;
    char format[8];
    // Builds the printf format at run time: width 5 gives "%5d" and width -5 gives "%-5d".
    FormatToBufferA(format, sizeof format, "%%%dd", width);
    char buffer[LongestWidthText + 1];
    // An int16_t takes at most 6 characters ("-32768") and the field at most 7, so the text and
    // its terminator fit the 8 places.
    int32_t length = FormatToBufferA(buffer, sizeof buffer, format, value);
    if (length < 0)
        return nullptr;
    return widened(buffer, length);
}
