#include "platform/base/BesideFiles.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t RandomPart = 6;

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

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
        ::fstatat(folder, path, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(opened, named))
        ::unlinkat(folder, path, 0);
    ::close(fd);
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

int HoldFileBeside(int descriptor, const std::string& path)
{
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EAGAIN : errno;
    // A cleaner may have taken and removed the file between its creation
    // and the lock.
    struct stat made {};
    struct stat named {};
    if (::fstat(descriptor, &made) != 0)
        return errno;
    if (::lstat(path.c_str(), &named) != 0 || !sameFile(made, named))
        return EAGAIN;
    return 0;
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
