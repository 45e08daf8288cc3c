/*
 * Turns raw summary values and chart numbers into text, and finds the field format by which they
 * are rounded. The two finders go from a field or a cross-tab cell to a field object and give its
 * design format; the two text functions accept that pointer, or null when there was none. The
 * scales differ: a summary's number or currency amount arrives in hundredths, a chart's as the
 * real value, while the shared number formatting takes hundredths.
 */
#include "tools/lumora/data/SummaryValueText.h"

#include "analysis/crosstab/RDCrossTabDefinition.h"
#include "analysis/grid/RDGridCell.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/values/NumberText.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "platform/mfc/core/CString.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tools/lumora/host/TerminalText.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

const RDFieldFormat* designFormatOf(const RDReportObject* object)
{
    // dynamic_cast of a null pointer gives null, so callers pass on the result of a search without
    // testing it.
    const auto* fieldObject = dynamic_cast<const RDFieldObject*>(object);
    const auto* format =
        fieldObject ? dynamic_cast<const RDFieldFormat*>(fieldObject->getDesignFieldFormat()) : nullptr;
    // An incomplete format counts as none, so the text functions do not get one through the
    // finders.
    return format && format->isComplete() ? format : nullptr;
}

std::string twoDecimals(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// The text, or `fallback` in the unlikely case the digits could not be made.
std::string shownOr(uint32_t status, const std::u16string& text, std::string fallback)
{
    // A status of 0 is success. The fallback is worked out by the caller beforehand, whether it is
    // needed or not.
    return status ? fallback : CString(std::u16string_view(text)).ToUtf8();
}

} // namespace

std::string SummaryValueText(int32_t type, const void* bytes, const RDFieldFormat* format)
{
    if (!bytes)
        return "null";
    char buffer[64];
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency: {
        double hundredths = 0;
        // Copied rather than read through a cast pointer, so `bytes` need not be aligned for a
        // double.
        std::memcpy(&hundredths, bytes, 8);
        // A stored 12345 is 123.45. The division belongs to the two-decimal text alone; the
        // formatting call below gets the 12345 as it is.
        if (!format)
            return twoDecimals(hundredths / 100);
        std::u16string text;
        const RDNumericFieldFormatInstance& numbers =
            type == DSValueType::Currency ? format->getCurrencyFormat() : format->getNumericFormat();
        return shownOr(FormatPlainNumberText(hundredths, numbers, text), text, twoDecimals(hundredths / 100));
    }
    case DSValueType::Int8:
    case DSValueType::Int16:
    case DSValueType::Int32:
    case DSValueType::Date:
    case DSValueType::Time: {
        // The width read must match the type, one, two or four bytes, or neighbouring bytes would
        // enter the value. Dates and times share the four-byte read.
        int64_t value = 0;
        if (type == DSValueType::Int8)
            value = *static_cast<const int8_t*>(bytes);
        else if (type == DSValueType::Int16)
            value = *static_cast<const int16_t*>(bytes);
        else {
            int32_t wide = 0;
            std::memcpy(&wide, bytes, 4);
            value = wide;
        }
        std::snprintf(buffer, sizeof buffer, "%" PRId64, value);
        // Dates and times keep their plain number even when a format is given, as rounding would
        // change which day or moment it stands for.
        const bool rounded = format && type != DSValueType::Date && type != DSValueType::Time;
        std::u16string text;
        return rounded ? shownOr(FormatPlainIntegerText(value, true, format->getNumericFormat(), text), text, buffer)
                       : buffer;
    }
    case DSValueType::UInt8:
    case DSValueType::UInt16:
    case DSValueType::UInt32:
    case DSValueType::Boolean: {
        uint64_t value = 0;
        if (type == DSValueType::UInt8)
            value = *static_cast<const uint8_t*>(bytes);
        else if (type == DSValueType::UInt16 || type == DSValueType::Boolean)
            value = *static_cast<const uint16_t*>(bytes);
        else {
            uint32_t wide = 0;
            std::memcpy(&wide, bytes, 4);
            value = wide;
        }
        // Booleans are read above as 16 bits and printed as their number, so a stored 1 gives "1"
        // and not a word. No format is applied to this group.
        std::snprintf(buffer, sizeof buffer, "%" PRIu64, value);
        return buffer;
    }
    case DSValueType::DateTime: {
        // Eight bytes are read: the date in the first four, the time in the next four. They are
        // printed as two numbers with a space between.
        int32_t date = 0;
        int32_t time = 0;
        std::memcpy(&date, bytes, 4);
        std::memcpy(&time, static_cast<const uint8_t*>(bytes) + 4, 4);
        std::snprintf(buffer, sizeof buffer, "%" PRId32 " %" PRId32, date, time);
        return buffer;
    }
    case DSValueType::String:
        // The view finds its length by searching for the terminating zero, so the text must have
        // one.
        return TerminalSafe(std::u16string_view(static_cast<const char16_t*>(bytes)));
    default:
        return "?";
    }
}

std::string ChartNumberText(double value, int32_t valueType, const RDFieldFormat* format)
{
    // The type is tested as well as the format: a field of another type gets two decimals even
    // when it has a format.
    if (!format || (valueType != DSValueType::Number && valueType != DSValueType::Currency))
        return twoDecimals(value);
    // The grid holds the real value; the formatting's fifteen digits take
    // away what scaling it back to hundredths leaves.
    std::u16string text;
    const RDNumericFieldFormatInstance& numbers =
        valueType == DSValueType::Currency ? format->getCurrencyFormat() : format->getNumericFormat();
    // 123.45 is passed on as 12345 hundredths, while the fallback prints the unscaled value.
    return shownOr(FormatPlainNumberText(value * 100, numbers, text), text, twoDecimals(value));
}

const RDFieldFormat* FindShownFieldFormat(const RDFieldDefinition* field)
{
    // Each link may be missing; a null field, a field without a manager or a manager without a
    // report all end in no format.
    const RDFieldManager* fields = field ? field->getFieldManager() : nullptr;
    const RDReportDefinition* definition = fields ? fields->getReportDefinition() : nullptr;
    if (!definition)
        return nullptr;
    // The field's own area pair goes first because another section may show the same field with
    // other decimals. If it has no usable format, the walk below takes the first area pair that
    // does.
    if (const RDAreaPair* own = field->getAreaPair())
        if (const RDFieldFormat* format = designFormatOf(own->findFieldObject(field)))
            return format;
    for (int32_t p = 0; p < definition->getAreaPairCount(); ++p)
        if (const RDAreaPair* pair = definition->getAreaPair(p))
            if (const RDFieldFormat* format = designFormatOf(pair->findFieldObject(field)))
                return format;
    return nullptr;
}

const RDFieldFormat* FindCrossTabCellFormat(const RDCrossTabDefinition& definition, int32_t rowLevel,
    int32_t columnLevel, const RDFieldDefinition* summary)
{
    // Levels run from 0 to the grouping count less one, so with 3 row groupings the levels 0, 1
    // and 2 pass and 3 gives none.
    if (!summary || rowLevel < 0 || columnLevel < 0 || rowLevel >= definition.getRowGroupingCount()
        || columnLevel >= definition.getColumnGroupingCount())
        return nullptr;
    const RDGridCell* cell = definition.getCell(rowLevel, columnLevel);
    for (int16_t i = 0; cell && i < cell->getSummaryCount(); ++i)
        if (cell->getSummaryField(i) == summary)
            return designFormatOf(cell->getSummaryObject(i));
    return nullptr;
}
