// The report order of a data view: the k-th record of a merge of sorted
// batches equals Python's stable sort of the fixture (absent values first
// when ascending), whether the batches were sorted while reading or by the
// sort pass; the merge goes only as far as asked; one batch without filter
// needs no sort index; the merge's binary search places as bisect_right
// does; and the sort pass stops, resumes and cancels.
#include "data/view/DSDataView.h"

#include "data/view/DVStatus.h"
#include "tests/data/view/DataViewTestSupport.h"

using namespace dataviewtest;

namespace {

class DataViewOrderTest : public DataViewFixture {};

// One row pairs sort fields with the table of record numbers they should give. `expected` is
// indexed by report place k and must hold kFixtureRecords entries, because the loop below reads
// that many.
struct StableSortCase {
    const char* name;
    std::vector<SRSortField> fields;
    bool sortWhileReading;
    const uint32_t* expected;
};

TEST_F(DataViewOrderTest, TheKthRecordIsThePythonStableSortOfTheFixture)
{
    const StableSortCase cases[] = {
        {"first key, sort pass", {viewFirstKey()}, false, kOrderByFirst},
        {"first key, sorted while reading", {viewFirstKey()}, true, kOrderByFirst},
        {"first then second descending, sort pass", {viewFirstKey(), viewSecondKey(true)}, false,
            kOrderByFirstThenSecondDescending},
        {"first then second descending, sorted while reading", {viewFirstKey(), viewSecondKey(true)}, true,
            kOrderByFirstThenSecondDescending},
    };
    for (const StableSortCase& test : cases) {
        SCOPED_TRACE(test.name);
        ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys, test.sortWhileReading, test.fields);
        ASSERT_NE(records, nullptr);
        // Batches hold up to 1000 records, so the fixture's 3500 make three full batches and one
        // of 500. With fewer than two batches there would be nothing to merge.
        ASSERT_EQ(records->getRecordStore()->getBatchCount(), 4u);
        DSDataView view(&m_temp);
        view.setSavedRecords(records.get());
        view.setSortFields(test.fields);
        // Records sorted while reading skip the sort pass, yet the check after this block holds
        // for them too: their view leaves stored order without it.
        if (!test.sortWhileReading) {
            EXPECT_TRUE(view.readsInStoredOrder());
            ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
            EXPECT_TRUE(view.areBatchesSorted());
        }
        EXPECT_FALSE(view.readsInStoredOrder());
        uint32_t mismatches = 0;
        // k goes up by one, so the merge is carried on a record at a time to its end, which the
        // completeness checks below rely on.
        for (uint32_t k = 0; k < kFixtureRecords; ++k) {
            const uint32_t got = kthRecord(view, k);
            // The counter goes up at every mismatch, because its increment stands behind the
            // comparison. The limit of five cuts down the messages, not the count.
            if (got != test.expected[k] && ++mismatches <= 5)
                ADD_FAILURE() << "record " << k << ": " << got << " in place of " << test.expected[k];
        }
        EXPECT_EQ(mismatches, 0u);
        ASSERT_NE(view.getSortIndex(), nullptr);
        EXPECT_TRUE(view.isSortComplete());
        EXPECT_EQ(view.getSortIndex()->getTotalItems(), kFixtureRecords);
        // A batch that has given its last record leaves the merge list, so the list is empty once
        // the merge is complete.
        EXPECT_TRUE(view.getMergeList().empty());
        // Past the last record the number stays k.
        int32_t number = 0;
        // A k past the end is no error: 3503 is answered with Ok and 3503, so a caller has to
        // compare k with the record count itself.
        ASSERT_EQ(view.getRecordNumber(kFixtureRecords + 3, number), Status::Ok);
        EXPECT_EQ(number, static_cast<int32_t>(kFixtureRecords + 3));
    }
}

TEST_F(DataViewOrderTest, BatchesSortedWhileReadingCarryTheirEqualBits)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys, true, {viewFirstKey()});
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    // The view is given no sort fields and runs no sort pass, so the equal bits found below come
    // from the saved records.
    ASSERT_EQ(view.buildBatchViews(), Status::Ok);
    ASSERT_EQ(view.getBatchViews().size(), 4u);
    // 41 key values and an absent one among 1000 records: most records equal
    // the one before.
    const DSBatchView& first = *view.getBatchViews()[0];
    ASSERT_TRUE(first.hasEqualBits());
    EXPECT_FALSE(first.hasOrder());
    // Place p has bit p % 8 of byte p / 8, lowest bit first: place 10 is bit 2 of byte 1.
    uint32_t equal = 0;
    for (uint32_t place = 0; place < 1000; ++place)
        equal += (first.equalBits[place / 8] >> (place % 8)) & 1;
    // At most 42 different keys in a batch start at most 42 runs, so at least 958 of the 1000 bits
    // are set. The upper bound holds because the first record's bit stays clear.
    EXPECT_GT(equal, 900u);
    EXPECT_LT(equal, 1000u);
    EXPECT_EQ(first.equalBits[0] & 1, 0) << "the first record equals nothing before it";
}

TEST_F(DataViewOrderTest, TheMergeGoesOnlyAsFarAsTheRecordAskedFor)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // Record 10 is the eleventh counted from 0, so the merge stops with 11 items in the index and
    // every batch still in the merge list.
    EXPECT_EQ(kthRecord(view, 10), kOrderByFirst[10]);
    ASSERT_NE(view.getSortIndex(), nullptr);
    EXPECT_EQ(view.getSortIndex()->getTotalItems(), 11u);
    EXPECT_FALSE(view.isSortComplete());
    EXPECT_EQ(view.getMergeList().size(), 4u);
    EXPECT_EQ(kthRecord(view, 2500), kOrderByFirst[2500]);
    EXPECT_EQ(view.getSortIndex()->getTotalItems(), 2501u);
    // Asking again for an earlier record reads the index and merges nothing.
    EXPECT_EQ(kthRecord(view, 5), kOrderByFirst[5]);
    EXPECT_EQ(view.getSortIndex()->getTotalItems(), 2501u);
}

TEST_F(DataViewOrderTest, OneBatchWithoutFilterIsItsOrderAndNeedsNoSortIndex)
{
    // With 900 records the fixture stays inside one batch of 1000. That batch starts at record 0,
    // so an entry of its order is a record number as it stands.
    ViewSavedRecordsPtr records = makeRecords(900, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    ASSERT_EQ(view.getBatchViews().size(), 1u);
    EXPECT_TRUE(view.isSorted());
    EXPECT_TRUE(view.isSortComplete());
    const DSBatchView& batch = *view.getBatchViews()[0];
    // Going through the whole report before the sort index is looked at shows that reading does
    // not create one either.
    for (uint32_t k = 0; k < 900; ++k) {
        int32_t number = -1;
        ASSERT_EQ(view.getRecordNumber(k, number), Status::Ok);
        ASSERT_EQ(number, static_cast<int32_t>(batch.order[k])) << k;
    }
    EXPECT_EQ(view.getSortIndex(), nullptr);
    // The batch's order is a stable sort of its records.
    for (uint32_t k = 1; k < 900; ++k) {
        const uint32_t before = batch.order[k - 1];
        const uint32_t after = batch.order[k];
        // Absent keys become 0 and present ones are raised by 100, which puts absent first as long
        // as no present key is below -99. A present key of -5 becomes 95.
        const auto key = [](uint32_t number) { return kFirstPresent[number] ? kFirstKey[number] + 100 : 0; };
        // Equal keys must keep rising record numbers. That second half is what makes the sort
        // stable, and an order that was merely sorted would fail it.
        ASSERT_TRUE(key(before) < key(after) || (key(before) == key(after) && before < after)) << k;
    }
}

TEST_F(DataViewOrderTest, TheMergeBinarySearchPlacesAsBisectRight)
{
    constexpr uint32_t count = sizeof(kBisectKeys) / sizeof(kBisectKeys[0]);
    for (size_t probe = 0; probe < sizeof(kBisectProbes) / sizeof(kBisectProbes[0]); ++probe) {
        const int32_t value = kBisectProbes[probe];
        // The predicate must be false up to some place and true from there on, and the answer is
        // the first true place. In 1, 3, 3, 5 the value 3 gives false, false, false, true and so
        // place 3, behind its equals. Comparing with <= would give place 1 instead.
        const uint32_t place =
            DSDataView::insertionPoint(count, [&](uint32_t at) { return value < kBisectKeys[at]; });
        EXPECT_EQ(place, kBisectRight[probe]) << "probe " << value;
    }
    // With no entries the answer is 0 whatever the predicate says, and a predicate that is never
    // true gives the count, the place behind the last entry.
    EXPECT_EQ(DSDataView::insertionPoint(0, [](uint32_t) { return true; }), 0u);
    EXPECT_EQ(DSDataView::insertionPoint(1, [](uint32_t) { return false; }), 1u);
}

TEST_F(DataViewOrderTest, TheSortPassStopsResumesAndCancelsWithoutAHalfOrder)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    // The second argument limits the call to two batches. The position then names the next batch
    // to sort: 0 and 1 have their order, 2 has none.
    ASSERT_EQ(view.sortSavedRecords(nullptr, 2), Status::Ok);
    EXPECT_EQ(view.getSortPosition(), 2u);
    EXPECT_FALSE(view.areBatchesSorted());
    EXPECT_TRUE(view.getBatchViews()[1]->hasOrder());
    EXPECT_FALSE(view.getBatchViews()[2]->hasOrder());

    // A flag that is not zero cancels the pass. The call still answers Ok, so a caller learns of
    // it from areBatchesSorted() and not from the status.
    const uint32_t cancel = 1;
    ASSERT_EQ(view.sortSavedRecords(&cancel), Status::Ok);
    EXPECT_EQ(view.getSortPosition(), 0u);
    EXPECT_FALSE(view.areBatchesSorted());
    // The orders of batches 0 and 1 came from the earlier call and are dropped as well. If they
    // stayed, some batches would be read sorted and others as stored.
    for (const auto& batch : view.getBatchViews())
        EXPECT_FALSE(batch->hasOrder()) << batch->batchNumber;
    EXPECT_TRUE(view.readsInStoredOrder());
    EXPECT_EQ(kthRecord(view, 7), 7u) << "without an order the stored order is read";

    // After a cancel the pass starts from batch 0 again: three batches here, and the fourth in the
    // next call, which has no limit.
    ASSERT_EQ(view.sortSavedRecords(nullptr, 3), Status::Ok);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    EXPECT_TRUE(view.areBatchesSorted());
    for (uint32_t k = 0; k < kFixtureRecords; k += 97)
        EXPECT_EQ(kthRecord(view, k), kOrderByFirst[k]) << k;
}

TEST_F(DataViewOrderTest, ABatchThatCannotBeSortedFailsThePass)
{
    ViewSavedRecordsPtr records = makeRecords(1500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    // 1500 records fill batches 0 and 1, so batch 2 does not exist and its order cannot be made.
    EXPECT_EQ(view.reloadBatchOrder(2), DVStatus::SortPassFailed);
    DSDataView empty(&m_temp);
    EXPECT_EQ(empty.sortSavedRecords(), Status::Ok) << "no saved records: nothing to sort";
    EXPECT_EQ(empty.getRecordCount(), 0u);
}

} // namespace

namespace {

class DataViewSpilledTest : public DataViewFixture {};

TEST_F(DataViewSpilledTest, ASpilledValueIsReadForTheKthRecord)
{
    // A key, then a string place of 600 bytes whose values stand outside.
    constexpr uint32_t length = 4 + 600 + 4;
    SRSavedRecordsLayout layout;
    layout.recordLength = length;
    ViewSavedRecordsPtr records(SRSavedRecords::create(layout, &m_temp));
    ASSERT_NE(records, nullptr);
    std::vector<Bytes> texts;
    for (uint32_t number = 0; number < 1500; ++number) {
        Bytes record(length, 0);
        // 37 and 1500 have no common factor, so the keys are 0 to 1499 with none repeated. Record
        // 41 gets 1517 % 1500 = 17 and is therefore the report's record 17.
        const int32_t key = static_cast<int32_t>((number * 37) % 1500);
        std::memcpy(record.data(), &key, 4);
        Bytes text(700, 0);
        for (size_t at = 0; at < text.size(); at += 2)
            text[at] = static_cast<uint8_t>('a' + (number + at) % 26);
        // The texts are kept beyond the loop because the values read back are compared with them
        // by record number.
        texts.push_back(text);
        SRRecordParts parts;
        parts.database = record.data();
        // The place starts at byte 4 and takes 600 bytes, while the value has 700. A value cut to
        // its place would fail the comparison below.
        parts.databaseSpilled.push_back({4, 600, texts.back().data(), static_cast<uint32_t>(texts.back().size())});
        ASSERT_EQ(records->addRecord(parts, nullptr, nullptr, false), Status::Ok);
    }
    ASSERT_EQ(records->finishFirstPass(), Status::Ok);
    SRSortField key;
    key.size = 4;
    key.valueType = 4;
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({key});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    for (const uint32_t k : {0u, 1u, 777u, 1499u}) {
        int32_t number = -1;
        ASSERT_EQ(view.getRecordNumber(k, number), Status::Ok);
        // Key k belongs to the record whose number times 37 is k modulo 1500.
        ASSERT_GE(number, 0);
        EXPECT_EQ((static_cast<uint32_t>(number) * 37) % 1500, k);
        Bytes value;
        bool read = false;
        // The value is asked for by report place k, not by record number. The comparison goes
        // through `number`, so a read that took k for a record number would be noticed.
        ASSERT_EQ(view.readSpilledValue(k, false, 4, 600, value, read), Status::Ok) << k;
        ASSERT_TRUE(read);
        EXPECT_EQ(value, texts[static_cast<uint32_t>(number)]) << k;
    }
    Bytes value;
    // Set to true beforehand, so the check that it is false shows that the call writes it also
    // when there is no such record.
    bool read = true;
    ASSERT_EQ(view.readSpilledValue(1500, false, 4, 600, value, read), Status::Ok);
    EXPECT_FALSE(read);
    // Buffers freed or deleted are made again on the next read.
    view.freeReadBufferMemory();
    ASSERT_EQ(view.readSpilledValue(3, false, 4, 600, value, read), Status::Ok);
    EXPECT_TRUE(read);
    view.releaseReadBuffers();
    int32_t number = -1;
    ASSERT_EQ(view.getRecordNumber(3, number), Status::Ok);
    ASSERT_EQ(view.readSpilledValue(3, false, 4, 600, value, read), Status::Ok);
    EXPECT_EQ(value, texts[static_cast<uint32_t>(number)]);
}

} // namespace

namespace {

class DataViewPagingTest : public DataViewFixture {
protected:
    void TearDown() override
    {
        // The forced answer outlives the view, so it is taken back here. TearDown also runs when
        // an ASSERT ends the test early, which a call at the end of the test body would miss.
        SetVirtualMemoryLowForTesting(-1);
        DataViewFixture::TearDown();
    }
};

TEST_F(DataViewPagingTest, ASortIndexPagedOutWhileMemoryIsLowKeepsItsOrderAndIsStored)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // Memory is made to look low after the sort pass, so it is the merge, adding items to the sort
    // index, that meets it.
    SetVirtualMemoryLowForTesting(1);
    uint32_t mismatches = 0;
    for (uint32_t k = 0; k < kFixtureRecords; ++k)
        if (kthRecord(view, k) != kOrderByFirst[k])
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
    DVSortIndex* index = view.getSortIndex();
    ASSERT_NE(index, nullptr);
    // Every 21st item the index found memory low and paged its batches out.
    EXPECT_GT(index->getBatchCount(), 100u);
    // 3500 items paged out 21 at a time give about 167 batches. None may be left out of the
    // stream, or the reads below would not all test reading back.
    EXPECT_EQ(index->getBatchesInStream(), index->getBatchCount());
    for (uint32_t k = 0; k < kFixtureRecords; k += 53)
        EXPECT_EQ(kthRecord(view, k), kOrderByFirst[k]) << "read back from the stream: " << k;
    SetVirtualMemoryLowForTesting(0);

    uint32_t status = Status::Ok;
    const Bytes bytes = writeViewArchive([&](CSRecordArchive& archive) { status = view.store(archive, streams()); });
    ASSERT_EQ(status, Status::Ok);
    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(records.get());
    loaded.setSortFields({viewFirstKey()});
    std::unique_ptr<CSRecordArchive> archive = readViewArchive(bytes);
    ASSERT_EQ(loaded.load(*archive, streams()), Status::Ok);
    ASSERT_EQ(loaded.prepareAfterLoad(), Status::Ok);
    ASSERT_NE(loaded.getSortIndex(), nullptr);
    // `index` belongs to `view` and is still valid, as storing does not replace it. The same
    // number of batches shows that the small ones are not joined on the way.
    EXPECT_EQ(loaded.getSortIndex()->getBatchCount(), index->getBatchCount());
    for (uint32_t k = 0; k < kFixtureRecords; k += 29)
        EXPECT_EQ(kthRecord(loaded, k), kOrderByFirst[k]) << k;
}

} // namespace
