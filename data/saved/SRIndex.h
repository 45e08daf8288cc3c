#pragma once
// The record order stored with saved data: item n holds the batch and the
// position of the n-th record in overall sort order (two 16-bit values,
// native order). Its batches are of 1000 entries; it checks its memory only
// on every 21st append, against 16 KB or the system's memory running low.
#include "data/saved/SRBatchManager.h"

#include <cstdint>

class SRIndex : public SRBatchManager {
    DECLARE_DYNAMIC(SRIndex)
public:
    static constexpr uint32_t EntriesPerBatch = 1000;
    static constexpr uint32_t EntrySize = 4;
    static constexpr uint32_t ByteLimit = 16384;
    static constexpr uint16_t CheckEvery = 21;

    SRIndex();

    bool isOverMemoryLimit() override;
    bool allowsManyReadBuffers() const override;
    // The index's items never change length: answers the entries per batch.
    uint32_t setRecordLength(uint32_t length);

    [[nodiscard]] uint32_t appendEntry(uint16_t batch, uint16_t position);
    // Entry `number`; 29642 with the cause when there is none.
    [[nodiscard]] uint32_t getEntry(uint32_t number, uint16_t& batch, uint16_t& position);

    // Whether the index is kept with saved data.
    void setStored(bool stored);
    bool isStored() const { return m_stored != 0; }
    uint32_t getCheckCount() const { return m_checks; }

private:
    uint32_t m_checks = 0;
    uint16_t m_stored = 0;
};
