/*
 * Each setter stores one part of the term as given and returns S_OK; the fields are held as
 * counted references, so setting a field again releases the one before.
 */
#include "engines/queryengine/common/QECondition.h"

HRESULT QECondition::setFirstField(IDispatch* field)
{
    m_fields[0] = ComPtr<IDispatch>(field);
    return S_OK;
}

HRESULT QECondition::setSecondField(IDispatch* field)
{
    m_fields[1] = ComPtr<IDispatch>(field);
    return S_OK;
}

HRESULT QECondition::setFirstFlag(LONG flag)
{
    m_flags[0] = flag;
    return S_OK;
}

HRESULT QECondition::setNumber(LONG number)
{
    m_number = number;
    return S_OK;
}

HRESULT QECondition::setSecondFlag(LONG flag)
{
    m_flags[1] = flag;
    return S_OK;
}

HRESULT QECondition::setThirdFlag(LONG flag)
{
    m_flags[2] = flag;
    return S_OK;
}
