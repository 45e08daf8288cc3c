#include "engines/queryengine/sqlite/SqliteField.h"

#include "engines/queryengine/sqlite/SqliteTable.h"

SqliteField* SqliteField::create(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length)
{
    return new SqliteField(table, name, valueType, length);
}

SqliteField::SqliteField(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length)
    : m_table(table), m_name(name), m_valueType(valueType), m_length(length)
{
}

HRESULT SqliteField::getName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT SqliteField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT SqliteField::getValueType(LONG* type)
{
    return HandOutNumber(m_valueType, type);
}

HRESULT SqliteField::getLength(LONG* length)
{
    return HandOutNumber(m_length, length);
}

HRESULT SqliteField::getDescription(BSTR* text)
{
    return HandOutText(std::u16string(), text);
}

HRESULT SqliteField::getColumnFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(true, flag);
}

HRESULT SqliteField::getTable(IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    return m_table ? HandOutObject<IQETable>(m_table, table) : E_FAIL;
}
