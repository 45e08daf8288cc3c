#pragma once
// Byte streams: the sequential part (read, write) and the seekable stream
// of structured storage.
#include "platform/com/IUnknown.h"
#include "platform/storage/interfaces/StorageTypes.h"

struct ISequentialStream : IUnknown {
    // Reads up to `count` bytes at the seek position; fewer (even 0) at the
    // end, still S_OK. `read` may be null.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // Writes `count` bytes at the seek position, growing the stream as needed.
    virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    // Moves the seek position by `move` from the origin (STREAM_SEEK_*);
    // a position before 0 is refused with STG_E_INVALIDFUNCTION.
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;
    // Grows (with zero bytes) or cuts the stream; the seek position stays.
    virtual HRESULT SetSize(ULARGE_INTEGER newSize) = 0;
    // Copies `count` bytes from this stream's seek position to `destination`'s.
    virtual HRESULT CopyTo(IStream* destination, ULARGE_INTEGER count, ULARGE_INTEGER* read,
        ULARGE_INTEGER* written) = 0;
    virtual HRESULT Commit(DWORD commitFlags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) = 0;
    virtual HRESULT Stat(STATSTG* statstg, DWORD statFlag) = 0;
    // A second stream object on the same bytes with its own seek position.
    virtual HRESULT Clone(IStream** clone) = 0;

protected:
    ~IStream() = default;
};
