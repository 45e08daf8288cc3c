#pragma once
// An in-memory collection: items in order, found by index or by the name
// they answer (a property's, field's, parameter's or table's name).
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QERef.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/memory/MemoryObject.h"

#include <vector>

class MemoryCollection final
    : public MemoryObject<ComInterface<IQECollection, IID_IQECollection, IID_IDispatch>> {
public:
    static MemoryCollection* create() { return new MemoryCollection; }

    HRESULT getItem(const VARIANT& key, IDispatch** item) override;
    HRESULT getCount(LONG* count) override;
    HRESULT add(IDispatch* item, VARIANT_BOOL descending = VARIANT_FALSE) override;
    HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) override;
    HRESULT clear() override;

    const std::vector<QERef<IDispatch>>& items() const { return m_items; }
    // Makes getItem fail with `failure` (S_OK: answers again).
    void failLookups(HRESULT failure) { m_lookupFailure = failure; }

private:
    MemoryCollection() = default;
    ~MemoryCollection() override = default;

    std::vector<QERef<IDispatch>> m_items;
    HRESULT m_lookupFailure = S_OK;
};

// The name an item of a collection answers, empty when it has none.
std::u16string NameOfItem(IDispatch* item);
