// Sorting lists of data values: numbers through many not-a-numbers and
// nulls both ways with equal values kept in their order, periods of dates,
// the string routine given, booleans by their one order, and a value that
// cannot be fetched stopping the sort with the list left as it was.
#include "data/values/SortDataValues.h"

#include "data/values/DSDataValue.h"
#include "data/values/DSDataValueList.h"
#include "data/values/DSSpilledDataValue.h"
#include "data/values/DataValueTypes.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A spill stream whose next reads fail.
class SortTestStream : public CSMemFile {
public:
    uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override
    {
        if (failReads > 0) {
            --failReads;
            countRead = 0;
            return ReportError(Status::EndOfFile);
        }
        return CSMemFile::read(buffer, count, countRead);
    }

    int failReads = 0;
};

class SortDataValuesTest : public reporttest::ReportTest {
protected:
    RDFieldDefinition* field(int32_t type, const char* name = "f")
    {
        return m_report.addDatabaseField(u"t", CString::FromUtf8(name), type);
    }
    // A value of `field` owned by the test, pointing at `bytes`.
    DSFieldDataValue* value(RDFieldDefinition* owner, const void* bytes)
    {
        m_values.push_back(std::make_unique<DSFieldDataValue>(owner, bytes));
        return m_values.back().get();
    }
    // The position in the list of each value made, in the order made.
    std::vector<const DSDataValue*> order(const DSDataValueList& list) const
    {
        std::vector<const DSDataValue*> seen;
        for (int32_t i = 0; i < list.getSize(); ++i)
            seen.push_back(list.getAt(i));
        return seen;
    }

    reporttest::TestReport m_report;
    std::vector<std::unique_ptr<DSFieldDataValue>> m_values;
};

TEST_F(SortDataValuesTest, NumbersWithManyNotANumbersAndNullsSortBothWaysKeepingEqualValuesInOrder)
{
    RDFieldDefinition* numbers = field(DSValueType::Number);
    std::mt19937 random(7103);
    // The bytes stay where they are while the list is sorted.
    std::vector<double> amounts(2500);
    DSDataValueList list;
    std::vector<DSDataValue*> made;
    for (size_t i = 0; i < amounts.size(); ++i) {
        const uint32_t pick = random() % 10;
        amounts[i] = pick < 3 ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(random() % 50) - 25.0;
        // Nulls both as a value without bytes and as a missing element.
        DSDataValue* element = pick == 3 ? nullptr : value(numbers, pick == 4 ? nullptr : &amounts[i]);
        ASSERT_TRUE(list.add(element));
        made.push_back(element);
    }
    for (int32_t descending : {0, 1}) {
        SCOPED_TRACE(descending);
        DSDataValueList sorted;
        for (DSDataValue* element : made)
            ASSERT_TRUE(sorted.add(element));
        ASSERT_EQ(SortDataValues(sorted, DSValueType::Number, 0, descending, nullptr, 0), Status::Ok);
        ASSERT_EQ(sorted.getSize(), list.getSize());
        // Rank of each element: nulls 0 (3 descending), numbers 1, not-a-numbers 2.
        const auto rank = [&](DSDataValue* element, double& amount) {
            const void* bytes = nullptr;
            if (element) {
                EXPECT_EQ(element->getValuePointer(bytes), Status::Ok);
            }
            if (!bytes)
                return descending ? 3 : 0;
            amount = *static_cast<const double*>(bytes);
            return std::isnan(amount) ? 2 : 1;
        };
        const auto madeIndex = [&](DSDataValue* element) {
            return std::find(made.begin(), made.end(), element) - made.begin();
        };
        for (int32_t i = 1; i < sorted.getSize(); ++i) {
            double before = 0;
            double after = 0;
            const int earlier = rank(sorted.getAt(i - 1), before);
            const int later = rank(sorted.getAt(i), after);
            ASSERT_LE(earlier, later) << i;
            if (earlier != later || !sorted.getAt(i - 1) || !sorted.getAt(i))
                continue;
            if (earlier == 1) {
                ASSERT_TRUE(descending ? before >= after : before <= after) << i;
            }
            // Equal values (and not-a-numbers among themselves) in the order they had.
            if (earlier == 2 || before == after) {
                ASSERT_LT(madeIndex(sorted.getAt(i - 1)), madeIndex(sorted.getAt(i))) << i;
            }
        }
    }
}

TEST_F(SortDataValuesTest, DatesSortByTheirPeriodAndKeepTheOrderWithinIt)
{
    RDFieldDefinition* dates = field(DSValueType::Date);
    const int32_t days[] = {DateToDayNumber(2004, 3, 31), DateToDayNumber(2004, 1, 20), DateToDayNumber(2004, 3, 1),
        DateToDayNumber(2003, 12, 31), DateToDayNumber(2004, 1, 2)};
    DSDataValueList list;
    for (const int32_t& day : days)
        ASSERT_TRUE(list.add(value(dates, &day)));
    const std::vector<const DSDataValue*> made = order(list);
    // By month: December, then both January days as they came, then both March days.
    ASSERT_EQ(SortDataValues(list, DSValueType::Date, 4, 0, nullptr, 0), Status::Ok);
    EXPECT_EQ(order(list), (std::vector<const DSDataValue*>{made[3], made[1], made[4], made[0], made[2]}));
    // By year descending: the 2004 days in the order they now have, then 2003.
    ASSERT_EQ(SortDataValues(list, DSValueType::Date, 7, 1, nullptr, 0), Status::Ok);
    EXPECT_EQ(order(list), (std::vector<const DSDataValue*>{made[1], made[4], made[0], made[2], made[3]}));
}

TEST_F(SortDataValuesTest, StringsSortByTheRoutineGivenAndBooleansByTheirOneOrder)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    DSDataValueList list;
    for (const char16_t* text : {u"b", u"A", u"a", u"B"})
        ASSERT_TRUE(list.add(value(texts, text)));
    ASSERT_EQ(SortDataValues(list, DSValueType::String, 0, 0, CompareStringValuesNoCase, 0), Status::Ok);
    std::u16string joined;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const void* bytes = nullptr;
        ASSERT_EQ(list.getAt(i)->getValuePointer(bytes), Status::Ok);
        joined += static_cast<const char16_t*>(bytes);
    }
    // Equal without case, so each pair keeps its order.
    EXPECT_EQ(joined, u"AabB");

    RDFieldDefinition* booleans = field(DSValueType::Boolean, "yes");
    const int16_t yes = 1;
    const int16_t no = 0;
    DSDataValueList flags;
    for (const int16_t* flag : {&yes, &no, &yes, &no})
        ASSERT_TRUE(flags.add(value(booleans, flag)));
    const std::vector<const DSDataValue*> made = order(flags);
    // "On every yes." answers "less" for every true pair; sorting takes the order instead.
    ASSERT_EQ(SortDataValues(flags, DSValueType::Boolean, 3, 0, nullptr, 0), Status::Ok);
    EXPECT_EQ(order(flags), (std::vector<const DSDataValue*>{made[1], made[3], made[0], made[2]}));
}

TEST_F(SortDataValuesTest, AValueThatCannotBeFetchedStopsTheSortAndLeavesTheList)
{
    RDFieldDefinition* texts = field(DSValueType::String);
    SortTestStream stream;
    const std::u16string spilledText = u"m";
    ASSERT_EQ(stream.write(spilledText.c_str(), 4), Status::Ok);
    DSSpilledDataValue spilled(texts, &stream, 4, 0);
    DSDataValueList list;
    ASSERT_TRUE(list.add(value(texts, u"z")));
    ASSERT_TRUE(list.add(&spilled));
    ASSERT_TRUE(list.add(value(texts, u"a")));
    const std::vector<const DSDataValue*> made = order(list);

    stream.failReads = 1;
    EXPECT_EQ(SortDataValues(list, DSValueType::String, 0, 0, nullptr, 0), DSDataValueStatus::SpilledFetchFailed);
    EXPECT_EQ(order(list), made);

    // Fetched on the next attempt, it takes its place.
    ASSERT_EQ(SortDataValues(list, DSValueType::String, 0, 0, nullptr, 0), Status::Ok);
    EXPECT_EQ(order(list), (std::vector<const DSDataValue*>{made[2], made[1], made[0]}));
}

TEST_F(SortDataValuesTest, ListsOfNoneOrOneValueAreLeftAlone)
{
    DSDataValueList empty;
    EXPECT_EQ(SortDataValues(empty, DSValueType::Number, 0, 0, nullptr, 0), Status::Ok);
    EXPECT_EQ(empty.getSize(), 0);
    // A single value is not even fetched.
    SortTestStream stream;
    stream.failReads = 1;
    DSSpilledDataValue spilled(field(DSValueType::String), &stream, 4, 0);
    DSDataValueList one;
    ASSERT_TRUE(one.add(&spilled));
    EXPECT_EQ(SortDataValues(one, DSValueType::String, 0, 0, nullptr, 0), Status::Ok);
    EXPECT_FALSE(spilled.isFetched());
}

} // namespace
