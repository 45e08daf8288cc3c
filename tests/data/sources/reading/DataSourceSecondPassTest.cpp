// The passes over saved records of a data source that read 2500 records:
// the recycle pass that makes only the record filter when only the filter
// is invalid (the selection evaluated on every record, the totaller not
// fed again), stopping at a record limit and going on from there, a cancel
// that resets its positions and leaves no half-made filter, the bursting
// filter's classification by mode, the sort pass through the data view,
// and both passes without saved records.
#include "data/sources/source/DSDataSource.h"

#include "data/saved/SRSortFieldInfo.h"
#include "data/view/DSDataView.h"
#include "data/view/DVBurstingFilter.h"
#include "tests/data/sources/source/DataSourceTestDoubles.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t SecondPassNumberOffset = 2;
constexpr uint32_t SecondPassRecords = 2500;

double secondPassNumber(const uint8_t* row)
{
    double hundredths = 0;
    std::memcpy(&hundredths, row + SecondPassNumberOffset, 8);
    return hundredths / 100;
}

// The number of record `k` as the data source reads it; -1 past the end.
double secondPassRecordAt(DSDataSource& source, uint32_t k)
{
    DSRecurringRecord record;
    uint32_t number = k;
    bool pastEnd = false;
    EXPECT_EQ(source.readRecord(number, record, pastEnd, nullptr, false, UINT32_MAX, true), Status::Ok);
    if (pastEnd || number != k || !record.getRowBuffer())
        return -1;
    const double value = secondPassNumber(record.getRowBuffer());
    record.reset();
    return value;
}

// Sorts by the number (field 1 at offset 2).
class SecondPassReading : public TestReading {
public:
    SecondPassReading()
    {
        auto key = std::make_unique<SRSortFieldInfo>();
        key->valueType = DSValueType::Number;
        key->length = 8;
        key->offset = SecondPassNumberOffset;
        key->value = 1;
        sort.fields.push_back(std::move(key));
    }
    const SRRecordSortInfo* getSortInfo() override { return &sort; }

    SRRecordSortInfo sort;
};

class DataSourceSecondPassTest : public ::testing::Test {
protected:
    // The rows' numbers are `order(i)` for row i.
    void read(uint32_t (*order)(uint32_t))
    {
        ClearCurrentError();
        auto reading = std::make_unique<SecondPassReading>();
        m_reading = reading.get();
        m_reading->layout.databaseFields.push_back(
            {1, SecondPassNumberOffset, 8, DSValueType::Number, nullptr});
        m_reading->layout.databaseRecordLength = SecondPassNumberOffset + 8 + 4;
        for (uint32_t i = 0; i < SecondPassRecords; ++i)
            m_reading->rows.push_back({RowNumber(order(i))});
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setReading(std::move(reading));
        auto totaller = std::make_unique<TestTotaller>();
        m_totaller = totaller.get();
        m_source->setTotaller(std::move(totaller));
        m_source->setProcessingHost(&m_host);
        ASSERT_EQ(m_source->startBackgroundProcessing(nullptr, 0, false), Status::Ok);
        ASSERT_EQ(m_source->getNumberOfSavedRecords(), SecondPassRecords);
        ASSERT_TRUE(m_source->areResultsValid());
    }
    void SetUp() override
    {
        read([](uint32_t i) { return i; });
    }
    void TearDown() override
    {
        m_source.reset();
        ClearCurrentError();
    }
    // From now on the selection keeps the numbers not divisible by 3.
    void changeSelection()
    {
        m_reading->selection = [](DSRecurringRecord& record) {
            return static_cast<uint32_t>(secondPassNumber(record.getRowBuffer())) % 3 != 0;
        };
        m_source->invalidateFilter();
    }
    // The 1666 numbers below 2500 not divisible by 3, each at its place.
    void expectFilteredRecords()
    {
        EXPECT_EQ(m_source->getNumberOfSavedRecords(), 1666u);
        const std::vector<std::pair<uint32_t, double>> expected
            = {{0, 1}, {1, 2}, {2, 4}, {3, 5}, {665, 998}, {666, 1000}, {1332, 1999}, {1665, 2498}, {1666, -1}};
        for (const auto& [k, number] : expected)
            EXPECT_EQ(secondPassRecordAt(*m_source, k), number) << k;
    }

    TestModule m_module;
    TestHost m_host;
    SecondPassReading* m_reading = nullptr;
    TestTotaller* m_totaller = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceSecondPassTest, WithOnlyTheFilterInvalidThePassMakesOnlyTheFilter)
{
    changeSelection();
    const uint32_t fed = m_totaller->fed;
    const int finished = m_totaller->finished;
    const int selections = m_reading->selections;
    ASSERT_EQ(m_source->recycle(nullptr, 0, nullptr), Status::Ok);
    EXPECT_TRUE(m_source->isFilterValid());
    EXPECT_TRUE(m_source->areResultsValid());
    EXPECT_EQ(m_reading->selections - selections, static_cast<int>(SecondPassRecords));
    // The totaller and the formulas were valid: nothing fed, nothing ended.
    EXPECT_EQ(m_totaller->fed, fed);
    EXPECT_EQ(m_totaller->finished, finished);
    EXPECT_EQ(m_source->getBurstingFilterMode(), DVBurstingFilter::EvaluateAll);
    ASSERT_NE(m_source->getDataView(), nullptr);
    EXPECT_TRUE(m_source->getDataView()->isFilterComplete());
    EXPECT_EQ(m_source->getDataView()->getRecordCount(), 1666u);
    expectFilteredRecords();
}

TEST_F(DataSourceSecondPassTest, AStoppedPassGoesOnWhereItStopped)
{
    changeSelection();
    ASSERT_EQ(m_source->recycle(nullptr, 500, nullptr), Status::Ok);
    EXPECT_FALSE(m_source->isFilterValid());
    const uint32_t stoppedAt = m_source->getInputPosition();
    // It stops once more than 500 records were kept: the 501st passing
    // record is number 751, the 752nd record.
    EXPECT_EQ(stoppedAt, 752u);
    EXPECT_EQ(m_source->getNumberOfSavedRecords(), 501u);
    const int selections = m_reading->selections;
    ASSERT_EQ(m_source->recycle(nullptr, 0, nullptr), Status::Ok);
    // Only the records after the stop were evaluated.
    EXPECT_EQ(m_reading->selections - selections, static_cast<int>(SecondPassRecords - stoppedAt));
    EXPECT_TRUE(m_source->isFilterValid());
    expectFilteredRecords();
}

struct SecondPassCancelCase {
    std::string name;
    // Cancels the pass after it stopped once.
    void (*cancel)(DSDataSource& source, std::atomic<uint32_t>& flag);
};

class SecondPassCancels : public DataSourceSecondPassTest,
                          public ::testing::WithParamInterface<SecondPassCancelCase> {};

TEST_P(SecondPassCancels, ACancelResetsThePositionsAndLeavesNoHalfMadeFilter)
{
    changeSelection();
    std::atomic<uint32_t> flag = 0;
    ASSERT_EQ(m_source->recycle(nullptr, 500, &flag), Status::Ok);
    ASSERT_GT(m_source->getInputPosition(), 0u);
    GetParam().cancel(*m_source, flag);
    ASSERT_EQ(m_source->recycle(nullptr, 0, &flag), Status::Ok);
    EXPECT_EQ(m_source->getInputPosition(), 0u);
    EXPECT_EQ(m_source->getSortPosition(), 0u);
    EXPECT_FALSE(m_source->isFilterValid());
    ASSERT_NE(m_source->getDataView(), nullptr);
    EXPECT_FALSE(m_source->getDataView()->hasFilter());
    // Every saved record is read again, in its place.
    EXPECT_EQ(m_source->getNumberOfSavedRecords(), SecondPassRecords);
    EXPECT_EQ(secondPassRecordAt(*m_source, 3), 3.0);
    // A pass afterwards makes the whole filter.
    flag = 0;
    m_source->setCancelled(false, false);
    ASSERT_EQ(m_source->recycle(nullptr, 0, &flag), Status::Ok);
    EXPECT_TRUE(m_source->isFilterValid());
    expectFilteredRecords();
}

INSTANTIATE_TEST_SUITE_P(Cancel, SecondPassCancels,
    ::testing::Values(SecondPassCancelCase{"CancelFlag", [](DSDataSource&, std::atomic<uint32_t>& flag) { flag = 1; }},
        SecondPassCancelCase{"CancelledDataSource",
            [](DSDataSource& source, std::atomic<uint32_t>&) { source.setCancelled(true, false); }}),
    [](const ::testing::TestParamInfo<SecondPassCancelCase>& info) { return info.param.name; });

struct BurstingModeCase {
    uint32_t mode;
    // Record 0 (number 0) is out of the filter, record 1 in it.
    bool inFilter;
    uint32_t status;
    bool selected;
    bool evaluate;
};

TEST_F(DataSourceSecondPassTest, TheBurstingFilterClassifiesByModeAndMembership)
{
    changeSelection();
    ASSERT_EQ(m_source->recycle(nullptr, 0, nullptr), Status::Ok);
    const std::vector<BurstingModeCase> cases = {
        {0, false, Status::Ok, false, false}, {0, true, Status::Ok, true, false},
        {1, false, Status::Ok, false, false}, {1, true, Status::Ok, false, true},
        {2, false, Status::Ok, false, true}, {2, true, Status::Ok, true, false},
        {3, false, Status::Ok, false, true}, {3, true, Status::Ok, false, true},
        {4, true, Status::NotSupported, false, false}, {0xFFFFFFFFu, false, Status::NotSupported, false, false},
    };
    for (const BurstingModeCase& c : cases) {
        bool selected = false;
        bool evaluate = false;
        EXPECT_EQ(m_source->classifyByBurstingFilter(0, c.inFilter ? 1 : 0, c.mode, selected, evaluate), c.status)
            << c.mode << " " << c.inFilter;
        EXPECT_EQ(selected, c.selected) << c.mode << " " << c.inFilter;
        EXPECT_EQ(evaluate, c.evaluate) << c.mode << " " << c.inFilter;
    }
}

TEST_F(DataSourceSecondPassTest, TheSortPassOrdersTheRecordsBatchByBatch)
{
    // Numbers in a scrambled order: 7919 shares no factor with 2500.
    read([](uint32_t i) { return (i * 7919u) % SecondPassRecords; });
    EXPECT_EQ(secondPassRecordAt(*m_source, 0), 0.0);
    EXPECT_EQ(secondPassRecordAt(*m_source, 1), 419.0);
    m_source->invalidateSort();
    ASSERT_FALSE(m_source->isSortValid());
    ASSERT_EQ(m_source->sortSavedRecords(nullptr), Status::Ok);
    EXPECT_TRUE(m_source->isSortValid());
    EXPECT_EQ(m_source->getRecordsSorted(), SecondPassRecords);
    for (const uint32_t k : {0u, 1u, 2u, 999u, 1000u, 1001u, 1998u, 2499u})
        EXPECT_EQ(secondPassRecordAt(*m_source, k), static_cast<double>(k)) << k;
    EXPECT_EQ(secondPassRecordAt(*m_source, 2500), -1.0);
}

TEST_F(DataSourceSecondPassTest, WithoutSavedRecordsBothPassesEndAtOnce)
{
    DSDataSource empty(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    EXPECT_EQ(empty.recycle(nullptr, 0, nullptr), Status::Ok);
    EXPECT_EQ(empty.sortSavedRecords(nullptr), Status::Ok);
    EXPECT_EQ(empty.getDataView(), nullptr);
    EXPECT_EQ(empty.getInputPosition(), 0u);
}

TEST_F(DataSourceSecondPassTest, CompletingTheDataViewMergesTheWholeOrderOnce)
{
    read([](uint32_t i) { return (i * 7919u) % SecondPassRecords; });
    EXPECT_EQ(m_source->completeDataView(), Status::Ok) << "no data view yet";
    m_source->invalidateSort();
    ASSERT_EQ(m_source->sortSavedRecords(nullptr), Status::Ok);
    EXPECT_EQ(secondPassRecordAt(*m_source, 1), 1.0);
    ASSERT_NE(m_source->getDataView(), nullptr);
    const DVSortIndex* order = m_source->getDataView()->getSortIndex();
    ASSERT_NE(order, nullptr);
    ASSERT_FALSE(order->isComplete()) << "merged only as far as asked";
    EXPECT_LT(order->getTotalItems(), SecondPassRecords);
    ASSERT_EQ(m_source->prepareForStore(), Status::Ok);
    EXPECT_TRUE(order->isComplete());
    EXPECT_EQ(order->getTotalItems(), SecondPassRecords);
    EXPECT_EQ(m_source->completeDataView(), Status::Ok) << "whole: nothing left to do";
    for (const uint32_t k : {0u, 1250u, 2499u})
        EXPECT_EQ(secondPassRecordAt(*m_source, k), static_cast<double>(k)) << k;
}

} // namespace
