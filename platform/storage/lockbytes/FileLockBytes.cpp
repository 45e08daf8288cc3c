/*
 * Serves a byte array from one open file descriptor, which the object owns and closes. open picks
 * the file by disposition, refuses anything but a regular file, takes the share mode and only then
 * builds the object. Reads and writes pass explicit offsets, so they neither use nor move a file
 * position. Two tables turn errno into storage results: one for opening, one for transfers.
 */
#include "platform/storage/lockbytes/FileLockBytes.h"

#include "platform/base/Utf.h"
#include "platform/kernel/TempFolders.h"
#include "platform/storage/format/StatStg.h"
#include "platform/storage/interfaces/FileTimes.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/interfaces/StorageModes.h"
#include "platform/storage/lockbytes/ShareLocks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>

namespace cfb {

namespace {

// Maps failures on a descriptor that is already open. `otherwise` lets the caller name its own
// fault: EIO becomes STG_E_READFAULT from ReadAt but STG_E_WRITEFAULT from WriteAt.
HRESULT transferError(int error, HRESULT otherwise)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return STG_E_MEDIUMFULL;
    // Writing through a descriptor opened read-only gives EBADF, which here means missing access.
    case EBADF:
    case EROFS:
        return STG_E_ACCESSDENIED;
    default:
        return otherwise;
    }
}

} // namespace

HRESULT StorageResultFromErrno(int error, bool creating)
{
    switch (error) {
    case ENOENT:
        // With O_CREAT a missing file is no error, so ENOENT then points to a missing folder.
        return creating ? STG_E_PATHNOTFOUND : STG_E_FILENOTFOUND;
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return STG_E_ACCESSDENIED;
    case EEXIST:
        return STG_E_FILEALREADYEXISTS;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENOSPC:
    case EDQUOT:
        return STG_E_MEDIUMFULL;
    case ENAMETOOLONG:
        return STG_E_INVALIDNAME;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    default:
        return STG_E_UNKNOWN;
    }
}

FileLockBytes::FileLockBytes(int descriptor, std::string path, DWORD mode)
    : m_descriptor(descriptor), m_path(std::move(path)), m_mode(mode)
{
}

FileLockBytes::~FileLockBytes()
{
    // The name goes first, while the descriptor is still open; Linux keeps the data until the last
    // descriptor is closed.
    if (m_deleteOnRelease)
        unlink(m_path.c_str());
    close(m_descriptor);
}

// On S_OK the caller receives the new object, and a failure result leaves *bytes null. A
// write-only mode also opens the file for reading and writing, so ReadAt works on it too.
HRESULT FileLockBytes::open(const std::u16string& path, DWORD mode, Disposition disposition, FileLockBytes** bytes)
{
    *bytes = nullptr;
    const bool creating = disposition != Disposition::OpenExisting;
    // Without blocking, so that a FIFO is refused below instead of waiting
    // for a writer; a regular file ignores the flag.
    const int access = (ModeWrites(mode) || creating ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    std::string native;
    int descriptor = -1;
    // Remembers that this call made the file, since a later failure may remove only such a file.
    bool created = false;
    if (disposition == Disposition::Temporary) {
        // In the engine's private folder, since the file holds what the
        // caller stores; one removed on release is scratch, which the next
        // process removes should this one be killed first.
        std::string folder;
        TempFolderFailure failure;
        const TempFileUse use = mode & STGM_DELETEONRELEASE ? TempFileUse::Scratch : TempFileUse::Kept;
        if (!EngineTempFolderPath(use, folder, failure))
            return StorageResultFromErrno(failure.error, true);
        native = folder + "/lumora-storage-XXXXXX.tmp";
        // The 4 is the length of ".tmp", the part after the X's. The call writes the chosen name
        // into `native`, which the cleanup and the object use afterwards.
        descriptor = mkostemps(native.data(), 4, O_CLOEXEC); // mode 0600
        created = descriptor >= 0;
    } else {
        native = ToUtf8(path);
        if (native.empty())
            return STG_E_INVALIDNAME;
        if (disposition != Disposition::OpenExisting) {
            // O_EXCL makes the result tell whether this call created the file or found it there.
            descriptor = ::open(native.c_str(), access | O_CREAT | O_EXCL, 0666);
            created = descriptor >= 0;
        }
        // Opens a file that is already there. OpenExisting comes straight here with -1; another
        // creating disposition comes only after EEXIST, and CreateNew keeps that error. There is
        // no O_TRUNC, so the old contents stay.
        if (descriptor < 0 && disposition != Disposition::CreateNew &&
            (disposition == Disposition::OpenExisting || errno == EEXIST))
            descriptor = ::open(native.c_str(), access);
    }
    if (descriptor < 0) {
        // Saved at once, because the path calls below may change errno.
        int error = errno;
        // A missing file in a missing folder is a missing path.
        std::error_code ignored;
        std::filesystem::path parent = std::filesystem::path(native).parent_path();
        // Opening /a/b/c without a folder /a/b gives STG_E_PATHNOTFOUND, where the errno table
        // alone would say STG_E_FILENOTFOUND. A bare file name has an empty parent and skips the
        // test.
        if (error == ENOENT && !parent.empty() && !std::filesystem::is_directory(parent, ignored))
            return STG_E_PATHNOTFOUND;
        return StorageResultFromErrno(error, creating);
    }

    struct stat info = {};
    // Only a regular file holds a compound file: a FIFO, a folder or a
    // device is refused at once.
    HRESULT hr = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) ? S_OK : STG_E_ACCESSDENIED;
    if (SUCCEEDED(hr))
        hr = AcquireShareMode(descriptor, mode);
    // A transacted open meets the others through region locks, a direct one
    // through the file's sharing; each reports its own kind of conflict.
    if (hr == STG_E_SHAREVIOLATION && (mode & STGM_TRANSACTED))
        hr = STG_E_LOCKVIOLATION;
    if (FAILED(hr)) {
        close(descriptor);
        // A file this open made but another open already holds is the
        // other's now: it opened the name between the making and the
        // locking, and may be writing it.
        const bool heldByAnother = hr == STG_E_SHAREVIOLATION || hr == STG_E_LOCKVIOLATION;
        if (created && !heldByAnother)
            unlink(native.c_str());
        return hr;
    }
    std::error_code error;
    // An absolute path keeps Stat and the removal on release pointing at this file after the
    // process changes its current folder. If it cannot be formed, the path stays as given.
    std::filesystem::path absolute = std::filesystem::absolute(native, error);
    *bytes = new FileLockBytes(descriptor, error ? native : absolute.string(), mode);
    return S_OK;
}

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer && count > 0)
        return STG_E_INVALIDPOINTER;
    // off_t is signed and no file reaches this far, so this counts as reading past the end: S_OK
    // with 0 bytes.
    if (offset.QuadPart > static_cast<uint64_t>(INT64_MAX))
        return S_OK;
    ULONG done = 0;
    // pread may deliver less than asked: if 10000 bytes are wanted and 4096 arrive, the next round
    // asks for 5904 at offset + 4096.
    while (done < count) {
        ssize_t got = pread(m_descriptor, static_cast<uint8_t*>(buffer) + done, count - done,
            static_cast<off_t>(offset.QuadPart + done));
        if (got < 0 && errno == EINTR)
            continue;
        // *read stays 0 on an error, even if earlier rounds already filled part of the buffer.
        if (got < 0)
            return transferError(errno, STG_E_READFAULT);
        if (got == 0)
            break;
        done += static_cast<ULONG>(got);
    }
    if (read)
        *read = done;
    return S_OK;
}

HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!buffer && count > 0)
        return STG_E_INVALIDPOINTER;
    if (offset.QuadPart >= ShareLockBase)
        return STG_E_MEDIUMFULL;
    ULONG done = 0;
    while (done < count) {
        ssize_t put = pwrite(m_descriptor, static_cast<const uint8_t*>(buffer) + done, count - done,
            static_cast<off_t>(offset.QuadPart + done));
        if (put < 0 && errno == EINTR)
            continue;
        // A write that makes no progress is reported as a full medium; repeating it could loop
        // forever. *written stays 0 although earlier rounds may have reached the file.
        if (put <= 0)
            return transferError(put < 0 ? errno : ENOSPC, STG_E_WRITEFAULT);
        done += static_cast<ULONG>(put);
    }
    if (written)
        *written = done;
    return S_OK;
}

HRESULT FileLockBytes::Flush()
{
    // fdatasync also writes the metadata needed to read the data back, such as a changed size, but
    // not the file times.
    return fdatasync(m_descriptor) == 0 ? S_OK : transferError(errno, STG_E_WRITEFAULT);
}

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER size)
{
    if (size.QuadPart >= ShareLockBase)
        return STG_E_MEDIUMFULL;
    int result = 0;
    do
        result = ftruncate(m_descriptor, static_cast<off_t>(size.QuadPart));
    while (result < 0 && errno == EINTR);
    return result == 0 ? S_OK : transferError(errno, STG_E_WRITEFAULT);
}

// Sets or clears a lock, as `type` says; both directions pass the same checks.
HRESULT FileLockBytes::region(short type, ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType)
{
    if (lockType != LOCK_EXCLUSIVE && lockType != LOCK_ONLYONCE)
        return STG_E_INVALIDFUNCTION;
    // A zero count is refused because fcntl takes length 0 as everything up to the end of the
    // file. The limit is tested by subtraction, since offset + count could wrap around: 10 below
    // ShareLockBase, a count of 10 passes and 11 fails. The middle test must come first to keep
    // the difference from wrapping.
    if (count.QuadPart == 0 || offset.QuadPart >= ShareLockBase || count.QuadPart > ShareLockBase - offset.QuadPart)
        return STG_E_INVALIDPARAMETER;
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(offset.QuadPart);
    lock.l_len = static_cast<off_t>(count.QuadPart);
    // This lock belongs to the open file description, not the process, so two opens within one
    // process conflict as well. The call does not wait for a lock held elsewhere.
    if (fcntl(m_descriptor, F_OFD_SETLK, &lock) == 0)
        return S_OK;
    if (errno == EAGAIN || errno == EACCES)
        return STG_E_LOCKVIOLATION;
    // EBADF arises when a write lock is asked for on a descriptor opened read-only.
    return errno == EBADF ? STG_E_ACCESSDENIED : STG_E_INVALIDFUNCTION;
}

HRESULT FileLockBytes::LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType)
{
    return region(F_WRLCK, offset, count, lockType);
}

HRESULT FileLockBytes::UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType)
{
    return region(F_UNLCK, offset, count, lockType);
}

HRESULT FileLockBytes::Stat(STATSTG* statstg, DWORD statFlag)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    struct stat info = {};
    // Size and times are asked of the descriptor, so they stay those of the open file even if its
    // path is renamed or removed.
    if (fstat(m_descriptor, &info) != 0)
        return STG_E_ACCESSDENIED;
    *statstg = STATSTG{};
    statstg->type = STGTY_LOCKBYTES;
    statstg->cbSize.QuadPart = static_cast<uint64_t>(info.st_size);
    statstg->mtime = ToFileTime(FileTimeFromTimespec(info.st_mtim));
    statstg->atime = ToFileTime(FileTimeFromTimespec(info.st_atim));
    statstg->ctime = ToFileTime(FileTimeFromTimespec(info.st_ctim));
    statstg->grfMode = m_mode;
    // The same two types that region accepts.
    statstg->grfLocksSupported = LOCK_EXCLUSIVE | LOCK_ONLYONCE;
    if (!(statFlag & STATFLAG_NONAME)) {
        // The name is the full path, not just the file name. If copying it fails, the other fields
        // are already set.
        statstg->pwcsName = CopyStatName(FromUtf8(m_path));
        if (!statstg->pwcsName)
            return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace cfb
