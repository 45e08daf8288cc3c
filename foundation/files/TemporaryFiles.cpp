/*
 * Creates files with the system's own exclusive calls and then moves each one into a CFile.
 * CreateNewFile and CreateUniqueFile obtain a descriptor, and adoptDescriptor reopens the same
 * file through it, so the path is not looked up a second time. Failures go through fail or
 * CFile::Open into the caller's CFileException, which may be null. The remaining functions convert
 * folder names to framework strings and remove a file by path.
 */
#include "foundation/files/TemporaryFiles.h"

#include "platform/base/Utf.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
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

// Returns false in every case, so a caller can record the cause and leave in one statement.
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
    // The file exists by now, so the creation flags are dropped. The descriptor must stay open
    // until Open returns: the /proc entry lasts only as long as it does, and an unnamed file would
    // vanish with it.
    const bool opened = file.Open(link, openFlags & ~kCreationFlags, error);
    ::close(descriptor);
    // Open saw only the /proc link, so the name the caller knows replaces it in the error, and
    // below in the file on success.
    if (!opened) {
        if (error)
            error->m_strFileName = name;
        return false;
    }
    file.SetFilePath(name);
    return true;
}

} // namespace

bool EngineTempFolder(TempFileUse use, CString& folder, CFileException* error, CString* problem)
{
    folder.Empty();
    std::string path;
    TempFolderFailure failure;
    if (!EngineTempFolderPath(use, path, failure)) {
        if (problem)
            *problem = CString::FromUtf8(failure.problem);
        return fail(error, failure.error, CString::FromUtf8(failure.folder));
    }
    folder = CString::FromUtf8(path);
    return true;
}

CString SharedTempFolder()
{
    return CString::FromUtf8(SharedTempFolderPath());
}

CString FolderWithSeparator(const CString& folder)
{
    // An empty folder stays empty, as a separator alone would turn it into the root folder.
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
    // The exclusive open proved that this call made the file, so removing it cannot hit one that
    // was there before.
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
        // With O_TMPFILE, O_EXCL means that the file can never be linked into a folder later.
        const int descriptor = ::open(nativeFolder.c_str(), O_TMPFILE | O_EXCL | access | O_CLOEXEC, 0600);
        if (descriptor >= 0)
            return adoptDescriptor(file, descriptor, openFlags, CString(), error);
        // Where the file system has no unnamed files, a named one is made.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return fail(error, errno, folder);
    }
    std::string pattern = FolderWithSeparator(folder.IsEmpty() ? CString(u"./") : folder).ToUtf8() +
                          prefix.ToUtf8() + "XXXXXX.tmp";
    // The call replaces the six X's inside pattern, which then holds the real path; 4 is the
    // length of ".tmp", the part to leave alone. Folder "/tmp" and prefix "ab" start as
    // "/tmp/abXXXXXX.tmp".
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
    // Room for the longest path the test above lets through, at the most bytes per unit, plus the
    // final zero. The array starts uninitialised, so that zero has to be written by hand.
    std::array<uint8_t, PATH_MAX * MaxUtf8BytesPerUnit + 1> name;
    const size_t bytes = EncodeUtf8KeepingSurrogates(path.GetString(), units, name.data());
    name[bytes] = 0;
    std::remove(reinterpret_cast<const char*>(name.data()));
}
