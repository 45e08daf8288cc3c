#pragma once
// The read buffers of a data source's paged-out batches, one per batch:
// one alone (a large window) when the owner asks for a single read buffer,
// else up to MaximumBuffers, the longest unused given up first.
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <list>
#include <memory>

class SRBatch;
class SRBatchReadBuffer;

class SRBatchReadBufferManager : public CSObject {
    DECLARE_DYNAMIC(SRBatchReadBufferManager)
public:
    static constexpr uint32_t MaximumBuffers = 100;
    // The bytes of item a single read buffer wants.
    static constexpr uint32_t SingleBufferBytes = 262144;

    explicit SRBatchReadBufferManager(bool single);
    ~SRBatchReadBufferManager() override;
    SRBatchReadBufferManager(const SRBatchReadBufferManager&) = delete;
    SRBatchReadBufferManager& operator=(const SRBatchReadBufferManager&) = delete;

    // The buffer of a paged-out, ready batch, made on first need; null when
    // memory cannot be had.
    SRBatchReadBuffer* getReadBuffer(const SRBatch& batch);
    // Gives up the buffer of `batch`, if there is one.
    void forget(const SRBatch& batch);
    void releaseAll();
    size_t getBufferCount() const { return m_buffers.size(); }

private:
    struct Entry {
        const SRBatch* batch = nullptr;
        std::unique_ptr<SRBatchReadBuffer> buffer;
    };
    bool m_single;
    // The most recently used first.
    std::list<Entry> m_buffers;
};
