// Saved-record batches: their image byte for byte, with and without an
// index table and in the order a table implies; squeezing strings to the
// longest value a batch holds and back with zero fill; reading items in
// memory and paged out; the record flags of record batches.
#include "data/saved/SRBatch.h"

#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SavedStatus.h"
#include "foundation/strings/CSString.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"

using namespace savedtest;

namespace {

// Supplies batchOf, which puts given items through a manager's fill buffer, so most tests work on
// a batch built the way the manager builds it. The tests that need control over single creation
// values call create or createFromHeader themselves.
class SRBatchTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }

    // A batch of `count` items of the manager, flushed from its fill buffer.
    static SRBatch* batchOf(SRBatchManager& manager, const std::vector<Bytes>& items)
    {
        for (const Bytes& item : items)
            appendBytes(manager, item);
        EXPECT_EQ(manager.flushFillBuffer(), Status::Ok);
        // Returns only the last batch. The items must therefore not exceed the manager's capacity,
        // and there must be at least one, as without a batch the count less one is no index. The
        // manager keeps the batch; callers do not delete it.
        return manager.getBatch(manager.getBatchCount() - 1);
    }

    TestModule m_module;
};

// All twelve bytes differ, so a swapped item or a wrong byte order shows in the comparison.
const std::vector<Bytes> kThreeWords = {{0x44, 0x33, 0x22, 0x11}, {0x88, 0x77, 0x66, 0x55}, {0xDD, 0xCC, 0xBB, 0xAA}};

TEST_F(SRBatchTest, TheImageMatchesItsBytesWithAndWithoutAnIndexTable)
{
    const Bytes withoutTable = {0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55,
        0xDD, 0xCC, 0xBB, 0xAA};
    // With a table the index count is the count and the table follows;
    // the items stay in physical order.
    const Bytes withTable = {0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x03,
        0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55, 0xDD,
        0xCC, 0xBB, 0xAA};
    // Both images have 36 bytes, 24 before the items and 3 * 4 for them: the room of the table,
    // two bytes an item, is there even when no table is set.
    for (const bool table : {false, true}) {
        SCOPED_TRACE(table ? "with a table" : "without a table");
        TestBatchManager manager(1, 5, 4);
        SRBatch* batch = batchOf(manager, kThreeWords);
        ASSERT_NE(batch, nullptr);
        if (table) {
            ASSERT_TRUE(batch->setIndexTable({2, 0, 1}));
        }
        const Bytes& expected = table ? withTable : withoutTable;
        EXPECT_EQ(batch->imageSize(true), expected.size());
        EXPECT_EQ(imageOf(*batch, true), expected);
        // Asked for with false, a batch unfolds squeezed items. Nothing is squeezed here, so both
        // forms must give the same bytes.
        EXPECT_EQ(imageOf(*batch, false), expected);

        // The stream already holds three bytes, so the image starts at offset 3. A batch that took
        // its image to start at 0 would read back wrong bytes below.
        auto stream = memoryFile(Bytes(3, 0x99));
        ASSERT_EQ(batch->writeToStream(stream.get(), false), Status::Ok);
        const Bytes written = contentOf(*stream);
        EXPECT_EQ(Bytes(written.begin() + 3, written.end()), expected);
        // Read back from the stream, the image is the same.
        EXPECT_EQ(imageOf(*batch, true), expected);
    }
}

TEST_F(SRBatchTest, ATableMapsLogicalItemsToPhysicalOnesInMemoryAndPagedOut)
{
    TestBatchManager manager(1, 5, 4);
    SRBatch* batch = batchOf(manager, kThreeWords);
    // Entry n names the physical item behind logical item n: logical 0 is physical 2, logical 1 is
    // physical 0 and logical 2 is physical 1.
    ASSERT_TRUE(batch->setIndexTable({2, 0, 1}));
    EXPECT_FALSE(batch->setIndexTable({0, 1})) << "one entry per item";
    // With three items the highest valid entry is 2. Both refused tables leave the accepted one in
    // place, as the reads below still follow {2, 0, 1}.
    EXPECT_FALSE(batch->setIndexTable({0, 1, 3})) << "entries below the count";
    const std::vector<Bytes> logical = {kThreeWords[2], kThreeWords[0], kThreeWords[1]};
    auto readAll = [&]() {
        std::vector<Bytes> items;
        for (uint32_t item = 0; item < 3; ++item) {
            Bytes bytes(4);
            // No buffer manager is passed: the batch has to serve a single item without one, from
            // memory and, after the write, from the stream.
            EXPECT_EQ(batch->getItem(bytes.data(), nullptr, item, false), Status::Ok);
            items.push_back(bytes);
        }
        return items;
    };
    EXPECT_EQ(readAll(), logical);
    auto stream = memoryFile();
    ASSERT_EQ(batch->writeToStream(stream.get(), false), Status::Ok);
    // Writing to the stream drops the items from memory, so the second readAll really goes through
    // the stream.
    ASSERT_FALSE(batch->hasItemsInMemory());
    EXPECT_EQ(readAll(), logical) << "the table stays with the paged-out batch";
    Bytes all(12);
    // Reading the whole batch goes past the table, unlike getItem; a caller that wants logical
    // order has to apply the table itself.
    ASSERT_EQ(batch->readAllItems(all.data()), Status::Ok);
    EXPECT_EQ(all, concat({kThreeWords[0], kThreeWords[1], kThreeWords[2]})) << "physical order";
}

TEST_F(SRBatchTest, AFullBatchTakesTheFillBufferAndAPartialOneCopiesIt)
{
    SRBatch::Creation creation;
    creation.capacity = 3;
    creation.itemSize = 4;
    creation.count = 3;
    creation.kind = 1;
    // A heap block of three items of four bytes. It has to be one that can change hands, since a
    // full batch takes it over and the test does not free it again.
    void* fill = std::malloc(12);
    std::memcpy(fill, concat({kThreeWords[0], kThreeWords[1], kThreeWords[2]}).data(), 12);
    std::unique_ptr<SRBatch> full(SRBatch::create(creation, fill));
    ASSERT_NE(full, nullptr);
    // create takes the pointer by reference and sets it to null when it keeps the block, so the
    // caller can see that it no longer owns it.
    EXPECT_EQ(fill, nullptr);

    fill = std::malloc(12);
    std::memcpy(fill, concat({kThreeWords[0], kThreeWords[1], kThreeWords[2]}).data(), 12);
    // Two items in a capacity of three: the batch is partial and the block stays with the caller,
    // who frees it at the end.
    creation.count = 2;
    std::unique_ptr<SRBatch> partial(SRBatch::create(creation, fill));
    ASSERT_NE(partial, nullptr);
    EXPECT_NE(fill, nullptr) << "the manager keeps its buffer";
    // Wiping the caller's block shows whether the batch still looks into it; with a copy, item 1
    // keeps its bytes.
    std::memset(fill, 0, 12);
    Bytes item(4);
    ASSERT_EQ(partial->getItem(item.data(), nullptr, 1, false), Status::Ok);
    EXPECT_EQ(item, kThreeWords[1]) << "the partial batch owns a copy";
    std::free(fill);
}

TEST_F(SRBatchTest, AnItemPastTheCountFailsUnderTheItemCode)
{
    TestBatchManager manager(1, 5, 4);
    SRBatch* batch = batchOf(manager, kThreeWords);
    Bytes item(4);
    // Three items in a capacity of five: the limit is the count, so index 3 fails although the
    // capacity would allow it. The caller sees the general item code, and the precise reason is
    // the root cause of the current error.
    EXPECT_EQ(batch->getItem(item.data(), nullptr, 3, false), SRStatus::GetItemFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
    auto stream = memoryFile();
    ASSERT_EQ(batch->writeToStream(stream.get(), false), Status::Ok);
    EXPECT_EQ(batch->getItem(item.data(), nullptr, 3, false), SRStatus::GetItemFailed);
    uint8_t* address = nullptr;
    // Item 0 exists, but an address can be given only while the items are in memory, and the write
    // above paged them out.
    EXPECT_EQ(batch->readItemAddress(address, 0), SRStatus::NoItemAddress);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoItemsInMemory);
}

// Items of two string fields around a number: A (0, 10 bytes), B (10, 4)
// and C (14, 10), 24 bytes in all.
Bytes twoStrings(const char* a, const char* c, uint32_t number)
{
    Bytes item = concat({stringElement(a, 10), Bytes(4, 0), stringElement(c, 10)});
    // Writes the number into B with its lowest byte first, at offsets 10 to 13.
    for (int byte = 0; byte < 4; ++byte)
        item[10 + byte] = static_cast<uint8_t>(number >> (8 * byte));
    return item;
}

TEST_F(SRBatchTest, StringsAreSqueezedToTheLongestValueAndComeBackZeroFilled)
{
    TestBatchManager manager(1, 10, 24);
    // Each element is a type, an offset and a size; the two of type 11 are the string fields that
    // may be squeezed, the one between them keeps its four bytes.
    manager.layout.elements = {{11, 0, 10}, {2, 10, 4}, {11, 14, 10}};
    // The longest A is "ab" (6 bytes with its terminator), the longest C
    // "xyz" (8). The second item's A holds bytes after its terminator.
    Bytes dirty = twoStrings("a", "", 0xBEEF);
    dirty[4] = 0xC4;
    dirty[5] = 0xC5;
    dirty[8] = 0xC8;
    const std::vector<Bytes> items = {twoStrings("ab", "xyz", 7), dirty, twoStrings("", "q", 0x01020304)};
    SRBatch* batch = batchOf(manager, items);
    // Takes the longest value of each string field over all items, so it has to run once the batch
    // has its items.
    batch->computeSqueeze();
    EXPECT_EQ(batch->getStoredItemSize(), 18u);
    // Triples of source, length and destination, applied in order. The first moves the 14 bytes
    // from 10 down to 6, so C now starts at 10 and the item ends at 20. The second cuts C to 8
    // bytes: nothing follows it, so 0 bytes go from 20 to 18, the stored size.
    EXPECT_EQ(batch->getSqueezeList(), (std::vector<uint32_t>{10, 14, 6, 20, 0, 18}));

    Bytes squeezed = items[0];
    // Works in place: A fills bytes 0 to 5, B 6 to 9 and C 10 to 17. The buffer must keep its full
    // 24 bytes, as unsqueezing spreads the item out again in the same place.
    batch->squeezeItem(squeezed.data());
    EXPECT_EQ(Bytes(squeezed.begin(), squeezed.begin() + 18),
        concat({Bytes{'a', 0, 'b', 0, 0, 0}, Bytes{7, 0, 0, 0}, Bytes{'x', 0, 'y', 0, 'z', 0, 0, 0}}));
    batch->unsqueezeItem(squeezed.data());
    EXPECT_EQ(squeezed, items[0]);

    // Bytes of A past the longest value are zero again; those inside it
    // are kept.
    Bytes expectedDirty = dirty;
    // A keeps its first 6 bytes, so the ones at 4 and 5 survive and the one at 8 is lost. Only
    // bytes past a field's longest value are dropped, not those behind each item's own terminator.
    expectedDirty[8] = 0;
    Bytes round = dirty;
    batch->squeezeItem(round.data());
    batch->unsqueezeItem(round.data());
    EXPECT_EQ(round, expectedDirty);

    auto stream = memoryFile();
    ASSERT_EQ(batch->writeToStream(stream.get(), false), Status::Ok);
    // 18 bytes, two per item for the table, and three items of 18: 78 in all, against 96 with full
    // items.
    EXPECT_EQ(stream->getLength(), 18u + 2 * 3 + 3 * 18);
    const std::vector<Bytes> expected = {items[0], expectedDirty, items[2]};
    for (uint32_t item = 0; item < 3; ++item) {
        // Filled with 0xEE beforehand, so that the zeros after each string must come from the
        // batch and not from a buffer that was clean already.
        Bytes back(24, 0xEE);
        ASSERT_EQ(batch->getItem(back.data(), nullptr, item, false), Status::Ok);
        EXPECT_EQ(back, expected[item]) << item;
    }
    Bytes all(3 * 24, 0xEE);
    ASSERT_EQ(batch->readAllItems(all.data()), Status::Ok);
    EXPECT_EQ(all, concat({expected[0], expected[1], expected[2]}));
    // The full image of a paged-out squeezed batch unfolds its items.
    EXPECT_EQ(imageOf(*batch, false), handImage(1, 3, 24, 10, {}, expected));
}

TEST_F(SRBatchTest, TheSqueezeKeepsMarkersAndUnterminatedStringsWhole)
{
    struct Case {
        const char* name;
        uint32_t size;
        Bytes content;
        uint32_t stored;
    };
    // The same 16 bytes serve two cases that differ only in the field size: at 512 they are kept
    // whole, at 510 the leading zero character ends the string and 2 bytes remain.
    const Bytes marker = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const Case cases[] = {
        {"a long-string marker keeps its 16 bytes", 512, marker, 16 + 4},
        {"the marker's bytes in a short field are an empty string", 510, marker, 2 + 4},
        {"a string without a terminator is not cut", 12, Bytes(12, 'A'), 12 + 4},
        {"a plain string is cut after its terminator", 12, Bytes{'h', 0, 'i', 0, 0, 0}, 6 + 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The string field is followed by a number of four bytes, hence the 4 added to each
        // expected stored size.
        const uint32_t itemSize = test.size + 4;
        TestBatchManager manager(1, 4, itemSize);
        manager.layout.elements = {{11, 0, test.size}, {2, test.size, 4}};
        Bytes item(itemSize, 0);
        std::copy(test.content.begin(), test.content.end(), item.begin());
        item[test.size] = 0x5A;
        // The second item is all zero and would need only 2 bytes for its string; the stored size
        // must follow the longer first one.
        SRBatch* batch = batchOf(manager, {item, Bytes(itemSize, 0)});
        batch->computeSqueeze();
        EXPECT_EQ(batch->getStoredItemSize(), test.stored);
        Bytes round = item;
        batch->squeezeItem(round.data());
        batch->unsqueezeItem(round.data());
        Bytes expected(itemSize, 0);
        // The string part that was stored comes back and the rest of the field is zero. In the
        // 510-byte case that leaves 2 bytes, and the other 14 of the content are gone. The number
        // must return to its old offset behind the field.
        std::copy(item.begin(), item.begin() + (test.stored - 4), expected.begin());
        expected[test.size] = 0x5A;
        EXPECT_EQ(round, expected);
    }
}

TEST_F(SRBatchTest, ALayoutWithoutStringsKeepsTheFullSize)
{
    TestBatchManager manager(1, 4, 8);
    manager.layout.elements = {{2, 0, 4}, {6, 4, 4}};
    SRBatch* batch = batchOf(manager, {itemBytes(1, 8), itemBytes(2, 8)});
    // Without a string element there is nothing to cut: the list stays empty, and an empty list
    // means that items are stored at full size.
    batch->computeSqueeze();
    EXPECT_EQ(batch->getStoredItemSize(), 8u);
    EXPECT_TRUE(batch->getSqueezeList().empty());
}

TEST_F(SRBatchTest, ASqueezeListThatWouldLeaveTheItemIsRefused)
{
    TestBatchManager manager(1, 4, 24);
    SRBatch* batch = batchOf(manager, {itemBytes(1, 24)});
    // The accepted list for an item of 24 bytes. The refused ones after it must leave it
    // untouched, which the last check confirms.
    EXPECT_TRUE(batch->setSqueezeList({10, 14, 6, 20, 0, 18}));
    EXPECT_FALSE(batch->setSqueezeList({10, 14})) << "not whole triples";
    EXPECT_FALSE(batch->setSqueezeList({10, 15, 6})) << "runs past the item";
    EXPECT_FALSE(batch->setSqueezeList({6, 4, 10})) << "moves away";
    // The first triple shortens the item from 24 to 20 bytes, so one byte from offset 20 lies
    // outside, although it would be inside the unshifted item. Each triple has to be checked
    // against the length left by those before it.
    EXPECT_FALSE(batch->setSqueezeList({10, 14, 6, 20, 1, 18})) << "past the item once shifted";
    EXPECT_EQ(batch->getSqueezeList(), (std::vector<uint32_t>{10, 14, 6, 20, 0, 18}));
}

TEST_F(SRBatchTest, ARecordBatchMovesEachRecordsFlagIntoItsBitmap)
{
    TestRecordManager manager(2, 16, 8);
    std::vector<Bytes> records;
    for (uint32_t number = 0; number < 11; ++number) {
        Bytes record = itemBytes(number, 8);
        // The flag is the top bit of a record's last byte. The bit that itemBytes may have set
        // there is cleared first, so that only records 0, 3, 6 and 9 are flagged.
        record[7] = static_cast<uint8_t>((number % 3 == 0 ? 0x80 : 0) | (record[7] & 0x7F));
        records.push_back(record);
        appendPointer(manager, record);
    }
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    auto* batch = dynamic_cast<SRRecordBatch*>(manager.getBatch(0));
    ASSERT_NE(batch, nullptr);
    for (uint32_t number = 0; number < 11; ++number) {
        EXPECT_EQ(batch->isRecordFlagged(number), number % 3 == 0) << number;
        Bytes expected = records[number];
        // The flag bit is taken out of the stored record, so a reader gets the last byte without
        // it and has to ask isRecordFlagged.
        expected[7] &= 0x7F;
        EXPECT_EQ(readItem(manager, number), expected) << number;
    }
    // Index 11 is past the count but within the capacity of 16; it answers false and does not
    // fail.
    EXPECT_FALSE(batch->isRecordFlagged(11));
}

TEST_F(SRBatchTest, APagedOutBatchLoadsItsItemsAndWritesThemBack)
{
    TestBatchManager manager(3, 8, 12);
    std::vector<Bytes> items;
    for (uint32_t number = 0; number < 5; ++number)
        items.push_back(itemBytes(number, 12));
    SRBatch* batch = batchOf(manager, items);
    auto stream = memoryFile();
    ASSERT_EQ(batch->writeToStream(stream.get(), false), Status::Ok);
    ASSERT_FALSE(batch->hasItemsInMemory());
    // Brings the items back so that they have addresses; the batch stays tied to its place in the
    // stream, which the rewrite below relies on.
    ASSERT_EQ(batch->loadItemsFromStream(), Status::Ok);
    ASSERT_TRUE(batch->hasItemsInMemory());
    uint8_t* address = nullptr;
    ASSERT_EQ(batch->readItemAddress(address, 3), Status::Ok);
    EXPECT_EQ(Bytes(address, address + 12), items[3]);
    // As memo maintenance changes an entry and writes the items back.
    address[0] = 0xF0;
    items[3][0] = 0xF0;
    // Has to come before the release: the change exists only in memory until then and would be
    // lost with it.
    ASSERT_EQ(batch->rewriteItemsInStream(), Status::Ok);
    ASSERT_EQ(batch->releaseItems(), Status::Ok);
    ASSERT_FALSE(batch->hasItemsInMemory());
    for (uint32_t number = 0; number < 5; ++number) {
        Bytes back(12);
        // The items are out of memory again, so the changed byte of item 3 can come only from the
        // stream.
        ASSERT_EQ(batch->getItem(back.data(), nullptr, number, false), Status::Ok);
        EXPECT_EQ(back, items[number]) << number;
    }
}

TEST_F(SRBatchTest, ARecordBatchInflatesItsSpilledValuesOnce)
{
    TestRecordManager manager(2, 4, 8);
    // The same key is used to compress below and is found through the batch's manager when the
    // values are inflated, so it must be set before both.
    manager.document.hasDocumentKey = true;
    manager.document.documentKey.fill(0x6B);
    SRBatch::Creation creation;
    creation.manager = &manager;
    creation.capacity = 4;
    creation.itemSize = 8;
    creation.count = 3;
    creation.batchNumber = 2;
    creation.kind = 2;
    creation.imageReady = 0;
    auto stream = memoryFile();
    creation.stream = stream.get();

    // The spilled values compressed under the document's key and the
    // batch's vector.
    Bytes spilled(5000);
    for (size_t at = 0; at < spilled.size(); ++at)
        spilled[at] = static_cast<uint8_t>(at % 251);
    auto plain = memoryFile(spilled);
    auto saved = memoryFile(Bytes(9, 0));
    uint32_t savedEnd = 0;
    // The compressed bytes must start right after the nine already there, because 9 is the offset
    // the batch is told.
    ASSERT_EQ(saved->seekToEnd(savedEnd), Status::Ok);
    SRRecordBatch::SpillLocation spill;
    // Four bytes already stand in the spill stream, so the inflated values have to be added behind
    // them, at position 4.
    auto spillStream = memoryFile(Bytes(4, 0x21));
    spill.stream = spillStream.get();
    spill.compressedStream = saved.get();
    spill.compressedOffset = 9;
    spill.present = 1;
    std::unique_ptr<SRRecordBatch> batch(SRRecordBatch::createFromHeader(creation, nullptr, spill));
    ASSERT_NE(batch, nullptr);
    uint8_t vector[16];
    // The vector is derived from the batch, so the batch has to exist before its values can be
    // compressed.
    SRZCompressor::batchInitialVector(*batch, vector);
    SRZCompressor compressor;
    uint32_t length = 0;
    ASSERT_EQ(compressor.compressStream(plain.get(), 0, static_cast<uint32_t>(spilled.size()), saved.get(), length,
                  manager.document.documentKey.data(), vector, true),
        Status::Ok);
    SRBatchHeader header;
    header.compressedStream = saved.get();
    header.compressedSpillStream = saved.get();
    header.spillOffset = 9;
    header.spillLength = length;
    header.spillPresent = 1;
    // Can be set only now, as the compressed length is known only after compressing.
    batch->setCompressedLocation(header);

    ASSERT_EQ(batch->inflateSpilledFields(), Status::Ok);
    EXPECT_TRUE(batch->isSpillInflated());
    EXPECT_EQ(batch->getSpillPosition(), 4u);
    // After inflating, the length is that of the plain values, 5000, and no longer the compressed
    // one given in the header.
    EXPECT_EQ(batch->getSpillLength(), spilled.size());
    const Bytes held = contentOf(*spillStream);
    EXPECT_EQ(Bytes(held.begin() + 4, held.end()), spilled);
    // The second call answers Ok without adding the values again; otherwise the stream would grow
    // past 5004 bytes.
    ASSERT_EQ(batch->inflateSpilledFields(), Status::Ok);
    EXPECT_EQ(spillStream->getLength(), 4u + spilled.size()) << "inflated once";
}

TEST_F(SRBatchTest, TheSavedDataCodesHaveOnlyTheirGroupsCaptions)
{
    // Covers 128 ids, two groups of 64. Only the first id of each group, at 0 and at 64, has a
    // caption; for the others the load must answer false, and an unexpected text is printed.
    for (uint32_t id = SRStatus::BatchErrorGroup; id < SRStatus::BatchErrorGroup + 128; ++id) {
        SCOPED_TRACE(id);
        CSString text;
        const bool found = text.loadStringSafe(id);
        if (id == SRStatus::BatchErrorGroup) {
            EXPECT_EQ(text, CString(u"Lumora Reports: Batch Error"));
        } else if (id == SRStatus::BatchErrorGroup + 64) {
            EXPECT_EQ(text, CString(u"Lumora Reports: Saved Data Error"));
        } else {
            EXPECT_FALSE(found) << text.ToUtf8();
        }
    }
}

} // namespace
