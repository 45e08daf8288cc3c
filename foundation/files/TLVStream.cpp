/*
 * Reads, writes and moves through an IStream on behalf of the tag-length-value code, holding one
 * reference to it from construction until close. The calls that use the stream share a pattern:
 * zero the output, refuse with InvalidFileHandle when there is no stream, turn a failed HRESULT
 * into a status, then hand back the count or position. After close, which the destructor also
 * runs, they stop at the refusal.
 */
#include "foundation/files/TLVStream.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/errors/StorageResultStatus.h"
#include "platform/storage/interfaces/IStream.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(TLVStream, TLVByteStream)

namespace {

constexpr ULONG kLargestCount = 65535;

} // namespace

TLVStream::TLVStream(IStream* stream) : m_stream(stream)
{
    if (m_stream)
        m_stream->AddRef();
}

TLVStream::~TLVStream()
{
    (void)close();
}

uint32_t TLVStream::close()
{
    if (m_stream)
        m_stream->Release();
    // Clearing the pointer keeps a second close, or the destructor after an explicit close, from
    // releasing the reference twice.
    m_stream = nullptr;
    return Status::Ok;
}

uint32_t TLVStream::rawRead(uint32_t count, uint32_t& countRead, void* buffer)
{
    countRead = 0;
    if (!m_stream)
        return ReportError(Status::InvalidFileHandle);
    ULONG read = 0;
    const HRESULT result = m_stream->Read(buffer, count, &read);
    if (FAILED(result))
        return ReportError(StatusFromStorageResult(result));
    // Set before the short-read test, so the caller learns how much did arrive: 10 bytes asked
    // with 4 left gives countRead 4 together with EndOfFile.
    countRead = std::min(read, kLargestCount);
    if (read < count)
        return ReportError(Status::EndOfFile);
    return Status::Ok;
}

uint32_t TLVStream::rawWrite(uint32_t count, uint32_t& countWritten, const void* data)
{
    countWritten = 0;
    if (!m_stream)
        return ReportError(Status::InvalidFileHandle);
    ULONG written = 0;
    const HRESULT result = m_stream->Write(data, count, &written);
    if (FAILED(result))
        return ReportError(StatusFromStorageResult(result));
    countWritten = std::min(written, kLargestCount);
    if (written < count)
        return ReportError(Status::DiskFull);
    return Status::Ok;
}

uint32_t TLVStream::seek(uint32_t origin, int32_t offset, uint32_t& position)
{
    position = 0;
    if (!m_stream)
        return ReportError(Status::InvalidFileHandle);
    LARGE_INTEGER move;
    move.QuadPart = static_cast<uint32_t>(offset);
    ULARGE_INTEGER reached;
    const HRESULT result = m_stream->Seek(move, origin, &reached);
    if (FAILED(result))
        return ReportError(StatusFromStorageResult(result));
    position = static_cast<uint32_t>(reached.QuadPart);
    return Status::Ok;
}
