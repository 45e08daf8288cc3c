#pragma once
// The byte array under a compound file: a disk file, a memory block or
// whatever a caller provides.
#include "platform/com/IUnknown.h"
#include "platform/storage/interfaces/StorageTypes.h"

struct ILockBytes : IUnknown {
    // Reads up to `count` bytes at `offset`; fewer past the end, still S_OK.
    virtual HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) = 0;
    // Writes `count` bytes at `offset`, growing the array as needed.
    virtual HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) = 0;
    // Puts what was written on the medium.
    virtual HRESULT Flush() = 0;
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;
    // Region locks of the types in grfLocksSupported; STG_E_INVALIDFUNCTION
    // where none are supported.
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) = 0;
    // Type STGTY_LOCKBYTES, the size, and for a file its path and times.
    virtual HRESULT Stat(STATSTG* statstg, DWORD statFlag) = 0;

protected:
    ~ILockBytes() = default;
};
