#include "foundation/files/TemporaryFiles.h"

#include "platform/base/Utf.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr UINT kAccessMask = 0x0003;
constexpr UINT kCreationFlags = CFile::modeCreate | CFile::modeNoTruncate;

int accessFlags(UINT openFlags)
{
    switch (openFlags & kAccessMask) {
    case CFile::modeRead: return O_RDONLY;
    case CFile::modeWrite: return O_WRONLY;
    default: return O_RDWR;
    }
}

bool fail(CFileException* error, int osError, const CString& name)
{
    if (error) {
        error->m_cause = CFileException::OsErrorToException(osError);
        error->m_lOsError = osError;
        error->m_strFileName = name;
    }
    return false;
}

// Opens `file` on the file behind `descriptor` through the descriptor's own
// entry in /proc, which names that very file whatever happens to its name
// in the folder, and closes the descriptor. The framework file then applies
// the sharing of `openFlags` to its own descriptor.
bool adoptDescriptor(CFile& file, int descriptor, UINT openFlags, const CString& name, CFileException* error)
{
    const CString link = CString::FromUtf8("/proc/self/fd/" + std::to_string(descriptor));
    const bool opened = file.Open(link, openFlags & ~kCreationFlags, error);
    ::close(descriptor);
    if (!opened) {
        if (error)
            error->m_strFileName = name;
        return false;
    }
    file.SetFilePath(name);
    return true;
}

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

bool refuseFolder(CFileException* error, CString* problem, int osError, const CString& folder, const std::string& why)
{
    if (problem)
        *problem = CString(u"The temporary folder ") + folder + CString::FromUtf8(why);
    return fail(error, osError, folder);
}

std::string becauseOf(const char* what, int osError)
{
    return std::string(what) + ": " + std::strerror(osError);
}

} // namespace

bool EngineTempFolder(TempFileUse use, CString& folder, CFileException* error, CString* problem)
{
    folder.Empty();
    const CString shared = SharedTempFolder();
    const CString user = FolderWithSeparator(shared) + CString::FromUtf8("lumora-" + std::to_string(::getuid()));
    const std::string nativeUser = user.ToUtf8();
    if (::mkdir(nativeUser.c_str(), 0700) != 0 && errno != EEXIST) {
        const int cause = errno;
        return refuseFolder(error, problem, cause, user, becauseOf(" cannot be made", cause));
    }
    // Checked on the opened folder itself, so that what is checked is what
    // the files go into.
    const int userFolder = ::open(nativeUser.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (userFolder < 0) {
        const int cause = errno;
        return refuseFolder(error, problem, cause == ELOOP ? ENOTDIR : cause, user,
            cause == ELOOP || cause == ENOTDIR ? " is not a folder (a symbolic link or a file is in its place)"
                                               : becauseOf(" cannot be opened", cause));
    }
    struct stat info {};
    const bool statted = ::fstat(userFolder, &info) == 0;
    if (!statted || info.st_uid != ::getuid() || (info.st_mode & 07777) != 0700) {
        ::close(userFolder);
        return refuseFolder(error, problem, EACCES, user,
            " is not private: it must be a folder of this user with mode 0700");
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
        return refuseFolder(error, problem, cause, user, becauseOf(" cannot be written", cause));
    }
    struct stat ownInfo {};
    const bool ownIsFolder = ::fstatat(userFolder, own.c_str(), &ownInfo, AT_SYMLINK_NOFOLLOW) == 0 &&
                             S_ISDIR(ownInfo.st_mode);
    ::close(userFolder);
    const CString path = FolderWithSeparator(user) + CString::FromUtf8(own);
    if (!ownIsFolder)
        return refuseFolder(error, problem, ENOTDIR, path, " is not a folder");
    folder = path;
    return true;
}

CString SharedTempFolder()
{
    const char* folder = std::getenv("TMPDIR");
    std::string text = folder && *folder ? folder : "/tmp";
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return CString::FromUtf8(text);
}

CString FolderWithSeparator(const CString& folder)
{
    if (folder.IsEmpty())
        return folder;
    const char16_t last = folder[folder.GetLength() - 1];
    return last == u'/' || last == u'\\' ? folder : folder + u"/";
}

bool CreateNewFile(CFile& file, const CString& path, UINT openFlags, CFileException* error)
{
    const std::string native = path.ToUtf8();
    const int flags = accessFlags(openFlags) | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
    const int descriptor = ::open(native.c_str(), flags, 0600);
    if (descriptor < 0)
        return fail(error, errno, path);
    if (!adoptDescriptor(file, descriptor, openFlags, path, error)) {
        ::unlink(native.c_str());
        return false;
    }
    return true;
}

bool CreateUniqueFile(CFile& file, const CString& folder, const CString& prefix, UINT openFlags, bool anonymous,
    CString& name, CFileException* error)
{
    name.Empty();
    const std::string nativeFolder = folder.IsEmpty() ? std::string(".") : folder.ToUtf8();
    if (anonymous) {
        // O_TMPFILE needs read-write or write-only access.
        const int access = accessFlags(openFlags) == O_RDONLY ? O_RDWR : accessFlags(openFlags);
        const int descriptor = ::open(nativeFolder.c_str(), O_TMPFILE | O_EXCL | access | O_CLOEXEC, 0600);
        if (descriptor >= 0)
            return adoptDescriptor(file, descriptor, openFlags, CString(), error);
        // Where the file system has no unnamed files, a named one is made.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(error, errno, folder);
    }
    std::string pattern = FolderWithSeparator(folder.IsEmpty() ? CString(u"./") : folder).ToUtf8() +
                          prefix.ToUtf8() + "XXXXXX.tmp";
    const int descriptor = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (descriptor < 0)
        return fail(error, errno, folder);
    const CString path = CString::FromUtf8(pattern);
    if (!adoptDescriptor(file, descriptor, openFlags, path, error)) {
        ::unlink(pattern.c_str());
        return false;
    }
    name = path;
    return true;
}

void RemoveFileWithoutAllocating(const CString& path)
{
    const size_t units = static_cast<size_t>(path.GetLength());
    if (units == 0 || units > PATH_MAX)
        return;
    std::array<uint8_t, PATH_MAX * MaxUtf8BytesPerUnit + 1> name;
    const size_t bytes = EncodeUtf8KeepingSurrogates(path.GetString(), units, name.data());
    name[bytes] = 0;
    std::remove(reinterpret_cast<const char*>(name.data()));
}
