/*
 * Offers whole-file operations by path: removing, renaming, copying, moving, resolving and reading
 * times. The larger ones build on the smaller and fall back step by step: a move tries a rename,
 * then a copy followed by removal, and a copy tries the standard library before copying piece by
 * piece. Functions that return a status report the operating system's error as a file exception
 * status, while those that return bool give only success or failure. Paths are converted to UTF-8
 * for each system call.
 */
#include "foundation/files/FileHelpers.h"

#include "foundation/files/CSChangeCurrentDir.h"
#include "foundation/files/CSFile.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kCopyPiece = 65536;
constexpr UINT kCopySourceFlags = CFile::modeRead | CFile::shareDenyNone;
constexpr UINT kCopyDestinationFlags = CFile::modeCreate | CFile::modeWrite;
constexpr UINT kTempNameFlags = CFile::modeReadWrite | CFile::shareExclusive;

// Seconds from 1 January 1601 to 1 January 1970.
constexpr int64_t kFileTimeEpochOffset = 11644473600;
// File times count units of 100 nanoseconds.
constexpr int64_t kTicksPerSecond = 10000000;

uint32_t reportOsError(int error)
{
    return ReportError(Status::FileExceptionBase + static_cast<uint32_t>(CFileException::OsErrorToException(error)));
}

// Converts to local time, using the zone offset in force at that moment, or 0 when it cannot be
// found. Unix time 0 in a zone one hour ahead gives (0 + 3600 + 11644473600) * 10000000 =
// 116444772000000000. Times before 1601 become 0.
FILETIME localFileTime(const struct statx_timestamp& time)
{
    const auto seconds = static_cast<time_t>(time.tv_sec);
    struct tm local {};
    int64_t offset = 0;
    if (localtime_r(&seconds, &local))
        offset = local.tm_gmtoff;
    const int64_t ticks = (time.tv_sec + offset + kFileTimeEpochOffset) * kTicksPerSecond + time.tv_nsec / 100;
    const auto value = static_cast<uint64_t>(ticks < 0 ? 0 : ticks);
    return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

// A zero time is taken as not recorded, so a file stamped exactly 1 January 1970 UTC counts as
// having none.
bool isZero(const struct statx_timestamp& time)
{
    return time.tv_sec == 0 && time.tv_nsec == 0;
}

bool copyByHand(const CString& source, const CString& destination)
{
    CSFile in;
    CSFile out;
    // The source is opened first, so that a source that cannot be read does not cost the
    // destination its contents.
    if (in.open(source, kCopySourceFlags) || out.open(destination, kCopyDestinationFlags))
        return false;
    std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kCopyPiece]);
    if (!piece) {
        (void)ReportError(Status::MemoryFull);
        return false;
    }
    // Reaching the end reports an error as a side effect, so the error current before the loop is
    // kept and put back afterwards.
    const CSErrorInfoRef before = GetCurrentError();
    for (;;) {
        uint32_t got = 0;
        const uint32_t status = in.read(piece.get(), kCopyPiece, got);
        if (status == Status::EndOfFile) {
            // The end of the source is how the copy ends, not a failure.
            (void)SetCurrentError(before);
            break;
        }
        if (status)
            return false;
        if (got == 0)
            break;
        if (out.write(piece.get(), got))
            return false;
    }
    // Closed explicitly, so that a failure at this point makes the copy fail instead of being lost
    // in the destructor.
    return out.close() == Status::Ok;
}

bool namesOneFile(const CString& first, const CString& second)
{
    std::error_code error;
    // Compares the files themselves, not the spelling, so two links to one file match. An error,
    // such as a missing file, gives false.
    return std::filesystem::equivalent(first.ToUtf8(), second.ToUtf8(), error);
}

} // namespace

uint32_t removeFile(const CString& path)
{
    if (::unlink(path.ToUtf8().c_str()) != 0)
        return reportOsError(errno);
    return Status::Ok;
}

uint32_t renameFile(const CString& oldPath, const CString& newPath)
{
    const std::string from = oldPath.ToUtf8();
    const std::string to = newPath.ToUtf8();
    // A rename never replaces a file that is there already.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Status::Ok;
    // These two errors can mean that the system or file system does not support the no-replace
    // flag; only then is the check made by hand. Other errors, including an existing target, are
    // final.
    if (errno != EINVAL && errno != ENOSYS)
        return reportOsError(errno);
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as a file in the
    // way.
    if (::lstat(to.c_str(), &info) == 0)
        return reportOsError(EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0)
        return reportOsError(errno);
    return Status::Ok;
}

bool copyFile(const CString& source, const CString& destination)
{
    std::error_code error;
    if (std::filesystem::copy_file(source.ToUtf8(), destination.ToUtf8(),
            std::filesystem::copy_options::overwrite_existing, error))
        return true;
    // Copying a file onto itself by hand would first empty it.
    if (namesOneFile(source, destination))
        return false;
    return copyByHand(source, destination);
}

bool moveFile(const CString& source, const CString& destination)
{
    // Removing the destination first would remove the source.
    if (namesOneFile(source, destination))
        return true;
    // When the old destination cannot be removed, the rename is skipped because it would be
    // refused; the copy below may still overwrite the contents in place.
    bool destinationGone = true;
    if (fileExists(destination))
        destinationGone = removeFile(destination) == Status::Ok;
    if (destinationGone && renameFile(source, destination) == Status::Ok)
        return true;
    if (!copyFile(source, destination))
        return false;
    // Reached when renaming failed, for instance between two file systems. If the source cannot be
    // removed, the result is false although the destination is complete.
    return removeFile(source) == Status::Ok;
}

bool moveToTempName(const CString& path, CString& newPath)
{
    newPath.Empty();
    CSFile temporary;
    if (CSFile::createTempFile(temporary, path.GetString(), kTempNameFlags, nullptr))
        return false;
    // The temporary file serves only to find an unused name. It is closed and removed before
    // renameFile runs, since that refuses a target that exists.
    const CString name = temporary.getPath();
    (void)temporary.close();
    (void)removeFile(name);
    if (renameFile(path, name) == Status::Ok || copyFile(path, name)) {
        newPath = name;
        return true;
    }
    (void)removeFile(name);
    return false;
}

bool fileExists(const CString& path)
{
    struct stat info {};
    // True for directories as well; a link counts only when its target exists.
    return ::stat(path.ToUtf8().c_str(), &info) == 0;
}

bool getCurrentDirectory(CString& directory)
{
    directory.Empty();
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            directory = CString::FromUtf8(buffer.data());
            return true;
        }
        // ERANGE means the buffer is too small, and it doubles from 256 to 512, 1024 and so on;
        // other errors end the search.
        if (errno != ERANGE)
            return false;
        buffer.resize(buffer.size() * 2);
    }
}

bool resolveFullPath(const CString& directory, const CString& name, CString& fullPath)
{
    fullPath.Empty();
    if (name.IsEmpty())
        return false;
    // absolute() resolves against the process's current directory, so `directory` has to be
    // current while it runs.
    CSChangeCurrentDir change(directory);
    if (!change.isChanged())
        return false;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(name.ToUtf8(), error);
    if (error)
        return false;
    // Normalising works on the text alone: "../c.txt" in "/a/b" becomes "/a/c.txt", and the file
    // need not exist.
    fullPath = CString::FromUtf8(full.lexically_normal().string());
    return true;
}

bool getFileTimes(const CString& path, FILETIME& creation, FILETIME& access, FILETIME& write)
{
    creation = access = write = FILETIME{};
    struct statx info {};
    if (::statx(AT_FDCWD, path.ToUtf8().c_str(), 0, STATX_BTIME | STATX_ATIME | STATX_MTIME, &info) != 0)
        return false;
    // Computed first because it stands in for a creation or access time that the file system does
    // not supply.
    write = localFileTime(info.stx_mtime);
    const bool hasBirth = (info.stx_mask & STATX_BTIME) && !isZero(info.stx_btime);
    creation = hasBirth ? localFileTime(info.stx_btime) : write;
    const bool hasAccess = (info.stx_mask & STATX_ATIME) && !isZero(info.stx_atime);
    access = hasAccess ? localFileTime(info.stx_atime) : write;
    return true;
}
