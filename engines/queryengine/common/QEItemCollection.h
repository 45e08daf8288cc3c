#pragma once
// The collection every engine hands out: items in order, each with the
// descending flag it was added with, found by index or by the name it
// answers. What name an item answers is the engine's: it gives it through
// nameOf.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <vector>

class QEItemCollection : public QEObject<ComInterface<IQECollection, IID_IQECollection, IID_IDispatch>> {
public:
    HRESULT getItem(const VARIANT& key, IDispatch** item) override;
    HRESULT getCount(LONG* count) override;
    HRESULT add(IDispatch* item, VARIANT_BOOL descending = VARIANT_FALSE) override;
    HRESULT remove(const VARIANT& key) override;
    // The engines' parameters take no values here: DISP_E_BADINDEX for an
    // item that is not in the collection, S_OK otherwise.
    HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) override;
    HRESULT clear() override;

    const std::vector<ComPtr<IDispatch>>& items() const { return m_items; }
    // Whether item `index` was added as descending.
    bool isDescending(size_t index) const { return m_descending[index]; }
    // Appends unless the collection holds the object already.
    void addOnce(IDispatch* item);
    // Makes getItem fail with `failure` (S_OK: answers again).
    void failLookups(HRESULT failure) { m_lookupFailure = failure; }
    // The properties added from now on are the engine's own settings, no
    // logon properties: their values are no connection's secrets.
    void holdSettings() { m_settings = true; }

protected:
    QEItemCollection() = default;
    ~QEItemCollection() override = default;
    // The name `item` answers to a lookup by name, empty when it has none.
    virtual std::u16string nameOf(IDispatch* item) const = 0;

private:
    // The position of the item `key` names, or the failure getItem answers.
    HRESULT findItem(const VARIANT& key, size_t& index) const;

    std::vector<ComPtr<IDispatch>> m_items;
    std::vector<bool> m_descending;
    HRESULT m_lookupFailure = S_OK;
    bool m_settings = false;
};
