#include "foundation/files/CTempFile.h"

#include "foundation/files/TemporaryFiles.h"

#include <cerrno>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CTempFile, CFile)

namespace {

constexpr UINT kTempOpenFlags = CFile::modeCreate | CFile::shareDenyNone | CFile::modeReadWrite;

} // namespace

CTempFile::CTempFile(uint16_t deleteOnDestroy) : m_deleteOnDestroy(deleteOnDestroy) {}

CTempFile::~CTempFile()
{
    if (IsOpen())
        Abort();
    if (!m_deleteOnDestroy)
        return;
    try {
        deleteFile();
    } catch (const CFileException&) {
        // A destructor cannot report; the file stays behind.
    }
}

bool CTempFile::create(const CString& prefix, CFileException* error)
{
    CString folder;
    if (!EngineTempFolder(m_deleteOnDestroy ? TempFileUse::Scratch : TempFileUse::Kept, folder, error))
        return false;
    CString name;
    if (!CreateUniqueFile(*this, folder, prefix, kTempOpenFlags, m_deleteOnDestroy != 0, name, error))
        return false;
    m_tempName = name;
    return true;
}

bool CTempFile::Open(const CString& path, UINT openFlags, CFileException* error)
{
    if (!CFile::Open(path, openFlags, error))
        return false;
    m_tempName = path;
    return true;
}

void CTempFile::deleteFile()
{
    if (m_tempName.IsEmpty())
        return;
    if (::unlink(m_tempName.ToUtf8().c_str()) != 0) {
        const int error = errno;
        throw CFileException(CFileException::OsErrorToException(error), error, m_tempName);
    }
    m_tempName.Empty();
}
