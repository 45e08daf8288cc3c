/*
 * Holds one link between two fields, with its comparison operator and link type, and checks each
 * value before storing it. It also supplies the SQL text of the comparison operators.
 */
#include "engines/queryengine/sqlite/SqliteLink.h"

#include "engines/queryengine/IQEField.h"

namespace {

// A side that has not been set gives E_FAIL and a null pointer.
HRESULT handOutField(const ComPtr<IDispatch>& held, IDispatch** field)
{
    if (!field)
        return E_POINTER;
    *field = nullptr;
    return held ? HandOutObject<IDispatch>(held.get(), field) : E_FAIL;
}

HRESULT keepField(IDispatch* field, ComPtr<IDispatch>& held)
{
    // The check precedes the assignment, so a refused object leaves the earlier field in place.
    if (!ComPtr<IQEField>::query(field, IID_IQEField))
        return E_INVALIDARG;
    held = ComPtr<IDispatch>(field);
    return S_OK;
}

} // namespace

bool IsSqliteLinkType(LONG type)
{
    return type == QELinkInner || type == QELinkLeftOuter || type == QELinkRightOuter || type == QELinkFullOuter
        || type == QELinkLookupParallel || type == QELinkLookupSeries || type == QELinkLookupProduct;
}

const char16_t* SqlComparisonText(LONG comparison)
{
    switch (comparison) {
    case QELinkEqual:
        return u"=";
    case QELinkNotEqual:
        return u"<>";
    case QELinkLessThan:
        return u"<";
    case QELinkLessOrEqual:
        return u"<=";
    case QELinkGreaterThan:
        return u">";
    case QELinkGreaterOrEqual:
        return u">=";
    // Null marks an unknown operator; callers must test for it before using the text.
    default:
        return nullptr;
    }
}

HRESULT SqliteLink::getFromField(IDispatch** field)
{
    return handOutField(m_from, field);
}

HRESULT SqliteLink::setFromField(IDispatch* field)
{
    return keepField(field, m_from);
}

HRESULT SqliteLink::getToField(IDispatch** field)
{
    return handOutField(m_to, field);
}

HRESULT SqliteLink::setToField(IDispatch* field)
{
    return keepField(field, m_to);
}

HRESULT SqliteLink::getOperator(LONG* comparison)
{
    return HandOutNumber(m_operator, comparison);
}

HRESULT SqliteLink::setOperator(LONG comparison)
{
    // The text lookup doubles as the validity test, so an operator added to that switch is
    // accepted here at once.
    if (!SqlComparisonText(comparison))
        return E_INVALIDARG;
    m_operator = comparison;
    return S_OK;
}

HRESULT SqliteLink::getLinkType(LONG* type)
{
    return HandOutNumber(m_linkType, type);
}

HRESULT SqliteLink::setLinkType(LONG type)
{
    if (!IsSqliteLinkType(type))
        return E_INVALIDARG;
    m_linkType = type;
    return S_OK;
}

HRESULT SqliteLink::getLinkOption(LONG* option)
{
    // The option is not stored: every link reports 0.
    return HandOutNumber(0, option);
}
