#include "foundation/files/OpenStorageWithRetry.h"

#include "platform/mfc/CException.h"
#include "platform/mfc/CFile.h"
#include "platform/storage/StorageApi.h"

#include <atomic>
#include <chrono>
#include <new>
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

// The storage over a memory copy of the file, read straight into the
// global block the byte array keeps; false when the file cannot be read
// whole or is too large for a copy.
bool openMemoryCopy(const char16_t* path, IStorage** storage)
{
    CFile file;
    if (!file.Open(CString(path), CFile::modeRead | CFile::shareDenyNone))
        return false;
    HGLOBAL block = nullptr;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > StorageMemoryCopyLimit)
            return false;
        const auto size = static_cast<UINT>(length);
        block = GlobalAlloc(GMEM_MOVEABLE, size);
        if (!block)
            return false;
        auto* data = static_cast<uint8_t*>(GlobalLock(block));
        UINT read = 0;
        while (read < size) {
            const UINT got = file.Read(data + read, size - read);
            if (got == 0)
                break;
            read += got;
        }
        GlobalUnlock(block);
        file.Close();
        if (read != size) {
            GlobalFree(block);
            return false;
        }
    } catch (const CException&) {
        GlobalFree(block);
        return false;
    } catch (const std::bad_alloc&) {
        GlobalFree(block);
        return false;
    }
    ILockBytes* bytes = nullptr;
    if (FAILED(CreateILockBytesOnHGlobal(block, TRUE, &bytes))) {
        GlobalFree(block);
        return false;
    }
    // The storage holds its own reference on the copy, which frees the
    // block with the last one.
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
