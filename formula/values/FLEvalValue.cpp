/*
 * Translates formula value types into evaluator kinds by a table search, and writes values out as
 * literal text. For the text, valueToLiteral hands an empty string to appendLiteral, which picks
 * the form by the record's kind. Ranges and arrays come back to appendLiteral for their bounds and
 * elements, so the text grows from left to right in one shared CString that the helpers only
 * append to. The value is read and left unchanged, and no state is kept between calls.
 */
#include "formula/values/FLEvalValue.h"

#include "foundation/calendar/DayNumbers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// One row of the type table. elementKind is 0 for a single value; elementRangeKind is nonzero only
// where the elements are themselves ranges, and then gives the kind of their bounds.
struct KindEntry {
    FLValueType type;
    uint32_t kind;
    uint32_t elementKind;
    uint32_t elementRangeKind;
};

// A DateRangeArray reads across as an Array of Range of Date. No row yields FLEvalKind::Integer,
// and there is no row for a range of booleans. A type needs a row here before EvalKindOfValueType
// accepts it.
constexpr KindEntry kindsOfTypes[] = {
    {FLType::Number, FLEvalKind::Number, 0, 0},
    {FLType::Currency, FLEvalKind::Currency, 0, 0},
    {FLType::Boolean, FLEvalKind::Boolean, 0, 0},
    {FLType::Date, FLEvalKind::Date, 0, 0},
    {FLType::Time, FLEvalKind::Time, 0, 0},
    {FLType::DateTime, FLEvalKind::DateTime, 0, 0},
    {FLType::String, FLEvalKind::String, 0, 0},
    {FLType::NumberRange, FLEvalKind::Range, FLEvalKind::Number, 0},
    {FLType::CurrencyRange, FLEvalKind::Range, FLEvalKind::Currency, 0},
    {FLType::DateRange, FLEvalKind::Range, FLEvalKind::Date, 0},
    {FLType::TimeRange, FLEvalKind::Range, FLEvalKind::Time, 0},
    {FLType::DateTimeRange, FLEvalKind::Range, FLEvalKind::DateTime, 0},
    {FLType::StringRange, FLEvalKind::Range, FLEvalKind::String, 0},
    {FLType::NumberArray, FLEvalKind::Array, FLEvalKind::Number, 0},
    {FLType::CurrencyArray, FLEvalKind::Array, FLEvalKind::Currency, 0},
    {FLType::BooleanArray, FLEvalKind::Array, FLEvalKind::Boolean, 0},
    {FLType::DateArray, FLEvalKind::Array, FLEvalKind::Date, 0},
    {FLType::TimeArray, FLEvalKind::Array, FLEvalKind::Time, 0},
    {FLType::DateTimeArray, FLEvalKind::Array, FLEvalKind::DateTime, 0},
    {FLType::StringArray, FLEvalKind::Array, FLEvalKind::String, 0},
    {FLType::NumberRangeArray, FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::Number},
    {FLType::CurrencyRangeArray, FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::Currency},
    {FLType::DateRangeArray, FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::Date},
    {FLType::TimeRangeArray, FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::Time},
    {FLType::DateTimeRangeArray, FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::DateTime},
    {FLType::StringRangeArray, FLEvalKind::Array, FLEvalKind::Range, FLEvalKind::String},
};

// Widens one char at a time without decoding, so it suits only ASCII text such as the digits and
// signs formatted below.
void appendAscii(CString& text, const char* ascii)
{
    for (; *ascii; ++ascii)
        text += static_cast<char16_t>(*ascii);
}

// Amounts are held in hundredths, hence the division. 1234.0 prints as "12.3400000000" and loses
// its zeros to give "12.34"; 500.0 prints as "5.0000000000", shrinks to "5." and then loses the
// point as well.
void appendAmount(CString& text, double amount)
{
    char digits[64];
    std::snprintf(digits, sizeof(digits), "%.10f", amount / 100.0);
    std::string written(digits);
    if (written.find('.') != std::string::npos) {
        while (written.back() == '0')
            written.pop_back();
        if (written.back() == '.')
            written.pop_back();
    }
    // A magnitude below the tenth decimal prints as "-0".
    if (written == "-0")
        written = "0";
    appendAscii(text, written.c_str());
}

void appendDatePart(CString& text, uint32_t date)
{
    // The day number is stored as an unsigned word; the cast reads words above 0x7FFFFFFF as
    // negative day numbers.
    const DateParts parts = DatePartsOf(static_cast<int32_t>(date));
    char written[32];
    std::snprintf(written, sizeof(written), "%04d-%02u-%02u", parts.year, parts.month, parts.day);
    appendAscii(text, written);
}

void appendTimePart(CString& text, uint32_t time)
{
    char written[32];
    // 45296 seconds give 12 hours, (45296 / 60) % 60 = 34 minutes and 56 seconds: "12:34:56".
    std::snprintf(written, sizeof(written), "%02u:%02u:%02u", time / 3600, (time / 60) % 60, time % 60);
    appendAscii(text, written);
}

// Declared ahead because appendRange and appendLiteral call each other.
void appendLiteral(CString& text, const FLEvalValue* value);

// An underscore marks an excluded bound on the side where it stands: 1 and 5 give "1 to 5" with
// flags 3, "1 to_ 5" with only the lower bound included and "1 _to_ 5" with neither.
void appendRange(CString& text, const FLEvalValue& range)
{
    const bool lowerExcluded = (range.flags & FLRangeFlag::LowerIncluded) == 0;
    const bool upperExcluded = (range.flags & FLRangeFlag::UpperIncluded) == 0;
    // The lower bound is tested first, so a range whose flags mark both bounds absent is written
    // in the "upto" form with whatever its upper pointer holds.
    if (!range.hasLowerBound()) {
        text += upperExcluded ? u"upto_" : u"upto";
        appendLiteral(text, range.upper);
        return;
    }
    if (!range.hasUpperBound()) {
        text += lowerExcluded ? u"upfrom_" : u"upfrom";
        appendLiteral(text, range.lower);
        return;
    }
    appendLiteral(text, range.lower);
    text += lowerExcluded ? u" _to" : u" to";
    text += upperExcluded ? u"_ " : u" ";
    appendLiteral(text, range.upper);
}

void appendLiteral(CString& text, const FLEvalValue* value)
{
    if (!value) {
        text += u"<>";
        return;
    }
    switch (value->kind) {
    case FLEvalKind::Number:
    case FLEvalKind::Currency:
        appendAmount(text, value->amount);
        return;
    case FLEvalKind::Integer:
        appendAscii(text, std::to_string(value->integer).c_str());
        return;
    case FLEvalKind::Boolean:
        text += value->boolean ? u"true" : u"false";
        return;
    case FLEvalKind::Date:
        // A null date appends nothing at all, unlike a missing value, which gives "<>". Null times
        // and null date-times do the same.
        if (value->date == FLNullDateTimeWord)
            return;
        text += u"#";
        appendDatePart(text, value->date);
        text += u"#";
        return;
    case FLEvalKind::Time:
        if (value->time == FLNullDateTimeWord)
            return;
        text += u"#";
        appendTimePart(text, value->time);
        text += u"#";
        return;
    case FLEvalKind::DateTime:
        if (value->date == FLNullDateTimeWord && value->time == FLNullDateTimeWord)
            return;
        text += u"#";
        appendDatePart(text, value->date);
        // A date-time with a date but a null time is written as the date alone.
        if (value->time != FLNullDateTimeWord) {
            text += u" ";
            appendTimePart(text, value->time);
        }
        text += u"#";
        return;
    case FLEvalKind::String:
        text += u"\"";
        text += value->text;
        text += u"\"";
        return;
    case FLEvalKind::Range:
        appendRange(text, *value);
        return;
    case FLEvalKind::Array:
        text += u"[";
        for (uint16_t i = 0; i < value->count; ++i) {
            // The separator goes before every element but the first, so an empty array gives "[]".
            // A null date inside an array leaves an empty place between the commas.
            if (i > 0)
                text += u", ";
            appendLiteral(text, value->elements[i]);
        }
        text += u"]";
        return;
    default:
        text += u"<>";
        return;
    }
}

} // namespace

// The three results are written only when a row matches; on false they keep what the caller had in
// them.
bool EvalKindOfValueType(FLValueType type, uint32_t& kind, uint32_t& elementKind, uint32_t& elementRangeKind)
{
    for (const KindEntry& entry : kindsOfTypes) {
        if (entry.type == type) {
            kind = entry.kind;
            elementKind = entry.elementKind;
            elementRangeKind = entry.elementRangeKind;
            return true;
        }
    }
    return false;
}

CString valueToLiteral(const FLEvalValue* value)
{
    CString text;
    appendLiteral(text, value);
    return text;
}
