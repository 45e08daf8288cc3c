#include "platform/mfc/collections/CObList.h"

#include "platform/mfc/collections/AfxBlockAllocator.h"
#include "platform/mfc/core/CException.h"

#include <cstddef>

IMPLEMENT_DYNAMIC(CObList, CObject)

namespace {

template <typename Header>
constexpr size_t alignedHeader()
{
    return (sizeof(Header) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);
}

} // namespace

CObList::CObList(INT_PTR blockSize) : m_nBlockSize(blockSize > 0 ? blockSize : 1) {}

CObList::~CObList()
{
    RemoveAll();
}

CObject*& CObList::GetNext(POSITION& position)
{
    Node* node = toNode(position);
    position = toPosition(node->pNext);
    return node->data;
}

CObject* CObList::GetNext(POSITION& position) const
{
    Node* node = toNode(position);
    position = toPosition(node->pNext);
    return node->data;
}

CObject*& CObList::GetPrev(POSITION& position)
{
    Node* node = toNode(position);
    position = toPosition(node->pPrev);
    return node->data;
}

CObject* CObList::GetPrev(POSITION& position) const
{
    Node* node = toNode(position);
    position = toPosition(node->pPrev);
    return node->data;
}

CObject*& CObList::GetAt(POSITION position)
{
    return toNode(position)->data;
}

CObject* CObList::GetAt(POSITION position) const
{
    return toNode(position)->data;
}

CObList::Node* CObList::newNode(Node* prev, Node* next, CObject* element)
{
    if (!m_pNodeFree) {
        size_t header = alignedHeader<Block>();
        void* memory = AfxAllocateBlock(header + static_cast<size_t>(m_nBlockSize) * sizeof(Node));
        if (!memory)
            AfxThrowMemoryException();
        Block* block = static_cast<Block*>(memory);
        block->next = m_pBlocks;
        m_pBlocks = block;
        Node* nodes = reinterpret_cast<Node*>(static_cast<BYTE*>(memory) + header);
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            nodes[i].pNext = m_pNodeFree;
            m_pNodeFree = &nodes[i];
        }
    }
    Node* node = m_pNodeFree;
    m_pNodeFree = node->pNext;
    node->pPrev = prev;
    node->pNext = next;
    node->data = element;
    ++m_nCount;
    return node;
}

void CObList::freeNode(Node* node)
{
    node->pNext = m_pNodeFree;
    m_pNodeFree = node;
    if (--m_nCount == 0)
        RemoveAll();
}

POSITION CObList::AddHead(CObject* element)
{
    Node* node = newNode(nullptr, m_pNodeHead, element);
    if (m_pNodeHead)
        m_pNodeHead->pPrev = node;
    else
        m_pNodeTail = node;
    m_pNodeHead = node;
    return toPosition(node);
}

POSITION CObList::AddTail(CObject* element)
{
    Node* node = newNode(m_pNodeTail, nullptr, element);
    if (m_pNodeTail)
        m_pNodeTail->pNext = node;
    else
        m_pNodeHead = node;
    m_pNodeTail = node;
    return toPosition(node);
}

POSITION CObList::InsertBefore(POSITION position, CObject* element)
{
    Node* old = toNode(position);
    if (!old || !old->pPrev)
        return AddHead(element);
    Node* node = newNode(old->pPrev, old, element);
    old->pPrev->pNext = node;
    old->pPrev = node;
    return toPosition(node);
}

POSITION CObList::InsertAfter(POSITION position, CObject* element)
{
    Node* old = toNode(position);
    if (!old || !old->pNext)
        return AddTail(element);
    Node* node = newNode(old, old->pNext, element);
    old->pNext->pPrev = node;
    old->pNext = node;
    return toPosition(node);
}

void CObList::RemoveAt(POSITION position)
{
    Node* node = toNode(position);
    if (node == m_pNodeHead)
        m_pNodeHead = node->pNext;
    else
        node->pPrev->pNext = node->pNext;
    if (node == m_pNodeTail)
        m_pNodeTail = node->pPrev;
    else
        node->pNext->pPrev = node->pPrev;
    freeNode(node);
}

void CObList::RemoveAll()
{
    while (m_pBlocks) {
        Block* next = m_pBlocks->next;
        AfxFreeBlock(m_pBlocks);
        m_pBlocks = next;
    }
    m_pNodeHead = nullptr;
    m_pNodeTail = nullptr;
    m_pNodeFree = nullptr;
    m_nCount = 0;
}

POSITION CObList::Find(const CObject* element, POSITION startAfter) const
{
    Node* node = startAfter ? toNode(startAfter)->pNext : m_pNodeHead;
    for (; node; node = node->pNext)
        if (node->data == element)
            return toPosition(node);
    return nullptr;
}
