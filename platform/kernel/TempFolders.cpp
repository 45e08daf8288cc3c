#include "platform/kernel/TempFolders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// When this process started, near enough: what a folder of a process that
// is gone holds must be older, or a process of a reused number made it.
const timespec processStart = [] {
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool olderThanProcessStart(const struct stat& info)
{
    const timespec& changed = info.st_mtim;
    return changed.tv_sec < processStart.tv_sec ||
           (changed.tv_sec == processStart.tv_sec && changed.tv_nsec < processStart.tv_nsec);
}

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

// Removes the files of the folder `name` in `parent`, then the folder. Links
// are removed, never followed; a folder inside is left (the folder then
// stays too).
void removeLeftFolder(int parent, const char* name)
{
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return;
    if (DIR* entries = ::fdopendir(folder)) {
        while (const dirent* entry = ::readdir(entries)) {
            if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
                (void)::unlinkat(folder, entry->d_name, 0);
        }
        ::closedir(entries);
    } else {
        ::close(folder);
    }
    (void)::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes the folders that processes which no longer run left in the
// user's folder, and this process's own when an earlier process of the same
// number left it.
void removeFoldersOfEndedProcesses(int userFolder)
{
    const int listing = ::dup(userFolder);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t owner = processOfFolder(entry->d_name);
        if (owner <= 0)
            continue;
        struct stat info {};
        if (::fstatat(userFolder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
            !olderThanProcessStart(info))
            continue;
        const bool ended = owner == self || (::kill(owner, 0) != 0 && errno == ESRCH);
        if (ended)
            removeLeftFolder(userFolder, entry->d_name);
    }
    ::closedir(entries);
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
    if (::mkdirat(userFolder, own.c_str(), 0700) != 0 && errno != EEXIST) {
        const int cause = errno;
        ::close(userFolder);
        return refuse(failure, cause, user, becauseOf(" cannot be written", cause));
    }
    struct stat ownInfo {};
    const bool ownIsFolder = ::fstatat(userFolder, own.c_str(), &ownInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
                             S_ISDIR(ownInfo.st_mode);
    ::close(userFolder);
    const std::string path = user + "/" + own;
    if (!ownIsFolder)
        return refuse(failure, ENOTDIR, path, " is not a folder");
    folder = path;
    return true;
}
