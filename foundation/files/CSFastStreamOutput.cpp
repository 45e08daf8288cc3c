/*
 * Gathers small writes in a buffer and passes larger ones through, while lengthening the file
 * ahead of the data. The first write opens the writer lazily, recording the file's length as the
 * base for all later length sums. From there data goes through flushBuffer and writeThrough, which
 * extends the file when the reserved end would be passed. Closing flushes, cuts off the unused
 * reservation and returns the writer to its unopened state. The file's position is shared with its
 * other users, so they must not move it between writes.
 */
#include "foundation/files/CSFastStreamOutput.h"

#include "foundation/object/CSFileBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Lengths and positions of engine files are 32-bit, 0xFFFFFFFF meaning none.
constexpr uint64_t LongestFile = CSFileBase::InvalidPosition - 1;

} // namespace

// A growthStep of 100 becomes 4096, and a maximumStep of 1000 is then raised to 4096 as well; 0
// stays 0 and turns growth off. The maximum is computed from the adjusted step, so m_growthStep
// must stay declared before m_maximumStep.
CSFastStreamOutput::CSFastStreamOutput(CSFileBase* file, uint32_t bufferSize, uint32_t initialReservation,
                                       uint32_t growthStep, uint16_t geometricGrowth, uint32_t maximumStep)
    : m_file(file),
      m_bufferSize(bufferSize),
      m_initialReservation(initialReservation),
      m_growthStep(growthStep != 0 && growthStep < MinimumGrowthStep ? MinimumGrowthStep : growthStep),
      m_geometricGrowth(geometricGrowth),
      m_maximumStep(std::max(maximumStep, m_growthStep))
{
}

CSFastStreamOutput::~CSFastStreamOutput()
{
    if (m_opened)
        static_cast<void>(close()); // a failure stays in the current error
}

uint32_t CSFastStreamOutput::open()
{
    if (!m_file)
        return ReportError(Status::InvalidFileHandle);
    if (m_bufferSize != 0 && !m_buffer) {
        m_buffer.reset(new (std::nothrow) uint8_t[m_bufferSize]);
        if (!m_buffer)
            return ReportError(Status::MemoryFull);
    }
    m_bufferedCount = 0;
    m_written = 0;
    m_startLength = m_file->getLength();
    if (m_startLength == CSFileBase::InvalidPosition)
        return ReportError(Status::InvalidFileHandle);
    m_reservedEnd = m_startLength;
    if (m_initialReservation != 0)
        if (uint32_t status = truncate(static_cast<uint64_t>(m_startLength) + m_initialReservation))
            return status;
    // Set last, so that after a failed opening the next write tries again; a buffer already
    // obtained is kept for it.
    m_opened = true;
    return Status::Ok;
}

uint32_t CSFastStreamOutput::write(const void* data, uint32_t count)
{
    if (!m_opened)
        if (uint32_t status = open())
            return status;
    if (m_buffer && count < m_bufferSize) {
        // With a 1000-byte buffer holding 900, a block of 200 exceeds the 100 left, so the 900 are
        // flushed first and the 200 then start the buffer. Comparing with the remaining room
        // avoids a sum that could overflow.
        if (count > m_bufferSize - m_bufferedCount)
            if (uint32_t status = flushBuffer())
                return status;
        std::memcpy(m_buffer.get() + m_bufferedCount, data, count);
        m_bufferedCount += count;
        return Status::Ok;
    }
    // Buffered bytes are older than this block and must reach the file before it.
    if (uint32_t status = flushBuffer())
        return status;
    return writeThrough(data, count);
}

uint32_t CSFastStreamOutput::close()
{
    if (!m_opened)
        return Status::Ok;
    uint32_t status = flushBuffer();
    // A file extended ahead of the writes keeps only the bytes written.
    if (status == Status::Ok && (m_growthStep != 0 || m_initialReservation != 0))
        status = truncate(static_cast<uint64_t>(m_startLength) + m_written);
    // The writer closes even when flushing or cutting failed. m_written stays readable until the
    // next opening, and m_growthStep keeps the size it has grown to.
    m_buffer.reset();
    m_bufferedCount = 0;
    m_opened = false;
    return status;
}

uint32_t CSFastStreamOutput::flushBuffer()
{
    if (m_bufferedCount == 0)
        return Status::Ok;
    uint32_t count = m_bufferedCount;
    // Cleared before writing, so a block whose write fails is dropped and not written again by a
    // later flush.
    m_bufferedCount = 0;
    return writeThrough(m_buffer.get(), count);
}

uint32_t CSFastStreamOutput::writeThrough(const void* data, uint32_t count)
{
    // Summed in 64 bits, since three 32-bit values could wrap and slip under the limit.
    uint64_t needed = static_cast<uint64_t>(m_startLength) + m_written + count;
    if (needed > LongestFile)
        return ReportError(Status::DiskFull);
    if (m_growthStep != 0 && needed > m_reservedEnd) {
        uint64_t reservedEnd = m_reservedEnd;
        // From reserved end 0 with step 4096, geometric growth and a large maximum, 10000 needed
        // bytes take two rounds: the end goes to 4096 and the step to 6144, then the end to 10240
        // and the step to 9216.
        while (reservedEnd < needed) {
            reservedEnd += m_growthStep;
            if (m_geometricGrowth)
                m_growthStep = static_cast<uint32_t>(
                    std::min<uint64_t>(static_cast<uint64_t>(m_growthStep / 2) * 3, m_maximumStep));
        }
        // Capping the end cannot bring it below the needed length, which was checked against the
        // same limit above.
        if (uint32_t status = truncate(std::min(reservedEnd, LongestFile)))
            return status;
    }
    if (uint32_t status = m_file->write(data, count))
        return status;
    m_written += count;
    return Status::Ok;
}

uint32_t CSFastStreamOutput::truncate(uint64_t length)
{
    if (length > LongestFile)
        return ReportError(Status::DiskFull);
    // The position is read before the length changes and restored afterwards, so the next bytes
    // follow the previous ones whatever setLength does to it.
    uint32_t position = m_file->getPosition();
    if (position == CSFileBase::InvalidPosition)
        return ReportError(Status::InvalidFileHandle);
    // A seek reaches no further than a signed 32-bit offset.
    if (position > static_cast<uint32_t>(INT32_MAX))
        return ReportError(Status::InvalidSeekAddress);
    if (uint32_t status = m_file->setLength(static_cast<uint32_t>(length)))
        return status;
    uint32_t newPosition = 0;
    if (uint32_t status = m_file->seek(static_cast<int32_t>(position), CSFileBase::begin, newPosition))
        return status;
    // Updated only once both calls succeed; after a failure the old reserved end still stands.
    m_reservedEnd = static_cast<uint32_t>(length);
    return Status::Ok;
}
