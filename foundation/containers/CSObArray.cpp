/*
 * Grows, edits and loads a block of object pointers, with m_size slots in use out of m_capacity.
 * Growth passes through moveTo, which gets the new block before giving up the old, so a failed
 * allocation leaves the elements in place. Operations that may change which element sits at which
 * index raise m_changes. The deleting methods take a pointer out of its slot before its destructor
 * runs, and load serves the three reading forms.
 */
#include "foundation/containers/CSObArray.h"

#include "foundation/object/CSArchive.h"
#include "foundation/containers/CSArrayOperations.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/collections/AfxArrayGrowth.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <algorithm>
#include <limits>
#include <utility>

IMPLEMENT_DYNAMIC(CSObArray, CSObject)
IMPLEMENT_DYNAMIC(CSObjectArray, CSObArray)

namespace {

CSObject** allocateSlots(int32_t count)
{
    return static_cast<CSObject**>(AfxAllocateBlock(static_cast<size_t>(count) * sizeof(CSObject*)));
}

} // namespace

// The result of setSize is dropped, so a failed allocation shows only as a size of 0.
CSObArray::CSObArray(int32_t initialSize, int32_t growBy)
{
    // An empty array has no block, so there is nothing to allocate.
    if (initialSize == 0 && growBy != -1)
        m_growBy = growBy;
    else
        setSize(initialSize, growBy);
}

CSObArray::~CSObArray()
{
    AfxFreeBlock(m_elements);
}

bool CSObArray::moveTo(int32_t capacity)
{
    CSObject** elements = allocateSlots(capacity);
    if (!elements)
        return false;
    std::copy_n(m_elements, m_size, elements);
    AfxFreeBlock(m_elements);
    m_elements = elements;
    m_capacity = capacity;
    return true;
}
bool CSObArray::setSize(int32_t newSize, int32_t growBy)
{
    if (newSize < 0)
        return false;
    if (growBy != -1)
        m_growBy = growBy;
    ++m_changes;

    if (newSize == 0) {
        AfxFreeBlock(m_elements);
        m_elements = nullptr;
        m_size = 0;
        m_capacity = 0;
        return true;
    }
    // The first block holds exactly the size asked for.
    if (newSize > m_capacity &&
        !moveTo(m_elements ? AfxGrownArrayCapacity(m_size, m_capacity, newSize, m_growBy) : newSize))
        return false;
    // Shrinking to a size above 0 keeps the block and its old pointers: after 10 slots are cut to
    // 3, growing back to 10 must clear slots 3 to 9.
    if (newSize > m_size)
        std::fill(m_elements + m_size, m_elements + newSize, nullptr);
    m_size = newSize;
    return true;
}

void CSObArray::freeExtra()
{
    if (m_size == m_capacity)
        return;
    CSObject** elements = nullptr;
    if (m_size > 0) {
        elements = allocateSlots(m_size);
        // Failing here costs only the spare room: the larger block stays in use.
        if (!elements)
            return;
        std::copy_n(m_elements, m_size, elements);
    }
    AfxFreeBlock(m_elements);
    m_elements = elements;
    m_capacity = m_size;
}

bool CSObArray::addGrowing(CSObject* element)
{
    // Even the first block takes a whole step (capacity + step, 4 for an
    // empty array), instead of one more block for the first element alone.
    if (m_size == std::numeric_limits<int32_t>::max() ||
        !moveTo(AfxGrownArrayCapacity(m_size, m_capacity, m_size + 1, m_growBy)))
        return false;
    ++m_changes;
    m_elements[m_size++] = element;
    return true;
}

bool CSObArray::setAtGrow(CSObject* element, int32_t index)
{
    if (index < 0)
        return false;
    // Size 2 and index 5 give size 6, with null in slots 2 to 4. The largest index is refused
    // because index + 1 would overflow.
    if (index >= m_size) {
        if (index == std::numeric_limits<int32_t>::max() || !setSize(index + 1))
            return false;
    }
    ++m_changes;
    m_elements[index] = element;
    return true;
}

bool CSObArray::insertAt(CSObject* element, int32_t index)
{
    if (index < -1)
        return false;
    if (index == -1 || index >= m_size)
        return add(element);
    int32_t oldSize = m_size;
    if (!add(nullptr))
        return false;
    // Inserting X at 1 in A, B, C: add makes A, B, C, null, the shift gives A, B, B, C, and X then
    // replaces the first B. The copy runs from the end because the ranges overlap to the right.
    std::copy_backward(m_elements + index, m_elements + oldSize, m_elements + oldSize + 1);
    ++m_changes;
    m_elements[index] = element;
    return true;
}

void CSObArray::removeAt(int32_t index)
{
    if (index < 0 || index >= m_size)
        return;
    // A, B, C, D without index 1 becomes A, C, D, D with size 3; the stale last slot lies past the
    // size.
    std::copy(m_elements + index + 1, m_elements + m_size, m_elements + index);
    --m_size;
    ++m_changes;
}

int32_t CSObArray::find(const CSObject* element) const
{
    for (int32_t i = 0; i < m_size; ++i)
        if (m_elements[i] == element)
            return i;
    return -1;
}

void CSObArray::deleteAt(int32_t index)
{
    if (index < 0 || index >= m_size)
        return;
    CSObject* element = m_elements[index];
    // A null slot stays where it is.
    if (!element)
        return;
    removeAt(index);
    delete element;
}

int32_t CSObArray::remove(CSObject* element, bool deleteIt)
{
    int32_t index = find(element);
    if (index < 0)
        return -1;
    // Only the first slot holding the pointer goes; with deleteIt the object must not be listed
    // twice, or the other slot would dangle.
    removeAt(index);
    if (deleteIt)
        delete element;
    return index;
}

void CSObArray::deleteAll()
{
    // The slot is cleared before the delete, and the index kept inside the
    // size, so that a destructor that works on this array sees no dangling
    // element.
    for (int32_t i = m_size - 1; i >= 0; i = std::min(i, m_size) - 1) {
        // From i = 4 the ordinary step goes to 3; if the destructor cut the size to 2, min(4, 2) -
        // 1 goes on at 1.
        ++m_changes;
        delete std::exchange(m_elements[i], nullptr);
    }
    setSize(0);
}

bool CSObArray::copy(const CSObArray& other)
{
    if (&other == this)
        return true;
    if (!setSize(other.m_size))
        return false;
    // The pointers are copied, not the objects, and this array keeps its own grow-by.
    std::copy_n(other.m_elements, other.m_size, m_elements);
    ++m_changes;
    return true;
}

void CSObArray::swap(CSObArray& other) noexcept
{
    std::swap(m_elements, other.m_elements);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_growBy, other.m_growBy);
    // The counts are not exchanged: taking over a lower one could bring back a value that a cached
    // search still holds.
    ++m_changes;
    ++other.m_changes;
}

CSObject* CSObArray::findEqual(const CSObject* object) const
{
    for (int32_t i = 0; i < m_size; ++i)
        if (m_elements[i] && m_elements[i]->isEqual(object))
            return m_elements[i];
    return nullptr;
}

uint32_t CSObArray::serialize(CSArchive& archive)
{
    if (archive.IsStoring()) {
        if (uint32_t status = archive.writeLongSafe(m_size))
            return status;
        for (int32_t i = 0; i < m_size; ++i)
            if (uint32_t status = archive.writeObjectSafe(m_elements[i]))
                return status;
        return Status::Ok;
    }

    return load(archive, RUNTIME_CLASS(CSObject), ElementKind::Any);
}

uint32_t CSObArray::serializeOwned(CSArchive& archive, const CRuntimeClass* expected)
{
    return load(archive, expected, ElementKind::Owned);
}

uint32_t CSObArray::serializeReferences(CSArchive& archive, const CRuntimeClass* expected)
{
    return load(archive, expected, ElementKind::Reference);
}

uint32_t CSObArray::load(CSArchive& archive, const CRuntimeClass* expected, ElementKind kind)
{
    int32_t count = 0;
    if (uint32_t status = archive.readLongSafe(count))
        return status;
    // The smallest stored object is its two-byte tag.
    if (uint32_t status = CSCheckArchiveCount(archive, count, 2))
        return status;
    // Elements already in the array are overwritten or cut off without being deleted, so a list
    // that owns its elements must be emptied first.
    if (!setSize(count))
        return ReportError(Status::MemoryFull, 0, CString());
    for (int32_t i = 0; i < count; ++i) {
        CObject* object = nullptr;
        // The class of an owned or referenced element is checked here rather
        // than by the archive, so that an owned one of another class can be
        // deleted.
        uint32_t status = kind == ElementKind::Owned ? archive.readOwnedObjectSafe(nullptr, object)
            : kind == ElementKind::Reference         ? archive.readObjectReferenceSafe(nullptr, object)
                                                     : archive.readObjectSafe(expected, object);
        // A null object passes this check and is stored as a null slot.
        if (!status && object && !object->IsKindOf(expected)) {
            if (kind == ElementKind::Owned)
                archive.discardLoadedObject(object);
            status = ReportError(Status::BadVersion);
        }
        // A failure at i = 3 leaves elements 0 to 2 in the array, still for the caller to deal
        // with.
        if (status) {
            setSize(i);
            return status;
        }
        ++m_changes;
        // The cast holds for an object that passed the check above, provided `expected` is
        // CSObject or a class derived from it.
        m_elements[i] = static_cast<CSObject*>(object);
    }
    return Status::Ok;
}
