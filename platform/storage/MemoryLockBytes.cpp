#include "platform/storage/MemoryLockBytes.h"

#include "platform/storage/StorageErrors.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace cfb {

namespace {

// The most a memory array may hold; beyond it writes report a full medium
// rather than asking for an allocation that cannot succeed.
constexpr uint64_t LargestArray = uint64_t{1} << 40;

} // namespace

ILockBytes* MemoryLockBytes::make()
{
    return new MemoryLockBytes();
}

HRESULT MemoryLockBytes::grow(uint64_t size)
{
    if (size > LargestArray)
        return STG_E_MEDIUMFULL;
    try {
        if (size > m_bytes.size()) {
            // Grow in steps so that writing a file sector by sector stays linear.
            if (size > m_bytes.capacity())
                m_bytes.reserve(static_cast<size_t>(std::max<uint64_t>(size, m_bytes.capacity() * 3 / 2)));
            m_bytes.resize(static_cast<size_t>(size));
        }
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    return S_OK;
}

HRESULT MemoryLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read)
{
    if (read)
        *read = 0;
    if (!buffer && count > 0)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    if (offset.QuadPart >= m_bytes.size())
        return S_OK;
    size_t available = m_bytes.size() - static_cast<size_t>(offset.QuadPart);
    size_t taken = std::min<size_t>(available, count);
    std::memcpy(buffer, m_bytes.data() + offset.QuadPart, taken);
    if (read)
        *read = static_cast<ULONG>(taken);
    return S_OK;
}

HRESULT MemoryLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written)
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
    HRESULT hr = grow(offset.QuadPart + count);
    if (FAILED(hr))
        return hr;
    std::memcpy(m_bytes.data() + offset.QuadPart, buffer, count);
    if (written)
        *written = count;
    return S_OK;
}

HRESULT MemoryLockBytes::Flush()
{
    return S_OK;
}

HRESULT MemoryLockBytes::SetSize(ULARGE_INTEGER size)
{
    std::lock_guard lock(m_mutex);
    if (size.QuadPart <= m_bytes.size()) {
        m_bytes.resize(static_cast<size_t>(size.QuadPart));
        return S_OK;
    }
    return grow(size.QuadPart);
}

HRESULT MemoryLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT MemoryLockBytes::Stat(STATSTG* statstg, DWORD)
{
    if (!statstg)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    *statstg = STATSTG{};
    statstg->type = STGTY_LOCKBYTES;
    statstg->cbSize.QuadPart = m_bytes.size();
    return S_OK;
}

} // namespace cfb
