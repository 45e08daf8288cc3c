/*
 * Keeps one window of bytes in front of a file, so that small reads and writes are memory copies.
 * The state is the window's offset in the file, the cursor and the count of valid bytes, with
 * cursor <= valid <= buffer size throughout. read and write call refill when the window runs
 * short, and refill calls flush before it moves any bytes. A seek outside the window flushes too
 * and leaves an empty window at the target. Without a buffer, reads, writes and seeks pass
 * straight to the file.
 */
#include "foundation/files/CSFileBuffer.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

IMPLEMENT_DYNAMIC(CSFileBuffer, CSFileBase)

namespace {

// Null stands both for size 0 and for failed memory; callers tell them apart by the size. The
// bytes are not initialised, so those past m_valid mean nothing.
std::unique_ptr<uint8_t[]> allocateBuffer(uint32_t size)
{
    if (size == 0)
        return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

} // namespace

CSFileBuffer::CSFileBuffer(CSFileBase* file, uint32_t size)
    : m_file(file), m_buffer(allocateBuffer(size)), m_bufferSize(size)
{
    placeWindow();
}

CSFileBuffer::~CSFileBuffer()
{
    (void)flush();
}

void CSFileBuffer::placeWindow()
{
    const uint32_t position = m_file ? m_file->getPosition() : 0;
    // A file that cannot tell its position is taken to stand at its start.
    m_windowOffset = position == InvalidPosition ? 0 : position;
    m_cursor = 0;
    m_valid = 0;
    m_dirty = false;
    m_fileLength = InvalidPosition;
}

uint32_t CSFileBuffer::fileLength()
{
    // A failed answer equals the mark for "not known", so it is not kept and the next call asks
    // again.
    if (m_fileLength == InvalidPosition)
        m_fileLength = m_file->getLength();
    return m_fileLength;
}

uint32_t CSFileBuffer::seekFile(uint32_t position)
{
    // The file's seek takes a signed 32-bit offset; a position above 0x7FFFFFFF would turn
    // negative in the cast below.
    if (position > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
        return ReportError(Status::InvalidSeekAddress);
    uint32_t reached = 0;
    return m_file->seek(static_cast<int32_t>(position), begin, reached);
}

uint32_t CSFileBuffer::readFile(uint32_t position, uint8_t* out, uint32_t count, uint32_t& got)
{
    got = 0;
    const uint32_t length = m_file->getLength();
    // Refreshes the kept length, so each refill also notices a file that has grown or shrunk.
    m_fileLength = length;
    if (length == InvalidPosition)
        return ReportError(Status::InvalidFileHandle);
    // Nothing is asked of the file at or past its end, where it would report
    // the end of the file.
    if (position >= length || count == 0)
        return Status::Ok;
    // With a length of 100, a request for 20 bytes at 90 asks for 10.
    const uint32_t want = std::min(count, length - position);
    if (const uint32_t status = seekFile(position))
        return status;
    return m_file->read(out, want, got);
}

uint32_t CSFileBuffer::flush()
{
    if (!m_dirty || !m_buffer || !m_file)
        return Status::Ok;
    if (const uint32_t status = seekFile(m_windowOffset))
        return status;
    if (const uint32_t status = m_file->write(m_buffer.get(), m_valid))
        return status;
    // Cleared only after the write succeeded, so a failed flush leaves the bytes in the window for
    // another try.
    m_dirty = false;
    // A known length only grows here: a file of 100 bytes with a window of 30 written at 90
    // becomes 120. An unknown length stays unknown.
    if (m_fileLength != InvalidPosition)
        m_fileLength = static_cast<uint32_t>(std::max(uint64_t{m_fileLength}, windowEnd()));
    return Status::Ok;
}

uint32_t CSFileBuffer::refill()
{
    // Must come first: the move below overwrites the front of the window, which may hold unwritten
    // bytes.
    if (const uint32_t status = flush())
        return status;
    // With size 64, offset 1000, cursor 60 and 64 valid bytes, 4 bytes move to the front, the
    // offset becomes 1060 and 60 bytes are read at 1064. The logical position stays 1060
    // throughout, even when the read fails.
    const uint32_t keep = m_valid - m_cursor;
    if (keep != 0 && m_cursor != 0)
        std::memmove(m_buffer.get(), m_buffer.get() + m_cursor, keep);
    m_windowOffset += m_cursor;
    m_cursor = 0;
    m_valid = keep;
    uint32_t got = 0;
    const uint32_t status = readFile(m_windowOffset + keep, m_buffer.get() + keep, m_bufferSize - keep, got);
    m_valid += got;
    return status;
}

uint32_t CSFileBuffer::read(void* buffer, uint32_t count, uint32_t& countRead)
{
    countRead = 0;
    if (!m_file)
        return ReportError(Status::InvalidFileHandle);
    if (!m_buffer)
        return m_file->read(buffer, count, countRead);
    auto* out = static_cast<uint8_t*>(buffer);

    if (count <= m_bufferSize) {
        if (m_valid - m_cursor < count)
            if (const uint32_t status = refill())
                return status;
        // Still short after a refill means the end of the file, so the caller gets what there is.
        const uint32_t taken = std::min(count, m_valid - m_cursor);
        if (taken != 0)
            std::memcpy(out, m_buffer.get() + m_cursor, taken);
        m_cursor += taken;
        countRead = taken;
        return Status::Ok;
    }

    // What the window still holds, then whole window sizes straight from
    // the file, then the rest through the window.
    uint32_t done = m_valid - m_cursor;
    if (done != 0)
        std::memcpy(out, m_buffer.get() + m_cursor, done);
    m_cursor = m_valid;
    countRead = done;
    // Unwritten bytes must reach the file before the direct read below, and before the window that
    // holds them is dropped.
    if (const uint32_t status = flush())
        return status;
    m_windowOffset += m_cursor;
    m_cursor = 0;
    m_valid = 0;

    const uint32_t remaining = count - done;
    // With a window of 100, a request for 350 and 30 bytes held, 320 remain: 300 go straight into
    // the caller's memory and 20 come through the window.
    const uint32_t whole = remaining - remaining % m_bufferSize;
    uint32_t got = 0;
    if (const uint32_t status = readFile(m_windowOffset, out + done, whole, got))
        return status;
    m_windowOffset += got;
    done += got;
    countRead = done;
    // A short direct read is the end of the file, so nothing is left for the window to fetch.
    if (got < whole)
        return Status::Ok;

    const uint32_t rest = remaining - whole;
    if (rest == 0)
        return Status::Ok;
    if (const uint32_t status = refill())
        return status;
    const uint32_t taken = std::min(rest, m_valid);
    std::memcpy(out + done, m_buffer.get(), taken);
    m_cursor = taken;
    countRead = done + taken;
    return Status::Ok;
}

uint32_t CSFileBuffer::write(const void* buffer, uint32_t count)
{
    if (!m_file)
        return ReportError(Status::InvalidFileHandle);
    if (!m_buffer)
        return m_file->write(buffer, count);
    // Checked before anything is copied, so a refused write changes nothing. At 0xFFFFFFF0, 15
    // bytes are accepted and 16 are refused.
    if (uint64_t{logicalPosition()} + count > LastBufferPosition + 1)
        return ReportError(Status::InvalidSeekAddress);
    const auto* in = static_cast<const uint8_t*>(buffer);
    while (count != 0) {
        if (m_cursor == m_bufferSize) {
            // The window is full: write it out and go on behind it, with the
            // file's bytes there, so that they are kept.
            if (const uint32_t status = refill())
                return status;
        }
        const uint32_t chunk = std::min(count, m_bufferSize - m_cursor);
        std::memcpy(m_buffer.get() + m_cursor, in, chunk);
        m_dirty = true;
        m_cursor += chunk;
        // Grows only when the cursor passes the old end, so overwriting the middle keeps the valid
        // bytes behind it. A write into an empty window needs no read first, because flush writes
        // just the valid bytes.
        m_valid = std::max(m_valid, m_cursor);
        in += chunk;
        count -= chunk;
    }
    return Status::Ok;
}

uint32_t CSFileBuffer::releaseBuffer()
{
    if (!m_buffer)
        return Status::Ok;
    if (const uint32_t status = flush())
        return status;
    // Taken before the cursor is reset, since it is the sum of offset and cursor.
    const uint32_t position = logicalPosition();
    m_buffer.reset();
    m_windowOffset = position;
    m_cursor = 0;
    m_valid = 0;
    // A flush leaves the file at the end of the window, not at the cursor, so the file is moved to
    // where the caller believes it is.
    return m_file ? seekFile(position) : Status::Ok;
}

// The buffer size is remembered, so a later setFile allocates a window of the same size; until
// then calls go straight to the file.
uint32_t CSFileBuffer::close()
{
    return releaseBuffer();
}

uint32_t CSFileBuffer::abort()
{
    return releaseBuffer();
}

uint32_t CSFileBuffer::seek(int32_t offset, uint32_t origin, uint32_t& newPosition)
{
    newPosition = InvalidPosition;
    if (!m_file)
        return ReportError(Status::InvalidFileHandle);
    if (!m_buffer)
        return m_file->seek(offset, origin, newPosition);
    int64_t target = 0;
    switch (origin) {
    case begin:
        target = offset;
        break;
    case current:
        target = int64_t{logicalPosition()} + offset;
        break;
    case end: {
        const uint32_t length = getLength();
        if (length == InvalidPosition)
            return ReportError(Status::InvalidFileHandle);
        // The offset counts backwards: length 1000 and offset 10 give 990, and a negative offset
        // lands past the end.
        target = int64_t{length} - offset;
        break;
    }
    default:
        return ReportError(Status::InvalidSeekAddress);
    }
    if (target < 0 || static_cast<uint64_t>(target) > LastBufferPosition)
        return ReportError(Status::InvalidSeekAddress);
    const auto position = static_cast<uint32_t>(target);
    // The end is included so that a writer can go on appending there without a flush.
    if (position >= m_windowOffset && uint64_t{position} <= windowEnd()) {
        m_cursor = position - m_windowOffset;
    } else {
        if (const uint32_t status = flush())
            return status;
        m_windowOffset = position;
        m_cursor = 0;
        m_valid = 0;
    }
    newPosition = position;
    return Status::Ok;
}

uint32_t CSFileBuffer::seekToBegin()
{
    uint32_t position = 0;
    return seek(0, begin, position);
}

uint32_t CSFileBuffer::seekToEnd(uint32_t& length)
{
    return seek(0, end, length);
}

uint32_t CSFileBuffer::getPosition()
{
    if (!m_file)
        return InvalidPosition;
    if (!m_buffer)
        return m_file->getPosition();
    return logicalPosition();
}

uint32_t CSFileBuffer::getLength()
{
    if (!m_file)
        return InvalidPosition;
    if (!m_buffer)
        return m_file->getLength();
    const uint32_t length = fileLength();
    if (length == InvalidPosition)
        return length;
    // Unwritten bytes count: a file of 100 bytes with 30 valid bytes held from 90 reports 120.
    return static_cast<uint32_t>(std::max(uint64_t{length}, heldEnd()));
}

uint32_t CSFileBuffer::setLength(uint32_t)
{
    return ReportError(Status::NotImplemented);
}

bool CSFileBuffer::lock()
{
    return m_file && m_file->lock();
}

bool CSFileBuffer::unlock()
{
    return m_file && m_file->unlock();
}

bool CSFileBuffer::isOpen()
{
    return m_file && m_file->isOpen();
}

uint32_t CSFileBuffer::setFile(CSFileBase* file)
{
    // The unwritten bytes belong to the old file, so they go out before the pointer changes; on
    // failure the old file stays in place.
    if (const uint32_t status = flush())
        return status;
    m_file = file;
    if (!m_file) {
        m_buffer.reset();
        placeWindow();
        return Status::Ok;
    }
    if (m_bufferSize == 0)
        m_bufferSize = DefaultSize;
    if (!m_buffer)
        m_buffer = allocateBuffer(m_bufferSize);
    placeWindow();
    return m_buffer ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t CSFileBuffer::setBufferSize(uint32_t size)
{
    // Leaves the file at the logical position, which placeWindow below reads back; that is how the
    // position survives the change of buffer.
    if (const uint32_t status = releaseBuffer())
        return status;
    m_bufferSize = size;
    m_buffer = allocateBuffer(size);
    placeWindow();
    if (size != 0 && !m_buffer)
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}
