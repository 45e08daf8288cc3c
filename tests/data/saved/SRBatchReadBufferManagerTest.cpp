// The read buffers of a batch manager: their sizes in stored and in sorted
// reading, the list of the most recently read under its count and byte
// limits, and buffers made afresh when their batch is not the one they
// were made for.
#include "data/saved/SRBatchReadBufferManager.h"

#include "data/saved/SRBatchReadBuffer.h"
#include "data/saved/SavedStatus.h"
#include "tests/data/saved/SavedTestSupport.h"

using namespace savedtest;

namespace {

// Holds the stream the batches are paged out to and the helpers the tests share. A test pages its
// items out, reads some back with readOne, and then checks which batches stand in the recent list
// and how many bytes their buffers take.
class SRBatchReadBufferManagerTest : public ::testing::Test {
protected:
    // The current error is reached through free functions and not through the fixture, so one left
    // by an earlier test would still stand here.
    void SetUp() override { ClearCurrentError(); }

    // `batches` batches of `perBatch` items of `itemSize` bytes, paged out
    // to the test's stream.
    std::unique_ptr<TestBatchManager> pagedManager(uint32_t batches, uint32_t perBatch, uint32_t itemSize)
    {
        auto manager = std::make_unique<TestBatchManager>(1, perBatch, itemSize);
        manager->setStream(m_stream.get());
        for (uint32_t number = 0; number < batches * perBatch; ++number)
            appendBytes(*manager, itemBytes(number, itemSize));
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a helper that returns a
        // manager cannot do. The stream has to be set before this call, since the batches are
        // written to it.
        EXPECT_EQ(manager->spillAll(), Status::Ok);
        EXPECT_EQ(manager->getBatchCount(), batches);
        return manager;
    }

    // The batch numbers of the listed buffers, the oldest first.
    static std::vector<uint32_t> recentBatches(const SRBatchReadBufferManager& buffers)
    {
        // getRecent(0) is the buffer that gives way next; the highest index is the one read last.
        std::vector<uint32_t> numbers;
        for (uint32_t index = 0; index < buffers.getRecentCount(); ++index)
            numbers.push_back(buffers.getRecent(index)->getBatchNumber());
        return numbers;
    }

    // Reads by the manager's running item number, so with 10 items per batch number 15 is item 5
    // of batch 1. The expected bytes come from the same number, which holds only for managers
    // filled from 0 upwards, as pagedManager does.
    static void readOne(SRBatchManager& manager, uint32_t number)
    {
        const Bytes got = readItem(manager, number);
        EXPECT_EQ(got, itemBytes(number, manager.getItemSize())) << "item " << number;
    }

    // The managers keep only the raw pointer. As a fixture member the stream outlives the managers
    // local to a test body.
    std::unique_ptr<CSMemFile> m_stream = memoryFile();
};

TEST_F(SRBatchReadBufferManagerTest, BufferSizesFollowTheReadingOrderAndTheBatchCount)
{
    struct Case {
        const char* name;
        uint32_t batches;
        uint32_t itemSize;
        bool inOrder;
        bool single;
        // The bytes a buffer is given before they become items.
        uint32_t bytes;
    };
    // The size is one megabyte shared among the batches, at most a hundred, raised to five items
    // and then capped at 262144 bytes. Twenty batches of 100000-byte items: 1048576 / 20 is 52428,
    // raised to 500000, capped at 262144. A hundred batches of 4000-byte items: 10485 is raised to
    // 20000.
    const Case cases[] = {
        {"ten batches in sorted order share one megabyte", 10, 1000, false, false, 104857},
        {"large records: five records' worth, then the sequential cap", 20, 100000, false, false, 262144},
        {"stored order: one sequential window", 10, 1000, true, false, 262144},
        {"more batches than buffers: shared among the hundred", 150, 8, false, false, 10485},
        {"one buffer alone: the whole megabyte, capped", 10, 1000, false, true, 262144},
        {"small buffers are raised to five items", 100, 4000, false, false, 20000},
        {"no batch yet in sorted order: the five-item floor", 0, 1000, false, false, 5000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // One item per batch, so appending as many items as the case has batches gives exactly
        // that batch count.
        TestBatchManager manager(1, 1, test.itemSize);
        manager.setSingleReadBuffer(test.single);
        manager.setInReadingOrder(test.inOrder);
        for (uint32_t number = 0; number < test.batches; ++number)
            appendBytes(manager, itemBytes(number, test.itemSize));
        // The last item may still sit in the fill buffer, where it does not count as a batch yet.
        // With no items at all the flush still answers Ok.
        ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
        ASSERT_EQ(manager.getBatchCount(), test.batches);
        SRBatchReadBufferManager buffers(&manager);
        EXPECT_EQ(buffers.getMaxBuffers(), test.single ? 1u : 100u);
        // The result is a number of whole items, not bytes: 104857 bytes for items of 1000 give
        // 104.
        EXPECT_EQ(buffers.computeBufferSize(), test.bytes / test.itemSize);
    }
}

TEST_F(SRBatchReadBufferManagerTest, TwoRecordsOfAHundredThousandBytesFillOneBuffer)
{
    // A batch of 400000 bytes is larger than a buffer may be. The third of a megabyte, 349525, is
    // raised to five items, 500000, and capped at 262144, which holds two whole items: 200000
    // bytes.
    auto manager = pagedManager(3, 4, 100000);
    ASSERT_NE(manager, nullptr);
    readOne(*manager, 5);
    SRBatchReadBufferManager* buffers = manager->getReadBufferManager();
    ASSERT_EQ(buffers->getRecentCount(), 1u);
    EXPECT_EQ(buffers->getRecent(0)->getBufferSize(), 200000u);
    EXPECT_EQ(buffers->getRecentBytes(), 200000u);
    // Items 4 to 7 all belong to batch 1. Two of them fit at a time, so reading 5, 6 and 4 has to
    // refill the buffer, yet the batch stays listed once.
    readOne(*manager, 6);
    readOne(*manager, 4);
    EXPECT_EQ(recentBatches(*buffers), std::vector<uint32_t>{1});
}

TEST_F(SRBatchReadBufferManagerTest, ItemsWithoutBytesGetNoBufferSize)
{
    // Without a manager there is no item size to go by: the limit falls to one buffer and the
    // computed size is 0.
    SRBatchReadBufferManager lone(nullptr);
    EXPECT_EQ(lone.getMaxBuffers(), 1u);
    EXPECT_EQ(lone.computeBufferSize(), 0u);
}

TEST_F(SRBatchReadBufferManagerTest, AReadBatchBecomesTheNewestAndTheNewestStaysPut)
{
    auto manager = pagedManager(4, 10, 16);
    SRBatchReadBufferManager* buffers = manager->getReadBufferManager();
    readOne(*manager, 0);
    readOne(*manager, 15);
    readOne(*manager, 25);
    EXPECT_EQ(recentBatches(*buffers), (std::vector<uint32_t>{0, 1, 2}));
    const uint32_t bytes = buffers->getRecentBytes();
    // A quarter of a megabyte would hold 16384 items of 16 bytes, but each buffer takes only the
    // 160 bytes of its batch.
    EXPECT_EQ(bytes, 3u * 10 * 16) << "a batch of 10 items needs no more than its items";

    // Item 3 is in batch 0, the oldest listed; reading it moves that batch to the end without
    // counting its bytes a second time.
    readOne(*manager, 3);
    EXPECT_EQ(recentBatches(*buffers), (std::vector<uint32_t>{1, 2, 0}));
    // The newest read again: nothing moves, nothing is added.
    readOne(*manager, 7);
    EXPECT_EQ(recentBatches(*buffers), (std::vector<uint32_t>{1, 2, 0}));
    EXPECT_EQ(buffers->getRecentBytes(), bytes);
    // A middle one goes to the newest end, the later ones move down.
    readOne(*manager, 12);
    EXPECT_EQ(recentBatches(*buffers), (std::vector<uint32_t>{2, 0, 1}));
    EXPECT_EQ(buffers->getRecentBytes(), bytes);
}

TEST_F(SRBatchReadBufferManagerTest, TheOldestGiveWayAtAHundredBuffers)
{
    // Buffers of two 8-byte items come to 1600 bytes for a hundred, far below the byte limit, so
    // it is the count that pushes the oldest out here.
    auto manager = pagedManager(103, 2, 8);
    SRBatchReadBufferManager* buffers = manager->getReadBufferManager();
    for (uint32_t batch = 0; batch < 103; ++batch)
        readOne(*manager, 2 * batch + 1);
    ASSERT_EQ(buffers->getRecentCount(), 100u);
    // 103 batches were read and a hundred may stay, so 0, 1 and 2 have gone and 3 is now the
    // oldest.
    EXPECT_EQ(buffers->getRecent(0)->getBatchNumber(), 3u);
    EXPECT_EQ(buffers->getRecent(99)->getBatchNumber(), 102u);
    EXPECT_EQ(buffers->getRecentBytes(), 100u * 16);
    for (uint32_t batch = 0; batch < 3; ++batch) {
        // Giving way frees a buffer's memory but keeps the buffer object, which is why it can
        // still be asked for here.
        ASSERT_NE(buffers->getBuffer(batch), nullptr);
        EXPECT_FALSE(buffers->getBuffer(batch)->hasOwnBuffer()) << "batch " << batch << " gave its memory up";
    }
    // A released one is read again: it is listed anew, the oldest goes.
    readOne(*manager, 0);
    EXPECT_EQ(buffers->getRecentCount(), 100u);
    EXPECT_EQ(buffers->getRecent(99)->getBatchNumber(), 0u);
    EXPECT_EQ(buffers->getRecent(0)->getBatchNumber(), 4u);
}

TEST_F(SRBatchReadBufferManagerTest, TheOldestGiveWayAtOneMegabyte)
{
    // Stored order: 256 KB windows, so that the fifth does not fit.
    auto manager = pagedManager(5, 300, 1000);
    // Set before the first read, as the order decides the buffer size. In sorted order five
    // batches would get 209 items each, 1045000 bytes together, and none would have to give way.
    manager->setInReadingOrder(true);
    SRBatchReadBufferManager* buffers = manager->getReadBufferManager();
    for (uint32_t batch = 0; batch < 4; ++batch)
        readOne(*manager, 300 * batch);
    // 262144 bytes hold 262 whole items of 1000. Four such windows take 1048000 of the 1048576
    // bytes, leaving 576, so a fifth fits only once the oldest has gone.
    EXPECT_EQ(buffers->getRecentBytes(), 4u * 262000);
    readOne(*manager, 4 * 300 + 299);
    EXPECT_EQ(recentBatches(*buffers), (std::vector<uint32_t>{1, 2, 3, 4}));
    EXPECT_LE(buffers->getRecentBytes(), SRBatchReadBufferManager::TotalBytes);
    EXPECT_EQ(buffers->getRecentBytes(), 4u * 262000);
    EXPECT_FALSE(buffers->getBuffer(0)->hasOwnBuffer());
    // Every item still reads back right through the shifting windows.
    for (uint32_t number = 0; number < 1500; number += 37)
        readOne(*manager, number);
}

TEST_F(SRBatchReadBufferManagerTest, OneBufferAloneForAManagerOfOneReadBuffer)
{
    auto manager = pagedManager(3, 10, 16);
    // Set before the buffer manager is fetched and before the first read, so that the limit of one
    // holds from the start.
    manager->setSingleReadBuffer(true);
    SRBatchReadBufferManager* buffers = manager->getReadBufferManager();
    readOne(*manager, 2);
    // Item 22 is in batch 2, and its buffer takes the only place from batch 0. Reading item 3
    // afterwards turns that round.
    readOne(*manager, 22);
    EXPECT_EQ(recentBatches(*buffers), std::vector<uint32_t>{2});
    EXPECT_FALSE(buffers->getBuffer(0)->hasOwnBuffer());
    readOne(*manager, 3);
    EXPECT_EQ(recentBatches(*buffers), std::vector<uint32_t>{0});
}

TEST_F(SRBatchReadBufferManagerTest, ReleasingTheOldestOfNoneAnswersNotSupported)
{
    auto manager = pagedManager(2, 10, 16);
    SRBatchReadBufferManager* buffers = manager->getReadBufferManager();
    // With an empty list there is nothing to release; the call answers a status and leaves the
    // byte count at 0 instead of counting below it.
    EXPECT_EQ(buffers->releaseOldestBuffer(), Status::NotSupported);
    EXPECT_EQ(buffers->getRecentBytes(), 0u);
    readOne(*manager, 1);
    readOne(*manager, 11);
    ASSERT_EQ(buffers->releaseOldestBuffer(), Status::Ok);
    EXPECT_EQ(recentBatches(*buffers), std::vector<uint32_t>{1});
    EXPECT_EQ(buffers->getRecentBytes(), 160u);
    // Empties the list and frees the memory, but the buffer objects stay, so batch 1 can be asked
    // for below and filled again by a later read.
    buffers->releaseAllBuffers();
    EXPECT_EQ(buffers->getRecentCount(), 0u);
    EXPECT_EQ(buffers->getRecentBytes(), 0u);
    EXPECT_FALSE(buffers->getBuffer(1)->hasOwnBuffer());
    EXPECT_EQ(buffers->releaseOldestBuffer(), Status::NotSupported);
    // Released buffers fill again on the next read.
    readOne(*manager, 12);
    EXPECT_EQ(recentBatches(*buffers), std::vector<uint32_t>{1});
}

TEST_F(SRBatchReadBufferManagerTest, ABufferOfAnotherBatchOfTheSameNumberIsMadeAfresh)
{
    // Both managers have a batch 1 of the same shape, but the items and the streams differ: item 4
    // of batch 1 is number 14 in the first and 114 in the second.
    auto first = pagedManager(2, 10, 16);
    auto otherStream = memoryFile();
    TestBatchManager second(1, 10, 16);
    second.setStream(otherStream.get());
    for (uint32_t number = 100; number < 120; ++number)
        appendBytes(second, itemBytes(number, 16));
    ASSERT_EQ(second.spillAll(), Status::Ok);
    // One reader's buffers serve batch 1 of either manager in turn.
    SRBatchReadBufferManager buffers(first.get());
    Bytes item(16);
    ASSERT_EQ(first->getBatch(1)->getItem(item.data(), &buffers, 4, false), Status::Ok);
    EXPECT_EQ(item, itemBytes(14, 16));
    // The buffer held under number 1 still has the first manager's items. Going by the batch
    // number alone would give back item 14.
    ASSERT_EQ(second.getBatch(1)->getItem(item.data(), &buffers, 4, false), Status::Ok);
    EXPECT_EQ(item, itemBytes(114, 16));
    EXPECT_EQ(buffers.getBuffer(1)->getStream(), otherStream.get());
    EXPECT_EQ(recentBatches(buffers), std::vector<uint32_t>{1});
    // 160 and not 320: the replaced buffer's bytes leave the sum when the new one is listed.
    EXPECT_EQ(buffers.getRecentBytes(), 160u);
}

} // namespace
