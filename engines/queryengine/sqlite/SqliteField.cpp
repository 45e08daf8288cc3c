/*
 * Supplies the replies that mark a field as a plain table column: fixed flags, an empty
 * description and the owning table.
 */
#include "engines/queryengine/sqlite/SqliteField.h"

#include "engines/queryengine/sqlite/SqliteTable.h"

SqliteField* SqliteField::create(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length)
{
    return new SqliteField(table, name, valueType, length);
}

SqliteField::SqliteField(SqliteTable* table, const std::u16string& name, LONG valueType, LONG length)
    : QEColumn(table, name, valueType, length)
{
}

HRESULT SqliteField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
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
    // The back pointer is null once the table has gone, so it is tested before being handed out.
    return this->table() ? HandOutObject<IQETable>(this->table(), table) : E_FAIL;
}
