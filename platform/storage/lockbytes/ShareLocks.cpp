/*
 * Turns an open's access and sharing bits into one-byte locks, one LockByte per statement the open
 * makes. AcquireShareMode first takes the locks it needs, then probes the bytes that would
 * contradict them, and gives everything back through releaseAll when it is refused. On success the
 * locks simply stay on the descriptor.
 */
#include "platform/storage/lockbytes/ShareLocks.h"

#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/storage/interfaces/StorageModes.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace cfb {

namespace {

enum LockByte : uint64_t {
    ReadAccess = 0,
    WriteAccess = 1,
    ReadDenied = 2,
    WriteDenied = 3,
    // Must stay the last byte: releaseAll derives the length of its range from it.
    Writer = 4,
};

struct flock region(short type, LockByte byte)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(ShareLockBase + byte);
    lock.l_len = 1;
    return lock;
}

int control(int descriptor, int command, struct flock& lock)
{
    int result = 0;
    do
        result = fcntl(descriptor, command, &lock);
    while (result < 0 && errno == EINTR);
    return result;
}

// Whether another open holds any lock on the byte.
bool heldElsewhere(int descriptor, LockByte byte)
{
    // A write lock conflicts with shared and exclusive locks alike, so probing for one finds
    // either kind. The descriptor's own locks do not conflict with it, and a probe that fails
    // counts as not held.
    struct flock probe = region(F_WRLCK, byte);
    return control(descriptor, F_OFD_GETLK, probe) == 0 && probe.l_type != F_UNLCK;
}

void releaseAll(int descriptor)
{
    struct flock lock = region(F_UNLCK, ReadAccess);
    lock.l_len = Writer + 1;
    control(descriptor, F_OFD_SETLK, lock);
}

} // namespace

HRESULT AcquireShareMode(int descriptor, DWORD mode)
{
    const bool reads = ModeReads(mode);
    const bool writes = ModeWrites(mode);
    const DWORD share = mode & ShareMask;
    const bool deniesRead = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ;
    const bool deniesWrite = share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE;

    // The first four are shared, since several opens may read or deny the same thing together.
    // Writer is exclusive, so a second writer is refused here even when nobody denies writing.
    const std::pair<bool, struct flock> wanted[] = {
        {reads, region(F_RDLCK, ReadAccess)},
        {writes, region(F_RDLCK, WriteAccess)},
        {deniesRead, region(F_RDLCK, ReadDenied)},
        {deniesWrite, region(F_RDLCK, WriteDenied)},
        {writes, region(F_WRLCK, Writer)},
    };
    for (auto [needed, lock] : wanted) {
        if (!needed || control(descriptor, F_OFD_SETLK, lock) == 0)
            continue;
        // Saved first, because the unlocking call in releaseAll may overwrite errno.
        int error = errno;
        releaseAll(descriptor);
        if (error == EAGAIN || error == EACCES)
            return STG_E_SHAREVIOLATION;
        // A file system without these locks cannot enforce sharing.
        return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP ? S_OK : STG_E_LOCKVIOLATION;
    }
    // An open that reads and denies writing holds ReadAccess and WriteDenied; a later writer gets
    // its own locks, then finds WriteDenied held and fails.
    bool conflict = (reads && heldElsewhere(descriptor, ReadDenied)) ||
                    (writes && heldElsewhere(descriptor, WriteDenied)) ||
                    (deniesRead && heldElsewhere(descriptor, ReadAccess)) ||
                    (deniesWrite && heldElsewhere(descriptor, WriteAccess));
    if (!conflict)
        return S_OK;
    releaseAll(descriptor);
    return STG_E_SHAREVIOLATION;
}

} // namespace cfb
