#pragma once
// A result field that the database computes from an SQL expression over
// columns of the query's tables: its text goes into the SELECT as it is,
// once the SQL builder has checked it (QESqlTextChecks.h), and the columns
// it refers to bring their tables into the FROM.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

class SqliteField;

class SqliteExpressionField final
    : public QEObject<ComInterface<IQEField, IID_IQEField, IID_IQEFieldBase, IID_IDispatch>> {
public:
    static SqliteExpressionField* create(const std::u16string& text, LONG valueType, LONG length,
        std::vector<ComPtr<SqliteField>> fields);

    // The expression's text.
    HRESULT getName(BSTR* name) override;
    // Nullable, as any computed value.
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    HRESULT getDescription(BSTR* text) override;
    // Not a column of a table.
    HRESULT getColumnFlag(VARIANT_BOOL* flag) override;
    // The table of the first column it refers to; E_FAIL without one.
    HRESULT getTable(IQETable** table) override;

    const std::u16string& text() const { return m_text; }
    LONG valueType() const { return m_valueType; }
    const std::vector<ComPtr<SqliteField>>& fields() const { return m_fields; }

private:
    SqliteExpressionField(const std::u16string& text, LONG valueType, LONG length,
        std::vector<ComPtr<SqliteField>> fields);
    ~SqliteExpressionField() override = default;

    std::u16string m_text;
    LONG m_valueType;
    LONG m_length;
    std::vector<ComPtr<SqliteField>> m_fields;
};
