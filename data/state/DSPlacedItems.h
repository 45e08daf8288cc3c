#pragma once
// The items a report state placed, by the field definition each is placed
// for: an open-addressed table at most half full, since every value a
// record is asked for looks its item up here.
#include <cstddef>
#include <vector>

class DSFieldOffsetItem;

class DSPlacedItems {
public:
    // The item placed under `key`; none.
    DSFieldOffsetItem* find(const void* key) const
    {
        if (m_places.empty() || !key)
            return nullptr;
        const size_t mask = m_places.size() - 1;
        for (size_t at = homeOf(key, mask);; at = (at + 1) & mask) {
            if (m_places[at].key == key)
                return m_places[at].item;
            if (!m_places[at].key)
                return nullptr;
        }
    }
    // `item` placed under `key`, in place of the item placed there before;
    // false (and nothing placed) when memory runs out or `key` is none.
    bool place(const void* key, DSFieldOffsetItem* item);
    // `item` let go, under whichever key it is placed; false when it is not.
    bool forget(const DSFieldOffsetItem* item);
    void clear();
    size_t size() const { return m_count; }

private:
    struct Place {
        const void* key = nullptr;
        DSFieldOffsetItem* item = nullptr;
    };
    static size_t homeOf(const void* key, size_t mask);
    // `place` put in the first free place from its home; there is one.
    void put(const Place& place);

    std::vector<Place> m_places;
    size_t m_count = 0;
};
