#pragma once
// The framework's hash maps. They all share one table: 17 buckets unless
// InitHashTable asks for another size, an entry goes to bucket
// hash % size, a bucket lists its entries from the most recently added, and
// iteration walks the buckets from bucket 0. Entries come in blocks of the
// block size given at construction, taken through AfxAllocateBlock; when
// memory cannot be had the operation throws CMemoryException and the map
// stays as it was.
#include "platform/mfc/collections/AfxPosition.h"
#include "platform/mfc/core/CObject.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <new>

// Hash values of the key kinds: 16-bit and pointer keys hash as their value
// shifted right by 4; a string as h = h * 33 + unit over its UTF-16 units.
inline UINT AfxHashKey(WORD key) { return static_cast<UINT>(key >> 4); }
inline UINT AfxHashKey(const void* key) { return static_cast<UINT>(reinterpret_cast<uintptr_t>(key) >> 4); }
UINT AfxHashKey(const CString& key);

inline bool AfxCompareKeys(WORD first, WORD second) { return first == second; }
inline bool AfxCompareKeys(const void* first, const void* second) { return first == second; }
inline bool AfxCompareKeys(const CString& first, const CString& second) { return first.view() == second.view(); }

// The untyped table under every map: buckets, entry blocks and the free list
// of entries. The typed map constructs and destroys what follows the node
// header of an entry.
class CHashTable {
public:
    struct Node {
        Node* pNext;
        UINT nHashValue;
    };

    CHashTable(size_t nodeSize, INT_PTR blockSize);
    // Frees the storage; the typed map has destroyed its entries.
    ~CHashTable();
    CHashTable(const CHashTable&) = delete;
    CHashTable& operator=(const CHashTable&) = delete;

    INT_PTR count() const { return m_nCount; }
    UINT tableSize() const { return m_nHashTableSize; }
    // Ignored unless the table is empty and the size is not 0.
    void init(UINT hashSize, bool allocNow);

    // The first entry of the bucket of `hash`, null when there is none.
    Node* bucketHead(UINT hash) const;
    // The link that points at the first entry of the bucket of `hash`;
    // null before the table is made.
    Node** bucketLink(UINT hash);
    // Storage for a new entry; makes the table first. Throws CMemoryException.
    Node* allocate();
    // Puts an allocated, constructed entry at the head of its bucket.
    void link(Node* node, UINT hash);
    // Takes the entry that `*slot` points at out of its bucket; the caller
    // destroys it and hands it to release.
    Node* unlink(Node** slot);
    // Returns an entry's storage; the last one gone frees all storage.
    void release(Node* node);
    // Frees the table and every block; the entries must be destroyed.
    void clear();

    Node* first() const;
    Node* next(const Node* node) const;

private:
    struct Block {
        Block* next;
    };
    static constexpr size_t blockHeader = (sizeof(Block) + alignof(std::max_align_t) - 1) /
                                          alignof(std::max_align_t) * alignof(std::max_align_t);

    Node** m_pHashTable = nullptr;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    Node* m_pFreeList = nullptr;
    Block* m_pBlocks = nullptr;
    size_t m_nNodeSize;
    INT_PTR m_nBlockSize;
};

// A hash map from KEY to VALUE; ARG_KEY and ARG_VALUE are the argument forms.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
public:
    explicit CMap(INT_PTR blockSize = 10) : m_table(sizeof(Assoc), blockSize) {}
    ~CMap() override { RemoveAll(); }

    INT_PTR GetCount() const { return m_table.count(); }
    INT_PTR GetSize() const { return m_table.count(); }
    bool IsEmpty() const { return m_table.count() == 0; }
    UINT GetHashTableSize() const { return m_table.tableSize(); }
    // Takes effect only while the map is empty; a size of 0 is ignored.
    // With allocNow the table is made at once (CMemoryException on failure).
    void InitHashTable(UINT hashSize, bool allocNow = true) { m_table.init(hashSize, allocNow); }

    bool Lookup(ARG_KEY key, VALUE& value) const
    {
        const Assoc* assoc = find(key);
        if (!assoc)
            return false;
        value = assoc->value;
        return true;
    }
    // The value slot of `key`, added with an empty value when missing.
    VALUE& operator[](ARG_KEY key)
    {
        UINT hash = AfxHashKey(key);
        if (Assoc* assoc = find(key, hash))
            return assoc->value;
        CHashTable::Node* node = m_table.allocate();
        Assoc* assoc = nullptr;
        try {
            assoc = new (node) Assoc(key);
        } catch (...) {
            m_table.release(node);
            throw;
        }
        m_table.link(assoc, hash);
        return assoc->value;
    }
    // Adds or replaces.
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    bool RemoveKey(ARG_KEY key)
    {
        UINT hash = AfxHashKey(key);
        CHashTable::Node** slot = m_table.bucketLink(hash);
        if (!slot)
            return false;
        for (; *slot; slot = &(*slot)->pNext) {
            if (AfxCompareKeys(static_cast<Assoc*>(*slot)->key, key)) {
                Assoc* gone = static_cast<Assoc*>(m_table.unlink(slot));
                gone->~Assoc();
                m_table.release(gone);
                return true;
            }
        }
        return false;
    }
    // Empties the map; the hash table size stays.
    void RemoveAll()
    {
        for (CHashTable::Node* node = m_table.first(); node;) {
            CHashTable::Node* following = m_table.next(node);
            static_cast<Assoc*>(node)->~Assoc();
            node = following;
        }
        m_table.clear();
    }

    // Iteration in hash order: start, then GetNextAssoc until the position
    // is null. The map must not change meanwhile.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_table.first()); }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const
    {
        const Assoc* assoc = reinterpret_cast<const Assoc*>(position);
        key = assoc->key;
        value = assoc->value;
        position = reinterpret_cast<POSITION>(m_table.next(assoc));
    }

private:
    struct Assoc : CHashTable::Node {
        explicit Assoc(ARG_KEY newKey) : CHashTable::Node{nullptr, 0}, key(newKey), value() {}
        KEY key;
        VALUE value;
    };

    Assoc* find(ARG_KEY key) const { return find(key, AfxHashKey(key)); }
    Assoc* find(ARG_KEY key, UINT hash) const
    {
        for (CHashTable::Node* node = m_table.bucketHead(hash); node; node = node->pNext)
            if (AfxCompareKeys(static_cast<Assoc*>(node)->key, key))
                return static_cast<Assoc*>(node);
        return nullptr;
    }

    CHashTable m_table;
};

extern template class CMap<void*, void*, void*, void*>;
extern template class CMap<void*, void*, WORD, WORD>;
extern template class CMap<WORD, WORD, void*, void*>;
extern template class CMap<WORD, WORD, CObject*, CObject*>;
extern template class CMap<CString, const CString&, void*, void*>;
extern template class CMap<CString, const CString&, CObject*, CObject*>;
extern template class CMap<CString, const CString&, CString, const CString&>;

class CMapPtrToPtr : public CMap<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    using CMap::CMap;
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    using CMap::CMap;
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    using CMap::CMap;
};

class CMapStringToPtr : public CMap<CString, const CString&, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    using CMap::CMap;
};

// Never owns the objects.
class CMapStringToOb : public CMap<CString, const CString&, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    using CMap::CMap;
};

class CMapStringToString : public CMap<CString, const CString&, CString, const CString&> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    using CMap::CMap;
};
