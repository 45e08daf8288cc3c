#pragma once
// A byte array over a disk file, opened with the sharing its mode asks
// for (see ShareLocks.h); closing the file drops its locks.
#include "platform/com/ComObject.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <string>

namespace cfb {

class FileLockBytes final : public ComObject<ComInterface<ILockBytes, IID_ILockBytes>> {
public:
    enum class Disposition {
        OpenExisting,
        // Fails with STG_E_FILEALREADYEXISTS when the file is there.
        CreateNew,
        // Opens the file or creates it; its bytes are kept.
        OpenOrCreate,
        // A new file (mode 0600) with a unique name in the engine's private
        // temporary folder (see TempFolders.h): its scratch folder when
        // `mode` has STGM_DELETEONRELEASE, else the folder of kept files.
        Temporary,
    };

    // Opens `path` (UTF-16; ignored for Temporary) for the access and
    // sharing of `mode`. A conflict with another open gives
    // STG_E_LOCKVIOLATION for a transacted mode, STG_E_SHAREVIOLATION for a
    // direct one. A file this call created is removed again when it cannot
    // be used, except when another open took it in the meantime: that
    // open's file is left to it. Anything but a regular file (a FIFO, a
    // folder, a device) gives STG_E_ACCESSDENIED without waiting.
    [[nodiscard]] static HRESULT open(const std::u16string& path, DWORD mode, Disposition disposition,
        FileLockBytes** bytes);

    // Removes the file when the array is released.
    void deleteOnRelease() { m_deleteOnRelease = true; }

    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Flush() override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    // LOCK_EXCLUSIVE and LOCK_ONLYONCE, below ShareLockBase;
    // STG_E_LOCKVIOLATION when another open holds the region.
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;

private:
    FileLockBytes(int descriptor, std::string path, DWORD mode);
    ~FileLockBytes() override;
    HRESULT region(short type, ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType);

    int m_descriptor;
    std::string m_path;
    DWORD m_mode;
    bool m_deleteOnRelease = false;
};

// The storage result for a failed open of a file (an errno value).
HRESULT StorageResultFromErrno(int error, bool creating);

} // namespace cfb
