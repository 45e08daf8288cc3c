#include "formatting/values/PFDataValueTexts.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/values/PFValueFormatter.h"
#include "formula/expert/FormulaExpertValueTexts.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/VDefaultFieldFormatSettings.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace {

std::string dataTextsTrimmed(const CString& text)
{
    const std::string input = text.ToUtf8();
    const size_t first = input.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = input.find_last_not_of(" \t\r\n");
    return input.substr(first, last - first + 1);
}

// The value of `type` at `value` as ToText writes it by `format`; strings
// and memos as they are. `made` false for a null value or a type without
// text.
uint32_t dataTextsFormat(int32_t type, const void* value, const RDFieldFormat* format, CString& text, bool& made)
{
    text.Empty();
    made = false;
    FLEvalValue shown;
    if (!FillEvalValue(type, value, shown))
        return Status::Ok;
    if (shown.kind == FLEvalKind::String) {
        text = shown.text;
        made = true;
        return Status::Ok;
    }
    if (!format) {
        const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
        format = settings ? settings->getSettingsForValueType(type) : nullptr;
        if (!format || !format->isComplete())
            return ReportError(Status::MemoryFull);
    }
    // Integers are numbers (in hundredths) to the formatter.
    const int32_t formattedType = type >= DSValueType::Int8 && type <= DSValueType::UInt32 ? DSValueType::Number : type;
    PFValueFormatter formatter;
    CString formatted;
    if (const uint32_t status = formatter.formatValue(shown, *format, formattedType, formatted))
        return status;
    text = formatted;
    made = true;
    return Status::Ok;
}

// A base-10 integer within the range of `type` (0 to 5) into `bytes`.
bool dataTextsParseInteger(int32_t type, const std::string& text, uint8_t (&bytes)[8])
{
    int64_t number = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || stop != end || begin == end)
        return false;
    auto fits = [&](auto sample) {
        using T = decltype(sample);
        if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
            return false;
        const T value = static_cast<T>(number);
        std::memcpy(bytes, &value, sizeof value);
        return true;
    };
    switch (type) {
    case DSValueType::Int8:
        return fits(int8_t{});
    case DSValueType::UInt8:
        return fits(uint8_t{});
    case DSValueType::Int16:
        return fits(int16_t{});
    case DSValueType::UInt16:
        return fits(uint16_t{});
    case DSValueType::Int32:
        return fits(int32_t{});
    default:
        return fits(uint32_t{});
    }
}

// The expert's type of a data value type; false for a type it cannot read.
bool dataTextsExpertType(int32_t type, int32_t& expertType)
{
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency:
    case DSValueType::Boolean:
    case DSValueType::Date:
    case DSValueType::Time:
    case DSValueType::DateTime:
        expertType = type;
        return true;
    default:
        return false;
    }
}

void dataTextsStore(uint8_t (&bytes)[8], int32_t type, const FormulaExpertScalar& scalar)
{
    switch (type) {
    case DSValueType::Number:
    case DSValueType::Currency:
        std::memcpy(bytes, &scalar.hundredths, 8);
        break;
    case DSValueType::Boolean: {
        const int16_t boolean = scalar.boolean ? 1 : 0;
        std::memcpy(bytes, &boolean, 2);
        break;
    }
    case DSValueType::Date:
        std::memcpy(bytes, &scalar.date, 4);
        break;
    case DSValueType::Time:
        std::memcpy(bytes, &scalar.time, 4);
        break;
    default: {
        // A date-time written without its time is at midnight.
        const int32_t time = scalar.time < 0 ? 0 : scalar.time;
        std::memcpy(bytes, &scalar.date, 4);
        std::memcpy(bytes + 4, &time, 4);
        break;
    }
    }
}

bool dataTextsStartsWith(const std::string& text, const char* word)
{
    const size_t length = std::strlen(word);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

} // namespace

uint32_t PFDataValueTexts::formatValueText(int32_t type, const void* value, CString& text, bool& made)
{
    return dataTextsFormat(type, value, nullptr, text, made);
}

uint32_t PFDataValueTexts::parseValueText(int32_t type, const CString& text, void*& value)
{
    value = nullptr;
    if (IsStringValueType(type)) {
        if (!AllocateValueBuffer(value, static_cast<uint32_t>(text.GetLength() + 1) * 2, nullptr))
            return ReportError(Status::MemoryFull);
        std::memcpy(value, text.GetString(), static_cast<size_t>(text.GetLength()) * 2);
        return Status::Ok;
    }
    uint8_t bytes[8] = {};
    if (type >= DSValueType::Int8 && type <= DSValueType::UInt32) {
        if (!dataTextsParseInteger(type, dataTextsTrimmed(text), bytes))
            return Status::Ok;
    } else {
        int32_t expertType = 0;
        FormulaExpertScalar scalar;
        if (!dataTextsExpertType(type, expertType)
            || !BuiltInFormulaExpertValueTexts().parseValueText(expertType, text, scalar))
            return Status::Ok;
        dataTextsStore(bytes, type, scalar);
    }
    if (!AllocateValueBuffer(value, FixedValueSize(type), bytes))
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

uint32_t PFDataValueTexts::parseDateTimeLiteral(const CString& text, bool& parsed, int32_t& type, int32_t& date,
    int32_t& time)
{
    parsed = false;
    type = -1;
    date = -1;
    time = -1;
    const std::string input = dataTextsTrimmed(text);
    const std::string body = dataTextsStartsWith(input, "c") ? input.substr(1) : input;
    int32_t literalType = -1;
    size_t keyword = 0;
    if (dataTextsStartsWith(body, "datetime")) {
        literalType = DSValueType::DateTime;
        keyword = 8;
    } else if (dataTextsStartsWith(body, "date")) {
        literalType = DSValueType::Date;
        keyword = 4;
    } else if (dataTextsStartsWith(body, "time")) {
        literalType = DSValueType::Time;
        keyword = 4;
    }
    // Only the literal forms: the keyword, then the arguments in brackets.
    const size_t open = literalType < 0 ? std::string::npos : body.find_first_not_of(" \t", keyword);
    if (open == std::string::npos || body[open] != '(' || body.back() != ')')
        return Status::Ok;
    FormulaExpertScalar scalar;
    if (!BuiltInFormulaExpertValueTexts().parseValueText(literalType, text, scalar))
        return Status::Ok;
    parsed = true;
    type = literalType;
    date = literalType == DSValueType::Time ? -1 : scalar.date;
    time = literalType == DSValueType::Date ? -1 : scalar.time;
    return Status::Ok;
}

uint32_t PFDataValueTexts::groupDateValue(int32_t type, int32_t condition, int32_t& date, int32_t& time)
{
    int32_t first = 0;
    int32_t last = 0;
    switch (type) {
    case DSValueType::Date:
        GetDatePeriod(date, condition, first, last);
        if (condition >= DateGranularity::Day && condition <= DateGranularity::Year)
            date = first;
        break;
    case DSValueType::Time:
        GetTimePeriod(time, condition, first, last);
        time = first;
        break;
    case DSValueType::DateTime:
        if (condition >= DateGranularity::Day && condition <= DateGranularity::Year) {
            GetDatePeriod(date, condition, first, last);
            date = first;
            time = 0;
        } else if (condition >= DateTimeComparisonTimeCodes) {
            GetTimePeriod(time, condition - DateTimeComparisonTimeCodes, first, last);
            time = first;
        }
        break;
    default:
        break;
    }
    return Status::Ok;
}

uint32_t PFDataValueTexts::formatGroupValueText(DSDataValue& value, int32_t condition, const RDFieldFormat* format,
    CString& text)
{
    text.Empty();
    const void* bytes = nullptr;
    if (const uint32_t status = value.getValuePointer(bytes))
        return status;
    const RDFieldDefinition* field = value.getFieldDefinition();
    if (!bytes || !field)
        return Status::Ok;
    const int32_t type = field->getValueType();
    uint8_t grouped[8] = {};
    if (type == DSValueType::Date || type == DSValueType::Time || type == DSValueType::DateTime) {
        int32_t date = -1;
        int32_t time = -1;
        if (type == DSValueType::Time)
            std::memcpy(&time, bytes, 4);
        else
            std::memcpy(&date, bytes, 4);
        if (type == DSValueType::DateTime)
            std::memcpy(&time, static_cast<const uint8_t*>(bytes) + 4, 4);
        if (const uint32_t status = groupDateValue(type, condition, date, time))
            return status;
        std::memcpy(grouped, type == DSValueType::Time ? &time : &date, 4);
        if (type == DSValueType::DateTime)
            std::memcpy(grouped + 4, &time, 4);
        bytes = grouped;
    }
    bool made = false;
    return dataTextsFormat(type, bytes, format, text, made);
}

void InstallFormattingDataValueTexts()
{
    static PFDataValueTexts texts;
    (void)SetDSValueTextServices(&texts);
}
