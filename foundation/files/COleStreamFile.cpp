/*
 * Presents a compound-file stream through the framework's file interface, passing reads, writes,
 * seeks and length changes straight to the stream without buffering. The stream pointer is the
 * only state: null means closed, and the operations that use the stream check it before they do.
 * Stream failures are translated in two steps, from storage result to status and from status to
 * exception, whereas the creating and opening calls return false and fill in the caller's
 * exception object. Releasing goes through Abort, which the destructor, Close and each new
 * attachment share.
 */
#include "foundation/files/COleStreamFile.h"

#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/StorageErrors.h"


IMPLEMENT_DYNAMIC(COleStreamFile, CFile)

int FileCauseFromStatus(uint32_t status)
{
    // Status 14542 gives cause 13, disk full. 14529 itself is excluded because it would give cause
    // 0, which means no error, and 14561 lies past the range and becomes generic.
    if (status > Status::FileExceptionBase && status <= Status::EndOfFile)
        return static_cast<int>(status - Status::FileExceptionBase);
    return CFileException::genericException;
}

COleStreamFile::COleStreamFile(IStream* stream)
{
    Attach(stream);
}

COleStreamFile::~COleStreamFile()
{
    // In a destructor the virtual call resolves to this class's own Abort, and it does nothing
    // when the stream has been closed or detached already.
    Abort();
}

void COleStreamFile::Attach(IStream* stream)
{
    Abort();
    m_lpStream = stream;
    if (m_lpStream)
        m_lpStream->AddRef();
}

IStream* COleStreamFile::Detach()
{
    IStream* stream = m_lpStream;
    m_lpStream = nullptr;
    // No Release happens here, so the caller must release the returned stream.
    return stream;
}

bool COleStreamFile::attachNew(HRESULT result, IStream* stream, const CString& name, CFileException* error)
{
    // A success result without a stream also counts as failure. E_POINTER then stands in for the
    // lookup, is not in the table and yields the generic cause, while m_lOsError keeps the
    // original result.
    if (FAILED(result) || !stream) {
        if (error) {
            error->m_cause = FileCauseFromStatus(StatusFromStorageResult(FAILED(result) ? result : E_POINTER));
            error->m_lOsError = result;
            error->m_strFileName = name;
        }
        return false;
    }
    m_lpStream = stream; // the creating call's reference becomes the file's
    SetFilePath(name);
    return true;
}

bool COleStreamFile::CreateStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error)
{
    // attachNew overwrites the pointer without releasing it, so an earlier stream has to be gone
    // by then.
    Abort();
    IStream* stream = nullptr;
    // A null storage takes the ordinary failure path: STG_E_INVALIDPOINTER becomes 14535 and so
    // cause 6, invalid file.
    const HRESULT result = storage ? storage->CreateStream(name.GetString(), mode, 0, 0, &stream) : STG_E_INVALIDPOINTER;
    return attachNew(result, stream, name, error);
}

bool COleStreamFile::OpenStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error)
{
    Abort();
    IStream* stream = nullptr;
    const HRESULT result = storage ? storage->OpenStream(name.GetString(), nullptr, mode, 0, &stream) : STG_E_INVALIDPOINTER;
    return attachNew(result, stream, name, error);
}

bool COleStreamFile::Open(const CString& path, UINT, CFileException* error)
{
    // A stream that is already attached stays attached.
    if (error) {
        error->m_cause = CFileException::genericException;
        error->m_lOsError = -1;
        error->m_strFileName = path;
    }
    return false;
}

void COleStreamFile::checkStream() const
{
    if (!m_lpStream)
        throwCause(CFileException::invalidFile);
}

void COleStreamFile::throwResult(HRESULT result) const
{
    // These two statuses lie outside the file range and would otherwise be reduced to the generic
    // file cause.
    const uint32_t status = StatusFromStorageResult(result);
    if (status == Status::MemoryFull)
        AfxThrowMemoryException();
    if (status == Status::NotImplemented)
        AfxThrowNotSupportedException();
    throw CFileException(FileCauseFromStatus(status), result, GetFilePath());
}

UINT COleStreamFile::Read(void* buffer, UINT count)
{
    checkStream();
    ULONG read = 0;
    const HRESULT result = m_lpStream->Read(buffer, count, &read);
    if (FAILED(result))
        throwResult(result);
    // Fewer bytes than requested is no failure; the caller sees the end of the stream by the
    // count.
    return read;
}

void COleStreamFile::Write(const void* buffer, UINT count)
{
    checkStream();
    ULONG written = 0;
    const HRESULT result = m_lpStream->Write(buffer, count, &written);
    if (FAILED(result))
        throwResult(result);
    // A successful result with a short count is reported as a full disk; the bytes that did fit
    // stay in the stream.
    if (written != count)
        throwCause(CFileException::diskFull);
}

ULONGLONG COleStreamFile::Seek(LONGLONG offset, UINT from)
{
    checkStream();
    if (from > end)
        throwCause(CFileException::badSeek);
    LARGE_INTEGER move;
    move.QuadPart = offset;
    ULARGE_INTEGER position;
    // The framework's origins 0, 1 and 2 equal the stream's set, current and end, so the checked
    // value is passed on unchanged.
    const HRESULT result = m_lpStream->Seek(move, from, &position);
    if (result == STG_E_INVALIDFUNCTION)
        throwCause(CFileException::badSeek); // before the start
    if (FAILED(result))
        throwResult(result);
    return position.QuadPart;
}

ULONGLONG COleStreamFile::GetPosition() const
{
    checkStream();
    LARGE_INTEGER none;
    ULARGE_INTEGER position;
    const HRESULT result = m_lpStream->Seek(none, STREAM_SEEK_CUR, &position);
    if (FAILED(result))
        throwResult(result);
    return position.QuadPart;
}

ULONGLONG COleStreamFile::GetLength() const
{
    checkStream();
    STATSTG info;
    // Without the name, Stat allocates no string that would have to be freed here.
    const HRESULT result = m_lpStream->Stat(&info, STATFLAG_NONAME);
    if (FAILED(result))
        throwResult(result);
    return info.cbSize.QuadPart;
}

void COleStreamFile::SetLength(ULONGLONG length)
{
    checkStream();
    ULARGE_INTEGER size;
    size.QuadPart = length;
    const HRESULT result = m_lpStream->SetSize(size);
    if (FAILED(result))
        throwResult(result);
}

void COleStreamFile::Flush()
{
    checkStream();
    const HRESULT result = m_lpStream->Commit(STGC_DEFAULT);
    if (FAILED(result))
        throwResult(result);
}

void COleStreamFile::Close()
{
    // Nothing is committed on closing; a caller that needs the result of a commit calls Flush
    // first.
    Abort();
}

void COleStreamFile::Abort()
{
    // Detach clears the member before the release, so a repeated call cannot drop the reference
    // twice.
    if (IStream* stream = Detach())
        stream->Release();
}
