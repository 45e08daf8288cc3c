/*
 * Provides the untyped storage beneath the typed maps, along with the string hash and the map
 * instantiations. Insertion goes through allocate, construction by the map, then link; removal
 * goes through unlink, destruction by the map, then release. Nodes are carved from blocks and
 * recycled through a free list, and the blocks themselves are freed only together, by clear.
 */
#include "platform/mfc/collections/CHashMap.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

UINT AfxHashKey(const CString& key)
{
    // Unsigned arithmetic wraps for long strings. "ab" gives 97 * 33 + 98 = 3299, which is bucket
    // 1 of 17.
    UINT hash = 0;
    for (char16_t unit : key.view())
        hash = hash * 33 + unit;
    return hash;
}

// A block size below 1 becomes 1; otherwise allocate would carve no node and then read a null free
// list.
CHashTable::CHashTable(size_t nodeSize, INT_PTR blockSize)
    : m_nNodeSize(nodeSize), m_nBlockSize(blockSize > 0 ? blockSize : 1)
{
}

CHashTable::~CHashTable()
{
    clear();
}

void CHashTable::init(UINT hashSize, bool allocNow)
{
    if (m_nCount != 0 || hashSize == 0)
        return;
    AfxFreeBlock(m_pHashTable);
    m_pHashTable = nullptr;
    m_nHashTableSize = hashSize;
    if (allocNow) {
        void* table = AfxAllocateBlock(static_cast<size_t>(hashSize) * sizeof(Node*));
        if (!table)
            AfxThrowMemoryException();
        m_pHashTable = static_cast<Node**>(table);
        // The allocator returns uninitialised memory, and the bucket walks rely on null for an
        // empty bucket.
        std::fill_n(m_pHashTable, hashSize, nullptr);
    }
}

CHashTable::Node* CHashTable::bucketHead(UINT hash) const
{
    return m_pHashTable ? m_pHashTable[hash % m_nHashTableSize] : nullptr;
}

CHashTable::Node** CHashTable::bucketLink(UINT hash)
{
    return m_pHashTable ? &m_pHashTable[hash % m_nHashTableSize] : nullptr;
}

CHashTable::Node* CHashTable::allocate()
{
    // A null table implies a count of 0, so init does not return early here.
    if (!m_pHashTable)
        init(m_nHashTableSize, true);
    if (!m_pFreeList) {
        void* memory = AfxAllocateBlock(blockHeader + static_cast<size_t>(m_nBlockSize) * m_nNodeSize);
        if (!memory)
            AfxThrowMemoryException();
        Block* block = static_cast<Block*>(memory);
        block->next = m_pBlocks;
        m_pBlocks = block;
        // Chained from the last so that the block is handed out in address order.
        BYTE* nodes = static_cast<BYTE*>(memory) + blockHeader;
        // Pushing the last node first leaves node 0 at the head of the free list.
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            Node* node = reinterpret_cast<Node*>(nodes + static_cast<size_t>(i) * m_nNodeSize);
            node->pNext = m_pFreeList;
            m_pFreeList = node;
        }
    }
    Node* node = m_pFreeList;
    m_pFreeList = node->pNext;
    return node;
}

void CHashTable::link(Node* node, UINT hash)
{
    Node** head = &m_pHashTable[hash % m_nHashTableSize];
    // The full hash is kept so that next can find the node's bucket without knowing the key type.
    node->nHashValue = hash;
    node->pNext = *head;
    *head = node;
    ++m_nCount;
}

CHashTable::Node* CHashTable::unlink(Node** slot)
{
    Node* node = *slot;
    *slot = node->pNext;
    --m_nCount;
    return node;
}

void CHashTable::release(Node* node)
{
    // Overwrites the node's link, so the node must already be out of its bucket.
    node->pNext = m_pFreeList;
    m_pFreeList = node;
    // This also runs when constructing an entry throws before link: in an empty map the count is
    // still 0, so the new table and block go too. The node's memory is then gone and must not be
    // touched.
    if (m_nCount == 0)
        clear();
}

void CHashTable::clear()
{
    AfxFreeBlock(m_pHashTable);
    m_pHashTable = nullptr;
    // No entry destructors run here; the typed map must have run them before.
    while (m_pBlocks) {
        Block* next = m_pBlocks->next;
        AfxFreeBlock(m_pBlocks);
        m_pBlocks = next;
    }
    m_pFreeList = nullptr;
    m_nCount = 0;
}

CHashTable::Node* CHashTable::first() const
{
    if (!m_pHashTable)
        return nullptr;
    for (UINT bucket = 0; bucket < m_nHashTableSize; ++bucket)
        if (m_pHashTable[bucket])
            return m_pHashTable[bucket];
    return nullptr;
}

CHashTable::Node* CHashTable::next(const Node* node) const
{
    if (node->pNext)
        return node->pNext;
    // The scan resumes after the node's own bucket: hash 20 with 17 buckets lies in bucket 3, so
    // it starts at 4.
    for (UINT bucket = node->nHashValue % m_nHashTableSize + 1; bucket < m_nHashTableSize; ++bucket)
        if (m_pHashTable[bucket])
            return m_pHashTable[bucket];
    return nullptr;
}

// These match the extern template declarations in the header, which keep other sources from
// instantiating the same maps implicitly.
template class CMap<void*, void*, void*, void*>;
template class CMap<void*, void*, WORD, WORD>;
template class CMap<WORD, WORD, void*, void*>;
template class CMap<WORD, WORD, CObject*, CObject*>;
template class CMap<CString, const CString&, void*, void*>;
template class CMap<CString, const CString&, CObject*, CObject*>;
template class CMap<CString, const CString&, CString, const CString&>;
