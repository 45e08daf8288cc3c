// Spilled struct collections: block addressing, capacity, trimming, the raw
// stream form and its damage, the little-endian hierarchy form and the
// three searches.
#include "totals/spilled/DSSpilledStructCollection.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "totals/summaries/TotallerStatus.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// A memory file that records the length of every write and read, fails its
// n-th write or read (from 1) with `failure`, and can end early: reads stop
// after `readLimit` bytes in all.
class SpillProbeFile : public CSMemFile {
public:
    // The length is noted before the failure check, so a refused write is counted in `writes`
    // although none of its bytes reach the memory file.
    uint32_t write(const void* buffer, uint32_t count) override
    {
        writes.push_back(count);
        // The size just after the push is the number of this call counted from 1, which is why 0
        // can stand for "no failure".
        if (failingWrite != 0 && writes.size() == failingWrite)
            return ReportError(failure);
        return CSMemFile::write(buffer, count);
    }

    // `reads` keeps the length asked for, not the length delivered, so a test sees the block sizes
    // the collection requested even when the file ends early.
    uint32_t read(void* buffer, uint32_t count, uint32_t& countRead) override
    {
        reads.push_back(count);
        if (failingRead != 0 && reads.size() == failingRead)
            return ReportError(failure);
        // Taking the smaller of the two first keeps the subtraction from wrapping once the limit
        // is used up. With a limit of 150, a read of 160 bytes gets 150 and the next one gets 0,
        // both with the status of an ordinary read.
        const uint32_t allowed = readLimit - std::min(readLimit, readSoFar);
        const uint32_t status = CSMemFile::read(buffer, std::min(count, allowed), countRead);
        readSoFar += countRead;
        return status;
    }

    // Copies the whole file from its first byte, wherever the read and write position stands.
    std::vector<uint8_t> bytes()
    {
        return std::vector<uint8_t>(data(), data() + getLength());
    }

    std::vector<uint32_t> writes;
    std::vector<uint32_t> reads;
    size_t failingWrite = 0;
    size_t failingRead = 0;
    // The code reported by the chosen failing call; tests look for it again as the root cause
    // beneath the collection's own status.
    uint32_t failure = Status::DiskFull;
    uint32_t readLimit = 0xFFFFFFFF;
    uint32_t readSoFar = 0;
};

// Record i of a 16-byte collection: four words derived from i.
std::array<uint32_t, 4> spillRecordWords(uint32_t i)
{
    // Record 0 is {1, 0, 0xA5000000, 0xFFFFFFFF} and record 1 is {8, 3, 0xA5000001, 0xFFFFFFFE}.
    // No record is all zero and no two are alike, so a blank or misplaced record does not compare
    // equal.
    return {i * 7u + 1u, i * 3u, 0xA5000000u ^ i, ~i};
}

// Numbering starts at record 0 on each call, so a second call on the same collection repeats the
// first words instead of going on. A failed ASSERT leaves only this helper, not the test that
// called it.
void appendSpillRecords(DSSpilledStructCollection& collection, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const auto words = spillRecordWords(i);
        ASSERT_EQ(collection.append(words.data()), Status::Ok) << i;
    }
}

// Goes through getAt for each index, which covers the step from one block to the next, and finally
// checks that the index just past the end gives null.
void expectSpillRecords(const DSSpilledStructCollection& collection, uint32_t count)
{
    ASSERT_EQ(collection.getCount(), count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = collection.getAt(i);
        ASSERT_NE(record, nullptr) << i;
        const auto words = spillRecordWords(i);
        ASSERT_EQ(std::memcmp(record, words.data(), 16), 0) << i;
    }
    EXPECT_EQ(collection.getAt(count), nullptr);
}

// The status a collection returns names only the outermost error; this gives the code at the
// bottom of the chain, which tells a failing file from data that ended too soon.
uint32_t rootCause()
{
    return GetRootCauseCode(GetCurrentError());
}

class SpilledStructCollectionTest : public ::testing::Test {
protected:
    // The current error outlives a single test, so it is cleared on both sides: no test sees an
    // old cause, and none leaves one behind.
    void SetUp() override { (void)ClearCurrentError(); }
    void TearDown() override { (void)ClearCurrentError(); }
    TestModule m_module;
};

struct SpillBlockCase {
    uint16_t recordSize;
    uint32_t blockSize;
};

TEST_F(SpilledStructCollectionTest, BlocksHoldAWholeNumberOfRecordsUpTo64512Bytes)
{
    // The block size is the largest multiple of the record size within 64512. For 1000 that is 64
    // records, 64000 bytes; for 40000 a second record would not fit, so the block holds one.
    const SpillBlockCase cases[] = {
        {16, 64512}, {12, 64512}, {6, 64512}, {7, 64512}, {1000, 64000}, {64512, 64512}, {40000, 40000}, {1, 64512},
    };
    for (const auto& c : cases) {
        DSSpilledStructCollection collection;
        ASSERT_EQ(collection.setRecordSize(c.recordSize), Status::Ok);
        EXPECT_EQ(collection.getBlockSize(), c.blockSize) << c.recordSize;
        EXPECT_EQ(collection.getBlockSize() % c.recordSize, 0u) << c.recordSize;
    }
}

TEST_F(SpilledStructCollectionTest, ARecordSizeIsSetOnceAndWithinABlock)
{
    // 64513 is the first size that no longer fits in a block, and 65535 is the largest a uint16_t
    // can pass.
    const uint16_t refused[] = {0, 64513, 65535};
    for (const uint16_t size : refused) {
        DSSpilledStructCollection collection;
        EXPECT_EQ(collection.setRecordSize(size), Status::NotSupported) << size;
        // One byte is enough, because a collection without an accepted record size has to refuse
        // the append.
        const uint8_t record[1] = {0};
        EXPECT_EQ(collection.append(record), Status::NotSupported) << size;
    }
    // This collection comes with its record size already set to 16, so even the first call here
    // counts as a second setting and has to leave the size alone.
    DSSpilledSubtotallerCollection collection;
    EXPECT_EQ(collection.getRecordSize(), 16);
    EXPECT_EQ(collection.setRecordSize(8), Status::NotSupported);
    EXPECT_EQ(collection.getRecordSize(), 16);
}

TEST_F(SpilledStructCollectionTest, A4033rdRecordStartsASecondBlockAndIsWrittenByItself)
{
    DSSpilledSubtotallerCollection collection;
    // 64512 / 16 = 4032 records fill the first block exactly, and no second block may appear until
    // a record needs it.
    appendSpillRecords(collection, 4032);
    EXPECT_EQ(collection.getBlockCount(), 1u);
    appendSpillRecords(collection, 0);
    const auto words = spillRecordWords(4032);
    ASSERT_EQ(collection.append(words.data()), Status::Ok);
    EXPECT_EQ(collection.getBlockCount(), 2u);

    // Rebuild in order so that every record has its own words.
    DSSpilledSubtotallerCollection ordered;
    appendSpillRecords(ordered, 4033);
    SpillProbeFile file;
    ASSERT_EQ(ordered.writeToStream(file), Status::Ok);
    // The last block is written only as far as it is used: 16 bytes for its single record, not a
    // full 64512.
    EXPECT_EQ(file.writes, (std::vector<uint32_t>{64512, 16}));
    const std::vector<uint8_t> bytes = file.bytes();
    ASSERT_EQ(bytes.size(), 4033u * 16u);
    // The first record of all and the two on either side of the block border, at bytes 64496 and
    // 64512.
    for (const uint32_t i : {0u, 4031u, 4032u}) {
        const auto expected = spillRecordWords(i);
        EXPECT_EQ(std::memcmp(bytes.data() + i * 16, expected.data(), 16), 0) << i;
    }

    // Writing left the position at the end of the file, so without this the read would find
    // nothing.
    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    DSSpilledSubtotallerCollection read;
    // The stream carries no count of its own; readFromStream takes the number of records from the
    // capacity, so the capacity has to be set first.
    ASSERT_EQ(read.setCapacity(4033), Status::Ok);
    ASSERT_EQ(read.readFromStream(file), Status::Ok);
    EXPECT_EQ(file.reads, (std::vector<uint32_t>{64512, 16}));
    expectSpillRecords(read, 4033);
    // Reading filled the collection to its capacity, so a further append is refused and the count
    // stays as it was.
    EXPECT_EQ(read.append(words.data()), Status::NotSupported);
    EXPECT_EQ(read.getCount(), 4033u);
}

TEST_F(SpilledStructCollectionTest, ACapacityOfOneHoldsOneRecordInASixteenByteBlock)
{
    DSSpilledSubtotallerCollection collection;
    ASSERT_EQ(collection.setCapacity(1), Status::Ok);
    appendSpillRecords(collection, 1);
    const auto words = spillRecordWords(1);
    EXPECT_EQ(collection.append(words.data()), Status::NotSupported);
    expectSpillRecords(collection, 1);
    SpillProbeFile file;
    ASSERT_EQ(collection.writeToStream(file), Status::Ok);
    // The write is as long as the one record; a fixed capacity does not pad it to a full-sized
    // block.
    EXPECT_EQ(file.writes, (std::vector<uint32_t>{16}));
}

TEST_F(SpilledStructCollectionTest, ACapacityIsNotSetBelowTheCount)
{
    DSSpilledSubtotallerCollection collection;
    appendSpillRecords(collection, 3);
    // The refused call must leave the old capacity standing, here still the open one, so that no
    // record ends up beyond the limit.
    EXPECT_EQ(collection.setCapacity(2), Status::NotSupported);
    EXPECT_EQ(collection.getCapacity(), DSSpilledStructCollection::OpenCapacity);
    // A capacity equal to the count is allowed, and closes the collection to further records.
    ASSERT_EQ(collection.setCapacity(3), Status::Ok);
    const auto words = spillRecordWords(3);
    EXPECT_EQ(collection.append(words.data()), Status::NotSupported);
}

TEST_F(SpilledStructCollectionTest, TrimFixesTheCollectionAtItsCount)
{
    // These cover a nearly empty block, one exactly full, one record into the second, and 8100 = 2
    // * 4032 + 36, which leaves a partly filled third block.
    const uint32_t counts[] = {1, 5, 4032, 4033, 8100};
    for (const uint32_t count : counts) {
        DSSpilledSubtotallerCollection collection;
        appendSpillRecords(collection, count);
        ASSERT_EQ(collection.trim(), Status::Ok) << count;
        EXPECT_EQ(collection.getCapacity(), count);
        const auto words = spillRecordWords(count);
        EXPECT_EQ(collection.append(words.data()), Status::NotSupported) << count;
        // Trimming may move records to a smaller block, so all of them are compared again, not
        // just the count.
        expectSpillRecords(collection, count);
        SpillProbeFile file;
        ASSERT_EQ(collection.writeToStream(file), Status::Ok);
        EXPECT_EQ(file.getLength(), count * 16u) << count;
        // A second trim has nothing left to do.
        EXPECT_EQ(collection.trim(), Status::Ok);
        expectSpillRecords(collection, count);
    }
}

TEST_F(SpilledStructCollectionTest, TrimOnAnEmptyCollectionLeavesItOpen)
{
    DSSpilledSubtotallerCollection collection;
    // Fixing an empty collection at its count would mean a capacity of 0 and refuse every later
    // append; trim leaves it open instead, as the two appends below show.
    ASSERT_EQ(collection.trim(), Status::Ok);
    EXPECT_EQ(collection.getCapacity(), DSSpilledStructCollection::OpenCapacity);
    EXPECT_EQ(collection.getAt(0), nullptr);
    appendSpillRecords(collection, 2);
    expectSpillRecords(collection, 2);
}

TEST_F(SpilledStructCollectionTest, AnEmptyCollectionWritesNothing)
{
    DSSpilledSubtotallerCollection collection;
    SpillProbeFile file;
    ASSERT_EQ(collection.writeToStream(file), Status::Ok);
    // Not even a write of length 0 may reach the file.
    EXPECT_TRUE(file.writes.empty());
}

TEST_F(SpilledStructCollectionTest, ACapacityOfZeroReadsNothing)
{
    DSSpilledSubtotallerCollection collection;
    // Zero is a real capacity, unlike OpenCapacity: it asks for no records, so the read succeeds
    // without touching the file.
    ASSERT_EQ(collection.setCapacity(0), Status::Ok);
    SpillProbeFile file;
    ASSERT_EQ(collection.readFromStream(file), Status::Ok);
    EXPECT_TRUE(file.reads.empty());
    EXPECT_EQ(collection.getCount(), 0u);
}

// `failingRead` counts from 1, with 0 for none, and `cause` is the root cause expected under the
// status SpillReadFailed that all the cases return.
struct SpillReadDamage {
    const char* name;
    uint32_t capacity;
    uint32_t readLimit;
    size_t failingRead;
    uint32_t cause;
};

TEST_F(SpilledStructCollectionTest, AShortOrFailingReadLeavesTheCollectionEmpty)
{
    // Ten records need 160 bytes and get 150; the last block of 4033 records needs 16 and gets 15.
    // A short read is no error to the file, so SpillReadFailed is itself the root, while a failing
    // read leaves DiskFull beneath it.
    const SpillReadDamage cases[] = {
        {"short first block", 10, 150, 0, DSTotallerStatus::SpillReadFailed},
        {"short last block", 4033, 64512 + 15, 0, DSTotallerStatus::SpillReadFailed},
        {"nothing there", 1, 0, 0, DSTotallerStatus::SpillReadFailed},
        {"first read fails", 4033, 0xFFFFFFFF, 1, Status::DiskFull},
        {"second read fails", 4033, 0xFFFFFFFF, 2, Status::DiskFull},
    };
    DSSpilledSubtotallerCollection source;
    appendSpillRecords(source, 4033);
    for (const auto& c : cases) {
        SpillProbeFile file;
        ASSERT_EQ(source.writeToStream(file), Status::Ok);
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        file.readLimit = c.readLimit;
        file.failingRead = c.failingRead;
        DSSpilledSubtotallerCollection collection;
        ASSERT_EQ(collection.setCapacity(c.capacity), Status::Ok);
        (void)ClearCurrentError();
        EXPECT_EQ(collection.readFromStream(file), DSTotallerStatus::SpillReadFailed) << c.name;
        EXPECT_EQ(rootCause(), c.cause) << c.name;
        EXPECT_EQ(collection.getCount(), 0u) << c.name;
        // In the cases that go wrong on the second block, the first had already been read in full;
        // it has to be dropped too, so that no caller sees part of the records.
        EXPECT_EQ(collection.getBlockCount(), 0u) << c.name;
        EXPECT_EQ(collection.getAt(0), nullptr) << c.name;
    }
}

TEST_F(SpilledStructCollectionTest, AFailingWriteStopsAndKeepsWhatWasWritten)
{
    DSSpilledSubtotallerCollection collection;
    // 8065 = 2 * 4032 + 1 records make three blocks, so a failure in the second write leaves a
    // third that must not be tried.
    appendSpillRecords(collection, 8065);
    SpillProbeFile file;
    file.failingWrite = 2;
    EXPECT_EQ(collection.writeToStream(file), DSTotallerStatus::SpillWriteFailed);
    EXPECT_EQ(rootCause(), Status::DiskFull);
    EXPECT_EQ(file.writes.size(), 2u);
    // Only the first block reached the file; it is not taken back when the next one fails.
    EXPECT_EQ(file.getLength(), 64512u);
}

TEST_F(SpilledStructCollectionTest, AppendsPastTheBlockLimitAreRefusedNotWrapped)
{
    DSSpilledSubtotallerCollection collection;
    // A limit of two blocks, 2 * 4032 = 8064 records, brings the refusal within reach without
    // filling the collection to MaxBlocks.
    collection.setBlockLimit(2);
    appendSpillRecords(collection, 8064);
    const auto words = spillRecordWords(8064);
    EXPECT_EQ(collection.append(words.data()), Status::NotSupported);
    EXPECT_EQ(collection.getCount(), 8064u);
    EXPECT_EQ(collection.getBlockCount(), 2u);
    // The limit only goes down.
    collection.setBlockLimit(DSSpilledStructCollection::MaxBlocks);
    EXPECT_EQ(collection.append(words.data()), Status::NotSupported);
    expectSpillRecords(collection, 8064);
}

TEST_F(SpilledStructCollectionTest, AReadPastTheBlockRangeIsRefusedBeforeReading)
{
    struct Case {
        uint32_t blockLimit;
        uint32_t capacity;
        bool refused;
    };
    // With two blocks allowed, 8064 records just fit and 8065 would need a third. 0xFFFFFFFE
    // records of 16 bytes go far beyond what a 32-bit byte count can hold, and OpenCapacity names
    // no number of records to read.
    const Case cases[] = {
        {2, 8064, false},
        {2, 8065, true},
        {DSSpilledStructCollection::MaxBlocks, 0xFFFFFFFE, true},
        {DSSpilledStructCollection::MaxBlocks, DSSpilledStructCollection::OpenCapacity, true},
    };
    DSSpilledSubtotallerCollection source;
    appendSpillRecords(source, 8064);
    for (const auto& c : cases) {
        SpillProbeFile file;
        ASSERT_EQ(source.writeToStream(file), Status::Ok);
        ASSERT_EQ(file.seekToBegin(), Status::Ok);
        DSSpilledSubtotallerCollection collection;
        collection.setBlockLimit(c.blockLimit);
        // The capacity is accepted even where it exceeds the block range; the refusal comes from
        // readFromStream.
        ASSERT_EQ(collection.setCapacity(c.capacity), Status::Ok);
        (void)ClearCurrentError();
        const uint32_t status = collection.readFromStream(file);
        if (c.refused) {
            EXPECT_EQ(status, DSTotallerStatus::SpillReadFailed) << c.capacity;
            // NotSupported as the root, together with the empty list of reads, tells this refusal
            // from a file that ran short.
            EXPECT_EQ(rootCause(), Status::NotSupported) << c.capacity;
            EXPECT_TRUE(file.reads.empty()) << c.capacity;
        } else {
            EXPECT_EQ(status, Status::Ok) << c.capacity;
            expectSpillRecords(collection, c.capacity);
        }
    }
}

TEST_F(SpilledStructCollectionTest, HierarchyEntriesAreWrittenLowByteFirst)
{
    DSSpilledHierarchyInfoCollection collection;
    // Both fields have a value with the top bit set, and the bytes of the first entry all differ,
    // so a swapped pair or a lost high byte would show.
    const DSSpilledHierarchyEntry entries[] = {{0x0102, 0x03040506}, {0xFFFE, 0x80000001}, {0, 0}};
    for (const auto& entry : entries) {
        uint8_t record[6];
        // `put` lays the entry out as six bytes without padding: the 16-bit word first, then the
        // 32-bit value.
        entry.put(record);
        ASSERT_EQ(collection.append(record), Status::Ok);
    }
    SpillProbeFile file;
    ASSERT_EQ(collection.writeToStream(file), Status::Ok);
    const std::vector<uint8_t> expected = {0x02, 0x01, 0x06, 0x05, 0x04, 0x03, 0xFE, 0xFF, 0x01,
                                           0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(file.bytes(), expected);
}

TEST_F(SpilledStructCollectionTest, HierarchyEntriesReadBackAcrossBlocks)
{
    // 64512 / 6 = 10752 entries fill a block, so three more make a second write of 3 * 6 = 18
    // bytes.
    const uint32_t count = 10752 + 3;
    DSSpilledHierarchyInfoCollection collection;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t record[6];
        // Both products are meant to wrap. Entry 10752 gives 333312, cut to 16 bits as 0x1600, and
        // the value 0x2A2A2A07, so its bytes begin 00 16 07.
        DSSpilledHierarchyEntry{static_cast<uint16_t>(i * 31), i * 0x01010101u + 7}.put(record);
        ASSERT_EQ(collection.append(record), Status::Ok);
    }
    SpillProbeFile file;
    ASSERT_EQ(collection.writeToStream(file), Status::Ok);
    EXPECT_EQ(file.writes, (std::vector<uint32_t>{64512, 18}));
    const std::vector<uint8_t> bytes = file.bytes();
    // Record 10752 begins the second block: its u16 and u32 low bytes first.
    const uint32_t last = 10752;
    EXPECT_EQ(bytes[last * 6], static_cast<uint8_t>(last * 31));
    EXPECT_EQ(bytes[last * 6 + 1], static_cast<uint8_t>((last * 31) >> 8));
    EXPECT_EQ(bytes[last * 6 + 2], static_cast<uint8_t>(last * 0x01010101u + 7));
    EXPECT_EQ(bytes[last * 6 + 5], static_cast<uint8_t>((last * 0x01010101u + 7) >> 24));

    ASSERT_EQ(file.seekToBegin(), Status::Ok);
    DSSpilledHierarchyInfoCollection read;
    ASSERT_EQ(read.setCapacity(count), Status::Ok);
    ASSERT_EQ(read.readFromStream(file), Status::Ok);
    ASSERT_EQ(read.getCount(), count);
    for (uint32_t i = 0; i < count; ++i) {
        const DSSpilledHierarchyEntry entry = DSSpilledHierarchyEntry::get(read.getAt(i));
        ASSERT_EQ(entry.word, static_cast<uint16_t>(i * 31)) << i;
        ASSERT_EQ(entry.value, i * 0x01010101u + 7) << i;
    }
}

// A range record: word 0 first record number (with flag bits), word 1 first
// position, word 2 length.
std::array<uint32_t, 4> spillRange(uint32_t number, uint32_t position, uint32_t length)
{
    return {number, position, length, 0};
}

// The index of the record holding `position` by a plain walk.
uint32_t spillPositionOracle(const std::vector<std::array<uint32_t, 4>>& ranges, uint32_t position)
{
    // A plain reference to compare the search with. The end is added up in 64 bits so that a range
    // near 0xFFFFFFFF does not wrap, and a range of length 0 can never match.
    for (uint32_t i = 0; i < ranges.size(); ++i)
        if (position >= ranges[i][1] && uint64_t{position} < uint64_t{ranges[i][1]} + ranges[i][2])
            return i;
    return DSSpilledStructCollection::NoIndex;
}

TEST_F(SpilledStructCollectionTest, PositionsInOrderAreFoundFromTheKeptIndex)
{
    // Contiguous ranges from 5 with lengths 1, 3, 2, 4, ...
    std::vector<std::array<uint32_t, 4>> ranges;
    uint32_t next = 5;
    for (uint32_t i = 0; i < 9000; ++i) {
        // (i * 7) % 4 runs 0, 3, 2, 1, so the lengths repeat as 1, 4, 3, 2. The 9000 ranges cover
        // 22500 positions, 5 to 22504, and reach into a third block.
        const uint32_t length = 1 + (i * 7) % 4;
        ranges.push_back(spillRange(i, next, length));
        next += length;
    }
    DSSpilledSubtotallerCollection collection;
    for (const auto& range : ranges)
        ASSERT_EQ(collection.append(range.data()), Status::Ok);

    uint32_t index = 0;
    // Position 4 lies just before the first range; a miss has to overwrite the index with NoIndex
    // rather than leave the caller's 0.
    EXPECT_EQ(collection.findByPosition(4, index), nullptr);
    EXPECT_EQ(index, DSSpilledStructCollection::NoIndex);
    uint32_t expected = 0;
    for (uint32_t position = 5; position < next; ++position) {
        const uint8_t* record = collection.findByPosition(position, index);
        // One step is enough, because no range here is empty and the position grows by one each
        // time.
        if (position >= ranges[expected][1] + ranges[expected][2])
            ++expected;
        ASSERT_EQ(index, expected) << position;
        ASSERT_EQ(record, collection.getAt(expected)) << position;
        ASSERT_EQ(collection.getLastFoundIndex(), expected) << position;
    }
    // `next` is the first position after the last range. The three misses come with the kept index
    // near the end, so a search that starts from it must still answer for positions far away on
    // either side.
    EXPECT_EQ(collection.findByPosition(next, index), nullptr);
    EXPECT_EQ(collection.findByPosition(0xFFFFFFFF, index), nullptr);
    EXPECT_EQ(collection.findByPosition(0, index), nullptr);
}

TEST_F(SpilledStructCollectionTest, PositionsOutOfOrderAgreeWithAWalk)
{
    // Ranges with gaps and an empty one, so that the kept index's
    // neighbour does not always hold the position after it.
    const std::vector<std::array<uint32_t, 4>> ranges = {
        spillRange(0, 0, 3), spillRange(1, 3, 2), spillRange(2, 10, 1), spillRange(3, 11, 0),
        spillRange(4, 11, 5), spillRange(5, 20, 2), spillRange(6, 22, 8),
    };
    DSSpilledSubtotallerCollection collection;
    for (const auto& range : ranges)
        ASSERT_EQ(collection.append(range.data()), Status::Ok);
    // The order matters. After 4, found in range 1, position 5 falls in the gap before range 2;
    // after 10, found in range 2, position 11 belongs to range 4, since range 3 next to it is
    // empty. Later jumps go backwards and past the end at 30.
    const uint32_t asked[] = {4, 5, 9, 10, 11, 16, 0, 29, 30, 2, 3, 19, 20, 21, 22, 15, 100, 12};
    for (const uint32_t position : asked) {
        uint32_t index = 0;
        const uint8_t* record = collection.findByPosition(position, index);
        const uint32_t expected = spillPositionOracle(ranges, position);
        EXPECT_EQ(index, expected) << position;
        EXPECT_EQ(record, expected == DSSpilledStructCollection::NoIndex ? nullptr : collection.getAt(expected))
            << position;
    }
}

TEST_F(SpilledStructCollectionTest, RecordNumbersAreFoundByScanOrBisection)
{
    constexpr uint32_t Bit30 = 0x40000000;
    constexpr uint32_t Bit31 = 0x80000000;
    // Groups in record-number order; bit 30 on some must not disturb the
    // number.
    std::vector<std::array<uint32_t, 4>> sortedRanges;
    uint32_t next = 0;
    for (uint32_t i = 0; i < 500; ++i) {
        // Lengths run 2, 3, 4, so the 500 groups cover record numbers 0 to 1498 without a gap, and
        // the loop below, which includes `next`, also asks for the missing number 1499.
        const uint32_t length = 2 + i % 3;
        sortedRanges.push_back(spillRange(next | (i % 5 == 0 ? Bit30 : 0), 0, length));
        next += length;
    }
    DSSpilledSubtotallerCollection sorted;
    for (const auto& range : sortedRanges)
        ASSERT_EQ(sorted.append(range.data()), Status::Ok);
    for (uint32_t number = 0; number <= next; ++number) {
        uint32_t expected = DSSpilledStructCollection::NoIndex;
        for (uint32_t i = 0; i < sortedRanges.size(); ++i) {
            // The flag has to be taken off before comparing, or every fifth group would seem to
            // begin beyond 0x40000000.
            const uint32_t first = sortedRanges[i][0] & ~Bit30;
            if (number >= first && number < first + sortedRanges[i][2]) {
                expected = i;
                break;
            }
        }
        // These groups are in record-number order, so bisection is allowed and must agree with the
        // scan for every number.
        for (const bool bisect : {true, false}) {
            uint32_t index = 0;
            const uint8_t* record = sorted.findByRecordNumber(number, index, bisect);
            ASSERT_EQ(index, expected) << number << " " << bisect;
            ASSERT_EQ(record, expected == DSSpilledStructCollection::NoIndex ? nullptr : sorted.getAt(expected));
        }
    }
    // Searching by record number must not touch the index that findByPosition keeps; no position
    // was ever asked for here.
    EXPECT_EQ(sorted.getLastFoundIndex(), DSSpilledStructCollection::NoIndex);

    // Sorted groups out of record order, the others (bit 31) last: the
    // scan answers the others for a number outside every named range.
    DSSpilledSubtotallerCollection unsorted;
    const std::array<uint32_t, 4> records[] = {spillRange(20, 0, 5), spillRange(0, 5, 4), spillRange(Bit31 | 9, 9, 3)};
    for (const auto& record : records)
        ASSERT_EQ(unsorted.append(record.data()), Status::Ok);
    struct Case {
        uint32_t number;
        uint32_t index;
    };
    // 22 lies in 20 to 24 and 3 in 0 to 3; 4 and 500 lie in neither and fall to the flagged group
    // at index 2, although its own first number is 9. Bisection is off because the groups are not
    // in record-number order.
    const Case cases[] = {{22, 0}, {0, 1}, {3, 1}, {4, 2}, {10, 2}, {500, 2}};
    for (const auto& c : cases) {
        uint32_t index = 0;
        EXPECT_EQ(unsorted.findByRecordNumber(c.number, index, false), unsorted.getAt(c.index)) << c.number;
        EXPECT_EQ(index, c.index) << c.number;
    }
}

TEST_F(SpilledStructCollectionTest, EntriesMatchTheirKeyFieldsByRecordSize)
{
    struct Entry {
        uint16_t a;
        uint16_t b;
        uint32_t w1;
        uint32_t w2;
        uint32_t w3;
    };
    const Entry entries[] = {{1, 2, 10, 0, 5}, {1, 3, 10, 0, 5}, {1, 2, 20, 0, 5}, {2, 2, 10, 0, 5}};
    struct Case {
        uint16_t recordSize;
        Entry key;
        uint32_t index;
    };
    // With 16-byte records the third field is a range start and w3 its length: 14 lies in 10 to 14
    // and finds entry 0, while 15 does not. With 12-byte records it has to be equal, so 14 finds
    // nothing. The first two fields must match exactly in both. Index 4, the count, means not
    // found.
    const Case cases[] = {
        {16, {1, 2, 10, 0, 0}, 0}, {16, {1, 2, 14, 0, 0}, 0}, {16, {1, 2, 15, 0, 0}, 4}, {16, {1, 2, 22, 0, 0}, 2},
        {16, {1, 3, 12, 0, 0}, 1}, {16, {2, 2, 9, 0, 0}, 4},  {16, {2, 2, 10, 0, 0}, 3}, {12, {1, 2, 10, 0, 0}, 0},
        {12, {1, 2, 14, 0, 0}, 4}, {12, {1, 2, 20, 0, 0}, 2}, {12, {1, 3, 10, 0, 0}, 1}, {12, {3, 2, 10, 0, 0}, 4},
    };
    for (const auto& c : cases) {
        DSGridMapEntryCollection collection;
        ASSERT_EQ(collection.setRecordSize(c.recordSize), Status::Ok);
        for (const Entry& entry : entries) {
            uint8_t record[16] = {};
            std::memcpy(record, &entry.a, 2);
            std::memcpy(record + 2, &entry.b, 2);
            std::memcpy(record + 4, &entry.w1, 4);
            std::memcpy(record + 8, &entry.w2, 4);
            // A 12-byte record has no room for w3; copying it regardless would put bytes past the
            // record's end.
            if (c.recordSize == 16)
                std::memcpy(record + 12, &entry.w3, 4);
            ASSERT_EQ(collection.append(record), Status::Ok);
        }
        // The rest of the key stays zero, since the search needs only its first eight bytes.
        uint8_t key[16] = {};
        std::memcpy(key, &c.key.a, 2);
        std::memcpy(key + 2, &c.key.b, 2);
        std::memcpy(key + 4, &c.key.w1, 4);
        uint32_t index = 0;
        const uint8_t* found = collection.findEntry(key, index);
        EXPECT_EQ(index, c.index) << c.recordSize << " " << c.key.a << "/" << c.key.b << "/" << c.key.w1;
        // For a miss c.index is 4, one past the last entry, where getAt gives null, so the same
        // line checks found and missing entries.
        EXPECT_EQ(found, collection.getAt(c.index));
    }
}

} // namespace
