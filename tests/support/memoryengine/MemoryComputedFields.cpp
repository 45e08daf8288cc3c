#include "tests/support/memoryengine/MemoryComputedFields.h"

#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryTable.h"

#include <string>

MemoryExpressionTables* MemoryExpressionTables::create(MemoryConnection* connection)
{
    return new MemoryExpressionTables(connection);
}

HRESULT MemoryExpressionTables::getCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_tables.size()), count);
}

HRESULT MemoryExpressionTables::getItem(LONG index, IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    if (index < 0 || static_cast<size_t>(index) >= m_tables.size())
        return DISP_E_BADINDEX;
    return HandOutObject<IQETable>(m_tables[static_cast<size_t>(index)].get(), table);
}

HRESULT MemoryExpressionTables::enter(IDispatch* object)
{
    auto table = ComPtr<IQETable>::query(object, IID_IQETable);
    auto* memoryTable = dynamic_cast<MemoryTable*>(table.get());
    if (!memoryTable)
        return E_INVALIDARG;
    ComPtr<IQEConnection> connection;
    if (FAILED(memoryTable->getConnection(connection.out())) || connection.get() != m_connection)
        return E_INVALIDARG;
    for (const ComPtr<IQETable>& held : m_tables)
        if (held.get() == table.get())
            return S_OK;
    m_tables.push_back(table);
    return S_OK;
}

HRESULT MemoryExpressionTables::add(const VARIANT& item, IDispatch** added)
{
    if (added)
        *added = nullptr;
    ++m_addCalls;
    if (FAILED(m_addFailure))
        return m_addFailure;
    if (item.vt != VT_DISPATCH || !item.pdispVal)
        return E_INVALIDARG;
    if (const HRESULT result = enter(item.pdispVal); FAILED(result))
        return result;
    if (added) {
        item.pdispVal->AddRef();
        *added = item.pdispVal;
    }
    return S_OK;
}

HRESULT MemoryExpressionTables::clear()
{
    m_tables.clear();
    return S_OK;
}

HRESULT MemoryExpressionTables::addTable(IDispatch* table)
{
    ++m_addTableCalls;
    return table ? enter(table) : E_POINTER;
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
