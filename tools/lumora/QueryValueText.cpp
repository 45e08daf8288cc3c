#include "tools/lumora/QueryValueText.h"

#include "platform/base/Utf.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

std::string numberText(double number)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.15g", number);
    return text;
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

std::string escapedText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

std::string QueryValueText(const VARIANT& value)
{
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return {};
    case VT_I4:
        return std::to_string(value.lVal);
    case VT_R8:
        return numberText(value.dblVal);
    case VT_CY:
        return numberText(static_cast<double>(value.cyVal.int64) / 10000.0);
    case VT_BOOL:
        return value.boolVal ? "1" : "0";
    case VT_DATE:
        return dateText(value.date);
    case VT_BSTR: {
        const std::u16string_view text(value.bstrVal ? value.bstrVal : u"", SysStringLen(value.bstrVal));
        return escapedText(ToUtf8(text));
    }
    default:
        return (value.vt & VT_ARRAY) ? "<blob>" : "<?>";
    }
}
