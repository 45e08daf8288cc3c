#pragma once
// A byte array in a global memory block that grows as it is written, so
// that the block can be handed to whoever takes the contents (a clipboard,
// another array over the same block).
#include "platform/com/ComObject.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/storage/interfaces/ILockBytes.h"

#include <mutex>

namespace cfb {

class GlobalLockBytes final : public ComObject<ComInterface<ILockBytes, IID_ILockBytes>> {
public:
    // An array with one reference over `global`, whose bytes (GlobalSize of
    // them) are its first contents. With `deleteOnRelease` the array frees
    // the block when it is released; without, the block stays the caller's,
    // trimmed to the contents. The block must not be locked by anyone else
    // while the array grows or shrinks it. Null when memory runs out.
    static GlobalLockBytes* make(HGLOBAL global, bool deleteOnRelease);

    // The block, trimmed to the contents (as far as no lock prevents it).
    // The array grows its block ahead of the contents, so GlobalSize may
    // pass Stat's size again once the array is written.
    HGLOBAL global();

    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Flush() override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;

private:
    GlobalLockBytes(HGLOBAL global, bool deleteOnRelease);
    ~GlobalLockBytes() override;
    // Makes the contents `size` bytes long, new bytes zero.
    HRESULT resize(uint64_t size);
    void trim();

    std::mutex m_mutex;
    HGLOBAL m_global;
    // The contents' length; the block may be longer.
    size_t m_size;
    const bool m_deleteOnRelease;
};

} // namespace cfb
