#pragma once
// The SQLite engine's collections: items in order, found by index or by the
// name they answer (a property's, field's or table's name; a table's alias
// first).
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QERef.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteObject.h"

#include <vector>

class SqliteCollection final
    : public SqliteObject<ComInterface<IQECollection, IID_IQECollection, IID_IDispatch>> {
public:
    static SqliteCollection* create() { return new SqliteCollection; }

    HRESULT getItem(const VARIANT& key, IDispatch** item) override;
    HRESULT getCount(LONG* count) override;
    HRESULT add(IDispatch* item, VARIANT_BOOL descending = VARIANT_FALSE) override;
    // Parameters of this engine take no values yet: DISP_E_BADINDEX for an
    // item that is not in the collection, S_OK otherwise.
    HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) override;
    HRESULT clear() override;

    const std::vector<QERef<IDispatch>>& items() const { return m_items; }
    // Whether item `index` was added as descending.
    bool isDescending(size_t index) const { return m_descending[index]; }
    // Appends unless the collection holds the object already.
    void addOnce(IDispatch* item);

private:
    SqliteCollection() = default;
    ~SqliteCollection() override = default;

    std::vector<QERef<IDispatch>> m_items;
    std::vector<bool> m_descending;
};

// The name an item of a collection answers, empty when it has none.
std::u16string SqliteNameOfItem(IDispatch* item);
