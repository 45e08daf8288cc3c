/*
 * Sorts an export value type into a cell kind, turns the value's bytes into the one double such a
 * cell holds, and builds the format code it is shown by. ValueCellNumber chooses how to read the
 * bytes by the kind ValueCellKindOf gives, so a type moved to another kind is also read
 * differently. ValueCellFormat works from the kind and the field's number format alone and never
 * sees a value.
 */
#include "engines/exportlibs/xlsx/ValueCells.h"

#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/xlsx/GridCells.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lmxfxlsx {

namespace {

using namespace lmxfrecords;

constexpr int32_t SecondsPerDay = 86400;
// The day number (days from 1 January 4713 BC) of 30 December 1899, the
// sheet's day 0 from 1 March 1900 on.
constexpr int64_t SheetEpochDay = 2415018;
// The sheet's serials of 1 January 1900, 1 March 1900 and 31 December 9999.
constexpr int64_t FirstSerial = 1;
constexpr int64_t MarchFirst1900 = 61;
constexpr int64_t LastSerial = 2958465;
// More decimals than a sheet shows apart.
constexpr uint16_t MostDecimals = 15;

int32_t int32At(const void* value, size_t offset)
{
    // Copied rather than read through a cast pointer, as the address may not be aligned for an
    // int32_t.
    int32_t read = 0;
    std::memcpy(&read, static_cast<const uint8_t*>(value) + offset, sizeof read);
    return read;
}

// The sheet counts 29 February 1900, which never was: its serials before
// 1 March 1900 are one less than the days since its epoch.
bool serialOfDay(int32_t dayNumber, double& serial)
{
    int64_t days = int64_t{dayNumber} - SheetEpochDay;
    // A difference of 60 becomes 59 while 61 stays 61, so serial 60, the day that never was, is
    // not produced. The range is tested after this step: a difference of 1 falls to 0 and is
    // refused.
    if (days < MarchFirst1900)
        --days;
    if (days < FirstSerial || days > LastSerial)
        return false;
    serial = static_cast<double>(days);
    return true;
}

bool fractionOfSeconds(int32_t seconds, double& fraction)
{
    // 43200 seconds give 0.5; 86400 is refused, as a fraction of 1 would be the next day.
    if (seconds < 0 || seconds >= SecondsPerDay)
        return false;
    fraction = static_cast<double>(seconds) / SecondsPerDay;
    return true;
}

// Each character of `text` a literal of the format code.
void appendLiteral(const std::u16string& text, std::string& code)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // A high surrogate is taken with the unit after it, since half a pair has no UTF-8 form of
        // its own; the pair gets one backslash.
        const size_t units = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF ? 2 : 1;
        code += '\\';
        code += exportlibs::Utf16ToUtf8(text.substr(i, units));
        i += units - 1;
    }
}

} // namespace

ValueCellKind ValueCellKindOf(uint16_t type)
{
    if (type <= ExportValueType::Currency)
        return ValueCellKind::Number;
    switch (type) {
    case ExportValueType::Boolean:
        return ValueCellKind::Boolean;
    case ExportValueType::Date:
        return ValueCellKind::Date;
    case ExportValueType::Time:
        return ValueCellKind::Time;
    case ExportValueType::DateTime:
        return ValueCellKind::DateTime;
    default:
        return ValueCellKind::Text;
    }
}

bool ValueCellNumber(uint16_t type, const void* value, double& number)
{
    number = 0;
    if (!value)
        return false;
    switch (ValueCellKindOf(type)) {
    case ValueCellKind::Number:
    case ValueCellKind::Boolean:
        // A value held in memory is as wide as its type.
        return GridValueNumber(type, static_cast<const uint8_t*>(value), sizeof(double), number)
            && std::isfinite(number);
    case ValueCellKind::Date:
        return serialOfDay(int32At(value, 0), number);
    case ValueCellKind::Time:
        return fractionOfSeconds(int32At(value, 0), number);
    case ValueCellKind::DateTime: {
        double time = 0;
        // The day is in the first four bytes, the seconds in the next four: serial 61 with 21600
        // seconds gives 61.25. `number` may already hold the day when the time is refused, so only
        // the result tells whether it counts.
        if (!serialOfDay(int32At(value, 0), number) || !fractionOfSeconds(int32At(value, 4), time))
            return false;
        number += time;
        return true;
    }
    case ValueCellKind::Text:
        break;
    }
    return false;
}

std::string ValueCellFormat(ValueCellKind kind, const ReportNumberFormat& number)
{
    switch (kind) {
    case ValueCellKind::Number: {
        std::string code;
        if (number.currencyLeading)
            appendLiteral(number.currencySymbol, code);
        code += number.thousandsSeparators ? "#,##0" : "0";
        // Zero decimals leave out the point too. A leading $, separators and two decimals give
        // \$#,##0.00 as the whole code.
        if (const uint16_t decimals = std::min(number.decimalPlaces, MostDecimals))
            code += "." + std::string(decimals, '0');
        if (!number.currencyLeading)
            appendLiteral(number.currencySymbol, code);
        return code;
    }
    case ValueCellKind::Date:
        return "yyyy-mm-dd";
    case ValueCellKind::Time:
        return "hh:mm:ss";
    case ValueCellKind::DateTime:
        return "yyyy-mm-dd hh:mm:ss";
    case ValueCellKind::Boolean:
    case ValueCellKind::Text:
        break;
    }
    return std::string();
}

} // namespace lmxfxlsx
