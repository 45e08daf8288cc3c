/*
 * Gives the in-memory connection expression fields that keep what they were made with. Each field
 * makes its own table collection, bound to the connection the field was made for, and only tables
 * of that connection may enter it. Failures a test scripted come ahead of the normal answer, and
 * the counted calls are counted even when they fail.
 */
#include "tests/support/memoryengine/MemoryComputedFields.h"

#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryTable.h"

#include <string>

MemoryExpressionTables* MemoryExpressionTables::create(MemoryConnection* connection)
{
    return new MemoryExpressionTables(connection);
}

HRESULT MemoryExpressionTables::add(const VARIANT& item, IDispatch** added)
{
    // Counted ahead of the scripted failure, so addCalls tells the attempts, not the tables
    // entered.
    ++m_addCalls;
    if (FAILED(m_addFailure)) {
        if (added)
            *added = nullptr;
        return m_addFailure;
    }
    return QEExpressionTables::add(item, added);
}

HRESULT MemoryExpressionTables::addTable(IDispatch* table)
{
    ++m_addTableCalls;
    return QEExpressionTables::addTable(table);
}

// The table's connection must be the very object the collection was made for; another connection
// with an equal identity does not do. Null refuses the object.
IQETable* MemoryExpressionTables::tableToEnter(IDispatch* object)
{
    auto table = ComPtr<IQETable>::query(object, IID_IQETable);
    auto* memoryTable = dynamic_cast<MemoryTable*>(table.get());
    ComPtr<IQEConnection> connection;
    if (!memoryTable || FAILED(memoryTable->getConnection(connection.out())) || connection.get() != m_connection)
        return nullptr;
    // The pointer carries no reference of its own, since `table` drops the queried one here; the
    // caller's `object` keeps the table alive.
    return table.get();
}

MemoryExpressionField* MemoryExpressionField::create(MemoryConnection* connection, const std::u16string& text,
    const std::u16string& name, LONG valueType, LONG length)
{
    return new MemoryExpressionField(connection, text, name, valueType, length);
}

MemoryExpressionField::MemoryExpressionField(MemoryConnection* connection, const std::u16string& text,
    const std::u16string& name, LONG valueType, LONG length)
    : m_text(text), m_name(name), m_valueType(valueType), m_length(length),
      m_tables(ComPtr<MemoryExpressionTables>::adopt(MemoryExpressionTables::create(connection)))
{
}

HRESULT MemoryExpressionField::getName(BSTR* name)
{
    return HandOutText(m_name.empty() ? m_text : m_name, name);
}

HRESULT MemoryExpressionField::getDescription(BSTR* text)
{
    return HandOutText(m_description, text);
}

HRESULT MemoryExpressionField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT MemoryExpressionField::getValueType(LONG* type)
{
    return HandOutNumber(m_valueType, type);
}

HRESULT MemoryExpressionField::getLength(LONG* length)
{
    return HandOutNumber(m_length, length);
}

// Unlike getName, this does not fall back to the text, so a field without a name hands out an
// empty one.
HRESULT MemoryExpressionField::getAlternateName(BSTR* name)
{
    return HandOutText(m_name, name);
}

HRESULT MemoryExpressionField::getMatchText(BSTR* text)
{
    return HandOutText(m_text, text);
}

HRESULT MemoryExpressionField::getTable(IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    if (m_tables->tables().empty())
        return E_FAIL;
    return HandOutObject<IQETable>(m_tables->tables().front().get(), table);
}

HRESULT MemoryExpressionField::getTables(IQEExpressionTables** tables)
{
    if (!tables)
        return E_POINTER;
    *tables = nullptr;
    if (FAILED(m_tablesFailure))
        return m_tablesFailure;
    return HandOutObject<IQEExpressionTables>(m_tables.get(), tables);
}

HRESULT MemoryExpressionField::getText(BSTR* text)
{
    return HandOutText(m_text, text);
}

HRESULT MemoryExpressionField::validate()
{
    ++m_validateCalls;
    if (FAILED(m_validateResult))
        return m_validateResult;
    // Only a field still at 255 takes the computed pair: made with 255 and told setComputedType(8,
    // 40), it reads 8 and 40 after validate, and later calls leave it alone. Without
    // setComputedType the type stays 255 and the length becomes 0.
    if (m_valueType == 255) {
        m_valueType = m_computedType;
        m_length = m_computedLength;
    }
    return S_OK;
}

void MemoryExpressionField::setComputedType(LONG valueType, LONG length)
{
    m_computedType = valueType;
    m_computedLength = length;
}
