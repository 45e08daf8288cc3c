// CDate, CTime, CDateTime, the Is... tests, DateSerial and TimeSerial.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/datetime/DateIntervals.h"
#include "formula/functions/datetime/DateTextParser.h"
#include "formula/functions/datetime/DateTimeArguments.h"
#include "formula/functions/datetime/DateTimeBuiltIns.h"
#include "formula/functions/datetime/DateTimeErrors.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/nls/Locale.h"

#include <string_view>

namespace {

// The user's locale, then the locale of the user's language when that is
// another one.
bool parseInUserLocale(std::u16string_view text, ParsedDateText& parsed)
{
    // The second parse is skipped when both lookups give the same locale, since it would fail
    // again. readTextOrDays reads through here; CTime and the Is... tests call ParseDateText with
    // the first locale alone.
    const LCID user = ResolveLocale(LOCALE_USER_DEFAULT);
    if (ParseDateText(text, user, parsed))
        return true;
    const LCID language = ResolveLocale(GetUserDefaultLangID());
    return language != user && ParseDateText(text, language, parsed);
}

// A parsed text without a date part gives 30 December 1899, which stands
// for no date unless the text names that year.
uint32_t dateOfText(std::u16string_view text, const ParsedDateText& parsed)
{
    // "10:30" parses to the zero date and gives a null date, while "30/12/1899" contains "1899"
    // and keeps it. An empty text skips the test and keeps the parsed date.
    if (parsed.date == AutomationDateZero && !text.empty() && text.find(u"1899") == std::u16string_view::npos)
        return FLNullDateTimeWord;
    return ToValueWord(parsed.date);
}

// Held as 32-bit values so that dateFromFields can test the ranges before narrowing to the
// calendar's 16-bit types.
struct DateFields {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
};

// Arguments first to first + count - 1 as whole numbers; false when one is not.
bool readWholeFields(const FLFunctionCall& call, uint16_t first, int32_t* fields, uint16_t count)
{
    // Raises nothing itself, so that each caller can choose its error. `fields` must have room for
    // `count` values; those after the first failure keep what they held.
    for (uint16_t i = 0; i < count; ++i) {
        if (!call.getWholeNumber(static_cast<uint16_t>(first + i), fields[i]))
            return false;
    }
    return true;
}

// 0 with `date` from year, month and day (null for all three 0), else the
// error to raise.
uint32_t dateFromFields(const DateFields& fields, uint32_t& date)
{
    // Tested before the ranges, which would refuse the zeros. Only all three together mean null:
    // 2023, 0, 0 goes on and fails on the month.
    if (fields.year == 0 && fields.month == 0 && fields.day == 0) {
        date = FLNullDateTimeWord;
        return 0;
    }
    if (fields.year < 1 || fields.year > 9999)
        return DateTimeError::YearOutOfRange;
    if (fields.month < 1 || fields.month > 12)
        return DateTimeError::MonthOutOfRange;
    // Year and month are narrowed after their checks, and the month length needs both valid. 2023,
    // 2, 29 fails because that February has 28 days; 2024, 2, 29 passes.
    const auto year = static_cast<int16_t>(fields.year);
    const auto month = static_cast<uint16_t>(fields.month);
    if (fields.day < 1 || fields.day > CalendarMonthLength(year, month))
        return DateTimeError::DayOutOfRange;
    date = static_cast<uint32_t>(DateToDayNumber(year, month, static_cast<uint16_t>(fields.day)));
    return 0;
}

// Gives 0 with `time` in seconds from midnight, else the error to raise. Nothing is carried over:
// 24 hours or 60 seconds is an error here, whereas TimeSerial wraps them. The largest time is
// 23:59:59, 86399.
uint32_t timeFromFields(int32_t hours, int32_t minutes, int32_t seconds, uint32_t& time)
{
    if (hours < 0 || hours > 23)
        return DateTimeError::HourOutOfRange;
    if (minutes < 0 || minutes > 59)
        return DateTimeError::MinutesOutOfRange;
    if (seconds < 0 || seconds > 59)
        return DateTimeError::SecondsOutOfRange;
    time = static_cast<uint32_t>(TimeToSeconds(static_cast<uint16_t>(hours), static_cast<uint16_t>(minutes),
                                               static_cast<uint16_t>(seconds)));
    return 0;
}

// Returns 1 with `date` set, or 0 with the error raised. The result is not yet handed to the call,
// because CDate returns it as a date and CDateTime as a date with a time.
uint16_t dateFromThreeArguments(FLFunctionCall& call, uint32_t& date)
{
    int32_t fields[3] = {};
    if (!readWholeFields(call, 1, fields, 3))
        return call.raiseError(DateTimeError::YearOutOfRange);
    if (const uint32_t error = dateFromFields({fields[0], fields[1], fields[2]}, date))
        return call.raiseError(error);
    return 1;
}

// A number argument read as days from 30 December 1899.
uint32_t readDays(const FLFunctionCall& call, uint16_t k, DateTimePair& value)
{
    double amount = 0;
    if (const uint32_t status = call.getNumber(k, amount))
        return status;
    // Numbers arrive in hundredths: 1.5 is held as 150, and 150 / 100.0 gives one and a half days,
    // which is 31 December 1899 at noon.
    value = DaysToFormulaDateTime(amount / 100.0);
    return 0;
}

// The kinds that readDays can take as days. A Boolean is not among them, so callers refuse it.
bool isNumberKind(uint32_t kind)
{
    return kind == FLEvalKind::Number || kind == FLEvalKind::Currency || kind == FLEvalKind::Integer;
}

// Argument 1 of CDate or CDateTime when it is a text (read by our parser,
// `badText` when it does not read) or a number of days (whose year must be
// 1 to 9999); 1, or 0 with the error raised.
uint16_t readTextOrDays(FLFunctionCall& call, uint32_t badText, uint32_t& date, uint32_t& time)
{
    // Both parts are set even if the caller wants one; CDate drops the time. Each caller passes
    // its own `badText`, so the error names the function's own kind of value.
    const FLEvalValue& argument = call.argument(1);
    if (argument.kind == FLEvalKind::String) {
        const std::u16string_view text = argument.text.view();
        ParsedDateText parsed;
        if (!parseInUserLocale(text, parsed))
            return call.raiseError(badText);
        // The date goes through dateOfText, so a text holding just a time yields a null date
        // together with that time.
        date = dateOfText(text, parsed);
        time = ToValueWord(parsed.time);
        return 1;
    }
    if (!isNumberKind(argument.kind))
        return call.raiseError(FormulaError::BadFormulaCode);
    DateTimePair value;
    if (readDays(call, 1, value))
        return 0;
    // Checked before the parts are passed on, so a number of days outside the years 1 to 9999
    // raises an error and leaves `date` and `time` as the caller set them.
    if (!IsFormulaDate(value.date))
        return call.raiseError(DateTimeError::YearOutOfRange);
    date = ToValueWord(value.date);
    time = ToValueWord(value.time);
    return 1;
}

// Matters for number arguments only, where `time` is treated apart; `date` and `dateTime` take the
// same path.
enum class IsMode { dateTime, time, date };

// Shared body of the three tests. Values of a date or time kind and texts are answered without
// looking at `mode`, so IsDate of a Time value is true. A text is tested by whether it parses, and
// a failed parse gives false, not an error.
uint16_t isDateOrTime(FLFunctionCall& call, IsMode mode)
{
    if (call.getArgumentCount() != 1)
        return call.raiseError(FormulaError::BadFormulaCode);
    const FLEvalValue& argument = call.argument(1);
    switch (argument.kind) {
    case FLEvalKind::Date:
    case FLEvalKind::Time:
    case FLEvalKind::DateTime:
        return call.returnBoolean(true);
    case FLEvalKind::String: {
        ParsedDateText parsed;
        return call.returnBoolean(ParseDateText(argument.text.view(), ResolveLocale(LOCALE_USER_DEFAULT), parsed));
    }
    default:
        break;
    }
    if (!isNumberKind(argument.kind))
        return call.raiseError(FormulaError::BadFormulaCode);
    // Any number of days has a time of day, so the range of its date does not matter and the
    // number is not read.
    if (mode == IsMode::time)
        return call.returnBoolean(true);
    DateTimePair value;
    if (readDays(call, 1, value))
        return 0;
    return call.returnBoolean(IsFormulaDate(value.date));
}

} // namespace

namespace DateTimeBuiltIns {

// Takes year, month and day, or a single value. Three arguments must be an exact calendar date;
// DateSerial is the function that carries excess months and days over.
uint16_t CDate(FLFunctionCall& call)
{
    if (call.getArgumentCount() == 3) {
        uint32_t date = FLNullDateTimeWord;
        return dateFromThreeArguments(call, date) ? call.returnDate(date) : 0;
    }
    if (call.getArgumentCount() != 1)
        return call.raiseError(FormulaError::BadFormulaCode);
    const FLEvalValue& argument = call.argument(1);
    // The date part is taken as it stands, without parsing or a range check.
    if (argument.kind == FLEvalKind::DateTime)
        return call.returnDate(argument.date);
    uint32_t date = FLNullDateTimeWord;
    uint32_t time = FLNullDateTimeWord;
    if (!readTextOrDays(call, DateTimeError::BadDateText, date, time))
        return 0;
    return call.returnDate(date);
}

// Takes hours, minutes and seconds, or a single value whose time part is kept.
uint16_t CTime(FLFunctionCall& call)
{
    if (call.getArgumentCount() == 3) {
        int32_t fields[3] = {};
        if (!readWholeFields(call, 1, fields, 3))
            return call.raiseError(FormulaError::NumericOverflow);
        uint32_t time = FLNullDateTimeWord;
        if (const uint32_t error = timeFromFields(fields[0], fields[1], fields[2], time))
            return call.raiseError(error);
        return call.returnTime(time);
    }
    if (call.getArgumentCount() != 1)
        return call.raiseError(FormulaError::BadFormulaCode);
    const FLEvalValue& argument = call.argument(1);
    if (argument.kind == FLEvalKind::DateTime)
        return call.returnTime(argument.time);
    if (argument.kind == FLEvalKind::String) {
        ParsedDateText parsed;
        if (!ParseDateText(argument.text.view(), ResolveLocale(LOCALE_USER_DEFAULT), parsed))
            return call.raiseError(DateTimeError::BadTimeText);
        // The date part of the text is ignored, so a text with both a date and a time gives its
        // time.
        return call.returnTime(ToValueWord(parsed.time));
    }
    if (!isNumberKind(argument.kind))
        return call.raiseError(FormulaError::BadFormulaCode);
    DateTimePair value;
    if (readDays(call, 1, value))
        return 0;
    // Just the time of day is kept: 0.25 gives 06:00. The date is dropped, so its year is not
    // tested as it is in readTextOrDays.
    return call.returnTime(ToValueWord(value.time));
}

// The argument count selects the form: 2 is a date and a time, 3 a date, 6 all the fields, and 1 a
// single value handled after the switch.
uint16_t CDateTime(FLFunctionCall& call)
{
    switch (call.getArgumentCount()) {
    case 2: {
        uint32_t date = FLNullDateTimeWord;
        uint32_t time = FLNullDateTimeWord;
        // The || stops after a date that cannot be read, so the time is not read and no second
        // error is raised.
        if (call.getDate(1, date) || call.getTime(2, time))
            return 0;
        return call.returnDateTime(date, time);
    }
    case 3: {
        uint32_t date = FLNullDateTimeWord;
        if (!dateFromThreeArguments(call, date))
            return 0;
        // A real date without a time starts at midnight, 0. A null date (0, 0, 0) gets a null
        // time, so that the whole value is null.
        return call.returnDateTime(date, date == FLNullDateTimeWord ? FLNullDateTimeWord : 0);
    }
    case 6: {
        int32_t fields[6] = {};
        if (!readWholeFields(call, 1, fields, 6))
            return call.raiseError(DateTimeError::YearOutOfRange);
        // Must precede the field checks: 0, 0, 0 is a valid midnight for timeFromFields, so six
        // zeros would otherwise not come out as a null value.
        bool allZero = true;
        for (int32_t field : fields)
            allZero = allZero && field == 0;
        if (allZero)
            return call.returnDateTime(FLNullDateTimeWord, FLNullDateTimeWord);
        // The time is checked before the date, which decides the error when both are bad: 2024,
        // 13, 1, 25, 0, 0 reports the hour, not the month.
        uint32_t time = FLNullDateTimeWord;
        if (const uint32_t error = timeFromFields(fields[3], fields[4], fields[5], time))
            return call.raiseError(error);
        // dateFromFields would take 0, 0, 0 as a null date, and 0, 0, 0, 10, 30, 0 would become a
        // time without a date. Refusing year 0 first prevents that.
        if (fields[0] == 0)
            return call.raiseError(DateTimeError::YearOutOfRange);
        uint32_t date = FLNullDateTimeWord;
        if (const uint32_t error = dateFromFields({fields[0], fields[1], fields[2]}, date))
            return call.raiseError(error);
        return call.returnDateTime(date, time);
    }
    case 1:
        break;
    default:
        return call.raiseError(FormulaError::BadFormulaCode);
    }
    const FLEvalValue& argument = call.argument(1);
    // The same rule as for three arguments: midnight for a date, null for a null date.
    if (argument.kind == FLEvalKind::Date)
        return call.returnDateTime(argument.date, argument.date == FLNullDateTimeWord ? FLNullDateTimeWord : 0);
    uint32_t date = FLNullDateTimeWord;
    uint32_t time = FLNullDateTimeWord;
    if (!readTextOrDays(call, DateTimeError::BadDateTimeText, date, time))
        return 0;
    return call.returnDateTime(date, time);
}

uint16_t IsDate(FLFunctionCall& call)
{
    return isDateOrTime(call, IsMode::date);
}

uint16_t IsTime(FLFunctionCall& call)
{
    return isDateOrTime(call, IsMode::time);
}

uint16_t IsDateTime(FLFunctionCall& call)
{
    return isDateOrTime(call, IsMode::dateTime);
}

// Starts at 1 January of the year and adds month - 1 months, then day - 1 days, so values outside
// the usual ranges carry over. 2024, 14, 0 goes to 1 February 2025 and then one day back, to 31
// January 2025.
uint16_t DateSerial(FLFunctionCall& call)
{
    if (call.getArgumentCount() != 3)
        return call.raiseError(FormulaError::BadFormulaCode);
    int64_t parts[3] = {};
    for (uint16_t k = 1; k <= 3; ++k) {
        if (ReadIntegerPart(call, k, parts[k - 1]))
            return 0;
    }
    // The year does not carry over; it must be in range before the cast to 16 bits.
    if (parts[0] < 1 || parts[0] > 9999)
        return call.raiseError(DateTimeError::YearOutOfRange);
    int32_t date = DateToDayNumber(static_cast<int16_t>(parts[0]), 1, 1);
    // Months go first, while the day is still the 1st, which every month has, so nothing is
    // clipped. The month step must itself stay within the years 1 to 9999, whatever the days would
    // do afterwards.
    if (!AddDateIntervalToDay(DateInterval::Month, parts[1] - 1, date))
        return call.raiseArgumentOutOfRange(u"DateSerial", 2);
    if (!AddDateIntervalToDay(DateInterval::Day, parts[2] - 1, date))
        return call.raiseArgumentOutOfRange(u"DateSerial", 3);
    return call.returnDate(static_cast<uint32_t>(date));
}

// Adds the three counts in turn to midnight, wrapping at each step. 25, -30, 0 goes to 01:00 and
// then to 00:30; negative counts are allowed.
uint16_t TimeSerial(FLFunctionCall& call)
{
    if (call.getArgumentCount() != 3)
        return call.raiseError(FormulaError::BadFormulaCode);
    constexpr DateInterval units[3] = {DateInterval::Hour, DateInterval::Minute, DateInterval::Second};
    // A date of -1 marks the date as absent, which makes AddDateInterval wrap within one day
    // instead of carrying into a date.
    DateTimePair value{-1, 0};
    for (uint16_t k = 1; k <= 3; ++k) {
        int64_t count = 0;
        if (ReadIntegerPart(call, k, count))
            return 0;
        // Without a date the addition only wraps the time; it cannot fail.
        (void)AddDateInterval(units[k - 1], count, value);
    }
    return call.returnTime(ToValueWord(value.time));
}

} // namespace DateTimeBuiltIns
