#pragma once
// Groups the stored items of a record batch into large writes while it is
// paged out: up to BufferLimit bytes at a time.
#include <cstdint>
#include <memory>

class CSFileBase;

class SRBatchWriteBuffer {
public:
    static constexpr uint32_t BufferLimit = 262144;

    // For `count` items of `itemSize` bytes to the stream's position; the
    // buffer grows (up to the limit) when the one held is too small. Without
    // memory for a buffer, items are written one by one.
    void initialise(CSFileBase* stream, uint32_t itemSize, uint32_t count);
    [[nodiscard]] uint32_t writeItem(const uint8_t* item);
    [[nodiscard]] uint32_t flush();
    void freeBuffer();
    // Every field back to nothing, the buffer freed.
    void clear();

    uint32_t getBufferSize() const { return m_bufferSize; }
    uint32_t getItemsPerBuffer() const { return m_itemsPerBuffer; }
    uint32_t getItemsBuffered() const { return m_itemsBuffered; }

private:
    CSFileBase* m_stream = nullptr;
    uint32_t m_itemSize = 0;
    uint32_t m_bufferSize = 0;
    uint32_t m_itemsPerBuffer = 0;
    uint32_t m_itemsBuffered = 0;
    std::unique_ptr<uint8_t[]> m_buffer;
};
