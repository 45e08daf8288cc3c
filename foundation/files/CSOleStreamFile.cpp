/*
 * Puts the engine's file interface over a compound file stream, with copying and duplication done
 * by the stream itself. Reading, writing and seeking come from the base class, which reaches the
 * stream through m_file. The close-on-destroy flag separates streams this object created, opened
 * or cloned from one handed to the constructor, which the destructor does not close explicitly.
 */
#include "foundation/files/CSOleStreamFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/interfaces/IStream.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CSOleStreamFile, CSFileImpl)

CSOleStreamFile::CSOleStreamFile(IStream* stream) : m_file(stream) {}

CSOleStreamFile::~CSOleStreamFile()
{
    // This has to happen here and not in the base destructor: m_file still exists, and the virtual
    // calls inside close still reach this class's getFileObject.
    if (m_closeOnDestroy && m_file.IsOpen())
        (void)close();
}

bool CSOleStreamFile::createStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error)
{
    if (!m_file.CreateStream(storage, name, mode, error))
        return false;
    // Set only after success, so a failed attempt leaves the flag as it was.
    m_closeOnDestroy = 1;
    return true;
}

bool CSOleStreamFile::openStream(IStorage* storage, const CString& name, DWORD mode, CFileException* error)
{
    if (!m_file.OpenStream(storage, name, mode, error))
        return false;
    m_closeOnDestroy = 1;
    return true;
}

uint32_t CSOleStreamFile::duplicate(CSFileBase*& newFile, UINT)
{
    newFile = nullptr;
    IStream* stream = m_file.GetStream();
    if (!stream)
        return ReportError(Status::InvalidFileHandle);
    ComPtr<IStream> clone;
    const HRESULT result = stream->Clone(clone.out());
    // A clone call that succeeds without giving a stream is treated as a failure too, with
    // E_POINTER as its cause.
    if (FAILED(result) || !clone)
        return ReportError(StatusFromStorageResult(FAILED(result) ? result : E_POINTER));
    // The copy takes its own reference, so the one held by `clone` can be dropped on return.
    std::unique_ptr<CSOleStreamFile> copy(new (std::nothrow) CSOleStreamFile(clone.get()));
    if (!copy)
        return ReportError(Status::MemoryFull);
    copy->m_closeOnDestroy = 1;
    copy->m_file.SetFilePath(m_file.GetFilePath());
    newFile = copy.release();
    return Status::Ok;
}

uint32_t CSOleStreamFile::copyTo(CSOleStreamFile& destination, uint64_t count, uint64_t& read, uint64_t& written)
{
    read = 0;
    written = 0;
    IStream* source = m_file.GetStream();
    IStream* target = destination.m_file.GetStream();
    if (!source || !target)
        return ReportError(Status::InvalidFileHandle);
    ULARGE_INTEGER size;
    size.QuadPart = count;
    ULARGE_INTEGER done;
    ULARGE_INTEGER put;
    const HRESULT result = source->CopyTo(target, size, &done, &put);
    if (FAILED(result))
        return ReportError(StatusFromStorageResult(result));
    read = done.QuadPart;
    written = put.QuadPart;
    return Status::Ok;
}

uint32_t CSOleStreamFile::copyAll(CSOleStreamFile& destination)
{
    if (!m_file.IsOpen())
        return ReportError(Status::InvalidFileHandle);
    // The whole length serves as the count even when the position is not 0, since CopyTo stops at
    // the end of the source: with length 100 and position 40, 60 bytes are copied.
    const uint32_t length = getLength();
    if (length == InvalidPosition)
        return ReportError(Status::InvalidFileHandle);
    uint64_t read = 0;
    uint64_t written = 0;
    return copyTo(destination, length, read, written);
}
