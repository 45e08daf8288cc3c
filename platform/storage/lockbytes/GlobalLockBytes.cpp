#include "platform/storage/lockbytes/GlobalLockBytes.h"

#include "platform/storage/interfaces/StorageErrors.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace cfb {

namespace {

// The most a memory array may hold; beyond it writes report a full medium
// rather than asking for an allocation that cannot succeed.
constexpr uint64_t LargestArray = uint64_t{1} << 40;

// The block's bytes while the object lives.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL global) : m_global(global), m_bytes(static_cast<uint8_t*>(GlobalLock(global))) {}
    ~LockedBlock() { GlobalUnlock(m_global); }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    uint8_t* bytes() const { return m_bytes; }

private:
    HGLOBAL m_global;
    uint8_t* m_bytes;
};

} // namespace

GlobalLockBytes::GlobalLockBytes(HGLOBAL global, bool deleteOnRelease)
    : m_global(global), m_size(GlobalSize(global)), m_deleteOnRelease(deleteOnRelease)
{
}

GlobalLockBytes::~GlobalLockBytes()
{
    if (m_deleteOnRelease)
        GlobalFree(m_global);
    else
        trim();
}

GlobalLockBytes* GlobalLockBytes::make(HGLOBAL global, bool deleteOnRelease)
{
    return new (std::nothrow) GlobalLockBytes(global, deleteOnRelease);
}

HGLOBAL GlobalLockBytes::global()
{
    std::lock_guard lock(m_mutex);
    trim();
    return m_global;
}

void GlobalLockBytes::trim()
{
    // Shrinking fails only when the block is locked; it then keeps its tail.
    if (GlobalSize(m_global) > m_size)
        (void)GlobalReAlloc(m_global, m_size, GMEM_MOVEABLE);
}

HRESULT GlobalLockBytes::resize(uint64_t size)
{
    if (size > LargestArray)
        return STG_E_MEDIUMFULL;
    const auto wanted = static_cast<size_t>(size);
    const size_t capacity = GlobalSize(m_global);
    if (wanted > capacity) {
        // Grow in steps so that writing a file sector by sector stays linear;
        // when the step does not fit, the exact size may still.
        const size_t step = std::max(wanted, capacity + capacity / 2);
        HGLOBAL grown = GlobalReAlloc(m_global, step, GMEM_MOVEABLE);
        if (!grown && step > wanted)
            grown = GlobalReAlloc(m_global, wanted, GMEM_MOVEABLE);
        if (!grown)
            return STG_E_INSUFFICIENTMEMORY;
        m_global = grown;
    }
    // A shrink keeps the block, so bytes once cut off must not come back.
    if (wanted > m_size) {
        LockedBlock block(m_global);
        std::memset(block.bytes() + m_size, 0, wanted - m_size);
    }
    m_size = wanted;
    return S_OK;
}

HRESULT GlobalLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer && count > 0)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    if (offset.QuadPart >= m_size)
        return S_OK;
    const size_t start = static_cast<size_t>(offset.QuadPart);
    const size_t taken = std::min<size_t>(m_size - start, count);
    LockedBlock block(m_global);
    std::memcpy(buffer, block.bytes() + start, taken);
    if (read)
        *read = static_cast<ULONG>(taken);
    return S_OK;
}

HRESULT GlobalLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written)
{
    if (written)
        *written = 0;
    if (!buffer && count > 0)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    if (count == 0)
        return S_OK;
    if (offset.QuadPart > LargestArray)
        return STG_E_MEDIUMFULL;
    const uint64_t end = offset.QuadPart + count;
    if (end > m_size) {
        HRESULT hr = resize(end);
        if (FAILED(hr))
            return hr;
    }
    LockedBlock block(m_global);
    std::memcpy(block.bytes() + offset.QuadPart, buffer, count);
    if (written)
        *written = count;
    return S_OK;
}

HRESULT GlobalLockBytes::Flush()
{
    return S_OK;
}

HRESULT GlobalLockBytes::SetSize(ULARGE_INTEGER size)
{
    std::lock_guard lock(m_mutex);
    return resize(size.QuadPart);
}

HRESULT GlobalLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT GlobalLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT GlobalLockBytes::Stat(STATSTG* statstg, DWORD)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    *statstg = STATSTG{};
    statstg->type = STGTY_LOCKBYTES;
    statstg->cbSize.QuadPart = m_size;
    return S_OK;
}

} // namespace cfb
