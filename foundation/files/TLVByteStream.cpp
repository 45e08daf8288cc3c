/*
 * Reads and writes whole items using only the medium's rawRead, rawWrite and seek, which a derived
 * class supplies. Both item reads go through readWhole, which notes the position, reads the
 * header, asks the caller's allocator for room and fills it, seeking back if a step fails. They
 * differ just in where the value's memory comes from. peek reads the same header and seeks back,
 * and skipItem builds on peek.
 */
#include "foundation/files/TLVByteStream.h"

#include "foundation/files/CountedBlock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(TLVByteStream, TLVDescriptor)

uint32_t TLVByteStream::readHeader(uint16_t& tag, uint16_t& length)
{
    tag = 0;
    length = 0;
    uint8_t header[TLV_HEADER_SIZE] = {};
    uint32_t got = 0;
    if (const uint32_t status = rawRead(TLV_HEADER_SIZE, got, header))
        return status;
    // Covers a medium whose read succeeds with no bytes at its end; one to three bytes are a
    // cut-off header instead.
    if (got == 0)
        return ReportError(Status::EndOfFile);
    if (got < TLV_HEADER_SIZE)
        return ReportError(Status::InvalidTlvRecord);
    uint16_t storedTag = 0;
    uint16_t storedLength = 0;
    DecodeTLVHeader(header, storedTag, storedLength);
    if (!IsValidTLVHeader(storedTag, storedLength))
        return ReportError(Status::InvalidTlvRecord);
    // Set only after the check, so a refused header leaves both outputs 0.
    tag = storedTag;
    length = storedLength;
    return Status::Ok;
}

void TLVByteStream::restorePosition(uint32_t position)
{
    uint32_t reached = 0;
    (void)seek(begin, static_cast<int32_t>(position), reached);
}

template <typename Allocate> uint32_t TLVByteStream::readWhole(uint16_t& tag, uint16_t& length, Allocate&& allocate)
{
    uint32_t start = 0;
    // A seek by 0 from the current position moves nothing and yields the offset to return to.
    if (const uint32_t status = seek(current, 0, start))
        return status;
    uint32_t status = readHeader(tag, length);
    // An empty item never calls the allocator, so each caller needs a valid result for that case
    // beforehand.
    if (status == Status::Ok && length != 0) {
        if (uint8_t* value = allocate(length)) {
            uint32_t got = 0;
            status = rawRead(length, got, value);
            if (status != Status::Ok || got < length)
                status = ReportError(Status::InvalidTlvRecord, status);
        } else {
            status = ReportError(Status::MemoryFull);
        }
    }
    // Tag and length may already be filled in here, so callers must go by the status and not by
    // them.
    if (status != Status::Ok)
        restorePosition(start);
    return status;
}

uint32_t TLVByteStream::readItemAlloc(uint16_t& tag, uint16_t& length, uint8_t*& buffer)
{
    buffer = nullptr;
    std::unique_ptr<uint8_t[]> value;
    const uint32_t status = readWhole(tag, length, [&](uint16_t size) {
        value.reset(new (std::nothrow) uint8_t[size]);
        return value.get();
    });
    if (status == Status::Ok)
        buffer = value.release();
    return status;
}

uint32_t TLVByteStream::readItem(uint16_t& tag, uint16_t& length, uint8_t*& block)
{
    // The value is read into a separate block, so a failure frees that one and leaves the caller's
    // block and its contents intact. The old block is freed only once the new one is complete.
    uint8_t* value = EmptyCountedBlock();
    const uint32_t status = readWhole(tag, length, [&](uint16_t size) {
        return AllocCountedBlock(value, size) ? value : nullptr;
    });
    if (status != Status::Ok) {
        FreeCountedBlock(value);
        return status;
    }
    FreeCountedBlock(block);
    block = value;
    return Status::Ok;
}

uint32_t TLVByteStream::peek(uint16_t& tag, uint16_t& length)
{
    uint32_t start = 0;
    if (const uint32_t status = seek(current, 0, start))
        return status;
    if (const uint32_t status = readHeader(tag, length))
        return status;
    restorePosition(start);
    return Status::Ok;
}

uint32_t TLVByteStream::skipItem()
{
    uint16_t tag = 0;
    uint16_t length = 0;
    if (const uint32_t status = peek(tag, length))
        return status;
    uint32_t reached = 0;
    // The position is back at the header after peek, so the step covers header and value: 4 + 10 =
    // 14 bytes for length 10.
    return seek(current, static_cast<int32_t>(TLV_HEADER_SIZE + length), reached);
}

uint32_t TLVByteStream::writeItem(uint16_t tag, uint16_t length, const void* value)
{
    if (!IsValidTLVHeader(tag, length) || (length != 0 && !value))
        return ReportError(Status::InvalidTlvRecord);
    uint8_t header[TLV_HEADER_SIZE];
    EncodeTLVHeader(tag, length, header);
    uint32_t written = 0;
    if (const uint32_t status = rawWrite(TLV_HEADER_SIZE, written, header))
        return status;
    if (length == 0)
        return Status::Ok;
    return rawWrite(length, written, value);
}
