/*
 * Holds a link's two ends, operator, link type and option, and answers the getters from them.
 * While m_unanswering is set the getters return E_FAIL, but the setters go on storing, so a value
 * given meanwhile shows once the switch is cleared.
 */
#include "tests/support/memoryengine/MemoryLink.h"

namespace {

HRESULT handOutNumber(LONG number, LONG* out)
{
    if (!out)
        return E_POINTER;
    *out = number;
    return S_OK;
}

} // namespace

HRESULT MemoryLink::getFromField(IDispatch** field)
{
    // An end never set, or set to null, fails like an unanswering link instead of giving S_OK with
    // no object. The caller's pointer is cleared first, so it holds nothing stale to release.
    if (m_unanswering || !m_from) {
        if (field)
            *field = nullptr;
        return E_FAIL;
    }
    return HandOutObject<IDispatch>(m_from.get(), field);
}

HRESULT MemoryLink::setFromField(IDispatch* field)
{
    m_from = ComPtr<IDispatch>(field);
    return S_OK;
}

HRESULT MemoryLink::getToField(IDispatch** field)
{
    if (m_unanswering || !m_to) {
        if (field)
            *field = nullptr;
        return E_FAIL;
    }
    return HandOutObject<IDispatch>(m_to.get(), field);
}

HRESULT MemoryLink::setToField(IDispatch* field)
{
    m_to = ComPtr<IDispatch>(field);
    return S_OK;
}

HRESULT MemoryLink::getOperator(LONG* comparison)
{
    // The switch is tested before the pointer: while it is set, a null `comparison` gives E_FAIL,
    // not E_POINTER, and the caller's number stays untouched.
    return m_unanswering ? E_FAIL : handOutNumber(m_operator, comparison);
}

HRESULT MemoryLink::setOperator(LONG comparison)
{
    m_operator = comparison;
    return S_OK;
}

HRESULT MemoryLink::getLinkType(LONG* type)
{
    return m_unanswering ? E_FAIL : handOutNumber(m_linkType, type);
}

HRESULT MemoryLink::setLinkType(LONG type)
{
    m_linkType = type;
    return S_OK;
}

HRESULT MemoryLink::getLinkOption(LONG* option)
{
    return m_unanswering ? E_FAIL : handOutNumber(m_option, option);
}
