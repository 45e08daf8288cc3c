// The compression worker of the saved records: closed batches queued by the
// engine's thread are written to their streams on the worker and finished
// by the engine; the producer is held back above two pending batches and
// 1 MB; failures of the worker reach the producer, and a worker that ends
// early never leaves it waiting.
#include "data/saved/SRSavedRecords.h"

#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRRecordStore.h"
#include "data/saved/SavedStatus.h"
#include "data/streams/DSTempStreamMgr.h"
#include "data/streams/RDTempStreamMgr.h"
#include "tests/data/saved/SavedTestSupport.h"
#include "tests/foundation/module/TestModule.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace savedtest;

namespace {

// Saved records over managers a test gives, whose worker can be held at a
// gate, made to fail one batch or to end by an exception.
class WorkerTestRecords : public SRSavedRecords {
public:
    // The gate is opened first, since a worker held there could never end. The worker is then
    // ended here and not left to the base class: by the time the base destructor runs, the gate's
    // lock and signal and the compressBatch override below no longer exist.
    ~WorkerTestRecords() override
    {
        openGate();
        resetCompression();
    }
    // An index that was not registered answers null, which is how the tests act out a missing
    // manager. The map holds plain pointers, so the managers stay owned by the test.
    SRBatchManager* getBatchManager(uint32_t managerIndex) override
    {
        const auto found = managers.find(managerIndex);
        return found == managers.end() ? nullptr : found->second;
    }
    // Opens the inherited finishing step to the tests. A key carries the manager index in its
    // upper 16 bits and the batch number in the lower ones: batch 1 of manager 2 is 2 << 16 | 1 =
    // 0x20001.
    uint32_t finishKey(uint32_t key) { return finishBatch(key, false); }

    // Holds only batches that reach the gate afterwards, so it has to be called before the batch
    // to be held is queued.
    void closeGate()
    {
        std::lock_guard<std::mutex> lock(gateLock);
        gateOpen = false;
    }
    // The flag changes under the lock, so a worker between testing it and falling asleep cannot
    // miss the signal. The signal is given after the lock is released, so the woken worker can
    // take it at once.
    void openGate()
    {
        {
            std::lock_guard<std::mutex> lock(gateLock);
            gateOpen = true;
        }
        gateSignal.notify_all();
    }

    // Filled by the test before it queues anything for that index.
    std::map<uint32_t, SRBatchManager*> managers;
    // Read on the worker, set before the first batch is queued.
    uint32_t failingKey = UINT32_MAX;
    // The status reported for failingKey. The UINT32_MAX defaults of both keys match no batch used
    // here, so nothing fails or throws unless a test asks for it.
    uint32_t failure = 0;
    uint32_t throwingKey = UINT32_MAX;
    // Counts the batches whose real compression returned, whatever its status. A batch that was
    // made to fail or to throw is not counted.
    std::atomic<uint32_t> compressed{0};
    // True while the worker stands at the closed gate. The batch it holds has then already left
    // the pending queue.
    std::atomic<bool> waitingAtGate{false};

protected:
    // Runs on the worker. The gate comes first, so that even a batch meant to fail or throw can be
    // held; the real compression follows only for the remaining keys.
    uint32_t compressBatch(uint32_t key, SRBatch& batch, bool& fresh) override
    {
        {
            std::unique_lock<std::mutex> lock(gateLock);
            waitingAtGate = !gateOpen;
            // The predicate lets the worker straight through an open gate and sends it back to
            // sleep after a spurious wakeup. The lock is given up at the end of this block, so the
            // gate can be moved while a batch is being compressed.
            gateSignal.wait(lock, [this] { return gateOpen; });
            waitingAtGate = false;
        }
        if (key == throwingKey)
            throw std::runtime_error("worker ends");
        if (key == failingKey)
            return ReportError(failure);
        const uint32_t status = SRSavedRecords::compressBatch(key, batch, fresh);
        // Raised after the base call, so a test that sees the count knows the work on that batch
        // is over.
        ++compressed;
        return status;
    }

private:
    std::mutex gateLock;
    std::condition_variable gateSignal;
    bool gateOpen = true;
};

// Each test builds its managers as locals over the fixture's file manager, so they are gone before
// the streams they write to.
class SRCompressionWorkerTest : public ::testing::Test {
protected:
    void SetUp() override { ClearCurrentError(); }

    // A record-like manager of `kind` with `batches` full batches of
    // `capacity` items of `itemSize` bytes, each batch keeping its items
    // until it is finished.
    std::unique_ptr<TestPointerManager> filledManager(uint32_t kind, uint32_t batches, uint32_t capacity,
        uint32_t itemSize)
    {
        auto manager = std::make_unique<TestPointerManager>(kind, capacity, itemSize, true);
        manager->setBatchFileManager(&m_files);
        // Item n lies in batch n / capacity and its bytes follow from n alone: with a capacity of
        // 100, item 237 is in batch 2. The tests can therefore recompute what they read back.
        for (uint32_t number = 0; number < batches * capacity; ++number)
            appendPointer(*manager, itemBytes(number, itemSize));
        // Expectations and not assertions, because a fatal assertion of the test library can only
        // stand in a function returning void.
        EXPECT_EQ(manager->flushFillBuffer(), Status::Ok);
        EXPECT_EQ(manager->getBatchCount(), batches);
        return manager;
    }

    // Tests the condition every millisecond and gives up after 20 seconds with false, so a hanging
    // worker fails a test instead of blocking it. The condition is read while the worker runs, so
    // it must use atomics or calls that lock.
    template <typename Condition>
    static bool waitUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    TestModule m_module;
    // The order of these members matters: each of the next two is built on the address of the one
    // before, and they are destroyed in reverse.
    RDTempStreamMgr m_documentStreams{nullptr};
    DSTempStreamMgr m_streams{&m_documentStreams};
    SRBatchFileManager m_files{&m_streams};
};

TEST_F(SRCompressionWorkerTest, QueuedBatchesAreWrittenFinishedAndReadBack)
{
    // Ten batches of 6,400 bytes come to 64,000 bytes in all, far below the size at which the
    // producer is held back.
    auto manager = filledManager(2, 10, 100, 64);
    WorkerTestRecords records;
    records.managers[2] = manager.get();
    EXPECT_FALSE(records.isWorkerRunning());
    for (uint32_t batch = 0; batch < 10; ++batch) {
        ASSERT_EQ(records.queueBatchForCompression(2, batch), Status::Ok) << batch;
        EXPECT_TRUE(records.isWorkerRunning());
        // May find nothing to finish yet, as the worker runs at its own pace; what is left over is
        // finished by the drain below.
        ASSERT_EQ(records.finishCompressedBatches(), Status::Ok);
    }
    ASSERT_EQ(records.drainCompressionQueues(), Status::Ok);
    EXPECT_FALSE(records.isWorkerRunning());
    EXPECT_EQ(records.getPendingCount(), 0u);
    EXPECT_EQ(records.getCompressedCount(), 0u);
    EXPECT_EQ(records.compressed.load(), 10u);
    EXPECT_EQ(manager->getBatchesInStream(), 10);
    // With the items gone from memory, the reads that follow have to come from the stream.
    for (uint32_t batch = 0; batch < 10; ++batch)
        EXPECT_FALSE(manager->getBatch(batch)->hasItemsInMemory()) << batch;
    for (uint32_t number = 0; number < 1000; ++number)
        ASSERT_EQ(readItem(*manager, number), itemBytes(number, 64)) << number;
    uint32_t start = 0;
    uint32_t length = 0;
    // The region of index 2 has to be exactly as long as the images of its batches, without gaps
    // or leftovers.
    m_files.getRegion(2, start, length);
    EXPECT_EQ(length, manager->getTotalImageSize(true));
}

struct ThrottleCase {
    uint32_t itemSize;
    bool throttled;
};

TEST_F(SRCompressionWorkerTest, ThreePendingBatchesOverAMegabyteHoldTheProducerBack)
{
    // 100 items of 4,000 bytes: batches of about 400 KB, three over 1 MB;
    // of 1,000 bytes three stay under it.
    const ThrottleCase cases[] = {{4000, true}, {1000, false}};
    for (const ThrottleCase& test : cases) {
        SCOPED_TRACE(test.itemSize);
        auto manager = filledManager(5, 4, 100, test.itemSize);
        WorkerTestRecords records;
        records.managers[5] = manager.get();
        records.closeGate();
        // The worker takes the first batch and is held with it.
        ASSERT_EQ(records.queueBatchForCompression(5, 0), Status::Ok);
        // Without this wait batch 0 might still be pending, and the count of two expected below
        // would be three.
        ASSERT_TRUE(waitUntil([&] { return records.waitingAtGate.load(); }));
        // Two pending batches never hold the producer, whatever their size.
        ASSERT_EQ(records.queueBatchForCompression(5, 1), Status::Ok);
        ASSERT_EQ(records.queueBatchForCompression(5, 2), Status::Ok);
        EXPECT_EQ(records.getThrottleCount(), 0u);
        EXPECT_EQ(records.getPendingCount(), 2u);
        // The batches are filled alike, so the size of batch 1 stands for both pending ones.
        EXPECT_EQ(records.getQueuedBytes(), 2ull * manager->getBatchImageSize(1, false));

        std::atomic<bool> sawRaised{false};
        // When the producer is held back, this thread blocks in the queueing call below, so the
        // gate has to be opened from another one. The raised priority tells the opener that the
        // producer is really waiting; in the other case it opens the gate at once.
        std::thread opener([&] {
            if (test.throttled) {
                (void)waitUntil([&] { return records.isWorkerPriorityRaised(); });
                sawRaised = records.isWorkerPriorityRaised();
            }
            // Outside the condition, so the producer is released even if the priority was never
            // raised and the wait ran out.
            records.openGate();
        });
        // Not an assertion: the opener is joined below in any case.
        EXPECT_EQ(records.queueBatchForCompression(5, 3), Status::Ok);
        if (test.throttled) {
            EXPECT_GT(records.getThrottleCount(), 0u);
            // The held call comes back only once the queue has shrunk from three batches to two or
            // fewer.
            EXPECT_LE(records.getPendingCount(), 2u);
        } else {
            EXPECT_EQ(records.getThrottleCount(), 0u);
        }
        // Joined before sawRaised is read and before records goes out of scope, as the opener uses
        // both. Destroying a thread that was not joined would end the program.
        opener.join();
        EXPECT_EQ(sawRaised.load(), test.throttled);
        ASSERT_EQ(records.drainCompressionQueues(), Status::Ok);
        EXPECT_FALSE(records.isWorkerPriorityRaised());
        EXPECT_EQ(manager->getBatchesInStream(), 4);
        // Steps of 37 give 11 samples from 0 to 370 and touch all four batches, such as 74, 148,
        // 259 and 333.
        for (uint32_t number = 0; number < 400; number += 37)
            ASSERT_EQ(readItem(*manager, number), itemBytes(number, test.itemSize)) << number;
    }
}

TEST_F(SRCompressionWorkerTest, IndicesWithoutAManagerAreNotSupported)
{
    auto manager = filledManager(2, 1, 10, 8);
    WorkerTestRecords records;
    records.managers[2] = manager.get();
    // Only index 2 is registered, so each of these gets a null manager. Queueing and finishing
    // have to refuse it alike.
    for (const uint32_t index : {0u, 4u, 7u, 100u}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(records.queueBatchForCompression(index, 0), Status::NotSupported);
        EXPECT_EQ(records.finishKey(index << 16), Status::NotSupported);
    }
    // A batch the manager does not have.
    EXPECT_EQ(records.queueBatchForCompression(2, 1), Status::NotSupported);
    EXPECT_EQ(records.finishKey(2u << 16 | 1), Status::NotSupported);
    // The refusals come before a worker is started, so a wrong index costs no thread.
    EXPECT_FALSE(records.isWorkerRunning());
    // Stopping and draining without a worker do nothing.
    records.stopCompressionThread();
    EXPECT_EQ(records.drainCompressionQueues(), Status::Ok);
    EXPECT_EQ(manager->getBatchesInStream(), 0);
}

TEST_F(SRCompressionWorkerTest, AManagerWithoutItsStreamIsRefusedBeforeTheWorkerStarts)
{
    // Built by hand because filledManager would attach the file manager. The batch is full and
    // closed, so the missing stream is the only reason left to refuse it.
    TestPointerManager manager(2, 10, 8, true);
    for (uint32_t number = 0; number < 10; ++number)
        appendPointer(manager, itemBytes(number, 8));
    ASSERT_EQ(manager.flushFillBuffer(), Status::Ok);
    WorkerTestRecords records;
    records.managers[2] = &manager;
    EXPECT_EQ(records.queueBatchForCompression(2, 0), SRStatus::NoStream);
    EXPECT_FALSE(records.isWorkerRunning());
}

// The call through which the producer learns of a failure on the worker.
enum class Answerer { Drain, Finish, Throttle };

TEST_F(SRCompressionWorkerTest, AFailureOnTheWorkerFailsThePassWithItsStatus)
{
    for (const Answerer answerer : {Answerer::Drain, Answerer::Finish, Answerer::Throttle}) {
        SCOPED_TRACE(static_cast<int>(answerer));
        // Three batches are queued in the loop; the fourth is kept for the Throttle case, which
        // needs one more batch to queue.
        auto manager = filledManager(2, 4, 100, 4000);
        WorkerTestRecords records;
        records.managers[2] = manager.get();
        // Batch 1 fails between two good ones, which shows that the worker goes on after a
        // failure.
        records.failingKey = 2u << 16 | 1;
        records.failure = SRStatus::PagingFailed;
        uint32_t answered = Status::Ok;
        for (uint32_t batch = 0; batch < 3 && answered == Status::Ok; ++batch)
            answered = records.queueBatchForCompression(2, batch);
        // Batches 0 and 2 make up the two. Batch 2 comes after batch 1 in the queue, so the
        // failure has already happened when the count is reached.
        ASSERT_TRUE(waitUntil([&] { return records.compressed.load() == 2; }));
        // The last queueing may have answered it already, when the worker
        // was quick.
        switch (answered == Status::Ok ? answerer : Answerer::Throttle) {
        case Answerer::Drain:
            // The drain has to report the failure even though the other batches were written.
            answered = records.drainCompressionQueues();
            break;
        case Answerer::Finish:
            answered = records.finishCompressedBatches();
            break;
        case Answerer::Throttle:
            // The next queued batch answers it, however short the queue.
            if (answered == Status::Ok)
                answered = records.queueBatchForCompression(2, 3);
            else
                EXPECT_EQ(records.queueBatchForCompression(2, 3), Status::Ok);
            break;
        }
        // Whichever call answered, it has to pass on the worker's own status and not a general
        // one.
        EXPECT_EQ(answered, SRStatus::PagingFailed);
        // Answered once; the batch that failed keeps its items.
        EXPECT_EQ(records.drainCompressionQueues(), Status::Ok);
        EXPECT_TRUE(manager->getBatch(1)->hasItemsInMemory());
        EXPECT_FALSE(manager->getBatch(0)->hasItemsInMemory());
        // Items 100 to 199 are read from the memory batch 1 still holds, the others from the
        // stream, so the failure loses no data.
        for (uint32_t number = 0; number < 300; number += 11)
            ASSERT_EQ(readItem(*manager, number), itemBytes(number, 4000)) << number;
    }
}

TEST_F(SRCompressionWorkerTest, AWorkerThatEndsEarlyMakesTheDrainAnswerAtOnce)
{
    auto manager = filledManager(3, 3, 10, 8);
    WorkerTestRecords records;
    records.managers[3] = manager.get();
    // The very first batch throws, so the worker ends with batches 1 and 2 still queued.
    records.throwingKey = 3u << 16 | 0;
    // Batches of 80 bytes stay far below the limit, so none of the three calls is held back, even
    // if the worker has already ended.
    ASSERT_EQ(records.queueBatchForCompression(3, 0), Status::Ok);
    ASSERT_EQ(records.queueBatchForCompression(3, 1), Status::Ok);
    ASSERT_EQ(records.queueBatchForCompression(3, 2), Status::Ok);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(records.drainCompressionQueues(), Status::NotSupported);
    // The bound tells an immediate answer from a wait for batches that no worker will ever take.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    // Batches 1 and 2 were never taken. Batch 0 had left the queue before the throw and is not
    // counted.
    EXPECT_EQ(records.getPendingCount(), 2u);
    // Stopping has to work on a worker that has already ended by itself.
    records.stopCompressionThread();
    EXPECT_FALSE(records.isWorkerRunning());
}

TEST_F(SRCompressionWorkerTest, TheRecordStoreHandsItsClosedBatchesToTheWorker)
{
    // 2,500 records of 1,000 bytes fill batches of 524 records, about
    // 512 KB each, so that the producer is held back now and then.
    // The saved records go first, their worker stopped before the store.
    std::unique_ptr<SRRecordStore> owned;
    WorkerTestRecords records;
    // The store needs the address of records and can only be built now, while its owner was
    // declared earlier so that it is destroyed later.
    owned = std::make_unique<SRRecordStore>(&records, &m_files, 1000, 16);
    SRRecordStore& store = *owned;
    // Registered before the first record is added, because a batch closed without its manager in
    // the map would be refused.
    records.managers[SRSavedRecords::DatabaseRecordManager] = store.getDatabaseManager();
    records.managers[SRSavedRecords::FormulaRecordManager] = store.getFormulaManager();
    constexpr uint32_t total = 2500;
    for (uint32_t number = 0; number < total; ++number) {
        // Called before each record, as the producing thread has to finish what the worker has
        // written while the pass goes on.
        ASSERT_EQ(records.finishCompressedBatches(), Status::Ok);
        Bytes database = itemBytes(number, 1000);
        database[999] &= 0x7F;
        // The offset of 7000 keeps the formula parts apart from the database parts, whose numbers
        // end at 2499, so a mix-up of the two would show.
        Bytes formula = itemBytes(number + 7000, 16);
        formula[15] &= 0x7F;
        SRRecordParts parts;
        parts.database = database.data();
        parts.formula = formula.data();
        ASSERT_EQ(store.addRecord(parts, false), Status::Ok) << number;
    }
    // Closes the last, partly filled batch: 2,500 records are four batches of 524 and one of 404.
    // The drain has to come after it to include that batch.
    ASSERT_EQ(store.finishFirstPass(), Status::Ok);
    ASSERT_EQ(records.drainCompressionQueues(), Status::Ok);
    // Each batch of records goes to the worker twice, once for the database part and once for the
    // formula part.
    EXPECT_EQ(records.compressed.load(), 2u * store.getBatchCount());
    EXPECT_EQ(store.getDatabaseManager()->getBatchesInStream(), store.getBatchCount());
    EXPECT_EQ(store.getFormulaManager()->getBatchesInStream(), store.getBatchCount());
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    for (uint32_t number = 0; number < total; ++number) {
        bool available = false;
        ASSERT_EQ(store.readRecordParts(number, database, formula, available), Status::Ok) << number;
        ASSERT_TRUE(available);
        Bytes expected = itemBytes(number, 1000);
        expected[999] &= 0x7F;
        // Only the first 1,000 bytes are compared, so the part may come back longer than it was
        // added, but never shorter.
        ASSERT_EQ(Bytes(database.begin(), database.begin() + 1000), expected) << number;
        expected = itemBytes(number + 7000, 16);
        expected[15] &= 0x7F;
        ASSERT_EQ(Bytes(formula.begin(), formula.begin() + 16), expected) << number;
    }
}

// Indexes that note each batch they are fed: its kind, number, record
// count, first record and thread, and whether it still held its items.
class NotingIndexes : public SRSavedRecordsIndexes {
public:
    struct Seen {
        uint32_t kind;
        uint16_t batch;
        uint32_t count;
        Bytes first;
        bool inMemory;
        std::thread::id thread;
    };
    // Runs on the worker. The first record is copied, since its address need not outlast the
    // paging out of the batch. If it cannot be read, the copy stays empty and the comparison in
    // the test fails.
    void indexClosedBatch(uint32_t kind, SRBatch& batch) override
    {
        uint8_t* address = nullptr;
        Bytes first;
        if (batch.readItemAddress(address, 0) == Status::Ok && address)
            first.assign(address, address + batch.getItemSize());
        // Taken only for the entry itself, as the test's thread reads the list through seen() at
        // the same time.
        std::lock_guard<std::mutex> lock(m_lock);
        m_seen.push_back({kind, batch.getBatchNumber(), batch.getCount(), first, batch.hasItemsInMemory(),
            std::this_thread::get_id()});
    }
    [[nodiscard]] uint32_t store(CSRecordArchive&, const SRPermanentStreams&) override { return Status::Ok; }
    [[nodiscard]] uint32_t load(CSRecordArchive&, const SRPermanentStreams&) override { return Status::Ok; }
    // Returns a copy, so the test can look through it while the worker adds further entries.
    std::vector<Seen> seen()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_seen;
    }

private:
    std::mutex m_lock;
    std::vector<Seen> m_seen;
};

TEST_F(SRCompressionWorkerTest, TheIndexesAreFedEachBatchOnTheWorkerAsItClosesBeforeItIsPagedOut)
{
    // 2,500 records of 1,000 bytes: batches of 524 records, the fifth
    // closed by the end of the pass.
    WorkerTestRecords records;
    auto store = std::make_unique<SRRecordStore>(&records, &m_files, 1000, 16);
    records.managers[SRSavedRecords::DatabaseRecordManager] = store->getDatabaseManager();
    records.managers[SRSavedRecords::FormulaRecordManager] = store->getFormulaManager();
    NotingIndexes indexes;
    // Set before the first record, so that no batch can close unseen.
    records.setIndexes(&indexes);
    constexpr uint32_t total = 2500;
    const auto databaseRecord = [](uint32_t number) {
        Bytes bytes = itemBytes(number, 1000);
        bytes[999] &= 0x7F;
        return bytes;
    };
    for (uint32_t number = 0; number < total; ++number) {
        ASSERT_EQ(records.finishCompressedBatches(), Status::Ok);
        Bytes database = databaseRecord(number);
        Bytes formula = itemBytes(number + 7000, 16);
        formula[15] &= 0x7F;
        SRRecordParts parts;
        parts.database = database.data();
        parts.formula = formula.data();
        ASSERT_EQ(store->addRecord(parts, false), Status::Ok) << number;
    }
    // The four full batches of each part reach the indexes while the pass
    // still reads.
    ASSERT_TRUE(waitUntil([&] { return indexes.seen().size() >= 8; }));
    // Closes the fifth batch with its 404 records, which brings the entries from eight to ten.
    ASSERT_EQ(store->finishFirstPass(), Status::Ok);
    ASSERT_EQ(records.drainCompressionQueues(), Status::Ok);
    const uint32_t batches = store->getBatchCount();
    ASSERT_EQ(batches, 5u);
    const std::vector<NotingIndexes::Seen> seen = indexes.seen();
    ASSERT_EQ(seen.size(), 2u * batches);
    std::map<uint32_t, std::vector<uint16_t>> numbers;
    uint32_t databaseRecords = 0;
    for (const NotingIndexes::Seen& one : seen) {
        EXPECT_TRUE(one.inMemory);
        // The indexing must not run on the thread that adds the records.
        EXPECT_NE(one.thread, std::this_thread::get_id());
        numbers[one.kind].push_back(one.batch);
        if (one.kind == SRSavedRecords::DatabaseRecordManager) {
            // Batch b starts at record b * 524, so batch 3 starts at 1572. This also proves that
            // the items were still readable when the indexes got them.
            EXPECT_EQ(one.first, databaseRecord(one.batch * 524u)) << one.batch;
            databaseRecords += one.count;
        }
    }
    // 4 * 524 + 404 = 2,500: no record is missed or fed twice.
    EXPECT_EQ(databaseRecords, total);
    // Within one kind the batches have to arrive once each and in order. How the two kinds
    // interleave is left open.
    for (const uint32_t kind : {SRSavedRecords::DatabaseRecordManager, SRSavedRecords::FormulaRecordManager})
        EXPECT_EQ(numbers[kind], (std::vector<uint16_t>{0, 1, 2, 3, 4})) << kind;
    // Without indexes set, a later batch goes unseen.
    records.setIndexes(nullptr);
    // 600 records are more than one batch holds, so at least one more batch has to close, wherever
    // the last one ended.
    for (uint32_t number = total; number < total + 600; ++number) {
        Bytes database = databaseRecord(number);
        Bytes formula = itemBytes(number + 7000, 16);
        formula[15] &= 0x7F;
        SRRecordParts parts;
        parts.database = database.data();
        parts.formula = formula.data();
        ASSERT_EQ(store->addRecord(parts, false), Status::Ok) << number;
    }
    // Queueing goes on after a drain has stopped the worker, so this second part also runs on a
    // worker started anew.
    ASSERT_EQ(store->finishFirstPass(), Status::Ok);
    ASSERT_EQ(records.drainCompressionQueues(), Status::Ok);
    EXPECT_GT(store->getBatchCount(), batches);
    EXPECT_EQ(indexes.seen().size(), 2u * batches);
}

// The batch waited for, the status the wait has to give, and whether the batch still holds its
// items afterwards.
struct QueuedKeyCase {
    const char* where;
    uint32_t batch;
    uint32_t answer;
    bool keepsItems;
};

TEST_F(SRCompressionWorkerTest, AReaderWaitsForEveryBatchStillQueuedAndForNoOther)
{
    // The worker ends on batch 0, in flight; batch 1 stays pending for good;
    // batch 2 was never queued. Batch 3, queued on a second worker, is
    // written there and waits only to be finished.
    const QueuedKeyCase cases[] = {
        {"in flight", 0, Status::NotSupported, true},
        {"pending", 1, Status::NotSupported, true},
        {"never queued", 2, Status::Ok, true},
        {"written, not finished", 3, Status::Ok, false},
    };
    for (const QueuedKeyCase& test : cases) {
        SCOPED_TRACE(test.where);
        auto manager = filledManager(3, 4, 10, 8);
        WorkerTestRecords records;
        records.managers[3] = manager.get();
        records.throwingKey = 3u << 16 | 0;
        if (test.batch == 3) {
            // This case needs a worker that survives, so the throwing key goes back to the value
            // no batch has.
            records.throwingKey = UINT32_MAX;
            ASSERT_EQ(records.queueBatchForCompression(3, 3), Status::Ok);
            // The batch is now written but not finished, so the wait below has to do the finishing
            // itself.
            ASSERT_TRUE(waitUntil([&] { return records.getCompressedCount() == 1; }));
        } else {
            ASSERT_EQ(records.queueBatchForCompression(3, 0), Status::Ok);
            ASSERT_EQ(records.queueBatchForCompression(3, 1), Status::Ok);
        }
        // For batches 0 and 1 the worker has ended or is about to, so the wait has to give up with
        // a failure instead of blocking. Batch 2 is answered at once, although the other two will
        // never be done.
        EXPECT_EQ(records.waitForBatch(3, test.batch), test.answer);
        EXPECT_EQ(manager->getBatch(test.batch)->hasItemsInMemory(), test.keepsItems);
        // The items stay readable in every case, from memory or from the stream; for batch 2 these
        // are the items 20 to 29.
        for (uint32_t number = test.batch * 10; number < test.batch * 10 + 10; ++number)
            ASSERT_EQ(readItem(*manager, number), itemBytes(number, 8)) << number;
        // The failed waits may leave an error behind, which must not reach the next case.
        ClearCurrentError();
    }
}

} // namespace
