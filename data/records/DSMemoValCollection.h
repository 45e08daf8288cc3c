#pragma once
// The memo values of a record (those loaded for it, and those of its long
// strings); the collection owns and deletes them.
#include "data/records/DSMemoValue.h"
#include "foundation/containers/CSObArray.h"

class RDFieldDefinition;

class DSMemoValCollection : public CSObjectArray {
    DECLARE_DYNAMIC(DSMemoValCollection)
public:
    DSMemoValCollection() = default;
    // Deletes every value.
    ~DSMemoValCollection() override;

    // Element `index` (unchecked: the index must be valid).
    DSMemoValue* getAt(int32_t index) const { return static_cast<DSMemoValue*>(CSObjectArray::getAt(index)); }
    // The first value of `field`; none.
    DSMemoValue* find(const RDFieldDefinition* field) const;
    // Takes ownership only when it succeeds; false when the list cannot
    // grow.
    bool add(DSMemoValue* value) { return CSObjectArray::add(value); }
    // Deletes every value. A record empties its lists on every reset and
    // buffer change, mostly when they are empty already.
    void removeAll()
    {
        if (!isEmpty())
            deleteAll();
    }
};
