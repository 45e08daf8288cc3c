/*
 * Turns words from the command line into typed values and back into text. Both commands first look
 * up the type word in one table, and its numeric code then steers all that follows. Formatting
 * goes from the word to raw bytes, lays the type's default format down, changes it by the
 * OPTION=VALUE words and formats the bytes with it. Parsing goes the other way, from a text to a
 * value buffer that is printed as plain text or as formula text. Defaults have to be applied
 * before options, and the raw bytes must have the width that belongs to the type code.
 */
#include "tools/lumora/report/ValueCommands.h"

#include "data/values/ValueBuffers.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/mfc/core/CString.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct TypeName {
    const char* name;
    int32_t type;
};

// The codes are more than labels: rawValue indexes its range tables with 0 to 5 and switches on
// the others, so an entry's number cannot change alone. The codes 12 and 14 have no name here and
// so cannot be asked for.
const TypeName typeNames[] = {
    {"int8", 0}, {"uint8", 1}, {"int16", 2}, {"uint16", 3}, {"int32", 4}, {"uint32", 5}, {"number", 6},
    {"currency", 7}, {"boolean", 8}, {"date", 9}, {"time", 10}, {"string", 11}, {"memo", 13}, {"datetime", 15},
};

// The match is exact and case-sensitive, so "Int8" is unknown. On failure `type` keeps the value
// the caller gave it.
bool typeOfName(const std::string& name, int32_t& type)
{
    for (const TypeName& entry : typeNames) {
        if (name == entry.name) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

// Used for messages and for the printed result. A code outside the table gives "value", so the
// returned pointer is never null and can go straight to a %s.
const char* nameOfType(int32_t type)
{
    for (const TypeName& entry : typeNames)
        if (entry.type == type)
            return entry.name;
    return "value";
}

// The whole text must be one decimal number that fits 64 bits: "12a" stops before the end, "" has
// no digits and a longer number reports a range error, so all three give false.
bool wholeNumber(const std::string& text, int64_t& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading '+' is stepped over here
    // and "+5" reads as 5.
    if (begin != end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    return error == std::errc() && stop == end && begin != end;
}

bool realNumber(const std::string& text, double& value)
{
    // std::from_chars does not depend on the locale, so the decimal sign is '.' whatever the
    // user's settings are. It also reads "inf" and "nan", which is why the result must pass
    // std::isfinite. Unlike wholeNumber, a leading '+' is refused.
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && stop == text.data() + text.size() && !text.empty() && std::isfinite(value);
}

// Option names and what they set; the numbers of a sub-format's tables.
enum class OptionKind { Number, Text };
// One row of the option table. `set` is a plain function pointer with one signature for both
// kinds: it is handed the number and the text, and uses the one its `kind` names.
struct FormatOption {
    const char* name;
    OptionKind kind;
    void (*set)(RDFieldFormat& format, int32_t valueType, int32_t number, const CString& text);
};

// Currency values (type 7) have a format of their own beside the numeric one. Picking it by type
// lets one option name such as DecimalPlaces change the format that the value will be shown with.
RDNumericFieldFormatInstance& numericOf(RDFieldFormat& format, int32_t valueType)
{
    return valueType == 7 ? static_cast<RDNumericFieldFormatInstance&>(format.getCurrencyFormat())
                          : static_cast<RDNumericFieldFormatInstance&>(format.getNumericFormat());
}

// Each macro writes one table row. The lambda must capture nothing, or it would no longer convert
// to the function pointer in FormatOption. The number is cast to the setter's own type, so for a
// uint16_t setter -1 arrives as 65535.
#define NUMERIC_NUMBER(NAME, SETTER, TYPE)                                                                            \
    {NAME, OptionKind::Number, [](RDFieldFormat& f, int32_t t, int32_t n, const CString&) {                          \
         numericOf(f, t).SETTER(static_cast<TYPE>(n));                                                                \
     }}
#define NUMERIC_TEXT(NAME, SETTER)                                                                                    \
    {NAME, OptionKind::Text, [](RDFieldFormat& f, int32_t t, int32_t, const CString& s) { numericOf(f, t).SETTER(s); }}
// The sub-format options ignore the value type: a date option given with a number type changes the
// date format all the same, without an error.
#define SUB_NUMBER(NAME, GETTER, SETTER)                                                                              \
    {NAME, OptionKind::Number, [](RDFieldFormat& f, int32_t, int32_t n, const CString&) { f.GETTER().SETTER(n); }}
#define SUB_TEXT(NAME, GETTER, SETTER)                                                                                \
    {NAME, OptionKind::Text, [](RDFieldFormat& f, int32_t, int32_t, const CString& s) { f.GETTER().SETTER(s); }}

// "Alignment" has no row because it is an argument of the formatting call and not a part of the
// format; applyOptions handles it itself. The names are compared with case, and a new option needs
// no more than a row here.
const FormatOption formatOptions[] = {
    NUMERIC_NUMBER("DecimalPlaces", setDecimalPlaces, uint16_t),
    NUMERIC_NUMBER("RoundingType", setRoundingType, int32_t),
    NUMERIC_NUMBER("NegativeType", setNegativeType, int32_t),
    NUMERIC_NUMBER("DisplayReverseSign", setDisplayReverseSign, uint16_t),
    NUMERIC_NUMBER("ThousandsSeparators", setUseThousandsSeparators, uint16_t),
    NUMERIC_NUMBER("UseLeadingZero", setUseLeadingZero, uint16_t),
    NUMERIC_NUMBER("CurrencySymbolType", setCurrencySymbolType, int32_t),
    NUMERIC_NUMBER("UseOneSymbolPerPage", setUseOneSymbolPerPage, uint16_t),
    NUMERIC_NUMBER("CurrencyPositionType", setCurrencyPositionType, int32_t),
    NUMERIC_NUMBER("AllowFieldClipping", setAllowFieldClipping, uint16_t),
    NUMERIC_TEXT("ThousandSymbol", setThousandSymbol),
    NUMERIC_TEXT("DecimalSymbol", setDecimalSymbol),
    NUMERIC_TEXT("CurrencySymbol", setCurrencySymbol),
    NUMERIC_TEXT("ZeroValueString", setZeroValueString),
    NUMERIC_TEXT("PrefixText", setExtraTextA),
    NUMERIC_TEXT("SuffixText", setExtraTextB),
    SUB_NUMBER("BooleanOutputType", getBooleanFormat, setOutputType),
    SUB_NUMBER("DateOrder", getDateFormat, setDateOrder),
    SUB_NUMBER("YearType", getDateFormat, setYearType),
    SUB_NUMBER("MonthType", getDateFormat, setMonthType),
    SUB_NUMBER("DayType", getDateFormat, setDayType),
    SUB_TEXT("DateFirstSeparator", getDateFormat, setFirstSeparator),
    SUB_TEXT("DateSecondSeparator", getDateFormat, setSecondSeparator),
    SUB_NUMBER("LeadingDayType", getDateFormat, setDayOfWeekType),
    SUB_NUMBER("LeadingDayPosition", getDateFormat, setDayOfWeekPosition),
    SUB_TEXT("LeadingDaySeparator", getDateFormat, setDayOfWeekSeparator),
    SUB_NUMBER("DayOfWeekEnclosure", getDateFormat, setDayOfWeekEnclosure),
    SUB_NUMBER("DateEraType", getDateFormat, setEraType),
    SUB_NUMBER("DateCalendarType", getDateFormat, setCalendarType),
    SUB_TEXT("DatePrefixSeparator", getDateFormat, setPrefixSeparator),
    SUB_TEXT("DateSuffixSeparator", getDateFormat, setSuffixSeparator),
    SUB_NUMBER("TimeBase", getTimeFormat, setTimeBase),
    SUB_NUMBER("AmPmType", getTimeFormat, setAmPmType),
    SUB_NUMBER("HourType", getTimeFormat, setHourType),
    SUB_NUMBER("MinuteType", getTimeFormat, setMinuteType),
    SUB_NUMBER("SecondType", getTimeFormat, setSecondType),
    SUB_TEXT("AmString", getTimeFormat, setAmString),
    SUB_TEXT("PmString", getTimeFormat, setPmString),
    SUB_TEXT("HourMinuteSeparator", getTimeFormat, setHourMinuteSeparator),
    SUB_TEXT("MinuteSecondSeparator", getTimeFormat, setMinuteSecondSeparator),
    SUB_NUMBER("DateTimeOrder", getDateTimeFormat, setDateTimeOrder),
    SUB_TEXT("DateTimeSeparator", getDateTimeFormat, setDateTimeSeparator),
};

// The formula constants that stand for the currency positions.
const char* const positionNames[] = {"LeadingCurrencyOutsideNegative", "LeadingCurrencyInsideNegative",
                                     "TrailingCurrencyOutsideNegative", "TrailingCurrencyInsideNegative"};

// Returns a pointer into the static table, so nobody frees it; null means that no option has this
// name.
const FormatOption* findOption(const std::string& name)
{
    for (const FormatOption& option : formatOptions)
        if (name == option.name)
            return &option;
    return nullptr;
}

// "NAME=VALUE" onto `format`; the decimal places go first so that the
// rounding, which never keeps more decimals than shown, can follow them.
bool applyOptions(const std::vector<std::string>& settings, int32_t valueType, RDFieldFormat& format,
                  uint32_t& alignment, std::string& problem)
{
    // With "RoundingType=11 DecimalPlaces=0" the first pass sets the decimal places and the second
    // the rounding, although they were written the other way round. Within a pass the words go in
    // order, so of two settings with the same name the later one wins.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::string& setting : settings) {
            // The first '=' splits the word, so the value may itself hold one:
            // "DateFirstSeparator==" sets the separator to "=". An empty value is allowed too, and
            // gives a text option the empty text.
            const size_t equals = setting.find('=');
            const std::string name = setting.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : setting.substr(equals + 1);
            // This stands before the test of the pass, so a word without '=' is already refused in
            // the first round, whatever its name.
            if (equals == std::string::npos) {
                problem = "'" + TerminalSafe(setting) + "' is no OPTION=VALUE";
                return false;
            }
            const bool first = name == "DecimalPlaces";
            // Lets DecimalPlaces through in pass 0 and everything else in pass 1, so that each
            // setting is applied once.
            if ((pass == 0) != first)
                continue;
            int64_t number = 0;
            if (name == "Alignment") {
                if (!wholeNumber(value, number) || number < 0 || number > 4) {
                    problem = "Alignment takes 0 to 4";
                    return false;
                }
                // Goes to the caller's variable, which keeps its earlier value when no Alignment
                // is given.
                alignment = static_cast<uint32_t>(number);
                continue;
            }
            const FormatOption* option = findOption(name);
            if (!option) {
                problem = "unknown option '" + TerminalSafe(name) + "'";
                return false;
            }
            if (option->kind == OptionKind::Number) {
                bool known = wholeNumber(value, number);
                // This one option also takes a name, whose place in positionNames is the number:
                // "TrailingCurrencyInsideNegative" gives 3. The names are tried only when the
                // value did not read as a number.
                for (int32_t i = 0; !known && name == "CurrencyPositionType" && i < 4; ++i) {
                    if (value == positionNames[i]) {
                        number = i;
                        known = true;
                    }
                }
                // The range joins those of signed and unsigned 16-bit numbers, since the setters
                // take different types. It also makes the later cast from 64 to 32 bits lossless.
                if (!known || number < -32768 || number > 65535) {
                    problem = name + " takes a number, not '" + TerminalSafe(value) + "'";
                    return false;
                }
            }
            // For a text option `number` is still 0 here and its setter ignores it; a number
            // option ignores the text in the same way.
            option->set(format, valueType, static_cast<int32_t>(number), CString::FromUtf8(value));
        }
    }
    return true;
}

// The raw value of VALUE: numbers as written (kept in hundredths), dates
// as YYYY-MM-DD, times as HH:MM:SS, date-times as both with a space, and
// "null" for the null date, time or date-time.
bool rawValue(int32_t valueType, const std::string& text, std::vector<uint8_t>& raw, std::string& problem)
{
    // Replaces the whole buffer by a copy of `size` bytes, so `raw` does not depend on the local
    // variables whose addresses are passed in.
    const auto put = [&raw](const void* bytes, size_t size) {
        raw.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    };
    const auto dateOf = [](const std::string& part, uint32_t& day) {
        if (part == "null") {
            // All bits set is the null date; timeOf uses the same word for the null time.
            day = 0xFFFFFFFF;
            return true;
        }
        int year = 0;
        int month = 0;
        int dayOfMonth = 0;
        char end = 0;
        // The trailing %c is there to catch leftovers: "2024-01-15x" fills four fields instead of
        // three and is refused. Leading zeros are not required, so "2024-1-5" reads as well.
        if (std::sscanf(part.c_str(), "%d-%d-%d%c", &year, &month, &dayOfMonth, &end) != 3 || year < 1 ||
            year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
            return false;
        // The casts to 16 bits lose nothing because the ranges were checked first. Those checks
        // look at the day without its month and let 2024-02-30 by, so the length of a month is
        // left to the conversion, whose negative result counts as a refusal.
        const int32_t number = DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month),
                                               static_cast<uint16_t>(dayOfMonth));
        day = static_cast<uint32_t>(number);
        return number >= 0;
    };
    const auto timeOf = [](const std::string& part, uint32_t& seconds) {
        if (part == "null") {
            seconds = 0xFFFFFFFF;
            return true;
        }
        int h = 0;
        int m = 0;
        int s = 0;
        char end = 0;
        // All three parts are needed: "12:30" fills two fields and fails, and so does "24:00:00",
        // because the hours end at 23.
        if (std::sscanf(part.c_str(), "%d:%d:%d%c", &h, &m, &s, &end) != 3 || h < 0 || h > 23 || m < 0 || m > 59 ||
            s < 0 || s > 59)
            return false;
        seconds = static_cast<uint32_t>(TimeToSeconds(static_cast<uint16_t>(h), static_cast<uint16_t>(m),
                                                      static_cast<uint16_t>(s)));
        return true;
    };
    int64_t whole = 0;
    double real = 0;
    switch (valueType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        // Both tables are indexed by the type code in the order int8, uint8, int16, uint16, int32,
        // uint32. The comparison is made in 64 bits, so 4294967295 can be tested without wrapping.
        static const int64_t lowest[] = {-128, 0, -32768, 0, -2147483648LL, 0};
        static const int64_t highest[] = {127, 255, 32767, 65535, 2147483647LL, 4294967295LL};
        if (!wholeNumber(text, whole) || whole < lowest[valueType] || whole > highest[valueType]) {
            problem = "'" + TerminalSafe(text) + "' is no " + nameOfType(valueType);
            return false;
        }
        // Copies the low bytes of the 64-bit number, which come first on a little-endian machine:
        // 300 as int16 is stored as 2C 01. The range check above ensures that the bytes left out
        // carry nothing but the sign.
        put(&whole, valueType <= 1 ? 1 : valueType <= 3 ? 2 : 4);
        return true;
    }
    case 6:
    case 7:
        if (!realNumber(text, real)) {
            problem = "'" + TerminalSafe(text) + "' is no number";
            return false;
        }
        // Number and currency values are kept in hundredths, so 12.5 is stored as the double 1250.
        real *= 100;
        put(&real, 8);
        return true;
    case 8: {
        // Any word other than "true" and "1" gives 0 here, which is why the next test has to
        // refuse unknown words before the value is stored. A boolean takes two bytes.
        const int16_t value = text == "true" || text == "1" ? 1 : 0;
        if (text != "true" && text != "false" && text != "1" && text != "0") {
            problem = "'" + TerminalSafe(text) + "' is no boolean (true, false, 1 or 0)";
            return false;
        }
        put(&value, 2);
        return true;
    }
    case 9:
    case 10: {
        uint32_t word = 0;
        if (!(valueType == 9 ? dateOf(text, word) : timeOf(text, word))) {
            problem = "'" + TerminalSafe(text) + (valueType == 9 ? "' is no date YYYY-MM-DD or null"
                                                                  : "' is no time HH:MM:SS or null");
            return false;
        }
        put(&word, 4);
        return true;
    }
    case 15: {
        // A text without a space has no time part, which then counts as null. So "null" alone
        // gives a null date and a null time, and "2024-01-15" alone is a date with a null time.
        const size_t space = text.find(' ');
        uint32_t words[2] = {};
        if (!dateOf(text.substr(0, space), words[0]) ||
            !timeOf(space == std::string::npos ? "null" : text.substr(space + 1), words[1])) {
            problem = "'" + TerminalSafe(text) + "' is no date-time YYYY-MM-DD HH:MM:SS or null";
            return false;
        }
        // The two words lie side by side, the date first and the time after it, eight bytes in
        // all.
        put(words, 8);
        return true;
    }
    default: {
        const CString wide = CString::FromUtf8(text);
        // Strings and memos are kept as 16-bit units with their terminating zero: "abc" takes (3 +
        // 1) * 2 = 8 bytes, and an empty text still takes 2.
        put(wide.GetString(), (static_cast<size_t>(wide.GetLength()) + 1) * 2);
        return true;
    }
    }
}

// A type that is none is a failure of the command, not of its syntax: an
// operand may be any word.
int unknownType(const std::string& name)
{
    ReportCommandError("unknown value type '%s'", TerminalSafe(name).c_str());
    return 1;
}

// Checks the type first, then the value, then the options, and stops at the first fault. A
// malformed value or option is reported as a usage error, while an unknown type or a failed
// formatting is a plain failure with exit code 1.
int formatValue(const CommandArguments& arguments)
{
    // The module's string table holds the boolean texts.
    const ReportHost host;
    int32_t valueType = 0;
    if (!typeOfName(arguments.operand(0), valueType))
        return unknownType(arguments.operand(0));
    std::vector<uint8_t> raw;
    std::string problem;
    if (!rawValue(valueType, arguments.operand(1), raw, problem))
        return ReportUsageError(problem);
    RDFieldFormat format;
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    // Must come before the defaults and options, which go through `settings` and write into the
    // parts of `format`.
    if (!format.isComplete() || !settings) {
        ReportCommandError("the default field formats cannot be had");
        return 1;
    }
    // The order matters: the defaults fill the format for this type, and the user's options then
    // replace single settings. The other way round the defaults could overwrite the options.
    settings->applyDefaults(format, valueType);
    // The alignment used when the user gives no Alignment option.
    uint32_t alignment = 2;
    // Everything after TYPE and VALUE is an option. The iterator arithmetic needs at least those
    // two operands to be present.
    const std::vector<std::string> options(arguments.operands().begin() + 2, arguments.operands().end());
    if (!applyOptions(options, valueType, format, alignment, problem))
        return ReportUsageError(problem);
    PFFormattedFieldValue value;
    // `value.format` gets an untyped pointer, so nothing but valueType tells it how many bytes to
    // read; `raw` must have been built for that same type. A status other than zero is a failure.
    if (const uint32_t status = value.format(valueType, alignment, 0, raw.data(), format, 1)) {
        ReportCommandError("the value cannot be formatted (%u)", static_cast<unsigned>(status));
        return 1;
    }
    std::printf("%s\n", TerminalSafe(value.getText().ToUtf8()).c_str());
    return 0;
}

// Reads the text into a value buffer and prints that value again, so the output shows how the text
// was understood and not the text itself.
int parseValue(const CommandArguments& arguments)
{
    const ReportHost host;
    int32_t valueType = 0;
    // A memo has a name in the table, but this command turns it down like an unknown type.
    if (!typeOfName(arguments.operand(0), valueType) || valueType == 13)
        return unknownType(arguments.operand(0));
    int64_t form = 0;
    // A wrong FORM is refused before the text is parsed. `form` stays 0 without the option, but is
    // then not used.
    if (arguments.has("--formula") &&
        (!wholeNumber(arguments.value("--formula"), form) || form < 0 || form > 2))
        return ReportUsageError("--formula takes 0, 1 or 2");
    uint16_t valid = 0;
    // The buffer comes as an untyped pointer that must go back to FreeValueBuffer. Holding it with
    // that deleter releases it on every return below, and a null pointer skips the deleter.
    const std::unique_ptr<void, void (*)(void*)> parsed(
        ParseValueTextChecked(valueType, CString::FromUtf8(arguments.operand(1)), &valid), &FreeValueBuffer);
    // Success needs both signs: a buffer, and the flag that the text was valid. A buffer without
    // the flag is refused, and is still released.
    if (!parsed || !valid) {
        ReportCommandError("'%s' is no %s", TerminalSafe(arguments.operand(1)).c_str(), nameOfType(valueType));
        return 1;
    }
    CString text;
    if (arguments.has("--formula")) {
        if (!FormatValueAsFormulaText(valueType, parsed.get(), static_cast<int32_t>(form), text)) {
            ReportCommandError("the value has no formula text");
            return 1;
        }
    } else if (!FormatValueText(valueType, parsed.get(), text, ValueTextFlags::AllDecimals)) {
        ReportCommandError("the value has no text");
        return 1;
    }
    std::printf("%s: %s\n", nameOfType(valueType), TerminalSafe(text.ToUtf8()).c_str());
    return 0;
}

} // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference. The OPTION=VALUE words of `value format` are operands and not options of the command
// line, which is why its option list is empty while `value parse` lists --formula.
const std::vector<HostCommand>& ValueCommands()
{
    static const std::vector<HostCommand> commands = {
        {"value format", "TYPE VALUE [OPTION=VALUE...]", {},
            "A value as a field shows it. TYPE is int8, uint8, int16, uint16, int32, uint32, number, currency, "
            "boolean, date, time, datetime, string or memo; VALUE a number, true or false, YYYY-MM-DD, HH:MM:SS, "
            "YYYY-MM-DD HH:MM:SS or null (a negative number after \"--\"); the type's default format is changed "
            "by its options by name (DecimalPlaces=0, RoundingType=11, CurrencySymbolType=2, "
            "CurrencyPositionType=LeadingCurrencyInsideNegative, YearType=1, DateCalendarType=3, TimeBase=1, "
            "Alignment=3 ...); a calendar the user's locale does not offer is the Gregorian one.",
            &formatValue},
        {"value parse", "TYPE TEXT", {{"--formula", "FORM"}},
            "A text read as a value of TYPE by the default formats, printed in the type's default format with "
            "every decimal, or as formula text (FORM 0 plain literals, 1 conversion functions, 2 Basic syntax).",
            &parseValue},
    };
    return commands;
}
