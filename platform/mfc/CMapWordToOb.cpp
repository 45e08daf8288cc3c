/*
 * Implements a chained hash table in which the key modulo the table size picks a bucket and new
 * entries go to the head of its list. Insertion and lookup share one search, and insertion creates
 * the bucket array on demand. RemoveAll frees that array again, so the other methods must cope
 * with a null table.
 */
#include "platform/mfc/CMapWordToOb.h"

#include "platform/mfc/CException.h"

#include <new>

IMPLEMENT_DYNAMIC(CMapWordToOb, CObject)

CMapWordToOb::CMapWordToOb(UINT hashSize) : m_hashSize(hashSize ? hashSize : 17) {}

CMapWordToOb::~CMapWordToOb()
{
    RemoveAll();
}

void CMapWordToOb::InitHashTable(UINT hashSize)
{
    // Entries sit in buckets computed from the current size, so changing it while any exist would
    // make them unfindable.
    if (m_count != 0 || hashSize == 0)
        return;
    // RemoveKey can empty the map yet leave the array allocated; dropping it here makes the next
    // insertion allocate one of the new size.
    delete[] m_table;
    m_table = nullptr;
    m_hashSize = hashSize;
}

CMapWordToOb::Assoc* CMapWordToOb::find(WORD key) const
{
    if (!m_table)
        return nullptr;
    for (Assoc* each = m_table[bucketOf(key)]; each; each = each->next)
        if (each->key == key)
            return each;
    return nullptr;
}

bool CMapWordToOb::Lookup(WORD key, CObject*& value) const
{
    const Assoc* assoc = find(key);
    if (!assoc)
        return false;
    value = assoc->value;
    return true;
}

void CMapWordToOb::SetAt(WORD key, CObject* value)
{
    (*this)[key] = value;
}

CObject*& CMapWordToOb::operator[](WORD key)
{
    if (Assoc* assoc = find(key))
        return assoc->value;
    if (!m_table) {
        // The trailing parentheses zero the array, so each bucket starts as an empty list.
        m_table = new (std::nothrow) Assoc*[m_hashSize]();
        if (!m_table)
            AfxThrowMemoryException();
    }
    // The entry takes the old head as its successor before it becomes the head. If this allocation
    // fails, list and count are still unchanged.
    Assoc* assoc = new (std::nothrow) Assoc{m_table[bucketOf(key)], key, nullptr};
    if (!assoc)
        AfxThrowMemoryException();
    m_table[bucketOf(key)] = assoc;
    ++m_count;
    return assoc->value;
}

bool CMapWordToOb::RemoveKey(WORD key)
{
    if (!m_table)
        return false;
    // Walking the links rather than the entries lets the first entry of a bucket be removed just
    // like a later one.
    for (Assoc** link = &m_table[bucketOf(key)]; *link; link = &(*link)->next) {
        if ((*link)->key == key) {
            Assoc* gone = *link;
            *link = gone->next;
            delete gone;
            --m_count;
            return true;
        }
    }
    return false;
}

void CMapWordToOb::RemoveAll()
{
    if (m_table) {
        for (UINT bucket = 0; bucket < m_hashSize; ++bucket) {
            for (Assoc* each = m_table[bucket]; each;) {
                // Read before the delete, since the link lives inside the entry.
                Assoc* next = each->next;
                delete each;
                each = next;
            }
        }
    }
    delete[] m_table;
    m_table = nullptr;
    m_count = 0;
}

POSITION CMapWordToOb::GetStartPosition() const
{
    // A count of 0 also covers the null table, which the loop below would dereference.
    if (m_count == 0)
        return nullptr;
    for (UINT bucket = 0; bucket < m_hashSize; ++bucket)
        if (m_table[bucket])
            return reinterpret_cast<POSITION>(m_table[bucket]);
    return nullptr;
}

void CMapWordToOb::GetNextAssoc(POSITION& position, WORD& key, CObject*& value) const
{
    // The position is the entry's own address, so it must not be null and the entry must still
    // exist.
    const Assoc* assoc = reinterpret_cast<const Assoc*>(position);
    key = assoc->key;
    value = assoc->value;
    const Assoc* next = assoc->next;
    // At the end of a list the search resumes in the following bucket: with 17 buckets, key 20
    // lies in bucket 3, so it starts at 4.
    for (UINT bucket = bucketOf(assoc->key) + 1; !next && bucket < m_hashSize; ++bucket)
        next = m_table[bucket];
    position = reinterpret_cast<POSITION>(const_cast<Assoc*>(next));
}
