#pragma once
// Tag-length-value items over a compound-file stream.
#include "foundation/files/TLVByteStream.h"

struct IStream;

class TLVStream : public TLVByteStream {
    DECLARE_DYNAMIC(TLVStream)
public:
    // Adds a reference to `stream` (may be null), which close drops.
    explicit TLVStream(IStream* stream);
    ~TLVStream() override;
    TLVStream(const TLVStream&) = delete;
    TLVStream& operator=(const TLVStream&) = delete;

    [[nodiscard]] uint32_t close() override;
    // The stream's own read and write: a failing call reports its storage
    // status; a read that gives fewer bytes than asked reports 14543, a
    // write that writes fewer 14542 "Disk full."; without a stream 14535.
    // Counts above 65535 come back as 65535.
    [[nodiscard]] uint32_t rawRead(uint32_t count, uint32_t& countRead, void* buffer) override;
    [[nodiscard]] uint32_t rawWrite(uint32_t count, uint32_t& countWritten, const void* data) override;
    // The offset goes to the stream as an unsigned 32-bit value.
    [[nodiscard]] uint32_t seek(uint32_t origin, int32_t offset, uint32_t& position) override;

private:
    IStream* m_stream;
};
