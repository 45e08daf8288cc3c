// The batches' companions: record 109 of a batch header, the read-ahead
// window over a paged-out batch, the write buffer that groups a record
// batch's writes, and the batch file manager's streams by kind.
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRBatchReadBuffer.h"
#include "data/saved/SRBatchWriteBuffer.h"

#include "data/saved/SavedStatus.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <functional>

using namespace savedtest;

namespace {

// A memory file that counts the writes made to it.
class CountingFile : public CSMemFile {
public:
    // Adds one per call, whatever its size or result, so the count shows how the caller groups its
    // data and not how much it writes.
    uint32_t write(const void* buffer, uint32_t count) override
    {
        ++writes;
        return CSMemFile::write(buffer, count);
    }
    uint32_t writes = 0;
};

// Runs the writer over a fresh in-memory archive. The bytes are copied out after the flush and
// while the archive is still alive, because records still held by the archive would otherwise be
// absent from the file.
Bytes archivedRecords(const std::function<void(CSRecordArchive&)>& write)
{
    auto* file = new CSMemFile(1 << 10);
    CSRecordArchive archive(file, 0x700, 0);
    write(archive);
    EXPECT_EQ(archive.flush(), Status::Ok);
    return Bytes(file->data(), file->data() + file->getLength());
}

// Reads the header record through one archive and, when a version is asked for, peeks at the
// record's tag, version and length through another. The peek consumes the record header, so the
// load needs an archive of its own that starts again at the first byte. The record length is
// filled in only together with the version; given alone it stays as it was.
uint32_t loadHeader(const Bytes& bytes, SRBatchHeader& header, uint16_t* version = nullptr,
    uint32_t* recordLength = nullptr)
{
    auto archiveOver = [&bytes]() {
        auto* file = new CSMemFile(1 << 10);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        return std::make_unique<CSRecordArchive>(file, 0x700, 0);
    };
    if (version) {
        auto peek = archiveOver();
        uint16_t tag = 0;
        uint32_t length = 0;
        EXPECT_EQ(peek->readRecordHeader(tag, *version, length), Status::Ok);
        EXPECT_EQ(tag, SRBatchHeader::RecordTag);
        if (recordLength)
            *recordLength = length;
    }
    auto archive = archiveOver();
    return header.load(*archive);
}

// Gives every field a value that a mix-up would show: the offset has four different bytes, the
// compressed length has its top bit set, and the squeeze list holds two triples with a zero among
// them. Without a spill the three spill fields are zero, with one they are 77, 99 and 1.
void sampleHeader(SRBatchHeader& header, uint16_t spill)
{
    header.count = 1000;
    header.storedItemSize = 118;
    header.compressedOffset = 0x01020304;
    header.compressedLength = 0xA0B0C0D0;
    header.squeezeList = {10, 14, 6, 20, 0, 18};
    header.spillOffset = spill ? 77 : 0;
    header.spillLength = spill ? 99 : 0;
    header.spillPresent = spill;
}

// Uses EXPECT so that one run reports all fields that differ. The stream pointer of a header is
// not compared, since it is set by whoever owns the stream and does not come from the record.
void expectSameHeader(const SRBatchHeader& read, const SRBatchHeader& written)
{
    EXPECT_EQ(read.count, written.count);
    EXPECT_EQ(read.storedItemSize, written.storedItemSize);
    EXPECT_EQ(read.compressedOffset, written.compressedOffset);
    EXPECT_EQ(read.compressedLength, written.compressedLength);
    EXPECT_EQ(read.squeezeList, written.squeezeList);
    EXPECT_EQ(read.spillOffset, written.spillOffset);
    EXPECT_EQ(read.spillLength, written.spillLength);
    EXPECT_EQ(read.spillPresent, written.spillPresent);
}

class SRBatchCompanionsTest : public ::testing::Test {
protected:
    // The current error is shared state that outlives a test, so one left over from an earlier
    // test is dropped first.
    void SetUp() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(SRBatchCompanionsTest, ABatchHeaderRoundTripsInTheVersionItsSpillAsks)
{
    for (const uint16_t spill : {uint16_t{0}, uint16_t{1}}) {
        SCOPED_TRACE(spill);
        SRBatchHeader written;
        sampleHeader(written, spill);
        // ASSERT inside the lambda leaves the lambda and not the test, so after a failed store the
        // load below still runs and reports as well.
        const Bytes bytes = archivedRecords([&](CSRecordArchive& archive) { ASSERT_EQ(written.store(archive), Status::Ok); });
        SRBatchHeader read;
        uint16_t version = 0;
        uint32_t length = 0;
        ASSERT_EQ(loadHeader(bytes, read, &version, &length), Status::Ok);
        // The spill flag picks the version, 0x800 without and 0x801 with. The length does not
        // follow it: 16 + 2 + 24 + 4 + 4 + 2 = 52 bytes in both cases.
        EXPECT_EQ(version, spill ? 0x801 : 0x800);
        // Both versions carry the spill fields: four counts and offsets, the
        // list's length and six values, spill offset, length and flag.
        EXPECT_EQ(length, 4u * 4 + 2 + 6 * 4 + 4 + 4 + 2);
        expectSameHeader(read, written);
    }
}

TEST_F(SRBatchCompanionsTest, AHeaderWithoutItsSpillFieldsReadsThemAsZero)
{
    // Builds the record by hand, since store() writes the spill fields in both versions. The body
    // is four values and an empty list, 16 + 2 = 18 bytes, and ends where the spill fields would
    // begin.
    const Bytes bytes = archivedRecords([](CSRecordArchive& archive) {
        ASSERT_EQ(archive.beginRecord(109, 0x800, 4), Status::Ok);
        for (const uint32_t value : {5u, 12u, 100u, 40u})
            ASSERT_EQ(archive.writeDword(value), Status::Ok);
        ASSERT_EQ(archive.writeWord(0), Status::Ok);
        ASSERT_EQ(archive.endRecord(), Status::Ok);
    });
    SRBatchHeader read;
    // Fills the header first, spill fields 77, 99 and 1 included. The zeros and the empty list
    // found below must then come from load() and cannot be the defaults of a new header.
    sampleHeader(read, 1);
    ASSERT_EQ(loadHeader(bytes, read), Status::Ok);
    EXPECT_EQ(read.count, 5u);
    EXPECT_EQ(read.storedItemSize, 12u);
    EXPECT_EQ(read.compressedOffset, 100u);
    EXPECT_EQ(read.compressedLength, 40u);
    EXPECT_TRUE(read.squeezeList.empty());
    EXPECT_EQ(read.spillOffset, 0u);
    EXPECT_EQ(read.spillLength, 0u);
    EXPECT_EQ(read.spillPresent, 0);
}

// A load that fails must be all or nothing: it returns the status for its kind of damage and keeps
// the fields the caller had, even when several values could be read before the damage was met.
TEST_F(SRBatchCompanionsTest, ADamagedHeaderFailsAndLeavesTheHeaderAsItWas)
{
    struct Case {
        const char* name;
        uint16_t tag;
        uint16_t version;
        std::vector<uint32_t> dwords;
        int squeezeCount;
        uint32_t status;
    };
    // Each row breaks one rule. 0x802 lies one past the highest version stored above. Two values
    // and no list length make 8 bytes, short of the 18 a header needs. A list of 4 has all its
    // values present, so it fails on not being a multiple of 3. 0x7FFE is 32766 = 3 * 10922, whole
    // triples, so it fails because only three values follow it.
    const Case cases[] = {
        {"another record", 110, 0x800, {1, 2, 3, 4}, 0, Status::InvalidTlvRecord},
        {"a later version", 109, 0x802, {1, 2, 3, 4}, 0, Status::BadVersion},
        {"cut before its fixed fields end", 109, 0x800, {1, 2}, -1, Status::InvalidTlvRecord},
        {"a squeeze list of no whole triples", 109, 0x800, {1, 2, 3, 4, 9, 9, 9, 9}, 4, Status::InvalidTlvRecord},
        {"a squeeze list longer than the record", 109, 0x800, {1, 2, 3, 4, 9, 9, 9}, 0x7FFE, Status::InvalidTlvRecord},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Bytes bytes = archivedRecords([&](CSRecordArchive& archive) {
            ASSERT_EQ(archive.beginRecord(test.tag, test.version, 4), Status::Ok);
            for (size_t at = 0; at < test.dwords.size(); ++at) {
                ASSERT_EQ(archive.writeDword(test.dwords[at]), Status::Ok);
                // The list length belongs directly after the fourth value, so it is written from
                // inside the loop; the values after it are the list. A count of -1 leaves the
                // length out.
                if (at == 3 && test.squeezeCount >= 0) {
                    ASSERT_EQ(archive.writeWord(static_cast<uint16_t>(test.squeezeCount)), Status::Ok);
                }
            }
            ASSERT_EQ(archive.endRecord(), Status::Ok);
        });
        SRBatchHeader read;
        // Starts from the sample, whose values differ from those in the damaged records, so any
        // field written before the failure shows up in the comparison below.
        sampleHeader(read, 1);
        EXPECT_EQ(loadHeader(bytes, read), test.status);
        SRBatchHeader unchanged;
        sampleHeader(unchanged, 1);
        expectSameHeader(read, unchanged);
    }
}

// A batch image of `count` items of `itemSize` bytes at `offset` of a
// memory file.
std::unique_ptr<CSMemFile> imageFile(uint32_t offset, uint32_t count, uint32_t itemSize, std::vector<Bytes>& items)
{
    // Hands the items back to the caller as well, to compare with what is read, and drops those of
    // an earlier image.
    items.clear();
    for (uint32_t number = 0; number < count; ++number)
        items.push_back(itemBytes(number, itemSize));
    // The filler in front makes the image start away from zero, so a reader that forgets the
    // offset gets 0x77 bytes or shifted items. The image is an 18-byte header, two bytes of index
    // for each item, then the items.
    return memoryFile(concat({Bytes(offset, 0x77), handImage(1, count, itemSize, count, {}, items)}));
}

TEST_F(SRBatchCompanionsTest, TheReadWindowEndsAtTheBatchsLastItem)
{
    std::vector<Bytes> items;
    auto stream = imageFile(5, 10, 8, items);
    const uint32_t headerSize = 18 + 2 * 10;
    // Ten items of 8 bytes with a window of 4. The items start at 5 + 38 = 43 and end at 123, and
    // a full window is 32 bytes.
    SRBatchReadBuffer buffer(stream.get(), headerSize, 8, 10, 4, 5, 0);
    Bytes item(8);
    ASSERT_EQ(buffer.readItem(9, item.data(), false), Status::Ok);
    EXPECT_EQ(item, items[9]);
    EXPECT_EQ(buffer.getBufferSize(), 32u);
    // A window that began at item 9 would run past the end at 123, so it is pulled back to 123 -
    // 32 = 91. That is item 6, as 43 + 6 * 8 = 91, and items 6 to 9 are held.
    EXPECT_EQ(buffer.getLastStart(), 10u * 8 + 5 + headerSize - 32);
    EXPECT_EQ(buffer.getFirstItem(), 6u);
    EXPECT_EQ(buffer.getItemsInBuffer(), 4u);
    ASSERT_EQ(buffer.readItem(7, item.data(), false), Status::Ok);
    EXPECT_EQ(item, items[7]);
    EXPECT_EQ(buffer.getFirstItem(), 6u) << "inside the window: no refill";
    // Walking down, the window starts one item lower.
    ASSERT_EQ(buffer.readItem(3, item.data(), true), Status::Ok);
    EXPECT_EQ(item, items[3]);
    EXPECT_EQ(buffer.getFirstItem(), 2u);
    // Item 0 lies outside the held items 2 to 5, so the window is refilled. There is no item below
    // it to start from, and the start stays at 0.
    ASSERT_EQ(buffer.readItem(0, item.data(), true), Status::Ok);
    EXPECT_EQ(item, items[0]);
    EXPECT_EQ(buffer.getFirstItem(), 0u);
    // With ten items, 10 is the first number out of range. The null destination is refused
    // although item 1 lies within the batch.
    EXPECT_EQ(buffer.readItem(10, item.data(), false), SRStatus::ReadBufferFailed);
    EXPECT_EQ(buffer.readItem(1, nullptr, false), Status::NotSupported);
    // Releasing the buffer does not end the object's use: the next read fills a new window.
    buffer.releaseBuffer();
    EXPECT_FALSE(buffer.holdsBuffer());
    ASSERT_EQ(buffer.readItem(4, item.data(), false), Status::Ok);
    EXPECT_EQ(item, items[4]);
}

TEST_F(SRBatchCompanionsTest, AOneItemWindowReadsStraightIntoTheDestination)
{
    struct Case {
        const char* name;
        uint32_t count;
        uint32_t itemSize;
        uint32_t window;
    };
    // Three ways to a window of one item: the batch has no second item, two items would take
    // 280000 bytes, or the caller asks for one.
    const Case cases[] = {
        {"a batch of one item", 1, 8, 16},
        {"items too large for two in a window", 3, 140000, 4},
        {"a window of one", 5, 8, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Bytes> items;
        auto stream = imageFile(3, test.count, test.itemSize, items);
        SRBatchReadBuffer buffer(stream.get(), 18 + 2 * test.count, test.itemSize, test.count, test.window, 3, 0);
        // Counts down from the last item to item 0; the test comes before the decrement, so the
        // unsigned number is not used after it wraps.
        for (uint32_t number = test.count; number-- > 0;) {
            Bytes item(test.itemSize);
            ASSERT_EQ(buffer.readItem(number, item.data(), false), Status::Ok);
            EXPECT_EQ(item, items[number]);
            // The destination dies at the end of this pass. A buffer that kept its address would
            // serve the next read from freed memory, so nothing may be held after the call.
            EXPECT_FALSE(buffer.hasOwnBuffer());
            EXPECT_FALSE(buffer.holdsBuffer()) << "the destination is not kept";
            EXPECT_EQ(buffer.getBufferSize(), 0u);
        }
    }
}

TEST_F(SRBatchCompanionsTest, TheWriteBufferGroupsWrites)
{
    CountingFile file;
    SRBatchWriteBuffer buffer;
    buffer.initialise(&file, 100, 5000);
    // 5000 items of 100 bytes would need 500000 bytes, more than the limit, so the size is capped.
    // Only whole items go into a buffer, hence 2621 of them.
    EXPECT_EQ(buffer.getBufferSize(), SRBatchWriteBuffer::BufferLimit);
    EXPECT_EQ(buffer.getItemsPerBuffer(), 2621u);
    Bytes expected;
    for (uint32_t number = 0; number < 5000; ++number) {
        const Bytes item = itemBytes(number, 100);
        expected.insert(expected.end(), item.begin(), item.end());
        ASSERT_EQ(buffer.writeItem(item.data()), Status::Ok);
    }
    // The first 2621 items have gone out as one write. The other 2379 do not fill a second buffer
    // and wait for flush(); without that call they would be missing from the file.
    EXPECT_EQ(file.writes, 1u);
    ASSERT_EQ(buffer.flush(), Status::Ok);
    EXPECT_EQ(file.writes, 2u);
    EXPECT_EQ(contentOf(file), expected);

    // A smaller batch keeps the larger buffer; items larger than half of it
    // are written one by one.
    buffer.initialise(&file, 10, 3);
    EXPECT_EQ(buffer.getBufferSize(), SRBatchWriteBuffer::BufferLimit);
    CountingFile large;
    SRBatchWriteBuffer single;
    single.initialise(&large, 200000, 2);
    EXPECT_EQ(single.getItemsPerBuffer(), 1u);
    const Bytes item = itemBytes(1, 200000);
    ASSERT_EQ(single.writeItem(item.data()), Status::Ok);
    // With room for one item there is nothing to group, so the item reaches the file at once and
    // without a flush.
    EXPECT_EQ(large.writes, 1u);
    single.clear();
    EXPECT_EQ(single.getBufferSize(), 0u);
}

TEST_F(SRBatchCompanionsTest, ARecordBatchPagesOutInGroupedWrites)
{
    TestRecordManager manager(2, 600, 8);
    std::vector<Bytes> records;
    for (uint32_t number = 0; number < 600; ++number) {
        Bytes record = itemBytes(number, 8);
        // Masks the byte before the record is kept, so that the stored record and the expected
        // image below agree.
        record[7] &= 0x7F;
        records.push_back(record);
        appendPointer(manager, record);
    }
    // A batch is needed to write from, and the flush makes sure the records have left the fill
    // buffer.
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    CountingFile file;
    ASSERT_EQ(manager.getBatch(0)->writeToStream(&file, true), Status::Ok);
    // The records are appended by pointer, each in memory of its own, so a direct write would take
    // one call per record. The write buffer gathers all 600 * 8 = 4800 bytes into one.
    EXPECT_EQ(file.writes, 2u) << "the header and index area, then the records at once";
    EXPECT_EQ(contentOf(file), handImage(2, 600, 8, 600, {}, records));
}

TEST_F(SRBatchCompanionsTest, TheFileManagerFilesMemoKindsWithTheirRecordKinds)
{
    // The managers are declared in the order in which each uses the one before, so the streams are
    // still there when the file manager gives them back at the end of the inner block.
    RDTempStreamMgr documentStreams(nullptr);
    DSTempStreamMgr streams(&documentStreams);
    {
        SRBatchFileManager files(&streams);
        SRBatchFileHandle* records = nullptr;
        SRBatchFileHandle* memos = nullptr;
        ASSERT_TRUE(files.getFileHandle(2, records));
        ASSERT_TRUE(files.getFileHandle(3, memos));
        EXPECT_EQ(memos, records);
        EXPECT_EQ(records->kind, 2u);
        SRBatchFileHandle* formulas = nullptr;
        SRBatchFileHandle* formulaMemos = nullptr;
        // Asks for the memo kind first this time: whichever of the two comes first, both get the
        // same handle.
        ASSERT_TRUE(files.getFileHandle(6, formulaMemos));
        ASSERT_TRUE(files.getFileHandle(5, formulas));
        EXPECT_EQ(formulas, formulaMemos);
        EXPECT_NE(formulas->stream, records->stream);
        EXPECT_EQ(files.getHandleCount(), 2u);

        // Sets the length through the memo kind and reads it through the record kind, which works
        // because the region belongs to the shared handle. The start is preset to 1 so that the 0
        // is seen to be written.
        files.setRegionLength(3, 77);
        uint32_t start = 1;
        uint32_t length = 0;
        files.getRegion(2, start, length);
        EXPECT_EQ(start, 0u);
        EXPECT_EQ(length, 77u);
        files.getRegion(8, start, length);
        EXPECT_EQ(length, 0u) << "no handle is made for a region";
        EXPECT_EQ(files.getHandleCount(), 2u);

        // Kinds 2 and 3 give the same stream kind, which fits their shared handle. Kind 7 gives 0.
        const std::pair<uint32_t, uint32_t> kinds[] = {{1, 2}, {2, 1}, {3, 1}, {4, 4}, {5, 3}, {8, 6}, {9, 7}, {10, 8}, {7, 0}};
        for (const auto& [kind, streamKind] : kinds)
            EXPECT_EQ(SRBatchFileManager::tempStreamKind(kind), streamKind) << kind;

        const size_t before = streams.getStreamCount();
        // Releasing a kind drops its handle and its stream together; the handle of kinds 2 and 3
        // stays.
        files.releaseKind(5);
        EXPECT_EQ(files.getHandleCount(), 1u);
        EXPECT_EQ(streams.getStreamCount(), before - 1);
    }
    EXPECT_EQ(streams.getStreamCount(), 0u) << "the file manager gives every stream back";
    // A file manager without a stream manager can be made, but asking it for a stream fails.
    SRBatchFileManager none(nullptr);
    CSFileBase* stream = nullptr;
    EXPECT_FALSE(none.getStream(1, stream));
}

} // namespace
