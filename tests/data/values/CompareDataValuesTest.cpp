// The one comparison of typed values: every type with nulls both ways, the
// group conditions of booleans, dates, times and date-times, not-a-number
// kept last in both directions through a whole sort, the periods of dates
// against an independent calendar, and the number form of summaries.
#include "data/values/CompareDataValues.h"

#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DayNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The bytes of one value of any type, as a record holds them.
struct CompareTestValue {
    // Zeroed, so the bytes behind a short value are defined and an empty text reads as a
    // terminator.
    uint8_t bytes[16] = {};
    std::u16string text;
    bool isNull = true;
    // A null value is a null pointer, not a marker in the bytes. An empty text falls back to the
    // zeroed bytes, which read as an empty string. The result points into this object, so it must
    // not be used after the object is moved or destroyed.
    const void* pointer() const { return isNull ? nullptr : (text.empty() ? static_cast<const void*>(bytes) : text.c_str()); }
};

// Copies the value as it lies in memory, so T must have the width that the compared type reads;
// callers name it explicitly for that reason. compareTestOf<uint8_t>(200) fills one byte, and a
// plain 200 would fill the four bytes of an int.
template <typename T> CompareTestValue compareTestOf(T value)
{
    CompareTestValue made;
    made.isNull = false;
    std::memcpy(made.bytes, &value, sizeof value);
    return made;
}

CompareTestValue compareTestText(const char16_t* text)
{
    CompareTestValue made;
    made.isNull = false;
    made.text = text;
    return made;
}

// The date takes the first four bytes and the time, in seconds, the next four.
CompareTestValue compareTestMoment(int32_t date, int32_t time)
{
    CompareTestValue made;
    made.isNull = false;
    std::memcpy(made.bytes, &date, 4);
    std::memcpy(made.bytes + 4, &time, 4);
    return made;
}

// Passes no string routine and a context of 0, so texts are compared by whatever CompareDataValues
// uses without one. The pointers are taken afresh for each call, which keeps them valid for values
// held in vectors.
int16_t compareTestRun(const CompareTestValue& a, const CompareTestValue& b, int32_t type, int32_t condition = 0,
    int32_t descending = 0)
{
    return CompareDataValues(a.pointer(), b.pointer(), type, condition, descending, nullptr, 0);
}

TEST(CompareDataValues, EveryTypeOrdersItsValuesAndNullsFirstAscendingLastDescending)
{
    const int32_t day = DateToDayNumber(2004, 6, 15);
    // The pairs are chosen so that a wrong width or sign shows. The byte 0xC8 is -56 when signed
    // and 200 when unsigned, so it is the low value of one row and the high value of the next.
    // 4000000000 read as a signed 32-bit number would be negative and fall below 7. The difference
    // between -30000 and 30000 does not fit into 16 bits.
    const struct {
        const char* what;
        int32_t type;
        CompareTestValue low;
        CompareTestValue high;
        // BLOBs hold no order: only their nulls compare.
        int16_t lowVsHigh = -1;
    } rows[] = {
        {"signed 8-bit", DSValueType::Int8, compareTestOf<int8_t>(-56), compareTestOf<int8_t>(100)},
        {"unsigned 8-bit", DSValueType::UInt8, compareTestOf<uint8_t>(100), compareTestOf<uint8_t>(200)},
        {"signed 16-bit", DSValueType::Int16, compareTestOf<int16_t>(-30000), compareTestOf<int16_t>(30000)},
        {"unsigned 16-bit", DSValueType::UInt16, compareTestOf<uint16_t>(30000), compareTestOf<uint16_t>(60000)},
        {"signed 32-bit", DSValueType::Int32, compareTestOf<int32_t>(-2000000000), compareTestOf<int32_t>(7)},
        {"unsigned 32-bit", DSValueType::UInt32, compareTestOf<uint32_t>(7), compareTestOf<uint32_t>(4000000000u)},
        {"number", DSValueType::Number, compareTestOf<double>(-0.5), compareTestOf<double>(1e300)},
        {"currency", DSValueType::Currency, compareTestOf<double>(1234.0), compareTestOf<double>(1235.0)},
        {"boolean", DSValueType::Boolean, compareTestOf<int16_t>(0), compareTestOf<int16_t>(1)},
        {"date", DSValueType::Date, compareTestOf<int32_t>(day), compareTestOf<int32_t>(day + 1)},
        {"time", DSValueType::Time, compareTestOf<int32_t>(59), compareTestOf<int32_t>(60)},
        {"string", DSValueType::String, compareTestText(u"apple"), compareTestText(u"banana")},
        {"transient memo", DSValueType::TransientMemo, compareTestText(u"a"), compareTestText(u"b")},
        {"persistent memo", DSValueType::PersistentMemo, compareTestText(u"a"), compareTestText(u"b")},
        {"BLOB", DSValueType::Blob, compareTestOf<int32_t>(1), compareTestOf<int32_t>(2), 0},
        {"date-time", DSValueType::DateTime, compareTestMoment(day, 86399), compareTestMoment(day + 1, 0)},
    };
    // One null value serves all the rows, because a null carries no type of its own.
    const CompareTestValue none;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(compareTestRun(row.low, row.high, row.type), row.lowVsHigh);
        // The swapped pair must give the negated answer. For the BLOB row this is 0 again.
        EXPECT_EQ(compareTestRun(row.high, row.low, row.type), -row.lowVsHigh);
        EXPECT_EQ(compareTestRun(row.low, row.low, row.type), 0);
        EXPECT_EQ(compareTestRun(row.low, row.high, row.type, 0, 1), -row.lowVsHigh);
        EXPECT_EQ(compareTestRun(none, none, row.type), 0);
        // Nulls are ordered even for BLOBs, whose values are equal to each other.
        EXPECT_EQ(compareTestRun(none, row.low, row.type), -1);
        EXPECT_EQ(compareTestRun(row.low, none, row.type), 1);
        // Descending turns the null's place around as well: null against a value gives 1, so nulls
        // end up last.
        EXPECT_EQ(compareTestRun(none, row.low, row.type, 0, 1), 1);
        EXPECT_EQ(compareTestRun(row.low, none, row.type, 0, 1), -1);
        EXPECT_EQ(compareTestRun(none, none, row.type, 0, 1), 0);
        // Only exactly 1 is descending.
        EXPECT_EQ(compareTestRun(row.low, row.high, row.type, 0, 2), row.lowVsHigh);
        EXPECT_EQ(compareTestRun(none, row.low, row.type, 0, 2), -1);
    }
}

TEST(CompareDataValues, BlobsAndTheTypesThatAreNoDataValuesAreAlwaysEqual)
{
    const CompareTestValue a = compareTestOf<int32_t>(1);
    const CompareTestValue b = compareTestOf<int32_t>(2);
    // Walks the type codes from Blob to Chart. DateTime lies among them but has an order, so it is
    // left out.
    for (int32_t type = DSValueType::Blob; type <= DSValueType::Chart; ++type) {
        if (type == DSValueType::DateTime)
            continue;
        SCOPED_TRACE(type);
        EXPECT_EQ(compareTestRun(a, b, type), 0);
        EXPECT_EQ(compareTestRun(b, a, type, 0, 1), 0);
    }
    // Codes outside the known types answer equal and do not fail.
    EXPECT_EQ(compareTestRun(a, b, -1), 0);
    EXPECT_EQ(compareTestRun(a, b, 255), 0);
}

// The first value is the current record's and the second the next one's, and an answer other than
// 0 starts a new group. Most of these conditions are not orders: under condition 3 yes against yes
// gives -1 both ways round, so a sort must not use them.
TEST(CompareDataValues, BooleansCompareByTheirGroupCondition)
{
    const CompareTestValue no = compareTestOf<int16_t>(0);
    const CompareTestValue yes = compareTestOf<int16_t>(1);
    const CompareTestValue alsoYes = compareTestOf<int16_t>(-3);
    // (a, b) pairs: no-no, no-yes, yes-no, yes-yes.
    const struct {
        int32_t condition;
        // For example, condition 5 looks only at the second value: no-yes and yes-yes break, no-no
        // and yes-no do not. Condition 3 looks only at the first.
        int16_t results[4];
    } rows[] = {
        {0, {0, -1, 1, 0}},   // on any change
        {1, {0, -1, 0, 0}},   // on change to yes
        {2, {0, 0, -1, 0}},   // on change to no
        {3, {0, 0, -1, -1}},  // on every yes
        {4, {-1, -1, 0, 0}},  // on every no
        {5, {0, -1, 0, -1}},  // on next is yes
        {6, {-1, 0, -1, 0}},  // on next is no
        {7, {0, -1, 1, 0}},   // as on any change
        {99, {0, -1, 1, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.condition);
        EXPECT_EQ(compareTestRun(no, no, DSValueType::Boolean, row.condition), row.results[0]);
        EXPECT_EQ(compareTestRun(no, yes, DSValueType::Boolean, row.condition), row.results[1]);
        EXPECT_EQ(compareTestRun(yes, no, DSValueType::Boolean, row.condition), row.results[2]);
        EXPECT_EQ(compareTestRun(yes, yes, DSValueType::Boolean, row.condition), row.results[3]);
        // The direct entry point gets the bytes of values that are not null and must agree with
        // the general comparison.
        EXPECT_EQ(CompareBooleans(yes.bytes, yes.bytes, row.condition), row.results[3]);
    }
    // Any non-zero word is true for the transitions; condition 0 compares
    // the words themselves.
    EXPECT_EQ(compareTestRun(alsoYes, yes, DSValueType::Boolean, 1), 0);
    EXPECT_EQ(compareTestRun(alsoYes, yes, DSValueType::Boolean, 0), -1);
}

TEST(CompareDataValues, DatesCompareByTheirPeriod)
{
    // Wednesday 16 June 2004 and the days around it.
    const int32_t wednesday = DateToDayNumber(2004, 6, 16);
    // The position in byCondition is the condition itself. Half months split between the 15th and
    // the 16th, so the 15th differs from the 16th under condition 3 although week and month agree.
    const struct {
        const char* what;
        int32_t other;
        int16_t byCondition[8];
    } rows[] = {
        // day, week, two weeks, half month, month, quarter, half year, year
        {"the same day", wednesday, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Saturday of the same week", DateToDayNumber(2004, 6, 19), {-1, 0, 0, 0, 0, 0, 0, 0}},
        {"the next Sunday", DateToDayNumber(2004, 6, 20), {-1, -1, -1, 0, 0, 0, 0, 0}},
        {"the 15th", DateToDayNumber(2004, 6, 15), {1, 0, 0, 1, 0, 0, 0, 0}},
        {"the 1st of July", DateToDayNumber(2004, 7, 1), {-1, -1, -1, -1, -1, -1, -1, 0}},
        {"the 31st of March", DateToDayNumber(2004, 3, 31), {1, 1, 1, 1, 1, 1, 0, 0}},
        {"the 1st of January next year", DateToDayNumber(2005, 1, 1), {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    const CompareTestValue mine = compareTestOf<int32_t>(wednesday);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const CompareTestValue theirs = compareTestOf<int32_t>(row.other);
        // The date-times in this loop have time 100 on the left and 50 on the right. If the time
        // counted, the row with the same day would give 1 instead of 0.
        for (int32_t condition = 0; condition < 8; ++condition) {
            SCOPED_TRACE(condition);
            EXPECT_EQ(compareTestRun(mine, theirs, DSValueType::Date, condition), row.byCondition[condition]);
            // As date-times, conditions 0 to 7 see only the dates.
            EXPECT_EQ(compareTestRun(compareTestMoment(wednesday, 100), compareTestMoment(row.other, 50),
                          DSValueType::DateTime, condition),
                row.byCondition[condition]);
        }
        // Conditions outside 0 to 7 make any two dates of the table equal, including those that
        // differ by year.
        EXPECT_EQ(compareTestRun(mine, theirs, DSValueType::Date, 8), 0);
        EXPECT_EQ(compareTestRun(mine, theirs, DSValueType::Date, -1), 0);
    }
}

TEST(CompareDataValues, TwoDaysOfOneWeekAreEqualByWeekAndNotByDay)
{
    // Day numbers whose (day + 2) div 7 agree.
    const int32_t first = 7 * 350000 - 2;
    const CompareTestValue a = compareTestOf<int32_t>(first);
    // With first = 2449998, (first + 2) / 7 is 350000, and six days later 2450006 / 7 is still
    // 350000. One more day gives 2450007 / 7 = 350001, the next week.
    const CompareTestValue b = compareTestOf<int32_t>(first + 6);
    EXPECT_EQ(compareTestRun(a, b, DSValueType::Date, 1), 0);
    EXPECT_NE(compareTestRun(a, b, DSValueType::Date, 0), 0);
    EXPECT_NE(compareTestRun(a, compareTestOf<int32_t>(first + 7), DSValueType::Date, 1), 0);
}

TEST(CompareDataValues, TimesCompareByTheirPeriod)
{
    // Times are seconds since midnight: 9:30:01 is 34201 and 9:30:59 is 34259. Both give 570 when
    // divided by 60, so they are equal by minute.
    const auto at = [](int32_t hours, int32_t minutes, int32_t seconds) {
        return compareTestOf<int32_t>(hours * 3600 + minutes * 60 + seconds);
    };
    const struct {
        const char* what;
        CompareTestValue a;
        CompareTestValue b;
        // The last column splits the day at 43200 seconds: 11:59:59 is 43199 and 12:00:00 is
        // 43200, so one second apart they differ under all four conditions.
        int16_t byCondition[4];
    } rows[] = {
        // second, minute, hour, AM/PM
        {"seconds apart", at(9, 30, 1), at(9, 30, 59), {-1, 0, 0, 0}},
        {"minutes apart", at(9, 30, 0), at(9, 59, 0), {-1, -1, 0, 0}},
        {"hours apart in the morning", at(9, 0, 0), at(11, 59, 59), {-1, -1, -1, 0}},
        {"morning and noon", at(11, 59, 59), at(12, 0, 0), {-1, -1, -1, -1}},
        {"afternoon and evening", at(23, 0, 0), at(12, 0, 0), {1, 1, 1, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (int32_t condition = 0; condition < 4; ++condition) {
            SCOPED_TRACE(condition);
            EXPECT_EQ(compareTestRun(row.a, row.b, DSValueType::Time, condition), row.byCondition[condition]);
        }
        // Conditions outside 0 to 3 find no difference, as with dates.
        EXPECT_EQ(compareTestRun(row.a, row.b, DSValueType::Time, 4), 0);
        EXPECT_EQ(compareTestRun(row.a, row.b, DSValueType::Time, -1), 0);
    }
}

// Conditions 8 to 11 compare the day first and then the time as time conditions 0 to 3 would:
// second, minute, hour and half day. Conditions 0 to 7 leave the time out.
TEST(CompareDataValues, DateTimesCompareTheDayThenTheTimeFromCondition8)
{
    const int32_t day = DateToDayNumber(2010, 2, 3);
    const CompareTestValue morning = compareTestMoment(day, 9 * 3600);
    const CompareTestValue secondLater = compareTestMoment(day, 9 * 3600 + 1);
    const CompareTestValue evening = compareTestMoment(day, 21 * 3600);
    const CompareTestValue nextDayEarly = compareTestMoment(day + 1, 0);
    // Same date, different seconds: equal by half month, not to the second.
    EXPECT_EQ(compareTestRun(morning, secondLater, DSValueType::DateTime, 3), 0);
    EXPECT_EQ(compareTestRun(morning, secondLater, DSValueType::DateTime, 8), -1);
    // Condition 9 goes by minutes: 32400 / 60 and 32401 / 60 are both 540.
    EXPECT_EQ(compareTestRun(morning, secondLater, DSValueType::DateTime, 9), 0);
    EXPECT_EQ(compareTestRun(morning, evening, DSValueType::DateTime, 10), -1);
    EXPECT_EQ(compareTestRun(morning, evening, DSValueType::DateTime, 11), -1);
    // 9:00 and 11:00 fall into the same half of the day, whereas 21:00 above does not.
    EXPECT_EQ(compareTestRun(morning, compareTestMoment(day, 11 * 3600), DSValueType::DateTime, 11), 0);
    // The day decides before the time.
    EXPECT_EQ(compareTestRun(evening, nextDayEarly, DSValueType::DateTime, 8), -1);
    // By half day alone the evening would come after the early morning and give 1; the earlier day
    // makes it -1.
    EXPECT_EQ(compareTestRun(evening, nextDayEarly, DSValueType::DateTime, 11), -1);
    // 12 and -1 are outside the known conditions, so even different times and different days are
    // equal.
    EXPECT_EQ(compareTestRun(morning, evening, DSValueType::DateTime, 12), 0);
    EXPECT_EQ(compareTestRun(morning, nextDayEarly, DSValueType::DateTime, -1), 0);
}

TEST(CompareDataValues, StringsGoThroughTheGivenRoutineWithItsContext)
{
    struct Seen {
        const char16_t* left = nullptr;
        const char16_t* right = nullptr;
        uintptr_t context = 0;
    };
    // Static, so the lambda can reach it without a capture. A lambda with a capture would not
    // convert to a plain function pointer.
    static Seen seen;
    const auto routine = [](const char16_t* left, const char16_t* right, uintptr_t context) -> int32_t {
        seen = Seen{left, right, context};
        return -42;
    };
    const CompareTestValue a = compareTestText(u"x");
    const CompareTestValue b = compareTestText(u"y");
    // The routine's -42 is reduced to its sign. It is not negated for descending order, because
    // the swap of the arguments already turned the direction around.
    EXPECT_EQ(CompareDataValues(a.pointer(), b.pointer(), DSValueType::String, 0, 1, routine, 77), -1);
    // Descending swapped the two before the routine saw them.
    EXPECT_EQ(seen.left, b.pointer());
    EXPECT_EQ(seen.right, a.pointer());
    EXPECT_EQ(seen.context, 77u);
    EXPECT_EQ(CompareStringValues(u"abc", u"ABC", 0) != 0, true);
    EXPECT_EQ(CompareStringValuesNoCase(u"abc", u"ABC", 0), 0);
    // A null text counts as an empty one in the direct string comparison.
    EXPECT_EQ(CompareStringValues(nullptr, u"", 0), 0);
}

// The row is aligned to 8, so the offsets 1 and 13 are certain to be odd addresses. "Bern" with
// its terminator takes 10 bytes from offset 1, and "Basel" takes 12 from offset 13, so the two do
// not overlap and end within the 32 bytes.
TEST(CompareDataValues, TextsAtOddAddressesCompareAsTheirAlignedCopies)
{
    // A record's presence bitmap may take an odd number of bytes, so a text
    // slot can start at an odd address; the sanitizers catch a read of it
    // through a char16_t pointer.
    alignas(8) unsigned char row[32] = {};
    const std::u16string first = u"Bern";
    const std::u16string second = u"Basel";
    std::memcpy(row + 1, first.c_str(), (first.size() + 1) * 2);
    std::memcpy(row + 13, second.c_str(), (second.size() + 1) * 2);
    const CompareTestValue aligned = compareTestText(u"Bern");
    EXPECT_EQ(CompareDataValues(row + 1, row + 13, DSValueType::String, 0, 0, nullptr, 0), 1);
    // The pair is swapped and so is the direction, so the answer is 1 again: "Bern" comes after
    // "Basel" ascending.
    EXPECT_EQ(CompareDataValues(row + 13, row + 1, DSValueType::String, 0, 1, nullptr, 0), 1);
    EXPECT_EQ(CompareDataValues(row + 1, aligned.pointer(), DSValueType::String, 0, 0, nullptr, 0), 0);
    // The length is in characters without the terminator, here 5, and not in bytes.
    EXPECT_EQ(StringValueLength(row + 13), second.size());
    std::u16string copy;
    // The result is turned into a string at once, while the copy that may hold its characters is
    // still alive.
    EXPECT_EQ(std::u16string(AlignedStringValue(row + 1, copy)), first);
    // An aligned text is used in place.
    EXPECT_EQ(AlignedStringValue(aligned.pointer(), copy), aligned.pointer());
}

// The place of not-a-number does not turn around with the direction, unlike that of null. Infinity
// is the largest number there is, so coming after it means coming after them all. Plain double
// comparison would find not-a-number unequal to itself and neither less nor greater than anything,
// which gives a sort no usable order.
TEST(CompareDataValues, NotANumberIsEqualToItselfAndAfterEveryNumberBothWays)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const CompareTestValue missing = compareTestOf<double>(nan);
    const CompareTestValue big = compareTestOf<double>(std::numeric_limits<double>::infinity());
    for (int32_t type : {DSValueType::Number, DSValueType::Currency}) {
        for (int32_t descending : {0, 1}) {
            SCOPED_TRACE(descending);
            EXPECT_EQ(compareTestRun(missing, big, type, 0, descending), 1);
            EXPECT_EQ(compareTestRun(big, missing, type, 0, descending), -1);
            EXPECT_EQ(compareTestRun(missing, missing, type, 0, descending), 0);
        }
    }
}

// A few thousand numbers with many not-a-numbers and nulls, sorted both
// ways by the comparison: every neighbour in order, not-a-numbers after
// every number, nulls first ascending and last descending.
TEST(CompareDataValues, ASortOfNumbersWithNotANumbersAndNullsIsOrderedBothWays)
{
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937 random(20240601);
    std::vector<CompareTestValue> values;
    for (int i = 0; i < 3000; ++i) {
        // Picks 0 and 1 give a null, 2 and 3 a not-a-number, and the other six a whole number from
        // -100 to 99. About 1800 numbers share those 200 values, so ties are frequent.
        const uint32_t pick = random() % 10;
        if (pick < 2)
            values.push_back(CompareTestValue());
        else if (pick < 4)
            values.push_back(compareTestOf<double>(std::numeric_limits<double>::quiet_NaN()));
        else
            values.push_back(compareTestOf<double>(static_cast<double>(random() % 200) - 100.0));
    }
    for (int32_t descending : {0, 1}) {
        SCOPED_TRACE(descending);
        // Pointers are sorted and the values stay where they are, so both directions start from
        // the same input. The vector must not grow while they are in use.
        std::vector<const CompareTestValue*> sorted;
        for (const CompareTestValue& value : values)
            sorted.push_back(&value);
        // std::sort, which runs past the ends of its range under an order
        // that is not strict weak, as the sanitizers would see.
        std::sort(sorted.begin(), sorted.end(), [&](const CompareTestValue* a, const CompareTestValue* b) {
            return compareTestRun(*a, *b, DSValueType::Number, 0, descending) < 0;
        });
        // 0 null, 1 number, 2 not-a-number: the order of the groups.
        const auto group = [&](const CompareTestValue* value) {
            // Descending, nulls get 3 in place of 0, which puts them behind the not-a-numbers. The
            // groups then run 1, 2, 3 instead of 0, 1, 2.
            if (value->isNull)
                return descending ? 3 : 0;
            double number = 0;
            std::memcpy(&number, value->bytes, sizeof number);
            return std::isnan(number) ? 2 : 1;
        };
        for (size_t i = 1; i < sorted.size(); ++i) {
            ASSERT_LE(group(sorted[i - 1]), group(sorted[i])) << i;
            ASSERT_LE(compareTestRun(*sorted[i - 1], *sorted[i], DSValueType::Number, 0, descending), 0) << i;
            // Two neighbouring numbers are also compared as plain doubles, so the order does not
            // rest on the tested comparison alone.
            if (group(sorted[i]) == 1 && group(sorted[i - 1]) == 1) {
                double before = 0;
                double after = 0;
                std::memcpy(&before, sorted[i - 1]->bytes, 8);
                std::memcpy(&after, sorted[i]->bytes, 8);
                ASSERT_TRUE(descending ? before >= after : before <= after) << i;
            }
        }
        // Descending order starts with a number, as neither nulls nor not-a-numbers may come
        // first. This relies on the 3000 picks containing all three groups.
        EXPECT_EQ(group(sorted.front()), descending ? 1 : 0);
        EXPECT_EQ(group(sorted.back()), descending ? 3 : 2);
    }
}

// Every comparison that orders (all but the boolean group-break tests) is
// a strict weak order in both directions over values that include the
// extremes of each type, nulls and not-a-numbers: it answers the reverse
// for the reversed pair, and both "less" and "equal" are transitive.
TEST(CompareDataValues, EveryOrderingConditionIsAStrictWeakOrderBothWays)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Both signs of zero and of not-a-number are included. The two zeros have different bytes but
    // are the same number, and a not-a-number with its sign bit set must not be placed by that
    // sign.
    const std::vector<CompareTestValue> numbers = {compareTestOf<double>(nan), compareTestOf<double>(-infinity),
        compareTestOf<double>(-0.0), compareTestOf<double>(0.0), compareTestOf<double>(2.5),
        compareTestOf<double>(infinity), compareTestOf<double>(-nan), CompareTestValue()};
    std::vector<CompareTestValue> days;
    std::vector<CompareTestValue> moments;
    // The 15th and 16th of February lie on the two sides of a half month. The largest and smallest
    // 32-bit numbers are no real dates, but leave no room for a sum such as day + 2 or for a
    // difference in 32 bits.
    for (int32_t day : {-1, 0, DateToDayNumber(2004, 2, 15), DateToDayNumber(2004, 2, 16),
             DateToDayNumber(2004, 2, 29), DateToDayNumber(2004, 7, 1), DateToDayNumber(2005, 1, 1),
             std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
        days.push_back(compareTestOf<int32_t>(day));
        for (int32_t time : {0, 59, 43200, 86399})
            moments.push_back(compareTestMoment(day, time));
    }
    days.push_back(CompareTestValue());
    moments.push_back(CompareTestValue());
    std::vector<CompareTestValue> times;
    // 59 and 60, 3599 and 3600, 43199 and 43200 are the last and first seconds of neighbouring
    // minutes, hours and half days.
    for (int32_t time : {0, 59, 60, 3599, 3600, 43199, 43200, 86399, -1})
        times.push_back(compareTestOf<int32_t>(time));
    times.push_back(CompareTestValue());
    const std::vector<CompareTestValue> booleans = {compareTestOf<int16_t>(0), compareTestOf<int16_t>(1),
        compareTestOf<int16_t>(-1), compareTestOf<int16_t>(32767), CompareTestValue()};
    const std::vector<CompareTestValue> texts = {compareTestText(u"a"), compareTestText(u"B"),
        compareTestText(u"b"), compareTestText(u"ab"), compareTestText(u"\u00e9"), CompareTestValue()};
    // These also serve the narrower types, which read only the leading bytes. On a little-endian
    // machine 2147483647 read as a signed 8-bit value is -1 and ties with the real -1, so ties are
    // tested as well.
    const std::vector<CompareTestValue> integers = {compareTestOf<int32_t>(std::numeric_limits<int32_t>::min()),
        compareTestOf<int32_t>(-1), compareTestOf<int32_t>(0), compareTestOf<int32_t>(1),
        compareTestOf<int32_t>(std::numeric_limits<int32_t>::max()), CompareTestValue()};
    const struct {
        const char* what;
        int32_t type;
        // Refers to the lists above without copying them, so they have to outlive this table.
        const std::vector<CompareTestValue>& values;
        // For booleans only 0 and 7 are listed, since the conditions between them are group breaks
        // and not orders.
        std::vector<int32_t> conditions;
    } rows[] = {
        {"signed 8-bit", DSValueType::Int8, integers, {0}},
        {"unsigned 8-bit", DSValueType::UInt8, integers, {0}},
        {"signed 16-bit", DSValueType::Int16, integers, {0}},
        {"unsigned 16-bit", DSValueType::UInt16, integers, {0}},
        {"signed 32-bit", DSValueType::Int32, integers, {0}},
        {"unsigned 32-bit", DSValueType::UInt32, integers, {0}},
        {"number", DSValueType::Number, numbers, {0}},
        {"currency", DSValueType::Currency, numbers, {0}},
        {"boolean", DSValueType::Boolean, booleans, {0, 7}},
        {"date", DSValueType::Date, days, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"time", DSValueType::Time, times, {0, 1, 2, 3}},
        {"string", DSValueType::String, texts, {0}},
        {"persistent memo", DSValueType::PersistentMemo, texts, {0}},
        {"BLOB", DSValueType::Blob, integers, {0}},
        {"date-time", DSValueType::DateTime, moments, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& row : rows) {
        for (int32_t condition : row.conditions) {
            for (int32_t descending : {0, 1}) {
                SCOPED_TRACE(std::string(row.what) + " condition " + std::to_string(condition)
                    + (descending ? " descending" : " ascending"));
                const size_t count = row.values.size();
                // The answers are computed once for each pair and then looked up for the triples.
                // The 37 date-times need 1369 comparisons this way, while the loops below visit
                // 50653 triples.
                std::vector<int16_t> results(count * count);
                for (size_t a = 0; a < count; ++a)
                    for (size_t b = 0; b < count; ++b)
                        results[a * count + b] =
                            compareTestRun(row.values[a], row.values[b], row.type, condition, descending);
                const auto compare = [&](size_t a, size_t b) { return results[a * count + b]; };
                for (size_t a = 0; a < count; ++a) {
                    // A value that came before itself would already break a sort.
                    ASSERT_EQ(compare(a, a), 0) << a;
                    for (size_t b = 0; b < count; ++b) {
                        // This compares the exact answers and not just their signs, so both orders
                        // of a pair must answer with the same magnitude.
                        ASSERT_EQ(compare(a, b), -compare(b, a)) << a << " " << b;
                        for (size_t c = 0; c < count; ++c) {
                            if (compare(a, b) < 0 && compare(b, c) < 0) {
                                ASSERT_LT(compare(a, c), 0) << a << " " << b << " " << c;
                            }
                            // Equality has to carry over too. If not-a-number were equal to every
                            // number, 0.0 and 2.5 would both equal it and yet differ from each
                            // other.
                            if (compare(a, b) == 0 && compare(b, c) == 0) {
                                ASSERT_EQ(compare(a, c), 0) << a << " " << b << " " << c;
                            }
                        }
                    }
                }
            }
        }
    }
}

// The flags and the distance describe a row against the row before it, so the order of the table
// matters. The fields are filled by position and must stay in the order that the included rows
// use.
struct CompareTestPeriodRow {
    int16_t year;
    uint16_t month;
    uint16_t day;
    int32_t daysSincePrevious;
    bool sameWeek;
    bool sameHalfMonth;
    bool sameQuarter;
    bool sameHalfYear;
};

// The included text becomes the initializer, so it can hold nothing but rows and comments.
const CompareTestPeriodRow compareTestPeriods[] = {
#include "tests/data/values/PeriodTable.inc"
};

// The table is Python's datetime (make-period-table.py): weeks from
// Sunday, half months, quarters and half years, each neighbour in or out
// of the previous one's period.
TEST(CompareDataValues, PeriodChangesAgreeWithAnIndependentCalendar)
{
    // An empty or cut-off table would let the loop pass with little or nothing checked.
    ASSERT_GT(std::size(compareTestPeriods), 1000u);
    // -1 means that no row came before. The first row therefore only sets the starting point,
    // which works because day numbers below 0 are refused in the loop.
    int32_t previous = -1;
    for (const CompareTestPeriodRow& row : compareTestPeriods) {
        const int32_t dayNumber = DateToDayNumber(row.year, row.month, row.day);
        ASSERT_GE(dayNumber, 0);
        if (previous >= 0) {
            SCOPED_TRACE(std::to_string(row.year) + "-" + std::to_string(row.month) + "-" + std::to_string(row.day));
            // Checks the conversion to day numbers first, as the period results below mean nothing
            // if the distance is wrong.
            ASSERT_EQ(dayNumber - previous, row.daysSincePrevious);
            const CompareTestValue before = compareTestOf<int32_t>(previous);
            const CompareTestValue now = compareTestOf<int32_t>(dayNumber);
            // An answer of 0 means the same period, so it must match the flag: condition 1 for
            // weeks, 3 for half months, 5 for quarters and 6 for half years.
            EXPECT_EQ(compareTestRun(before, now, DSValueType::Date, 1) == 0, row.sameWeek);
            EXPECT_EQ(compareTestRun(before, now, DSValueType::Date, 3) == 0, row.sameHalfMonth);
            EXPECT_EQ(compareTestRun(before, now, DSValueType::Date, 5) == 0, row.sameQuarter);
            EXPECT_EQ(compareTestRun(before, now, DSValueType::Date, 6) == 0, row.sameHalfYear);
        }
        previous = dayNumber;
    }
}

// Integers are multiplied by 100, so -5 becomes -500, while numbers and currency come back
// unchanged, as 12.5 does. Types without a number form, here boolean, date and string, give 0, and
// so does a null. The text "12" is not parsed.
TEST(ValueToNumber, IntegersAreScaledToHundredthsAndNumbersKeptAsStored)
{
    const struct {
        const char* what;
        int32_t type;
        CompareTestValue value;
        // The results are exact in a double, so they can be tested for equality. 4000000000
        // becomes 400000000000, which is beyond 32 bits, so the scaling must not be done in the
        // integer's own width.
        double number;
    } rows[] = {
        {"signed 8-bit", DSValueType::Int8, compareTestOf<int8_t>(-128), -12800.0},
        {"unsigned 8-bit", DSValueType::UInt8, compareTestOf<uint8_t>(255), 25500.0},
        {"signed 16-bit", DSValueType::Int16, compareTestOf<int16_t>(-5), -500.0},
        {"unsigned 16-bit", DSValueType::UInt16, compareTestOf<uint16_t>(65535), 6553500.0},
        {"signed 32-bit", DSValueType::Int32, compareTestOf<int32_t>(-2147483647 - 1), -214748364800.0},
        {"unsigned 32-bit above 2^31 - 1", DSValueType::UInt32, compareTestOf<uint32_t>(4000000000u), 400000000000.0},
        {"number", DSValueType::Number, compareTestOf<double>(12.5), 12.5},
        {"currency", DSValueType::Currency, compareTestOf<double>(1234.0), 1234.0},
        {"boolean", DSValueType::Boolean, compareTestOf<int16_t>(1), 0.0},
        {"date", DSValueType::Date, compareTestOf<int32_t>(700000), 0.0},
        {"string", DSValueType::String, compareTestText(u"12"), 0.0},
        {"null integer", DSValueType::Int32, CompareTestValue(), 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ValueToNumber(row.type, row.value.pointer()), row.number);
    }
}

TEST(IsStringValueType, StringsAndMemosOnly)
{
    // Runs from below the first type code to 22, so the neighbours 10 and 14 on both sides of the
    // string types are covered.
    for (int32_t type = -1; type <= 22; ++type)
        EXPECT_EQ(IsStringValueType(type), type >= 11 && type <= 13) << type;
}

} // namespace
