// The memo values of the saved records: the batch size of entry blocks,
// values stored and read back by record number (texts and BLOBs), values
// unchanged since the previous record kept without a second copy while the
// batch stays open, offsets relative to each batch's base and turned back,
// and damaged places or lengths refused.
#include "data/saved/SRMemos.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRSavedRecords.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "data/values/ValueBuffers.h"
#include "foundation/object/CSFileBase.h"
#include "platform/kernel/GlobalMemory.h"
#include "tests/data/records/RecordTestSupport.h"

#include <cstring>
#include <string>

namespace {

using MemoBytes = std::vector<uint8_t>;

// Saved records that note the batches handed to the compression.
class QueueNotingRecords : public SRSavedRecords {
public:
    // Returns Ok without compressing anything, so a test can compare the pairs in the order in
    // which batches were handed over.
    uint32_t queueBatchForCompression(uint32_t kind, uint32_t batchNumber) override
    {
        queued.emplace_back(kind, batchNumber);
        return Status::Ok;
    }
    // Places `placeable` as the data of the batch asked for.
    uint32_t placeMemoBatchData(SRMemos& memos, uint32_t batchNumber) override
    {
        // The number is noted before the choice below, so a request counts even when the base
        // class answers it.
        placed.push_back(batchNumber);
        // With no bytes prepared the base class decides, which is how a batch that cannot be
        // placed is tested.
        if (placeable.empty())
            return SRSavedRecords::placeMemoBatchData(memos, batchNumber);
        // Calls back into the store that is asking: a read that finds no base comes here, and
        // placeBatchData gives the batch its new place before the read goes on.
        return memos.placeBatchData(batchNumber, placeable.data(), static_cast<uint32_t>(placeable.size()));
    }
    // Pairs of kind and batch number, in the order of the calls.
    std::vector<std::pair<uint32_t, uint32_t>> queued;
    std::vector<uint32_t> placed;
    std::vector<uint8_t> placeable;
};

// Puts the word together byte by byte, lowest byte first, so `at` needs no alignment. The bytes 10
// 27 00 00 (hex) give 10000.
uint32_t dwordOf(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16)
        | (static_cast<uint32_t>(at[3]) << 24);
}

// The bytes of memo `slot` of record `record`: a length that varies,
// including none.
MemoBytes memoContent(uint32_t record, uint32_t slot)
{
    // Lengths run from 0 to 22. Record 0 slot 0 has none, record 3 slot 0 has 21, and record 3
    // slot 1 has (21 + 3) % 23 = 1. For a fixed slot the length returns to 0 every 23 records, so
    // empty memos occur throughout a long run.
    MemoBytes bytes((record * 7 + slot * 3) % 23);
    // The content depends on record, slot and position, so bytes read from a neighbouring memo
    // rarely pass for the right ones. The sum wraps at 256 through the cast.
    for (size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = static_cast<uint8_t>(record * 13 + slot * 5 + at);
    return bytes;
}

// Holds one store at a time together with the streams, batch files and saved records it works
// over. Tests build values with `value`, store them by record, and read them back into the empty
// values that `targets` makes.
class SRMemosTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        // The tests read the root cause of the current error, so one left behind by an earlier
        // test must not be there.
        ClearCurrentError();
        m_notes = databaseField(u"Notes", DSValueType::TransientMemo);
        m_picture = databaseField(u"Picture", DSValueType::Blob);
    }
    void TearDown() override
    {
        // The values are made over field definitions obtained through the base fixture, so they go
        // before its TearDown. The members' own destructors would run only after it.
        m_values.clear();
        m_memos.reset();
        RecordTest::TearDown();
    }

    // Replaces the store of the fixture. The new one is made before the old one is destroyed, and
    // a refused field count leaves m_memos null, so callers check the result before they use it.
    SRMemos* makeMemos(uint16_t count, uint32_t kind = SRMemos::DatabaseMemoKind)
    {
        m_memos.reset(SRMemos::createMemos(&m_files, count, kind, &m_records));
        return m_memos.get();
    }

    // A value of memo index `index`: a text buffer, or for a BLOB global
    // memory of our own.
    DSMemoValue* value(uint16_t index, const MemoBytes& bytes, bool blob, bool unchanged = false)
    {
        auto made = std::make_unique<DSMemoValue>(blob ? m_picture : m_notes);
        made->setMemoIndex(static_cast<int16_t>(index));
        // The size counts the value's own bytes. The terminator room of a text, added below, is
        // not part of it.
        made->setValueSize(static_cast<uint32_t>(bytes.size()));
        // The mark tells the store that the value equals that of the previous record. The bytes
        // are still supplied in full, because the store must write them when no earlier copy in
        // the open batch can be used.
        made->setStoreWord(unchanged ? SRMemos::UnchangedValue : 0);
        if (blob) {
            // GHND gives movable, zeroed memory. For 0 bytes Windows returns a handle to a
            // discarded block, and locking that gives null, hence the check for an empty value
            // before the copy.
            HGLOBAL handle = GlobalAlloc(GHND, bytes.size());
            void* target = GlobalLock(handle);
            if (!bytes.empty())
                std::memcpy(target, bytes.data(), bytes.size());
            GlobalUnlock(handle);
            made->setGlobalMemory(handle);
        } else {
            void* text = nullptr;
            // Two bytes more than the value make room for a 16-bit terminator. A value of 5 bytes
            // gets a buffer of 7.
            AllocateValueBuffer(text, static_cast<uint32_t>(bytes.size()) + 2, nullptr);
            if (!bytes.empty())
                std::memcpy(text, bytes.data(), bytes.size());
            made->setValue(text);
        }
        // m_values owns the value and the caller gets a plain pointer. It survives growth of the
        // vector, since only the unique_ptr moves, but not m_values.clear().
        m_values.push_back(std::move(made));
        return m_values.back().get();
    }

    // Empty values to read into, one per memo index of `indexes`.
    std::vector<DSMemoValue*> targets(const std::vector<uint16_t>& indexes, bool blob)
    {
        // The results stand in the order of `indexes`. They carry no size and no bytes, only the
        // memo index by which readRecordMemos finds the entry.
        std::vector<DSMemoValue*> made;
        for (uint16_t index : indexes) {
            m_values.push_back(std::make_unique<DSMemoValue>(blob ? m_picture : m_notes));
            m_values.back()->setMemoIndex(static_cast<int16_t>(index));
            made.push_back(m_values.back().get());
        }
        return made;
    }

    // The loaded bytes of a value read back.
    static MemoBytes loadedOf(DSMemoValue& memo)
    {
        uint32_t size = 0;
        const auto* bytes = static_cast<const uint8_t*>(memo.getLoadedBytes(size));
        // No loaded bytes count as an empty memo, so the result can be compared directly with a
        // memoContent of length 0.
        if (!bytes)
            return {};
        // Cut to the value size, so that loaded bytes beyond the value, such as a terminator, do
        // not enter the comparison.
        return MemoBytes(bytes, bytes + std::min(size, memo.getValueSize()));
    }

    // Stores record `record` of two memos: a text at index 4, a BLOB at 9.
    void addTwoMemoRecord(uint32_t record, bool unchanged = false)
    {
        // `record` only picks the content. The store numbers records by the order in which they
        // are added. With `unchanged` the content of record - 1 is used, because the mark promises
        // equality with the record before, so `record` must then be at least 1.
        DSMemoValue* values[] = {value(4, memoContent(unchanged ? record - 1 : record, 0), false, unchanged),
            value(9, memoContent(unchanged ? record - 1 : record, 1), true, unchanged)};
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(m_memos->addRecordMemos(values, 2), Status::Ok) << "record " << record;
    }

    // The entry block of record `record`.
    MemoBytes blockOf(uint32_t record)
    {
        // The buffer has the exact size of an entry block, which is 12 bytes per memo of the
        // record.
        MemoBytes block(m_memos->getEntryBlockSize());
        uint8_t* target = block.data();
        uint32_t size = static_cast<uint32_t>(block.size());
        // A failure gives an empty block. Callers that index into the result should check it
        // first, since a real block is never empty.
        if (m_memos->getBatches().getItemByNumber(record, target, size, nullptr) != Status::Ok)
            return {};
        return block;
    }

    // The order of these members matters: each manager takes the address of the one before it, and
    // m_memos comes after the files and records it points to. Destruction runs in reverse, so the
    // store goes before what it uses.
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_streams{&m_documentStreams};
    SRBatchFileManager m_files{&m_streams};
    QueueNotingRecords m_records;
    std::unique_ptr<SRMemos> m_memos;
    std::vector<std::unique_ptr<DSMemoValue>> m_values;
    RDDatabaseFieldDefinition* m_notes = nullptr;
    RDDatabaseFieldDefinition* m_picture = nullptr;
};

// Checks how the batch size follows from the field count. An entry takes 12 bytes, so 85 fields
// make a block of 1020 bytes and still get 1000 records, while 86 make 1032 and get 10240 / 1032 =
// 9.
TEST_F(SRMemosTest, EntryBlocksOfMoreThan1024BytesAreBatchedBy10240Bytes)
{
    struct Case {
        uint16_t fields;
        uint32_t perBatch;
    };
    // The pairs sit at the edges: 853 fields make 10236 bytes and fit once, 854 make 10248 and
    // would fit 0 times, yet a batch holds at least one record. 5461 fields make 65532 bytes, the
    // largest block that 16 bits can count.
    const Case cases[] = {{1, 1000}, {8, 1000}, {85, 1000}, {86, 9}, {100, 8}, {853, 1}, {854, 1}, {5461, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fields);
        SRMemos* memos = makeMemos(test.fields);
        ASSERT_NE(memos, nullptr);
        EXPECT_EQ(memos->getEntryBlockSize(), test.fields * 12u);
        SRMemoBatches& batches = memos->getBatches();
        EXPECT_EQ(batches.getCapacity(), test.perBatch);
        EXPECT_EQ(batches.getItemSize(), test.fields * 12u);
        // The limit is two full batches of blocks. For 86 fields that is 2 × 9 × 1032 = 18576
        // bytes.
        EXPECT_EQ(batches.getMemoryLimit(), 2 * test.perBatch * test.fields * 12u);
        EXPECT_EQ(batches.getKind(), SRMemos::DatabaseMemoKind);
    }
    // Both refused counts answer null instead of a store. 5462 × 12 = 65544 no longer fits in 16
    // bits.
    EXPECT_EQ(makeMemos(0), nullptr);
    EXPECT_EQ(makeMemos(5462), nullptr) << "a block past 16 bits";
    ASSERT_NE(makeMemos(3, SRMemos::FormulaMemoKind), nullptr);
    EXPECT_EQ(m_memos->getBatches().getKind(), SRMemos::FormulaMemoKind);
}

// Stores 2500 records, which make batches of 1000, 1000 and 500, and reads them back by number.
TEST_F(SRMemosTest, MemoValuesRoundTripByRecordNumberAcrossBatches)
{
    ASSERT_NE(makeMemos(2), nullptr);
    for (uint32_t record = 0; record < 2500; ++record) {
        addTwoMemoRecord(record);
        // Dropping the values after each record shows that the store has its own copy of the
        // bytes, and keeps the memory of the test small.
        m_values.clear();
    }
    EXPECT_EQ(m_memos->getRecordCount(), 2500u);
    // Only the two full batches have been handed over at this point. The last 500 records wait in
    // the open batch until flush closes it as batch 2.
    const std::vector<std::pair<uint32_t, uint32_t>> closed = {{3, 0}, {3, 1}};
    EXPECT_EQ(m_records.queued, closed);
    ASSERT_EQ(m_memos->flush(), Status::Ok);
    const std::vector<std::pair<uint32_t, uint32_t>> all = {{3, 0}, {3, 1}, {3, 2}};
    EXPECT_EQ(m_records.queued, all);
    // Once in memory, then with the entry blocks paged out.
    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "paged out" : "in memory");
        if (paged) {
            ASSERT_EQ(m_memos->getBatches().spillAll(), Status::Ok);
        }
        // The paged pass takes every seventh record. It still reaches all three batches, at
        // positions that shift from one batch to the next because 7 does not divide 1000.
        for (uint32_t record = 0; record < 2500; record += paged ? 7 : 1) {
            std::vector<DSMemoValue*> text = targets({4}, false);
            std::vector<DSMemoValue*> blob = targets({9}, true);
            // The BLOB comes first here although the text was stored first, so the store has to
            // match entries by memo index and not by position.
            DSMemoValue* both[] = {blob[0], text[0]};
            ASSERT_EQ(m_memos->readRecordMemos(record, both, 2), Status::Ok) << record;
            EXPECT_EQ(loadedOf(*text[0]), memoContent(record, 0)) << record;
            EXPECT_EQ(loadedOf(*blob[0]), memoContent(record, 1)) << record;
            HGLOBAL handle = nullptr;
            blob[0]->getGlobalMemory(handle);
            // A BLOB of no bytes comes back without a handle, so the presence of a handle must
            // follow the length.
            EXPECT_EQ(handle != nullptr, !memoContent(record, 1).empty()) << "a BLOB comes back as global memory";
            void* bytes = nullptr;
            text[0]->getValue(bytes);
            if (bytes) {
                // Points just past the value. The two terminator bytes are read singly because
                // memo lengths may be odd, which would leave a 16-bit word unaligned.
                const auto* at = static_cast<const uint8_t*>(bytes) + memoContent(record, 0).size();
                EXPECT_EQ(at[0] | at[1], 0) << "a text ends with a terminator";
            }
            m_values.clear();
        }
    }
}

// Compares the length of the data stream before and after records that repeat record 0. An
// unchanged value costs no data as long as its earlier copy lies in the same open batch.
TEST_F(SRMemosTest, AnUnchangedValueIsNotWrittenAgainWhileItsBatchIsOpen)
{
    // 100 fields: 8 records to a batch.
    ASSERT_NE(makeMemos(100), nullptr);
    // Repeats the content of record 0 when `unchanged` is set, since every record up to there
    // equals record 0. Odd slots are BLOBs and even slots are texts, so both ways of storing are
    // covered.
    auto record = [&](uint32_t number, bool unchanged) {
        std::vector<DSMemoValue*> values;
        for (uint16_t slot = 0; slot < 100; ++slot)
            values.push_back(value(slot, memoContent(unchanged ? 0 : number, slot), slot % 2 == 1, unchanged));
        ASSERT_EQ(m_memos->addRecordMemos(values.data(), 100), Status::Ok);
    };
    record(0, false);
    CSFileBase* data = m_memos->getDataStream();
    ASSERT_NE(data, nullptr);
    const uint32_t firstLength = data->getLength();
    uint32_t expected = 0;
    // A stored value is a length word of 4 bytes followed by its bytes, so an empty memo still
    // adds 4.
    for (uint16_t slot = 0; slot < 100; ++slot)
        expected += 4 + static_cast<uint32_t>(memoContent(0, slot).size());
    EXPECT_EQ(firstLength, expected);
    for (uint32_t number = 1; number < 8; ++number)
        record(number, true);
    EXPECT_EQ(data->getLength(), firstLength) << "seven unchanged records in the open batch";
    // Equal blocks mean that record 7 holds the same offsets as record 0 and shares its data.
    EXPECT_EQ(blockOf(7), blockOf(0));
    // The batch is full: the next record opens another and writes again.
    record(8, true);
    // Offsets count from the base of their own batch, so batch 1 does not share the copies in
    // batch 0. The 100 values are written once more, marked unchanged or not.
    EXPECT_EQ(data->getLength(), 2 * firstLength);
    // Counts closed batches only. Record 8 lies in batch 1, which is still open.
    EXPECT_EQ(m_memos->getBatches().getBatchCount(), 1);
    EXPECT_EQ(m_memos->getBatchBase(1), firstLength);
    EXPECT_EQ(m_memos->getDataBytesWritten(), 2 * firstLength);
    // One record that was written, one that shares the data, and one that was written again in the
    // next batch.
    for (const uint32_t number : {0u, 5u, 8u}) {
        // Slots 1, 57 and 99 were stored as BLOBs but are read into text values. The bytes come
        // back the same.
        std::vector<DSMemoValue*> back = targets({0, 1, 57, 99}, false);
        ASSERT_EQ(m_memos->readRecordMemos(number, back.data(), 4), Status::Ok);
        for (DSMemoValue* memo : back)
            EXPECT_EQ(loadedOf(*memo), memoContent(0, static_cast<uint32_t>(memo->getMemoIndex()))) << number;
    }
    // A changed value among unchanged ones is written alone.
    m_values.clear();
    // Record 9 joins batch 1 after record 8. The 99 unchanged values can point at the copies
    // record 8 wrote, so only slot 42 needs new data.
    std::vector<DSMemoValue*> values;
    for (uint16_t slot = 0; slot < 100; ++slot)
        values.push_back(value(slot, slot == 42 ? MemoBytes{1, 2, 3} : memoContent(0, slot), false, slot != 42));
    ASSERT_EQ(m_memos->addRecordMemos(values.data(), 100), Status::Ok);
    // The 7 bytes are a length word of 4 and the 3 bytes of the changed value.
    EXPECT_EQ(data->getLength(), 2 * firstLength + 7);
    std::vector<DSMemoValue*> back = targets({42, 43}, false);
    ASSERT_EQ(m_memos->readRecordMemos(9, back.data(), 2), Status::Ok);
    EXPECT_EQ(loadedOf(*back[0]), (MemoBytes{1, 2, 3}));
    EXPECT_EQ(loadedOf(*back[1]), memoContent(0, 43));
}

// Flushing closes the open batch, so the next record starts another one and finds nothing there to
// share, although its values are marked unchanged.
TEST_F(SRMemosTest, AValueAfterAFlushIsWrittenAgain)
{
    ASSERT_NE(makeMemos(2), nullptr);
    addTwoMemoRecord(1);
    CSFileBase* data = m_memos->getDataStream();
    const uint32_t length = data->getLength();
    ASSERT_EQ(m_memos->flush(), Status::Ok);
    addTwoMemoRecord(2, true);
    // Record 1 has memos of 7 and 10 bytes, which take 4 + 7 + 4 + 10 = 25. Written twice they
    // take 50, and batch 1 starts at 25.
    EXPECT_EQ(data->getLength(), 2 * length);
    EXPECT_EQ(m_memos->getBatchBase(1), length);
}

// Also shows the layout of an entry: the field index at byte 0, the offset at 4 and the length at
// 8, with the next entry starting at 12.
TEST_F(SRMemosTest, AValueOfNoBytesTakesItsLengthWordAlone)
{
    ASSERT_NE(makeMemos(2), nullptr);
    DSMemoValue* values[] = {value(0, {}, false), value(1, {}, true)};
    ASSERT_EQ(m_memos->addRecordMemos(values, 2), Status::Ok);
    EXPECT_EQ(m_memos->getDataStream()->getLength(), 8u);
    const MemoBytes block = blockOf(0);
    ASSERT_EQ(block.size(), 24u);
    EXPECT_EQ(dwordOf(block.data() + 4), 0u);
    EXPECT_EQ(dwordOf(block.data() + 8), 0u);
    // The second value starts at 4, right behind the length word of the first, which has no bytes
    // after it.
    EXPECT_EQ(dwordOf(block.data() + 16), 4u);
    EXPECT_EQ(dwordOf(block.data() + 20), 0u);
    std::vector<DSMemoValue*> back = targets({0, 1}, false);
    ASSERT_EQ(m_memos->readRecordMemos(0, back.data(), 2), Status::Ok);
    // A text without bytes is read successfully but does not count as loaded, so callers must not
    // take isLoaded for the success of the read.
    EXPECT_FALSE(back[0]->isLoaded());
    EXPECT_EQ(back[1]->getValueSize(), 0u);
}

TEST_F(SRMemosTest, EntriesHoldTheFieldIndexAndOffsetsRelativeToTheirBatch)
{
    // 86 fields: 9 records to a batch.
    ASSERT_NE(makeMemos(86), nullptr);
    // The stream length before each record, which is where its first value will start. The later
    // checks derive bases and offsets from these.
    std::vector<uint32_t> recordStarts;
    for (uint32_t number = 0; number < 20; ++number) {
        // The data stream does not exist before the first value is stored, so record 0 is given
        // the start 0 by hand.
        recordStarts.push_back(m_memos->getDataStream() ? m_memos->getDataStream()->getLength() : 0);
        std::vector<DSMemoValue*> values;
        // Indexes start at 200 so that an entry holding the position in the record, and not the
        // memo index, would be noticed.
        for (uint16_t slot = 0; slot < 86; ++slot)
            values.push_back(value(static_cast<uint16_t>(200 + slot), memoContent(number, slot), false));
        ASSERT_EQ(m_memos->addRecordMemos(values.data(), 86), Status::Ok);
        m_values.clear();
    }
    // 20 records fill two batches of 9, and records 18 and 19 stay in the open batch 2. That batch
    // already has a base.
    ASSERT_EQ(m_memos->getBatches().getBatchCount(), 2);
    EXPECT_EQ(m_memos->getBatchBase(0), 0u);
    EXPECT_EQ(m_memos->getBatchBase(1), recordStarts[9]);
    EXPECT_EQ(m_memos->getBatchBase(2), recordStarts[18]);
    const MemoBytes block = blockOf(10);
    ASSERT_FALSE(block.empty());
    // Record 10 is the second of batch 1. Its first two entries, 12 bytes apart, carry the 16-bit
    // indexes 200 and 201, low byte first.
    EXPECT_EQ(block[0] | (block[1] << 8), 200);
    EXPECT_EQ(block[12] | (block[13] << 8), 201);
    // The distance from the start of record 9, where batch 1 begins, and not the position in the
    // stream.
    EXPECT_EQ(dwordOf(block.data() + 4), recordStarts[10] - recordStarts[9]);
    EXPECT_EQ(dwordOf(block.data() + 8), memoContent(10, 0).size());
    // A batch's data runs from its first record's first value to its last
    // record's last.
    EXPECT_EQ(m_memos->getBatchDataSize(0), recordStarts[9]);
    EXPECT_EQ(m_memos->getBatchDataSize(1), recordStarts[18] - recordStarts[9]);
    // With no later batch to bound it, the last one runs to the end of the stream. A number past
    // it, such as 3, has size 0.
    EXPECT_EQ(m_memos->getBatchDataSize(2), m_memos->getDataStream()->getLength() - recordStarts[18]);
    EXPECT_EQ(m_memos->getBatchDataSize(3), 0u);
}

// Turns the offsets of one batch from relative to absolute and back, first with the blocks in
// memory and then paged out. Record 1200 is item 200 of batch 1.
TEST_F(SRMemosTest, ABatchIsTurnedToOffsetsFromTheStreamAndBack)
{
    ASSERT_NE(makeMemos(2), nullptr);
    for (uint32_t record = 0; record < 1500; ++record) {
        addTwoMemoRecord(record);
        m_values.clear();
    }
    ASSERT_EQ(m_memos->flush(), Status::Ok);
    const uint32_t base = m_memos->getBatchBase(1);
    // With a base of 0 the two forms would be equal and the comparisons below would prove nothing.
    ASSERT_GT(base, 0u);
    const MemoBytes relative = blockOf(1200);
    for (const bool paged : {false, true}) {
        SCOPED_TRACE(paged ? "paged out" : "in memory");
        if (paged) {
            ASSERT_EQ(m_memos->getBatches().spillAll(), Status::Ok);
        }
        ASSERT_EQ(m_memos->relocateBatch(1, false), Status::Ok);
        // The form is kept per batch: batch 0 stays relative while batch 1 is turned.
        EXPECT_FALSE(m_memos->isBatchRelative(1));
        EXPECT_TRUE(m_memos->isBatchRelative(0));
        const MemoBytes absolute = blockOf(1200);
        EXPECT_EQ(dwordOf(absolute.data() + 4), dwordOf(relative.data() + 4) + base);
        EXPECT_EQ(dwordOf(absolute.data() + 16), dwordOf(relative.data() + 16) + base);
        EXPECT_EQ(dwordOf(absolute.data() + 8), dwordOf(relative.data() + 8)) << "lengths stay";
        std::vector<DSMemoValue*> back = targets({4}, false);
        // Reading gives the same bytes in either form, because the store adds the base only for a
        // relative batch. Adding it to absolute offsets would count it twice.
        ASSERT_EQ(m_memos->readRecordMemos(1200, back.data(), 1), Status::Ok);
        EXPECT_EQ(loadedOf(*back[0]), memoContent(1200, 0));
        // Twice the same way: nothing changes.
        ASSERT_EQ(m_memos->relocateBatch(1, false), Status::Ok);
        // Asking for the form a batch already has must not add the base again.
        EXPECT_EQ(blockOf(1200), absolute);
        ASSERT_EQ(m_memos->relocateBatch(1, true), Status::Ok);
        EXPECT_EQ(blockOf(1200), relative);
        // The base stays known while the batch is absolute, which is what makes the way back
        // possible.
        EXPECT_EQ(m_memos->getBatchBase(1), base);
        m_values.clear();
    }
    // Only batches 0 and 1 exist here.
    EXPECT_EQ(m_memos->relocateBatch(7, true), Status::NotSupported);
}

TEST_F(SRMemosTest, BatchesLoadedFromTheStreamReadOffsetsFromItsStart)
{
    ASSERT_NE(makeMemos(2), nullptr);
    for (uint32_t record = 0; record < 1200; ++record) {
        addTwoMemoRecord(record);
        m_values.clear();
    }
    ASSERT_EQ(m_memos->flush(), Status::Ok);
    // A store that loads its batches takes their offsets as positions in the stream, so they have
    // to be absolute before they are written out. Relative offsets in batch 1 would lead it into
    // the data of batch 0.
    for (uint32_t batch = 0; batch < m_memos->getBatches().getBatchCount(); ++batch)
        ASSERT_EQ(m_memos->relocateBatch(batch, false), Status::Ok);
    // The second store reads the blocks from the batch files, so blocks held only in the memory of
    // the first would be missing.
    ASSERT_EQ(m_memos->getBatches().spillAll(), Status::Ok);
    // Another store over the same batch files finds the blocks and the data.
    std::unique_ptr<SRMemos> loaded(SRMemos::createMemos(&m_files, 2, SRMemos::DatabaseMemoKind, &m_records));
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->loadBatches(), Status::Ok);
    EXPECT_EQ(loaded->getRecordCount(), 1200u);
    EXPECT_FALSE(loaded->isBatchRelative(1));
    // The first and last records of both batches, where a wrong batch size would show.
    for (const uint32_t record : {0u, 999u, 1000u, 1199u}) {
        std::vector<DSMemoValue*> back = targets({9}, true);
        ASSERT_EQ(loaded->readRecordMemos(record, back.data(), 1), Status::Ok) << record;
        EXPECT_EQ(loadedOf(*back[0]), memoContent(record, 1)) << record;
    }
    loaded.reset();
}

TEST_F(SRMemosTest, BatchesFromHeadersWaitForTheirBaseToBePlaced)
{
    ASSERT_NE(makeMemos(2), nullptr);
    addTwoMemoRecord(0);
    ASSERT_EQ(m_memos->flush(), Status::Ok);
    ASSERT_EQ(m_memos->getBatches().spillAll(), Status::Ok);
    // The headers give only the count of records in a batch and say nothing about where its memo
    // data lies.
    SRBatchHeaderCollection headers;
    auto header = std::make_unique<SRBatchHeader>();
    header->count = 1;
    headers.push_back(std::move(header));
    ASSERT_EQ(m_memos->setBatchHeaders(headers), Status::Ok);
    EXPECT_TRUE(m_memos->isBatchRelative(0));
    // The batch is relative but has no base yet, so its offsets do not lead anywhere until its
    // data is placed.
    EXPECT_EQ(m_memos->getBatchBase(0), SRMemos::NoBase);
    std::vector<DSMemoValue*> back = targets({4}, false);
    // The read asks the saved records to place the data. `placeable` is empty, so the base class
    // answers, and its refusal appears as the root cause of the failed read.
    EXPECT_EQ(m_memos->readRecordMemos(0, back.data(), 1), SRStatus::MemoReadFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
}

// Takes the data of batch 1 out, spoils the original and lets the first read put the copy at the
// end of the stream. Batch 1 holds records 1000 to 1199.
TEST_F(SRMemosTest, ABatchsDataIsReadOutAndPlacedAnewOnFirstNeed)
{
    ASSERT_NE(makeMemos(2), nullptr);
    for (uint32_t record = 0; record < 1200; ++record) {
        addTwoMemoRecord(record);
        m_values.clear();
    }
    ASSERT_EQ(m_memos->flush(), Status::Ok);
    CSFileBase* data = m_memos->getDataStream();
    const uint32_t base = m_memos->getBatchBase(1);
    const uint32_t end = data->getLength();
    std::vector<uint8_t> saved;
    ASSERT_EQ(m_memos->readBatchData(1, saved), Status::Ok);
    EXPECT_EQ(saved.size(), end - base) << "the last batch runs to the stream's end";
    EXPECT_EQ(saved.size(), m_memos->getBatchDataSize(1));
    // The batch's data is lost from its place; the saved records put the
    // saved copy at the end when a record of the batch is first read.
    uint32_t position = 0;
    ASSERT_EQ(data->seek(static_cast<int32_t>(base), CSFileBase::begin, position), Status::Ok);
    // Filling the old place with 0xFF destroys its length words, so a read that still went there
    // would fail instead of passing by luck.
    const std::vector<uint8_t> spoilt(saved.size(), 0xFF);
    ASSERT_EQ(data->write(spoilt.data(), static_cast<uint32_t>(spoilt.size())), Status::Ok);
    // Without a base the next read has to ask for the data. With the old base it would go to the
    // spoilt bytes.
    ASSERT_EQ(m_memos->setBatchBase(1, SRMemos::NoBase), Status::Ok);
    m_records.placeable = saved;
    for (const uint32_t record : {1000u, 1101u, 1199u}) {
        std::vector<DSMemoValue*> back = targets({4, 9}, false);
        ASSERT_EQ(m_memos->readRecordMemos(record, back.data(), 2), Status::Ok) << record;
        EXPECT_EQ(loadedOf(*back[0]), memoContent(record, 0)) << record;
        EXPECT_EQ(loadedOf(*back[1]), memoContent(record, 1)) << record;
    }
    // The first of the three reads places the data and sets the base. The other two find the base
    // and do not ask again.
    EXPECT_EQ(m_records.placed, std::vector<uint32_t>{1}) << "placed once";
    // The entries are not rewritten: offsets relative to the batch stay right wherever its data
    // lies, and only the base changes.
    EXPECT_EQ(m_memos->getBatchBase(1), end);
    EXPECT_EQ(data->getLength(), end + saved.size());
    // A batch of offsets from the stream's start has no data of its own.
    ASSERT_EQ(m_memos->relocateBatch(0, false), Status::Ok);
    // The refusal also empties the buffer, which still held the data of batch 1 from the earlier
    // call.
    EXPECT_EQ(m_memos->readBatchData(0, saved), Status::NotSupported);
    EXPECT_TRUE(saved.empty());
}

TEST_F(SRMemosTest, DamagedPlacesAndLengthsAreRefused)
{
    ASSERT_NE(makeMemos(2), nullptr);
    // Contents 3 and 4 become records 0 and 1. They take 4 + 21 + 4 + 1 = 30 and 4 + 5 + 4 + 8 =
    // 21 bytes, so the stream is 51 long.
    addTwoMemoRecord(3);
    addTwoMemoRecord(4);
    CSFileBase* data = m_memos->getDataStream();
    std::vector<DSMemoValue*> back = targets({4, 9}, false);

    // A base beyond the stream's end: the place is refused before any read.
    ASSERT_EQ(m_memos->setBatchBase(0, data->getLength()), Status::Ok);
    // Record 1 starts at offset 30, and with the base at 51 its place is 81, past the end.
    EXPECT_EQ(m_memos->readRecordMemos(1, back.data(), 2), SRStatus::MemoReadFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::EndOfFile);
    EXPECT_FALSE(back[0]->isLoaded());
    ASSERT_EQ(m_memos->setBatchBase(0, 0), Status::Ok);

    // A length word that disagrees with its entry.
    const MemoBytes block = blockOf(1);
    // The base is 0 again, so the offset in the entry is also the position in the stream.
    const uint32_t offset = dwordOf(block.data() + 4);
    uint32_t position = 0;
    ASSERT_EQ(data->seek(static_cast<int32_t>(offset), CSFileBase::begin, position), Status::Ok);
    // The length word now says 255 while the entry says 5. The two copies of the length must agree
    // before the value is accepted.
    const uint8_t wrong[4] = {0xFF, 0, 0, 0};
    ASSERT_EQ(data->write(wrong, 4), Status::Ok);
    EXPECT_EQ(m_memos->readRecordMemos(1, back.data(), 2), SRStatus::MemoReadFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::InvalidTlvRecord);
    // The other record is untouched.
    ASSERT_EQ(m_memos->readRecordMemos(0, back.data(), 2), Status::Ok);
    EXPECT_EQ(loadedOf(*back[0]), memoContent(3, 0));
}

TEST_F(SRMemosTest, WrongArgumentsAnswerTheirCodes)
{
    ASSERT_NE(makeMemos(2), nullptr);
    // A store made for two memos takes exactly two values per record.
    DSMemoValue* one[] = {value(4, {1}, false)};
    EXPECT_EQ(m_memos->addRecordMemos(one, 1), SRStatus::MemoStoreFailed) << "a value short";
    DSMemoValue* withNull[] = {value(4, {1}, false), nullptr};
    EXPECT_EQ(m_memos->addRecordMemos(withNull, 2), SRStatus::MemoStoreFailed);
    // Both refusals come before anything is kept, so the next record still gets number 0.
    EXPECT_EQ(m_memos->getRecordCount(), 0u);
    addTwoMemoRecord(0);
    std::vector<DSMemoValue*> back = targets({4}, false);
    EXPECT_EQ(m_memos->readRecordMemos(1, back.data(), 1), SRStatus::MemoReadFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
    // The record exists but has memos only for the indexes 4 and 9.
    std::vector<DSMemoValue*> stranger = targets({5}, false);
    EXPECT_EQ(m_memos->readRecordMemos(0, stranger.data(), 1), SRStatus::MemoReadFailed)
        << "no memo of that field";

    std::unique_ptr<SRMemos> alone(SRMemos::createMemos(nullptr, 1, SRMemos::FormulaMemoKind, nullptr));
    // A store can be made without files or saved records. The lack of a file manager shows only
    // when the first value has to be written.
    ASSERT_NE(alone, nullptr);
    DSMemoValue* single[] = {value(0, {1, 2}, false)};
    EXPECT_EQ(alone->addRecordMemos(single, 1), SRStatus::MemoStoreFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoFileManager);
    // Here a file manager exists but has no stream manager behind it, which gives a different root
    // cause from having no file manager.
    SRBatchFileManager none(nullptr);
    std::unique_ptr<SRMemos> streamless(SRMemos::createMemos(&none, 1, SRMemos::FormulaMemoKind, nullptr));
    EXPECT_EQ(streamless->addRecordMemos(single, 1), SRStatus::MemoStoreFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoStreamGiven);
}

} // namespace
