/*
 * Reads items straight from a counted block it does not own, moving a cursor through it. peek does
 * all the checking of header and value, and the item reads and skipItem advance only after it
 * succeeds. m_data is null for a block without data and after close, which makes size() 0 and ends
 * further reads.
 */
#include "foundation/files/TLVMemory.h"

#include "foundation/files/CountedBlock.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(TLVMemory, TLVDescriptor)

TLVMemory::TLVMemory(const uint8_t* block)
    : m_block(block), m_data(CountedBlockSize(block) != 0 ? block : nullptr)
{
}

uint32_t TLVMemory::size() const
{
    return m_data ? CountedBlockSize(m_block) : 0;
}

uint32_t TLVMemory::close()
{
    // Only the view is dropped; the block stays with its owner.
    m_data = nullptr;
    return Status::Ok;
}

uint32_t TLVMemory::peek(uint16_t& tag, uint16_t& length)
{
    tag = 0;
    length = 0;
    const uint32_t total = size();
    if (!m_data || m_cursor >= total)
        return ReportError(Status::EndOfFile);
    // Cannot wrap, because the cursor is below the total here; the header check that follows
    // likewise protects the subtraction of 4 further down.
    const uint32_t remaining = total - m_cursor;
    if (remaining < TLV_HEADER_SIZE)
        return ReportError(Status::InvalidTlvRecord);
    uint16_t storedTag = 0;
    uint16_t storedLength = 0;
    DecodeTLVHeader(m_data + m_cursor, storedTag, storedLength);
    // The value must fit as well: with 10 bytes left a length of 6 is accepted and 7 refused. The
    // copies in the item reads rely on this and check nothing again.
    if (!IsValidTLVHeader(storedTag, storedLength) || storedLength > remaining - TLV_HEADER_SIZE)
        return ReportError(Status::InvalidTlvRecord);
    tag = storedTag;
    length = storedLength;
    return Status::Ok;
}

uint32_t TLVMemory::readItemAlloc(uint16_t& tag, uint16_t& length, uint8_t*& buffer)
{
    buffer = nullptr;
    if (const uint32_t status = peek(tag, length))
        return status;
    if (length != 0) {
        buffer = new (std::nothrow) uint8_t[length];
        if (!buffer)
            return ReportError(Status::MemoryFull);
        std::memcpy(buffer, m_data + m_cursor + TLV_HEADER_SIZE, length);
    }
    // Moved last, so a failed allocation leaves the item to be read again.
    m_cursor += TLV_HEADER_SIZE + length;
    return Status::Ok;
}

uint32_t TLVMemory::readItem(uint16_t& tag, uint16_t& length, uint8_t*& block)
{
    if (const uint32_t status = peek(tag, length))
        return status;
    // The caller's block is touched only after peek has accepted the item.
    if (!ResizeCountedBlock(block, length))
        return ReportError(Status::MemoryFull);
    if (length != 0)
        std::memcpy(block, m_data + m_cursor + TLV_HEADER_SIZE, length);
    m_cursor += TLV_HEADER_SIZE + length;
    return Status::Ok;
}

uint32_t TLVMemory::rawRead(uint32_t count, uint32_t& countRead, void* buffer)
{
    const uint32_t total = size();
    // Ignores item borders, so a partial read can leave the cursor inside an item. At the end it
    // succeeds with 0 bytes.
    countRead = m_cursor < total ? std::min(count, total - m_cursor) : 0;
    if (countRead != 0)
        std::memcpy(buffer, m_data + m_cursor, countRead);
    m_cursor += countRead;
    return Status::Ok;
}

uint32_t TLVMemory::seek(uint32_t origin, int32_t offset, uint32_t& position)
{
    // Set first, so a refused seek reports the unchanged position.
    position = m_cursor;
    if (!m_data)
        return ReportError(Status::InvalidTlvRecord);
    int64_t target = 0;
    switch (origin) {
    case begin:
        target = offset;
        break;
    case current:
        // Going back is possible only from the beginning, with an absolute offset.
        if (offset < 0)
            return ReportError(Status::InvalidTlvRecord);
        // Added in 64 bits, so a large offset cannot wrap past the range check.
        target = int64_t{m_cursor} + offset;
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    // The size itself is allowed: it is the position after the last item, where peek reports the
    // end of the data.
    if (target < 0 || target > int64_t{size()})
        return ReportError(Status::InvalidTlvRecord);
    m_cursor = static_cast<uint32_t>(target);
    position = m_cursor;
    return Status::Ok;
}

uint32_t TLVMemory::skipItem()
{
    uint16_t tag = 0;
    uint16_t length = 0;
    if (const uint32_t status = peek(tag, length))
        return status;
    m_cursor += TLV_HEADER_SIZE + length;
    return Status::Ok;
}
