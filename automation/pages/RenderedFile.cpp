#include "automation/pages/RenderedFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"

#include <algorithm>

RenderedFile::~RenderedFile()
{
    if (m_file.IsOpen())
        m_file.Abort();
    if (!m_kept)
        (void)m_file.deleteFile();
}

uint32_t RenderedFile::create(const char16_t* prefix)
{
    CFileException error;
    if (!m_file.create(CString(prefix), &error))
        return ErrorCodeFromException(error);
    return Status::Ok;
}

uint32_t RenderedFile::write(const uint8_t* bytes, size_t size)
{
    try {
        // Written in pieces a 32-bit count takes.
        constexpr size_t Piece = size_t{1} << 30;
        for (size_t at = 0; at < size; at += Piece)
            m_file.Write(bytes + at, static_cast<UINT>(std::min(Piece, size - at)));
        m_file.Close();
        return Status::Ok;
    } catch (const CFileException& error) {
        return ErrorCodeFromException(error);
    }
}

CString RenderedFile::keep()
{
    m_kept = true;
    return m_file.getTempName();
}
