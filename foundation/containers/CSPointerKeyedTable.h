#pragma once
// Values found by the address they are kept for: an open-addressed table
// at most half full, for lookups made for every value of every record
// (a probe or two, no node to follow). The table holds the values' pointers
// and owns nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

template <typename Value> class CSPointerKeyedTable {
public:
    // The value kept under `key`; none.
    Value* find(const void* key) const
    {
        if (m_places.empty() || !key)
            return nullptr;
        const size_t mask = m_places.size() - 1;
        for (size_t at = homeOf(key, mask);; at = (at + 1) & mask) {
            if (m_places[at].key == key)
                return m_places[at].value;
            if (!m_places[at].key)
                return nullptr;
        }
    }
    // `value` kept under `key`, in place of the value kept there before;
    // false (and nothing kept) when memory runs out or `key` is none.
    bool place(const void* key, Value* value)
    {
        if (!key)
            return false;
        if (!m_places.empty()) {
            const size_t mask = m_places.size() - 1;
            for (size_t at = homeOf(key, mask); m_places[at].key; at = (at + 1) & mask) {
                if (m_places[at].key == key) {
                    m_places[at].value = value;
                    return true;
                }
            }
        }
        if ((m_count + 1) * 2 > m_places.size()) {
            std::vector<Place> grown;
            try {
                grown.resize(std::max<size_t>(16, m_places.size() * 2));
            } catch (const std::bad_alloc&) {
                return false;
            }
            grown.swap(m_places);
            for (const Place& kept : grown) {
                if (kept.key)
                    put(kept);
            }
        }
        put(Place{key, value});
        ++m_count;
        return true;
    }
    // `value` let go, under whichever key it is kept; false when it is not.
    bool forget(const Value* value)
    {
        const auto found = std::find_if(
            m_places.begin(), m_places.end(), [value](const Place& at) { return at.key && at.value == value; });
        if (found == m_places.end())
            return false;
        *found = Place();
        --m_count;
        // The places after it up to a free one may have passed it on their
        // way home: each is put again from its home.
        const size_t mask = m_places.size() - 1;
        for (size_t at = (static_cast<size_t>(found - m_places.begin()) + 1) & mask; m_places[at].key;
             at = (at + 1) & mask) {
            const Place moved = m_places[at];
            m_places[at] = Place();
            put(moved);
        }
        return true;
    }
    void clear()
    {
        std::fill(m_places.begin(), m_places.end(), Place());
        m_count = 0;
    }
    size_t size() const { return m_count; }

private:
    struct Place {
        const void* key = nullptr;
        Value* value = nullptr;
    };
    static size_t homeOf(const void* key, size_t mask)
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }
    // `place` put in the first free place from its home; there is one.
    void put(const Place& place)
    {
        const size_t mask = m_places.size() - 1;
        size_t at = homeOf(place.key, mask);
        while (m_places[at].key)
            at = (at + 1) & mask;
        m_places[at] = place;
    }

    std::vector<Place> m_places;
    size_t m_count = 0;
};
