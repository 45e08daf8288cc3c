// IGraphObject: what the chart shows: its conditions, summaries, the
// detail layout switches and the cross-tab it is built on.
#include "automation/reportobjects/RDChartObjectProxy.h"

HRESULT RDChartObjectProxy::XGraphObject::get_ConditionFields(IFieldDefinitions**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SummaryFields(IObjectSummaryFieldDefinitions**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableForEachRecord(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableForEachRecord(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableSummarizeValues(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableSummarizeValues(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_CrossTabObject(ICrossTabObject**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_ConditionFieldSortOrder(INT, LMSortDirection*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_ConditionFieldSortOrder(INT, LMSortDirection)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SpecifiedGroups(INT, VARIANT*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SpecifiedGroups(INT, VARIANT)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_ConditionFormula(VARIANT, BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_ConditionFormula(VARIANT, BSTR)
{
    return E_NOTIMPL;
}
