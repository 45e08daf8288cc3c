#include "platform/registry/RegistryDisk.h"

#include "platform/base/BesideFiles.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int64_t nanoseconds(const timespec& time)
{
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

RegistryFileStamp stampOf(const struct stat& status)
{
    RegistryFileStamp stamp;
    stamp.exists = true;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = status.st_size;
    stamp.modified = nanoseconds(status.st_mtim);
    stamp.changed = nanoseconds(status.st_ctim);
    return stamp;
}

// Creates the folder and any missing parent with `mode`; false with errno set
// when it cannot.
bool makeFolders(const std::filesystem::path& folder, mode_t mode)
{
    struct stat status;
    if (::stat(folder.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return true;
        errno = ENOTDIR;
        return false;
    }
    std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !makeFolders(parent, mode))
        return false;
    return ::mkdir(folder.c_str(), mode) == 0 || errno == EEXIST;
}

// Keeps the errno value of a failure for the caller; false, for returning.
bool failWith(int* error, int value)
{
    if (error)
        *error = value;
    return false;
}

int lockFailure(int* error, int value)
{
    failWith(error, value);
    return -1;
}

} // namespace

RegistryFileStamp RegistryStampFile(const std::filesystem::path& file)
{
    struct stat status;
    if (file.empty() || ::stat(file.c_str(), &status) != 0)
        return {};
    return stampOf(status);
}

RegistryReadResult RegistryReadFile(const std::filesystem::path& file, std::string& content, RegistryFileStamp& stamp,
    int* error, int64_t limit)
{
    content.clear();
    stamp = {};
    if (file.empty())
        return RegistryReadResult::Missing;
    // Without blocking, so that a FIFO is refused rather than waited on.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return RegistryReadResult::Missing;
        failWith(error, errno);
        return RegistryReadResult::Failed;
    }
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        failWith(error, errno);
        ::close(fd);
        return RegistryReadResult::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return RegistryReadResult::NotRegular;
    }
    if (status.st_size > limit) {
        ::close(fd);
        return RegistryReadResult::TooLarge;
    }
    stamp = stampOf(status);
    bool ok = true;
    bool tooLarge = false;
    // Read into place at the size the file has, so that a large hive is not
    // copied over and over as the text grows; a file that grows meanwhile
    // is read to its end.
    size_t done = 0;
    content.resize(static_cast<size_t>(status.st_size) + 1);
    while (true) {
        if (done == content.size()) {
            if (static_cast<int64_t>(done) > limit) {
                tooLarge = true;
                break;
            }
            content.resize(content.size() + 65536);
        }
        ssize_t count = ::read(fd, content.data() + done, content.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            ok = failWith(error, errno);
        if (count <= 0)
            break;
        done += static_cast<size_t>(count);
    }
    content.resize(done);
    ::close(fd);
    if (!ok || tooLarge) {
        content.clear();
        stamp = {};
        return ok ? RegistryReadResult::TooLarge : RegistryReadResult::Failed;
    }
    return RegistryReadResult::Read;
}

bool RegistryReplaceFile(const std::filesystem::path& target, std::string_view content, mode_t folderMode, mode_t fileMode,
    RegistryFileStamp& stamp, int* error)
{
    if (target.empty() || !target.has_filename())
        return failWith(error, ENOENT);
    // A hive file that is a link to a file elsewhere is replaced there, so
    // the link stays.
    std::filesystem::path file = target;
    std::error_code linkError;
    if (std::filesystem::is_symlink(target, linkError)) {
        std::filesystem::path resolved = std::filesystem::canonical(target, linkError);
        if (!linkError)
            file = resolved;
    }
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !makeFolders(folder, folderMode))
        return failWith(error, errno);
    struct stat existing;
    if (::lstat(file.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            return failWith(error, EINVAL);
        fileMode = existing.st_mode & 07777;
    } else if (errno != ENOENT) {
        return failWith(error, errno);
    }
    // The new hive is made beside the old one (after what killed writers
    // left there goes) and written through the descriptor it was made
    // with; it is held as a live writer's until it is renamed or removed.
    std::string temporary;
    int fd = -1;
    if (const int created = CreateFileBeside(file.string(), fileMode, temporary, fd))
        return failWith(error, created);
    int cause = ::fchmod(fd, fileMode) == 0 ? WriteIntoFileMade(fd, content.data(), content.size()) : errno;
    struct stat status {};
    if (cause == 0 && ::fstat(fd, &status) != 0)
        cause = errno;
    if (cause == 0)
        cause = ReplaceWithFileMade(fd, temporary, file.string());
    if (cause != 0) {
        RemoveFileMade(fd, temporary.c_str());
        ::close(fd);
        return failWith(error, cause);
    }
    // Closed only once renamed: until then the lock tells it is in use.
    ::close(fd);
    // The rename changed the new file's change time, so the stamp is taken
    // again; if another writer replaced the file meanwhile, the stamp of our
    // own file is kept, which makes the next call read theirs.
    stamp = RegistryStampFile(file);
    if (!stamp.exists || stamp.device != status.st_dev || stamp.inode != status.st_ino)
        stamp = stampOf(status);
    return true;
}

int RegistryLockHive(const std::filesystem::path& file, mode_t folderMode, int* error)
{
    if (file.empty() || !file.has_filename())
        return lockFailure(error, ENOENT);
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty() && !makeFolders(folder, folderMode))
        return lockFailure(error, errno);
    // A lock file of its own, since the hive is replaced by renaming and a
    // lock on it would be left behind on the old file.
    std::filesystem::path lockFile = folder / ("." + file.filename().string() + ".lock");
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return lockFailure(error, errno);
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return lockFailure(error, EINVAL);
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int cause = errno;
            ::close(fd);
            return lockFailure(error, cause);
        }
    }
    return fd;
}

int64_t RegistryNow()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}
