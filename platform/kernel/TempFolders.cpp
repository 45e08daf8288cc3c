#include "platform/kernel/TempFolders.h"

#include "platform/base/RegularFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The number of the process a folder "<pid>" belongs to; 0 for any other name.
pid_t processOfFolder(const char* name)
{
    pid_t pid = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9' || pid > 99999999)
            return 0;
        pid = pid * 10 + (*c - '0');
    }
    return pid;
}

// Calls `visit` with the name of each entry but "." and ".." of the folder
// open on `folder`, which it lists through a descriptor of its own.
template <typename Visit>
void forEachEntry(int folder, const Visit& visit)
{
    const int listing = ::dup(folder);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
            visit(entry->d_name);
    }
    ::closedir(entries);
}

// Removes the files of the folder open on `folder`. Links are removed,
// never followed; a folder inside is left.
void removeFilesOf(int folder)
{
    forEachEntry(folder, [folder](const char* name) { (void)::unlinkat(folder, name, 0); });
}

// Removes the folder `name` in `parent` with its files unless a process
// holds it; the folder stays when a folder is inside. The lock taken here
// keeps its owner from taking the folder meanwhile, and the name is checked
// again under it, so a folder made at the name since is left alone.
void removeLeftFolder(int parent, const char* name)
{
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    struct stat opened {};
    struct stat named {};
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0 && ::fstat(folder, &opened) == 0 &&
        ::fstatat(parent, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && IsSameFile(opened, named)) {
        removeFilesOf(folder);
        (void)::unlinkat(parent, name, AT_REMOVEDIR);
    }
    ::close(folder);
}

// Removes the folders of other processes that no process holds and whose
// process no longer runs, in the user's folder. The lock, not the number,
// says a folder is in use: a number may be another's by now, or belong to
// a process this one cannot see (another PID namespace sharing the
// folder); the number still keeps the folder of a running process that
// takes no lock.
void removeFoldersOfEndedProcesses(int userFolder)
{
    const pid_t self = ::getpid();
    forEachEntry(userFolder, [userFolder, self](const char* name) {
        const pid_t owner = processOfFolder(name);
        if (owner > 0 && owner != self && ::kill(owner, 0) != 0 && errno == ESRCH)
            removeLeftFolder(userFolder, name);
    });
}

// A scratch folder this process holds: open, with its flock taken, for as
// long as the folder exists (the user's folder moves with TMPDIR, so there
// may be several).
struct HeldFolder {
    pid_t process = 0;
    int descriptor = -1;
    struct stat identity {};
};

std::mutex heldFoldersMutex;

// Never destroyed: a file may still be made while the process ends.
std::vector<HeldFolder>& heldFolders()
{
    static auto* held = new std::vector<HeldFolder>;
    return *held;
}

// Lets go of the folders that were removed, and of those a forked child
// inherited: its parent's lock stays, since the parent's descriptor holds it.
void releaseFoldersNoLongerHeld()
{
    const pid_t self = ::getpid();
    std::erase_if(heldFolders(), [self](const HeldFolder& held) {
        struct stat now {};
        const bool gone = held.process != self || ::fstat(held.descriptor, &now) != 0 || now.st_nlink == 0;
        if (gone)
            ::close(held.descriptor);
        return gone;
    });
}

bool isHeld(const struct stat& folder)
{
    return std::any_of(heldFolders().begin(), heldFolders().end(),
        [&folder](const HeldFolder& held) { return IsSameFile(held.identity, folder); });
}

constexpr int HoldAttempts = 100;
constexpr int LockWaitMilliseconds = 5000;
constexpr int LockRetryMilliseconds = 10;

// Takes the exclusive lock of `folder`, waiting at most `milliseconds`: 0,
// EWOULDBLOCK when another still holds it, or the errno value of the
// failure.
int lockWithin(int folder, int milliseconds)
{
    for (int waited = 0;; waited += LockRetryMilliseconds) {
        if (::flock(folder, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (waited >= milliseconds)
            return EWOULDBLOCK;
        const timespec pause{0, LockRetryMilliseconds * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// Makes this process's scratch folder `own` in the user's folder when
// missing and holds it; what an earlier process of the same number left in
// it is removed when it is first held. 0, ENOTDIR when something else is
// at the name, or the errno value of the failure.
int holdOwnFolder(int userFolder, const char* own)
{
    const std::lock_guard guard(heldFoldersMutex);
    releaseFoldersNoLongerHeld();
    for (int attempt = 0; attempt < HoldAttempts; ++attempt) {
        if (::mkdirat(userFolder, own, 0700) != 0 && errno != EEXIST)
            return errno;
        struct stat named {};
        if (::fstatat(userFolder, own, &named, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT)
                continue;
            return errno;
        }
        if (!S_ISDIR(named.st_mode))
            return ENOTDIR;
        if (isHeld(named))
            return 0;
        const int folder = ::openat(userFolder, own, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (folder < 0) {
            if (errno == ENOENT)
                continue;
            return errno == ELOOP ? ENOTDIR : errno;
        }
        // Waits for a cleaner removing the folder an earlier process of this
        // number left; the name then holds no folder or a new one. The wait
        // is bounded: a process forked from an earlier one of this number
        // that never ran another program may hold it still.
        HeldFolder held{::getpid(), folder, {}};
        if (const int cause = lockWithin(folder, LockWaitMilliseconds)) {
            ::close(folder);
            return cause;
        }
        if (::fstat(folder, &held.identity) != 0 || ::fstatat(userFolder, own, &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            !IsSameFile(held.identity, named)) {
            ::close(folder);
            continue;
        }
        removeFilesOf(folder);
        heldFolders().push_back(held);
        return 0;
    }
    return EAGAIN;
}

bool refuse(TempFolderFailure& failure, int error, const std::string& folder, const std::string& why)
{
    failure.error = error;
    failure.folder = folder;
    failure.problem = "The temporary folder " + folder + why;
    return false;
}

std::string becauseOf(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// Why the user's folder could not be made in `shared`: the shared folder is
// missing, is no folder, or may not be written.
bool refuseShared(TempFolderFailure& failure, int error, const std::string& shared)
{
    const char* named = std::getenv("TMPDIR") && *std::getenv("TMPDIR") ? " (named by TMPDIR)" : "";
    struct stat info {};
    if (::stat(shared.c_str(), &info) != 0) {
        const int cause = errno;
        return refuse(failure, cause, shared,
            cause == ENOENT ? std::string(named) + " does not exist" : std::string(named) + becauseOf(" cannot be used", cause));
    }
    if (!S_ISDIR(info.st_mode))
        return refuse(failure, ENOTDIR, shared, std::string(named) + " is not a folder");
    return refuse(failure, error, shared, std::string(named) + becauseOf(" cannot be written", error));
}

} // namespace

std::string SharedTempFolderPath()
{
    const char* folder = std::getenv("TMPDIR");
    std::string text = folder && *folder ? folder : "/tmp";
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool EngineTempFolderPath(TempFileUse use, std::string& folder, TempFolderFailure& failure)
{
    folder.clear();
    failure = {};
    const std::string shared = SharedTempFolderPath();
    const std::string user = (shared == "/" ? shared : shared + "/") + "lumora-" + std::to_string(::getuid());
    if (::mkdir(user.c_str(), 0700) != 0 && errno != EEXIST)
        return refuseShared(failure, errno, shared);
    // Checked on the opened folder itself, so that what is checked is what
    // the files go into.
    const int userFolder = ::open(user.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (userFolder < 0) {
        const int cause = errno;
        return refuse(failure, cause == ELOOP ? ENOTDIR : cause, user,
            cause == ELOOP || cause == ENOTDIR ? " is not a folder (a symbolic link or a file is in its place)"
                                               : becauseOf(" cannot be opened", cause));
    }
    struct stat info {};
    const bool statted = ::fstat(userFolder, &info) == 0;
    if (!statted || info.st_uid != ::getuid() || (info.st_mode & 07777) != 0700) {
        ::close(userFolder);
        return refuse(failure, EACCES, user, " is not private: it must be a folder of this user with mode 0700");
    }
    removeFoldersOfEndedProcesses(userFolder);
    if (use == TempFileUse::Kept) {
        ::close(userFolder);
        folder = user;
        return true;
    }
    const std::string own = std::to_string(::getpid());
    const int held = holdOwnFolder(userFolder, own.c_str());
    ::close(userFolder);
    const std::string path = user + "/" + own;
    if (held == ENOTDIR)
        return refuse(failure, ENOTDIR, path, " is not a folder");
    if (held != 0)
        return refuse(failure, held, user, becauseOf(" cannot be written", held));
    folder = path;
    return true;
}
