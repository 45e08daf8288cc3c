// The summary union: the single slot, the zero marker of sums, counts of
// records without values, lists shared by the median, percentile, mode and
// Nth most frequent of one field, finishing, percentages, comparison,
// copies, the results it puts into a record and the failures of summaries
// it does not hold.
#include "totals/summaries/DSSummaryUnion.h"

#include "data/values/ValueBuffers.h"
#include "foundation/containers/CSDWordArray.h"
#include "totals/summaries/DSListSummaries.h"
#include "totals/summaries/DSRecordFieldReads.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"
#include "totals/summaries/DSSummary.h"
#include "totals/summaries/DSSummaryReadPlan.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// Fixture that owns the report, its fields and the summary definitions that the unions under test
// point into. An info list from makeInfoList carries one use that belongs to the test, so each
// test ends with release(). The union's own use still covers the list until the union goes out of
// scope.
class SummaryUnionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_amount = m_report.addDatabaseField(u"t", u"amount", DSValueType::Number);
        m_text = m_report.addDatabaseField(u"t", u"text", DSValueType::String);
        m_day = m_report.addDatabaseField(u"t", u"day", DSValueType::Date);
    }

    // Creates a definition that the fixture owns and returns a raw pointer to it. The vector
    // stores unique_ptr, so pointers handed out earlier stay valid when later calls make it grow.
    // The operations used here are 0 sum, 1 average, 4 maximum, 6 count, 9 distinct count, 12
    // weighted average, 13 median, 14 percentile and 17 mode.
    RDSummaryFieldDefinition* summary(RDFieldDefinition* field, int32_t operation, int32_t parameter = 0,
        int16_t percentageFlag = 0)
    {
        m_summaries.push_back(makeSummary(m_report, field, operation, nullptr, parameter, nullptr, -1, percentageFlag));
        return m_summaries.back().get();
    }

    // A union over `summaries` fed one record per amount.
    void feed(DSSummaryUnion& unionOf, const std::vector<double>& amounts)
    {
        // One record serves the whole call and only ever carries m_amount. A summary over another
        // field therefore meets a record without a value for it, which some tests use on purpose.
        TestRecord record;
        for (double amount : amounts) {
            record.set(m_amount, numberBytes(amount));
            // Each summary takes the record before the next amount overwrites it. A failing ASSERT
            // leaves only this helper, not the calling test.
            for (uint16_t i = 0; i < unionOf.getSummaryCount(); ++i)
                ASSERT_EQ(unionOf.accumulate(i, record, false), Status::Ok);
        }
    }

    // Valid only for median, percentile and mode slots of a union that still accumulates. The slot
    // pointer is untyped and is cast to DSSummary unchecked, while a sum's slot or a finished slot
    // holds plain values instead. The dynamic_cast then gives null for any other kind of
    // DSSummary.
    const DSSharedListSummary* sharedAt(const DSSummaryUnion& unionOf, uint16_t index)
    {
        const void* pointer = nullptr;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(unionOf.getResultPointerAt(index, pointer), Status::Ok);
        return dynamic_cast<const DSSharedListSummary*>(static_cast<const DSSummary*>(pointer));
    }

    // Declared before m_summaries, so the definitions are destroyed before the report they were
    // made from.
    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_text = nullptr;
    RDFieldDefinition* m_day = nullptr;
    std::vector<std::unique_ptr<RDSummaryFieldDefinition>> m_summaries;
};

// The number of summaries in the list decides between the two layouts when the union is
// initialized. Both must give the same sum, 100 + 250 = 350, and finishing must keep each union in
// its own layout.
TEST_F(SummaryUnionTest, OneSummaryKeepsItsSlotInline)
{
    DSSummaryInfoList* one = makeInfoList({summary(m_amount, 0)});
    DSSummaryInfoList* two = makeInfoList({summary(m_amount, 0), summary(m_amount, 6)});
    DSSummaryUnion single;
    DSSummaryUnion several;
    ASSERT_EQ(single.initialize(one), Status::Ok);
    ASSERT_EQ(several.initialize(two), Status::Ok);
    EXPECT_EQ(single.getState(), DSSummaryUnion::AccumulatingSingle);
    EXPECT_FALSE(single.hasSlotArray());
    EXPECT_EQ(several.getState(), DSSummaryUnion::Accumulating);
    EXPECT_TRUE(several.hasSlotArray());
    feed(single, {100, 250});
    feed(several, {100, 250});
    ASSERT_EQ(single.finish(), Status::Ok);
    ASSERT_EQ(several.finish(), Status::Ok);
    EXPECT_EQ(single.getState(), DSSummaryUnion::FinishedSingle);
    EXPECT_EQ(several.getState(), DSSummaryUnion::Finished);
    EXPECT_EQ(finishedResult(single, 0, 0), 350.0);
    EXPECT_EQ(finishedResult(several, 0, 0), 350.0);
    EXPECT_EQ(finishedResult(several, 1, 6), 2.0);
    // Each union holds a use of its list.
    EXPECT_EQ(one->getUseCount(), 2u);
    // Clearing gives back the union's use of the list, and the one left is the test's own. The
    // other union still holds its use when the test releases the second list further down.
    single.clear();
    EXPECT_EQ(one->getUseCount(), 1u);
    EXPECT_EQ(single.getState(), DSSummaryUnion::Empty);
    one->release();
    two->release();
}

// Callers tell plain results from accumulators by these two tests alone. For each of the four
// filled kinds exactly one of them must hold, and for an empty union neither may.
TEST_F(SummaryUnionTest, ExactlyOneKindTestHoldsForEveryKindButEmpty)
{
    DSSummaryInfoList* one = makeInfoList({summary(m_amount, 0)});
    DSSummaryInfoList* two = makeInfoList({summary(m_amount, 0), summary(m_amount, 6)});
    const struct {
        DSSummaryInfoList* list;
        bool finish;
        uint32_t kind;
        bool plainValues;
    } cases[] = {
        {two, false, DSSummaryUnion::Accumulating, false},
        {two, true, DSSummaryUnion::Finished, true},
        {one, false, DSSummaryUnion::AccumulatingSingle, false},
        {one, true, DSSummaryUnion::FinishedSingle, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        DSSummaryUnion unionOf;
        ASSERT_EQ(unionOf.initialize(c.list), Status::Ok);
        feed(unionOf, {100, 250});
        if (c.finish) {
            ASSERT_EQ(unionOf.finish(), Status::Ok);
        }
        ASSERT_EQ(unionOf.getState(), c.kind);
        // The finished kinds, with or without a slot array, are the ones whose slots hold plain
        // values.
        EXPECT_EQ(unionOf.isKindTwoOrFour(), c.plainValues);
        EXPECT_EQ(unionOf.isKindOneOrThree(), !c.plainValues);
        // A cleared union must answer like one that was never initialized, which is checked after
        // the loop.
        unionOf.clear();
        EXPECT_FALSE(unionOf.isKindTwoOrFour());
        EXPECT_FALSE(unionOf.isKindOneOrThree());
    }
    const DSSummaryUnion empty;
    EXPECT_FALSE(empty.isKindTwoOrFour());
    EXPECT_FALSE(empty.isKindOneOrThree());
    one->release();
    two->release();
}

// A sum that has seen only zeros points at the shared zero marker instead of storage of its own.
// Null still means that no value came at all, so a sum slot has three cases: null, the marker, or
// its own double.
TEST_F(SummaryUnionTest, ASumAllocatesOnlyAtItsFirstValueThatIsNotZero)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    DSSummaryInfoList* list = makeInfoList({sum});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    TestRecord record;
    const void* slot = nullptr;
    for (double amount : {0.0, 0.0}) {
        record.set(m_amount, numberBytes(amount));
        ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
        ASSERT_EQ(unionOf.getResultPointerAt(0, slot), Status::Ok);
        // The address is compared, not the number: a slot with its own storage holding 0.0 would
        // read the same but fail here.
        EXPECT_EQ(slot, DSSummaryUnion::zeroMarker());
    }
    record.set(m_amount, numberBytes(500.0));
    ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
    ASSERT_EQ(unionOf.getResultPointerAt(0, slot), Status::Ok);
    ASSERT_NE(slot, DSSummaryUnion::zeroMarker());
    // While accumulating, a sum's slot already points at a plain double, so it can be read without
    // finishing first.
    EXPECT_EQ(readDouble(slot), 500.0);
    ASSERT_EQ(unionOf.finish(), Status::Ok);
    EXPECT_EQ(finishedResult(unionOf, 0, 0), 500.0);

    // Only zeros: the zero marker, read as 0 with the zero flag.
    DSSummaryUnion zeros;
    ASSERT_EQ(zeros.initialize(list), Status::Ok);
    feed(zeros, {0.0, 0.0, 0.0});
    // Number and flag start with wrong answers, so the checks below pass only if the call really
    // writes both.
    double number = -1.0;
    bool isNull = true;
    ASSERT_EQ(zeros.getResultAsDouble(sum, number, isNull), Status::Ok);
    EXPECT_FALSE(isNull);
    EXPECT_EQ(number, 0.0);
    ASSERT_EQ(zeros.finish(), Status::Ok);
    const void* pointer = nullptr;
    bool isZero = false;
    bool isBaseCopy = true;
    // Finishing keeps the marker in the slot. The caller learns of the zero from the flag, and the
    // pointer is still readable as a double of 0.0.
    ASSERT_EQ(zeros.getResultAt(0, pointer, isZero, isBaseCopy), Status::Ok);
    EXPECT_TRUE(isZero);
    EXPECT_FALSE(isBaseCopy);
    EXPECT_EQ(pointer, DSSummaryUnion::zeroMarker());
    EXPECT_EQ(readDouble(pointer), 0.0);
    list->release();
}

// Three inputs are told apart: a field with no value object, a field with a null value, and a real
// value. A count ignores the first and takes the other two, while a sum takes only the last.
TEST_F(SummaryUnionTest, CountsCountNullValuesAndReadZeroWithoutValues)
{
    RDSummaryFieldDefinition* count = summary(m_amount, 6);
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    DSSummaryInfoList* list = makeInfoList({count, sum});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    TestRecord record;
    // No value object at all: the count exists and reads 0, the sum has none.
    ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
    ASSERT_EQ(unionOf.accumulate(1, record, false), Status::Ok);
    // getResultValue hands over a value that the caller has to release, or writes null when the
    // summary has none.
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(unionOf.getResultValue(count, value), Status::Ok);
    ASSERT_NE(value, nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
    EXPECT_EQ(readU32(bytes), 0u);
    value->release();
    ASSERT_EQ(unionOf.getResultValue(sum, value), Status::Ok);
    // The variable still holds the address of the object released above, so this also shows that
    // the call overwrites it with null.
    EXPECT_EQ(value, nullptr);
    // A null value is counted, a value too; the sum takes only the value.
    record.set(m_amount, std::nullopt);
    ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
    ASSERT_EQ(unionOf.accumulate(1, record, false), Status::Ok);
    record.set(m_amount, numberBytes(700.0));
    ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
    ASSERT_EQ(unionOf.accumulate(1, record, false), Status::Ok);
    double number = 0.0;
    bool isNull = true;
    ASSERT_EQ(unionOf.getResultAsDouble(count, number, isNull), Status::Ok);
    // As a double, a count comes in hundredths like the number values: the null and the 700 make 2
    // records, which read as 200. The finished result below is the plain 2.
    EXPECT_EQ(number, 200.0);
    ASSERT_EQ(unionOf.finish(), Status::Ok);
    EXPECT_EQ(finishedResult(unionOf, 0, 6), 2.0);
    EXPECT_EQ(finishedResult(unionOf, 1, 0), 700.0);
    list->release();
}

// The three summaries of one field share one list of values, and only the first of them owns it.
// The others just point at it, so a value must enter the list once, however many summaries read
// it.
TEST_F(SummaryUnionTest, MedianAndModeShareOneListAndMergingCountsEachValueOnce)
{
    RDSummaryFieldDefinition* median = summary(m_amount, 13);
    RDSummaryFieldDefinition* mode = summary(m_amount, 17);
    RDSummaryFieldDefinition* percentile = summary(m_amount, 14, 25);
    DSSummaryInfoList* list = makeInfoList({median, mode, percentile});
    DSSummaryUnion first;
    DSSummaryUnion second;
    ASSERT_EQ(first.initialize(list), Status::Ok);
    ASSERT_EQ(second.initialize(list), Status::Ok);
    feed(first, {100, 200, 200});
    feed(second, {300, 300, 300, 400});
    const DSSharedListSummary* owner = sharedAt(first, 0);
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->isOwner());
    // Indices 1 and 2 have to reach the same list object as index 0 without owning it. With two
    // owners the list would be released twice.
    for (uint16_t i : {uint16_t(1), uint16_t(2)}) {
        EXPECT_EQ(sharedAt(first, i)->getList(), owner->getList()) << i;
        EXPECT_FALSE(sharedAt(first, i)->isOwner()) << i;
    }
    // Three records went through three summaries, and the list holds 3 values, not 9.
    EXPECT_EQ(owner->getList()->getTotalCount(), 3u);

    DSSummaryUnion merged;
    ASSERT_EQ(merged.initialize(list), Status::Ok);
    // The target starts out empty, so the first merge also has to set up its shared list, with
    // index 0 as the owner again.
    ASSERT_EQ(merged.mergeUnion(first), Status::Ok);
    ASSERT_EQ(merged.mergeUnion(second), Status::Ok);
    ASSERT_EQ(sharedAt(merged, 1)->getList(), sharedAt(merged, 0)->getList());
    // 3 values from the first union and 4 from the second. Had every sharing summary merged the
    // list for itself, the total would be 21.
    EXPECT_EQ(sharedAt(merged, 0)->getList()->getTotalCount(), 7u);
    ASSERT_EQ(merged.finish(), Status::Ok);
    // 100, 200, 200, 300, 300, 300, 400: median 300, mode 300, and the 25th
    // percentile at position 2 is 200.
    EXPECT_EQ(finishedResult(merged, 0, 13), 300.0);
    EXPECT_EQ(finishedResult(merged, 1, 17), 300.0);
    EXPECT_EQ(finishedResult(merged, 2, 14), 200.0);
    // The sources are untouched.
    ASSERT_EQ(first.finish(), Status::Ok);
    // The mode of 100, 200, 200 alone. It would be 300 if merging had put the second union's
    // values into the first one's list.
    EXPECT_EQ(finishedResult(first, 1, 17), 200.0);
    list->release();
}

// While accumulating, a distinct count needs the set of values seen. Finishing replaces that with
// a plain 32-bit count, which the slot then points at.
TEST_F(SummaryUnionTest, AFinishedDistinctCountSitsInItsSlot)
{
    RDSummaryFieldDefinition* distinct = summary(m_amount, 9);
    DSSummaryInfoList* list = makeInfoList({summary(m_amount, 0), distinct});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    // A distinct count without records reads a zero count while
    // accumulating.
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(unionOf.getResultValue(distinct, value), Status::Ok);
    ASSERT_NE(value, nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
    EXPECT_EQ(readU32(bytes), 0u);
    value->release();
    feed(unionOf, {100, 300, 100, 200});
    ASSERT_EQ(unionOf.finish(), Status::Ok);
    const void* at = nullptr;
    const void* byDefinition = nullptr;
    ASSERT_EQ(unionOf.getResultPointerAt(1, at), Status::Ok);
    ASSERT_EQ(unionOf.getResultPointer(distinct, byDefinition), Status::Ok);
    ASSERT_NE(at, nullptr);
    // Lookup by index and lookup by definition lead to the same storage, not to two equal copies.
    // The amounts 100, 300, 100, 200 hold 3 distinct values.
    EXPECT_EQ(at, byDefinition);
    EXPECT_EQ(readU32(at), 3u);
    list->release();
}

// The result is the summary times 10000 divided by its base, so a percentage is in hundredths too:
// 2500 of 10000 gives 2500, which is 25 percent. The base has the form of the summary's own
// result, a 32-bit integer for the counts and a double for the sum and the average.
TEST_F(SummaryUnionTest, PercentagesDivideByTheirBase)
{
    struct Case {
        int32_t operation;
        std::vector<double> amounts;
        std::optional<Bytes> base;
        // No expected value means that the result must stay exactly as it was before the call.
        std::optional<double> expected;
    };
    const Case cases[] = {
        // A count of 1 of 3.
        {6, {500}, int32Bytes(3), 10000.0 / 3.0},
        {9, {500, 500}, int32Bytes(4), 2500.0},
        {0, {2500}, numberBytes(10000.0), 2500.0},
        {1, {100, 300}, numberBytes(800.0), 2500.0},
        // A zero or missing base leaves the summary as it was.
        {0, {2500}, numberBytes(0.0), std::nullopt},
        {0, {2500}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        RDSummaryFieldDefinition* shown = summary(m_amount, c.operation, 0, 1);
        DSSummaryInfoList* list = makeInfoList({shown});
        DSSummaryUnion unionOf;
        ASSERT_EQ(unionOf.initialize(list), Status::Ok);
        feed(unionOf, c.amounts);
        ASSERT_EQ(unionOf.finish(), Status::Ok);
        double before = 0.0;
        bool has = false;
        ASSERT_EQ(unionOf.resultNumber(0, before, has), Status::Ok);
        // A missing base is passed as null and still returns Ok, as does a base of zero. Neither
        // leads to a division.
        ASSERT_EQ(unionOf.computePercentage(shown, c.base ? c.base->data() : nullptr), Status::Ok);
        double after = 0.0;
        ASSERT_EQ(unionOf.resultNumber(0, after, has), Status::Ok);
        ASSERT_TRUE(has);
        if (c.expected) {
            EXPECT_NEAR(after, *c.expected, 1e-9);
            // After the division the slot holds a double even for the two counts, which held a
            // 32-bit integer before. Code that reads the slot must know whether the percentage has
            // been applied.
            const void* pointer = nullptr;
            ASSERT_EQ(unionOf.getResultPointerAt(0, pointer), Status::Ok);
            EXPECT_NEAR(readDouble(pointer), *c.expected, 1e-9);
        } else {
            EXPECT_EQ(after, before);
        }
        list->release();
    }
}

// The other definition covers the same field and differs only in its operation, so a match by
// field alone would wrongly find it.
TEST_F(SummaryUnionTest, ASummaryTheUnionDoesNotHoldIsNotSupported)
{
    RDSummaryFieldDefinition* held = summary(m_amount, 0);
    RDSummaryFieldDefinition* other = summary(m_amount, 1);
    DSSummaryInfoList* list = makeInfoList({held});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    uint16_t index = 0;
    EXPECT_EQ(unionOf.findIndex(other, index), Status::NotSupported);
    // The index is written on failure as well: 0xFFFF replaces the 0 it started with, so it cannot
    // be mistaken for the first slot.
    EXPECT_EQ(index, 0xFFFF);
    DSCachedDataValue* value = nullptr;
    EXPECT_EQ(unionOf.getResultValue(other, value), Status::NotSupported);
    EXPECT_EQ(unionOf.resetSummary(other, false), Status::NotSupported);
    int32_t order = 0;
    // Even a comparison of the union with itself fails, because the definition must be found
    // before any values are compared.
    EXPECT_EQ(unionOf.compare(unionOf, other, order), Status::NotSupported);
    const void* pointer = nullptr;
    EXPECT_EQ(unionOf.getResultPointer(other, pointer), Status::NotSupported);
    EXPECT_EQ(unionOf.computePercentage(other, nullptr), Status::NotSupported);
    list->release();
}

// The amounts make the summaries disagree: the small union has the lower sum (1000 against 1500)
// and the lower count (2 against 3) but the higher maximum (900 against 600). A comparison that
// read the wrong slot would give the wrong sign.
TEST_F(SummaryUnionTest, UnionsCompareSummaryBySummary)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    RDSummaryFieldDefinition* count = summary(m_amount, 6);
    RDSummaryFieldDefinition* maximum = summary(m_amount, 4);
    DSSummaryInfoList* list = makeInfoList({sum, count, maximum});
    DSSummaryUnion small;
    DSSummaryUnion large;
    DSSummaryUnion none;
    ASSERT_EQ(small.initialize(list), Status::Ok);
    ASSERT_EQ(large.initialize(list), Status::Ok);
    ASSERT_EQ(none.initialize(list), Status::Ok);
    feed(small, {100, 900});
    feed(large, {400, 500, 600});
    for (RDSummaryFieldDefinition* definition : {sum, count, maximum}) {
        int32_t order = 0;
        ASSERT_EQ(small.compare(large, definition, order), Status::Ok);
        EXPECT_EQ(order, definition == maximum ? 1 : -1);
        ASSERT_EQ(large.compare(small, definition, order), Status::Ok);
        EXPECT_EQ(order, definition == maximum ? -1 : 1);
        // A union that took no records orders before one with values, and two such unions are
        // equal.
        ASSERT_EQ(none.compare(small, definition, order), Status::Ok);
        EXPECT_EQ(order, -1);
        ASSERT_EQ(none.compare(none, definition, order), Status::Ok);
        EXPECT_EQ(order, 0);
    }
    list->release();
}

// The second argument of resetSummary chooses what becomes of the storage. With false the summary
// goes back to having no value, with true a sum keeps its storage and reads 0.
TEST_F(SummaryUnionTest, ResettingRestartsEachKindOfSummary)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    RDSummaryFieldDefinition* count = summary(m_amount, 6);
    RDSummaryFieldDefinition* average = summary(m_amount, 1);
    DSSummaryInfoList* list = makeInfoList({sum, count, average});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    feed(unionOf, {100, 300});
    for (RDSummaryFieldDefinition* definition : {sum, count, average})
        ASSERT_EQ(unionOf.resetSummary(definition, false), Status::Ok);
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(unionOf.getResultValue(sum, value), Status::Ok);
    EXPECT_EQ(value, nullptr);
    ASSERT_EQ(unionOf.getResultValue(average, value), Status::Ok);
    EXPECT_EQ(value, nullptr);
    feed(unionOf, {600});
    // A sum whose storage is kept starts again from 0 in place.
    const void* before = nullptr;
    // This has to be taken after the feed of 600, since the first reset left the sum without a
    // value.
    ASSERT_EQ(unionOf.getResultPointerAt(0, before), Status::Ok);
    ASSERT_EQ(unionOf.resetSummary(sum, true), Status::Ok);
    const void* after = nullptr;
    ASSERT_EQ(unionOf.getResultPointerAt(0, after), Status::Ok);
    // The address must not change, so a pointer taken before such a reset still leads to the sum.
    EXPECT_EQ(after, before);
    EXPECT_EQ(readDouble(after), 0.0);
    TestRecord record;
    record.set(m_amount, numberBytes(600));
    // Only the sum gets this record. The count therefore stays at 1 and the average at 600, both
    // from the single feed after the first reset, and the sum would be 1200 if its reset had left
    // the old 600 in place.
    ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
    ASSERT_EQ(unionOf.finish(), Status::Ok);
    EXPECT_EQ(finishedResult(unionOf, 0, 0), 600.0);
    EXPECT_EQ(finishedResult(unionOf, 1, 6), 1.0);
    EXPECT_EQ(finishedResult(unionOf, 2, 1), 600.0);
    list->release();
}

// The same two indices are listed twice, first as an ordinary record and then as a forced one. The
// forced-only sum skips the 100 and takes the 300, while the count next to it takes both.
TEST_F(SummaryUnionTest, OnlyForcedRecordsReachAForcedSummary)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    DSSummaryInfoList* list = makeInfoList({sum, summary(m_amount, 6)});
    // The mark sits on the entry in the info list, not on the definition, so it belongs to this
    // list.
    list->getAt(0)->setForcedOnly(true);
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    TestRecord record;
    record.set(m_amount, numberBytes(100));
    CSDWordArray both;
    ASSERT_TRUE(both.add(0));
    ASSERT_TRUE(both.add(1));
    ASSERT_EQ(unionOf.accumulateListed(record, both, false), Status::Ok);
    record.set(m_amount, numberBytes(300));
    ASSERT_EQ(unionOf.accumulateListed(record, both, true), Status::Ok);
    ASSERT_EQ(unionOf.finish(), Status::Ok);
    EXPECT_EQ(finishedResult(unionOf, 0, 0), 300.0);
    EXPECT_EQ(finishedResult(unionOf, 1, 6), 2.0);
    list->release();
}

// Runs the same rows through a plan and through the plain list of indices, and requires the same
// status for every row and the same results at the end. The index path is the reference, so no
// expected numbers are written down.
TEST_F(SummaryUnionTest, APlanAccumulatesAsItsListedIndicesDo)
{
    RDFieldDefinition* weight = m_report.addDatabaseField(u"t", u"weight", DSValueType::Number);
    m_summaries.push_back(makeSummary(m_report, m_amount, 12, weight));
    RDSummaryFieldDefinition* weighted = m_summaries.back().get();
    DSSummaryInfoList* list = makeInfoList({summary(m_amount, 0), summary(m_amount, 6), summary(m_amount, 6),
        weighted, summary(m_text, 4), summary(m_amount, 0), summary(m_amount, 13), summary(m_text, 9)});
    // A count fed from a deeper level's count, read as hundredths.
    list->getAt(2)->setOverride(weight, 2, 1);
    // Both paths run here without forcing, so this sum must stay without a value in both of them.
    list->getAt(5)->setForcedOnly(true);
    DSSummaryInfoList* other = makeInfoList({summary(m_amount, 0)});
    struct Row {
        std::optional<double> amount;
        std::optional<double> weight;
        std::u16string text;
    };
    // The rows mix zero, negative and absent amounts with zero and absent weights. An absent entry
    // is never set on the record, so the field has no value object there, which is not the same as
    // a null value.
    const Row rows[] = {{0.0, 200, u"kiwi"}, {std::nullopt, 300, u"plum"}, {250, std::nullopt, u"apple"},
        {-50, 100, u"kiwi"}, {0.0, 0.0, u"fig"}, {400, 500, u"plum"}};
    struct Case {
        const char* what;
        std::vector<DWORD> indices;
        // The plan is made over this list, the unions over `list`.
        DSSummaryInfoList* planned;
    };
    const Case cases[] = {
        {"every kind of summary", {0, 1, 2, 3, 4, 5, 6, 7}, list},
        {"a listed index past the list", {0, 1, 20, 3}, list},
        {"a plan of another list", {0, 6}, other},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CSDWordArray indices;
        for (const DWORD index : test.indices)
            ASSERT_TRUE(indices.add(index));
        // The plan is built against this object and later reads through it, so both have to see
        // the same one.
        DSRecordFieldReads reads;
        DSSummaryReadPlan plan;
        ASSERT_EQ(plan.build(test.planned, indices, reads), Status::Ok);
        DSSummaryUnion byPlan;
        DSSummaryUnion byIndices;
        ASSERT_EQ(byPlan.initialize(list), Status::Ok);
        ASSERT_EQ(byIndices.initialize(list), Status::Ok);
        for (const Row& row : rows) {
            // A fresh record for each row, so that an absent entry cannot keep the value of the
            // row before.
            TestRecord record;
            if (row.amount)
                record.set(m_amount, numberBytes(*row.amount));
            if (row.weight)
                record.set(weight, numberBytes(*row.weight));
            record.set(m_text, textBytes(row.text));
            // Reads are tied to one record: they start on it before the plan runs and stop before
            // the next one is built.
            reads.start(record);
            // The status is kept instead of compared at once, so that the reads are stopped before
            // the index path touches the same record.
            const uint32_t planned = byPlan.accumulatePlanned(record, plan, indices, reads);
            reads.stop();
            EXPECT_EQ(planned, byIndices.accumulateListed(record, indices, false));
        }
        ASSERT_EQ(byPlan.finish(), Status::Ok);
        ASSERT_EQ(byIndices.finish(), Status::Ok);
        // Covers every slot of the list and not just the listed ones, so a plan that wrote into an
        // unlisted slot would show up too.
        for (uint16_t index = 0; index < list->getSize(); ++index) {
            SCOPED_TRACE(index);
            const int32_t operation = list->getAt(index)->getOperation();
            // The maximum of a text field is a string and not a number. Each union has its own
            // copy, so the characters are compared and not the addresses, after checking that both
            // or neither have a value.
            if (list->getAt(index)->getSummarizedField() == m_text && operation == 4) {
                const void* left = nullptr;
                const void* right = nullptr;
                ASSERT_EQ(byPlan.getResultPointerAt(index, left), Status::Ok);
                ASSERT_EQ(byIndices.getResultPointerAt(index, right), Status::Ok);
                ASSERT_EQ(left == nullptr, right == nullptr);
                if (left) {
                    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(left)),
                        std::u16string(static_cast<const char16_t*>(right)));
                }
                continue;
            }
            EXPECT_EQ(finishedResult(byPlan, index, operation), finishedResult(byIndices, index, operation));
        }
    }
    other->release();
    list->release();
}

// A summary with an override takes its value from another summary of the inner union, here from
// index 1 although it sits at index 0 itself. The listed indices are those of the union merged
// into.
TEST_F(SummaryUnionTest, ListedMergesReadTheMirroredSummary)
{
    // The outer union's sum mirrors index 1 of the inner union.
    RDSummaryFieldDefinition* innerCount = summary(m_amount, 6);
    RDSummaryFieldDefinition* innerSum = summary(m_amount, 0);
    RDSummaryFieldDefinition* outerSum = summary(m_amount, 0);
    DSSummaryInfoList* inner = makeInfoList({innerCount, innerSum});
    DSSummaryInfoList* outer = makeInfoList({outerSum});
    outer->getAt(0)->setOverride(innerSum, 2, 1);
    DSSummaryUnion deeper;
    DSSummaryUnion upper;
    ASSERT_EQ(deeper.initialize(inner), Status::Ok);
    ASSERT_EQ(upper.initialize(outer), Status::Ok);
    feed(deeper, {100, 200});
    CSDWordArray indices;
    ASSERT_TRUE(indices.add(0));
    ASSERT_EQ(upper.mergeListed(deeper, indices), Status::Ok);
    // Merging the same source again adds it again: 300 + 300 = 600. Nothing remembers what was
    // merged before, so callers have to merge each union once.
    ASSERT_EQ(upper.mergeListed(deeper, indices), Status::Ok);
    ASSERT_EQ(upper.finish(), Status::Ok);
    EXPECT_EQ(finishedResult(upper, 0, 0), 600.0);
    inner->release();
    outer->release();
}

// Covers the four ways a union changes hands: a copy while accumulating, an assignment once
// finished, clearing the source, and taking over the contents.
TEST_F(SummaryUnionTest, CopiesRebuildAccumulatorsAndCopyFinishedResults)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    RDSummaryFieldDefinition* median = summary(m_amount, 13);
    // On text, operation 4 gives the greatest string in order, not the one with the most
    // characters: of kiwi, plum and apple it is plum.
    RDSummaryFieldDefinition* longest = summary(m_text, 4);
    RDSummaryFieldDefinition* latest = summary(m_day, 4);
    RDSummaryFieldDefinition* distinct = summary(m_text, 9);
    DSSummaryInfoList* list = makeInfoList({sum, median, longest, latest, distinct});
    DSSummaryUnion source;
    ASSERT_EQ(source.initialize(list), Status::Ok);
    TestRecord record;
    const std::u16string texts[] = {u"kiwi", u"plum", u"apple"};
    for (int i = 0; i < 3; ++i) {
        record.set(m_amount, numberBytes(100.0 * (i + 1)));
        record.set(m_text, textBytes(texts[i]));
        record.set(m_day, int32Bytes(730000 + 7 * i));
        // The bound has to match the five summaries in the list above.
        for (uint16_t s = 0; s < 5; ++s)
            ASSERT_EQ(source.accumulate(s, record, false), Status::Ok);
    }
    // An accumulating copy goes on by itself.
    DSSummaryUnion accumulating(source);
    EXPECT_EQ(accumulating.getState(), DSSummaryUnion::Accumulating);
    record.set(m_amount, numberBytes(1000.0));
    // Only the sum of the copy gets the extra 1000, which makes 1600. The source finishes at 600
    // below, so the two share no running total.
    ASSERT_EQ(accumulating.accumulate(0, record, false), Status::Ok);
    ASSERT_EQ(accumulating.finish(), Status::Ok);
    EXPECT_EQ(finishedResult(accumulating, 0, 0), 1600.0);

    ASSERT_EQ(source.finish(), Status::Ok);
    DSSummaryUnion finished;
    finished = source;
    // Clearing the source before the copy is read shows that the copy owns its results, the text
    // included, and does not point into the source.
    source.clear();
    EXPECT_EQ(finished.getState(), DSSummaryUnion::Finished);
    EXPECT_EQ(finishedResult(finished, 0, 0), 600.0);
    EXPECT_EQ(finishedResult(finished, 1, 13), 200.0);
    const void* pointer = nullptr;
    ASSERT_EQ(finished.getResultPointerAt(2, pointer), Status::Ok);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"plum");
    ASSERT_EQ(finished.getResultPointerAt(3, pointer), Status::Ok);
    // The latest of three days a week apart: 730000 + 7 * 2.
    EXPECT_EQ(readU32(pointer), 730014u);
    ASSERT_EQ(finished.getResultPointerAt(4, pointer), Status::Ok);
    EXPECT_EQ(readU32(pointer), 3u);

    DSSummaryUnion taken;
    // Unlike the assignment, this empties the union it takes from.
    taken.takeFrom(finished);
    EXPECT_EQ(finished.getState(), DSSummaryUnion::Empty);
    EXPECT_EQ(finishedResult(taken, 0, 0), 600.0);
    list->release();
}

// Results can be stored without any accumulating. The first one stored already puts the union into
// a finished kind, and each summary keeps its own form: 8 bytes of double, a 4-byte count, or the
// bytes of a text.
TEST_F(SummaryUnionTest, StoredResultsTakeTheSummarysForm)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    RDSummaryFieldDefinition* distinct = summary(m_amount, 9);
    RDSummaryFieldDefinition* longest = summary(m_text, 4);
    DSSummaryInfoList* list = makeInfoList({sum, distinct, longest});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    const Bytes number = numberBytes(1234.0);
    const Bytes count = int32Bytes(5);
    const Bytes text = textBytes(u"stored");
    ASSERT_EQ(unionOf.setResultValue(0, number.data(), 8, false), Status::Ok);
    EXPECT_TRUE(unionOf.isKindTwoOrFour());
    ASSERT_EQ(unionOf.setResultValue(1, count.data(), 4, false), Status::Ok);
    ASSERT_EQ(unionOf.setResultValue(2, text.data(), static_cast<uint32_t>(text.size()), false), Status::Ok);
    EXPECT_EQ(finishedResult(unionOf, 0, 0), 1234.0);
    EXPECT_EQ(finishedResult(unionOf, 1, 9), 5.0);
    const void* pointer = nullptr;
    ASSERT_EQ(unionOf.getResultPointerAt(2, pointer), Status::Ok);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pointer)), u"stored");
    // Null bytes have two meanings, which the last argument decides: with true the result is zero,
    // with false there is no value and the slot reads null.
    ASSERT_EQ(unionOf.setResultValue(0, nullptr, 0, true), Status::Ok);
    ASSERT_EQ(unionOf.setResultValue(2, nullptr, 0, false), Status::Ok);
    bool isZero = false;
    bool isBaseCopy = false;
    ASSERT_EQ(unionOf.getResultAt(0, pointer, isZero, isBaseCopy), Status::Ok);
    EXPECT_TRUE(isZero);
    ASSERT_EQ(unionOf.getResultPointerAt(2, pointer), Status::Ok);
    EXPECT_EQ(pointer, nullptr);
    list->release();
}

// A union is either accumulating or finished as a whole. Storing one result into an accumulating
// union therefore has to finish the rest first, or their slots would be taken for plain values.
TEST_F(SummaryUnionTest, StoringAResultFinishesTheOtherSummaries)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    RDSummaryFieldDefinition* average = summary(m_amount, 1);
    DSSummaryInfoList* list = makeInfoList({sum, average});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    feed(unionOf, {100, 300});
    // A percentage needs a finished union.
    const Bytes base = numberBytes(1000.0);
    EXPECT_EQ(unionOf.computePercentage(sum, base.data()), Status::NotSupported);
    const Bytes stored = numberBytes(4200.0);
    // Replaces the accumulated sum of 400, while the average next to it is finished from its own
    // records: 400 / 2 = 200.
    ASSERT_EQ(unionOf.setResultValue(0, stored.data(), 8, false), Status::Ok);
    EXPECT_TRUE(unionOf.isKindTwoOrFour());
    EXPECT_EQ(finishedResult(unionOf, 0, 0), 4200.0);
    EXPECT_EQ(finishedResult(unionOf, 1, 1), 200.0);
    ASSERT_EQ(unionOf.computePercentage(sum, base.data()), Status::Ok);
    // 4200 * 10000 / 1000: the share is taken of the stored 4200, not of the 400 that was
    // accumulated.
    EXPECT_EQ(finishedResult(unionOf, 0, 0), 42000.0);
    list->release();
}

// putResults passes each finished result to the writer in list order, together with its
// definition. Entries marked as percentage base copies are left out, since they only serve the
// division.
TEST_F(SummaryUnionTest, FinishedResultsArePutByTheirSummaryButNotThePercentageBases)
{
    RDSummaryFieldDefinition* sum = summary(m_amount, 0);
    RDSummaryFieldDefinition* count = summary(m_amount, 6);
    RDSummaryFieldDefinition* base = summary(m_amount, 0);
    // The feed below never sets the text field, so this summary ends without a value.
    RDSummaryFieldDefinition* noText = summary(m_text, 4);
    DSSummaryInfoList* list = makeInfoList({sum, count, base, noText});
    list->getAt(2)->setPercentageBaseCopy(true);
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    feed(unionOf, {100, 300});
    struct Put {
        RDFieldDefinition* summary;
        const void* bytes;
    };
    // Keeps the raw pointers given to the writer. They are read below while the union still holds
    // its results.
    std::vector<Put> put;
    const DSSummaryUnion::ResultWriter keep = [&put](RDFieldDefinition* summary, const void* bytes) {
        put.push_back({summary, bytes});
        return Status::Ok;
    };
    // Accumulators are no results.
    ASSERT_EQ(unionOf.putResults(keep), Status::Ok);
    EXPECT_TRUE(put.empty());

    ASSERT_EQ(unionOf.finish(), Status::Ok);
    ASSERT_EQ(unionOf.putResults(keep), Status::Ok);
    // Four summaries less the marked one at index 2, so the text summary moves up to position 2 of
    // what was put.
    ASSERT_EQ(put.size(), 3u);
    EXPECT_EQ(put[0].summary, sum);
    ASSERT_NE(put[0].bytes, nullptr);
    EXPECT_EQ(readDouble(put[0].bytes), 400.0);
    EXPECT_EQ(put[1].summary, count);
    ASSERT_NE(put[1].bytes, nullptr);
    EXPECT_EQ(readU32(put[1].bytes), 2u);
    // A summary without a value is put as none.
    EXPECT_EQ(put[2].summary, noText);
    EXPECT_EQ(put[2].bytes, nullptr);

    // The first failing write ends it: later results are not put over it.
    int writes = 0;
    // The writer would succeed from its second call on, so the returned failure can only be the
    // first one, passed through unchanged.
    EXPECT_EQ(unionOf.putResults([&writes](RDFieldDefinition*, const void*) {
        ++writes;
        return writes == 1 ? Status::NotSupported : Status::Ok;
    }),
        Status::NotSupported);
    EXPECT_EQ(writes, 1);
    list->release();
}

// A weighted average reads two fields for each record. A failure in either the weight or the
// amount has to come back from accumulate instead of being treated as a missing value.
TEST_F(SummaryUnionTest, AFailingReadIsReturned)
{
    RDFieldDefinition* weight = m_report.addDatabaseField(u"t", u"weight", DSValueType::Number);
    m_summaries.push_back(makeSummary(m_report, m_amount, 12, weight));
    DSSummaryInfoList* list = makeInfoList({m_summaries.back().get()});
    DSSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    TestRecord record;
    record.set(m_amount, numberBytes(100));
    record.set(weight, numberBytes(200));
    record.failOn(weight);
    EXPECT_EQ(unionOf.accumulate(0, record, false), 1u);
    record.failOn(m_amount);
    EXPECT_EQ(unionOf.accumulate(0, record, false), 1u);
    list->release();
}

// Besides its own slots, this union keeps a second one with the totals that its percentages are
// divided by. Only summaries flagged as percentages get an entry there, so the base union's
// indices differ from the outer ones: index 1 outside is index 0 inside.
TEST_F(SummaryUnionTest, ARunningTotalUnionKeepsTheBasesOfItsPercentages)
{
    RDSummaryFieldDefinition* plain = summary(m_amount, 0);
    RDSummaryFieldDefinition* shown = summary(m_amount, 0, 0, 1);
    DSSummaryInfoList* list = makeInfoList({plain, shown});
    DSRunningTotalSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    ASSERT_NE(unionOf.getBaseUnion().getInfoList(), nullptr);
    ASSERT_EQ(unionOf.getBaseUnion().getSummaryCount(), 1u);
    EXPECT_EQ(unionOf.getBaseUnion().getSummaryFieldDefinition(0), shown);
    // Feeds only the outer slots. The base union has to be fed separately, and until that happens
    // the percentage cannot be read.
    feed(unionOf, {100, 300});
    DSCachedDataValue* value = nullptr;
    // No base yet.
    EXPECT_EQ(unionOf.getResultValue(shown, value), Status::NotSupported);
    feed(unionOf.getBaseUnion(), {100, 300, 400, 200});
    ASSERT_EQ(unionOf.getResultValue(shown, value), Status::Ok);
    ASSERT_NE(value, nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
    // The running 400 over a base of 100 + 300 + 400 + 200 = 1000 gives 400 * 10000 / 1000. The
    // division is made on reading, while both unions still accumulate.
    EXPECT_DOUBLE_EQ(readDouble(bytes), 4000.0);
    value->release();
    ASSERT_EQ(unionOf.getResultValue(plain, value), Status::Ok);
    ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
    // The summary without the percentage flag has no base and reads as the plain sum.
    EXPECT_EQ(readDouble(bytes), 400.0);
    value->release();
    // Resetting the percentage resets its base too.
    ASSERT_EQ(unionOf.resetSummary(shown, false), Status::Ok);
    double number = 0.0;
    // Starts as true, so that the check below needs the call to clear it.
    bool has = true;
    ASSERT_EQ(unionOf.getBaseUnion().resultNumber(0, number, has), Status::Ok);
    EXPECT_FALSE(has);
    // Copies carry both unions.
    DSRunningTotalSummaryUnion copy(unionOf);
    EXPECT_EQ(copy.getBaseUnion().getSummaryCount(), 1u);
    list->release();
}

} // namespace
