#pragma once
// The saved records of a data source, as far as its batches need them:
// whether records read back must be converted, the conversion, and the
// compression worker that pages closed batches out beside the reading.
//
// The worker: the engine's thread (the producer) queues each closed batch
// under a key managerIndex << 16 | batchNumber; one worker thread per
// saved-records object, started by the first queued batch, writes the
// batch's image to its manager's stream and moves the key to a second
// queue, from which the producer finishes the batch (the manager counts
// it as paged and the batch lets its items go). The producer is held back
// while more than two batches holding more than 1 MB wait.
#include "foundation/object/CSObject.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class SRBatch;
class SRBatchManager;
class SRMemos;

class SRSavedRecords : public CSObject {
    DECLARE_DYNAMIC(SRSavedRecords)
public:
    // The record kinds handed to the converter: 1 for records of database
    // batches (manager kind 2), 2 for the others.
    static constexpr uint32_t DatabaseRecordKind = 1;
    static constexpr uint32_t FormulaRecordKind = 2;

    // The batch managers by index, which is also their kind: 1 the record
    // index, 2 database records, 3 database memo batches, 5 formula
    // records, 6 formula memo batches.
    static constexpr uint32_t IndexManager = 1;
    static constexpr uint32_t DatabaseRecordManager = 2;
    static constexpr uint32_t DatabaseMemoManager = 3;
    static constexpr uint32_t FormulaRecordManager = 5;
    static constexpr uint32_t FormulaMemoManager = 6;

    // The producer is held back while more than this many batches wait...
    static constexpr uint32_t ThrottlePendingBatches = 2;
    // ...and together hold more than this many bytes.
    static constexpr uint64_t ThrottlePendingBytes = 0x100000;
    // The worker looks at its queue at least this often without a signal.
    static constexpr uint32_t WorkerPollMilliseconds = 200;
    // The producer waits for the worker in steps of this.
    static constexpr uint32_t ProducerWaitMilliseconds = 20;

    ~SRSavedRecords() override;
    SRSavedRecords(const SRSavedRecords&) = delete;
    SRSavedRecords& operator=(const SRSavedRecords&) = delete;

    // Whether records of `recordKind` read back are used as they are stored;
    // by default they are.
    virtual bool storesUnconverted(uint32_t recordKind) const;
    // Turns a record read back (`size` bytes) into the current form in
    // place; by default nothing to do.
    [[nodiscard]] virtual uint32_t convertRecord(uint8_t* record, uint32_t size, uint32_t recordKind);
    // Hands closed batch `batchNumber` of the manager of index `kind` to the
    // worker, starting it when none runs, then holds the producer back
    // while the worker is behind. 14596 for an index without a manager or
    // a missing batch, the stream's status when the manager has none,
    // 14594 when the worker cannot start; a compression failure of the
    // worker not yet answered.
    [[nodiscard]] virtual uint32_t queueBatchForCompression(uint32_t kind, uint32_t batchNumber);
    // Places the memo data of batch `batchNumber` of `memos`, loaded from
    // saved data, in its data stream (SRMemos::placeBatchData); by default
    // there is none to place: 14596.
    [[nodiscard]] virtual uint32_t placeMemoBatchData(SRMemos& memos, uint32_t batchNumber);

    // The manager of an index (see above); none by default.
    virtual SRBatchManager* getBatchManager(uint32_t managerIndex);

    // Finishes the batches the worker has compressed so far, without
    // waiting: the first failure, else a compression failure not yet
    // answered.
    [[nodiscard]] uint32_t finishCompressedBatches();
    // Waits until every queued batch is compressed, stops the worker and
    // finishes every compressed batch. A worker that has ended with batches
    // still queued gives 14596 at once; a compression failure of the worker
    // is answered after the rest is finished.
    [[nodiscard]] uint32_t drainCompressionQueues();
    // Stops the worker and waits for it; nothing when none runs.
    void stopCompressionThread();
    // The uncompressed sizes of the batches waiting for the worker.
    uint64_t getQueuedBytes();

    bool isWorkerRunning() const { return m_worker.joinable(); }
    bool isWorkerPriorityRaised() const { return m_workerPriorityRaised.load(); }
    uint32_t getPendingCount() const { return m_pendingCount.load(); }
    uint32_t getCompressedCount() const { return m_compressedCount.load(); }
    // How often the producer was held back by the worker (finished a batch
    // or waited for it).
    uint32_t getThrottleCount() const { return m_throttleCount; }

protected:
    SRSavedRecords() = default;

    // One batch on the worker: writes its image to the manager's stream.
    // Runs on the worker thread; a failure is remembered for the producer.
    [[nodiscard]] virtual uint32_t compressBatch(uint32_t key, SRBatch& batch, bool& fresh);
    // Finishes the batch of `key` on the producer. 14596 when the key names
    // no manager or no batch.
    [[nodiscard]] uint32_t finishBatch(uint32_t key, bool fresh);

    // Stops the worker and drops both queues; for a new pass or the end.
    void resetCompression();

private:
    struct QueuedBatch {
        uint32_t key = 0;
        SRBatch* batch = nullptr;
        uint32_t uncompressedSize = 0;
        bool fresh = false;
    };

    [[nodiscard]] uint32_t startCompressionThread();
    [[nodiscard]] uint32_t throttleProducer();
    void compressionThreadProc();
    void runWorkerLoop();
    bool takePendingBatch(QueuedBatch& entry);
    void addCompressedBatch(const QueuedBatch& entry);
    bool takeCompressedBatch(QueuedBatch& entry);
    // Waits up to one producer step for a compressed batch or the worker's
    // end; true when the worker has ended.
    bool waitForWorker();
    uint32_t takeWorkerFailure();

    std::deque<QueuedBatch> m_pendingKeys;
    std::deque<QueuedBatch> m_compressedKeys;
    std::mutex m_pendingLock;
    std::mutex m_compressedLock;
    // Read without the locks as a cheap emptiness test.
    std::atomic<uint32_t> m_pendingCount{0};
    std::atomic<uint32_t> m_compressedCount{0};
    std::thread m_worker;
    // The work and stop signals, guarded by m_pendingLock.
    std::condition_variable m_workSignal;
    bool m_workSet = false;
    bool m_stopSet = false;
    // Signalled, under m_compressedLock, when a batch is compressed or the
    // worker ends.
    std::condition_variable m_compressedSignal;
    std::atomic<bool> m_workerEnded{false};
    std::atomic<uint32_t> m_workerExitCode{0};
    // The first compression failure of the worker, until answered.
    std::atomic<uint32_t> m_workerFailure{0};
    // Above normal while the throttle holds the producer; a flag only, as an
    // unprivileged process cannot raise a thread above the others.
    std::atomic<bool> m_workerPriorityRaised{false};
    uint32_t m_throttleCount = 0;
};
