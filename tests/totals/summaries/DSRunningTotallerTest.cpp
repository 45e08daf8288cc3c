// Running totals over a data context of ten records in print order: each
// evaluate and reset kind, against a reference walk of the same records;
// percentages over the span ahead (the whole pass, or up to the next
// reset); missing values; a totaller without running totals.
#include "totals/summaries/DSRunningTotaller.h"

#include "data/records/DSDataContext.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/totals/TotalsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace reporttest;
using namespace totalstest;

namespace {

// The outer group boundary sits at fixed indexes in startLevel and endLevel (5 and 4), so changing
// this count moves only the end of the second outer group.
constexpr int kRecords = 10;
// Amounts 1 to 10; regions; level 1 groups the first and the second five
// records, level 2 the regions; the flag formula is true on records 4 and
// 8 (numbered from 1).
const char16_t* const kRegions[kRecords] = {u"A", u"A", u"A", u"B", u"B", u"C", u"C", u"C", u"C", u"D"};
// Indexes 3 and 7 are true, which puts one flag in the middle of each outer group, and only the
// first of them falls on a change of region.
const bool kFlags[kRecords] = {false, false, false, true, false, false, false, true, false, false};

// The outermost level that starts (ends) at each record, 0 for none.
uint16_t startLevel(int i)
{
    // The outer level is tested first because a record that starts level 1 starts level 2 as well,
    // and the outermost one is reported. Index 5 is also a change from region B to C, yet gives 1.
    // The test for 0 also keeps the line below from reading index -1.
    if (i == 0 || i == 5)
        return 1;
    // Wrapping one side in a string makes this compare the texts; two bare pointers would be
    // compared as addresses. Over all records the start levels are 1 at indexes 0 and 5, 2 at 3
    // and 9, and 0 elsewhere.
    return std::u16string(kRegions[i]) != kRegions[i - 1] ? 2 : 0;
}

uint16_t endLevel(int i)
{
    // The last record closes the outer group, and testing it here keeps the line below from
    // reading past the last region. The end levels are 2 at indexes 2 and 8, 1 at 4 and 9, and 0
    // elsewhere.
    if (i == 4 || i == kRecords - 1)
        return 1;
    return std::u16string(kRegions[i]) != kRegions[i + 1] ? 2 : 0;
}

// The ten records and a walk over them, which opens second walks where it
// stands.
class TenRecordContext : public DSDataContextInterface {
public:
    // Shared by reference between a context and those opened from it, so the records exist once
    // and the counter sums the opens of all of them. It must outlive every context made over it.
    struct Records {
        std::vector<std::unique_ptr<TestRecord>> records;
        int opened = 0;
    };

    TenRecordContext(Records& records, int position) : m_records(records), m_position(position) {}

    DSRecord* getCurrentRecord() override
    {
        // A null record stands for the end of the data: after the tenth record the position is 10
        // and there is nothing to return.
        return m_position < kRecords ? m_records.records[m_position].get() : nullptr;
    }
    DSRecord* getPreviousRecord() override { return m_position > 0 ? m_records.records[m_position - 1].get() : nullptr; }
    bool isFirstRecord() const override { return m_position == 0; }
    bool isLastRecord() const override { return m_position >= kRecords - 1; }
    uint32_t readNextRecord() override
    {
        // Moving on reports Ok even when it leaves the last record, so the end shows only in
        // isLastRecord and in a null current record.
        ++m_position;
        return Status::Ok;
    }
    DSRecordGroupMarks getGroupMarks() const override
    {
        // The two booleans follow from the levels, so they cannot disagree with them. At index 2,
        // the last record of region A, the start level is 0 and the end level is 2.
        DSRecordGroupMarks marks;
        marks.groupStartLevel = startLevel(m_position);
        marks.groupStart = marks.groupStartLevel != 0;
        marks.groupEndLevel = endLevel(m_position);
        marks.groupEnd = marks.groupEndLevel != 0;
        return marks;
    }
    // Succeeds without computing anything, because the records already carry the bytes of the flag
    // formula.
    uint32_t evaluateFormula(RDFieldDefinition*) override { return Status::Ok; }
    uint32_t openAtCurrentPosition(std::unique_ptr<DSDataContextInterface>& made) override
    {
        ++m_records.opened;
        // The new context starts at the current record and has a position of its own, so reading
        // ahead through it leaves this walk where it stands.
        made = std::make_unique<TenRecordContext>(m_records, m_position);
        return Status::Ok;
    }

    int position() const { return m_position; }

private:
    Records& m_records;
    int m_position;
};

// One name serves for evaluate and reset conditions alike: condition() turns it into the real
// condition object, and holds() gives the expected answer for it.
enum class Kind { everyRecord, region, outerGroup, innerGroup, flag };

class RunningTotallerTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // Two groups, index 0 the outer and index 1 the inner, are needed so that condition() has
        // area pairs to hand to its group conditions.
        for (uint16_t index : {uint16_t(0), uint16_t(1)}) {
            auto* group = new RDGroupAreaPair(index, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        }
        m_amount = m_report.addDatabaseField(u"t", u"amount", DSValueType::Number);
        m_region = m_report.addDatabaseField(u"t", u"region", DSValueType::String);
        m_flag = m_report.addFormula(u"Flag", u"true");
        // The text of the formula is the constant true, but what counts for a record are the bytes
        // stored in the loop below, taken from kFlags.
        m_flag->setValueType(DSValueType::Boolean);
        for (int i = 0; i < kRecords; ++i) {
            auto record = std::make_unique<TestRecord>();
            // Number values are stored in hundredths, so the amounts 1 to 10 become 100 to 1000,
            // the same figures amount() returns.
            record->set(m_amount, numberBytes(100.0 * (i + 1)));
            record->set(m_region, textBytes(kRegions[i]));
            record->set(m_flag, int16Bytes(kFlags[i] ? 1 : 0));
            m_records.records.push_back(std::move(record));
        }
    }

    // Builds an active condition for a kind; each kind fills only the argument its condition type
    // needs. The fixture keeps no pointer to the result, which goes straight into the constructor
    // of the running total.
    RDRTotalConditionRef* condition(Kind kind) const
    {
        RDRTotalConditionRef* made = nullptr;
        switch (kind) {
        case Kind::everyRecord:
            made = new RDRTotalConditionRef(RDRTotalConditionRef::NoCondition, nullptr, nullptr, nullptr);
            break;
        case Kind::region:
            made = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfField, m_region, nullptr, nullptr);
            break;
        case Kind::outerGroup:
        case Kind::innerGroup:
            // Area pair 0 stands for the outer group and 1 for the inner, in the order in which
            // SetUp inserted them.
            made = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr,
                m_report.definition->getGroupAreaPair(kind == Kind::outerGroup ? 0 : 1), nullptr);
            break;
        case Kind::flag:
            made = new RDRTotalConditionRef(RDRTotalConditionRef::OnFormula, nullptr, nullptr, m_flag);
            break;
        }
        made->activate();
        return made;
    }

    // Whether a condition of `kind` holds on record i, as the reference
    // walk sees it.
    static bool holds(Kind kind, int i)
    {
        switch (kind) {
        case Kind::everyRecord:
            return true;
        case Kind::region:
            // The first record has no predecessor and counts as a change. The condition therefore
            // holds at indexes 0, 3, 5 and 9.
            return i == 0 || std::u16string(kRegions[i]) != kRegions[i - 1];
        case Kind::outerGroup:
            return startLevel(i) == 1;
        case Kind::innerGroup:
            // Any start level will do, since the start of an outer group also starts an inner one.
            // Testing for level 2 alone would miss indexes 0 and 5.
            return startLevel(i) != 0;
        case Kind::flag:
            return kFlags[i];
        }
        return false;
    }
    // A missing condition means opposite things in the two roles: as an evaluate condition it
    // holds on every record, as a reset condition it never does. That is why everyRecord is
    // excluded here.
    static bool resets(Kind kind, int i) { return kind != Kind::everyRecord && holds(kind, i); }

    // Makes a running total with the given operation and conditions and keeps it in m_totals. The
    // field defaults to null and then to m_amount, because a default argument cannot name a member
    // of the object.
    RDRunningTotalFieldDefinition* runningTotal(int32_t operation, Kind evaluate, Kind reset, int16_t percentage = 0,
        RDFieldDefinition* field = nullptr)
    {
        m_totals.push_back(std::make_unique<RDRunningTotalFieldDefinition>(m_report.fields, field ? field : m_amount,
            operation, nullptr, 0, u"Running", condition(evaluate), condition(reset), percentage));
        // Needed before use, since walk() asks the definition for its value type to decide how the
        // result bytes are read.
        m_totals.back()->refreshValueType();
        // The pointer stays good when further totals are added: the vector may move its unique
        // pointers, but not the definitions they own.
        return m_totals.back().get();
    }

    // The values of each running total on each record, read after the
    // record is accumulated.
    std::vector<std::vector<std::optional<double>>> walk(DSRunningTotaller& totaller,
        const std::vector<RDRunningTotalFieldDefinition*>& totals)
    {
        // Indexed by total first and record second, so read[t][i] is what total t showed after
        // record i.
        std::vector<std::vector<std::optional<double>>> read(totals.size());
        TenRecordContext context(m_records, 0);
        for (int i = 0; i < kRecords; ++i) {
            EXPECT_EQ(totaller.accumulateRecord(context), Status::Ok);
            for (size_t t = 0; t < totals.size(); ++t) {
                DSCachedDataValue* value = nullptr;
                EXPECT_EQ(totaller.getResultValue(totals[t], value), Status::Ok);
                std::optional<double> number;
                // A null value means the total has nothing to show yet. It is kept as an empty
                // optional, so it stays distinct from a total of zero.
                if (value) {
                    const void* bytes = nullptr;
                    EXPECT_EQ(value->getValuePointer(bytes), Status::Ok);
                    // Counts come back as 32-bit integers and the other totals as doubles; reading
                    // one as the other would give a meaningless number.
                    number = totals[t]->getValueType() == DSValueType::Int32 ? readU32(bytes) : readDouble(bytes);
                    // Each value returned by getResultValue is released here, after its bytes have
                    // been copied into the optional.
                    value->release();
                }
                read[t].push_back(number);
            }
            // The walk stops on the last record and does not step past it, so ten records need
            // nine moves.
            if (i + 1 < kRecords) {
                EXPECT_EQ(context.readNextRecord(), Status::Ok);
            }
        }
        return read;
    }

    static double amount(int i) { return 100.0 * (i + 1); }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
    RDFormulaFieldDefinition* m_flag = nullptr;
    TenRecordContext::Records m_records;
    // Declared after m_report and therefore destroyed before it, so the definitions go while the
    // report whose fields they were built with still exists.
    std::vector<std::unique_ptr<RDRunningTotalFieldDefinition>> m_totals;
};

TEST_F(RunningTotallerTest, EveryResetKindRestartsWhereItsConditionHolds)
{
    struct Case {
        Kind evaluate;
        Kind reset;
    };
    // The last pair shows why the two conditions need separate checks. It evaluates at indexes 0,
    // 3, 5 and 9 and resets at 3 and 7: the total reads 100 up to index 2, 400 at 3, 1000 from 5,
    // nothing from 7, where a reset falls on a record that is not added, and 1000 at 9.
    const Case cases[] = {
        {Kind::everyRecord, Kind::everyRecord},
        {Kind::everyRecord, Kind::region},
        {Kind::everyRecord, Kind::outerGroup},
        {Kind::everyRecord, Kind::innerGroup},
        {Kind::everyRecord, Kind::flag},
        {Kind::flag, Kind::everyRecord},
        {Kind::region, Kind::outerGroup},
        {Kind::innerGroup, Kind::flag},
    };
    std::vector<RDRunningTotalFieldDefinition*> totals;
    for (const Case& c : cases)
        totals.push_back(runningTotal(0, c.evaluate, c.reset));
    DSSummaryInfoList* list = makeInfoList({totals.begin(), totals.end()});
    DSRunningTotaller totaller;
    ASSERT_EQ(totaller.initialize(list), Status::Ok);
    const auto read = walk(totaller, totals);
    for (size_t t = 0; t < std::size(cases); ++t) {
        double expected = 0.0;
        // Tracks whether anything was added since the last reset, since an emptied total must read
        // as no value and not as 0. With the flag as evaluate condition and no reset, the first
        // three records show no value.
        bool any = false;
        for (int i = 0; i < kRecords; ++i) {
            // The reference: a reset empties the total before the record is
            // added.
            if (resets(cases[t].reset, i)) {
                expected = 0.0;
                any = false;
            }
            if (holds(cases[t].evaluate, i)) {
                expected += amount(i);
                any = true;
            }
            SCOPED_TRACE("case " + std::to_string(t) + " record " + std::to_string(i + 1));
            ASSERT_EQ(read[t][i].has_value(), any);
            if (any) {
                // Exact comparison works because the amounts are whole numbers far below the limit
                // up to which a double holds integers exactly.
                EXPECT_EQ(*read[t][i], expected);
            }
        }
    }
    // Nothing read ahead: no running total is a percentage.
    EXPECT_EQ(m_records.opened, 0);
    list->release();
}

TEST_F(RunningTotallerTest, PercentagesDivideByTheSpanAhead)
{
    const Kind resetsBy[] = {Kind::everyRecord, Kind::region, Kind::outerGroup, Kind::innerGroup, Kind::flag};
    std::vector<RDRunningTotalFieldDefinition*> totals;
    // The trailing 1 makes each total a percentage. The conditions are the same as for plain
    // totals, but now each reset also fixes the span that is divided by.
    for (Kind reset : resetsBy)
        totals.push_back(runningTotal(0, Kind::everyRecord, reset, 1));
    // Equal values: a count over the whole pass reads n / N x 10000.
    RDRunningTotalFieldDefinition* count = runningTotal(6, Kind::everyRecord, Kind::everyRecord, 1);
    totals.push_back(count);
    DSSummaryInfoList* list = makeInfoList({totals.begin(), totals.end()});
    // The totaller is set up here from a prepared union through assign, the other way in besides
    // initialize.
    DSRunningTotalSummaryUnion unionOf;
    ASSERT_EQ(unionOf.initialize(list), Status::Ok);
    // Each total here is a percentage, so each one has a base, and the base union must be as long
    // as the list of totals.
    ASSERT_EQ(unionOf.getBaseUnion().getSummaryCount(), totals.size());
    DSRunningTotaller totaller;
    ASSERT_TRUE(totaller.assign(unionOf));
    const auto read = walk(totaller, totals);
    for (size_t t = 0; t < std::size(resetsBy); ++t) {
        for (int i = 0; i < kRecords; ++i) {
            // The span of record i: from the last reset to the record before
            // the next one.
            int first = i;
            // Steps back to the nearest record that resets, or to index 0 when there is none,
            // which is always the case for the kind that never resets.
            while (first > 0 && !resets(resetsBy[t], first))
                --first;
            int last = i;
            // Looks one record ahead, so the span ends just before the next reset or on the last
            // record.
            while (last + 1 < kRecords && !resets(resetsBy[t], last + 1))
                ++last;
            double sofar = 0.0;
            double span = 0.0;
            // For a reset by region at index 3 the span is indexes 3 and 4: 400 so far over 900 in
            // all, or about 4444.44.
            for (int j = first; j <= last; ++j) {
                span += amount(j);
                if (j <= i)
                    sofar += amount(j);
            }
            SCOPED_TRACE("reset " + std::to_string(t) + " record " + std::to_string(i + 1));
            ASSERT_TRUE(read[t][i].has_value());
            // Results are percentages in hundredths, so 10000 stands for 100 percent. The division
            // may round, hence the small tolerance.
            EXPECT_NEAR(*read[t][i], sofar / span * 10000.0, 1e-9);
            // On the last record of a span the part so far equals the whole, so the total must
            // arrive at 100 percent just before each reset.
            if (last == i) {
                EXPECT_NEAR(*read[t][i], 10000.0, 1e-9);
            }
        }
    }
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_TRUE(read.back()[i].has_value());
        // A count weighs all records alike: the first record gives 1 / 10, which reads 1000, and
        // the last gives 10000.
        EXPECT_NEAR(*read.back()[i], (i + 1) / 10.0 * 10000.0, 1e-9);
    }
    // A never-reset percentage reads the whole pass once, on the first
    // record; each reset reads its span again.
    EXPECT_GT(m_records.opened, 2);
    // Walked again, the never-reset base is read afresh, not added to: it
    // holds the pass's total once.
    (void)walk(totaller, totals);
    double pass = 0.0;
    for (int i = 0; i < kRecords; ++i)
        pass += amount(i);
    // Index 0 is the total that never resets, the first one put into the list. Its base must be
    // 5500, the sum of 100 to 1000; a second walk that added to the old base would leave 11000.
    const DSSummaryUnion& bases = totaller.getUnion().getBaseUnion();
    double base = 0.0;
    bool has = false;
    ASSERT_EQ(bases.resultNumber(0, base, has), Status::Ok);
    ASSERT_TRUE(has);
    EXPECT_EQ(base, pass);
    list->release();
}

TEST_F(RunningTotallerTest, ARecordWithoutTheFieldLeavesTheTotal)
{
    RDRunningTotalFieldDefinition* sum = runningTotal(0, Kind::everyRecord, Kind::everyRecord);
    RDRunningTotalFieldDefinition* count = runningTotal(6, Kind::everyRecord, Kind::everyRecord);
    // The gaps are at the first record, where no total exists yet, and at index 3, where one does.
    // Both totals run without a reset, so each gap can be seen in what follows.
    m_records.records[0]->forget(m_amount);
    m_records.records[3]->forget(m_amount);
    DSSummaryInfoList* list = makeInfoList({sum, count});
    DSRunningTotaller totaller;
    ASSERT_EQ(totaller.initialize(list), Status::Ok);
    const auto read = walk(totaller, {sum, count});
    // The first record has no amount: no sum yet, but a count of 0.
    EXPECT_FALSE(read[0][0].has_value());
    ASSERT_TRUE(read[1][0].has_value());
    EXPECT_EQ(*read[1][0], 0.0);
    // The total before the gap is 200 + 300 = 500 and the count is 2; both must read the same
    // after it.
    EXPECT_EQ(read[0][3], read[0][2]);
    EXPECT_EQ(read[1][3], read[1][2]);
    // Leaving out 100 and 400 from 5500 gives 5000 for the sum, and the count ends at 8.
    double present = 0.0;
    for (int i = 0; i < kRecords; ++i)
        present += i == 0 || i == 3 ? 0.0 : amount(i);
    EXPECT_EQ(read[0][9], present);
    EXPECT_EQ(read[1][9], kRecords - 2.0);
    list->release();
}

TEST_F(RunningTotallerTest, WithoutRunningTotalsNoTotallerIsReady)
{
    // An empty list is not a ready state: initialize says NotImplemented, and assigning a union
    // that was never initialized is turned down too.
    DSSummaryInfoList* list = makeInfoList({});
    DSRunningTotaller totaller;
    EXPECT_EQ(totaller.initialize(list), Status::NotImplemented);
    EXPECT_FALSE(totaller.isReady());
    DSRunningTotalSummaryUnion none;
    EXPECT_FALSE(totaller.assign(none));
    RDRunningTotalFieldDefinition* sum = runningTotal(0, Kind::everyRecord, Kind::everyRecord);
    DSCachedDataValue* value = nullptr;
    // Asking a totaller that is not ready is no error: it answers Ok and leaves no value, so a
    // caller has to test the pointer as well as the status.
    EXPECT_EQ(totaller.getResultValue(sum, value), Status::Ok);
    EXPECT_EQ(value, nullptr);
    list->release();
}

TEST_F(RunningTotallerTest, ACopiedTotallerGoesOnFromWhereItWas)
{
    RDRunningTotalFieldDefinition* sum = runningTotal(0, Kind::everyRecord, Kind::region);
    DSSummaryInfoList* list = makeInfoList({sum});
    auto* totaller = new DSRunningTotaller;
    totaller->addUse();
    ASSERT_EQ(totaller->initialize(list), Status::Ok);
    TenRecordContext context(m_records, 0);
    ASSERT_EQ(totaller->accumulateRecord(context), Status::Ok);
    ASSERT_EQ(context.readNextRecord(), Status::Ok);
    ASSERT_EQ(totaller->accumulateRecord(context), Status::Ok);
    auto* copy = new DSRunningTotaller(*totaller);
    copy->addUse();
    // The source loses its only holder before the copy goes on, so the copy has to work from state
    // of its own.
    totaller->releaseUse();
    ASSERT_EQ(context.readNextRecord(), Status::Ok);
    ASSERT_EQ(copy->accumulateRecord(context), Status::Ok);
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(copy->getResultValue(sum, value), Status::Ok);
    ASSERT_NE(value, nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
    // The first three records are all region A, so no reset falls between them and the total is
    // 100 + 200 + 300. A copy that had started empty would read 300.
    EXPECT_EQ(readDouble(bytes), 600.0);
    value->release();
    copy->releaseUse();
    list->release();
}

// The current and previous accumulators of each running total, in hundredths.
std::vector<std::optional<double>> totallerAccumulators(const DSRunningTotaller& totaller)
{
    std::vector<std::optional<double>> numbers;
    // The cast gives both pointers the same type, which a braced list in a range loop needs. The
    // union's own accumulators come first and those of the percentage bases after them.
    for (const DSSummaryUnion* part : {static_cast<const DSSummaryUnion*>(&totaller.getUnion()),
             &totaller.getUnion().getBaseUnion()}) {
        for (uint16_t i = 0; i < part->getSummaryCount(); ++i) {
            double number = 0;
            bool has = false;
            EXPECT_EQ(part->resultNumber(i, number, has), Status::Ok);
            numbers.push_back(has ? std::optional<double>(number) : std::nullopt);
        }
    }
    return numbers;
}

TEST_F(RunningTotallerTest, ACopyTakesBothAccumulatorsAndTheFlagButNoUse)
{
    // One plain total and one percentage, so that the copy has both a union and a base union to
    // take over.
    RDRunningTotalFieldDefinition* sum = runningTotal(0, Kind::everyRecord, Kind::region);
    RDRunningTotalFieldDefinition* share = runningTotal(0, Kind::everyRecord, Kind::outerGroup, 1);
    DSSummaryInfoList* list = makeInfoList({sum, share});
    auto* source = new DSRunningTotaller;
    for (int holder = 0; holder < 3; ++holder)
        source->addUse();
    ASSERT_EQ(source->initialize(list), Status::Ok);
    TenRecordContext context(m_records, 0);
    for (int i = 0; i < 3; ++i) {
        // Three records are accumulated, and the walk then stands on the fourth, so the
        // accumulators are in the middle of a pass and not at a boundary of the walk.
        ASSERT_EQ(source->accumulateRecord(context), Status::Ok);
        ASSERT_EQ(context.readNextRecord(), Status::Ok);
    }
    const auto expected = totallerAccumulators(*source);
    // Two totals plus one base, because only the percentage has a base.
    ASSERT_EQ(expected.size(), 3u);
    // Without these two checks the comparisons below could pass by matching empty accumulators
    // with empty ones.
    ASSERT_TRUE(expected[0].has_value());
    ASSERT_TRUE(expected[2].has_value());

    auto* copy = new DSRunningTotaller(*source);
    // Uses belong to the holders of one object, so the copy starts at zero although the source has
    // three.
    EXPECT_EQ(copy->getUseCount(), 0u);
    EXPECT_TRUE(copy->isReady());
    EXPECT_EQ(copy->getUnion().getState(), source->getUnion().getState());
    EXPECT_EQ(totallerAccumulators(*copy), expected);

    // Assigning over a held totaller keeps its own holders.
    DSRunningTotaller assigned;
    assigned.addUse();
    assigned.addUse();
    assigned = *source;
    EXPECT_EQ(assigned.getUseCount(), 2u);
    EXPECT_TRUE(assigned.isReady());
    EXPECT_EQ(totallerAccumulators(assigned), expected);
    // An unready source leaves the target unready.
    assigned = DSRunningTotaller();
    EXPECT_FALSE(assigned.isReady());
    EXPECT_EQ(assigned.getUnion().getState(), DSSummaryUnion::Empty);

    // Neither copying nor assigning may touch the holders of the source, so the three taken at the
    // start are still there to be released.
    EXPECT_EQ(source->getUseCount(), 3u);
    for (int holder = 0; holder < 3; ++holder)
        source->releaseUse();
    // The copy has no holder yet, so one use is taken and given back at once to let it go the way
    // a held totaller goes.
    copy->addUse();
    copy->releaseUse();
    list->release();
}

} // namespace

namespace {

// A walk whose formula evaluations are counted, and fail from a given
// record on.
class EvaluatingContext : public TenRecordContext {
public:
    // The counter is a reference, so the test can read it after the walk. Contexts opened from
    // this one are plain TenRecordContext objects, whose evaluations are neither counted nor made
    // to fail.
    EvaluatingContext(Records& records, int position, int failFrom, int& evaluations)
        : TenRecordContext(records, position), m_failFrom(failFrom), m_evaluations(evaluations)
    {
    }
    uint32_t evaluateFormula(RDFieldDefinition*) override
    {
        // Counted before the outcome is decided, so failing evaluations are included.
        ++m_evaluations;
        return position() >= m_failFrom ? 1u : Status::Ok;
    }

private:
    int m_failFrom;
    int& m_evaluations;
};

TEST_F(RunningTotallerTest, APrintTimeFormulaIsEvaluatedAndFailingMeansFalse)
{
    auto* late = new PrintTimeFormula(m_report.fields, u"LateFlag");
    ASSERT_TRUE(m_report.fields->addField(late));
    late->setValueType(DSValueType::Boolean);
    // Every record stores true for this formula. If a record is left out of the count, that can
    // only come from its failed evaluation and not from its data.
    for (auto& record : m_records.records)
        record->set(late, int16Bytes(1));
    // Built by hand because the helper knows only the conditions of Kind; this one needs the
    // print-time formula as its evaluate condition.
    m_totals.push_back(std::make_unique<RDRunningTotalFieldDefinition>(m_report.fields, m_amount, 6, nullptr, 0,
        u"Late", new RDRTotalConditionRef(RDRTotalConditionRef::OnFormula, nullptr, nullptr, late),
        condition(Kind::everyRecord), 0));
    // The helper activates the conditions it makes. This one did not come from the helper, so it
    // is activated here.
    m_totals.back()->getEvaluateCondition()->activate();
    m_totals.back()->refreshValueType();
    RDRunningTotalFieldDefinition* counted = m_totals.back().get();
    DSSummaryInfoList* list = makeInfoList({counted});
    DSRunningTotaller totaller;
    ASSERT_EQ(totaller.initialize(list), Status::Ok);
    int evaluations = 0;
    // Evaluations fail from the seventh record on: those are not counted.
    EvaluatingContext context(m_records, 0, 6, evaluations);
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(totaller.accumulateRecord(context), Status::Ok);
        if (i + 1 < kRecords) {
            ASSERT_EQ(context.readNextRecord(), Status::Ok);
        }
    }
    // One evaluation for each record, the failing ones included: a failure does not stop later
    // records from being tried.
    EXPECT_EQ(evaluations, kRecords);
    DSCachedDataValue* value = nullptr;
    ASSERT_EQ(totaller.getResultValue(counted, value), Status::Ok);
    ASSERT_NE(value, nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(value->getValuePointer(bytes), Status::Ok);
    // Evaluation succeeds at indexes 0 to 5, which gives 6. Had a failure fallen back on the
    // stored true, the count would be 10.
    EXPECT_EQ(readU32(bytes), 6u);
    value->release();
    list->release();
}

} // namespace
