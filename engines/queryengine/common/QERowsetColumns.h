#pragma once
// What every engine's rowset hands out as its columns: one column for each
// result field, in the query's order, and the collection that finds them
// by index, by the field object or by name (IQERowsetColumns.h).
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQERowsetColumns.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class QERowsetColumn final : public QEObject<ComInterface<IQERowsetColumn, IID_IQERowsetColumn, IID_IDispatch>> {
public:
    // Takes a reference to `field`; its names and value type are read now.
    static QERowsetColumn* create(IDispatch* field, LONG index, bool nullable);

    HRESULT getName(BSTR* name) override;
    HRESULT getIndex(LONG* index) override;
    HRESULT getField(IDispatch** field) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT isNullable(VARIANT_BOOL* nullable) override;

    IDispatch* field() const { return m_field.get(); }
    const std::u16string& alternateName() const { return m_alternateName; }
    const std::u16string& fieldName() const { return m_fieldName; }

private:
    QERowsetColumn(IDispatch* field, LONG index, bool nullable);
    ~QERowsetColumn() override = default;

    ComPtr<IDispatch> m_field;
    std::u16string m_alternateName;
    std::u16string m_fieldName;
    LONG m_index;
    LONG m_valueType = 255;
    bool m_nullable;
};

// The columns are fixed when the rowset opens: add, remove, clear and
// setItemValue answer E_ACCESSDENIED.
class QERowsetColumnCollection final
    : public QEObject<ComInterface<IQECollection, IID_IQECollection, IID_IDispatch>> {
public:
    struct Entry {
        IDispatch* field;
        bool nullable;
    };
    // Null when memory runs out.
    static QERowsetColumnCollection* create(const std::vector<Entry>& fields);

    HRESULT clear() override;
    HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) override;
    HRESULT getItem(const VARIANT& key, IDispatch** item) override;
    HRESULT getCount(LONG* count) override;
    HRESULT add(IDispatch* item, VARIANT_BOOL descending = VARIANT_FALSE) override;
    HRESULT remove(const VARIANT& key) override;

    const std::vector<ComPtr<QERowsetColumn>>& columns() const { return m_columns; }
    // Makes lookups by keys of `kind` fail with DISP_E_BADINDEX, as a
    // rowset that does not know its fields' objects or names.
    void refuseKeysOf(VARTYPE kind) { m_refused.push_back(kind); }
    // The kinds of the keys asked, in order.
    const std::vector<VARTYPE>& keysAsked() const { return m_asked; }

private:
    QERowsetColumnCollection() = default;
    ~QERowsetColumnCollection() override = default;
    QERowsetColumn* find(const VARIANT& key) const;

    std::vector<ComPtr<QERowsetColumn>> m_columns;
    std::vector<VARTYPE> m_refused;
    std::vector<VARTYPE> m_asked;
};
