/*
 * Maps pointer keys to items in an open-addressed hash table with linear probing. A probe starts
 * at a key's home and ends at the first null key, so forget must close the gap a removal leaves.
 * Masking needs a power-of-two size, which place keeps by starting at 16 and doubling.
 */
#include "data/state/DSPlacedItems.h"

#include <algorithm>
#include <cstdint>
#include <new>

size_t DSPlacedItems::homeOf(const void* key, size_t mask)
{
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

// The key must not be in the table yet, and one place must be free or the loop would not end.
void DSPlacedItems::put(const Place& place)
{
    const size_t mask = m_places.size() - 1;
    size_t at = homeOf(place.key, mask);
    while (m_places[at].key)
        at = (at + 1) & mask;
    m_places[at] = place;
}

bool DSPlacedItems::place(const void* key, DSFieldOffsetItem* item)
{
    if (!key)
        return false;
    if (!m_places.empty()) {
        const size_t mask = m_places.size() - 1;
        for (size_t at = homeOf(key, mask); m_places[at].key; at = (at + 1) & mask) {
            if (m_places[at].key == key) {
                m_places[at].item = item;
                return true;
            }
        }
    }
    // At most half the places are used: of 16, the eighth key still fits (16 > 16 fails), while
    // the ninth (18 > 16) doubles them to 32.
    if ((m_count + 1) * 2 > m_places.size()) {
        std::vector<Place> grown;
        try {
            grown.resize(std::max<size_t>(16, m_places.size() * 2));
        } catch (const std::bad_alloc&) {
            // Only the local vector was growing, so the table is unchanged.
            return false;
        }
        grown.swap(m_places);
        for (const Place& kept : grown) {
            if (kept.key)
                put(kept);
        }
    }
    put(Place{key, item});
    ++m_count;
    return true;
}

bool DSPlacedItems::forget(const DSFieldOffsetItem* item)
{
    const auto found
        = std::find_if(m_places.begin(), m_places.end(), [item](const Place& at) { return at.key && at.item == item; });
    if (found == m_places.end())
        return false;
    *found = Place();
    --m_count;
    // The places after it up to a free one may have passed it on their way
    // home: each is put again from its home.
    const size_t mask = m_places.size() - 1;
    for (size_t at = (static_cast<size_t>(found - m_places.begin()) + 1) & mask; m_places[at].key;
         at = (at + 1) & mask) {
        const Place moved = m_places[at];
        // Emptied before put, which may choose this same place again.
        m_places[at] = Place();
        put(moved);
    }
    return true;
}

void DSPlacedItems::clear()
{
    std::fill(m_places.begin(), m_places.end(), Place());
    m_count = 0;
}
