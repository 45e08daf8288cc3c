#include "foundation/strings/CSString.h"

#include "foundation/strings/CharacterClasses.h"
#include "foundation/strings/TextComparison.h"
#include "foundation/strings/TextCopies.h"
#include "platform/mfc/core/CException.h"
#include "platform/nls/CaseMapping.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

namespace {

// The number formats' digit buffers hold 99 digits.
constexpr int64_t MaxDigits = 99;
// A double's exact decimal expansion has at most 767 significant digits.
constexpr int ExactPrecision = 770;
constexpr size_t ExponentSize = 13;
constexpr size_t FormatTemplateSize = 7;

// A decimal expansion: `digits` with the point `point` places after the
// first of them (0 or below for values under 1).
struct DecimalDigits {
    std::u16string digits;
    int32_t point = 0;
};

// The exact significant digits of a finite a >= 0 and the point position
// of its first digit; zero is "0..." with the point after it.
void exactDigits(double a, std::string& digits, int32_t& point)
{
    // Room for the digits, the point and the longest exponent, so the
    // conversion cannot fail.
    char buffer[ExactPrecision + 16];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, a, std::chars_format::scientific, ExactPrecision).ptr;
    std::string_view text(buffer, static_cast<size_t>(end - buffer));
    size_t e = text.find('e');
    digits.assign(1, text[0]);
    digits.append(text.substr(2, e - 2));
    int exponent = 0;
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    point = exponent + 1;
}

// `count` leading digits of the exact expansion, rounded half away from
// zero at the next one. A negative count leaves no digits, and so does 0
// unless the rounding makes a "1" of the place before the first digit.
DecimalDigits roundedDigits(const std::string& exact, int32_t point, int64_t count)
{
    DecimalDigits result;
    result.point = point;
    if (count < 0)
        return result;
    auto kept = static_cast<size_t>(count);
    for (size_t i = 0; i < kept; ++i)
        result.digits.push_back(i < exact.size() ? static_cast<char16_t>(exact[i]) : u'0');
    if (kept >= exact.size() || exact[kept] < '5')
        return result;
    size_t i = kept;
    while (i > 0 && result.digits[i - 1] == u'9')
        result.digits[--i] = u'0';
    if (i > 0) {
        ++result.digits[i - 1];
    } else {
        result.digits.insert(result.digits.begin(), u'1');
        ++result.point;
    }
    return result;
}

// Formats `value` with the format built from `widthTemplate`, or with the
// plain one for width 0, into a text of at most `longest` characters.
template <typename T>
bool formatInteger(CString& text, T value, const char* plainFormat, const char* widthTemplate, size_t shortestFormat,
                   size_t longest, uint16_t width)
{
    char built[FormatTemplateSize];
    const char* format = plainFormat;
    if (width > 0) {
        int32_t length = FormatToBufferA(built, sizeof built, widthTemplate, static_cast<unsigned>(width));
        if (length < 0 || static_cast<size_t>(length) < shortestFormat)
            return false;
        format = built;
    }
    char buffer[16];
    int32_t length = FormatToBufferA(buffer, static_cast<uint32_t>(longest + 1), format, value);
    if (length <= 0 || static_cast<size_t>(length) < width)
        return false;
    text = CString(std::u16string(buffer, buffer + length));
    return true;
}

} // namespace

void CSString::makeUpper()
{
    int32_t length = GetLength();
    CharUpperBuffW(GetBuffer(length), static_cast<DWORD>(length));
    ReleaseBuffer(length);
}

void CSString::makeLower()
{
    int32_t length = GetLength();
    CharLowerBuffW(GetBuffer(length), static_cast<DWORD>(length));
    ReleaseBuffer(length);
}

int32_t CSString::findFrom(const char16_t* text, int32_t start) const
{
    return Find(text, start);
}

int32_t CSString::findCharFrom(char16_t ch, int32_t start) const
{
    return Find(ch, start);
}

int32_t CSString::findOneOf(const char16_t* set) const
{
    if (!set)
        return -1;
    size_t found = view().find_first_of(set);
    return found == std::u16string_view::npos ? -1 : static_cast<int32_t>(found);
}

int32_t CSString::findString(const char16_t* text) const
{
    const char16_t* found = FindString(GetString(), text, false, false);
    return found ? static_cast<int32_t>(found - GetString()) : -1;
}

int32_t CSString::replace(const char16_t* oldText, const char16_t* newText)
{
    return Replace(oldText, newText);
}

void CSString::left(CString& out, uint32_t count) const
{
    out = CString(view().substr(0, count));
}

void CSString::mid(CString& out, uint32_t start, uint32_t count) const
{
    size_t length = view().size();
    size_t first = std::min<size_t>(start, length);
    size_t last = std::min<size_t>(size_t(start) + count, length);
    out = CString(view().substr(first, last > first ? last - first : 0));
}

void CSString::midToEnd(CString& out, uint32_t start) const
{
    out = CString(view().substr(std::min<size_t>(start, view().size())));
}

void CSString::right(CString& out, uint32_t count) const
{
    size_t n = std::min<size_t>(count, view().size());
    out = CString(view().substr(view().size() - n));
}

int32_t CSString::deleteChars(int32_t index, int32_t count)
{
    int32_t length = GetLength();
    index = std::max(index, 0);
    count = std::max(count, 0);
    count = std::min(count, length - index);
    if (count > 0) {
        std::u16string text = str();
        text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
        CString::operator=(CString(std::move(text)));
    }
    return GetLength();
}

int32_t CSString::deleteCharAt(uint32_t index)
{
    return deleteChars(static_cast<int32_t>(std::min<uint32_t>(index, static_cast<uint32_t>(GetLength()))), 1);
}

void CSString::setCharAt(int32_t index, char16_t ch)
{
    if (index < 0)
        return;
    if (index < GetLength())
        SetAt(index, ch);
    else if (index == GetLength())
        *this += ch;
}

void CSString::setChars(const char16_t* buffer, int32_t n)
{
    if (buffer && n > 0)
        CString::operator=(CString(buffer, n));
}

void CSString::trimLeft()
{
    std::u16string_view text = view();
    size_t first = 0;
    while (first < text.size() && IsBlankChar(text[first]))
        ++first;
    if (first > 0)
        CString::operator=(CString(text.substr(first)));
}

void CSString::trimRight()
{
    std::u16string_view text = view();
    size_t end = text.size();
    while (end > 0 && IsBlankChar(text[end - 1]))
        --end;
    if (end < text.size())
        Truncate(static_cast<int>(end));
}

void CSString::trim()
{
    trimRight();
    trimLeft();
}

char16_t* CSString::getBufferSafe(int32_t n)
{
    try {
        return GetBuffer(n);
    } catch (const CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool CSString::assignSafe(const char16_t* text)
{
    try {
        CString::operator=(text);
        return true;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    Empty();
    return false;
}

bool CSString::loadStringSafe(UINT id)
{
    try {
        return LoadString(id);
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    Empty();
    return false;
}

BSTR CSString::allocSysString() const
{
    BSTR text = SysAllocStringLen(GetString(), static_cast<UINT>(GetLength()));
    if (!text)
        AfxThrowMemoryException();
    return text;
}

bool CSString::allocSysStringSafe(BSTR& out) const
{
    try {
        out = allocSysString();
        return true;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    out = nullptr;
    return false;
}

bool CSString::formatResource(UINT id, std::initializer_list<MessageArgument> arguments)
{
    std::unique_ptr<char16_t[]> text = LoadFormattedMessage(id, arguments);
    if (!text) {
        Empty();
        return false;
    }
    CString::operator=(text.get());
    return true;
}

bool CSString::formatUnsigned(uint16_t value, bool zeroPad, uint16_t width)
{
    return formatInteger(*this, static_cast<unsigned>(value), zeroPad ? "%0u" : "%u", zeroPad ? "%%0%uu" : "%%%uu",
                         zeroPad ? 4 : 3, 7, width);
}

bool CSString::formatInt(int16_t value, bool zeroPad, uint16_t width)
{
    return formatInteger(*this, static_cast<int>(value), zeroPad ? "%0d" : "%d", zeroPad ? "%%0%ud" : "%%%ud",
                         zeroPad ? 4 : 3, 7, width);
}

bool CSString::formatUnsignedLong(uint32_t value, bool zeroPad, uint16_t width)
{
    return formatInteger(*this, static_cast<unsigned long>(value), zeroPad ? "%0lu" : "%lu",
                         zeroPad ? "%%0%ulu" : "%%%ulu", zeroPad ? 5 : 4, 12, width);
}

bool CSString::formatLong(int32_t value, bool zeroPad, uint16_t width)
{
    return formatInteger(*this, static_cast<long>(value), zeroPad ? "%0ld" : "%ld", zeroPad ? "%%0%uld" : "%%%uld",
                         zeroPad ? 5 : 4, 12, width);
}

bool CSString::formatFixed(double value, bool& negative, int32_t decimals, bool inUnits)
{
    if (!inUnits)
        value /= 100.0;
    if (!std::isfinite(value) || decimals < 0)
        return false;
    std::string exact;
    int32_t point = 0;
    exactDigits(std::fabs(value), exact, point);
    int64_t count = int64_t(point) + decimals;
    if (count > MaxDigits)
        return false;
    DecimalDigits rounded = roundedDigits(exact, point, count);
    if (static_cast<int64_t>(rounded.digits.size()) > MaxDigits)
        return false;
    // A value that rounds to nothing keeps the place of the last decimal, so
    // that it is told apart below.
    if (rounded.digits.empty())
        rounded.point = -decimals;

    CSString text(rounded.digits);
    negative = std::signbit(value);
    point = rounded.point;
    if (!text.roundDigitsTo15(point))
        return false;
    std::u16string result = text.str();
    if (point > 0) {
        if (decimals > 0)
            result.insert(static_cast<size_t>(point), 1, u'.');
    } else if (decimals < 1 - point) {
        result = u"0";
    } else {
        result.insert(0, static_cast<size_t>(2 - point), u'0');
        result[1] = u'.';
        result.resize(static_cast<size_t>(decimals) + 2);
    }
    CString::operator=(CString(std::move(result)));
    return true;
}

bool CSString::formatScientific(double value, bool& negative, int32_t decimals, bool inUnits)
{
    if (!inUnits)
        value /= 100.0;
    if (decimals < 0 || int64_t(decimals) + 1 > MaxDigits)
        return false;
    if (!std::isfinite(value)) {
        CString::operator=(std::isnan(value) ? u"nan" : u"inf");
        return true;
    }
    std::string exact;
    int32_t point = 0;
    exactDigits(std::fabs(value), exact, point);
    DecimalDigits rounded = roundedDigits(exact, point, int64_t(decimals) + 1);
    // A carry out of the first digit moved the point; the count stays.
    rounded.digits.resize(static_cast<size_t>(decimals) + 1);

    CSString text(rounded.digits);
    negative = std::signbit(value);
    point = rounded.point;
    if (!text.roundDigitsTo15(point))
        return false;
    std::u16string result = text.str();
    if (decimals > 0)
        result.insert(1, 1, u'.');
    result += u'e';
    result += point < 1 ? u'-' : u'+';
    char exponent[ExponentSize];
    int32_t length = FormatToBufferA(exponent, ExponentSize, "%03d", std::abs(point - 1));
    if (length < 3)
        return false;
    result.append(exponent, exponent + length);
    CString::operator=(CString(std::move(result)));
    return true;
}

bool CSString::roundDigitsTo15(int32_t& pointPosition)
{
    constexpr size_t kept = 15;
    if (view().size() <= kept)
        return true;
    try {
        std::u16string digits = str();
        bool up = digits[kept] >= u'5';
        std::fill(digits.begin() + kept, digits.end(), u'0');
        size_t i = kept;
        if (up) {
            while (i > 0 && digits[i - 1] == u'9')
                digits[--i] = u'0';
            if (i > 0)
                ++digits[i - 1];
            else
                digits.insert(digits.begin(), u'1');
        }
        CString::operator=(CString(std::move(digits)));
        if (up && i == 0)
            ++pointPosition;
        return true;
    } catch (const CException&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
}
