/*
 * Opens files by path and refuses whatever is not a regular file, naming the kind found. Both
 * openers take the same steps: look at the name, open without waiting, look again through the
 * descriptor, then clear O_NONBLOCK. A refusal sets EINVAL and the kind; a failed system call
 * leaves the kind null and passes errno on.
 */
#include "platform/base/RegularFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsSameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

const char* NonRegularFileKind(unsigned mode)
{
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

int OpenRegularFile(const char* path, int& error, const char*& kind)
{
    error = 0;
    kind = nullptr;
    struct stat status;
    // Looked at before the open, since opening a device can act on it.
    if (::stat(path, &status) != 0) {
        error = errno;
        return -1;
    }
    if ((kind = NonRegularFileKind(status.st_mode))) {
        error = EINVAL;
        return -1;
    }
    // O_NONBLOCK keeps the open from waiting if a FIFO took the name after the stat.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // This look is at the opened file itself, so a later change of the name cannot alter the
    // answer.
    if (::fstat(fd, &status) != 0 || (kind = NonRegularFileKind(status.st_mode)) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        // Taken before the close, which may overwrite errno.
        error = kind ? EINVAL : errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

int OpenRegularFileForWriting(const char* path, int& error, const char*& kind)
{
    error = 0;
    kind = nullptr;
    struct stat status;
    // Looked at before the open, as for reading; a name that is not there
    // yet is made.
    if (::lstat(path, &status) == 0 && (kind = NonRegularFileKind(status.st_mode))) {
        error = EINVAL;
        return -1;
    }
    // Not emptied in the open: what is there is known only after it.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // The order matters: ftruncate runs only once the descriptor is known to be a regular file.
    if (::fstat(fd, &status) != 0 || (kind = NonRegularFileKind(status.st_mode)) || ::ftruncate(fd, 0) != 0 ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        error = kind ? EINVAL : errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

int CheckRegularFile(const char* path, const char*& kind)
{
    int error = 0;
    const int fd = OpenRegularFile(path, error, kind);
    if (fd >= 0)
        ::close(fd);
    // Still 0 when the open succeeded.
    return error;
}
