/*
 * Implements byte-level file access twice behind one interface: over a POSIX descriptor, and over
 * a growable block of memory. The descriptor version gains its state in Open, which publishes the
 * descriptor only after the share locks and truncation have succeeded; its I/O methods first check
 * that one is held and turn errno into exceptions. The memory version keeps a buffer, a capacity,
 * a size, a position and an ownership flag, and its writing paths pass through growTo before they
 * touch the buffer. Position may lie beyond size after a seek, and the gap is zeroed when data is
 * next put there.
 */
#include "platform/mfc/files/CFile.h"

#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/lockbytes/ShareLocks.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFile, CObject)
IMPLEMENT_DYNAMIC(CMemFile, CFile)

namespace {

constexpr UINT kAccessMask = 0x0003;
constexpr UINT kShareMask = 0x0070;
// Largest value a UINT count can hold; growTo refuses a larger capacity and clamps its rounding to
// it.
constexpr size_t kMaxMemFileSize = std::numeric_limits<UINT>::max();

} // namespace

CFile::CFile() = default;

// Reports failure by throwing, since a constructor has no result; the details come from the local
// exception that Open fills in.
CFile::CFile(const CString& path, UINT openFlags)
{
    CFileException error;
    if (!Open(path, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Returns false on failure and fills `error` when it is given. A file already open is closed
// first, so a failed Open leaves the object closed, still carrying its earlier path.
bool CFile::Open(const CString& path, UINT openFlags, CFileException* error)
{
    auto fail = [&](int cause, int osError) {
        if (error) {
            error->m_cause = cause;
            error->m_lOsError = osError;
            error->m_strFileName = path;
        }
        return false;
    };
    if (m_fd >= 0)
        Abort();

    const bool shared = (openFlags & kShareMask) != 0;
    // O_CLOEXEC keeps the descriptor from leaking into programs started by exec.
    int flags = O_CLOEXEC;
    switch (openFlags & kAccessMask) {
    case modeRead: flags |= O_RDONLY; break;
    // The share lock of a writer needs a descriptor that also reads.
    case modeWrite: flags |= shared ? O_RDWR : O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: return fail(CFileException::genericException, EINVAL);
    }
    // A regular file is truncated only once the share locks allow it.
    const bool truncate = (openFlags & modeCreate) && !(openFlags & modeNoTruncate);
    if (openFlags & modeCreate)
        flags |= O_CREAT;

    const std::string native = path.ToUtf8();
    int fd = ::open(native.c_str(), flags, 0666);
    // Whether share locks will be requested; cleared below if only a write-only descriptor can be
    // had.
    bool lockable = shared;
    if (fd < 0 && errno == EACCES && (openFlags & kAccessMask) == modeWrite && shared) {
        // A file that may be written but not read cannot carry the locks.
        fd = ::open(native.c_str(), (flags & ~O_RDWR) | O_WRONLY, 0666);
        lockable = false;
    }
    if (fd < 0) {
        // errno is copied at once because later calls may overwrite it.
        const int osError = errno;
        return fail(CFileException::OsErrorToException(osError), osError);
    }
    struct stat info {};
    // A directory can be opened for reading on POSIX, so it is turned away here explicitly. If
    // fstat fails, `info` stays zeroed and the truncation below is skipped as well.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return fail(CFileException::accessDenied, EISDIR);
    }

    // The same share locks compound files take, so that a plain open and a
    // storage open of one file meet each other; the compatibility mode
    // takes none.
    if (lockable) {
        const HRESULT sharing = cfb::AcquireShareMode(fd, openFlags & (kAccessMask | kShareMask));
        if (FAILED(sharing)) {
            ::close(fd);
            if (sharing == STG_E_SHAREVIOLATION)
                return fail(CFileException::sharingViolation, EWOULDBLOCK);
            return fail(CFileException::genericException, ENOLCK);
        }
    }
    if (truncate && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) {
        const int osError = errno;
        ::close(fd);
        return fail(CFileException::OsErrorToException(osError), osError);
    }

    // From here the object owns the descriptor; each failure path above closed its own.
    m_fd = fd;
    m_strFileName = path;
    return true;
}

void CFile::checkOpen() const
{
    if (m_fd < 0)
        throwCause(CFileException::invalidFile);
}

void CFile::throwOsError(int error) const
{
    throw CFileException(CFileException::OsErrorToException(error), error, m_strFileName);
}

void CFile::throwCause(int cause) const
{
    // The -1 stands for no system error code, as the cause was determined here.
    throw CFileException(cause, -1, m_strFileName);
}

// Loops because one read may deliver less than asked, as pipes do. A result below `count`
// therefore means end of data. If an error throws midway, the file position has already moved past
// the bytes read.
UINT CFile::Read(void* buffer, UINT count)
{
    checkOpen();
    auto* out = static_cast<BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t got = ::read(m_fd, out + done, count - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throwOsError(errno);
        }
        if (got == 0)
            break;
        done += static_cast<UINT>(got);
    }
    return done;
}

// Repeats until all bytes are accepted. A throw can leave a first part of the data already in the
// file.
void CFile::Write(const void* buffer, UINT count)
{
    checkOpen();
    const auto* in = static_cast<const BYTE*>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(m_fd, in + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throwOsError(errno);
        }
        if (put == 0)
            throwCause(CFileException::diskFull);
        done += static_cast<UINT>(put);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    checkOpen();
    int whence = SEEK_SET;
    switch (from) {
    case begin: whence = SEEK_SET; break;
    case current: whence = SEEK_CUR; break;
    case end: whence = SEEK_END; break;
    default: throwCause(CFileException::badSeek);
    }
    const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        if (errno == EINVAL)
            throwCause(CFileException::badSeek);
        throwOsError(errno);
    }
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetPosition() const
{
    checkOpen();
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0)
        throwOsError(errno);
    return static_cast<ULONGLONG>(position);
}

ULONGLONG CFile::GetLength() const
{
    checkOpen();
    struct stat info {};
    if (::fstat(m_fd, &info) != 0)
        throwOsError(errno);
    if (!S_ISREG(info.st_mode))
        throwCause(CFileException::badSeek); // a pipe or device has no length
    return static_cast<ULONGLONG>(info.st_size);
}

void CFile::SetLength(ULONGLONG length)
{
    checkOpen();
    // Checked before the cast, which would otherwise turn a huge length into a negative off_t.
    if (length > static_cast<ULONGLONG>(std::numeric_limits<off_t>::max()))
        throwCause(CFileException::badSeek);
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        throwOsError(errno);
}

void CFile::Flush()
{
    checkOpen();
    // EINVAL and EROFS are tolerated because they mean the descriptor does not support syncing, as
    // with a pipe, rather than that data was lost.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        throwOsError(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // Cleared before closing, so that even when this throws the object counts as closed and the
    // destructor cannot close a number the system may have reused.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        throwOsError(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

CString CFile::GetFileName() const
{
    const int slash = m_strFileName.ReverseFind(u'/');
    // For "/tmp/a.txt" the last slash is at 4 and Mid(5) gives "a.txt"; a path without a slash is
    // returned whole.
    return slash < 0 ? m_strFileName : m_strFileName.Mid(slash + 1);
}

CString CFile::GetFilePath() const
{
    return m_strFileName;
}

void CFile::SetFilePath(const CString& path)
{
    m_strFileName = path;
}

CMemFile::CMemFile(UINT growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

CMemFile::CMemFile(BYTE* buffer, UINT size, UINT growBytes)
{
    Attach(buffer, size, growBytes);
}

CMemFile::~CMemFile()
{
    release();
}

// Returns to the empty, self-owning state; an attached buffer is merely let go, not freed.
void CMemFile::release()
{
    if (m_owned)
        std::free(m_buffer);
    m_buffer = nullptr;
    m_capacity = 0;
    m_size = 0;
    m_position = 0;
    m_owned = true;
}

// The attached bytes count as existing content, so the length starts at `size` and the position at
// 0. A `growBytes` of 0 fixes the capacity.
void CMemFile::Attach(BYTE* buffer, UINT size, UINT growBytes)
{
    release();
    m_buffer = buffer;
    m_capacity = buffer ? size : 0;
    m_size = m_capacity;
    m_growBytes = growBytes;
    m_owned = false;
}

BYTE* CMemFile::Detach()
{
    BYTE* buffer = m_buffer;
    // Cleared before release so that the buffer survives; the caller now holds it, and must free
    // it if the file had allocated it.
    m_buffer = nullptr;
    m_owned = true;
    release();
    return buffer;
}

bool CMemFile::Open(const CString& path, UINT, CFileException* error)
{
    if (error) {
        error->m_cause = CFileException::genericException;
        error->m_lOsError = -1;
        error->m_strFileName = path;
    }
    return false;
}

// Ensures room for `capacity` bytes without changing size or position. May move the buffer, so
// earlier pointers into it become stale.
void CMemFile::growTo(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    if (m_growBytes == 0)
        AfxThrowMemoryException();
    // A memory file holds at most 4 GiB, as its 32-bit counts can address.
    const size_t step = m_growBytes;
    if (capacity > kMaxMemFileSize)
        AfxThrowMemoryException();
    // Rounds up to a whole number of steps: 1500 with a step of 1024 gives 2523 / 1024 * 1024 =
    // 2048.
    size_t rounded = (capacity + step - 1) / step * step;
    if (rounded > kMaxMemFileSize)
        rounded = kMaxMemFileSize;
    // Held apart from m_buffer, since a failed realloc leaves the old block valid and still owned.
    BYTE* grown = nullptr;
    if (m_owned) {
        grown = static_cast<BYTE*>(std::realloc(m_buffer, rounded));
    } else {
        // The caller's buffer stays the caller's; the file moves to its own.
        grown = static_cast<BYTE*>(std::malloc(rounded));
        if (grown && m_size)
            std::memcpy(grown, m_buffer, m_size);
    }
    if (!grown)
        AfxThrowMemoryException();
    m_buffer = grown;
    m_capacity = rounded;
    m_owned = true;
}

UINT CMemFile::Read(void* buffer, UINT count)
{
    // Also covers a position beyond the end, where the subtraction below would wrap.
    if (m_position >= m_size || count == 0)
        return 0;
    const size_t available = m_size - m_position;
    const UINT got = available < count ? static_cast<UINT>(available) : count;
    std::memcpy(buffer, m_buffer + m_position, got);
    m_position += got;
    return got;
}

void CMemFile::Write(const void* buffer, UINT count)
{
    if (count == 0)
        return;
    const size_t end = m_position + count;
    growTo(end);
    // Fills the gap left by a seek past the end; otherwise stale heap bytes would become file
    // content.
    if (m_position > m_size)
        std::memset(m_buffer + m_size, 0, m_position - m_size);
    std::memcpy(m_buffer + m_position, buffer, count);
    m_position = end;
    if (end > m_size)
        m_size = end;
}

// Lends space at the position for the caller to fill directly, then confirm with KeepWritten. A
// fixed buffer lowers `count` to what fits: capacity 100, position 90 and a request for 20 yield
// 10.
BYTE* CMemFile::RoomAt(UINT& count)
{
    if (m_growBytes == 0)
        count = static_cast<UINT>(std::min<size_t>(count, m_capacity > m_position ? m_capacity - m_position : 0));
    growTo(m_position + count);
    if (m_position > m_size) {
        std::memset(m_buffer + m_size, 0, m_position - m_size);
        m_size = m_position;
    }
    return m_buffer + m_position;
}

// Advances over bytes placed through RoomAt. Nothing is checked here, so `count` must not exceed
// what RoomAt granted.
void CMemFile::KeepWritten(UINT count)
{
    m_position += count;
    if (m_position > m_size)
        m_size = m_position;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from)
{
    LONGLONG base = 0;
    switch (from) {
    case begin: base = 0; break;
    case current: base = static_cast<LONGLONG>(m_position); break;
    case end: base = static_cast<LONGLONG>(m_size); break;
    default: throwCause(CFileException::badSeek);
    }
    // Rejects a result below zero and, before adding, one that would overflow. Positions past the
    // end are allowed.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > std::numeric_limits<LONGLONG>::max() - offset))
        throwCause(CFileException::badSeek);
    m_position = static_cast<size_t>(base + offset);
    return m_position;
}

// New bytes read as zero. Shrinking keeps the capacity but pulls the position back to the new end,
// whereas the descriptor version leaves its position alone.
void CMemFile::SetLength(ULONGLONG length)
{
    const auto size = static_cast<size_t>(length);
    growTo(size);
    if (size > m_size)
        std::memset(m_buffer + m_size, 0, size - m_size);
    m_size = size;
    if (m_position > m_size)
        m_position = m_size;
}

void CMemFile::Close()
{
    release();
    // A file that had a fixed attached buffer becomes growable once closed, so it can be written
    // again from empty.
    m_growBytes = m_growBytes ? m_growBytes : 1024;
}
