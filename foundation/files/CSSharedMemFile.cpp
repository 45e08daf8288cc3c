/*
 * Lets the engine's file interface work on a shared memory file, whose contents can leave or enter
 * as a plain buffer or as a global memory block. The handle operations call the framework
 * directly, so they turn its exceptions into statuses themselves.
 */
#include "foundation/files/CSSharedMemFile.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(CSSharedMemFile, CSFileImpl)

uint32_t CSSharedMemFile::attach(BYTE* buffer, UINT size, UINT growBytes)
{
    if (!buffer && size != 0)
        return ReportError(Status::NotSupported);
    m_file.Attach(buffer, size, growBytes);
    return Status::Ok;
}

BYTE* CSSharedMemFile::detach()
{
    // The qualified call picks the version that returns the buffer; CSharedFile's own Detach
    // returns a global handle.
    return m_file.CMemFile::Detach();
}

HGLOBAL CSSharedMemFile::detachHandle()
{
    try {
        return m_file.Detach();
    } catch (const CException& exception) {
        (void)ErrorCodeFromException(exception);
        // The handle is the only result, so the status is dropped here and a caller sees just
        // null.
        return nullptr;
    }
}

uint32_t CSSharedMemFile::setHandle(HGLOBAL block, size_t size)
{
    if (!block)
        return ReportError(Status::NotSupported);
    try {
        m_file.SetHandle(block, size);
        return Status::Ok;
    } catch (const CException& exception) {
        return ErrorCodeFromException(exception);
    }
}
