/*
 * Keeps a holder count per sector and a min-heap of sector numbers that may be free. release
 * pushes a number when its last holder goes, and allocate pops numbers until one still has a count
 * of 0. The counts alone decide what is free, so a heap entry is just a hint and may be stale or
 * repeated.
 */
#include "platform/storage/format/SectorSpace.h"

#include "platform/storage/format/CompoundFileFormat.h"
#include "platform/storage/interfaces/StorageErrors.h"

#include <algorithm>
#include <functional>
#include <new>

namespace cfb {

void SectorSpace::reset(uint32_t end)
{
    m_holders.assign(end, 0);
    m_unlisted = false;
    // Ascending order is a valid min-heap already.
    m_free.resize(end);
    for (uint32_t sector = 0; sector < end; ++sector)
        m_free[sector] = sector;
}

HRESULT SectorSpace::allocate(uint32_t& sector)
{
    while (!m_free.empty()) {
        std::pop_heap(m_free.begin(), m_free.end(), std::greater<>());
        uint32_t candidate = m_free.back();
        m_free.pop_back();
        // A popped number that fails this test is dropped for good: sector 3, listed and then
        // taken by hold, has count 1 and is passed over.
        if (candidate < end() && m_holders[candidate] == 0) {
            m_holders[candidate] = 1;
            sector = candidate;
            return S_OK;
        }
    }
    if (m_unlisted) {
        const auto found = std::find(m_holders.begin(), m_holders.end(), 0u);
        if (found != m_holders.end()) {
            *found = 1;
            sector = static_cast<uint32_t>(found - m_holders.begin());
            return S_OK;
        }
        // The scan met no count of 0, so no free sector is unlisted and later calls can skip it.
        m_unlisted = false;
    }
    // The new number equals the present size, so MaxRegularSector itself is the last one given
    // out.
    if (m_holders.size() > MaxRegularSector)
        return STG_E_MEDIUMFULL;
    sector = static_cast<uint32_t>(m_holders.size());
    m_holders.push_back(1);
    return S_OK;
}

void SectorSpace::hold(uint32_t sector)
{
    // The sector must lie below end(); nothing here checks it.
    ++m_holders[sector];
}

void SectorSpace::release(uint32_t sector) noexcept
{
    if (--m_holders[sector] != 0)
        return;
    try {
        m_free.push_back(sector);
        std::push_heap(m_free.begin(), m_free.end(), std::greater<>());
    } catch (const std::bad_alloc&) {
        m_unlisted = true;
    }
}

uint32_t SectorSpace::trimEnd()
{
    while (!m_holders.empty() && m_holders.back() == 0)
        m_holders.pop_back();
    return end();
}

void SectorSpace::resize(uint32_t newEnd)
{
    // Going from 4 to 6 lists sectors 4 and 5; the number is read before m_holders grows.
    while (end() < newEnd) {
        m_free.push_back(end());
        std::push_heap(m_free.begin(), m_free.end(), std::greater<>());
        m_holders.push_back(0);
    }
    // A held sector stops the cut, so end() can stay above newEnd.
    while (end() > newEnd && m_holders.back() == 0)
        m_holders.pop_back();
}

} // namespace cfb
