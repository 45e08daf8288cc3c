#include "automation/pages/ReadFileIntoByteArray.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/CException.h"
#include "platform/mfc/files/CFile.h"

#include <cstring>
#include <new>

uint32_t ReadWholeFile(const CString& path, std::vector<uint8_t>& bytes, uint64_t maxBytes)
{
    bytes.clear();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error))
        return ErrorCodeFromException(error);
    try {
        const ULONGLONG length = file.GetLength();
        if (length > maxBytes)
            return ReportError(Status::MemoryFull);
        bytes.resize(static_cast<size_t>(length));
        const UINT read = length ? file.Read(bytes.data(), static_cast<UINT>(length)) : 0;
        file.Close();
        // A file that shrank under the reader is not handed over cut.
        if (read != length) {
            bytes.clear();
            return ErrorCodeFromException(CFileException(CFileException::endOfFile, -1, path));
        }
        return Status::Ok;
    } catch (const CFileException& failed) {
        bytes.clear();
        return ErrorCodeFromException(failed);
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return ReportError(Status::MemoryFull);
    }
}

HRESULT ReadFileIntoByteArray(const CString& path, VARIANT* result)
{
    if (!result)
        return E_POINTER;
    std::vector<uint8_t> bytes;
    if (const uint32_t status = ReadWholeFile(path, bytes)) {
        // The reader knows no caller's interface.
        return status == Status::MemoryFull ? E_OUTOFMEMORY : SetAutomationErrorFromStatus(GUID_NULL, status);
    }
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array)
        return E_OUTOFMEMORY;
    void* data = nullptr;
    if (const HRESULT locked = SafeArrayAccessData(array, &data); FAILED(locked)) {
        (void)SafeArrayDestroy(array);
        return locked;
    }
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    (void)SafeArrayUnaccessData(array);
    result->vt = VT_ARRAY | VT_UI1;
    result->parray = array;
    return S_OK;
}
