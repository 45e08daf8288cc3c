#include "foundation/containers/CSSortedObArray.h"

#include "platform/mfc/collections/AfxArrayGrowth.h"
#include "platform/mfc/collections/AfxBlockAllocator.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(CSSortedSubArrayBase, CSObjectArray)
IMPLEMENT_DYNAMIC(CSSortedSubArray, CSSortedSubArrayBase)
IMPLEMENT_DYNAMIC(CSSortedObArray, CSObject)

bool CSSortedSubArray::insertSorted(CSSortableObject* element)
{
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        int32_t middle = (lower + upper) / 2;
        if (element->isLessThan(sortableAt(middle)))
            upper = middle;
        else
            lower = middle + 1;
    }
    return insertAt(element, lower);
}

CSSortableObject* CSSortedSubArray::findByKey(uint32_t key, int32_t& index) const
{
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        int32_t middle = (lower + upper) / 2;
        uint32_t middleKey = static_cast<uint32_t>(sortableAt(middle)->getSortKey());
        if (middleKey == key) {
            index = middle;
            return sortableAt(middle);
        }
        if (key < middleKey)
            upper = middle;
        else
            lower = middle + 1;
    }
    index = lower;
    return nullptr;
}

CSSortableObject* CSSortedSubArray::findEqual(const CSSortableObject* element, int32_t& index) const
{
    int32_t lower = 0;
    int32_t upper = getSize();
    while (lower < upper) {
        int32_t middle = (lower + upper) / 2;
        CSSortableObject* candidate = sortableAt(middle);
        if (candidate->isEqual(element)) {
            index = middle;
            return candidate;
        }
        if (element->isLessThan(candidate))
            upper = middle;
        else
            lower = middle + 1;
    }
    index = lower;
    return nullptr;
}

bool CSSortedSubArray::insertAtOrSorted(CSSortableObject* element, int32_t index)
{
    return index >= 0 ? insertAt(element, index) : insertSorted(element);
}

CSSortedObArray::CSSortedObArray(const CSSortedObArray& other) : CSObject()
{
    copyFrom(other);
}

CSSortedObArray& CSSortedObArray::operator=(const CSSortedObArray& other)
{
    if (&other != this) {
        freeChunks();
        copyFrom(other);
    }
    return *this;
}

CSSortedObArray::~CSSortedObArray()
{
    freeChunks();
}

bool CSSortedObArray::copyFrom(const CSSortedObArray& other)
{
    for (int32_t i = 0; i < other.m_chunkCount; ++i) {
        std::unique_ptr<CSSortedSubArray> chunk(new (std::nothrow) CSSortedSubArray);
        if (!chunk || !chunk->copy(*other.m_chunks[i]) || !reserveChunkSlot()) {
            freeChunks();
            return false;
        }
        m_chunks[m_chunkCount++] = chunk.release();
        m_total += m_chunks[m_chunkCount - 1]->getSize();
    }
    return true;
}

void CSSortedObArray::freeChunks()
{
    for (int32_t i = 0; i < m_chunkCount; ++i)
        delete m_chunks[i];
    AfxFreeBlock(m_chunks);
    m_chunks = nullptr;
    m_chunkCount = 0;
    m_chunkCapacity = 0;
    m_total = 0;
}

bool CSSortedObArray::reserveChunkSlot()
{
    if (m_chunkCount < m_chunkCapacity)
        return true;
    if (m_chunkCount == std::numeric_limits<int32_t>::max())
        return false;
    const int32_t capacity = AfxGrownArrayCapacity(m_chunkCount, m_chunkCapacity, m_chunkCount + 1, 0);
    void* block = AfxAllocateBlock(static_cast<size_t>(capacity) * sizeof(CSSortedSubArray*));
    if (!block)
        return false;
    auto** chunks = static_cast<CSSortedSubArray**>(block);
    std::copy_n(m_chunks, m_chunkCount, chunks);
    AfxFreeBlock(m_chunks);
    m_chunks = chunks;
    m_chunkCapacity = capacity;
    return true;
}

bool CSSortedObArray::addFirstChunk()
{
    std::unique_ptr<CSSortedSubArray> chunk(new (std::nothrow) CSSortedSubArray);
    if (!chunk || !reserveChunkSlot())
        return false;
    m_chunks[m_chunkCount++] = chunk.release();
    return true;
}

bool CSSortedObArray::split(int32_t chunkIndex)
{
    CSSortedSubArray* full = m_chunks[chunkIndex];
    int32_t moving = full->getSize() - splitSize;
    std::unique_ptr<CSSortedSubArray> fresh(new (std::nothrow) CSSortedSubArray);
    // Room for one more, so that the insertion that follows the split
    // needs no memory whichever half it goes to.
    if (!fresh || !fresh->setSize(moving + 1) || !reserveChunkSlot())
        return false;
    fresh->setSize(moving);
    for (int32_t i = 0; i < moving; ++i)
        fresh->setAt(i, full->getAt(splitSize + i));
    full->setSize(splitSize);
    std::copy_backward(m_chunks + chunkIndex + 1, m_chunks + m_chunkCount, m_chunks + m_chunkCount + 1);
    m_chunks[chunkIndex + 1] = fresh.release();
    ++m_chunkCount;
    return true;
}

void CSSortedObArray::locate(int32_t index, int32_t& chunk, int32_t& position) const
{
    int32_t before = 0;
    for (chunk = 0; chunk < m_chunkCount; ++chunk) {
        int32_t size = m_chunks[chunk]->getSize();
        if (before + size > index)
            break;
        before += size;
    }
    position = index - before;
}

bool CSSortedObArray::insertSorted(CSSortableObject* element, bool rejectDuplicates)
{
    if (!element || m_total == std::numeric_limits<int32_t>::max())
        return false;
    if (m_chunkCount == 0 && !addFirstChunk())
        return false;

    // The chunk: binary search by the chunks' first elements.
    int32_t chunkIndex = 0;
    int32_t position = 0;
    bool taken = false;
    bool equalExists = false;
    for (int32_t lower = 0, upper = m_chunkCount; lower < upper;) {
        int32_t middle = (lower + upper) / 2;
        CSSortedSubArray* chunk = m_chunks[middle];
        if (chunk->isEmpty() || chunk->sortableAt(0)->isEqual(element)) {
            chunkIndex = middle;
            equalExists = !chunk->isEmpty();
            taken = true;
            break;
        }
        if (element->isLessThan(chunk->sortableAt(0))) {
            upper = middle;
            chunkIndex = middle == 0 ? 0 : middle - 1;
        } else {
            lower = middle + 1;
            chunkIndex = middle;
        }
    }
    if (!taken)
        equalExists = m_chunks[chunkIndex]->findEqual(element, position) != nullptr;
    if (rejectDuplicates && equalExists)
        return false;

    if (m_chunks[chunkIndex]->getSize() >= maxChunkSize) {
        if (!split(chunkIndex))
            return false;
        CSSortableObject* upperFirst = m_chunks[chunkIndex + 1]->sortableAt(0);
        if (!element->isLessThan(upperFirst) && !upperFirst->isEqual(element)) {
            ++chunkIndex;
            position = std::max(position - splitSize, 0);
        } else {
            position = std::min(position, m_chunks[chunkIndex]->getSize());
        }
    }
    if (!m_chunks[chunkIndex]->insertAt(element, position))
        return false;
    ++m_total;
    return true;
}

bool CSSortedObArray::insertAt(CSSortableObject* element, int32_t index)
{
    if (!element || index < 0 || m_total == std::numeric_limits<int32_t>::max())
        return false;
    if (m_chunkCount == 0 && !addFirstChunk())
        return false;

    int32_t chunkIndex = m_chunkCount - 1;
    int32_t position = m_chunks[chunkIndex]->getSize();
    if (index < m_total)
        locate(index, chunkIndex, position);
    if (m_chunks[chunkIndex]->getSize() >= maxChunkSize) {
        if (!split(chunkIndex))
            return false;
        if (position >= splitSize) {
            ++chunkIndex;
            position -= splitSize;
        }
    }

    // The new element must not go below its predecessor (checked only
    // inside chunks after the first) nor above the element it displaces
    // (checked only when one more follows that one).
    CSSortedSubArray* chunk = m_chunks[chunkIndex];
    if (position > 0 && chunkIndex > 0 && element->isLessThan(chunk->sortableAt(position - 1)))
        return false;
    if (chunk->getSize() - position >= 2 && chunk->sortableAt(position)->isLessThan(element))
        return false;
    if (!chunk->insertAt(element, position))
        return false;
    ++m_total;
    return true;
}

CSSortableObject* CSSortedObArray::getAt(int32_t index) const
{
    if (index < 0 || index >= m_total)
        return nullptr;
    int32_t chunk = 0;
    int32_t position = 0;
    locate(index, chunk, position);
    return m_chunks[chunk]->sortableAt(position);
}

CSObject** CSSortedObArray::elementAt(int32_t index)
{
    if (index < 0 || index >= m_total)
        return nullptr;
    int32_t chunk = 0;
    int32_t position = 0;
    locate(index, chunk, position);
    return &m_chunks[chunk]->elementAt(position);
}

bool CSSortedObArray::setAt(CSSortableObject* element, int32_t index)
{
    CSObject** slot = elementAt(index);
    if (!slot)
        return false;
    *slot = element;
    return true;
}

CSSortableObject* CSSortedObArray::removeAt(int32_t index)
{
    if (index < 0 || index >= m_total)
        return nullptr;
    int32_t chunkIndex = 0;
    int32_t position = 0;
    locate(index, chunkIndex, position);
    CSSortedSubArray* chunk = m_chunks[chunkIndex];
    CSSortableObject* element = chunk->sortableAt(position);
    chunk->removeAt(position);
    --m_total;
    if (chunk->isEmpty()) {
        delete chunk;
        std::copy(m_chunks + chunkIndex + 1, m_chunks + m_chunkCount, m_chunks + chunkIndex);
        --m_chunkCount;
    }
    return element;
}

void CSSortedObArray::deleteAt(int32_t index)
{
    delete removeAt(index);
}

void CSSortedObArray::removeAll()
{
    for (int32_t i = 0; i < m_chunkCount; ++i)
        m_chunks[i]->deleteAll();
    freeChunks();
}

CSSortableObject* CSSortedObArray::findEqual(const CSSortableObject* element, int32_t& index) const
{
    index = 0;
    if (m_chunkCount == 0)
        return nullptr;
    int32_t stop = m_chunkCount;
    int32_t before = 0;
    for (int32_t i = 0; i < m_chunkCount; ++i) {
        const CSSortedSubArray* chunk = m_chunks[i];
        if (!chunk->isEmpty()) {
            CSSortableObject* first = chunk->sortableAt(0);
            if (first->isEqual(element)) {
                index = before;
                return first;
            }
            if (element->isLessThan(first)) {
                stop = i;
                break;
            }
        }
        before += chunk->getSize();
    }
    // The chunk before the one the walk stopped at holds the element, if
    // any chunk does.
    int32_t target = stop == 0 ? 0 : stop - 1;
    int32_t start = stop == 0 ? 0 : before - m_chunks[target]->getSize();
    int32_t position = 0;
    CSSortableObject* found = m_chunks[target]->findEqual(element, position);
    index = start + position;
    return found;
}

bool CSSortedObArray::contains(const CSSortableObject* element) const
{
    int32_t index = 0;
    return findEqual(element, index) != nullptr;
}
