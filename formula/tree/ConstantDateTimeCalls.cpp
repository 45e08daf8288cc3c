/*
 * Replaces calls that build a date, a time or a date-time from constants by the constant itself,
 * in place on the call's node. Each public function splits the argument list, picks a form by the
 * number and kinds of the arguments, computes the value and turns the node into a constant as its
 * last step. False therefore means that the call is unchanged and stays a call. Dates are held as
 * day numbers and times as seconds; a date-time constant keeps the date in word 0 and the time in
 * word 1.
 */
#include "formula/tree/ConstantDateTimeCalls.h"

#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeLists.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/com/OleDates.h"
#include "platform/com/VariantText.h"

#include <array>

namespace {

// 30 December 1899, the day that numbers of days count from.
constexpr int32_t DayZero = 2415018;
// Stands for "no date" in a date word. It comes from the parts 0, 0, 0 and from a text that names
// no day.
constexpr uint32_t NoDate = 0xFFFFFFFF;
// The longest form has six: year, month, day, hour, minute, second.
constexpr size_t MostArguments = 6;

struct Arguments {
    std::array<FLParseTreeNode*, MostArguments> items{};
    uint32_t count = 0;
};

bool readArguments(FLParseTreeNode& call, Arguments& arguments)
{
    if (call.getKind() != NK_Call)
        return false;
    arguments.count = CountListItems(call.getSecond());
    // The count is checked before the split because `items` has room for six; a longer list is not
    // folded.
    return arguments.count <= MostArguments && SplitList(call.getSecond(), arguments.items);
}

bool isKind(const FLParseTreeNode* node, uint32_t kind)
{
    return node && node->getKind() == kind;
}

bool readDays(const FLParseTreeNode* node, double& days)
{
    if (isKind(node, NK_NumberConst)) {
        // A number constant is stored as a hundredfold, so a stored 150 means 1.5 days. An integer
        // constant below holds its value unscaled.
        days = node->getNumber() / 100.0;
        return true;
    }
    if (isKind(node, NK_IntegerConst)) {
        // The word is unsigned, so the cast restores the sign of a negative count of days.
        days = static_cast<int32_t>(node->getWord());
        return true;
    }
    return false;
}

bool validYear(int32_t dayNumber)
{
    const int16_t year = DatePartsOf(dayNumber).year;
    return year >= 1 && year <= 9999;
}

// The date and time that many days after day zero.
DateTimePair afterDayZero(double days)
{
    DateTimePair result;
    const DateTimePair zero{DayZero, 0};
    AddDaysToDateTime(result, zero, days);
    return result;
}

bool readWholeNumbers(const Arguments& arguments, size_t first, size_t count, int32_t* numbers)
{
    for (size_t i = 0; i < count; ++i) {
        // A single argument that is not a whole constant stops the fold; `numbers` may then be
        // partly filled and must not be used.
        if (!ReadWholeNumberConstant(arguments.items[first + i], numbers[i]))
            return false;
    }
    return true;
}

// Year, month and day under the Date rules: all three 0 is no date.
bool dateOfParts(const int32_t* parts, uint32_t& date)
{
    const int32_t year = parts[0];
    const int32_t month = parts[1];
    const int32_t day = parts[2];
    // This must come before the range test, which would refuse a year of 0.
    if (year == 0 && month == 0 && day == 0) {
        date = NoDate;
        return true;
    }
    // The month is tested before its length is looked up, so the lookup sees months 1 to 12. For
    // 2023, 2, 29 the length is 28, and the call is not folded; with 2024 it is.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > CalendarMonthLength(static_cast<int16_t>(year), static_cast<uint16_t>(month)))
        return false;
    date = static_cast<uint32_t>(
        DateToDayNumber(static_cast<int16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day)));
    return true;
}

bool timeOfParts(const int32_t* parts, uint32_t& time)
{
    for (int i = 0; i < 3; ++i) {
        // The hour has the tighter limit: 23, 59, 59 passes, while 24, 0, 0 does not.
        if (parts[i] < 0 || parts[i] > 59 || (i == 0 && parts[i] > 23))
            return false;
    }
    time = static_cast<uint32_t>(
        TimeToSeconds(static_cast<uint16_t>(parts[0]), static_cast<uint16_t>(parts[1]), static_cast<uint16_t>(parts[2])));
    return true;
}

// A text read as the user's locale writes a date, a time or both.
bool readText(const FLParseTreeNode* node, SYSTEMTIME& parts)
{
    if (!isKind(node, NK_StringConst))
        return false;
    DATE value = 0;
    // `parts` is filled only when both steps succeed, so callers must check the result before they
    // read it.
    return SUCCEEDED(ParseDateText(node->getText().view(), value)) && VariantTimeToSystemTime(value, &parts);
}

uint32_t dateOfText(const FLParseTreeNode& node, const SYSTEMTIME& parts)
{
    // A text with just a time, such as "10:30", reads as OLE day zero, 30 December 1899. It counts
    // as that day only if "1899" is written in the text; otherwise there is no date.
    const bool dayZero = parts.wYear == 1899 && parts.wMonth == 12 && parts.wDay == 30;
    if (dayZero && node.getText().Find(u"1899") < 0)
        return NoDate;
    return static_cast<uint32_t>(DateToDayNumber(static_cast<int16_t>(parts.wYear), parts.wMonth, parts.wDay));
}

uint32_t timeOfText(const SYSTEMTIME& parts)
{
    return static_cast<uint32_t>(TimeToSeconds(parts.wHour, parts.wMinute, parts.wSecond));
}

void becomeDate(FLParseTreeNode& call, uint32_t date)
{
    // The node changes kind first and then receives its value. `date` is passed by value, since
    // the argument it may have come from is gone after this call.
    call.becomeConstant(NK_DateConst, FLType::Date);
    call.setWord(date);
}

void becomeTime(FLParseTreeNode& call, uint32_t time)
{
    call.becomeConstant(NK_TimeConst, FLType::Time);
    call.setWord(time);
}

void becomeDateTime(FLParseTreeNode& call, uint32_t date, uint32_t time)
{
    call.becomeConstant(NK_DateTimeConst, FLType::DateTime);
    // The word order must match `dateTimeWord` in the folds below, which read date-time constants
    // back by it.
    call.setWord(date, 0);
    call.setWord(time, 1);
}

bool foldDateOfParts(FLParseTreeNode& call, const Arguments& arguments)
{
    int32_t parts[3];
    uint32_t date = 0;
    // The tests run left to right: the count guards the reads of items 0 to 2, and `parts` is
    // complete before it is judged.
    if (arguments.count != 3 || !readWholeNumbers(arguments, 0, 3, parts) || !dateOfParts(parts, date))
        return false;
    becomeDate(call, date);
    return true;
}

bool foldTimeOfParts(FLParseTreeNode& call, const Arguments& arguments)
{
    int32_t parts[3];
    uint32_t time = 0;
    if (arguments.count != 3 || !readWholeNumbers(arguments, 0, 3, parts) || !timeOfParts(parts, time))
        return false;
    becomeTime(call, time);
    return true;
}

// What Date and Time differ in: their three-argument form, the value
// that a number of days gives (false when it is out of range), which word
// of a date-time constant they take, the value of a text, and the constant
// they become.
struct OneValueFold {
    // Plain function pointers suffice, because the lambdas put here capture nothing.
    bool (*ofParts)(FLParseTreeNode& call, const Arguments& arguments);
    bool (*ofDays)(double days, uint32_t& value);
    int dateTimeWord;
    uint32_t (*ofText)(const FLParseTreeNode& text, const SYSTEMTIME& parts);
    void (*become)(FLParseTreeNode& call, uint32_t value);
};

bool foldOneValue(FLParseTreeNode& call, const OneValueFold& fold)
{
    Arguments arguments;
    if (!readArguments(call, arguments))
        return false;
    // Three arguments are always parts and are settled here, whether or not they fold.
    if (arguments.count == 3)
        return fold.ofParts(call, arguments);
    if (arguments.count != 1)
        return false;
    // Each value is read before the call becomes a constant, which frees
    // the argument.
    const FLParseTreeNode* argument = arguments.items[0];
    uint32_t value = 0;
    double days = 0;
    // Left unset; `readText` fills it before the branch that uses it.
    SYSTEMTIME parts;
    if (readDays(argument, days)) {
        if (!fold.ofDays(days, value))
            return false;
    } else if (isKind(argument, NK_DateTimeConst)) {
        // For a date-time constant, Date takes word 0 and Time word 1. A lone date or time
        // constant matches no branch and leaves the call as it is.
        value = argument->getWord(fold.dateTimeWord);
    } else if (readText(argument, parts)) {
        value = fold.ofText(*argument, parts);
    } else {
        return false;
    }
    fold.become(call, value);
    return true;
}

} // namespace

bool FoldConstantDateCallOfParts(FLParseTreeNode& call)
{
    Arguments arguments;
    // Only the three-argument form folds here; a call with one argument stays a call even when
    // that argument is constant.
    return readArguments(call, arguments) && foldDateOfParts(call, arguments);
}

bool FoldConstantTimeCallOfParts(FLParseTreeNode& call)
{
    Arguments arguments;
    return readArguments(call, arguments) && foldTimeOfParts(call, arguments);
}

bool FoldConstantDateCall(FLParseTreeNode& call)
{
    const OneValueFold date = {
        foldDateOfParts,
        [](double days, uint32_t& value) {
            const DateTimePair moment = afterDayZero(days);
            // The value is written even when the year is out of range; the caller then drops it.
            // The fraction is ignored: 1.5 days gives 31 December 1899.
            value = static_cast<uint32_t>(moment.date);
            return validYear(moment.date);
        },
        0,
        dateOfText,
        becomeDate,
    };
    return foldOneValue(call, date);
}

bool FoldConstantTimeCall(FLParseTreeNode& call)
{
    const OneValueFold time = {
        foldTimeOfParts,
        [](double days, uint32_t& value) {
            // The whole days are dropped and the time of day stays, so 1.5 gives noon. The year
            // does not matter here, so it is not checked.
            value = static_cast<uint32_t>(afterDayZero(days).time);
            return true;
        },
        1,
        [](const FLParseTreeNode&, const SYSTEMTIME& parts) { return timeOfText(parts); },
        becomeTime,
    };
    return foldOneValue(call, time);
}

bool FoldConstantDateTimeCall(FLParseTreeNode& call)
{
    Arguments arguments;
    if (!readArguments(call, arguments))
        return false;
    const FLParseTreeNode* first = arguments.items[0];
    if (arguments.count == 1) {
        double days = 0;
        SYSTEMTIME parts;
        if (readDays(first, days)) {
            // Both halves come from one addition, so a fraction that moves the moment to another
            // day moves the date with it.
            const DateTimePair moment = afterDayZero(days);
            if (!validYear(moment.date))
                return false;
            becomeDateTime(call, static_cast<uint32_t>(moment.date), static_cast<uint32_t>(moment.time));
            return true;
        }
        if (readText(first, parts)) {
            const uint32_t date =
                static_cast<uint32_t>(DateToDayNumber(static_cast<int16_t>(parts.wYear), parts.wMonth, parts.wDay));
            becomeDateTime(call, date, timeOfText(parts));
            return true;
        }
        if (isKind(first, NK_DateConst)) {
            // A date alone becomes midnight of that day.
            becomeDateTime(call, first->getWord(), 0);
            return true;
        }
        return false;
    }
    if (arguments.count == 2) {
        const FLParseTreeNode* second = arguments.items[1];
        // Two arguments fold in this order only: a date constant, then a time constant. Both words
        // are read as arguments of the next call, before the node lets go of its list.
        if (!isKind(first, NK_DateConst) || !isKind(second, NK_TimeConst))
            return false;
        becomeDateTime(call, first->getWord(), second->getWord());
        return true;
    }
    if (arguments.count != 3 && arguments.count != 6)
        return false;
    int32_t parts[6] = {0, 0, 0, 0, 0, 0};
    uint32_t date = 0;
    uint32_t time = 0;
    if (!readWholeNumbers(arguments, 0, arguments.count, parts) || !dateOfParts(parts, date))
        return false;
    // `parts + 3` points at hour, minute and second. With three arguments this test is skipped and
    // the time stays 0, midnight; with 2024, 2, 29, 13, 5, 0 it is 13 x 3600 + 5 x 60 = 47100.
    if (arguments.count == 6 && !timeOfParts(parts + 3, time))
        return false;
    becomeDateTime(call, date, time);
    return true;
}
