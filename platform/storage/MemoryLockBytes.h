/*
 * Declares a reference-counted byte array kept in one vector, with reads and writes addressed by
 * 64-bit offsets. The constructor is private, so callers obtain an object through make() and hold
 * it as an ILockBytes.
 */
#pragma once
// A byte array in memory that grows as it is written.
#include "platform/com/ComObject.h"
#include "platform/storage/ILockBytes.h"

#include <mutex>
#include <vector>

namespace cfb {

class MemoryLockBytes final : public ComObject<ComInterface<ILockBytes, IID_ILockBytes>> {
public:
    // An empty array with one reference.
    static ILockBytes* make();

    HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Flush() override;
    HRESULT SetSize(ULARGE_INTEGER size) override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;

private:
    MemoryLockBytes() = default;
    // Private, so outside code cannot delete an object or place one on the stack; it must end by
    // its references.
    ~MemoryLockBytes() override = default;
    HRESULT grow(uint64_t size);

    std::mutex m_mutex;
    // Growing the vector can move its storage, so no pointer into it may be kept across a growth.
    std::vector<uint8_t> m_bytes;
};

} // namespace cfb
