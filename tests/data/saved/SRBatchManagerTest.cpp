// Batch managers of every kind: append, page out and read back, and back
// again from compressed saved data; locating items by summed counts; the
// fill buffer's paging rule; older saved data with the batches of several
// kinds in one stream; a worker paging out while the engine reads.
#include "data/saved/SRBatchManager.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchHeader.h"
#include "data/saved/SRZCompressor.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <atomic>
#include <thread>

using namespace savedtest;

namespace {

class SRBatchManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }
    // The memory answer is overridden for the whole process, so it is put back to the measured one
    // even after a test that failed.
    void TearDown() override { SetVirtualMemoryLowForTesting(-1); }

    TestModule m_module;
    // Each of these three is built over the one before it. Members are destroyed in reverse order,
    // so the file manager can still return its streams when it goes.
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_streams{&m_documentStreams};
    SRBatchFileManager m_files{&m_streams};
};

// The item a test stores as number `number` for manager kind `kind`.
Bytes kindItem(uint32_t kind, uint32_t number, uint32_t size)
{
    // The kind shifts the number, so item 3 of kind 2 is itemBytes(23) and item 3 of kind 5 is
    // itemBytes(26). An item taken from another kind's batch at the same number would not match.
    return itemBytes(number * 7 + kind, size);
}

// Gives the same bytes on each call, so a manager that saves and another that loads can be set up
// apart and still agree on the key.
DocumentKeyBytes managerKey()
{
    DocumentKeyBytes key{};
    for (size_t at = 0; at < key.size(); ++at)
        key[at] = static_cast<uint8_t>(0x30 + at * 5);
    return key;
}

// One manager set-up. `pointers` chooses a record manager whose items are appended by pointer over
// a plain one that is given their bytes; `capacity` is the number of items in a full batch.
struct ManagerKindCase {
    uint32_t kind;
    bool pointers;
    uint32_t capacity;
    uint32_t itemSize;
};

const ManagerKindCase kManagerKinds[] = {
    {1, false, 100, 4}, {2, true, 100, 40}, {3, false, 85, 12}, {5, true, 100, 24}, {6, false, 85, 12},
    {8, false, 160, 4}};

// Sets up the concrete manager before it is moved into the base pointer, since the document and
// the layout are reached through the concrete types. The managers made for one case have the same
// key, capacity and item size, which a reader needs to match the writer.
std::unique_ptr<SRBatchManager> makeKindManager(const ManagerKindCase& test, SRBatchFileManager& files)
{
    std::unique_ptr<SRBatchManager> manager;
    if (test.pointers) {
        auto records = std::make_unique<TestRecordManager>(test.kind, test.capacity, test.itemSize);
        records->document.hasDocumentKey = true;
        records->document.documentKey = managerKey();
        // The first element covers the 16 bytes at offset 0, where kindStoredItem puts its string.
        // The second follows at 16 and ends at 20, inside both record sizes used, 40 and 24.
        records->layout.elements = {{11, 0, 16}, {2, 16, 4}};
        manager = std::move(records);
    } else {
        auto plain = std::make_unique<TestBatchManager>(test.kind, test.capacity, test.itemSize);
        plain->document.hasDocumentKey = true;
        plain->document.documentKey = managerKey();
        manager = std::move(plain);
    }
    manager->setBatchFileManager(&files);
    return manager;
}

// The item as it is expected back. Plain kinds take the generated bytes; pointer kinds get a
// string over the first 16 bytes. The strings have five characters at most, which leaves room in
// the element for squeezing to remove.
Bytes kindStoredItem(const ManagerKindCase& test, uint32_t number)
{
    Bytes item = kindItem(test.kind, number, test.itemSize);
    if (test.pointers) {
        const Bytes text = stringElement(number % 4 == 0 ? "abcde" : "k", 16);
        std::copy(text.begin(), text.end(), item.begin());
        item[test.itemSize - 1] &= 0x7F;
    }
    return item;
}

TEST_F(SRBatchManagerTest, EveryKindRoundTripsThroughItsStreamAndThroughSavedData)
{
    for (const ManagerKindCase& test : kManagerKinds) {
        SCOPED_TRACE(testing::Message() << "kind " << test.kind);
        // Streams of their own: kinds 3 and 6 would share those of 2 and 5.
        RDTempStreamMgr documentStreams(nullptr);
        DSTempStreamMgr streams(&documentStreams);
        SRBatchFileManager files(&streams);
        auto manager = makeKindManager(test, files);
        // Two and a half batches. A capacity of 100 gives 250 items; 85 gives 212, which is 85 +
        // 85 + 42.
        const uint32_t total = test.capacity * 5 / 2;
        for (uint32_t number = 0; number < total; ++number) {
            if (test.pointers)
                appendPointer(*manager, kindStoredItem(test, number));
            else
                appendBytes(*manager, kindStoredItem(test, number));
        }
        EXPECT_EQ(manager->getTotalItems(), total);
        // Pages out everything, the half-filled last batch included, so three batches are in the
        // stream and the fill buffer is empty.
        ASSERT_EQ(manager->spillAll(), Status::Ok);
        ASSERT_EQ(manager->getBatchCount(), 3);
        EXPECT_EQ(manager->getBatchesInStream(), 3);
        // Only the last batch is short. It counts as uneven with false and is let pass with true.
        EXPECT_TRUE(manager->hasUnevenBatches(false));
        EXPECT_FALSE(manager->hasUnevenBatches(true));
        uint32_t start = 0;
        uint32_t length = 0;
        files.getRegion(test.kind, start, length);
        EXPECT_EQ(length, manager->getTotalImageSize(true));
        // With no items left in memory, the reads below have to come from the stream.
        for (uint32_t batch = 0; batch < 3; ++batch)
            EXPECT_FALSE(manager->getBatch(batch)->hasItemsInMemory());
        for (uint32_t number = 0; number < total; ++number)
            ASSERT_EQ(readItem(*manager, number), kindStoredItem(test, number)) << number;

        // Compressed into saved data and read back by a new manager.
        auto saved = memoryFile();
        SRBatchHeaderCollection headers;
        const DocumentKeyBytes key = managerKey();
        SRZCompressor compressor;
        for (uint32_t batch = 0; batch < manager->getBatchCount(); ++batch) {
            SRBatch* source = manager->getBatch(batch);
            auto header = std::make_unique<SRBatchHeader>();
            header->count = source->getCount();
            header->storedItemSize = source->getStoredItemSize();
            header->squeezeList = source->getSqueezeList();
            // The offset must be taken before compressBatch, which appends to the same file and so
            // moves its end. Taken afterwards it would point behind the batch.
            header->compressedOffset = saved->getLength();
            ASSERT_EQ(compressor.compressBatch(source, saved.get(), header->compressedLength, key.data()), Status::Ok);
            // The header keeps a plain pointer, so the saved file has to outlive the managers that
            // load from these headers.
            header->compressedStream = saved.get();
            headers.push_back(std::move(header));
        }
        if (test.pointers) {
            EXPECT_LT(headers[0]->storedItemSize, test.itemSize) << "the record strings were squeezed";
        }
        // The second manager gets streams of its own. It cannot reach the images the first one
        // paged out, and has only the headers and the saved file to read from.
        RDTempStreamMgr otherDocument(nullptr);
        DSTempStreamMgr otherStreams(&otherDocument);
        SRBatchFileManager otherFiles(&otherStreams);
        auto reader = makeKindManager(test, otherFiles);
        ASSERT_EQ(reader->loadFromHeaders(headers), Status::Ok);
        EXPECT_EQ(reader->getTotalItems(), total);
        // Loading takes the counts and places from the headers but does not inflate the images; a
        // batch is made ready when it is first read.
        EXPECT_FALSE(reader->isBatchImageReady(0));
        // Reads from the last item down, so the batches are needed in the reverse of the order in
        // which they were saved.
        for (uint32_t number = total; number-- > 0;)
            ASSERT_EQ(readItem(*reader, number), kindStoredItem(test, number)) << number;
        EXPECT_TRUE(reader->isBatchImageReady(2));

        // Under another key the images do not inflate.
        auto stranger = makeKindManager(test, otherFiles);
        // The document is a member of the two concrete types and not of the base, so the right one
        // is looked up by cast; one of the two pointers is null.
        auto* plain = dynamic_cast<TestBatchManager*>(stranger.get());
        auto* records = dynamic_cast<TestRecordManager*>(stranger.get());
        (plain ? plain->document : records->document).documentKey[0] ^= 1;
        stranger->setStream(nullptr);
        ASSERT_EQ(stranger->loadFromHeaders(headers), Status::Ok);
        // One changed bit in the key is enough. The load still succeeds because it does not touch
        // the images; the failure comes with the first read, which readItem reports as an empty
        // item.
        EXPECT_TRUE(readItem(*stranger, 0).empty());
    }
}

TEST_F(SRBatchManagerTest, ItemsAreFoundInBatchesAndInTheFillBuffer)
{
    TestPointerManager manager(2, 1000, 8);
    for (uint32_t number = 0; number < 2700; ++number)
        appendPointer(manager, itemBytes(number, 8));
    // 2700 items make two full batches, and 700 stay in the fill buffer. The fill buffer is
    // addressed as the batch after the last one, here number 2.
    ASSERT_EQ(manager.getBatchCount(), 2);
    uint32_t batch = 0;
    uint32_t item = 0;
    // 2500 less the 2000 items in batches is item 500 of the fill buffer.
    manager.locateItem(2500, batch, item);
    EXPECT_EQ(batch, 2u);
    EXPECT_EQ(item, 500u);
    manager.locateItem(1999, batch, item);
    EXPECT_EQ(batch, 1u);
    EXPECT_EQ(item, 999u);
    // The total of the batches is the fill buffer's first item.
    manager.locateItem(2000, batch, item);
    EXPECT_EQ(batch, 2u);
    EXPECT_EQ(item, 0u);
    EXPECT_EQ(readItem(manager, 2000), itemBytes(2000, 8));
    EXPECT_EQ(readItem(manager, 2699), itemBytes(2699, 8));
    // 2700 is the first number past the end, since the fill buffer's last item is 2699.
    EXPECT_TRUE(readItem(manager, 2700).empty());
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::OutOfRange);
    uint8_t* buffer = nullptr;
    uint32_t size = 0;
    // Batch 2 is the fill buffer, so 3 is the first batch number that stands for nothing.
    EXPECT_EQ(manager.getItemAt(3, 0, buffer, size, nullptr), SRStatus::PointerGetItemFailed);

    // A null buffer is given the scratch item, which becomes the caller's.
    ASSERT_EQ(manager.getItemByNumber(1234, buffer, size, nullptr), Status::Ok);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(Bytes(buffer, buffer + 8), itemBytes(1234, 8));
    // The scratch item was handed over and is released with free(), not delete.
    std::free(buffer);
}

// Once the capacity has changed, the batches differ in size and a number can no longer be divided
// by the capacity. Items must be found by adding up the counts of the batches.
TEST_F(SRBatchManagerTest, ALoweredCapacityStillLocatesEveryRecord)
{
    TestPointerManager manager(2, 1000, 8);
    for (uint32_t number = 0; number < 1500; ++number)
        appendPointer(manager, itemBytes(number, 8));
    // As when memory was short for the next fill buffer.
    manager.setCapacity(900);
    for (uint32_t number = 1500; number < 3200; ++number)
        appendPointer(manager, itemBytes(number, 8));
    // The 500 items waiting in the fill buffer at the change go on to 900, so the batches end at
    // 1000, 1900 and 2800, and 400 items stay in the fill buffer.
    ASSERT_GE(manager.getBatchCount(), 3);
    EXPECT_EQ(manager.getBatch(0)->getCount(), 1000u);
    EXPECT_EQ(manager.getBatch(1)->getCount(), 900u);
    uint32_t batch = 0;
    uint32_t item = 0;
    // Batches 0 and 1 hold 1900 items, so 1950 is item 50 of the next one.
    manager.locateItem(1950, batch, item);
    EXPECT_EQ(batch, 2u);
    EXPECT_EQ(item, 50u) << "1950 / 900 would take item 150 of batch 2";
    for (uint32_t number = 0; number < 3200; ++number)
        ASSERT_EQ(readItem(manager, number), itemBytes(number, 8)) << number;
    // The cipher's vector holds the capacity, which a reader of the saved
    // headers takes from a manager of its own.
    for (int32_t number = 0; number < manager.getBatchCount(); ++number)
        EXPECT_EQ(manager.getBatch(number)->getCapacity(), 1000u) << number;
}

// When the batches are all in the stream, paging out can free memory only by cutting the fill
// buffer into a batch, and that is done from 20 items on. Fewer give MemoryFull.
TEST_F(SRBatchManagerTest, PagingWithOnlyTheFillBufferLeftNeedsTwentyItems)
{
    TestBatchManager manager(1, 50, 4);
    manager.setBatchFileManager(&m_files);
    for (uint32_t number = 0; number < 50; ++number)
        appendBytes(manager, itemBytes(number, 4));
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    ASSERT_EQ(manager.pageOutAll(), Status::Ok);
    ASSERT_EQ(manager.getBatchesInStream(), 1);
    // Adds 19 items, one short of the limit.
    for (uint32_t number = 50; number < 69; ++number)
        appendBytes(manager, itemBytes(number, 4));
    EXPECT_EQ(manager.pageOutAll(), Status::MemoryFull);
    EXPECT_EQ(manager.getBatchCount(), 1);
    // The refused call left the 19 items in the fill buffer. This one makes 20, and the same call
    // now cuts them into batch 1 and pages it out.
    appendBytes(manager, itemBytes(69, 4));
    ASSERT_EQ(manager.pageOutAll(), Status::Ok);
    EXPECT_EQ(manager.getBatchCount(), 2);
    EXPECT_EQ(manager.getBatchesInStream(), 2);
    EXPECT_EQ(manager.getItemsInFillBuffer(), 0u);
    EXPECT_EQ(manager.getBatch(1)->getCount(), 20u);
    EXPECT_EQ(readItem(manager, 69), itemBytes(69, 4));
    EXPECT_EQ(readItem(manager, 3), itemBytes(3, 4));
}

// The two set-ups give the same outer status and are told apart by the root cause: no file manager
// at all, or a file manager that has no stream to give.
TEST_F(SRBatchManagerTest, WithoutAFileManagerOrStreamPagingFails)
{
    TestBatchManager manager(1, 10, 4);
    for (uint32_t number = 0; number < 10; ++number)
        appendBytes(manager, itemBytes(number, 4));
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    // The current error is a chain. PagingFailed is what the caller sees, and the reason lies at
    // its root.
    EXPECT_EQ(manager.pageOutAll(), SRStatus::PagingFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoFileManager);
    EXPECT_EQ(manager.ensureStream(), SRStatus::NoStream);
    SRBatchFileManager noStreams(nullptr);
    manager.setBatchFileManager(&noStreams);
    EXPECT_EQ(manager.pageOutAll(), SRStatus::PagingFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NoStreamGiven);
    EXPECT_TRUE(manager.getBatch(0)->hasItemsInMemory()) << "a failed page-out keeps the items";
    EXPECT_EQ(readItem(manager, 9), itemBytes(9, 4));

    uint8_t* none = nullptr;
    // A null item is refused before anything is stored, with its own root cause below the append
    // failure.
    EXPECT_EQ(manager.appendItem(none, false), SRStatus::ManagerAppendFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), SRStatus::NullItem);
}

// The limit is asked about while items are appended, so the manager pages out with no call from
// outside. At item 20 the first batch of 16 is full, and at item 33 the second is too.
TEST_F(SRBatchManagerTest, AManagerOverItsLimitPagesOutByItself)
{
    TestBatchManager manager(8, 16, 4);
    manager.setBatchFileManager(&m_files);
    for (uint32_t number = 0; number < 40; ++number) {
        // As the index managers' check, which answers on few calls only.
        manager.overLimit = number == 20 || number == 33;
        appendBytes(manager, itemBytes(number, 4));
    }
    // 40 items are two batches of 16 and 8 left over. The fill buffer was not cut short by either
    // page-out, or there would be more batches.
    EXPECT_EQ(manager.getBatchCount(), 2);
    EXPECT_EQ(manager.getBatchesInStream(), 2);
    EXPECT_EQ(manager.memoryInUse(), 8u * 4) << "only the fill buffer's 8 items stay in memory";
    for (uint32_t number = 0; number < 40; ++number)
        ASSERT_EQ(readItem(manager, number), itemBytes(number, 4)) << number;
}

// The image of an older batch as it lies in a legacy stream.
Bytes legacyBatchImage(uint16_t kind, uint32_t itemSize, const std::vector<Bytes>& items, const std::vector<uint16_t>& table)
{
    // Uses a capacity of 1000 for all kinds. The table gives the order of the items, and an empty
    // one leaves them as they are stored.
    return handImage(kind, static_cast<uint32_t>(items.size()), itemSize, 1000, table, items);
}

// The region holds a batch of kind 2, one of kind 3 and another of kind 2. A loader walks over all
// of them, keeps those of its own kind and steps over the rest by their size.
TEST_F(SRBatchManagerTest, OlderSavedDataSkipsTheBatchesOfOtherKinds)
{
    const std::vector<Bytes> first = {itemBytes(1, 8), itemBytes(2, 8), itemBytes(3, 8)};
    const std::vector<Bytes> memo = {itemBytes(10, 12), itemBytes(11, 12)};
    const std::vector<Bytes> second = {itemBytes(4, 8), itemBytes(5, 8)};
    // The images take 18 + 3 * 10 = 48, 18 + 2 * 14 = 46 and 18 + 2 * 10 = 38 bytes, 132 together.
    const Bytes region =
        concat({legacyBatchImage(2, 8, first, {}), legacyBatchImage(3, 12, memo, {}), legacyBatchImage(2, 8, second, {1, 0})});
    CSFileBase* stream = nullptr;
    uint32_t start = 0;
    uint32_t length = 0;
    ASSERT_TRUE(m_files.getFileInfo(2, stream, start, length));
    // Bytes before the region belong to someone else.
    ASSERT_EQ(stream->write("prefix", 6), Status::Ok);
    ASSERT_EQ(stream->write(region.data(), static_cast<uint32_t>(region.size())), Status::Ok);
    // The handle was made at the stream's start; its region is moved past
    // the prefix as the loader of older data records it.
    SRBatchFileHandle* handle = nullptr;
    ASSERT_TRUE(m_files.getFileHandle(2, handle));
    handle->regionStart = 6;
    m_files.setRegionLength(2, static_cast<uint32_t>(region.size()));

    // An item size of 0 leaves the size open, to be learned from the images.
    TestRecordManager records(2, 1000, 0);
    records.setBatchFileManager(&m_files);
    ASSERT_EQ(records.loadFromStream(), Status::Ok);
    EXPECT_EQ(records.getItemSize(), 8u) << "taken from the images";
    ASSERT_EQ(records.getBatchCount(), 2);
    // The second batch kept is the third image, at 6 + 48 + 46 = 100. A loader that left out the
    // skipped batch's size would look for it at 54.
    EXPECT_EQ(records.getBatch(1)->getImageOffset(), 6u + 18 + 10 * 3 + 18 + 14 * 2);
    EXPECT_EQ(records.getTotalItems(), 5u);
    // The last two are swapped because the table of that image is {1, 0}: number 3 is its stored
    // item 1.
    const std::vector<Bytes> expected = {first[0], first[1], first[2], second[1], second[0]};
    for (uint32_t number = 0; number < 5; ++number)
        EXPECT_EQ(readItem(records, number), expected[number]) << number;

    // Kind 3 shares the handle of kind 2, so this manager walks the same region and finds the one
    // batch the records skipped.
    TestBatchManager memos(3, 85, 12);
    memos.setBatchFileManager(&m_files);
    ASSERT_EQ(memos.loadFromStream(), Status::Ok);
    ASSERT_EQ(memos.getBatchCount(), 1);
    EXPECT_EQ(readItem(memos, 1), memo[1]);

    // A region that ends inside an image is damage, not a read past it.
    m_files.setRegionLength(2, static_cast<uint32_t>(region.size()) - 1);
    TestBatchManager cut(3, 85, 12);
    cut.setBatchFileManager(&m_files);
    // The missing byte belongs to the last image, which is of kind 2, yet the manager of kind 3
    // fails too: images that are stepped over are held to the region's end as well.
    EXPECT_EQ(cut.loadFromStream(), SRStatus::NoStream);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::InvalidTlvRecord);
}

// The sizes in an image's header are checked before they are used, and a refused image leaves the
// manager as it was, with no batch and no item size.
TEST_F(SRBatchManagerTest, AnOlderImageOfAnImpossibleSizeIsRefused)
{
    struct Case {
        const char* name;
        uint32_t count;
        uint32_t itemSize;
    };
    // 0x10000 is the first value that does not fit 16 bits. The first row has no items, so its
    // item bytes come to 0 and the item size has to be refused for itself.
    const Case cases[] = {
        {"an item size past 16 bits, even without items", 0, 0x10000},
        {"items of no bytes", 2, 0},
        {"more items than a batch holds", 0x10000, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Bytes image = handImage(2, test.count, test.itemSize, 1000, {}, {});
        // Adds the item bytes that the header promises, count times size, so that the image is not
        // refused merely for lacking them.
        image.resize(image.size() + size_t{test.count} * test.itemSize);
        auto stream = memoryFile(image);
        TestBatchManager manager(2, 1000, 0);
        manager.setStream(stream.get());
        EXPECT_EQ(manager.loadFromStream(), SRStatus::NoStream);
        EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::InvalidTlvRecord);
        EXPECT_EQ(manager.getBatchCount(), 0);
        // The item size was open, and a refused image must not set it.
        EXPECT_EQ(manager.getItemSize(), 0u);
    }
}

TEST_F(SRBatchManagerTest, HeadersWithAnImpossibleLayoutAreRefused)
{
    TestBatchManager manager(1, 100, 24);
    manager.setBatchFileManager(&m_files);
    auto saved = memoryFile(Bytes(64, 0));
    struct Case {
        const char* name;
        uint32_t count;
        uint32_t stored;
        std::vector<uint32_t> squeeze;
    };
    // The full item has 24 bytes. 25 is more than that. The list {10, 14, 6} takes out 6 and
    // leaves 18, not 19. In {10, 15, 6} the size of 18 agrees, but 10 + 15 = 25 lies past the
    // item. 0x10000 is one more than 16 bits can count.
    const Case cases[] = {
        {"a stored size above the full one", 3, 25, {}},
        {"a squeeze list that does not give the stored size", 3, 19, {10, 14, 6}},
        {"a squeeze list past the item", 3, 18, {10, 15, 6}},
        {"more items than a batch holds", 0x10000, 24, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SRBatchHeaderCollection headers;
        auto header = std::make_unique<SRBatchHeader>();
        header->count = test.count;
        header->storedItemSize = test.stored;
        header->squeezeList = test.squeeze;
        // The header has a stream, so the refusal comes from the layout and not from a missing
        // image.
        header->compressedStream = saved.get();
        headers.push_back(std::move(header));
        EXPECT_EQ(manager.loadFromHeaders(headers), SRStatus::FlushFailed);
    }
    SRBatchHeaderCollection missing;
    // A null entry is reported as an error and not passed over, because a batch without its header
    // would shift the numbers of all items behind it.
    missing.push_back(nullptr);
    EXPECT_EQ(manager.loadFromHeaders(missing), SRStatus::FlushFailed);
    EXPECT_EQ(GetRootCauseCode(GetCurrentError()), Status::NotSupported);
}

// The engine reads each item while a second thread moves the batches from memory to the stream. A
// read must give the same bytes whether its batch is still in memory, on its way out or already in
// the stream.
TEST_F(SRBatchManagerTest, AWorkerPagesOutWhileTheEngineReads)
{
    TestBatchManager manager(1, 100, 16);
    manager.setBatchFileManager(&m_files);
    constexpr uint32_t total = 3000;
    for (uint32_t number = 0; number < total; ++number)
        appendBytes(manager, itemBytes(number, 16));
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    // The stream is made before the worker starts, so that the two threads do not meet over its
    // creation.
    ASSERT_EQ(manager.ensureStream(), Status::Ok);
    const uint32_t batches = manager.getBatchCount();
    // The worker notes a failure in an atomic flag, and the test's own thread checks it after the
    // join.
    std::atomic<bool> failed{false};
    std::thread worker([&]() {
        for (uint32_t batch = 0; batch < batches; ++batch)
            if (manager.pageOutBatch(batch, 0) != Status::Ok)
                failed = true;
    });
    // Mismatches are counted and not asserted here. An ASSERT would leave the test with the worker
    // unjoined, and destroying a joinable thread ends the program.
    uint32_t mismatches = 0;
    for (int pass = 0; pass < 3; ++pass)
        for (uint32_t number = 0; number < total; ++number)
            if (readItem(manager, number) != itemBytes(number, 16))
                ++mismatches;
    worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(mismatches, 0u);
    // After the join no batch may have been passed over: each one has its stream, and the region
    // covers all their images.
    for (uint32_t batch = 0; batch < batches; ++batch)
        EXPECT_NE(manager.getBatch(batch)->getStream(), nullptr);
    for (uint32_t number = 0; number < total; ++number)
        ASSERT_EQ(readItem(manager, number), itemBytes(number, 16)) << number;
    uint32_t start = 0;
    uint32_t length = 0;
    m_files.getRegion(1, start, length);
    EXPECT_EQ(length, manager.getTotalImageSize(true));
}

// Paging out has two steps here. pageOutBatch writes the image, and markBatchPaged later frees the
// items and changes the counts. Between the two the batch is in the stream and in memory at once.
TEST_F(SRBatchManagerTest, TheWorkersPageOutIsCountedWhenTheEngineMarksIt)
{
    // A manager that keeps its batches in memory once paged out, as the
    // record managers do until the worker's page-out is marked.
    TestPointerManager manager(5, 10, 8, true);
    manager.setBatchFileManager(&m_files);
    for (uint32_t number = 0; number < 25; ++number)
        appendPointer(manager, itemBytes(number, 8));
    ASSERT_EQ(manager.getBatchCount(), 2);
    const uint32_t inMemory = manager.memoryInUse();
    // Pages out batch 1 while batch 0 stays in memory, so the batches need not go out in order.
    ASSERT_EQ(manager.pageOutBatch(1, 1), Status::Ok);
    EXPECT_NE(manager.getBatch(1)->getStream(), nullptr);
    EXPECT_TRUE(manager.getBatch(1)->hasItemsInMemory());
    // Neither the memory nor the number of paged batches has changed, although the image is
    // written.
    EXPECT_EQ(manager.memoryInUse(), inMemory);
    EXPECT_EQ(manager.getBatchesInStream(), 0);
    uint32_t start = 0;
    uint32_t length = 0;
    m_files.getRegion(5, start, length);
    // The region already grows with the writing. It holds the image of batch 1 alone, 18 + 10 * 10
    // = 118 bytes.
    EXPECT_EQ(length, manager.getBatchImageSize(1, true));
    EXPECT_EQ(length, 18u + 10 * (2 + 8));

    ASSERT_EQ(manager.markBatchPaged(1), Status::Ok);
    EXPECT_EQ(manager.getBatchesInStream(), 1);
    EXPECT_FALSE(manager.getBatch(1)->hasItemsInMemory());
    // A record held by pointer costs its bytes and the pointer, so ten records of 8 bytes give
    // back 160 bytes where pointers have 8.
    EXPECT_EQ(manager.memoryInUse(), inMemory - 10 * (8 + sizeof(uint8_t*)));
    for (uint32_t number = 0; number < 25; ++number)
        ASSERT_EQ(readItem(manager, number), itemBytes(number, 8)) << number;
    // There are two batches, 0 and 1. The 5 items left in the fill buffer are no batch yet, so
    // number 2 can be neither marked nor paged out.
    EXPECT_EQ(manager.markBatchPaged(2), SRStatus::OutOfRange);
    EXPECT_EQ(manager.pageOutBatch(2, 0), SRStatus::PagingFailed);
}

TEST_F(SRBatchManagerTest, CompressedLocationsGivenAfterTheHeadersAreUsed)
{
    TestBatchManager writer(1, 20, 4);
    writer.document.hasDocumentKey = true;
    writer.document.documentKey = managerKey();
    for (uint32_t number = 0; number < 30; ++number)
        appendBytes(writer, itemBytes(number, 4));
    // Cuts the 10 items left over into a second batch, so that all 30 are in batches and can be
    // compressed.
    ASSERT_EQ(writer.flushFillBuffer(), Status::Ok);
    auto saved = memoryFile();
    SRBatchHeaderCollection located;
    SRBatchHeaderCollection bare;
    SRZCompressor compressor;
    for (uint32_t batch = 0; batch < writer.getBatchCount(); ++batch) {
        auto header = std::make_unique<SRBatchHeader>();
        header->count = writer.getBatch(batch)->getCount();
        header->compressedOffset = saved->getLength();
        ASSERT_EQ(compressor.compressBatch(writer.getBatch(batch), saved.get(), header->compressedLength,
                      writer.document.documentKey.data()),
            Status::Ok);
        header->compressedStream = saved.get();
        // The bare header carries the count and nothing about where the image lies.
        auto without = std::make_unique<SRBatchHeader>();
        without->count = header->count;
        bare.push_back(std::move(without));
        located.push_back(std::move(header));
    }
    TestBatchManager reader(1, 20, 4);
    // Takes over the key with the document; without it the images would not inflate.
    reader.document = writer.document;
    reader.setBatchFileManager(&m_files);
    // The counts are enough to load and to number the items. Item 25 is found as item 5 of batch
    // 1, but its bytes cannot be fetched yet.
    ASSERT_EQ(reader.loadFromHeaders(bare), Status::Ok);
    EXPECT_TRUE(readItem(reader, 25).empty()) << "no compressed image known yet";
    // Adds stream, offset and length to the batches already loaded, matched by their order. The
    // earlier failed read does not stand in the way of the later ones.
    reader.setCompressedLocations(located);
    for (uint32_t number = 0; number < 30; ++number)
        ASSERT_EQ(readItem(reader, number), itemBytes(number, 4)) << number;
}

TEST_F(SRBatchManagerTest, TheManagersImagesReadOneAfterAnother)
{
    TestBatchManager manager(1, 10, 4);
    manager.setBatchFileManager(&m_files);
    std::vector<Bytes> firstItems;
    std::vector<Bytes> secondItems;
    // The first ten items fill batch 0, and the other five become a short batch 1 at the flush.
    for (uint32_t number = 0; number < 15; ++number) {
        appendBytes(manager, itemBytes(number, 4));
        (number < 10 ? firstItems : secondItems).push_back(itemBytes(number, 4));
    }
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    ASSERT_EQ(manager.pageOutAll(), Status::Ok);
    // The two images take 18 + 20 + 40 = 78 and 18 + 10 + 20 = 48 bytes, 126 together. Both carry
    // the capacity of 10, also the one with five items.
    const Bytes expected = concat({handImage(1, 10, 4, 10, {}, firstItems), handImage(1, 5, 4, 10, {}, secondItems)});
    // The cursor keeps the place between calls, so the same one has to be passed each time; a new
    // one would start again at the first image.
    SRZCompressorState cursor;
    Bytes read;
    Bytes piece(7);
    for (;;) {
        // Pieces of 7 bytes do not fit evenly into 78, so the change to the second image falls
        // inside a piece. The loop goes by the returned count and takes 0 as the end.
        const uint32_t got = manager.readImageBytes(piece.data(), 7, true, cursor);
        if (got == 0)
            break;
        read.insert(read.end(), piece.begin(), piece.begin() + got);
    }
    EXPECT_EQ(read, expected);
}

TEST_F(SRBatchManagerTest, MemoryIsLowWhenATestSaysSoOrTheSystemHasLittleLeft)
{
    // 1 and 0 force the answer whatever the system has. -1 takes the override away, and memory
    // then counts as low below 750000 bytes; exactly 750000 is not low.
    SetVirtualMemoryLowForTesting(1);
    EXPECT_TRUE(IsVirtualMemoryLow());
    SetVirtualMemoryLowForTesting(0);
    EXPECT_FALSE(IsVirtualMemoryLow());
    SetVirtualMemoryLowForTesting(-1);
    EXPECT_EQ(IsVirtualMemoryLow(), AvailableProcessMemory() < 750000);
    EXPECT_GT(AvailableProcessMemory(), 0u);
}

} // namespace
