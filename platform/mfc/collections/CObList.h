#pragma once
// The framework's doubly linked list of object pointers. It never owns the
// objects. Nodes come in blocks of the block size given at construction,
// taken through AfxAllocateBlock; when memory cannot be had an insertion
// throws CMemoryException and the list stays as it was. A position stays
// valid until its node is removed.
#include "platform/mfc/collections/AfxPosition.h"
#include "platform/mfc/core/CObject.h"

class CObList : public CObject {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR blockSize = 10);
    ~CObList() override;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    POSITION GetHeadPosition() const { return toPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return toPosition(m_pNodeTail); }
    // The element at `position`; the position moves to the next (or
    // previous) node, null past the end.
    CObject*& GetNext(POSITION& position);
    CObject* GetNext(POSITION& position) const;
    CObject*& GetPrev(POSITION& position);
    CObject* GetPrev(POSITION& position) const;
    CObject*& GetAt(POSITION position);
    CObject* GetAt(POSITION position) const;
    // The list must not be empty.
    CObject* GetHead() const { return m_pNodeHead->data; }
    CObject* GetTail() const { return m_pNodeTail->data; }

    // Each returns the new node's position.
    POSITION AddHead(CObject* element);
    POSITION AddTail(CObject* element);
    // A null position inserts at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION position, CObject* element);
    POSITION InsertAfter(POSITION position, CObject* element);

    void RemoveAt(POSITION position);
    void RemoveAll();

    // The first node after `startAfter` (from the head when null)
    // that holds exactly `element`; null when there is none.
    POSITION Find(const CObject* element, POSITION startAfter = nullptr) const;

private:
    struct Node {
        Node* pNext;
        Node* pPrev;
        CObject* data;
    };
    struct Block {
        Block* next;
    };

    static POSITION toPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* toNode(POSITION position) { return reinterpret_cast<Node*>(position); }
    Node* newNode(Node* prev, Node* next, CObject* element);
    void freeNode(Node* node);

    Node* m_pNodeHead = nullptr;
    Node* m_pNodeTail = nullptr;
    INT_PTR m_nCount = 0;
    Node* m_pNodeFree = nullptr;
    Block* m_pBlocks = nullptr;
    INT_PTR m_nBlockSize;
};
