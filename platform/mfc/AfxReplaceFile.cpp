#include "platform/mfc/AfxReplaceFile.h"

#include "platform/base/BesideFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int maxAttempts = 100;

// The files beside made for callers that keep no descriptor: this process
// holds them (their lock) until they take the target's name or are gone.
struct HeldFile {
    int descriptor;
    dev_t device;
    ino_t inode;
};

std::mutex heldFilesMutex;
std::vector<HeldFile> heldFiles;

// Lets go of the files that were removed since they were made, and of the
// one `renamed` names when it is one of them.
void releaseHeldFiles(const struct stat* renamed)
{
    const std::lock_guard<std::mutex> guard(heldFilesMutex);
    for (size_t i = heldFiles.size(); i-- > 0;) {
        struct stat info {};
        const bool gone = ::fstat(heldFiles[i].descriptor, &info) != 0 || info.st_nlink == 0;
        const bool taken = renamed && renamed->st_dev == heldFiles[i].device && renamed->st_ino == heldFiles[i].inode;
        if (gone || taken) {
            ::close(heldFiles[i].descriptor);
            heldFiles.erase(heldFiles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

int syncDescriptorOf(const std::string& path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        error = errno;
    ::close(fd);
    return error;
}

} // namespace

CString AfxResolveSaveTarget(const CString& target)
{
    const std::string native = target.ToUtf8();
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return target;
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (!resolved)
        return target; // a dangling link: the save replaces the link itself
    CString result = CString::FromUtf8(resolved);
    std::free(resolved);
    return result;
}

CString AfxCreateFileBeside(const CString& target, int* error, int* descriptor)
{
    if (descriptor)
        *descriptor = -1;
    const std::string native = AfxResolveSaveTarget(target).ToUtf8();
    const std::string prefix = BesideFilePrefix(native);
    if (prefix.empty()) {
        // No file name: nothing to save beside.
        if (error)
            *error = native.empty() ? ENOENT : EISDIR;
        return CString();
    }
    // What killed writers of this file left beside it goes first.
    RemoveStaleFilesBeside(native);
    releaseHeldFiles(nullptr);
    // The room to hold the new file is made before the file, so that
    // running out of memory leaves none; the lock keeps it for this one.
    std::unique_lock<std::mutex> holding(heldFilesMutex, std::defer_lock);
    if (!descriptor) {
        holding.lock();
        heldFiles.reserve(heldFiles.size() + 1);
    }

    struct stat existing {};
    const bool targetExists = ::stat(native.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::mt19937 generator(device());
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet - 2);
    int lastError = EEXIST;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        std::string candidate = prefix;
        for (int i = 0; i < 6; ++i)
            candidate.push_back(alphabet[pick(generator)]);
        // Made before the file, so that running out of memory leaves none.
        CString made = CString::FromUtf8(candidate);
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            lastError = errno;
            if (lastError == EEXIST)
                continue;
            break;
        }
        if (const int held = HoldFileBeside(fd, candidate)) {
            // EAGAIN: a cleaner took the file before the lock; it removes it.
            lastError = held;
            ::close(fd);
            if (held == EAGAIN)
                continue;
            ::unlink(candidate.c_str());
            break;
        }
        if (targetExists) {
            // The new file stands in for the old one, so it keeps who may
            // read and write it. Taking the owner needs privileges a user
            // lacks; the file then stays the saving user's.
            if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            }
            if (::fchmod(fd, existing.st_mode & 07777) != 0) {
                lastError = errno;
                ::unlink(candidate.c_str());
                ::close(fd);
                break;
            }
        }
        if (descriptor) {
            *descriptor = fd;
        } else {
            struct stat info {};
            ::fstat(fd, &info);
            heldFiles.push_back({fd, info.st_dev, info.st_ino});
        }
        if (error)
            *error = 0;
        return made;
    }
    if (error)
        *error = lastError;
    return CString();
}

CString AfxDescriptorPath(int descriptor)
{
    return CString::FromUtf8("/proc/self/fd/" + std::to_string(descriptor));
}

int AfxReplaceFile(const CString& replacement, const CString& target, int descriptor)
{
    const std::string from = replacement.ToUtf8();
    const std::string to = AfxResolveSaveTarget(target).ToUtf8();
    if (descriptor >= 0) {
        struct stat made {};
        struct stat named {};
        if (::fstat(descriptor, &made) != 0)
            return errno;
        if (::lstat(from.c_str(), &named) != 0)
            return errno;
        if (named.st_dev != made.st_dev || named.st_ino != made.st_ino)
            return ESTALE;
        if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS)
            return errno;
    } else if (const int error = syncDescriptorOf(from, O_RDONLY)) {
        return error;
    }
    struct stat renamed {};
    const bool known = ::lstat(from.c_str(), &renamed) == 0;
    if (::rename(from.c_str(), to.c_str()) != 0)
        return errno;
    releaseHeldFiles(known ? &renamed : nullptr);
    // The rename is only durable once the folder's entry is on the disk;
    // the file is whole either way, so a folder that cannot be synced is
    // not a failed save.
    const std::string folder = folderOf(to);
    (void)syncDescriptorOf(folder.empty() ? std::string(".") : folder, O_RDONLY | O_DIRECTORY);
    return 0;
}
