#include "engines/queryengine/sqlite/SqliteExpressionField.h"

#include "engines/queryengine/sqlite/SqliteField.h"

#include <utility>

SqliteExpressionField* SqliteExpressionField::create(const std::u16string& text, LONG valueType, LONG length,
    std::vector<ComPtr<SqliteField>> fields)
{
    return new SqliteExpressionField(text, valueType, length, std::move(fields));
}

SqliteExpressionField::SqliteExpressionField(const std::u16string& text, LONG valueType, LONG length,
    std::vector<ComPtr<SqliteField>> fields)
    : m_text(text), m_valueType(valueType), m_length(length), m_fields(std::move(fields))
{
}

HRESULT SqliteExpressionField::getName(BSTR* name)
{
    return HandOutText(m_text, name);
}

HRESULT SqliteExpressionField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(true, flag);
}

HRESULT SqliteExpressionField::getValueType(LONG* type)
{
    return HandOutNumber(m_valueType, type);
}

HRESULT SqliteExpressionField::getLength(LONG* length)
{
    return HandOutNumber(m_length, length);
}

HRESULT SqliteExpressionField::getDescription(BSTR* text)
{
    return HandOutText(m_text, text);
}

HRESULT SqliteExpressionField::getColumnFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT SqliteExpressionField::getTable(IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    return m_fields.empty() ? E_FAIL : m_fields.front()->getTable(table);
}
