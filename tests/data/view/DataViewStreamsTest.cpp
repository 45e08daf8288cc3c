// A data view stored with saved data: record 94 of one batch, record 95
// with the sort index in "DataViewSortIndex" and the filter in
// "DataViewRecordFilter", read back by a fresh view that goes on merging
// where the stored one stopped; what is checked against the saved records
// before use (views of other batches, a filter of other sizes, a sort index
// whose items no longer match); a whole sort index read back is copied, not
// compressed again, when it is stored anew; a filter whose pass did not end
// is not stored; and damaged records answered by status codes.
#include "data/view/DSDataView.h"

#include "data/view/DVBurstingFilter.h"
#include "data/view/DVStatus.h"
#include "foundation/object/CSFileBase.h"
#include "tests/data/view/DataViewTestSupport.h"

using namespace dataviewtest;

namespace {

// Decides which records pass, as the table of the filtered order expects: 0 passes, 1 does not, 2
// does, and 2000 fails although 2000 % 3 is 2. The second condition leaves the third batch without
// a passing record, so the merge also meets an empty batch.
bool streamsFixturePasses(uint32_t number)
{
    return number % 3 != 1 && !(number >= 2000 && number < 3000);
}

class DataViewStreamsTest : public DataViewFixture {
protected:
    // The status is carried out of the lambda and checked after the archive is written. A failed
    // store marks the test as failed but still returns the bytes, so the caller goes on.
    Bytes storeView(DSDataView& view)
    {
        uint32_t status = Status::Ok;
        const Bytes bytes = writeViewArchive([&](CSRecordArchive& archive) { status = view.store(archive, streams()); });
        EXPECT_EQ(status, Status::Ok);
        return bytes;
    }
    // Loads in two steps and returns the first status that is not Ok. load() takes the record in,
    // and prepareAfterLoad() then checks it against the saved records, so setSavedRecords() and
    // setSortFields() have to come before this call.
    uint32_t loadView(DSDataView& view, const Bytes& bytes)
    {
        std::unique_ptr<CSRecordArchive> archive = readViewArchive(bytes);
        if (const uint32_t status = view.load(*archive, streams()))
            return status;
        return view.prepareAfterLoad();
    }
    // The bytes of the range `info` describes in its permanent stream.
    Bytes streamBytes(const DSPmtStreamInfo& info)
    {
        Bytes bytes;
        // The stream is opened and then given a reference, which the release at the end gives
        // back. If either step fails, the result is empty and there is nothing to release.
        CSFileBase* file = m_permanent.openPermStream(info.streamNumber, info.baseName, DSPmtStreamMgr::ReadMode,
            m_document.get(), scratchStorage());
        EXPECT_NE(file, nullptr);
        if (!file || m_permanent.addRef(info.streamNumber, info.baseName, scratchStorage()) != Status::Ok)
            return bytes;
        uint32_t position = 0;
        uint32_t read = 0;
        bytes.resize(info.second);
        // The view's data need not begin at the start of the stream: `first` is its offset and
        // `second` its length, so the seek has to come before the read.
        EXPECT_EQ(file->seek(static_cast<int32_t>(info.first), 0, position), Status::Ok);
        EXPECT_EQ(file->read(bytes.data(), info.second, read), Status::Ok);
        EXPECT_EQ(read, info.second);
        EXPECT_EQ(m_permanent.releasePermStream(info.streamNumber, info.baseName, scratchStorage(), m_document.get(),
                      false),
            Status::Ok);
        return bytes;
    }
};

TEST_F(DataViewStreamsTest, ABatchViewRoundTripsAndNineRecordsKeepTwoBytesOfEqualBits)
{
    // The batch number and the first record are stored separately. Batch 3 would normally start at
    // record 3000, so 2000 here shows that neither is worked out from the other.
    DSBatchView view(3, 2000, 9);
    ASSERT_TRUE(view.setOrder({8, 0, 1, 7, 2, 3, 6, 4, 5}));
    // With the lowest bit first, 0x06 marks places 1 and 2 and 0x01 in the second byte marks place
    // 8. A ninth record needs that second byte: (9 + 7) / 8 = 2.
    ASSERT_TRUE(view.setEqualBits({0x06, 0x01}));
    // A refused call must leave the earlier bits and order in place, because the size and the
    // content checked below are those of the accepted ones.
    EXPECT_FALSE(view.setEqualBits({0x06})) << "nine records take two bytes";
    EXPECT_FALSE(view.setOrder({0, 1})) << "an order names every record";
    view.position = 4;
    view.passCount = 5;
    const Bytes bytes = writeViewArchive([&](CSRecordArchive& archive) { EXPECT_EQ(view.store(archive), Status::Ok); });
    DSBatchView plain(3, 2000, 9);
    const Bytes plainBytes =
        writeViewArchive([&](CSRecordArchive& archive) { EXPECT_EQ(plain.store(archive), Status::Ok); });
    // Nine entries of two bytes and two bytes of equal bits make 20. The other fields take the
    // same room in both records, so the difference is just the optional parts.
    EXPECT_EQ(bytes.size() - plainBytes.size(), 9u * 2 + 2) << "the order and the two bytes of equal bits";

    DSBatchView read;
    // The archive is a temporary that lives to the end of this statement, which is as long as
    // load() needs it.
    ASSERT_EQ(read.load(*readViewArchive(bytes)), Status::Ok);
    EXPECT_EQ(read.batchNumber, 3);
    EXPECT_EQ(read.firstRecord, 2000u);
    EXPECT_EQ(read.position, 4);
    EXPECT_EQ(read.recordCount, 9);
    EXPECT_EQ(read.passCount, 5);
    EXPECT_EQ(read.order, view.order);
    EXPECT_EQ(read.equalBits, view.equalBits);
}

// Each row breaks one rule. The fields not under test get -1 or fitting values, so that the
// refusal can be traced to the rule named in the row.
struct DamagedBatchViewCase {
    const char* name;
    int16_t position;
    int16_t recordCount;
    int16_t passCount;
    std::vector<uint16_t> order;
    bool cut;
};

TEST_F(DataViewStreamsTest, ABatchViewRecordThatDisagreesWithItselfIsRefused)
{
    const DamagedBatchViewCase cases[] = {
        {"more records than a batch holds", -1, 1001, -1, {}, false},
        {"a negative count", -1, -3, -1, {}, false},
        {"a position past the records", 5, 4, -1, {}, false},
        {"more passing than records", -1, 4, 5, {}, false},
        {"an order entry past the records", -1, 3, -1, {0, 1, 3}, false},
        {"an order naming a record twice", -1, 3, -1, {0, 1, 1}, false},
        {"an order cut short", -1, 3, -1, {0, 1, 2}, true},
    };
    for (const DamagedBatchViewCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The record is written field by field because a view would refuse such an order in
        // setOrder(). The sequence has to follow what DSBatchView::load() reads: batch number,
        // first record, position, record count, passing count, flags, order.
        Bytes bytes = writeViewArchive([&](CSRecordArchive& archive) {
            ASSERT_EQ(archive.beginRecord(DSBatchView::RecordTag, DSBatchView::RecordVersion, 4), Status::Ok);
            ASSERT_EQ(archive.writeWord(0), Status::Ok);
            ASSERT_EQ(archive.writeDword(0), Status::Ok);
            ASSERT_EQ(archive.writeShort(test.position), Status::Ok);
            ASSERT_EQ(archive.writeShort(test.recordCount), Status::Ok);
            ASSERT_EQ(archive.writeShort(test.passCount), Status::Ok);
            // The flag says whether an order follows. The rows without one are refused for their
            // counts or position alone.
            ASSERT_EQ(archive.writeShort(test.order.empty() ? 0 : 1), Status::Ok);
            // The cut row announces three records but writes two entries, so the reader meets the
            // end of the record where the third should be.
            const size_t entries = test.cut ? test.order.size() - 1 : test.order.size();
            for (size_t entry = 0; entry < entries; ++entry)
                ASSERT_EQ(archive.writeWord(test.order[entry]), Status::Ok);
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        });
        // The view starts with values found in no row, so a field overwritten before the refusal
        // would show. Loading has to check everything before it changes the view.
        DSBatchView read(7, 70, 2);
        EXPECT_EQ(read.load(*readViewArchive(bytes)), Status::InvalidTlvRecord);
        EXPECT_EQ(read.batchNumber, 7) << "left as it was";
        EXPECT_EQ(read.recordCount, 2);
    }
}

TEST_F(DataViewStreamsTest, AHalfDoneMergeGoesOnAfterAReload)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    const std::vector<SRSortField> fields = {viewFirstKey(), viewSecondKey(true)};
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields(fields);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // Asking for record 1200 merges 1201 items and leaves the remaining 2299 for after the reload.
    EXPECT_EQ(kthRecord(view, 1200), kOrderByFirstThenSecondDescending[1200]);
    // The number of batches still merging is noted before the store, because the loaded view must
    // take up the merge with just as many.
    const size_t merging = view.getMergeList().size();
    const Bytes bytes = storeView(view);
    EXPECT_NE(view.getSortIndexStream().streamNumber, 0u);
    EXPECT_EQ(view.getStoredItemCount(), 1201u);

    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(records.get());
    loaded.setSortFields(fields);
    ASSERT_EQ(loadView(loaded, bytes), Status::Ok);
    ASSERT_NE(loaded.getSortIndex(), nullptr);
    EXPECT_EQ(loaded.getSortIndex()->getTotalItems(), 1201u);
    EXPECT_FALSE(loaded.isSortComplete());
    EXPECT_EQ(loaded.getMergeList().size(), merging);
    ASSERT_EQ(loaded.getBatchViews().size(), 4u);
    EXPECT_TRUE(loaded.getBatchViews()[0]->hasOrder());
    // Places 0 to 1200 come from the stored index and the later ones from the merge taken up
    // again. A batch position lost in storing would repeat or skip records from place 1201 on.
    uint32_t mismatches = 0;
    for (uint32_t k = 0; k < kFixtureRecords; ++k)
        if (kthRecord(loaded, k) != kOrderByFirstThenSecondDescending[k])
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
    EXPECT_TRUE(loaded.isSortComplete());
    // The merged view stores and loads again, now complete.
    const Bytes again = storeView(loaded);
    DSDataView third(&m_temp);
    third.setSavedRecords(records.get());
    third.setSortFields(fields);
    ASSERT_EQ(loadView(third, again), Status::Ok);
    ASSERT_NE(third.getSortIndex(), nullptr);
    EXPECT_TRUE(third.isSortComplete());
    for (uint32_t k = 0; k < kFixtureRecords; k += 41)
        EXPECT_EQ(kthRecord(third, k), kOrderByFirstThenSecondDescending[k]) << k;
    // Once its streams are released the view can no longer page batches in from them, so what it
    // still needs has to be in memory before. The last record lies in a part of the index that the
    // loop above need not have left there.
    third.releaseStreams();
    EXPECT_EQ(kthRecord(third, 3499), kOrderByFirstThenSecondDescending[3499]) << "batches brought back first";
}

TEST_F(DataViewStreamsTest, TheFilterAndTheSortIndexRoundTripTogether)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    const std::vector<SRSortField> fields = {viewFirstKey(), viewSecondKey()};
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields(fields);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // The filter is run after the sort pass. It leaves the batch orders standing, and the merge
    // then passes over records that fail.
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateAll,
                  [](uint32_t number, const Bytes&, const Bytes&, bool& passes) {
                      passes = streamsFixturePasses(number);
                      return Status::Ok;
                  }),
        Status::Ok);
    const uint32_t total = sizeof(kFilteredOrderByBoth) / sizeof(kFilteredOrderByBoth[0]);
    // Asking for the last passing record takes the merge to its end, so the index is complete when
    // it is stored.
    EXPECT_EQ(kthRecord(view, total - 1), kFilteredOrderByBoth[total - 1]);
    const Bytes bytes = storeView(view);
    // A batch takes 1000 bits, which is 125 bytes, even when it holds 500 records or none that
    // pass. Four batches give 500 bytes.
    EXPECT_EQ(view.getFilterStream().second, 4u * 125) << "one block of four batches";

    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(records.get());
    loaded.setSortFields(fields);
    ASSERT_EQ(loadView(loaded, bytes), Status::Ok);
    EXPECT_FALSE(loaded.wasFilterDropped());
    ASSERT_TRUE(loaded.hasFilter());
    // Of records 0 to 1999 there are 1333 that pass, of 2000 to 2999 none, and of 3000 to 3499
    // another 333, which makes 1666.
    EXPECT_EQ(loaded.getRecordCount(), total);
    EXPECT_TRUE(loaded.isSortComplete());
    for (uint32_t number = 0; number < kFixtureRecords; number += 7)
        EXPECT_EQ(loaded.recordPasses(number), streamsFixturePasses(number)) << number;
    for (uint32_t k = 0; k < total; k += 11)
        EXPECT_EQ(kthRecord(loaded, k), kFilteredOrderByBoth[k]) << k;
}

TEST_F(DataViewStreamsTest, AWholeSortIndexReadBackIsCopiedIntoItsNewStreamAsItWasStored)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    const std::vector<SRSortField> fields = {viewFirstKey(), viewSecondKey()};
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields(fields);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // Reading the whole order does two things: it completes the merge before the store, and it
    // keeps the sequence that the third view is compared with at the end.
    std::vector<uint32_t> order;
    for (uint32_t k = 0; k < kFixtureRecords; ++k)
        order.push_back(kthRecord(view, k));
    ASSERT_TRUE(view.isSortComplete());
    const Bytes bytes = storeView(view);
    EXPECT_FALSE(view.wereStreamsCopied()) << "a sort index made in memory is compressed";
    // The description is copied, as it is needed again after the other view has been stored, to
    // find the first stream's bytes.
    const DSPmtStreamInfo made = view.getSortIndexStream();

    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(records.get());
    loaded.setSortFields(fields);
    ASSERT_EQ(loadView(loaded, bytes), Status::Ok);
    ASSERT_TRUE(loaded.isSortComplete());
    // The loaded view is stored before a record is asked of it, so its sort index is still just
    // what the stream holds.
    const Bytes again = storeView(loaded);
    EXPECT_TRUE(loaded.wereStreamsCopied());
    const DSPmtStreamInfo copied = loaded.getSortIndexStream();
    EXPECT_NE(copied.streamNumber, made.streamNumber);
    // Without this check two empty ranges would compare equal below and prove nothing.
    ASSERT_GT(made.second, 0u);
    EXPECT_EQ(streamBytes(copied), streamBytes(made)) << "the batches as they were compressed";

    // The third view reads from the copied stream, which shows that the copy is usable and not
    // merely equal byte for byte.
    DSDataView third(&m_temp);
    third.setSavedRecords(records.get());
    third.setSortFields(fields);
    ASSERT_EQ(loadView(third, again), Status::Ok);
    ASSERT_TRUE(third.isSortComplete());
    for (uint32_t k = 0; k < kFixtureRecords; k += 13)
        EXPECT_EQ(kthRecord(third, k), order[k]) << k;
}

TEST_F(DataViewStreamsTest, AFilterWhosePassDidNotEndIsNotStored)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    // The limit of 1000 ends the pass after the first of three batches, and its status is still
    // Ok. The filter exists by then but says nothing yet about records 1000 to 2499.
    ASSERT_EQ(view.runFilterPass(DVBurstingFilter::EvaluateAll,
                  [](uint32_t, const Bytes&, const Bytes&, bool& passes) {
                      passes = true;
                      return Status::Ok;
                  },
                  1000),
        Status::Ok);
    ASSERT_TRUE(view.hasFilter());
    const Bytes bytes = storeView(view);
    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(records.get());
    ASSERT_EQ(loadView(loaded, bytes), Status::Ok);
    // A stored half filter would come back with the later records failing. Leaving it out gives a
    // view of all 2500 records, and the filter pass can be run anew.
    EXPECT_FALSE(loaded.hasFilter());
    EXPECT_EQ(loaded.getRecordCount(), 2500u);
}

TEST_F(DataViewStreamsTest, AViewOfOtherSavedRecordsIsBuiltAgainAndItsFilterDropped)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    // 3400 records still make four batches, so the number of batches does not give the difference
    // away. The last batch does, with 400 records in place of 500.
    ViewSavedRecordsPtr fewer = makeRecords(kFixtureRecords - 100, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    ASSERT_NE(fewer, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    for (uint32_t number = 0; number < kFixtureRecords; number += 2) {
        ASSERT_EQ(view.setPass(number), Status::Ok);
    }
    // Setting passes by hand does not end the filter pass. Without this call the filter would not
    // be stored, and there would be none to drop after loading.
    view.markFilterComplete();
    // Asking for a record starts the merge, so that there is a sort index to store and then to
    // find missing.
    EXPECT_NE(kthRecord(view, 100), 0xFFFFFFFFu);
    const Bytes bytes = storeView(view);

    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(fewer.get());
    loaded.setSortFields({viewFirstKey()});
    // Data that belongs to other records is no error: loading answers Ok, and the caller learns of
    // the loss from wasFilterDropped().
    ASSERT_EQ(loadView(loaded, bytes), Status::Ok);
    EXPECT_TRUE(loaded.wasFilterDropped());
    EXPECT_FALSE(loaded.hasFilter());
    EXPECT_EQ(loaded.getSortIndex(), nullptr);
    ASSERT_EQ(loaded.getBatchViews().size(), 4u);
    EXPECT_EQ(loaded.getBatchViews()[3]->recordCount, 400);
    EXPECT_EQ(loaded.getRecordCount(), kFixtureRecords - 100);
    // The sort fields are set, but the new views have no order until sortSavedRecords() is run, so
    // record 5 is the stored record 5.
    EXPECT_EQ(kthRecord(loaded, 5), 5u) << "built again, the views read in stored order";
}

TEST_F(DataViewStreamsTest, ASortIndexThatNoLongerMatchesItsRecordsIsDroppedAndMadeAgain)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    const std::vector<SRSortField> fields = {viewFirstKey(), viewSecondKey()};
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields(fields);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    for (uint32_t number = 0; number < kFixtureRecords; ++number) {
        if (streamsFixturePasses(number)) {
            ASSERT_EQ(view.setPass(number), Status::Ok);
        }
    }
    view.markFilterComplete();
    const uint32_t total = sizeof(kFilteredOrderByBoth) / sizeof(kFilteredOrderByBoth[0]);
    // This completes the merge over the passing records, so the stored index has 1666 items and
    // cannot stand for all 3500.
    EXPECT_EQ(kthRecord(view, total - 1), kFilteredOrderByBoth[total - 1]);
    Bytes bytes = storeView(view);
    // The filter's description of a later form: the filter is not read, and
    // the sort index of the filtered records no longer fits all of them.
    ASSERT_GE(bytes.size(), 2u);
    // The two bytes are checked before one is changed. If the end of the record ever takes another
    // form, the test stops here and does not damage some other field.
    ASSERT_EQ(bytes[bytes.size() - 2], 0x08);
    ASSERT_EQ(bytes[bytes.size() - 1], 0x00);
    bytes[bytes.size() - 1] = 0x01;
    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(records.get());
    loaded.setSortFields(fields);
    ASSERT_EQ(loadView(loaded, bytes), Status::Ok);
    EXPECT_FALSE(loaded.hasFilter());
    EXPECT_EQ(loaded.getSortIndex(), nullptr);
    uint32_t mismatches = 0;
    // No sort pass is run on the loaded view. The batch orders came through the load, and the new
    // merge over all records works from them.
    for (uint32_t k = 0; k < kFixtureRecords; ++k)
        if (kthRecord(loaded, k) != kOrderByBoth[k])
            ++mismatches;
    EXPECT_EQ(mismatches, 0u) << "made again on demand over every record";
    ASSERT_NE(loaded.getSortIndex(), nullptr);
    EXPECT_TRUE(loaded.isSortComplete());
    EXPECT_EQ(loaded.getSortIndex()->getTotalItems(), kFixtureRecords);
}

// Record 95 written by hand: one batch view of three records, a sort index
// description naming stream 5, the merge list given, and the flags.
Bytes handRecord95(const std::vector<uint16_t>& mergeList, bool withViewsBuilt)
{
    // The parts must come in the sequence load() reads: the number of views, the stream's
    // description, the views, the merge list with its length before it, and then the flags. An
    // ASSERT that fails in the lambda leaves just the lambda.
    return writeViewArchive([&](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(DSDataView::RecordTag, DSDataView::RecordVersion, 4), Status::Ok);
        ASSERT_EQ(archive.writeWord(1), Status::Ok);
        ASSERT_EQ(archive.writeDword(5), Status::Ok);
        ASSERT_EQ(archive.writeDword(0), Status::Ok);
        ASSERT_EQ(archive.writeDword(0), Status::Ok);
        ASSERT_EQ(archive.writeWord(DSDataView::StreamVersion), Status::Ok);
        DSBatchView view(0, 0, 3);
        view.position = 0;
        ASSERT_EQ(view.store(archive), Status::Ok);
        ASSERT_EQ(archive.writeWord(static_cast<uint16_t>(mergeList.size())), Status::Ok);
        for (const uint16_t index : mergeList)
            ASSERT_EQ(archive.writeWord(index), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        ASSERT_EQ(archive.writeShort(1), Status::Ok);
        ASSERT_EQ(archive.writeShort(0), Status::Ok);
        // The part from the views-built flag on is optional. Leaving it out makes a record that
        // ends after the complete flag, which load() has to accept.
        if (withViewsBuilt) {
            ASSERT_EQ(archive.writeShort(0), Status::Ok);
            ASSERT_EQ(archive.writeWord(0), Status::Ok);
        }
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
}

TEST_F(DataViewStreamsTest, AMergeListIndexOfTheViewCountLeavesTheListEmpty)
{
    struct Case {
        std::vector<uint16_t> mergeList;
        size_t expected;
    };
    // With one view, 0 is the one valid index. For {0, 1} the valid entry goes too: the list is
    // emptied as a whole, because a merge without one of its batches would lose records.
    const Case cases[] = {{{0}, 1}, {{1}, 0}, {{0, 1}, 0}, {{}, 0}};
    for (const Case& test : cases) {
        DSDataView view(&m_temp);
        std::unique_ptr<CSRecordArchive> archive = readViewArchive(handRecord95(test.mergeList, true));
        // The view has no saved records, and nothing here has written stream 5, yet load() answers
        // Ok. It takes in the description and leaves its use to prepareAfterLoad().
        ASSERT_EQ(view.load(*archive, streams()), Status::Ok);
        EXPECT_EQ(view.getMergeList().size(), test.expected) << test.mergeList.size();
        EXPECT_FALSE(view.areViewsBuilt()) << "stored as 0";
        EXPECT_FALSE(view.isPrepared());
    }
}

TEST_F(DataViewStreamsTest, LoadedViewsOfOtherBatchesAreBuiltAgainFromTheSavedRecords)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    // The check of the views must not depend on a sort index being attached, so both forms of the
    // record are tried.
    for (const bool withSortIndex : {true, false}) {
        SCOPED_TRACE(withSortIndex);
        Bytes bytes = handRecord95({0}, true);
        if (!withSortIndex) {
            // The same record without a sort index: nothing to attach, the
            // views are checked all the same.
            bytes = writeViewArchive([&](CSRecordArchive& archive) {
                ASSERT_EQ(archive.beginRecord(DSDataView::RecordTag, DSDataView::RecordVersion, 4), Status::Ok);
                ASSERT_EQ(archive.writeWord(1), Status::Ok);
                // A stream number of 0, with a zero offset and length, says that there is no sort
                // index.
                for (int value = 0; value < 3; ++value)
                    ASSERT_EQ(archive.writeDword(0), Status::Ok);
                ASSERT_EQ(archive.writeWord(DSDataView::StreamVersion), Status::Ok);
                DSBatchView view(0, 0, 3);
                ASSERT_EQ(view.store(archive), Status::Ok);
                ASSERT_EQ(archive.writeWord(0), Status::Ok);
                // Of the four flags the last is the views-built flag. It is 1, so the view says
                // its batch views are done, and they must be compared with the records in spite of
                // that.
                for (int value = 0; value < 4; ++value)
                    ASSERT_EQ(archive.writeShort(value == 3 ? 1 : 0), Status::Ok);
                ASSERT_EQ(archive.endRecord(), Status::Ok);
            });
        }
        DSDataView view(&m_temp);
        view.setSavedRecords(records.get());
        std::unique_ptr<CSRecordArchive> archive = readViewArchive(bytes);
        ASSERT_EQ(view.load(*archive, streams()), Status::Ok);
        // After load() the one stored view of three records is still there. It is
        // prepareAfterLoad() that finds it does not fit 2500 records and builds three views of
        // 1000, 1000 and 500.
        ASSERT_EQ(view.getBatchViews().size(), 1u);
        ASSERT_EQ(view.prepareAfterLoad(), Status::Ok);
        ASSERT_EQ(view.getBatchViews().size(), 3u);
        EXPECT_EQ(view.getBatchViews()[2]->firstRecord, 2000u);
        EXPECT_EQ(view.getBatchViews()[2]->recordCount, 500);
        EXPECT_EQ(view.getSortIndex(), nullptr);
        EXPECT_EQ(view.getRecordCount(), 2500u);
        EXPECT_EQ(kthRecord(view, 2499), 2499u);
    }
}

TEST_F(DataViewStreamsTest, ARecordNinetyFiveEndingAfterTheCompleteFlagHasItsViewsBuilt)
{
    DSDataView view(&m_temp);
    std::unique_ptr<CSRecordArchive> archive = readViewArchive(handRecord95({0}, false));
    ASSERT_EQ(view.load(*archive, streams()), Status::Ok);
    // A record without the views-built flag counts as having its views built. Taking the missing
    // flag for 0 would throw away the views that were just read.
    EXPECT_TRUE(view.areViewsBuilt());
    ASSERT_EQ(view.getBatchViews().size(), 1u);
    EXPECT_EQ(view.getBatchViews()[0]->recordCount, 3);
}

TEST_F(DataViewStreamsTest, ADamagedRecordNinetyFiveIsAnsweredWithAStatus)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // With a single passing record the report has one record, number 3. The view then holds batch
    // orders, a sort index and a filter, so the cuts below can fall into different parts of the
    // record.
    ASSERT_EQ(view.setPass(3), Status::Ok);
    view.markFilterComplete();
    EXPECT_EQ(kthRecord(view, 0), 3u);
    const Bytes bytes = storeView(view);
    // The lengths run from no bytes at all, through the first fields and the middle, to a record
    // that lacks just its last three bytes.
    for (const size_t keep : {size_t{0}, size_t{3}, size_t{12}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 3}) {
        SCOPED_TRACE(keep);
        Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        DSDataView loaded(&m_temp);
        loaded.setSavedRecords(records.get());
        // The status is the same wherever the cut falls, so a caller has one value to test for.
        EXPECT_EQ(loadView(loaded, cut), DVStatus::ViewDataFailed);
        // A filter left over from the damaged data would give 1 here. 2500 shows that the view
        // falls back to all of its saved records.
        EXPECT_EQ(loaded.getRecordCount(), 2500u) << "nothing half loaded";
    }
}

} // namespace

namespace {

class DataViewWithSavedRecordsTest : public DataViewFixture {};

TEST_F(DataViewWithSavedRecordsTest, AViewSavedBesideItsRecordsReadsThemBackInOrder)
{
    ViewSavedRecordsPtr records = makeRecords(kFixtureRecords, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    const std::vector<SRSortField> fields = {viewFirstKey(), viewSecondKey(true)};
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields(fields);
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    EXPECT_EQ(kthRecord(view, 2222), kOrderByFirstThenSecondDescending[2222]);
    // Both go into one archive, records first. The reading side has to keep that sequence, since
    // each load goes on where the one before it stopped.
    const Bytes bytes = writeViewArchive([&](CSRecordArchive& archive) {
        ASSERT_EQ(records->Save(archive, streams()), Status::Ok);
        ASSERT_EQ(view.store(archive, streams()), Status::Ok);
    });

    SRSavedRecordsLayout layout;
    layout.recordLength = kViewRecordLength;
    ViewSavedRecordsPtr loadedRecords(SRSavedRecords::create(layout, &m_temp));
    ASSERT_NE(loadedRecords, nullptr);
    std::unique_ptr<CSRecordArchive> archive = readViewArchive(bytes);
    ASSERT_EQ(loadedRecords->loadSavedRecords(*archive, streams()), Status::Ok);
    // The saved records are made ready before the view is loaded, because prepareAfterLoad()
    // checks the view against their batches.
    ASSERT_EQ(loadedRecords->prepareLoadedData(), Status::Ok);
    ASSERT_EQ(loadedRecords->getRecordCount(), kFixtureRecords);
    DSDataView loaded(&m_temp);
    loaded.setSavedRecords(loadedRecords.get());
    loaded.setSortFields(fields);
    ASSERT_EQ(loaded.load(*archive, streams()), Status::Ok);
    ASSERT_EQ(loaded.prepareAfterLoad(), Status::Ok);
    ASSERT_NE(loaded.getSortIndex(), nullptr);
    // Record 2222 was the last one asked for before storing, so 2223 items had been merged. The
    // loop below reads these and merges the other 1277.
    EXPECT_EQ(loaded.getSortIndex()->getTotalItems(), 2223u);
    // The batches of both are read from the file as they are first needed.
    uint32_t mismatches = 0;
    for (uint32_t k = 0; k < kFixtureRecords; ++k)
        if (kthRecord(loaded, k) != kOrderByFirstThenSecondDescending[k])
            ++mismatches;
    EXPECT_EQ(mismatches, 0u);
}

} // namespace

namespace {

class DataViewLifeTest : public DataViewFixture {};

TEST_F(DataViewLifeTest, InvalidateDropsOrderAndFilterAndResetDropsTheViews)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // Two passing records are enough for a filter in use, even without markFilterComplete().
    // Asking for record 1, the last of the two, then makes the sort index.
    ASSERT_EQ(view.setPass(10), Status::Ok);
    ASSERT_EQ(view.setPass(20), Status::Ok);
    EXPECT_NE(kthRecord(view, 1), 0xFFFFFFFFu);
    ASSERT_NE(view.getSortIndex(), nullptr);

    // invalidate() keeps the batch views and drops what was worked out on them: orders, sort index
    // and filter. The view stays prepared, so it can be read at once, in stored order and over all
    // records.
    view.invalidate();
    EXPECT_FALSE(view.hasFilter());
    EXPECT_EQ(view.getSortIndex(), nullptr);
    EXPECT_TRUE(view.isPrepared());
    ASSERT_EQ(view.getBatchViews().size(), 3u);
    for (const auto& batch : view.getBatchViews())
        EXPECT_FALSE(batch->hasOrder());
    EXPECT_TRUE(view.readsInStoredOrder());
    EXPECT_EQ(view.getRecordCount(), 2500u);
    EXPECT_EQ(kthRecord(view, 1234), 1234u);

    // reset() goes further and drops the batch views as well. The next read builds them again from
    // the saved records, so no call is needed in between.
    view.reset();
    EXPECT_TRUE(view.getBatchViews().empty());
    EXPECT_FALSE(view.areViewsBuilt());
    EXPECT_EQ(kthRecord(view, 7), 7u) << "views are built again on demand";
    EXPECT_EQ(view.getBatchViews().size(), 3u);
}

TEST_F(DataViewLifeTest, AStoreWithoutAFileForItsStreamsFailsWithAStatus)
{
    ViewSavedRecordsPtr records = makeRecords(2500, viewFixtureKeys);
    ASSERT_NE(records, nullptr);
    DSDataView view(&m_temp);
    view.setSavedRecords(records.get());
    view.setSortFields({viewFirstKey()});
    ASSERT_EQ(view.sortSavedRecords(), Status::Ok);
    // The merge has to have begun, because it is the sort index that needs a stream. Without one
    // the store would succeed, as the second half of the test shows.
    EXPECT_NE(kthRecord(view, 100), 0xFFFFFFFFu);
    uint32_t status = Status::Ok;
    (void)writeViewArchive([&](CSRecordArchive& archive) { status = view.store(archive, SRPermanentStreams()); });
    // The missing file is noticed when the stream is to be made and comes back as MemoryFull, a
    // status the caller can act on.
    EXPECT_EQ(status, Status::MemoryFull);
    // Without sort index or filter nothing needs a stream.
    DSDataView plain(&m_temp);
    plain.setSavedRecords(records.get());
    // Batch views alone are written into the archive itself. The status still holds the failure
    // from above, so finding Ok at the end shows that this store set it.
    ASSERT_EQ(plain.buildBatchViews(), Status::Ok);
    (void)writeViewArchive([&](CSRecordArchive& archive) { status = plain.store(archive, SRPermanentStreams()); });
    EXPECT_EQ(status, Status::Ok);
}

} // namespace
