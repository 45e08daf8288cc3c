#include "foundation/records/DeflatingBodyFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

IMPLEMENT_DYNAMIC(DeflatingBodyFile, CSFileBase)

DeflatingBodyFile::DeflatingBodyFile() = default;

DeflatingBodyFile::~DeflatingBodyFile() = default;

uint32_t DeflatingBodyFile::start(CSFileBase* destination, const uint8_t* key, const uint8_t* initialVector)
{
    return m_writer.start(destination, key, initialVector);
}

uint32_t DeflatingBodyFile::finish(uint32_t& compressedSize)
{
    compressedSize = 0;
    if (const uint32_t status = settle(std::numeric_limits<uint32_t>::max()))
        return status;
    return m_writer.finish(compressedSize);
}

void DeflatingBodyFile::abandon()
{
    m_writer.abandon();
    m_held.clear();
    m_abandoned = true;
}

uint32_t DeflatingBodyFile::deflateSettled()
{
    if (m_settled <= m_deflatedEnd || m_held.empty() || m_abandoned)
        return Status::Ok;
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(m_settled - m_deflatedEnd, m_held.size()));
    if (const uint32_t status = m_writer.write(m_held.data(), count))
        return status;
    m_held.erase(m_held.begin(), m_held.begin() + count);
    m_deflatedEnd += count;
    return Status::Ok;
}

uint32_t DeflatingBodyFile::read(void*, uint32_t, uint32_t& countRead)
{
    countRead = 0;
    return ReportError(Status::NotImplemented);
}

uint32_t DeflatingBodyFile::write(const void* buffer, uint32_t count)
{
    if (m_abandoned)
        return Status::Ok;
    if (m_position < m_deflatedEnd)
        return ReportError(Status::NotSupported);
    if (uint64_t{m_position} + count > std::numeric_limits<uint32_t>::max())
        return ReportError(Status::InvalidSeekAddress);
    const auto* in = static_cast<const uint8_t*>(buffer);
    // Settled bytes that follow what is deflated go to the stream at once.
    if (m_held.empty() && m_position == m_deflatedEnd && m_settled > m_position) {
        const uint32_t now = std::min(count, m_settled - m_position);
        if (const uint32_t status = m_writer.write(in, now))
            return status;
        m_deflatedEnd += now;
        m_position += now;
        in += now;
        count -= now;
    }
    if (count == 0)
        return Status::Ok;
    const size_t offset = m_position - m_deflatedEnd;
    try {
        if (m_held.size() < offset + count)
            m_held.resize(offset + count);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    std::memcpy(m_held.data() + offset, in, count);
    m_position += count;
    return deflateSettled();
}

uint32_t DeflatingBodyFile::close()
{
    return Status::Ok;
}

uint32_t DeflatingBodyFile::abort()
{
    abandon();
    return Status::Ok;
}

uint32_t DeflatingBodyFile::seek(int32_t offset, uint32_t origin, uint32_t& newPosition)
{
    newPosition = m_position;
    int64_t from = 0;
    if (origin == current)
        from = m_position;
    else if (origin == end)
        from = getLength();
    else if (origin != begin)
        return ReportError(Status::NotSupported);
    const int64_t target = from + offset;
    if (target < 0 || target > std::numeric_limits<uint32_t>::max())
        return ReportError(Status::InvalidSeekAddress);
    m_position = static_cast<uint32_t>(target);
    newPosition = m_position;
    return Status::Ok;
}

uint32_t DeflatingBodyFile::seekToBegin()
{
    m_position = 0;
    return Status::Ok;
}

uint32_t DeflatingBodyFile::seekToEnd(uint32_t& length)
{
    m_position = getLength();
    length = m_position;
    return Status::Ok;
}

uint32_t DeflatingBodyFile::getLength()
{
    return m_deflatedEnd + static_cast<uint32_t>(m_held.size());
}

uint32_t DeflatingBodyFile::setLength(uint32_t)
{
    return ReportError(Status::NotImplemented);
}
