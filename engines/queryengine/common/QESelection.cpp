#include "engines/queryengine/common/QESelection.h"

#include <new>

HRESULT QESelection::setType(LONG type)
{
    if (type < AndType || type > NoRowType)
        return E_INVALIDARG;
    m_type = type;
    return S_OK;
}

HRESULT QESelection::addChild(IDispatch* child)
{
    if (!child)
        return E_POINTER;
    try {
        m_children.emplace_back(child);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT QESelection::setField(IDispatch* field)
{
    m_field = ComPtr<IDispatch>(field);
    return S_OK;
}

HRESULT QESelection::setOperator(LONG op)
{
    if (op < 1 || op > 12)
        return E_INVALIDARG;
    m_operator = op;
    return S_OK;
}

HRESULT QESelection::setValues(const VARIANT& values)
{
    VARIANT copy;
    VariantInit(&copy);
    if (const HRESULT result = VariantCopy(&copy, &values); FAILED(result))
        return result;
    VariantClear(&m_values);
    m_values = copy;
    return S_OK;
}
