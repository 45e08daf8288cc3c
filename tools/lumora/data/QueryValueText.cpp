#include "tools/lumora/data/QueryValueText.h"

#include "platform/base/Utf.h"
#include "tools/lumora/host/TerminalText.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Whole numbers up to this magnitude, what a 64-bit integer column can
// give, print as integers with every digit of the number held.
constexpr double WholeNumberLimit = 9223372036854775808.0;

void appendWhole(std::string& out, long long number)
{
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, number);
    out.append(text, written.ptr);
}

void appendUnsigned(std::string& out, unsigned long long number)
{
    char text[24];
    const auto written = std::to_chars(text, text + sizeof text, number);
    out.append(text, written.ptr);
}

// A whole number as an integer, without exponent, anything else as
// "%.15g" prints it, as SQLite shows a real.
void appendNumber(std::string& out, double number)
{
    if (number >= -WholeNumberLimit && number <= WholeNumberLimit && number == std::trunc(number)) {
        // Below 2^63 the number is a 64-bit integer exactly, whose digits
        // come many times faster than the fixed form's; -0 keeps its sign.
        if (number < WholeNumberLimit && (number != 0 || !std::signbit(number))) {
            appendWhole(out, static_cast<long long>(number));
            return;
        }
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 0);
        out.append(text, written.ptr);
        return;
    }
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 15);
    out.append(text, written.ptr);
}

// A currency amount (ten-thousandths) exactly: its units, then two
// decimals, and the third and fourth when they are not zero.
void appendCurrency(std::string& out, int64_t tenThousandths)
{
    if (tenThousandths < 0)
        out += '-';
    const uint64_t magnitude =
        tenThousandths < 0 ? 0 - static_cast<uint64_t>(tenThousandths) : static_cast<uint64_t>(tenThousandths);
    appendUnsigned(out, magnitude / 10000);
    uint64_t fraction = magnitude % 10000;
    int digits = 4;
    while (digits > 2 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    char text[5] = {'0', '0', '0', '0', '\0'};
    for (int at = digits - 1; at >= 0; --at, fraction /= 10)
        text[at] = static_cast<char>('0' + fraction % 10);
    out += '.';
    out.append(text, static_cast<size_t>(digits));
}

// Automation dates count days from 1899-12-30, the time of day as the
// fraction.
std::string dateText(double date)
{
    using namespace std::chrono;
    const double wholeDays = std::floor(date);
    const auto seconds = static_cast<long>(std::lround((date - wholeDays) * 86400.0));
    const year_month_day day{sys_days{1899y / December / 30} + days{static_cast<long>(wholeDays)}};
    char text[40];
    int written = std::snprintf(text, sizeof(text), "%04d-%02u-%02u", static_cast<int>(day.year()),
        static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    if (seconds > 0 && seconds < 86400)
        std::snprintf(text + written, sizeof(text) - static_cast<size_t>(written), " %02ld:%02ld:%02ld", seconds / 3600,
            seconds / 60 % 60, seconds % 60);
    return text;
}

} // namespace

void AppendQueryValueText(std::string& out, const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return;
    case VT_I1:
        appendWhole(out, static_cast<signed char>(value.cVal));
        return;
    case VT_UI1:
        appendWhole(out, value.bVal);
        return;
    case VT_I2:
        appendWhole(out, value.iVal);
        return;
    case VT_UI2:
        appendWhole(out, value.uiVal);
        return;
    case VT_I4:
        appendWhole(out, value.lVal);
        return;
    case VT_INT:
        appendWhole(out, value.intVal);
        return;
    case VT_UI4:
        appendWhole(out, value.ulVal);
        return;
    case VT_UINT:
        appendWhole(out, value.uintVal);
        return;
    case VT_I8:
        appendWhole(out, value.llVal);
        return;
    case VT_UI8:
        appendUnsigned(out, value.ullVal);
        return;
    case VT_R4:
        appendNumber(out, value.fltVal);
        return;
    case VT_R8:
        appendNumber(out, value.dblVal);
        return;
    case VT_CY:
        appendCurrency(out, value.cyVal.int64);
        return;
    case VT_BOOL:
        out += value.boolVal ? '1' : '0';
        return;
    case VT_DATE:
        out += dateText(value.date);
        return;
    case VT_ERROR:
        out += "<error>";
        return;
    case VT_BSTR: {
        const std::u16string_view text(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
        AppendTerminalSafe(out, ToUtf8(text), Backslash::Doubled);
        return;
    }
    default:
        out += (value.vt & VT_ARRAY) ? "<blob>" : "<?>";
    }
}

std::string QueryValueText(const VARIANT& value)
{
    std::string text;
    AppendQueryValueText(text, value);
    return text;
}
