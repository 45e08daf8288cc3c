#pragma once
// The item logic of the descriptors over a byte medium (a stream or a file),
// built on the medium's raw reads, raw writes and seeks.
#include "foundation/files/TLVDescriptor.h"

class TLVByteStream : public TLVDescriptor {
    DECLARE_DYNAMIC(TLVByteStream)
public:
    // A damaged header (tag 0, a length above 65520, fewer than 4 bytes) or a
    // value the medium ends in reports 14563; the position goes back to the
    // item's start on any failure.
    [[nodiscard]] uint32_t readItem(uint16_t& tag, uint16_t& length, uint8_t*& block) override;
    [[nodiscard]] uint32_t readItemAlloc(uint16_t& tag, uint16_t& length, uint8_t*& buffer) override;
    // A header that cannot be read returns the read's status, a damaged one
    // reports 14563; either way the position stays after the bytes read.
    [[nodiscard]] uint32_t peek(uint16_t& tag, uint16_t& length) override;
    [[nodiscard]] uint32_t skipItem() override;
    // An invalid header (tag 0, length above 65520) is refused with 14563.
    [[nodiscard]] uint32_t writeItem(uint16_t tag, uint16_t length, const void* value) override;
    [[nodiscard]] virtual uint32_t rawWrite(uint32_t count, uint32_t& countWritten, const void* data) = 0;

protected:
    TLVByteStream() = default;

private:
    [[nodiscard]] uint32_t readHeader(uint16_t& tag, uint16_t& length);
    // Reads the next item into `value` (from `allocate`, given the length).
    template <typename Allocate> uint32_t readWhole(uint16_t& tag, uint16_t& length, Allocate&& allocate);
    void restorePosition(uint32_t position);
};
