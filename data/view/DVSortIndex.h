#pragma once
// The merged order of a data view: item i is the i-th record of the report,
// four bytes holding batch << 16 | stored position. Its batches hold 16,000
// items and page out to the temporary stream of kind 8 when the memory
// check says so; the check looks only on every 21st call.
#include "data/saved/SRBatchManager.h"

#include <chrono>
#include <cstdint>

class SRBatchFileManager;

class DVSortIndex : public SRBatchManager {
    DECLARE_DYNAMIC(DVSortIndex)
public:
    static constexpr uint32_t Kind = 8;
    static constexpr uint32_t ItemSize = 4;
    static constexpr uint32_t ItemsPerBatch = 16000;
    static constexpr uint32_t ByteLimit = 0x50000;
    static constexpr uint16_t CheckEvery = 21;
    // The system's memory is read at most this often; between reads its last
    // answer stands (reading it costs more than a hundred merged records).
    static constexpr uint32_t MemoryReadMilliseconds = 100;

    explicit DVSortIndex(SRBatchFileManager* files);

    // Full on every 21st call when the batches in memory hold the byte limit
    // or memory runs low; not full otherwise.
    bool isOverMemoryLimit() override;
    bool allowsManyReadBuffers() const override;

    [[nodiscard]] uint32_t appendEntry(uint32_t batch, uint32_t position);
    // Item `number`; 29611 past the items.
    [[nodiscard]] uint32_t getEntry(uint32_t number, uint32_t& batch, uint32_t& position);
    // Every record merged: the open batch is closed.
    [[nodiscard]] uint32_t markComplete();

    bool isComplete() const { return m_complete != 0; }
    void setComplete(bool complete) { m_complete = complete ? 1 : 0; }
    uint32_t getCheckCount() const { return m_checks; }

protected:
    SRBatch* createFillBatch(const SRBatch::Creation& creation) override;

private:
    bool isMemoryLow();

    uint32_t m_checks = 0;
    bool m_memoryLow = false;
    std::chrono::steady_clock::time_point m_memoryReadAt{};
    uint16_t m_complete = 0;
};
