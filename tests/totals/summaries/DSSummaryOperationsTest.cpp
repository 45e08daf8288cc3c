// The nineteen summary operations over small series, against a table made
// by Python's statistics module (summary_expectations.py): each series is
// folded through a union, through the accumulator alone, and in two halves
// merged; non-numeric fields, the string comparison, and the codes that
// have no accumulator.
#include "totals/summaries/DSSummary.h"

#include "data/values/ValueBuffers.h"
#include "totals/summaries/DSDistinctCountSummary.h"
#include "totals/summaries/DSListSummaries.h"
#include "totals/summaries/TotallerStatus.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// One row of the table: a series, what to do with it and what should come out. The values and
// seconds are in plain units and are turned into stored bytes by the tests, while the expected
// number is compared with the result as it stands.
struct SummaryExpectation {
    const char* name;
    int32_t operation;
    int32_t parameter;
    int32_t fieldType;
    std::vector<double> values;
    // Left empty when the operation takes no second field; otherwise it is read with the same
    // index as values and must be as long.
    std::vector<double> seconds;
    double expected;
    // When false the result must be absent, and expected is not looked at.
    bool hasValue;
};

const SummaryExpectation kSummaryExpectations[] = {
#include "tests/totals/summaries/SummaryExpectations.inc"
};

void expectResult(const SummaryExpectation& row, const std::optional<double>& result, const char* path)
{
    SCOPED_TRACE(std::string(row.name) + " through " + path);
    // Presence is settled first, because the comparison below reads the optional.
    ASSERT_EQ(result.has_value(), row.hasValue);
    if (row.hasValue) {
        // The tolerance is relative for large results and absolute for those below 1: an expected
        // 2000000 allows 0.002, an expected 0.5 allows 1e-9. A purely relative one would allow
        // nothing at an expected 0.
        EXPECT_NEAR(*result, row.expected, 1e-9 * std::max(1.0, std::fabs(row.expected)));
    }
}

// The accumulator's result bytes as a number (a distinct count as its
// count); none for no value.
std::optional<double> accumulatorResult(DSSummary& summary, const DSSummaryInfo& info)
{
    void* bytes = nullptr;
    bool isZero = false;
    // The answer has three forms: a buffer with the value, the zero flag without a buffer, or
    // neither when there is no value. Taking a null buffer alone as no value would lose the zeros.
    EXPECT_EQ(summary.getResult(info, bytes, isZero), Status::Ok);
    if (isZero) {
        EXPECT_EQ(bytes, nullptr);
        return 0.0;
    }
    if (!bytes)
        return std::nullopt;
    // A distinct count is a 32-bit integer, so its bytes cannot be read as a double.
    const double value = info.getOperation() == 9 ? readU32(bytes) : readDouble(bytes);
    // The buffer belongs to the caller and is freed only after the number has been taken from it.
    FreeValueBuffer(bytes);
    return value;
}

class SummaryOperationsTest : public ReportTest {
protected:
    RDFieldDefinition* field(int32_t type, const char* name)
    {
        return m_report.addDatabaseField(u"t", CString::FromUtf8(name), type);
    }

    TestReport m_report;
};

TEST_F(SummaryOperationsTest, EveryOperationMatchesThePythonTable)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "numbers");
    RDFieldDefinition* integers = field(DSValueType::Int32, "integers");
    RDFieldDefinition* seconds = field(DSValueType::Number, "seconds");
    // Collects the codes that the rows use, so that the check at the end notices when an operation
    // has dropped out of the table.
    std::set<int32_t> operationsSeen;
    for (const SummaryExpectation& row : kSummaryExpectations) {
        operationsSeen.insert(row.operation);
        RDFieldDefinition* summarized = row.fieldType == DSValueType::Int32 ? integers : numbers;
        // The second field is given only when the row has a second series; the other operations
        // are made without one.
        auto summary = makeSummary(m_report, summarized, row.operation, row.seconds.empty() ? nullptr : seconds,
            row.parameter);
        DSSummaryInfoList* list = makeInfoList({summary.get()});
        const DSSummaryInfo& info = *list->getAt(0);

        // Through a union, record by record.
        DSSummaryUnion unionOf;
        ASSERT_EQ(unionOf.initialize(list), Status::Ok);
        TestRecord record;
        // The same record is refilled for each value, so the union has to take what it needs
        // during the call and cannot rely on the record keeping it.
        for (size_t i = 0; i < row.values.size(); ++i) {
            record.set(summarized, unitBytes(row.fieldType, row.values[i]));
            if (!row.seconds.empty())
                record.set(seconds, numberBytes(row.seconds[i] * 100.0));
            ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok) << row.name;
        }
        ASSERT_EQ(unionOf.finish(), Status::Ok);
        expectResult(row, finishedResult(unionOf, 0, row.operation), "a union");

        // Operations 0 and 6 are compared through the union only; the others are also driven
        // without one.
        if (row.operation != 0 && row.operation != 6) {
            // The accumulator alone, whole and in two merged halves.
            DSSummary* whole = nullptr;
            DSSummary* firstHalf = nullptr;
            DSSummary* secondHalf = nullptr;
            ASSERT_EQ(createSummary(info, whole), Status::Ok);
            ASSERT_EQ(createSummary(info, firstHalf), Status::Ok);
            ASSERT_EQ(createSummary(info, secondHalf), Status::Ok);
            // A new accumulator is empty. The distinct count is let off here because its isEmpty
            // follows other rules, which a later test spells out.
            EXPECT_TRUE(whole->isEmpty() || row.operation == 9);
            for (size_t i = 0; i < row.values.size(); ++i) {
                const Bytes value = unitBytes(row.fieldType, row.values[i]);
                const Bytes second = row.seconds.empty() ? Bytes() : numberBytes(row.seconds[i] * 100.0);
                const void* secondPointer = row.seconds.empty() ? nullptr : second.data();
                ASSERT_EQ(whole->addValue(info, value.data(), secondPointer, false), Status::Ok);
                // Values are dealt out in turn, so 1, 2, 3, 4 become 1, 3 and 2, 4. A series of a
                // single value leaves the second half empty, so merging an empty summary is tried
                // as well.
                DSSummary* half = i % 2 ? secondHalf : firstHalf;
                ASSERT_EQ(half->addValue(info, value.data(), secondPointer, false), Status::Ok);
            }
            // Null values leave every accumulator as it was.
            ASSERT_EQ(whole->addValue(info, nullptr, nullptr, false), Status::Ok);
            ASSERT_EQ(firstHalf->merge(*secondHalf, info), Status::Ok);
            expectResult(row, accumulatorResult(*whole, info), "the accumulator");
            expectResult(row, accumulatorResult(*firstHalf, info), "two merged halves");
            // Reading leaves the summary as it was: a second read agrees.
            expectResult(row, accumulatorResult(*whole, info), "a second read");
            // Values that arrived in another order and through a merge must compare as equal to
            // those added one by one.
            EXPECT_EQ(whole->compare(*firstHalf, info), 0) << row.name;

            DSCachedDataValue* value = nullptr;
            ASSERT_EQ(whole->createResultValue(info, value), Status::Ok);
            // Over an empty series most operations give no value object, but a distinct count
            // still gives one, since no values at all is a count of 0.
            EXPECT_EQ(value != nullptr, row.hasValue || row.operation == 9) << row.name;
            if (value) {
                const void* bytes = nullptr;
                ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
                if (row.hasValue) {
                    ASSERT_NE(bytes, nullptr);
                    const double held = row.operation == 9 ? readU32(bytes) : readDouble(bytes);
                    EXPECT_NEAR(held, row.expected, 1e-9 * std::max(1.0, std::fabs(row.expected))) << row.name;
                }
                value->release();
            }
            // Reset must bring back the empty state for every operation here, the distinct count
            // included, although its results have just been read.
            whole->reset();
            EXPECT_TRUE(whole->isEmpty()) << row.name;
            // The summaries made by createSummary belong to the caller, so each row deletes its
            // own three.
            delete whole;
            delete firstHalf;
            delete secondHalf;
        }
        list->release();
    }
    // Every code from 0 to 18 has rows.
    EXPECT_EQ(operationsSeen, (std::set<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(SummaryOperationsTest, CodesWithoutAccumulatorAreRefused)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "n");
    for (int32_t operation : {19, 20, 99}) {
        auto summary = makeSummary(m_report, numbers, operation);
        DSSummaryInfo* info = nullptr;
        // An unknown code still makes a valid info. It is refused only when an accumulator is
        // asked for, so callers have to check that second status.
        ASSERT_EQ(DSSummaryInfo::create(summary.get(), nullptr, 0, info), Status::Ok);
        info->addRef();
        // Starts as a pointer that is not null, so the check for null below proves that
        // createSummary clears its output on failure.
        DSSummary* made = reinterpret_cast<DSSummary*>(&made);
        EXPECT_EQ(createSummary(*info, made), Status::MemoryFull) << operation;
        EXPECT_EQ(made, nullptr);
        info->release();
    }
}

TEST_F(SummaryOperationsTest, ExtremesSkipValuesThatAreNotNumbersAndKeepEveryNumber)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "n");
    for (int32_t operation : {4, 5}) {
        auto summary = makeSummary(m_report, numbers, operation);
        DSSummaryInfoList* list = makeInfoList({summary.get()});
        DSSummary* extreme = nullptr;
        ASSERT_EQ(createSummary(*list->getAt(0), extreme), Status::Ok);
        // A value that is not a number compares false with everything. Taken as the first extreme,
        // it could block each later value, so it has to be skipped and must leave the summary
        // empty.
        const Bytes notANumber = numberBytes(std::nan(""));
        ASSERT_EQ(extreme->addValue(*list->getAt(0), notANumber.data(), nullptr, false), Status::Ok);
        EXPECT_TRUE(extreme->isEmpty());
        // The old empty marker is an ordinary value now.
        const Bytes huge = numberBytes(1e308);
        ASSERT_EQ(extreme->addValue(*list->getAt(0), huge.data(), nullptr, false), Status::Ok);
        // Offered again after a real value, to show that it does not displace an extreme already
        // held either.
        ASSERT_EQ(extreme->addValue(*list->getAt(0), notANumber.data(), nullptr, false), Status::Ok);
        // The comparison is with an optional, so a summary wrongly left empty fails here instead
        // of being read.
        EXPECT_EQ(accumulatorResult(*extreme, *list->getAt(0)), 1e308);
        delete extreme;
        list->release();
    }
}

TEST_F(SummaryOperationsTest, DistinctStringsFollowTheComparisonRoutine)
{
    RDFieldDefinition* texts = field(DSValueType::String, "s");
    auto summary = makeSummary(m_report, texts, 9);
    struct Case {
        DSStringCompareRoutine routine;
        uint32_t expected;
    };
    // Without a routine the comparison tells upper from lower case, as CompareStringValues does,
    // so the three texts count as 2. Ignoring case they are all one and count as 1.
    for (const Case& c : {Case{nullptr, 2}, Case{CompareStringValues, 2}, Case{CompareStringValuesNoCase, 1}}) {
        DSSummaryInfoList* list = makeInfoList({summary.get()}, c.routine);
        DSSummaryUnion unionOf;
        ASSERT_EQ(unionOf.initialize(list), Status::Ok);
        TestRecord record;
        for (const char16_t* text : {u"a", u"A", u"a"}) {
            record.set(texts, textBytes(text));
            ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
        }
        double asDouble = 0.0;
        bool isNull = true;
        // Read once before finish and once after it: the number must be available in both states
        // and must not change.
        ASSERT_EQ(unionOf.getResultAsDouble(summary.get(), asDouble, isNull), Status::Ok);
        EXPECT_FALSE(isNull);
        EXPECT_EQ(asDouble, c.expected);
        ASSERT_EQ(unionOf.finish(), Status::Ok);
        EXPECT_EQ(finishedResult(unionOf, 0, 9), c.expected);
        ASSERT_EQ(unionOf.getResultAsDouble(summary.get(), asDouble, isNull), Status::Ok);
        EXPECT_FALSE(isNull);
        EXPECT_EQ(asDouble, c.expected);
        list->release();
    }
}

TEST_F(SummaryOperationsTest, AFinishedResultReadsAsTheNumberOfItsResult)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "n");
    // Values 1, 2 and 6 in hundredths.
    const struct {
        int32_t operation;
        double expected;
    } cases[] = {{1, 300.0}, {4, 600.0}, {5, 100.0}, {13, 200.0}, {0, 900.0}};
    for (const auto& c : cases) {
        auto summary = makeSummary(m_report, numbers, c.operation);
        DSSummaryInfoList* list = makeInfoList({summary.get()}, nullptr);
        DSSummaryUnion unionOf;
        ASSERT_EQ(unionOf.initialize(list), Status::Ok);
        TestRecord record;
        for (double value : {100.0, 200.0, 600.0}) {
            record.set(numbers, numberBytes(value));
            ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
        }
        ASSERT_EQ(unionOf.finish(), Status::Ok);
        // Preset to the opposite of what is expected, so a call that left the outputs alone would
        // fail the checks.
        double asDouble = 0.0;
        bool isNull = true;
        ASSERT_EQ(unionOf.getResultAsDouble(summary.get(), asDouble, isNull), Status::Ok);
        EXPECT_FALSE(isNull) << c.operation;
        EXPECT_DOUBLE_EQ(asDouble, c.expected) << c.operation;
        list->release();
    }
}

TEST_F(SummaryOperationsTest, NonNumericExtremesAndListResultsKeepTheFieldsType)
{
    RDFieldDefinition* texts = field(DSValueType::String, "s");
    RDFieldDefinition* dates = field(DSValueType::Date, "d");
    RDFieldDefinition* flags = field(DSValueType::Boolean, "b");
    struct Case {
        RDFieldDefinition* field;
        int32_t operation;
        int32_t parameter;
        std::vector<Bytes> values;
        Bytes expected;
    };
    // The rows for 15 and 16 show that duplicates keep their places: from the top the texts run c,
    // c, b, a, so the second largest is c and the third is b. In the row for 17, the days 5 and 9
    // both occur twice and 5 is expected. The row for 18 asks for the second most frequent flag,
    // which is 0.
    const Case cases[] = {
        {texts, 4, 0, {textBytes(u"pear"), textBytes(u"apple"), textBytes(u"zucchini"), textBytes(u"fig")},
            textBytes(u"zucchini")},
        {texts, 5, 0, {textBytes(u"pear"), textBytes(u"apple"), textBytes(u"zucchini")}, textBytes(u"apple")},
        {dates, 4, 0, {int32Bytes(730000), int32Bytes(730500), int32Bytes(729999)}, int32Bytes(730500)},
        {dates, 5, 0, {int32Bytes(730000), int32Bytes(730500), int32Bytes(729999)}, int32Bytes(729999)},
        {texts, 15, 2, {textBytes(u"b"), textBytes(u"c"), textBytes(u"a"), textBytes(u"c")}, textBytes(u"c")},
        {texts, 15, 3, {textBytes(u"b"), textBytes(u"c"), textBytes(u"a"), textBytes(u"c")}, textBytes(u"b")},
        {texts, 16, 2, {textBytes(u"b"), textBytes(u"c"), textBytes(u"a"), textBytes(u"c")}, textBytes(u"b")},
        {dates, 17, 0, {int32Bytes(5), int32Bytes(9), int32Bytes(9), int32Bytes(5), int32Bytes(7)}, int32Bytes(5)},
        {flags, 18, 2, {int16Bytes(1), int16Bytes(0), int16Bytes(1)}, int16Bytes(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        auto summary = makeSummary(m_report, c.field, c.operation, nullptr, c.parameter);
        DSSummaryInfoList* list = makeInfoList({summary.get()});
        DSSummaryUnion unionOf;
        ASSERT_EQ(unionOf.initialize(list), Status::Ok);
        TestRecord record;
        for (const Bytes& value : c.values) {
            record.set(c.field, value);
            ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
        }
        DSCachedDataValue* value = nullptr;
        ASSERT_EQ(unionOf.getResultValue(summary.get(), value), Status::Ok);
        ASSERT_NE(value, nullptr);
        const void* held = nullptr;
        ASSERT_EQ(value->getValuePointer(held), Status::Ok);
        ASSERT_NE(held, nullptr);
        // Compares raw bytes over the expected length, which works for texts, dates and flags
        // alike without decoding them.
        EXPECT_EQ(Bytes(static_cast<const uint8_t*>(held), static_cast<const uint8_t*>(held) + c.expected.size()),
            c.expected);
        value->release();

        ASSERT_EQ(unionOf.finish(), Status::Ok);
        const void* pointer = nullptr;
        // After finish the result is read in place through a pointer. Nothing is released here,
        // unlike with the value object above.
        ASSERT_EQ(unionOf.getResultPointerAt(0, pointer), Status::Ok);
        ASSERT_NE(pointer, nullptr);
        EXPECT_EQ(Bytes(static_cast<const uint8_t*>(pointer), static_cast<const uint8_t*>(pointer) + c.expected.size()),
            c.expected);
        list->release();
    }
}

TEST_F(SummaryOperationsTest, MinimumSummariesOfTextsOrderInReverse)
{
    RDFieldDefinition* texts = field(DSValueType::String, "s");
    for (int32_t operation : {4, 5}) {
        auto summary = makeSummary(m_report, texts, operation);
        DSSummaryInfoList* list = makeInfoList({summary.get()});
        const DSSummaryInfo& info = *list->getAt(0);
        DSSummary* smaller = nullptr;
        DSSummary* larger = nullptr;
        DSSummary* empty = nullptr;
        ASSERT_EQ(createSummary(info, smaller), Status::Ok);
        ASSERT_EQ(createSummary(info, larger), Status::Ok);
        ASSERT_EQ(createSummary(info, empty), Status::Ok);
        const Bytes apple = textBytes(u"apple");
        const Bytes pear = textBytes(u"pear");
        ASSERT_EQ(smaller->addValue(info, apple.data(), nullptr, false), Status::Ok);
        ASSERT_EQ(larger->addValue(info, pear.data(), nullptr, false), Status::Ok);
        // The minimum orders the other way round: apple is below pear for operation 4 (-1) and
        // above it for operation 5 (1). Code that ranks by such a summary has to allow for this.
        EXPECT_EQ(smaller->compare(*larger, info), operation == 4 ? -1 : 1);
        // The reversal does not extend to empty summaries, which come below filled ones for both
        // operations and are equal to each other.
        EXPECT_EQ(empty->compare(*smaller, info), -1);
        EXPECT_EQ(smaller->compare(*empty, info), 1);
        EXPECT_EQ(empty->compare(*empty, info), 0);
        delete smaller;
        delete larger;
        delete empty;
        list->release();
    }
}

TEST_F(SummaryOperationsTest, ASummaryOfAPrintTimeValueIsRefused)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "n");
    // A running total is itself worked out while printing, so it serves here as the print-time
    // value that a plain summary may not use.
    auto* running = new RDRunningTotalFieldDefinition(m_report.fields, numbers, 0, nullptr, 0, u"Balance", nullptr,
        nullptr, 0);
    ASSERT_TRUE(m_report.fields->addField(running));
    auto ofRunning = makeSummary(m_report, running, 0);
    DSSummaryInfo* info = nullptr;
    EXPECT_EQ(DSSummaryInfo::create(ofRunning.get(), nullptr, 0, info), DSTotallerStatus::SummaryOfPrintTimeField);
    // A refusal leaves no info behind, so there is nothing to release.
    EXPECT_EQ(info, nullptr);
    // The running total itself runs while printing and is accepted.
    ASSERT_EQ(DSSummaryInfo::create(running, nullptr, 0, info), Status::Ok);
    info->addRef();
    info->release();
}

} // namespace

namespace {

TEST_F(SummaryOperationsTest, DistinctCountsShareAListUntilOneChangesIt)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "n");
    auto summary = makeSummary(m_report, numbers, 9);
    DSSummaryInfoList* list = makeInfoList({summary.get()});
    const DSSummaryInfo& info = *list->getAt(0);
    DSSummary* made = nullptr;
    ASSERT_EQ(createSummary(info, made), Status::Ok);
    // The cast relies on operation 9 making a DSDistinctCountSummary; the concrete type is needed
    // to reach its list and its count.
    std::unique_ptr<DSDistinctCountSummary> filled(static_cast<DSDistinctCountSummary*>(made));
    ASSERT_EQ(createSummary(info, made), Status::Ok);
    std::unique_ptr<DSDistinctCountSummary> empty(static_cast<DSDistinctCountSummary*>(made));
    for (double value : {100.0, 200.0, 100.0}) {
        const Bytes bytes = numberBytes(value);
        ASSERT_EQ(filled->addValue(info, bytes.data(), nullptr, false), Status::Ok);
    }
    // Empty until a result is read.
    EXPECT_TRUE(filled->isEmpty());
    // An empty summary takes the other's list itself.
    ASSERT_EQ(empty->merge(*filled, info), Status::Ok);
    ASSERT_EQ(empty->getList(), filled->getList());
    EXPECT_EQ(filled->getList()->getUseCount(), 2u);
    // A change takes a private copy first: the other keeps its two values.
    const Bytes third = numberBytes(300.0);
    ASSERT_EQ(empty->addValue(info, third.data(), nullptr, false), Status::Ok);
    EXPECT_NE(empty->getList(), filled->getList());
    EXPECT_EQ(filled->getList()->getUseCount(), 1u);
    // The private copy begins with the shared 100 and 200 and adds 300. Had the change gone into
    // the shared list, the other summary would count 3 as well.
    EXPECT_EQ(empty->getCount(), 3u);
    EXPECT_EQ(filled->getCount(), 2u);
    // Merging a filled list adds what it lacks once.
    ASSERT_EQ(filled->merge(*empty, info), Status::Ok);
    // Of 100, 200 and 300 only the last is new here, so the count goes from 2 to 3 and not to 5,
    // and the two summaries compare equal.
    EXPECT_EQ(filled->getCount(), 3u);
    EXPECT_EQ(filled->compare(*empty, info), 0);
    bool isZero = true;
    void* bytes = nullptr;
    ASSERT_EQ(filled->getResult(info, bytes, isZero), Status::Ok);
    EXPECT_FALSE(isZero);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(readU32(bytes), 3u);
    FreeValueBuffer(bytes);
    // The getResult call above is what changed this answer; no value was added in between.
    EXPECT_FALSE(filled->isEmpty());
    filled->reset();
    EXPECT_TRUE(filled->isEmpty());
    EXPECT_EQ(filled->getCount(), 0u);
    // With its list emptied the summary counts 0 and is ordered below the other one, which still
    // counts 3.
    EXPECT_EQ(filled->compare(*empty, info), -1);
    list->release();
}

TEST_F(SummaryOperationsTest, ValuesAtOddAddressesAreReadWhole)
{
    RDFieldDefinition* numbers = field(DSValueType::Number, "n");
    RDFieldDefinition* texts = field(DSValueType::String, "s");
    RDFieldDefinition* moments = field(DSValueType::DateTime, "m");
    struct Case {
        RDFieldDefinition* field;
        int32_t operation;
    };
    const Case cases[] = {{numbers, 0}, {numbers, 3}, {numbers, 9}, {numbers, 13}, {numbers, 17}, {texts, 4},
        {texts, 9}, {texts, 17}, {texts, 15}, {moments, 5}, {moments, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Every case gets the parameter 1, although only the operations that pick the nth value
        // have a use for it.
        auto summary = makeSummary(m_report, c.field, c.operation, nullptr, 1);
        DSSummaryInfoList* list = makeInfoList({summary.get()});
        // Holds the result bytes of two runs over the same values, the first from aligned records
        // and the second from misaligned ones.
        Bytes held[2];
        for (int misaligned = 0; misaligned < 2; ++misaligned) {
            DSSummaryUnion unionOf;
            ASSERT_EQ(unionOf.initialize(list), Status::Ok);
            TestRecord record;
            record.setMisaligned(misaligned != 0);
            for (int i = 0; i < 4; ++i) {
                Bytes value;
                if (c.field == numbers) {
                    // The remainder by 3 makes the series 0, 100, 200, 0: one value repeats, so
                    // distinct counts and the most frequent value have something to find.
                    value = numberBytes(100.0 * (i % 3));
                } else if (c.field == texts) {
                    // Gives word, vord, uord and word, so the first value is neither the smallest
                    // nor the only one of its kind.
                    value = textBytes(std::u16string(1, static_cast<char16_t>(u'w' - i % 3)) + u"ord");
                } else {
                    // A day and a time of day.
                    value = int32Bytes(730000 - i % 3);
                    const Bytes time = int32Bytes(3600 * i);
                    value.insert(value.end(), time.begin(), time.end());
                }
                record.set(c.field, value);
                ASSERT_EQ(unionOf.accumulate(0, record, false), Status::Ok);
            }
            DSCachedDataValue* value = nullptr;
            ASSERT_EQ(unionOf.getResultValue(summary.get(), value), Status::Ok);
            ASSERT_NE(value, nullptr);
            const void* bytes = nullptr;
            ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
            ASSERT_NE(bytes, nullptr);
            const auto* begin = static_cast<const uint8_t*>(bytes);
            // The size is asked of the value, since it depends on the result's type. The bytes are
            // copied before the release that may end their life.
            held[misaligned].assign(begin, begin + value->getOwnSize());
            value->release();
        }
        // The runs are compared with each other and not with fixed numbers, so this shows only
        // that alignment makes no difference; the results themselves are covered by the other
        // tests.
        EXPECT_EQ(held[0], held[1]);
        list->release();
    }
}

} // namespace
