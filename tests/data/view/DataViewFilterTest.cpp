// The record filter of a data view: where each record's bit lies (125
// bytes a batch, 524 batches a block), the pass counts, the k-th passing
// record in stored and in sorted order against Python's sort of the
// filtered fixture, a batch without passing records kept out of the merge,
// the bit source of 125 bytes a batch, the filter pass of every mode and
// its stop and cancel.
#include "data/view/DSDataFilter.h"

#include "data/view/DSDataView.h"
#include "data/view/DVBurstingFilter.h"
#include "data/view/DVStatus.h"
#include "tests/data/view/DataViewTestSupport.h"

#include <algorithm>

using namespace dataviewtest;

namespace {

// The records the fixture's filter passes.
bool fixturePasses(uint32_t number)
{
    // Record 0 passes, 1 does not and 2 does. Record 2000 has remainder 2 but falls in the hidden
    // range, which is exactly batch 2, so that batch has no passing record at all.
    return number % 3 != 1 && !(number >= 2000 && number < 3000);
}

class DataViewFilterTest : public DataViewFixture {};

// The counts give the number of records of each batch and are the only input. The other members
// are the layout that init must work out from them.
struct FilterShapeCase {
    std::vector<uint16_t> counts;
    uint32_t bytesPerBatch;
    uint32_t batchesPerBlock;
    uint32_t blockSize;
    size_t blocks;
    uint32_t lastBlockSize;
};

TEST_F(DataViewFilterTest, BatchesOfAThousandTakeHundredTwentyFiveBytesAndBlocksFiveHundredTwentyFour)
{
    // With 600 batches, 76 rows are left for the second block, while 524 fill one block exactly,
    // so its last block is a full one. Nine records need 2 bytes, and 65536 / 2 = 32768 rows fit.
    // The batch of 300 still takes a row of 125 bytes, since one row size serves all batches: 3 x
    // 125 = 375. No batches give zeros throughout.
    const FilterShapeCase cases[] = {
        {std::vector<uint16_t>(600, 1000), 125, 524, 65500, 2, 76 * 125},
        {std::vector<uint16_t>(524, 1000), 125, 524, 65500, 1, 65500},
        {{9}, 2, 32768, 65536, 1, 2},
        {{1000, 1000, 300}, 125, 524, 65500, 1, 375},
        {{}, 0, 0, 0, 0, 0},
    };
    for (const FilterShapeCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.counts.size() << " batches");
        DSDataFilter filter;
        ASSERT_EQ(filter.init(test.counts), Status::Ok);
        EXPECT_EQ(filter.getBytesPerBatch(), test.bytesPerBatch);
        EXPECT_EQ(filter.getBatchesPerBlock(), test.batchesPerBlock);
        EXPECT_EQ(filter.getBlockSize(), test.blockSize);
        ASSERT_EQ(filter.getBlockCount(), test.blocks);
        EXPECT_EQ(filter.getLastBlockSize(), test.lastBlockSize);
        EXPECT_EQ(filter.getPassCount(), 0u);
        EXPECT_TRUE(filter.fits(test.counts));
    }
    DSDataFilter filter;
    ASSERT_EQ(filter.init(std::vector<uint16_t>(600, 1000)), Status::Ok);
    // Batch 530, record 7: block 1, byte (530 - 524) x 125 + 0, mask 0x80.
    EXPECT_TRUE(filter.setBit(530, 7));
    EXPECT_EQ(filter.getBlock(1)[6 * 125], 0x80);
    // The result tells whether the bit changed, not whether it is set. The pass count relies on
    // this, as setting the same bit twice must not count the record twice.
    EXPECT_FALSE(filter.setBit(530, 7)) << "a set bit is counted once";
    EXPECT_TRUE(filter.setBit(523, 999));
    // This is the far corner of block 0: row 523 is its last, and record 999 is bit 7 of byte 124,
    // so the bit lies in byte 65499 of 65500.
    EXPECT_EQ(filter.getBlock(0)[523 * 125 + 124], 0x80);
    EXPECT_EQ(filter.getPassCount(), 2u);
    EXPECT_TRUE(filter.testBit(530, 7));
    EXPECT_FALSE(filter.testBit(530, 6));
    EXPECT_FALSE(filter.testBit(600, 0)) << "past the batches nothing passes";
    EXPECT_FALSE(filter.setBit(600, 0));
    // Position 1000 would fall in byte 125 of the row, which is already the first byte of batch
    // 4's row. It has to be refused by the batch's count, or it would let a record of another
    // batch pass.
    EXPECT_FALSE(filter.setBit(3, 1000));
    EXPECT_TRUE(filter.clearBit(530, 7));
    EXPECT_FALSE(filter.clearBit(530, 7));
    EXPECT_EQ(filter.getPassCount(), 1u);
    EXPECT_FALSE(filter.fits(std::vector<uint16_t>(601, 1000)));
    // 999 records also need 125 bytes, so the layout would be the same. The filter must compare
    // the counts themselves to see that it belongs to other batches.
    EXPECT_FALSE(filter.fits(std::vector<uint16_t>(600, 999)));
    // 1000 records is the most a batch may hold here, and one more is refused instead of given a
    // wider row.
    EXPECT_EQ(filter.init({1001}), Status::NotSupported);
}

TEST_F(DataViewFilterTest, PassCountsAndTheMthPassingRecordOfABatch)
{
    DSDataFilter filter;
    ASSERT_EQ(filter.init({20, 20}), Status::Ok);
    for (const uint32_t position : {0u, 3u, 8u, 9u, 17u})
        (void)filter.setBit(1, position);
    EXPECT_EQ(filter.countBatch(1, 20), 5u);
    // The limit is exclusive and may fall inside a byte: below 9 lie the positions 0, 3 and 8, and
    // 9 itself is left out.
    EXPECT_EQ(filter.countBatch(1, 9), 3u);
    EXPECT_EQ(filter.countBatch(0, 20), 0u);
    // The index m counts from zero, so the five set bits answer to 0 through 4, and m = 5 finds
    // nothing and gives -1.
    const int32_t expected[] = {0, 3, 8, 9, 17, -1};
    for (uint32_t m = 0; m < 6; ++m)
        EXPECT_EQ(filter.findPassing(1, m, 20), expected[m]) << m;
    EXPECT_EQ(filter.findPassing(1, 4, 17), -1) << "only the first 17 records count";
}

TEST_F(DataViewFilterTest, TheKthPassingRecordInSortedAndStoredOrder)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey(), viewSecondKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    for (uint32_t number = 0; number < kFixtureRecords; ++number)
        if (fixturePasses(number)) {
            // No createFilter call comes before this one, so setPass has to work on a view that
            // has no filter yet.
            ASSERT_EQ(view.setPass(number), Status::Ok);
        }
    view.markFilterComplete();
    const uint32_t total = sizeof(kFilteredOrderByBoth) / sizeof(kFilteredOrderByBoth[0]);
    EXPECT_EQ(view.getRecordCount(), total);
    // A step of 37 leaves remainder 1 when divided by 3, so the samples run through all three
    // remainders in turn and meet both passing and hidden records.
    for (uint32_t number = 0; number < kFixtureRecords; number += 37)
        EXPECT_EQ(view.recordPasses(number), fixturePasses(number)) << number;
    uint32_t mismatches = 0;
    // Wrong places are only counted, and the count is checked once after the loop. A single
    // misplaced record can shift all that follow, and a check on each would bury the cause.
    for (uint32_t k = 0; k < total; ++k)
        if (kthRecord(view, k) != kFilteredOrderByBoth[k])
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
    // Batch 2 passes nothing: it never entered the merge.
    EXPECT_EQ(view.getBatchViews()[2]->getPassCount(), 0);
    EXPECT_TRUE(view.getBatchViews()[2]->atEnd()) << "its first advance passed every record";

    // In stored order, the k-th passing record.
    std::vector<uint32_t> passing;
    for (uint32_t number = 0; number < kFixtureRecords; ++number)
        if (fixturePasses(number))
            passing.push_back(number);
    for (uint32_t k = 0; k < passing.size(); k += 13) {
        int32_t number = -1;
        // The last argument asks for the stored order although the view has sort fields, so the
        // answer is compared with the plain ascending list of passing records.
        ASSERT_EQ(view.getRecordNumber(k, number, true), Status::Ok);
        EXPECT_EQ(number, static_cast<int32_t>(passing[k])) << k;
    }
    int32_t beyond = 0;
    // Asking for one place past the last passing record is not an error: the status is Ok and the
    // number -1, so a caller has to look at both.
    ASSERT_EQ(view.getRecordNumber(static_cast<uint32_t>(passing.size()), beyond, true), Status::Ok);
    EXPECT_EQ(beyond, -1);
}

TEST_F(DataViewFilterTest, ABatchWithoutPassingRecordsNeverEntersTheMergeList)
{
    ViewSavedRecordsPtr records = makeRecords(3000, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    ASSERT_EQ(view.createFilter(), Status::Ok);
    for (uint32_t number = 0; number < 3000; ++number)
        if (number < 1000 || number >= 2000) {
            ASSERT_EQ(view.setPass(number), Status::Ok);
        }
    // This read must come before the look at the merge list, since asking for a record is what
    // starts the merge. It takes only one record, so batches 0 and 2 both still have records
    // waiting.
    EXPECT_EQ(kthRecord(view, 0) / 1000 != 1, true);
    const std::vector<DSBatchView*>& merging = view.getMergeList();
    EXPECT_EQ(merging.size(), 2u);
    EXPECT_TRUE(std::none_of(merging.begin(), merging.end(), [](const DSBatchView* batch) { return batch->batchNumber == 1; }));
}

TEST_F(DataViewFilterTest, TheBitSourceGivesHundredTwentyFiveBytesABatch)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    // The source holds a full row of 125 bytes for each of the three batches, also for the last
    // one, whose 500 records would need only 63.
    Bytes source(3 * 125, 0);
    source[0] = 0x05;        // records 0 and 2
    source[125 + 124] = 0x80; // record 1999
    source[250] = 0x01;       // record 2000
    source[250 + 70] = 0xFF;  // past batch 2's 500 records: never records
    // One byte too few is refused outright, even though the missing byte would lie beyond the last
    // record.
    EXPECT_EQ(view.setPassBits(source.data(), source.size() - 1), Status::NotSupported);
    ASSERT_EQ(view.setPassBits(source.data(), source.size()), Status::Ok);
    EXPECT_TRUE(view.isFilterComplete());
    // Two records come from batch 0 and one each from batches 1 and 2. The eight bits in byte 70
    // of the last row stand for positions 560 to 567 of a batch of 500 and must not be counted.
    EXPECT_EQ(view.getRecordCount(), 4u);
    int32_t number = -1;
    const int32_t expected[] = {0, 2, 1999, 2000};
    for (uint32_t k = 0; k < 4; ++k) {
        ASSERT_EQ(view.getRecordNumber(k, number), Status::Ok);
        EXPECT_EQ(number, expected[k]) << k;
    }
    EXPECT_FALSE(view.recordPasses(2000 + 70 * 8));
}

// The mode and whether the record is in the filter are the inputs. The other two are the expected
// answers: taken without a test, or still to be evaluated.
struct ClassifyCase {
    uint32_t mode;
    bool inFilter;
    bool selected;
    bool evaluate;
};

TEST_F(DataViewFilterTest, TheFilterModesClassifyRecordsAsTheirTableSays)
{
    // No row has both answers true. Mode 2 takes the records in the filter untested and evaluates
    // the others, the reverse of mode 1, which drops the others and evaluates those in the filter.
    const ClassifyCase cases[] = {
        {0, true, true, false}, {0, false, false, false},
        {1, true, false, true}, {1, false, false, false},
        {2, true, true, false}, {2, false, false, true},
        {3, true, false, true}, {3, false, false, true},
    };
    for (const ClassifyCase& test : cases) {
        // Both outputs start at the opposite of what is expected, so an answer that classify fails
        // to write shows up as a mismatch.
        bool selected = !test.selected;
        bool evaluate = !test.evaluate;
        ASSERT_EQ(DVBurstingFilter::classify(test.mode, test.inFilter, selected, evaluate), Status::Ok);
        EXPECT_EQ(selected, test.selected) << test.mode << " " << test.inFilter;
        EXPECT_EQ(evaluate, test.evaluate) << test.mode << " " << test.inFilter;
    }
    bool selected = true;
    bool evaluate = true;
    EXPECT_EQ(DVBurstingFilter::classify(4, true, selected, evaluate), Status::NotSupported);
    EXPECT_TRUE(selected && evaluate) << "untouched";
}

TEST_F(DataViewFilterTest, TheFilterPassEvaluatesTheSelectionStopsResumesAndCancels)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    uint32_t evaluated = 0;
    const DSDataView::SelectionTest evenKeys = [&](uint32_t number, const Bytes& database, const Bytes&,
                                                  bool& passes) {
        ++evaluated;
        // The number is read back from the record's own bytes, which proves that the pass hands
        // over the record it names. EXPECT is used because ASSERT cannot stand in a lambda that
        // returns a value.
        EXPECT_EQ(viewRecordNumber(database), number);
        passes = kSecondKey[number] % 2 == 0;
        return Status::Ok;
    };
    // Mode 3 evaluates every record; the pass stops after 700 and resumes.
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateAll, evenKeys, 700), Status::Ok);
    EXPECT_EQ(view.getFilterPosition(), 700u);
    EXPECT_FALSE(view.isFilterComplete()) << "a stopped pass has not made its filter";
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateAll, evenKeys), Status::Ok);
    // The count runs over both calls. A second pass that began again at record 0 would make it 700
    // + 2500 = 3200, so 2500 shows that it went on at record 700.
    EXPECT_EQ(evaluated, 2500u);
    EXPECT_TRUE(view.isFilterComplete());
    uint32_t expected = 0;
    for (uint32_t number = 0; number < 2500; ++number) {
        expected += kSecondKey[number] % 2 == 0;
        ASSERT_EQ(view.recordPasses(number), kSecondKey[number] % 2 == 0) << number;
    }
    EXPECT_EQ(view.getRecordCount(), expected);

    // Mode 0 takes the filter as it is and evaluates nothing.
    evaluated = 0;
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::FromFilterOnly, evenKeys), Status::Ok);
    EXPECT_EQ(evaluated, 0u);
    EXPECT_EQ(view.getRecordCount(), expected);
    // Mode 1 evaluates only the records in the filter.
    const DSDataView::SelectionTest none = [&](uint32_t, const Bytes&, const Bytes&, bool& passes) {
        ++evaluated;
        passes = false;
        return Status::Ok;
    };
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateFiltered, none), Status::Ok);
    // The counter is still 0 after the mode 0 pass, so it now equals the number of records that
    // were in the filter. None of them passes the test, which leaves a filter that hides
    // everything.
    EXPECT_EQ(evaluated, expected);
    EXPECT_EQ(view.getRecordCount(), 0u);

    // A cancel mid-pass leaves no filter to be taken for a made one.
    uint32_t cancel = 0;
    const DSDataView::SelectionTest cancelling = [&](uint32_t number, const Bytes&, const Bytes&, bool& passes) {
        passes = true;
        if (number == 1200)
            cancel = 1;
        return Status::Ok;
    };
    // A cancelled pass also returns Ok, so the status alone does not tell a caller that the filter
    // was made. isFilterComplete does.
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateAll, cancelling, 0, &cancel), Status::Ok);
    EXPECT_FALSE(view.hasFilter());
    EXPECT_FALSE(view.isFilterComplete());
    EXPECT_EQ(view.getFilterPosition(), 0u);
    // Without a filter all 2500 records count again. The empty filter of the pass before is gone
    // too, so a cancel does not bring back the former state.
    EXPECT_EQ(view.getRecordCount(), 2500u);

    const DSDataView::SelectionTest failing = [](uint32_t, const Bytes&, const Bytes&, bool&) {
        return ReportError(Status::NotSupported);
    };
    // The status of the selection test is not passed on as it is. The view reports its own
    // FilterPassFailed, and does the same for a mode outside the four known ones.
    EXPECT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateAll, failing), DVStatus::FilterPassFailed);
    EXPECT_EQ(view.runFilterPass(7, failing), DVStatus::FilterPassFailed);
}

} // namespace

namespace {

class DataViewFilterChangeTest : public DataViewFixture {};

TEST_F(DataViewFilterChangeTest, ABitThatChangesAfterTheMergeDropsTheSortIndex)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    for (uint32_t number = 0; number < 2500; number += 5) {
        ASSERT_EQ(view.setPass(number), Status::Ok);
    }
    EXPECT_EQ(view.getRecordCount(), 500u);
    // Reading a record in sorted order builds the sort index, so the next check has an index to
    // find and the later ones have something to drop.
    const uint32_t first = kthRecord(view, 0);
    ASSERT_NE(view.getSortIndex(), nullptr);
    // Record 0 is a multiple of 5 and passes already. As no bit changes, the merged order still
    // holds and may be kept.
    ASSERT_EQ(view.setPass(0), Status::Ok);
    EXPECT_NE(view.getSortIndex(), nullptr) << "a bit already set changes nothing";
    // The first record in sorted order is now hidden, so each place in the old index would be one
    // off. The view has to drop the index and merge again at the next read, where another record
    // comes first.
    ASSERT_EQ(view.clearPass(first), Status::Ok);
    EXPECT_EQ(view.getSortIndex(), nullptr);
    EXPECT_EQ(view.getRecordCount(), 499u);
    EXPECT_NE(kthRecord(view, 0), first);
    // The records are numbered 0 to 2499, so 2500 is the first number out of range.
    EXPECT_EQ(view.setPass(2500), SRStatus::OutOfRange);
}

} // namespace
