/*
 * Hands out copies of a fixed list of element descriptions, from a position that Next and Skip
 * advance and Reset returns to the start. The list is const and shared between clones, so each
 * object's mutex has only its own position to protect.
 */
#include "platform/storage/docfile/StatStgEnumerator.h"

#include "platform/com/TaskMemory.h"
#include "platform/storage/format/StatStg.h"
#include "platform/storage/interfaces/FileTimes.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <new>

namespace cfb {

// `position` must not exceed the number of entries, because Skip subtracts it from that number
// without a check.
StatStgEnumerator::StatStgEnumerator(std::shared_ptr<const std::vector<Entry>> entries, size_t position)
    : m_entries(std::move(entries)), m_position(position)
{
}

IEnumSTATSTG* StatStgEnumerator::make(std::shared_ptr<const std::vector<Entry>> entries, size_t position)
{
    return new StatStgEnumerator(std::move(entries), position);
}

HRESULT StatStgEnumerator::Next(ULONG count, STATSTG* elements, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    // Without `fetched` a caller asking for several could not tell how many elements were filled
    // in.
    if (!elements || (count > 1 && !fetched))
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    ULONG given = 0;
    while (given < count && m_position < m_entries->size()) {
        const Entry& entry = (*m_entries)[m_position];
        STATSTG& stat = elements[given];
        // Clears the members that are not set below, so the caller gets zeros and not old memory.
        stat = STATSTG{};
        stat.pwcsName = CopyStatName(entry.name);
        if (!stat.pwcsName) {
            // All or nothing: if the fourth name cannot be allocated, the three given so far are
            // freed and the position goes back by 3, so the same call can be repeated.
            for (ULONG i = 0; i < given; ++i) {
                CoTaskMemFree(elements[i].pwcsName);
                elements[i].pwcsName = nullptr;
            }
            m_position -= given;
            return E_OUTOFMEMORY;
        }
        stat.type = entry.type;
        stat.cbSize.QuadPart = entry.size;
        stat.ctime = ToFileTime(entry.created);
        stat.mtime = ToFileTime(entry.modified);
        stat.clsid = entry.clsid;
        stat.grfStateBits = entry.stateBits;
        ++given;
        ++m_position;
    }
    if (fetched)
        *fetched = given;
    // With 3 entries left, asking for 5 gives 3 and S_FALSE; asking for 0 gives S_OK.
    return given == count ? S_OK : S_FALSE;
}

HRESULT StatStgEnumerator::Skip(ULONG count)
{
    std::lock_guard lock(m_mutex);
    size_t left = m_entries->size() - m_position;
    // Compared with what is left, as adding `count` to the position first could overflow.
    if (count > left) {
        m_position = m_entries->size();
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

HRESULT StatStgEnumerator::Reset()
{
    std::lock_guard lock(m_mutex);
    m_position = 0;
    return S_OK;
}

HRESULT StatStgEnumerator::Clone(IEnumSTATSTG** clone)
{
    if (!clone)
        return STG_E_INVALIDPOINTER;
    std::lock_guard lock(m_mutex);
    *clone = new (std::nothrow) StatStgEnumerator(m_entries, m_position);
    return *clone ? S_OK : E_OUTOFMEMORY;
}

} // namespace cfb
