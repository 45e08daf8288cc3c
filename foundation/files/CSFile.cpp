/*
 * Opens, reopens and creates disk files through a CFile and turns the framework's failure causes
 * into status codes of the engine. A successful open records its path, and duplicate opens that
 * recorded path again in a second object. createTempFile joins folder, prefix and a random part
 * into a name, creates it exclusively, and falls back from the caller's folder to the engine's
 * temporary one. The helpers above it supply the parts of the name and the status for a refused
 * folder.
 */
#include "foundation/files/CSFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"
#include "platform/base/Guid.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <random>

IMPLEMENT_DYNAMIC(CSFile, CSFileImpl)

namespace {

constexpr UINT kDuplicateFlags = CFile::modeReadWrite | CFile::shareDenyNone;
constexpr UINT kDefaultPrefixId = 4357;
constexpr int kDefaultPrefixLength = 4;
constexpr int kNameAttempts = 100;
// Folder, prefix and this headroom must stay under the longest path for the
// unique part to be a GUID.
constexpr int kGuidHeadroom = 50;
constexpr int kLongestPath = 256;

// Loaded on the first call and then kept for the life of the process.
const CString& defaultPrefix()
{
    static const CString prefix = [] {
        CString text;
        text.LoadString(kDefaultPrefixId);
        return text.Left(kDefaultPrefixLength);
    }();
    return prefix;
}

std::mt19937& randomSource()
{
    // Seeded once from the clock. The generator has no lock of its own; shortUniqueText draws from
    // it under its mutex, and a new caller would need that same lock.
    static std::mt19937 source(static_cast<uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return source;
}

CString newGuidText()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> guard(mutex);
    std::random_device device;
    GUID guid;
    guid.Data1 = device();
    const uint32_t middle = device();
    // One draw fills two fields: 0xABCD1234 gives Data2 0x1234 and Data3 0x4BCD, whose top digit
    // is the version.
    guid.Data2 = static_cast<uint16_t>(middle);
    // Version 4, variant 1: a random GUID.
    guid.Data3 = static_cast<uint16_t>(((middle >> 16) & 0x0FFF) | 0x4000);
    const uint32_t low = device();
    const uint32_t high = device();
    for (int i = 0; i < 4; ++i) {
        guid.Data4[i] = static_cast<uint8_t>(low >> (8 * i));
        guid.Data4[4 + i] = static_cast<uint8_t>(high >> (8 * i));
    }
    guid.Data4[0] = static_cast<uint8_t>((guid.Data4[0] & 0x3F) | 0x80);
    return CString(GuidToString(guid));
}

CString shortUniqueText()
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> guard(mutex);
    char text[8];
    // The remainder runs from 0 to 65534, so the text is "0000" to "fffe": four digits and the
    // terminator.
    std::snprintf(text, sizeof(text), "%04x", static_cast<unsigned>(randomSource()() % 65535u));
    return CString::FromUtf8(text);
}

CString folderOf(const char16_t* path)
{
    const CString text(path);
    // ReverseFind gives -1 for a separator that is absent, so the larger index is the last
    // separator of either kind. "/tmp/x.dat" gives "/tmp/"; a bare name gives an empty folder.
    const int slash = std::max(text.ReverseFind(u'/'), text.ReverseFind(u'\\'));
    return slash < 0 ? CString() : text.Left(slash + 1);
}

// The status of a folder that cannot take a temporary file: a missing one
// or one that is no folder is an invalid folder, other causes are the file
// failure they are (14530 "Dos error." only for one without a cause of its
// own).
uint32_t statusOfFolderFailure(long osError)
{
    if (osError == ENOENT || osError == ENOTDIR)
        return Status::InvalidDirectory;
    // The cause is an offset from the base: disk full, cause 13, gives 14529 + 13 = 14542.
    return Status::FileExceptionBase + static_cast<uint32_t>(CFileException::OsErrorToException(static_cast<int>(osError)));
}

} // namespace

uint32_t CSFile::open(const CString& path, UINT openFlags)
{
    CFileException error;
    if (!m_file.Open(path, openFlags, &error))
        return ReportError(Status::FileExceptionBase + static_cast<uint32_t>(error.m_cause));
    m_path = path;
    return Status::Ok;
}

uint32_t CSFile::duplicate(CSFileBase*& newFile, UINT openFlags)
{
    newFile = nullptr;
    // Owned here until release, so a failed open destroys the copy and the caller keeps the null
    // set above.
    std::unique_ptr<CSFile> copy(new (std::nothrow) CSFile);
    if (!copy)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = copy->open(m_path, openFlags ? openFlags : kDuplicateFlags))
        return status;
    newFile = copy.release();
    return Status::Ok;
}

uint32_t CSFile::createTempFile(CSFile& file, const char16_t* path, UINT openFlags, const char16_t* prefix)
{
    const CString prefixText = prefix ? CString(prefix) : defaultPrefix();
    CString engineFolder;
    CString problem;
    CFileException folderError;
    if (!path && !EngineTempFolder(TempFileUse::Scratch, engineFolder, &folderError, &problem))
        return ReportError(statusOfFolderFailure(folderError.m_lOsError), 0, problem);
    const CString folder = path ? folderOf(path) : FolderWithSeparator(engineFolder);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // A folder of 180 and a prefix of 4 make 234 with the headroom and take a GUID; a folder
        // of 202 makes 256 and takes the short text.
        const bool guidFits = folder.GetLength() + prefixText.GetLength() + kGuidHeadroom < kLongestPath;
        const CString name = folder + u"~" + prefixText + (guidFits ? newGuidText() : shortUniqueText()) + u".tmp";
        CFileException error;
        if (CreateNewFile(file.m_file, name, openFlags | CFile::modeCreate, &error)) {
            file.m_path = name;
            return Status::Ok;
        }
        // Only a taken name is worth another draw; any other error would meet the next name too.
        if (error.m_lOsError == EEXIST)
            continue;
        // The retry passes no path, so it cannot come back here and the recursion is one level
        // deep.
        if (path)
            return createTempFile(file, nullptr, openFlags, prefix);
        CString unique;
        if (CreateUniqueFile(file.m_file, engineFolder, prefixText, openFlags, false, unique, &error)) {
            file.m_path = unique;
            return Status::Ok;
        }
        return ReportError(statusOfFolderFailure(error.m_lOsError), 0,
            CString(u"cannot make a temporary file in the folder ") + engineFolder + u": " +
                CString::FromUtf8(std::strerror(static_cast<int>(error.m_lOsError))));
    }
    return ReportError(Status::FileAlreadyExists);
}
