#include "data/saved/SRSavedRecords.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/CSModule.h"

#include <chrono>
#include <new>
#include <system_error>

IMPLEMENT_DYNAMIC(SRSavedRecords, CSObject)

SRSavedRecords::~SRSavedRecords()
{
    // The worker may be writing a batch of a manager a derived object owns;
    // it is stopped there first, and here only as the last guard.
    resetCompression();
}

bool SRSavedRecords::storesUnconverted(uint32_t) const
{
    return true;
}

uint32_t SRSavedRecords::convertRecord(uint8_t*, uint32_t, uint32_t)
{
    return Status::Ok;
}

uint32_t SRSavedRecords::placeMemoBatchData(SRMemos&, uint32_t)
{
    return ReportError(Status::NotSupported);
}

SRBatchManager* SRSavedRecords::getBatchManager(uint32_t)
{
    return nullptr;
}

uint32_t SRSavedRecords::queueBatchForCompression(uint32_t kind, uint32_t batchNumber)
{
    SRBatchManager* manager = getBatchManager(kind);
    if (!manager || kind > 0xFFFF || batchNumber > 0xFFFF)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = manager->ensureStream())
        return status;
    SRBatch* batch = manager->getBatch(batchNumber);
    if (!batch)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = manager->prepareBatchForCompression(batchNumber))
        return status;
    if (const uint32_t status = startCompressionThread())
        return status;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        try {
            m_pendingKeys.push_back({kind << 16 | batchNumber, batch, batch->imageSize(false), false});
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        ++m_pendingCount;
        m_workSet = true;
    }
    m_workSignal.notify_one();
    return throttleProducer();
}

uint32_t SRSavedRecords::startCompressionThread()
{
    if (m_worker.joinable())
        return Status::Ok;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_workSet = false;
        m_stopSet = false;
    }
    m_workerEnded = false;
    m_workerExitCode = 0;
    m_workerPriorityRaised = false;
    try {
        m_worker = std::thread([this] { compressionThreadProc(); });
    } catch (const std::system_error&) {
        return ReportError(Status::MemoryFull);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

void SRSavedRecords::compressionThreadProc()
{
    uint32_t exitCode = 0;
    try {
        runWorkerLoop();
    } catch (...) {
        exitCode = 1;
    }
    m_workerExitCode = exitCode;
    // The worker's error state goes with the thread.
    ClearCurrentError();
    if (CSModule* module = CSModule::getModule())
        module->detachThread();
    {
        std::lock_guard<std::mutex> lock(m_compressedLock);
        m_workerEnded = true;
    }
    m_compressedSignal.notify_all();
}

void SRSavedRecords::runWorkerLoop()
{
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_pendingLock);
            m_workSignal.wait_for(lock, std::chrono::milliseconds(WorkerPollMilliseconds),
                [this] { return m_stopSet || m_workSet; });
            // The stop signal wins over work still queued.
            if (m_stopSet)
                return;
        }
        QueuedBatch entry;
        if (takePendingBatch(entry)) {
            const uint32_t status = compressBatch(entry.key, *entry.batch, entry.fresh);
            if (status == Status::Ok) {
                addCompressedBatch(entry);
            } else {
                // The batch keeps its items in memory; the producer answers
                // the failure at its next throttle, drain or finish.
                uint32_t none = 0;
                m_workerFailure.compare_exchange_strong(none, status);
                std::lock_guard<std::mutex> lock(m_compressedLock);
                m_compressedSignal.notify_all();
            }
            continue;
        }
        // Checked again under the lock: a key queued since the empty test
        // has set the signal after its append, under the same lock.
        std::lock_guard<std::mutex> lock(m_pendingLock);
        if (m_pendingKeys.empty()) {
            m_workSet = false;
            m_workerPriorityRaised = false;
        }
    }
}

uint32_t SRSavedRecords::compressBatch(uint32_t key, SRBatch& batch, bool& fresh)
{
    SRBatchManager* manager = getBatchManager(key >> 16);
    if (!manager)
        return ReportError(Status::NotSupported);
    // The batch keeps its items until the producer finishes it.
    return manager->writeBatchImage(batch, 1, fresh);
}

uint32_t SRSavedRecords::finishBatch(uint32_t key, bool fresh)
{
    SRBatchManager* manager = getBatchManager(key >> 16);
    if (!manager)
        return ReportError(Status::NotSupported);
    const SRBatch* batch = manager->getBatch(key & 0xFFFF);
    if (!batch)
        return ReportError(Status::NotSupported);
    if (fresh)
        manager->noteBatchWritten(*batch);
    return manager->markBatchPaged(key & 0xFFFF);
}

bool SRSavedRecords::takePendingBatch(QueuedBatch& entry)
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    if (m_pendingKeys.empty())
        return false;
    entry = m_pendingKeys.front();
    m_pendingKeys.pop_front();
    --m_pendingCount;
    return true;
}

void SRSavedRecords::addCompressedBatch(const QueuedBatch& entry)
{
    {
        std::lock_guard<std::mutex> lock(m_compressedLock);
        try {
            m_compressedKeys.push_back(entry);
            ++m_compressedCount;
        } catch (const std::bad_alloc&) {
            // Written but never finished: the batch keeps its items.
            uint32_t none = 0;
            m_workerFailure.compare_exchange_strong(none, Status::MemoryFull);
        }
    }
    m_compressedSignal.notify_all();
}

bool SRSavedRecords::takeCompressedBatch(QueuedBatch& entry)
{
    std::lock_guard<std::mutex> lock(m_compressedLock);
    if (m_compressedKeys.empty())
        return false;
    entry = m_compressedKeys.front();
    m_compressedKeys.pop_front();
    --m_compressedCount;
    return true;
}

bool SRSavedRecords::waitForWorker()
{
    std::unique_lock<std::mutex> lock(m_compressedLock);
    m_compressedSignal.wait_for(lock, std::chrono::milliseconds(ProducerWaitMilliseconds),
        [this] { return m_workerEnded.load() || !m_compressedKeys.empty(); });
    return m_workerEnded.load();
}

uint32_t SRSavedRecords::takeWorkerFailure()
{
    const uint32_t failure = m_workerFailure.exchange(0);
    return failure ? ReportError(failure) : Status::Ok;
}

uint32_t SRSavedRecords::throttleProducer()
{
    while (m_pendingCount.load() > ThrottlePendingBatches) {
        if (const uint32_t failure = takeWorkerFailure())
            return failure;
        if (getQueuedBytes() <= ThrottlePendingBytes)
            return Status::Ok;
        if (m_worker.joinable())
            m_workerPriorityRaised = true;
        ++m_throttleCount;
        QueuedBatch entry;
        if (m_compressedCount.load() != 0 && takeCompressedBatch(entry)) {
            if (const uint32_t status = finishBatch(entry.key, entry.fresh))
                return status;
            continue;
        }
        if (waitForWorker() && m_pendingCount.load() != 0)
            return ReportError(Status::NotSupported);
    }
    return takeWorkerFailure();
}

uint32_t SRSavedRecords::finishCompressedBatches()
{
    QueuedBatch entry;
    while (m_compressedCount.load() != 0 && takeCompressedBatch(entry)) {
        if (const uint32_t status = finishBatch(entry.key, entry.fresh))
            return status;
    }
    return takeWorkerFailure();
}

uint32_t SRSavedRecords::drainCompressionQueues()
{
    while (m_pendingCount.load() != 0) {
        QueuedBatch entry;
        if (takeCompressedBatch(entry)) {
            if (const uint32_t status = finishBatch(entry.key, entry.fresh))
                return status;
            continue;
        }
        // No worker at all with keys queued is an ended worker too.
        if ((!m_worker.joinable() || waitForWorker()) && m_pendingCount.load() != 0)
            return ReportError(Status::NotSupported);
    }
    stopCompressionThread();
    QueuedBatch entry;
    while (takeCompressedBatch(entry)) {
        if (const uint32_t status = finishBatch(entry.key, entry.fresh))
            return status;
    }
    return takeWorkerFailure();
}

void SRSavedRecords::stopCompressionThread()
{
    if (!m_worker.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_stopSet = true;
    }
    m_workSignal.notify_all();
    m_worker.join();
    m_workerPriorityRaised = false;
}

uint64_t SRSavedRecords::getQueuedBytes()
{
    std::lock_guard<std::mutex> lock(m_pendingLock);
    uint64_t total = 0;
    for (const QueuedBatch& entry : m_pendingKeys)
        total += entry.uncompressedSize;
    return total;
}

void SRSavedRecords::resetCompression()
{
    stopCompressionThread();
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        m_pendingKeys.clear();
        m_pendingCount = 0;
    }
    std::lock_guard<std::mutex> lock(m_compressedLock);
    m_compressedKeys.clear();
    m_compressedCount = 0;
    m_workerFailure = 0;
}
