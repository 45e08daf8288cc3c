/*
 * Creates temporary files under unique names and removes them again through the path remembered at
 * opening. The delete flag given to the constructor decides three things: which folder is used,
 * whether the file may go without a name, and whether the destructor removes it.
 */
#include "foundation/files/CTempFile.h"

#include "foundation/files/TemporaryFiles.h"

#include <cerrno>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CTempFile, CFile)

namespace {

constexpr UINT kTempOpenFlags = CFile::modeCreate | CFile::shareDenyNone | CFile::modeReadWrite;

} // namespace

CTempFile::CTempFile(uint16_t deleteOnDestroy) : m_deleteOnDestroy(deleteOnDestroy) {}

CTempFile::~CTempFile() noexcept
{
    // The file must be closed before it is removed. Abort is used because it closes without
    // throwing, which a noexcept destructor needs.
    if (IsOpen())
        Abort();
    if (m_deleteOnDestroy)
        (void)deleteFile();
}

bool CTempFile::create(const CString& prefix, CFileException* error)
{
    CString folder;
    if (!EngineTempFolder(m_deleteOnDestroy ? TempFileUse::Scratch : TempFileUse::Kept, folder, error))
        return false;
    CString name;
    if (!CreateUniqueFile(*this, folder, prefix, kTempOpenFlags, m_deleteOnDestroy != 0, name, error))
        return false;
    // This may be empty, for a file without a name; deleteFile then has nothing to do.
    m_tempName = name;
    return true;
}

bool CTempFile::Open(const CString& path, UINT openFlags, CFileException* error)
{
    if (!CFile::Open(path, openFlags, error))
        return false;
    // Remembered only after success, so a failed open keeps the earlier path.
    m_tempName = path;
    return true;
}

bool CTempFile::deleteFile(CFileException* error) noexcept
{
    if (m_tempName.IsEmpty())
        return true;
    try {
        if (::unlink(m_tempName.ToUtf8().c_str()) != 0) {
            // Saved at once, because later calls may change errno.
            const int cause = errno;
            if (error) {
                error->m_cause = CFileException::OsErrorToException(cause);
                error->m_lOsError = cause;
                error->m_strFileName = m_tempName;
            }
            return false;
        }
    } catch (...) {
        // Only the path's conversion allocates; without memory the file
        // stays, as for any other failure.
        return false;
    }
    m_tempName.Empty();
    return true;
}
