/*
 * Keeps an ordered view beside a string map: m_order lists the objects and m_positions maps each
 * listed key to its list node. setAtOrdered fills the map first and the other two after it. With a
 * comparison set, removeKey and removeAll clear a key's node and its recorded position together.
 */
#include "foundation/containers/CSIndexMapStringToOb.h"

IMPLEMENT_DYNAMIC(CSIndexMapStringToOb, CSMapStringToOb)

CSIndexMapStringToOb::CSIndexMapStringToOb(Comparison comparison, INT_PTR blockSize)
    : CSMapStringToOb(blockSize), m_positions(blockSize), m_comparison(comparison)
{
}

CSIndexMapStringToOb::~CSIndexMapStringToOb()
{
    // Runs here rather than in a base: deleteAll reaches removeKey virtually, and that override
    // needs m_order and m_positions still alive.
    deleteAll();
}

bool CSIndexMapStringToOb::removeKey(const CString& key)
{
    void* node = nullptr;
    if (m_comparison && m_positions.lookup(key, node)) {
        m_order.RemoveAt(static_cast<POSITION>(node));
        m_positions.removeKey(key);
    }
    return CSMapStringToOb::removeKey(key);
}

void CSIndexMapStringToOb::removeAll()
{
    CSMapStringToOb::removeAll();
    if (m_comparison) {
        m_order.RemoveAll();
        m_positions.removeAll();
    }
}

bool CSIndexMapStringToOb::setAtOrdered(const CString& key, CObject* object)
{
    if (!setAt(key, object))
        return false;
    if (!m_comparison)
        return false;

    // The walk ends at the insertion point: a node of this object further
    // on is the key's old node, which moves.
    POSITION before = nullptr;
    // With a comparison for first > second, placing 20 into 10, 20, 30 stops at 30, so equal
    // values keep their order of arrival.
    for (POSITION position = m_order.GetHeadPosition(); position;) {
        POSITION current = position;
        CObject* listed = m_order.GetNext(position);
        if (listed == object)
            return false;
        if (m_comparison(listed, object)) {
            before = current;
            break;
        }
    }

    POSITION added = nullptr;
    if (!CSRunArrayOperation([&] { added = before ? m_order.InsertBefore(before, object) : m_order.AddTail(object); }))
        return false;
    // Recorded before the old node goes, so that a failure leaves the old
    // listing as it was.
    void* old = nullptr;
    bool hadNode = m_positions.lookup(key, old);
    if (!m_positions.setAt(key, added)) {
        // Without a recorded position removeKey could not find this node, so it is taken out
        // again.
        m_order.RemoveAt(added);
        return false;
    }
    if (hadNode)
        m_order.RemoveAt(static_cast<POSITION>(old));
    return true;
}

CSIndexMapStringToOb::Comparison CSIndexMapStringToOb::setComparison(Comparison comparison)
{
    Comparison previous = m_comparison;
    m_comparison = comparison;
    return previous;
}
