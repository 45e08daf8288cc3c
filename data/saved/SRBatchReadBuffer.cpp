/*
 * Serves single items of a batch from a window read out of the stream: readItem copies from the
 * window when it covers the item and calls refill when it does not. The window's buffer is
 * allocated at the first read; when none can be had, the caller's destination stands in as a
 * window of one item for that call. The stream offsets and the window's bounds are shared state,
 * which releaseBuffer resets so that a later read starts afresh.
 */
#include "data/saved/SRBatchReadBuffer.h"

#include "data/saved/SRStreamLock.h"
#include "data/saved/SavedStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(SRBatchReadBuffer, CSObject)

SRBatchReadBuffer::SRBatchReadBuffer(CSFileBase* stream, uint32_t headerSize, uint32_t itemSize, uint32_t count,
    uint32_t window, uint32_t imageOffset, uint32_t batchNumber)
    : m_stream(stream), m_headerSize(headerSize), m_itemSize(itemSize), m_count(count), m_window(window),
      m_imageOffset(imageOffset), m_batchNumber(batchNumber)
{
}

void SRBatchReadBuffer::allocateBuffer()
{
    // With a zero item size no buffer is made, and refill then rejects the zero buffer size before
    // it divides by the item size.
    if (m_ownBuffer || m_itemSize == 0)
        return;
    uint32_t items = std::min(m_count, m_window);
    if (uint64_t{items} * m_itemSize > MaximumBufferSize)
        items = std::max<uint32_t>(MaximumBufferSize / m_itemSize, 1);
    // An own buffer therefore has room for at least two items, which the downward step in readItem
    // relies on.
    while (items > 1 && !m_ownBuffer) {
        m_ownBuffer.reset(new (std::nothrow) uint8_t[items * m_itemSize]);
        if (!m_ownBuffer)
            --items;
    }
    if (!m_ownBuffer)
        return;
    m_buffer = m_ownBuffer.get();
    m_bufferSize = items * m_itemSize;
    // The latest start that still fills the buffer. With 10 items of 100 bytes, a header of 38,
    // image offset 0 and a window of 4, it is 1000 + 38 - 400 = 638, so refill(8) starts there and
    // loads items 6 to 9.
    m_lastStart = m_count * m_itemSize + m_imageOffset + m_headerSize - m_bufferSize;
    m_firstItem = 0;
    m_itemsInBuffer = 0;
}

uint32_t SRBatchReadBuffer::refill(uint32_t item)
{
    if (!m_buffer || m_bufferSize == 0 || !m_stream)
        return ReportError(SRStatus::ReadBufferFailed);
    const uint64_t wanted = uint64_t{item} * m_itemSize + m_imageOffset + m_headerSize;
    const uint32_t start = static_cast<uint32_t>(std::min<uint64_t>(wanted, m_lastStart));
    SRStreamLock lock(m_stream);
    uint32_t position = 0;
    if (const uint32_t status = m_stream->seek(static_cast<int32_t>(start), CSFileBase::begin, position))
        return status;
    uint32_t got = 0;
    if (const uint32_t status = m_stream->read(m_buffer, m_bufferSize, got))
        return status;
    // Divides evenly, as both possible starts lie on an item boundary.
    m_firstItem = (start - m_imageOffset - m_headerSize) / m_itemSize;
    // A short read counts whole items only; readItem then checks that the wanted one arrived.
    m_itemsInBuffer = got / m_itemSize;
    return Status::Ok;
}

uint32_t SRBatchReadBuffer::readItem(uint32_t item, uint8_t* destination, bool downwards)
{
    if (!destination)
        return ReportError(Status::NotSupported);
    if (item >= m_count)
        return ReportError(SRStatus::ReadBufferFailed);
    if (!m_buffer)
        allocateBuffer();
    const bool borrowed = !m_ownBuffer;
    if (borrowed) {
        m_buffer = destination;
        m_bufferSize = m_itemSize;
        m_lastStart = (m_count - 1) * m_itemSize + m_imageOffset + m_headerSize;
        m_itemsInBuffer = 0;
    }
    uint32_t status = Status::Ok;
    if (m_itemsInBuffer == 0 || item < m_firstItem || item >= m_firstItem + m_itemsInBuffer) {
        // Starting one item lower lets the next downward read hit the window.
        const uint32_t from = (downwards && !borrowed && item > 0) ? item - 1 : item;
        status = refill(from);
        if (status == Status::Ok && (item < m_firstItem || item >= m_firstItem + m_itemsInBuffer))
            status = ReportError(SRStatus::ReadBufferFailed);
        else if (status != Status::Ok)
            status = ReportError(SRStatus::ReadBufferFailed, status);
    }
    if (borrowed) {
        // The destination holds the item already; it is the caller's again.
        m_buffer = nullptr;
        m_bufferSize = 0;
        m_firstItem = 0;
        m_itemsInBuffer = 0;
        m_lastStart = 0;
        return status;
    }
    if (status != Status::Ok)
        return status;
    std::memcpy(destination, m_buffer + (item - m_firstItem) * m_itemSize, m_itemSize);
    return Status::Ok;
}

void SRBatchReadBuffer::releaseBuffer()
{
    m_ownBuffer.reset();
    m_buffer = nullptr;
    m_bufferSize = 0;
    m_firstItem = 0;
    m_itemsInBuffer = 0;
    m_lastStart = 0;
}
