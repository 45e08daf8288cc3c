#pragma once
// A string-to-object map that can also keep its values in an order of the
// caller's choosing. With a comparison, setAtOrdered places each value in
// an order list; without one it is a plain CSMapStringToOb. The map owns
// its values: destruction deletes them.
#include "foundation/containers/CSMapStringToPtr.h"
#include "platform/mfc/collections/CObList.h"

class CSIndexMapStringToOb : public CSMapStringToOb {
    DECLARE_DYNAMIC(CSIndexMapStringToOb)
public:
    // Non-zero when `first` goes after `second`: a new value is placed
    // before the first listed value V with comparison (V, new value).
    using Comparison = int16_t (*)(const CObject* first, const CObject* second);

    explicit CSIndexMapStringToOb(Comparison comparison = nullptr, INT_PTR blockSize = 10);
    ~CSIndexMapStringToOb() override;

    // With a comparison and a listed key, the key also leaves the order
    // list. True when the key was in the map.
    bool removeKey(const CString& key) override;
    void removeAll() override;

    // Sets the key to the object, then lists the object in order (see the
    // comparison) and drops the key's earlier node. False without a
    // comparison, when the walk to the insertion point meets the object
    // listed already, or when memory cannot be had (the key may then be set
    // without being listed anew).
    virtual bool setAtOrdered(const CString& key, CObject* object);

    Comparison getComparison() const { return m_comparison; }
    // Returns the previous comparison; the order list is left as it is.
    Comparison setComparison(Comparison comparison);
    // The listed values, in order.
    const CObList& getOrderList() const { return m_order; }

private:
    CObList m_order;
    CSMapStringToPtr m_positions;
    Comparison m_comparison;
};
