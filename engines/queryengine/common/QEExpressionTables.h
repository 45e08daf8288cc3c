#pragma once
// The tables one SQL expression is given, each once: what every engine's
// expression keeps alike. An engine says which objects are tables that may
// join its expression.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <vector>

template <class Table>
class QEExpressionTables : public QEObject<ComInterface<IQEExpressionTables, IID_IQEExpressionTables, IID_IDispatch>> {
public:
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(m_tables.size()), count); }
    HRESULT getItem(LONG index, IQETable** table) override
    {
        if (!table)
            return E_POINTER;
        *table = nullptr;
        if (index < 0 || static_cast<size_t>(index) >= m_tables.size())
            return DISP_E_BADINDEX;
        return HandOutObject<IQETable>(m_tables[static_cast<size_t>(index)].get(), table);
    }
    HRESULT add(const VARIANT& item, IDispatch** added) override
    {
        if (added)
            *added = nullptr;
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
    HRESULT clear() override
    {
        m_tables.clear();
        return S_OK;
    }
    HRESULT addTable(IDispatch* table) override { return table ? enter(table) : E_POINTER; }

    const std::vector<ComPtr<Table>>& tables() const { return m_tables; }

protected:
    ~QEExpressionTables() override = default;
    // The engine's table behind `object` when it may join the expression;
    // null refuses it.
    virtual Table* tableToEnter(IDispatch* object) = 0;

private:
    HRESULT enter(IDispatch* object)
    {
        Table* table = tableToEnter(object);
        if (!table)
            return E_INVALIDARG;
        for (const ComPtr<Table>& held : m_tables)
            if (held.get() == table)
                return S_OK;
        m_tables.emplace_back(table);
        return S_OK;
    }

    std::vector<ComPtr<Table>> m_tables;
};
