#include "foundation/files/OpenStorageWithRetry.h"

#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/storage/StorageApi.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

void sleepFor(uint32_t milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::atomic<StorageRetryPause> retryPause{nullptr};

bool readsOnly(DWORD mode)
{
    return (mode & (STGM_WRITE | STGM_READWRITE)) == 0;
}

// The storage over a memory copy of the file; false when the file cannot
// be read whole or is too large for a copy.
bool openMemoryCopy(const char16_t* path, IStorage** storage)
{
    CFile file;
    if (!file.Open(CString(path), CFile::modeRead | CFile::shareDenyNone))
        return false;
    ILockBytes* bytes = nullptr;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > StorageMemoryCopyLimit)
            return false;
        if (FAILED(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes)))
            return false;
        const auto size = static_cast<UINT>(length);
        std::unique_ptr<uint8_t[]> data(new uint8_t[size ? size : 1]);
        UINT read = 0;
        while (read < size) {
            const UINT got = file.Read(data.get() + read, size - read);
            if (got == 0)
                break;
            read += got;
        }
        file.Close();
        ULONG written = 0;
        if (read != size || FAILED(bytes->WriteAt(ULARGE_INTEGER{}, data.get(), size, &written)) || written != size) {
            bytes->Release();
            return false;
        }
    } catch (const CException&) {
        if (bytes)
            bytes->Release();
        return false;
    } catch (const std::bad_alloc&) {
        if (bytes)
            bytes->Release();
        return false;
    }
    // The storage holds its own reference on the copy.
    const HRESULT result =
        StgOpenStorageOnILockBytes(bytes, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, storage);
    bytes->Release();
    return SUCCEEDED(result);
}

} // namespace

StorageRetryPause SetStorageRetryPause(StorageRetryPause pause)
{
    return retryPause.exchange(pause);
}

HRESULT OpenStorageWithRetry(const char16_t* path, IStorage* priority, DWORD mode, SNB exclusions, DWORD reserved,
    IStorage** storage)
{
    if (!storage)
        return STG_E_INVALIDPOINTER;
    *storage = nullptr;
    const bool copyFirst = readsOnly(mode) && !priority && !exclusions && reserved == 0;
    HRESULT result = S_OK;
    for (int attempt = 0; attempt < StorageOpenAttempts; ++attempt) {
        if (copyFirst && openMemoryCopy(path, storage))
            return S_OK;
        result = StgOpenStorage(path, priority, mode, exclusions, reserved, storage);
        if (result != STG_E_ACCESSDENIED && result != STG_E_LOCKVIOLATION)
            return result;
        if (attempt + 1 < StorageOpenAttempts) {
            const StorageRetryPause pause = retryPause.load();
            (pause ? pause : sleepFor)(StorageRetryPauseMilliseconds);
        }
    }
    return result;
}
