#pragma once
// A sorted list of CSSortableObject elements kept in chunks of at most 5064
// elements, so that one insertion moves at most a chunk's worth of
// pointers whatever the size of the list. Elements are compared only
// through isEqual, isLessThan and getSortKey. The list never owns its
// elements implicitly: deleteAt and removeAll delete them, the rest leave
// them alone.
#include "foundation/containers/CSObArray.h"

// The common base of the chunk arrays.
class CSSortedSubArrayBase : public CSObjectArray {
    DECLARE_DYNAMIC(CSSortedSubArrayBase)
public:
    using CSObjectArray::CSObjectArray;
};

// One chunk: an object array whose elements are in ascending order.
class CSSortedSubArray : public CSSortedSubArrayBase {
    DECLARE_DYNAMIC(CSSortedSubArray)
public:
    using CSSortedSubArrayBase::CSSortedSubArrayBase;

    // Unchecked: the index must be valid.
    CSSortableObject* sortableAt(int32_t index) const { return static_cast<CSSortableObject*>(getAt(index)); }

    // Inserts after every element that the new one is not less than.
    // False when memory cannot be had.
    virtual bool insertSorted(CSSortableObject* element);
    // An element whose sort key (compared as unsigned) is `key`, with its
    // index; otherwise null and the index where the key would go.
    virtual CSSortableObject* findByKey(uint32_t key, int32_t& index) const;
    // An equal element met by binary search, with its index; otherwise null
    // and the index after every element that `element` is not less than.
    virtual CSSortableObject* findEqual(const CSSortableObject* element, int32_t& index) const;
    // A non-negative index inserts there (CSObArray::insertAt); a negative
    // one inserts in order.
    virtual bool insertAtOrSorted(CSSortableObject* element, int32_t index);
};

class CSSortedObArray : public CSObject {
    DECLARE_DYNAMIC(CSSortedObArray)
public:
    // A chunk that holds this many elements is split before it takes another.
    static constexpr int32_t maxChunkSize = 5064;
    static constexpr int32_t splitSize = maxChunkSize / 2;

    CSSortedObArray() = default;
    // The same chunks, holding the same element pointers; empty when memory
    // cannot be had.
    CSSortedObArray(const CSSortedObArray& other);
    CSSortedObArray& operator=(const CSSortedObArray& other);
    // Frees the chunks; the elements stay.
    ~CSSortedObArray() override;

    // Indexes are global, over all chunks in order.
    int32_t getSize() const { return m_total; }
    int32_t getChunkCount() const { return m_chunkCount; }
    const CSSortedSubArray& getChunk(int32_t chunk) const { return *m_chunks[chunk]; }

    // Inserts in order, before an equal element the search meets; with
    // `rejectDuplicates` an equal element refuses the insertion. False too
    // for null and when memory cannot be had.
    bool insertSorted(CSSortableObject* element, bool rejectDuplicates);
    // Inserts at the index (at the end of the last chunk from the size on);
    // a full chunk is split first. Refused (false) when, in a chunk after
    // the first, the element is less than the one before the position, or
    // when the element at the position, followed by at least one more in
    // its chunk, is less than the new one; false too for a negative index,
    // null, or when memory cannot be had.
    bool insertAt(CSSortableObject* element, int32_t index);

    // Null for an index outside 0..size-1.
    CSSortableObject* getAt(int32_t index) const;
    CSObject** elementAt(int32_t index);
    // Replaces without an order check; false for an index out of range.
    bool setAt(CSSortableObject* element, int32_t index);
    // Takes the element out without deleting it and returns it; a chunk
    // left empty is dropped. Null for an index out of range.
    CSSortableObject* removeAt(int32_t index);
    void deleteAt(int32_t index);
    void removeAll();

    // The equal element, or null, with the index where it is or would be.
    CSSortableObject* findEqual(const CSSortableObject* element, int32_t& index) const;
    bool contains(const CSSortableObject* element) const;

private:
    // Walks the chunks until their sizes pass `index`; chunk count and the
    // rest for an index at or past the size.
    void locate(int32_t index, int32_t& chunk, int32_t& position) const;
    bool addFirstChunk();
    bool reserveChunkSlot();
    // Moves the elements from splitSize on into a new chunk after `chunk`.
    bool split(int32_t chunk);
    bool copyFrom(const CSSortedObArray& other);
    void freeChunks();

    CSSortedSubArray** m_chunks = nullptr;
    int32_t m_chunkCount = 0;
    int32_t m_total = 0;
    int32_t m_chunkCapacity = 0;
};
