/*
 * Passes the medium operations that TLVByteStream builds on to one CSFile, so open must succeed
 * before items are read or written.
 */
#include "foundation/files/TLVFile.h"

#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(TLVFile, TLVByteStream)

uint32_t TLVFile::open(const CString& path, UINT openFlags)
{
    return m_file.open(path, openFlags);
}

uint32_t TLVFile::close()
{
    return m_file.close();
}

uint32_t TLVFile::rawRead(uint32_t count, uint32_t& countRead, void* buffer)
{
    return m_file.read(buffer, count, countRead);
}

uint32_t TLVFile::rawWrite(uint32_t count, uint32_t& countWritten, const void* data)
{
    const uint32_t status = m_file.write(data, count);
    // The file's write returns only a status, so the count is derived from it.
    countWritten = status == Status::Ok ? count : 0;
    return status;
}

uint32_t TLVFile::seek(uint32_t origin, int32_t offset, uint32_t& position)
{
    // CSFile takes the offset before the origin.
    return m_file.seek(offset, origin, position);
}
