#pragma once
// The in-house array of object pointers. It never owns its elements:
// deleting them is always asked for explicitly. Allocation failures are
// reported by result, never thrown.
#include "foundation/object/CSObject.h"

#include <cstdint>

class CSObArray : public CSObject {
    DECLARE_DYNAMIC(CSObArray)
public:
    CSObArray(int32_t initialSize = 0, int32_t growBy = 0);
    ~CSObArray() override;
    CSObArray(const CSObArray&) = delete;
    CSObArray& operator=(const CSObArray&) = delete;

    int32_t getSize() const { return m_size; }
    int32_t getCapacity() const { return m_capacity; }
    int32_t getGrowBy() const { return m_growBy; }
    bool isEmpty() const { return m_size == 0; }
    // Grows with every call that may change which element is where, so
    // that a search cached by index holds while the count stays the same.
    uint64_t getChangeCount() const { return m_changes; }

    // Unchecked access: the index must be valid. The reference elementAt
    // gives may be written, so it counts as a change.
    CSObject* getAt(int32_t index) const { return m_elements[index]; }
    CSObject*& elementAt(int32_t index)
    {
        ++m_changes;
        return m_elements[index];
    }
    CSObject* operator[](int32_t index) const { return m_elements[index]; }
    void setAt(int32_t index, CSObject* element)
    {
        ++m_changes;
        m_elements[index] = element;
    }

    // Grow-by -1 keeps the current grow-by. Outgrowing the block moves the
    // elements to one grown by the grow-by, or by the automatic step of
    // AfxGrownArrayCapacity when the grow-by is 0. False (array unchanged)
    // when memory cannot be had.
    bool setSize(int32_t newSize, int32_t growBy = -1);
    void freeExtra();
    // Inline while the block has room: appending is the array's commonest use.
    // A full block, and an empty array's first, grows by the step of
    // setSize. False (array unchanged) when memory cannot be had.
    bool add(CSObject* element)
    {
        if (m_size < m_capacity) {
            ++m_changes;
            m_elements[m_size++] = element;
            return true;
        }
        return addGrowing(element);
    }
    bool setAtGrow(CSObject* element, int32_t index);
    // Index -1, or an index at or past the end, appends.
    bool insertAt(CSObject* element, int32_t index);
    void removeAt(int32_t index);
    int32_t find(const CSObject* element) const;
    void deleteAt(int32_t index);
    // -1 when absent; otherwise the element's old index.
    int32_t remove(CSObject* element, bool deleteIt);
    void deleteAll();
    bool copy(const CSObArray& other);
    // Exchanges the elements (and grow-by) with `other` without allocating,
    // so that a list built aside can replace this one without a failure.
    void swap(CSObArray& other) noexcept;
    CSObject* findEqual(const CSObject* object) const;
    bool contains(const CSObject* object) const { return findEqual(object) != nullptr; }

    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The same form for a list that owns its elements: each one made by
    // this read, of class `expected`. An element of another class is
    // deleted and a reference back to one read before is refused; either
    // ends the read with a status, the elements before it kept.
    [[nodiscard]] uint32_t serializeOwned(CSArchive& archive, const CRuntimeClass* expected);
    // The same form for a list of references to objects read before, of
    // class `expected`; an object made here belongs to nobody and is
    // discarded, which ends the read with a status.
    [[nodiscard]] uint32_t serializeReferences(CSArchive& archive, const CRuntimeClass* expected);

private:
    enum class ElementKind { Any, Owned, Reference };
    [[nodiscard]] uint32_t load(CSArchive& archive, const CRuntimeClass* expected, ElementKind kind);

    // Called when the block is full.
    bool addGrowing(CSObject* element);
    // Moves the elements to a block of `capacity` (>= the size) elements;
    // the size stays. False (array unchanged) without memory.
    bool moveTo(int32_t capacity);

    CSObject** m_elements = nullptr;
    int32_t m_size = 0;
    int32_t m_capacity = 0;
    int32_t m_growBy = 0;
    uint64_t m_changes = 0;
};

// The same array with a run-time type of its own; the base of typed lists.
class CSObjectArray : public CSObArray {
    DECLARE_DYNAMIC(CSObjectArray)
public:
    using CSObArray::CSObArray;
};
