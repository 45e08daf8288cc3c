/*
 * Presents a summary of another field as a field itself. It holds an aggregate number and the
 * field it summarizes, and passes questions about value type, length and table on to that field.
 * Until setSummarizedField has succeeded, the name is empty and type and length have fixed
 * answers, but getTable fails.
 */
#include "engines/queryengine/common/QESummaryField.h"

#include <string>

std::u16string QESummaryField::summarizedName() const
{
    BSTR name = nullptr;
    // A field that fails to give its name counts as one without a name; the failure does not reach
    // the caller.
    if (!m_summarized || FAILED(m_summarized->getName(&name)))
        return {};
    return TakeText(name);
}

HRESULT QESummaryField::getName(BSTR* name)
{
    return HandOutText(summarizedName(), name);
}

HRESULT QESummaryField::getDescription(BSTR* text)
{
    return HandOutText(u"", text);
}

HRESULT QESummaryField::getFlag(VARIANT_BOOL* flag)
{
    return HandOutFlag(false, flag);
}

HRESULT QESummaryField::getValueType(LONG* type)
{
    if (!type)
        return E_POINTER;
    *type = 255;
    return m_summarized ? m_summarized->getValueType(type) : S_OK;
}

HRESULT QESummaryField::getLength(LONG* length)
{
    if (!length)
        return E_POINTER;
    *length = 0;
    return m_summarized ? m_summarized->getLength(length) : S_OK;
}

HRESULT QESummaryField::getAlternateName(BSTR* name)
{
    std::u16string text;
    for (char digit : std::to_string(m_aggregate))
        text += static_cast<char16_t>(digit);
    // Aggregate 2 over a field named \"Amount\" gives \"2(Amount)\", which getMatchText answers
    // too, so the two texts change together.
    return HandOutText(text + u"(" + summarizedName() + u")", name);
}

HRESULT QESummaryField::getMatchText(BSTR* text)
{
    return getAlternateName(text);
}

HRESULT QESummaryField::getTable(IQETable** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    return m_summarized ? m_summarized->getTable(table) : E_FAIL;
}

HRESULT QESummaryField::setAggregate(LONG aggregate)
{
    m_aggregate = aggregate;
    return S_OK;
}

HRESULT QESummaryField::getAggregate(LONG* aggregate)
{
    return HandOutNumber(m_aggregate, aggregate);
}

HRESULT QESummaryField::setSummarizedField(IDispatch* field)
{
    auto asked = ComPtr<IQEFieldBase>::query(field, IID_IQEFieldBase);
    // A refused object leaves the field set before in place.
    if (!asked)
        return E_INVALIDARG;
    m_summarized = asked;
    return S_OK;
}

HRESULT QESummaryField::getSummarizedField(IQEFieldBase** field)
{
    return HandOutObject<IQEFieldBase>(m_summarized.get(), field);
}
