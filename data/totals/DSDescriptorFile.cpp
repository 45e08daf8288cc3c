/*
 * Implements the engine's file operations with POSIX calls on a descriptor. Reads, writes, seeks
 * and length changes check the descriptor first and turn a failed system call into an engine
 * status through statusOfErrno. Positions and lengths are 32-bit: 0xFFFFFFFF is the failure answer
 * of getPosition and getLength, so 0xFFFFFFFE is the largest value accepted as a result. Closing
 * and aborting only mark the object as not open.
 */
#include "data/totals/DSDescriptorFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(DSDescriptorFile, CSFileBase)

namespace {

// One mapping serves reads, writes, seeks and length changes alike, so EINVAL gives
// InvalidSeekAddress whichever of them failed.
uint32_t statusOfErrno(int error)
{
    switch (error) {
    case EBADF:
        return Status::InvalidFileHandle;
    case ENOSPC:
    case EFBIG:
        return Status::DiskFull;
    case EACCES:
    case EPERM:
        return Status::AccessDenied;
    case ESPIPE:
    case EINVAL:
        return Status::InvalidSeekAddress;
    default:
        return Status::DosError;
    }
}

} // namespace

uint32_t DSDescriptorFile::read(void* buffer, uint32_t count, uint32_t& countRead)
{
    countRead = 0;
    if (m_descriptor < 0)
        return ReportError(Status::InvalidFileHandle);
    auto* bytes = static_cast<uint8_t*>(buffer);
    // One system read may deliver less than asked, so the loop goes on until the count is met or
    // the file ends; EINTR merely repeats the call. With 40 bytes left and a count of 100, the
    // rounds give 40 and then 0, and the answer is Ok with 40.
    while (countRead < count) {
        const ssize_t done = ::read(m_descriptor, bytes + countRead, count - countRead);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return ReportError(statusOfErrno(errno));
        if (done == 0)
            break;
        countRead += static_cast<uint32_t>(done);
    }
    // The end of the file is an error only when nothing at all was read; a count of 0 is Ok.
    if (count > 0 && countRead == 0)
        return ReportError(Status::EndOfFile);
    return Status::Ok;
}

uint32_t DSDescriptorFile::write(const void* buffer, uint32_t count)
{
    if (m_descriptor < 0)
        return ReportError(Status::InvalidFileHandle);
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t written = 0;
    while (written < count) {
        const ssize_t done = ::write(m_descriptor, bytes + written, count - written);
        if (done < 0 && errno == EINTR)
            continue;
        // A write that takes nothing counts as a full disk, since repeating it might never end the
        // loop.
        if (done <= 0)
            return ReportError(done < 0 ? statusOfErrno(errno) : Status::DiskFull);
        written += static_cast<uint32_t>(done);
    }
    return Status::Ok;
}

uint32_t DSDescriptorFile::close()
{
    m_descriptor = -1;
    return Status::Ok;
}

uint32_t DSDescriptorFile::abort()
{
    m_descriptor = -1;
    return Status::Ok;
}

uint32_t DSDescriptorFile::seek(int32_t offset, uint32_t origin, uint32_t& newPosition)
{
    newPosition = 0;
    if (m_descriptor < 0)
        return ReportError(Status::InvalidFileHandle);
    // An origin above 2 falls to SEEK_SET here but is turned away before lseek is called.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (origin > 2)
        return ReportError(Status::InvalidSeekAddress);
    const off_t reached = ::lseek(m_descriptor, offset, whence);
    if (reached < 0)
        return ReportError(statusOfErrno(errno));
    if (reached > static_cast<off_t>(0xFFFFFFFEu))
        return ReportError(Status::InvalidSeekAddress);
    newPosition = static_cast<uint32_t>(reached);
    return Status::Ok;
}

uint32_t DSDescriptorFile::seekToBegin()
{
    uint32_t position = 0;
    return seek(0, 0, position);
}

uint32_t DSDescriptorFile::seekToEnd(uint32_t& length)
{
    return seek(0, 2, length);
}

uint32_t DSDescriptorFile::getPosition()
{
    if (m_descriptor < 0)
        return 0xFFFFFFFF;
    // Seeking by 0 from the current position reads the position without moving it.
    const off_t position = ::lseek(m_descriptor, 0, SEEK_CUR);
    return position < 0 || position > static_cast<off_t>(0xFFFFFFFEu) ? 0xFFFFFFFF : static_cast<uint32_t>(position);
}

uint32_t DSDescriptorFile::getLength()
{
    // fstat gives the size without moving the position, which a seek to the end would do.
    struct stat info {};
    if (m_descriptor < 0 || ::fstat(m_descriptor, &info) != 0 || info.st_size > static_cast<off_t>(0xFFFFFFFEu))
        return 0xFFFFFFFF;
    return static_cast<uint32_t>(info.st_size);
}

uint32_t DSDescriptorFile::setLength(uint32_t length)
{
    if (m_descriptor < 0)
        return ReportError(Status::InvalidFileHandle);
    // ftruncate can lengthen as well as cut; added bytes read as zero, and the position stays
    // where it was.
    if (::ftruncate(m_descriptor, static_cast<off_t>(length)) != 0)
        return ReportError(statusOfErrno(errno));
    return Status::Ok;
}
