#include "platform/com/VariantText.h"

#include "platform/com/OleDates.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

std::u16string_view trimmed(std::u16string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string widen(std::string_view text)
{
    return std::u16string(text.begin(), text.end());
}

char16_t upper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool equalsIgnoringCase(std::u16string_view text, std::u16string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (upper(text[i]) != upper(word[i]))
            return false;
    }
    return true;
}

// A run of 1 to `maxDigits` digits at `position`.
bool readNumber(std::u16string_view text, size_t& position, size_t maxDigits, int& value, size_t* count = nullptr)
{
    size_t start = position;
    value = 0;
    while (position < text.size() && isDigit(text[position]) && position - start < maxDigits)
        value = value * 10 + (text[position++] - u'0');
    if (count)
        *count = position - start;
    return position > start && (position >= text.size() || !isDigit(text[position]));
}

bool expectChar(std::u16string_view text, size_t& position, char16_t c)
{
    if (position >= text.size() || text[position] != c)
        return false;
    ++position;
    return true;
}

struct ClockTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "h:mm[:ss]" with an optional AM or PM, to the end of the text.
bool parseTime(std::u16string_view text, size_t position, ClockTime& time)
{
    if (!readNumber(text, position, 2, time.hour) || !expectChar(text, position, u':')
        || !readNumber(text, position, 2, time.minute))
        return false;
    if (position < text.size() && text[position] == u':') {
        ++position;
        if (!readNumber(text, position, 2, time.second))
            return false;
    }
    while (position < text.size() && isBlank(text[position]))
        ++position;
    std::u16string_view marker = text.substr(position);
    if (marker.empty())
        return time.hour <= 23 && time.minute <= 59 && time.second <= 59;
    bool am = equalsIgnoringCase(marker, u"AM");
    bool pm = equalsIgnoringCase(marker, u"PM");
    if ((!am && !pm) || time.hour < 1 || time.hour > 12 || time.minute > 59 || time.second > 59)
        return false;
    time.hour = time.hour % 12 + (pm ? 12 : 0);
    return true;
}

} // namespace

bool ParseDecimalText(std::u16string_view text, DecimalText& number)
{
    text = trimmed(text);
    number = DecimalText{};
    size_t position = 0;
    if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
        number.negative = text[position++] == u'-';
    bool anyDigit = false;
    bool point = false;
    std::string digits;
    int64_t exponent = 0;
    for (; position < text.size(); ++position) {
        char16_t c = text[position];
        if (isDigit(c)) {
            anyDigit = true;
            if (digits.empty() && c == u'0') {
                if (point)
                    --exponent;
                continue;
            }
            digits.push_back(static_cast<char>(c));
            if (point)
                --exponent;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return false;
    if (position < text.size() && (text[position] == u'e' || text[position] == u'E')) {
        ++position;
        bool negativeExponent = false;
        if (position < text.size() && (text[position] == u'+' || text[position] == u'-'))
            negativeExponent = text[position++] == u'-';
        if (position >= text.size() || !isDigit(text[position]))
            return false;
        int64_t written = 0;
        for (; position < text.size() && isDigit(text[position]); ++position) {
            // Beyond any double's range either way; the value saturates.
            if (written < 1000000)
                written = written * 10 + (text[position] - u'0');
        }
        exponent += negativeExponent ? -written : written;
    }
    if (position != text.size())
        return false;
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++exponent;
    }
    number.digits = digits;
    number.exponent = digits.empty() ? 0 : exponent;
    return true;
}

bool RoundDecimalText(const DecimalText& number, int scale, bool& negative, uint64_t& magnitude)
{
    negative = number.negative;
    magnitude = 0;
    if (number.digits.empty())
        return true;
    const int64_t exponent = number.exponent + scale;
    const int64_t length = static_cast<int64_t>(number.digits.size());
    // Digits before the point; the rest is the fraction to round away.
    const int64_t whole = length + exponent;
    if (whole > 20)
        return false;
    constexpr uint64_t limit = std::numeric_limits<uint64_t>::max();
    for (int64_t i = 0; i < whole; ++i) {
        uint64_t digit = i < length ? static_cast<uint64_t>(number.digits[static_cast<size_t>(i)] - '0') : 0;
        if (magnitude > (limit - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    if (whole < length && whole >= 0) {
        char first = number.digits[static_cast<size_t>(whole)];
        bool exactHalf = first == '5' && whole + 1 == length; // no trailing zeros are kept
        if (first > '5' || (first == '5' && !exactHalf) || (exactHalf && (magnitude & 1))) {
            if (magnitude == limit)
                return false;
            ++magnitude;
        }
    }
    return true;
}

HRESULT DecimalTextToDouble(const DecimalText& number, double& value)
{
    if (number.digits.empty()) {
        value = number.negative ? -0.0 : 0.0;
        return S_OK;
    }
    const int64_t magnitudeExponent = number.exponent + static_cast<int64_t>(number.digits.size());
    if (magnitudeExponent < -400) {
        value = number.negative ? -0.0 : 0.0;
        return S_OK;
    }
    if (magnitudeExponent > 400)
        return DISP_E_OVERFLOW;
    std::string text = (number.negative ? "-" : "") + number.digits + "e" + std::to_string(number.exponent);
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (magnitudeExponent > 0)
            return DISP_E_OVERFLOW;
        value = number.negative ? -0.0 : 0.0;
        return S_OK;
    }
    return error == std::errc() && end == text.data() + text.size() ? S_OK : DISP_E_TYPEMISMATCH;
}

bool ParseBooleanText(std::u16string_view text, bool& value)
{
    text = trimmed(text);
    if (equalsIgnoringCase(text, u"True")) {
        value = true;
        return true;
    }
    if (equalsIgnoringCase(text, u"False")) {
        value = false;
        return true;
    }
    return false;
}

std::u16string FormatRealText(double value, int digits)
{
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value < 0 ? u"-Infinity" : u"Infinity";
    if (value == 0)
        return u"0";
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::u16string text = error == std::errc() ? widen(std::string_view(buffer, static_cast<size_t>(end - buffer))) : u"0";
    for (char16_t& c : text)
        c = upper(c);
    return text;
}

std::u16string FormatIntegerText(bool negative, uint64_t magnitude)
{
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    std::u16string text = negative && magnitude != 0 ? u"-" : u"";
    return text + widen(std::string_view(buffer, error == std::errc() ? static_cast<size_t>(end - buffer) : 0));
}

std::u16string FormatCurrencyText(const CY& amount)
{
    bool negative = amount.int64 < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(amount.int64) : static_cast<uint64_t>(amount.int64);
    std::u16string text = FormatIntegerText(negative, magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    if (negative && magnitude / 10000 == 0)
        text = u"-0";
    if (fraction != 0) {
        std::u16string decimals = FormatIntegerText(false, fraction);
        decimals.insert(0, 4 - decimals.size(), u'0');
        while (decimals.back() == u'0')
            decimals.pop_back();
        text += u"." + decimals;
    }
    return text;
}

HRESULT FormatDateText(DATE date, std::u16string& text)
{
    SYSTEMTIME time;
    if (!VariantTimeToSystemTime(date, &time))
        return DISP_E_OVERFLOW;
    auto number = [](int value, size_t width) {
        std::u16string digits = FormatIntegerText(false, static_cast<uint64_t>(value));
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), u'0');
        return digits;
    };
    bool zeroDay = time.wYear == 1899 && time.wMonth == 12 && time.wDay == 30;
    bool midnight = time.wHour == 0 && time.wMinute == 0 && time.wSecond == 0;
    text.clear();
    if (!zeroDay)
        text = number(time.wMonth, 1) + u"/" + number(time.wDay, 1) + u"/" + number(time.wYear, 4);
    if (zeroDay || !midnight) {
        if (!text.empty())
            text += u" ";
        int hour = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
        text += number(hour, 1) + u":" + number(time.wMinute, 2) + u":" + number(time.wSecond, 2)
            + (time.wHour < 12 ? u" AM" : u" PM");
    }
    return S_OK;
}

HRESULT ParseDateText(std::u16string_view text, DATE& date)
{
    text = trimmed(text);
    SYSTEMTIME time;
    time.wYear = 1899;
    time.wMonth = 12;
    time.wDay = 30;
    size_t position = 0;
    int first = 0;
    size_t firstDigits = 0;
    if (!readNumber(text, position, 4, first, &firstDigits))
        return DISP_E_TYPEMISMATCH;
    size_t timeStart = std::u16string_view::npos;
    if (position < text.size() && text[position] == u':') {
        timeStart = 0;
    } else {
        int second = 0;
        int third = 0;
        size_t yearDigits = 0;
        if (position < text.size() && text[position] == u'-' && firstDigits == 4) {
            ++position;
            if (!readNumber(text, position, 2, second) || !expectChar(text, position, u'-')
                || !readNumber(text, position, 2, third))
                return DISP_E_TYPEMISMATCH;
            time.wYear = static_cast<WORD>(first);
            time.wMonth = static_cast<WORD>(second);
            time.wDay = static_cast<WORD>(third);
        } else if (position < text.size() && text[position] == u'/' && firstDigits <= 2) {
            ++position;
            if (!readNumber(text, position, 2, second) || !expectChar(text, position, u'/')
                || !readNumber(text, position, 4, third, &yearDigits) || yearDigits == 3)
                return DISP_E_TYPEMISMATCH;
            if (yearDigits <= 2)
                third += third < 30 ? 2000 : 1900;
            time.wMonth = static_cast<WORD>(first);
            time.wDay = static_cast<WORD>(second);
            time.wYear = static_cast<WORD>(third);
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        if (position < text.size()) {
            bool separated = false;
            while (position < text.size() && (isBlank(text[position]) || text[position] == u'T')) {
                separated = true;
                ++position;
            }
            if (!separated || position >= text.size())
                return DISP_E_TYPEMISMATCH;
            timeStart = position;
        }
    }
    if (timeStart != std::u16string_view::npos) {
        ClockTime clock;
        if (!parseTime(text, timeStart, clock))
            return DISP_E_TYPEMISMATCH;
        time.wHour = static_cast<WORD>(clock.hour);
        time.wMinute = static_cast<WORD>(clock.minute);
        time.wSecond = static_cast<WORD>(clock.second);
    }
    return SystemTimeToVariantTime(&time, &date) ? S_OK : DISP_E_TYPEMISMATCH;
}
