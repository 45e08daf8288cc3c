/*
 * Collects fixed-size items in one block and writes it to the stream whenever it is full.
 * initialise must come first, writeItem copies the item or writes it through, and a last flush
 * sends the partly filled block; freeBuffer and clear do not write what is still waiting.
 */
#include "data/saved/SRBatchWriteBuffer.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSFileBase.h"

#include <algorithm>
#include <cstring>
#include <new>

void SRBatchWriteBuffer::initialise(CSFileBase* stream, uint32_t itemSize, uint32_t count)
{
    m_stream = stream;
    m_itemSize = itemSize;
    m_itemsBuffered = 0;
    const uint64_t wanted = uint64_t{itemSize} * count;
    // A held buffer that is large enough, or already at the limit, is reused.
    if (!m_buffer || (m_bufferSize < wanted && m_bufferSize < BufferLimit)) {
        m_buffer.reset();
        m_bufferSize = 0;
        const uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(wanted, BufferLimit));
        if (size != 0) {
            m_buffer.reset(new (std::nothrow) uint8_t[size]);
            if (m_buffer)
                m_bufferSize = size;
        }
    }
    m_itemsPerBuffer = itemSize != 0 ? m_bufferSize / itemSize : 0;
}

uint32_t SRBatchWriteBuffer::writeItem(const uint8_t* item)
{
    if (!m_stream)
        return ReportError(Status::NotSupported);
    // Room for fewer than two items would group nothing, so the item goes straight out.
    if (!m_buffer || m_itemsPerBuffer < 2)
        return m_stream->write(item, m_itemSize);
    std::memcpy(m_buffer.get() + m_itemsBuffered * m_itemSize, item, m_itemSize);
    if (++m_itemsBuffered == m_itemsPerBuffer)
        return flush();
    return Status::Ok;
}

uint32_t SRBatchWriteBuffer::flush()
{
    if (m_itemsBuffered == 0)
        return Status::Ok;
    const uint32_t count = m_itemsBuffered * m_itemSize;
    // Reset before the write: a failed block is not sent again by a later flush.
    m_itemsBuffered = 0;
    return m_stream->write(m_buffer.get(), count);
}

void SRBatchWriteBuffer::freeBuffer()
{
    m_buffer.reset();
    m_bufferSize = 0;
    m_itemsPerBuffer = 0;
}

void SRBatchWriteBuffer::clear()
{
    freeBuffer();
    m_stream = nullptr;
    m_itemSize = 0;
    m_itemsBuffered = 0;
}
