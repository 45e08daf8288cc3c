#include "foundation/files/OpenStorageWithRetry.h"

#include "platform/com/ComPtr.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/lockbytes/FileLockBytes.h"

#include <atomic>
#include <chrono>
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
// whole or is too large for a copy. The file is read under the share locks
// of `mode`, so a copy is never taken past another open's denial.
bool openMemoryCopy(const char16_t* path, DWORD mode, IStorage** storage)
{
    ComPtr<cfb::FileLockBytes> file;
    if (FAILED(cfb::FileLockBytes::open(path, mode, cfb::FileLockBytes::Disposition::OpenExisting, file.out())))
        return false;
    STATSTG status = {};
    const bool small =
        SUCCEEDED(file->Stat(&status, STATFLAG_NONAME)) && status.cbSize.QuadPart <= StorageMemoryCopyLimit;
    const auto size = static_cast<ULONG>(status.cbSize.QuadPart);
    HGLOBAL block = small ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    if (!block)
        return false;
    ULONG read = 0;
    const HRESULT readResult = file->ReadAt(ULARGE_INTEGER{}, GlobalLock(block), size, &read);
    GlobalUnlock(block);
    file.reset();
    if (FAILED(readResult) || read != size) {
        GlobalFree(block);
        return false;
    }
    ComPtr<ILockBytes> bytes;
    if (FAILED(CreateILockBytesOnHGlobal(block, TRUE, bytes.out()))) {
        GlobalFree(block);
        return false;
    }
    // The storage holds its own reference on the copy, which frees the
    // block with the last one.
    const HRESULT result =
        StgOpenStorageOnILockBytes(bytes.get(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, storage);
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
        if (copyFirst && openMemoryCopy(path, mode, storage))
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
