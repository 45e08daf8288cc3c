// Constant Date, Time and DateTime calls folded into constants, and the
// calls that are left alone.
#include "formula/tree/ConstantDateTimeCalls.h"

#include "foundation/calendar/DayNumbers.h"
#include "tests/formula/tree/ParseTreeBuilding.h"
#include "tests/support/DateDayNumbers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace treetest;

// Picks the folding function a row goes through. The two OfParts entries accept only separate
// parts; they refuse the single number or text that Date and Time also fold.
enum class Function { Date, Time, DateTime, DateOfParts, TimeOfParts };

bool fold(Function function, FLParseTreeNode& call)
{
    switch (function) {
    case Function::Date:
        return FoldConstantDateCall(call);
    case Function::Time:
        return FoldConstantTimeCall(call);
    case Function::DateTime:
        return FoldConstantDateTimeCall(call);
    case Function::DateOfParts:
        return FoldConstantDateCallOfParts(call);
    case Function::TimeOfParts:
        return FoldConstantTimeCallOfParts(call);
    }
    // Reached only by a value outside the enum, since each of the five cases returns.
    return false;
}

FLNodePtr dateNode(int16_t year, uint16_t month, uint16_t day)
{
    FLNodePtr node;
    // The node holds a day number, not year, month and day. The flag true makes it a date, where
    // timeNode passes false.
    EXPECT_EQ(FLParseTreeNode::makeDateOrTime(static_cast<uint32_t>(DateToDayNumber(year, month, day)), true, 0, 1, node), 0u);
    return node;
}

// Seconds count from midnight, so 61 is 00:01:01.
FLNodePtr timeNode(uint32_t seconds)
{
    FLNodePtr node;
    EXPECT_EQ(FLParseTreeNode::makeDateOrTime(seconds, false, 0, 1, node), 0u);
    return node;
}

// Unlike dateNode, this takes a finished date word, as dateWordOf gives it, and seconds since
// midnight.
FLNodePtr dateTimeNode(uint32_t date, uint32_t time)
{
    FLNodePtr node;
    EXPECT_EQ(FLParseTreeNode::makeDateTime(date, time, 0, 1, node), 0u);
    return node;
}

// The date word of a constant that holds no date, as Date(0, 0, 0) or a text with only a time
// gives it. The call still folds, so this is a result and not a refusal.
constexpr uint32_t NoDate = 0xFFFFFFFF;
// The kind a call keeps when it is left alone.
constexpr uint32_t LeftAlone = NK_Call;

// One call and what must become of it. When kind is LeftAlone, the two words are not looked at.
struct FoldCase {
    const char* what;
    Function function;
    // Makes the arguments when the row runs. A node has one owner and is moved into its call,
    // which a const table could not allow if it held the nodes itself.
    std::function<std::vector<FLNodePtr>()> arguments;
    uint32_t kind;
    // The day number of a date or date-time, or the seconds since midnight of a time.
    uint32_t word0;
    // The seconds since midnight of a date-time; other kinds leave it at 0.
    uint32_t word1;
};

// A single number counts days from 30 December 1899, rounded down, and its fraction is the time of
// day: 1.75 is 31 December, -0.5 is 29 December, and Time(2.25) is a quarter of a day, 6 x 3600
// seconds. Separate parts must be whole and form a real date or time, so 29 February 2023, hour 24
// and minute 60 are refused. DateTime folds one, two, three or six arguments, but not four, and
// not a time placed before a date.
const FoldCase foldCases[] = {
    {"Date(2024, 2, 29)", Function::Date, [] { return nodes(numberNode(2024), numberNode(2), numberNode(29)); }, NK_DateConst, dateWordOf(2024, 2, 29), 0},
    {"Date(2023, 2, 29)", Function::Date, [] { return nodes(numberNode(2023), numberNode(2), numberNode(29)); }, LeftAlone, 0, 0},
    {"Date(0, 0, 0)", Function::Date, [] { return nodes(numberNode(0), numberNode(0), numberNode(0)); }, NK_DateConst, NoDate, 0},
    {"Date(0, 0, 1)", Function::Date, [] { return nodes(numberNode(0), numberNode(0), numberNode(1)); }, LeftAlone, 0, 0},
    {"Date(10000, 1, 1)", Function::Date, [] { return nodes(numberNode(10000), numberNode(1), numberNode(1)); }, LeftAlone, 0, 0},
    {"Date(2024, 13, 1)", Function::Date, [] { return nodes(numberNode(2024), numberNode(13), numberNode(1)); }, LeftAlone, 0, 0},
    {"Date(2024.5, 1, 1)", Function::Date, [] { return nodes(numberNode(2024.5), numberNode(1), numberNode(1)); }, LeftAlone, 0, 0},
    {"Date(2024, 1)", Function::Date, [] { return nodes(numberNode(2024), numberNode(1)); }, LeftAlone, 0, 0},
    {"Date(45000)", Function::Date, [] { return nodes(numberNode(45000)); }, NK_DateConst, 2415018 + 45000, 0},
    {"Date(1.75)", Function::Date, [] { return nodes(numberNode(1.75)); }, NK_DateConst, dateWordOf(1899, 12, 31), 0},
    {"Date(-0.5)", Function::Date, [] { return nodes(numberNode(-0.5)); }, NK_DateConst, dateWordOf(1899, 12, 29), 0},
    {"Date(1e9)", Function::Date, [] { return nodes(numberNode(1e9)); }, LeftAlone, 0, 0},
    {"Date(date-time)", Function::Date, [] { return nodes(dateTimeNode(dateWordOf(2001, 9, 9), 100)); }, NK_DateConst, dateWordOf(2001, 9, 9), 0},
    {"Date(\"2024-03-05\")", Function::Date, [] { return nodes(stringNode(u"2024-03-05")); }, NK_DateConst, dateWordOf(2024, 3, 5), 0},
    {"Date(\"10:30\")", Function::Date, [] { return nodes(stringNode(u"10:30")); }, NK_DateConst, NoDate, 0},
    {"Date(\"12/30/1899\")", Function::Date, [] { return nodes(stringNode(u"12/30/1899")); }, NK_DateConst, dateWordOf(1899, 12, 30), 0},
    {"Date(\"someday\")", Function::Date, [] { return nodes(stringNode(u"someday")); }, LeftAlone, 0, 0},
    {"Date(true)", Function::Date, [] { FLNodePtr n; EXPECT_EQ(FLParseTreeNode::makeBoolean(1, 0, 1, n), 0u); return nodes(std::move(n)); }, LeftAlone, 0, 0},
    {"Date()", Function::Date, [] { return std::vector<FLNodePtr>(); }, LeftAlone, 0, 0},
    {"Time(13, 5, 9)", Function::Time, [] { return nodes(numberNode(13), numberNode(5), numberNode(9)); }, NK_TimeConst, 13 * 3600 + 5 * 60 + 9, 0},
    {"Time(24, 0, 0)", Function::Time, [] { return nodes(numberNode(24), numberNode(0), numberNode(0)); }, LeftAlone, 0, 0},
    {"Time(0, 60, 0)", Function::Time, [] { return nodes(numberNode(0), numberNode(60), numberNode(0)); }, LeftAlone, 0, 0},
    {"Time(0, -1, 0)", Function::Time, [] { return nodes(numberNode(0), numberNode(-1), numberNode(0)); }, LeftAlone, 0, 0},
    {"Time(2.25)", Function::Time, [] { return nodes(numberNode(2.25)); }, NK_TimeConst, 6 * 3600, 0},
    {"Time(date-time)", Function::Time, [] { return nodes(dateTimeNode(dateWordOf(2001, 9, 9), 100)); }, NK_TimeConst, 100, 0},
    {"Time(\"2:30 PM\")", Function::Time, [] { return nodes(stringNode(u"2:30 PM")); }, NK_TimeConst, 14 * 3600 + 30 * 60, 0},
    {"DateTime(45000.5)", Function::DateTime, [] { return nodes(numberNode(45000.5)); }, NK_DateTimeConst, 2415018 + 45000, 43200},
    {"DateTime(\"2024-03-05 10:30:15\")", Function::DateTime, [] { return nodes(stringNode(u"2024-03-05 10:30:15")); }, NK_DateTimeConst, dateWordOf(2024, 3, 5), 10 * 3600 + 30 * 60 + 15},
    {"DateTime(date)", Function::DateTime, [] { return nodes(dateNode(2020, 1, 2)); }, NK_DateTimeConst, dateWordOf(2020, 1, 2), 0},
    {"DateTime(date, time)", Function::DateTime, [] { return nodes(dateNode(2020, 1, 2), timeNode(61)); }, NK_DateTimeConst, dateWordOf(2020, 1, 2), 61},
    {"DateTime(time, date)", Function::DateTime, [] { return nodes(timeNode(61), dateNode(2020, 1, 2)); }, LeftAlone, 0, 0},
    {"DateTime(2020, 1, 2)", Function::DateTime, [] { return nodes(numberNode(2020), numberNode(1), numberNode(2)); }, NK_DateTimeConst, dateWordOf(2020, 1, 2), 0},
    {"DateTime(2020, 1, 2, 3, 4, 5)", Function::DateTime, [] { return nodes(numberNode(2020), numberNode(1), numberNode(2), numberNode(3), numberNode(4), numberNode(5)); }, NK_DateTimeConst, dateWordOf(2020, 1, 2), 3 * 3600 + 4 * 60 + 5},
    {"DateTime(2020, 1, 2, 3, 4, 60)", Function::DateTime, [] { return nodes(numberNode(2020), numberNode(1), numberNode(2), numberNode(3), numberNode(4), numberNode(60)); }, LeftAlone, 0, 0},
    {"DateTime(2020, 1, 2, 3)", Function::DateTime, [] { return nodes(numberNode(2020), numberNode(1), numberNode(2), numberNode(3)); }, LeftAlone, 0, 0},
    {"Date parts alone refuse one argument", Function::DateOfParts, [] { return nodes(numberNode(45000)); }, LeftAlone, 0, 0},
    {"Date parts alone", Function::DateOfParts, [] { return nodes(numberNode(1582), numberNode(10), numberNode(15)); }, NK_DateConst, dateWordOf(1582, 10, 15), 0},
    {"Time parts alone refuse a text", Function::TimeOfParts, [] { return nodes(stringNode(u"10:00")); }, LeftAlone, 0, 0},
    {"Time parts alone", Function::TimeOfParts, [] { return nodes(numberNode(23), numberNode(59), numberNode(59)); }, NK_TimeConst, 86399, 0},
};

// Folding works in place: the call node itself becomes the constant, so the same pointer is
// checked after either outcome.
TEST(ConstantDateTimeCallsTest, ConstantCallsFoldAndOthersAreLeftAlone)
{
    for (const FoldCase& c : foldCases) {
        // Set before the arguments are made, so a check that fails inside a maker also names its
        // row.
        SCOPED_TRACE(c.what);
        FLNodePtr call = callOf(c.arguments());
        const bool folded = fold(c.function, *call);
        // The returned flag has to agree with what happened to the node, whose kind is checked
        // next.
        EXPECT_EQ(folded, c.kind != LeftAlone);
        EXPECT_EQ(call->getKind(), c.kind);
        // Start and end are checked for both outcomes, because a constant keeps the span of the
        // call it replaces.
        EXPECT_EQ(call->getStart(), 0u);
        EXPECT_EQ(call->getEnd(), 20u);
        // A refused call must still have its name as first child. It holds no constant whose words
        // could be compared, so the row ends here.
        if (!folded) {
            EXPECT_NE(call->getFirst(), nullptr) << "the call keeps its function name";
            continue;
        }
        // A constant is a leaf, so the name and the arguments must be gone after the fold.
        EXPECT_EQ(call->getFirst(), nullptr);
        EXPECT_EQ(call->getSecond(), nullptr);
        EXPECT_EQ(call->getWord(0), c.word0);
        // Only a date-time uses the second word, so it is compared for that kind alone.
        if (c.kind == NK_DateTimeConst) {
            EXPECT_EQ(call->getWord(1), c.word1);
            EXPECT_EQ(call->getValueType(), FLType::DateTime);
        }
    }
}

// An addition handed to the Date folding has to come back refused and with its kind unchanged.
TEST(ConstantDateTimeCallsTest, OnlyCallsAreFolded)
{
    FLNodePtr notCall = inner(NK_Add, numberNode(2020), numberNode(1));
    EXPECT_FALSE(FoldConstantDateCall(*notCall));
    EXPECT_EQ(notCall->getKind(), NK_Add);
}

} // namespace
