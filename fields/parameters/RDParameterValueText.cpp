/*
 * Turns a parameter value kept as text into a typed value. parameterValueOfText hands the text to
 * readValue, which picks a reader by value type. The number, date and time readers must use up the
 * whole text, so left-over characters are a failure and not ignored.
 */
#include "fields/parameters/RDParameterValueText.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

using Value = RDPromptingVarFieldDefinition::Value;

// from_chars ignores the locale and accepts neither a leading blank nor a plus sign: "12.5" reads,
// but "+12.5", " 12.5" and "12.5x" fail.
bool numberOf(const std::string& text, double& number)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, number);
    return read.ec == std::errc() && read.ptr == end;
}

bool integerOf(const std::string& text, int32_t& integer)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, integer);
    // A number too large for 32 bits fails through the error code.
    return read.ec == std::errc() && read.ptr == end;
}

bool booleanOf(const CString& text, int32_t& flag)
{
    for (const char16_t* yes : {u"True", u"Yes", u"1"}) {
        if (text.CompareNoCase(yes) == 0) {
            flag = 1;
            return true;
        }
    }
    for (const char16_t* no : {u"False", u"No", u"0"}) {
        if (text.CompareNoCase(no) == 0) {
            flag = 0;
            return true;
        }
    }
    // A word in neither list is a failure, not false.
    return false;
}

bool dateOf(const std::string& text, int32_t& day)
{
    int year = 0;
    unsigned month = 0;
    unsigned dayOfMonth = 0;
    char first = 0;
    char second = 0;
    int used = 0;
    // %n is not counted among the five conversions but tells how far the scan came: "2026-12-30"
    // gives 5 and a length of 10. "2026/12-30" fails because its separators differ.
    if (std::sscanf(text.c_str(), "%d%c%u%c%u%n", &year, &first, &month, &second, &dayOfMonth, &used) != 5
        || static_cast<size_t>(used) != text.size() || first != second || (first != '/' && first != '-')
        || year < -32768 || year > 32767 || month > 0xFFFF || dayOfMonth > 0xFFFF)
        return false;
    // The range tests above make these casts lossless. Whether month and day exist is left to
    // DateToDayNumber, a negative result counting as no date.
    day = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(dayOfMonth));
    return day >= 0;
}

bool timeOf(const std::string& text, int32_t& seconds)
{
    unsigned hours = 0;
    unsigned minutes = 0;
    unsigned secondsOfMinute = 0;
    int used = 0;
    // "13:45:00" fills three parts and uses 8 characters. "24:00:00" is refused, as hours end at
    // 23.
    if (std::sscanf(text.c_str(), "%u:%u:%u%n", &hours, &minutes, &secondsOfMinute, &used) != 3
        || static_cast<size_t>(used) != text.size() || hours > 23 || minutes > 59 || secondsOfMinute > 59)
        return false;
    seconds = TimeToSeconds(static_cast<uint16_t>(hours), static_cast<uint16_t>(minutes),
        static_cast<uint16_t>(secondsOfMinute));
    return seconds >= 0;
}

bool readValue(int32_t valueType, const CString& text, Value& value)
{
    const std::string bytes = text.ToUtf8();
    switch (valueType) {
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        return numberOf(bytes, value.number);
    case RDFieldDefinition::BooleanType:
        return booleanOf(text, value.integer);
    case RDFieldDefinition::DateType:
        return dateOf(bytes, value.integer);
    case RDFieldDefinition::TimeType:
        return timeOf(bytes, value.integer);
    case RDFieldDefinition::DateTimeType: {
        // Split at the first blank, and both halves must read. A second blank does no harm, since
        // %u skips it.
        const size_t blank = bytes.find(' ');
        return blank != std::string::npos && dateOf(bytes.substr(0, blank), value.integer)
            && timeOf(bytes.substr(blank + 1), value.timePart);
    }
    case RDFieldDefinition::StringType:
        value.text = text;
        return true;
    default:
        // The remaining types are read as signed whole numbers.
        return integerOf(bytes, value.integer);
    }
}

} // namespace

bool parameterValueOfText(int32_t valueType, const CString& text, Value& value)
{
    value = Value();
    if (text.IsEmpty())
        return false;
    // A reader may fill in part of a value before it fails, as with a good date and a bad time, so
    // the caller's value is set only after success.
    Value read;
    read.isNull = false;
    if (!readValue(valueType, text, read))
        return false;
    value = read;
    return true;
}
