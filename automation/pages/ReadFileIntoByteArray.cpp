#include "automation/pages/ReadFileIntoByteArray.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"

#include <new>

namespace {

// A file failure as automation error info; the reader knows no caller's
// interface.
HRESULT fileFailure(const CFileException& error)
{
    return SetAutomationErrorFromStatus(GUID_NULL, ErrorCodeFromException(error));
}

} // namespace

HRESULT ReadFileIntoByteArray(const CString& path, VARIANT* result)
{
    if (!result)
        return E_POINTER;
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error))
        return fileFailure(error);
    SAFEARRAY* array = nullptr;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > MaxRenderedFileBytes)
            return E_OUTOFMEMORY;
        array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(length));
        if (!array)
            return E_OUTOFMEMORY;
        void* data = nullptr;
        if (const HRESULT locked = SafeArrayAccessData(array, &data); FAILED(locked)) {
            (void)SafeArrayDestroy(array);
            return locked;
        }
        const UINT read = length ? file.Read(data, static_cast<UINT>(length)) : 0;
        (void)SafeArrayUnaccessData(array);
        // A file that shrank under the reader is not handed over cut.
        if (read != length) {
            (void)SafeArrayDestroy(array);
            return fileFailure(CFileException(CFileException::endOfFile, -1, path));
        }
    } catch (const CFileException& failed) {
        if (array)
            (void)SafeArrayDestroy(array);
        return fileFailure(failed);
    } catch (const std::bad_alloc&) {
        if (array)
            (void)SafeArrayDestroy(array);
        return E_OUTOFMEMORY;
    }
    file.Close();
    result->vt = VT_ARRAY | VT_UI1;
    result->parray = array;
    return S_OK;
}
