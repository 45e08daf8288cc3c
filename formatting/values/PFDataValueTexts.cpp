/*
 * Turns field values into text and text back into values, and puts these conversions behind one
 * static object that InstallFormattingDataValueTexts registers with the data layer. Returned
 * statuses stand for failures of the machinery only: a value without text or a text that can't be
 * parsed still gives Ok, and the caller has to look at `made`, `parsed` or the returned pointer.
 * Group values take a path of their own: the stored bytes are moved to the start of their period
 * by groupDateValue, then formatted like a plain value. Buffers that parsing hands out belong to
 * the caller, while those used only on the way are freed here.
 */
#include "formatting/values/PFDataValueTexts.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueEvalConversion.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formatting/values/ValueTextParsing.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/calendar/DatePeriods.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The value of `type` at `value` by `format` (none: the default holder of
// its type as it stands); strings and memos as they are. `made` false for
// a null value or a type without text.
uint32_t dataTextsFormat(int32_t type, const void* value, const RDFieldFormat* format, CString& text, bool& made)
{
    // Cleared before anything can fail, so each exit that makes no text leaves an empty one
    // instead of the text of an earlier value.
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
    // Strings have returned by now, so a missing format matters only for types that really need
    // one. A missing or incomplete default is reported as MemoryFull.
    if (!format) {
        const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
        format = settings ? settings->getSettingsForValueType(type) : nullptr;
        if (!format || !format->isComplete())
            return ReportError(Status::MemoryFull);
    }
    PFFormattedFieldValue formatted;
    if (const uint32_t status = formatted.formatPlain(type, value, *format))
        return status;
    text = formatted.getText();
    made = true;
    return Status::Ok;
}

// The range of an integer type; the parse stores in the type's width, the
// data engine takes only what fits.
bool dataTextsFits(int32_t type, int64_t value)
{
    switch (type) {
    case DSValueType::Int8:
        return value >= -128 && value <= 127;
    case DSValueType::UInt8:
        return value >= 0 && value <= 255;
    case DSValueType::Int16:
        return value >= -32768 && value <= 32767;
    case DSValueType::UInt16:
        return value >= 0 && value <= 65535;
    case DSValueType::Int32:
        return value >= -2147483648LL && value <= 2147483647LL;
    default:
        // UInt32 lands here, but so would any type not listed above; callers must pass integer
        // types only, as parseValueText does with its range check.
        return value >= 0 && value <= 4294967295LL;
    }
}

// An integer text within the range of `type`: read as a number, which
// must be whole.
bool dataTextsInteger(int32_t type, const CString& text, int64_t& whole)
{
    uint16_t valid = 0;
    void* read = ParseValueTextChecked(DSValueType::Number, text, &valid);
    if (!read)
        return false;
    // Numbers are parsed on the scale of 100: "300" is read as 30000 and divided back to 300,
    // which Int16 takes and UInt8 refuses. "12.5" is read as 1250, gives 12.5 and fails the
    // whole-number test below.
    double hundredths = 0;
    std::memcpy(&hundredths, read, sizeof hundredths);
    FreeValueBuffer(read);
    const double value = hundredths / 100;
    // The bounds must be tested before the cast, since converting a double that int64_t can't hold
    // is undefined. They are wider than any single type; 4294967296 itself still passes here and
    // is refused by dataTextsFits.
    if (!valid || !std::isfinite(value) || value != std::floor(value) || value < -4294967296.0 ||
        value > 4294967296.0)
        return false;
    whole = static_cast<int64_t>(value);
    return dataTextsFits(type, whole);
}

// Only the letters of `text` are folded, and only A to Z, so `word` must be given in lower case:
// "DateTime(" starts with "datetime".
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

// A text of nothing but blanks, tabs and line ends gives an empty string.
std::string dataTextsTrimmed(const CString& text)
{
    const std::string input = text.ToUtf8();
    const size_t first = input.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const size_t last = input.find_last_not_of(" \t\r\n");
    return input.substr(first, last - first + 1);
}

} // namespace

uint32_t PFDataValueTexts::formatValueText(int32_t type, const void* value, CString& text, bool& made)
{
    text.Empty();
    made = false;
    FLEvalValue shown;
    if (!FillEvalValue(type, value, shown))
        return Status::Ok;
    // Memos are shown as they are, like strings.
    if (shown.kind == FLEvalKind::String) {
        text = shown.text;
        made = true;
        return Status::Ok;
    }
    // The text goes into a local first and reaches the caller only when `made` is true; otherwise
    // `text` stays empty.
    CString formatted;
    made = ::FormatValueText(type, value, formatted, 0);
    if (made)
        text = formatted;
    return Status::Ok;
}

// A null `value` with status Ok means the text is no value of this type; a non-null one is a
// buffer the caller must free.
uint32_t PFDataValueTexts::parseValueText(int32_t type, const CString& text, void*& value)
{
    value = nullptr;
    if (IsStringValueType(type)) {
        // The size is in bytes: two for each UTF-16 unit, plus one unit more for the terminator.
        // An empty string thus still gets a buffer of two bytes and isn't taken for a failed
        // parse.
        if (!AllocateValueBuffer(value, static_cast<uint32_t>(text.GetLength() + 1) * 2, nullptr))
            return ReportError(Status::MemoryFull);
        std::memcpy(value, text.GetString(), static_cast<size_t>(text.GetLength()) * 2);
        return Status::Ok;
    }
    if (type >= DSValueType::Int8 && type <= DSValueType::UInt32) {
        int64_t whole = 0;
        if (!dataTextsInteger(type, text, whole))
            return Status::Ok;
        // The integer is narrowed by taking its first bytes, which are the low ones on a
        // little-endian machine: -2 as Int16 is FE FF. Nothing is lost, as dataTextsInteger has
        // already checked the range.
        uint8_t bytes[8] = {};
        std::memcpy(bytes, &whole, 8);
        if (!AllocateValueBuffer(value, FixedValueSize(type), bytes))
            return ReportError(Status::MemoryFull);
        return Status::Ok;
    }
    if (type != DSValueType::Number && type != DSValueType::Currency && type != DSValueType::Boolean &&
        type != DSValueType::Date && type != DSValueType::Time && type != DSValueType::DateTime)
        return Status::Ok;
    uint16_t valid = 0;
    value = ParseValueTextChecked(type, text, &valid);
    // The parser can return a buffer and still call the text invalid. Such a buffer is freed here,
    // so that a non-null result always means a valid value.
    if (value && !valid) {
        FreeValueBuffer(value);
        value = nullptr;
    }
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
    // One leading "c" of either case is dropped, so "CDate(2020, 1, 2)" is recognised like
    // "Date(2020, 1, 2)".
    const std::string body = dataTextsStartsWith(input, "c") ? input.substr(1) : input;
    int32_t literalType = -1;
    size_t keyword = 0;
    // "datetime" must be tried before "date", which it also starts with; otherwise the bracket
    // would be looked for at "time" and the literal refused.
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
    // The order of the tests matters: an empty body has no keyword, so `open` is npos and back()
    // is never called on an empty string.
    if (open == std::string::npos || body[open] != '(' || body.back() != ')')
        return Status::Ok;
    uint16_t valid = 0;
    void* read = ::ParseDateTimeLiteral(literalType, 0, text, &valid);
    if (!read)
        return Status::Ok;
    // A DateTime is two 32-bit words, the date first and then the time; Date and Time are one word
    // each, so a lone time is in words[0].
    int32_t words[2] = {-1, -1};
    std::memcpy(words, read, literalType == DSValueType::DateTime ? 8 : 4);
    FreeValueBuffer(read);
    if (!valid)
        return Status::Ok;
    parsed = true;
    type = literalType;
    date = literalType == DSValueType::Time ? -1 : words[0];
    time = literalType == DSValueType::Date ? -1 : literalType == DSValueType::Time ? words[0] : words[1];
    return Status::Ok;
}

// Replaces a value by the first one of its period, so that all values of a group give the same
// text. With a period from the 1st to the 31st, the 17th becomes the 1st.
uint32_t PFDataValueTexts::groupDateValue(int32_t type, int32_t condition, int32_t& date, int32_t& time)
{
    int32_t first = 0;
    int32_t last = 0;
    switch (type) {
    case DSValueType::Date:
        GetDatePeriod(date, condition, first, last);
        // Under any other condition the date stays as it is and the period found above is not
        // used.
        if (condition >= DateGranularity::Day && condition <= DateGranularity::Year)
            date = first;
        break;
    case DSValueType::Time:
        GetTimePeriod(time, condition, first, last);
        time = first;
        break;
    case DSValueType::DateTime:
        // A date condition also sets the time to 0, or values of one day would still differ. Time
        // conditions are shifted up by DateTimeComparisonTimeCodes, which is taken off again
        // before the lookup; they leave the date alone. Conditions in neither range change
        // nothing.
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
    // Declared outside the block below because `bytes` may point to it until the formatting is
    // done. The grouped value is built here, so the bytes held by `value` are not changed.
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
    // `made` is not passed on: a value without text simply leaves `text` empty.
    bool made = false;
    return dataTextsFormat(type, bytes, format, text, made);
}

void InstallFormattingDataValueTexts()
{
    // Static, because the registered pointer must stay valid after this function returns; a second
    // call registers the same object again.
    static PFDataValueTexts texts;
    (void)SetDSValueTextServices(&texts);
}
