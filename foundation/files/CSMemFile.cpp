/*
 * Lets the engine's file interface work on a memory file, either over a caller's buffer or over
 * storage the file allocates itself.
 */
#include "foundation/files/CSMemFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(CSMemFile, CSFileImpl)

uint32_t CSMemFile::attach(BYTE* buffer, UINT size, UINT growBytes)
{
    // A null buffer of size 0 is accepted and gives an empty file.
    if (!buffer && size != 0)
        return ReportError(Status::NotSupported);
    m_file.Attach(buffer, size, growBytes);
    return Status::Ok;
}

BYTE* CSMemFile::detach()
{
    return m_file.Detach();
}
