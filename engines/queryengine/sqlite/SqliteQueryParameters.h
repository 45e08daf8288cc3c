#pragma once
// The parameters of a SQLite query: values given for the parameters of its
// command tables, which the query's SELECT binds in place of the values
// the tables hold, so that one reading can run with other values without
// changing the tables.
#include "engines/queryengine/common/QEItemCollection.h"
#include "engines/queryengine/common/QEParameterObjects.h"

#include <utility>
#include <vector>

class SqliteQueryParameters final : public QEItemCollection {
public:
    static SqliteQueryParameters* create() { return new SqliteQueryParameters; }
    // Keeps `values` (one value, null, or a range) for `parameter`, a
    // command table's parameter of this engine, replacing any given before;
    // VT_EMPTY forgets it. E_INVALIDARG for another object, E_OUTOFMEMORY
    // when the value cannot be copied.
    HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) override;
    HRESULT clear() override;
    // The value given for `parameter`, or null.
    const VARIANT* valueOf(IDispatch* parameter) const;

private:
    SqliteQueryParameters() = default;
    ~SqliteQueryParameters() override = default;
    std::u16string nameOf(IDispatch* item) const override;

    // Each parameter is held by the collection's items.
    std::vector<std::pair<IDispatch*, QEHeldValue>> m_values;
};
