#pragma once
// Reading tag-length-value items from a counted block in memory.
#include "foundation/files/TLVDescriptor.h"

class TLVMemory : public TLVDescriptor {
    DECLARE_DYNAMIC(TLVMemory)
public:
    // Over the counted block `block` (not owned; null or empty: no data).
    explicit TLVMemory(const uint8_t* block);

    // Forgets the data.
    [[nodiscard]] uint32_t close() override;
    [[nodiscard]] uint32_t readItem(uint16_t& tag, uint16_t& length, uint8_t*& block) override;
    [[nodiscard]] uint32_t readItemAlloc(uint16_t& tag, uint16_t& length, uint8_t*& buffer) override;
    // Copies at most what is left.
    [[nodiscard]] uint32_t rawRead(uint32_t count, uint32_t& countRead, void* buffer) override;
    // From the beginning to any offset up to the block's size, or forward
    // from the cursor within the block; other targets, and every seek
    // without data, report 14563; from the end gives 14596 "Not supported.".
    [[nodiscard]] uint32_t seek(uint32_t origin, int32_t offset, uint32_t& position) override;
    // At or past the block's end: 14543. A header that does not fit, an
    // invalid header or a value that runs past the block's end: 14563.
    [[nodiscard]] uint32_t peek(uint16_t& tag, uint16_t& length) override;
    [[nodiscard]] uint32_t skipItem() override;

    uint32_t getCursor() const { return m_cursor; }

private:
    uint32_t size() const;

    const uint8_t* m_block;
    const uint8_t* m_data;
    uint32_t m_cursor = 0;
};
