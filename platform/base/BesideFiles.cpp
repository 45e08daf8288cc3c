#include "platform/base/BesideFiles.h"

#include "platform/base/ProcessCancel.h"
#include "platform/base/RandomNames.h"
#include "platform/base/RegularFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t RandomPart = 6;
constexpr int CreationAttempts = 100;

bool isRandomPart(const char* text)
{
    for (size_t i = 0; i < RandomPart; ++i) {
        const char c = text[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

size_t cutLength(size_t length)
{
    return length > BesideNameMaxBytes ? BesideNameMaxBytes : length;
}

// Whether `entry` is ".<name>.XXXXXX", or the same form around a name that
// is itself one beside `name`. Allocates nothing.
bool isBesideName(const char* entry, const std::string& name)
{
    const size_t cut = cutLength(name.size());
    size_t begin = 0;
    size_t end = std::strlen(entry);
    while (end - begin > RandomPart + 2 && entry[begin] == '.' && entry[end - RandomPart - 1] == '.' &&
           isRandomPart(entry + end - RandomPart)) {
        ++begin;
        end -= RandomPart + 1;
        if (end - begin == cut && name.compare(0, cut, entry + begin, cut) == 0)
            return true;
    }
    return false;
}

// Removes `path` when it is a regular file no process holds. The lock taken
// here keeps a writer from taking the file meanwhile; the name is checked
// again under it, so a file put at the name since is left alone.
void removeWhenStale(int folder, const char* path)
{
    const int fd = ::openat(folder, path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folder, path, &named, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(opened, named))
        ::unlinkat(folder, path, 0);
    ::close(fd);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

int flush(int descriptor)
{
    return ::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
}

// A rename is only durable once the folder's entry is on the disk; the file
// is whole either way, so a folder that cannot be flushed fails no save.
// Allocates nothing: once the file has its name, running out of memory
// must not fail the save.
void flushFolder(const std::string& folder)
{
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return;
    (void)flush(opened);
    ::close(opened);
}

// Takes the writer's lock on `descriptor`, the file just made at `path`:
// 0, or EAGAIN when another process got to it first or the name no longer
// holds it (the caller then makes another), or the errno value of the
// failure.
int HoldFileBeside(int descriptor, const std::string& path)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EAGAIN : errno;
    // A cleaner may have taken and removed the file between its creation
    // and the lock.
    const int check = CheckFileMade(descriptor, path.c_str());
    return check == ESTALE ? EAGAIN : check;
}

} // namespace

std::string BesideFilePrefix(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return std::string();
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return folder + "." + name.substr(0, cutLength(name.size())) + ".";
}

void RemoveStaleFilesBeside(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (name.empty())
        return;
    const std::string folderPath = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    DIR* folder = ::opendir(folderPath.c_str());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (isBesideName(entry->d_name, name))
            removeWhenStale(::dirfd(folder), entry->d_name);
    }
    ::closedir(folder);
}

int CreateFileBeside(const std::string& target, mode_t mode, std::string& path, int& descriptor)
{
    descriptor = -1;
    const std::string prefix = BesideFilePrefix(target);
    if (prefix.empty())
        return target.empty() ? ENOENT : EISDIR;
    RemoveStaleFilesBeside(target);

    for (int attempt = 0; attempt < CreationAttempts; ++attempt) {
        std::string candidate = prefix + std::string(RandomPart, 'X');
        FillRandomNamePart(candidate, RandomPart);
        // O_EXCL already refuses a link at the name; O_NOFOLLOW says so.
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return errno;
        }
        if (const int held = HoldFileBeside(fd, candidate)) {
            // EAGAIN: a cleaner took the file before the lock; it removes it.
            if (held != EAGAIN)
                RemoveFileMade(fd, candidate.c_str());
            ::close(fd);
            if (held == EAGAIN)
                continue;
            return held;
        }
        path = std::move(candidate);
        descriptor = fd;
        return 0;
    }
    return EEXIST;
}

std::string DescriptorPath(int descriptor)
{
    return "/proc/self/fd/" + std::to_string(descriptor);
}

int WriteIntoFileMade(int descriptor, const void* bytes, size_t size)
{
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t put = ::write(descriptor, at, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : EIO;
        at += put;
        size -= static_cast<size_t>(put);
    }
    return 0;
}

int CopyIntoFileMade(int from, int descriptor)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        if (const int error = WriteIntoFileMade(descriptor, buffer, static_cast<size_t>(got)))
            return error;
    }
}

int CheckFileMade(int descriptor, const char* path)
{
    struct stat made {};
    struct stat named {};
    if (::fstat(descriptor, &made) != 0)
        return errno;
    if (::lstat(path, &named) != 0)
        return errno == ENOENT ? ESTALE : errno;
    return IsSameFile(made, named) ? 0 : ESTALE;
}

void RemoveFileMade(int descriptor, const char* path)
{
    if (CheckFileMade(descriptor, path) == 0)
        ::unlink(path);
}

int ReplaceWithFileMade(int descriptor, const std::string& path, const std::string& target)
{
    const std::string folder = folderOf(target);
    if (const int error = CheckFileMade(descriptor, path.c_str()))
        return error;
    if (const int error = flush(descriptor))
        return error;
    // Asked last, just before the name changes: an interrupted job replaces
    // nothing, however far it got.
    if (ProcessCancelRequested())
        return ECANCELED;
    if (::rename(path.c_str(), target.c_str()) != 0)
        return errno;
    flushFolder(folder);
    return 0;
}

int PublishFileMade(int descriptor, const std::string& path, const std::string& target)
{
    const std::string folder = folderOf(target);
    const std::string made = DescriptorPath(descriptor);
    if (const int error = CheckFileMade(descriptor, path.c_str()))
        return error;
    if (const int error = flush(descriptor))
        return error;
    if (ProcessCancelRequested())
        return ECANCELED;
    // Linked through the descriptor: the new name is the file made whatever
    // has been put at its old name since the check.
    if (::linkat(AT_FDCWD, made.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        RemoveFileMade(descriptor, path.c_str());
        flushFolder(folder);
        return 0;
    }
    const int error = errno;
    // A file whose only name was taken from it cannot be linked again.
    if (CheckFileMade(descriptor, path.c_str()) != 0)
        return ESTALE;
    if (error != EPERM)
        return error;
    // A file system without hard links: the exclusive rename of the name
    // just checked.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return errno;
    flushFolder(folder);
    return 0;
}
