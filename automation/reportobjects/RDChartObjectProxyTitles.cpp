// IGraphObject: the chart's six title texts with their by-default flags,
// and the second names of some of them.
#include "automation/reportobjects/RDChartObjectProxy.h"

HRESULT RDChartObjectProxy::XGraphObject::get_Title(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Title(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SubTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SubTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_FootNote(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_FootNote(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupsTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_GroupsTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_XAxisTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_XAxisTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_YAxisTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_YAxisTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Y2AxisTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Y2AxisTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_ZAxisTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_ZAxisTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataTitle(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataTitle(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2Title(BSTR*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2Title(BSTR)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsSubTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsSubTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsFootnoteByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsFootnoteByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsXAxisTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsXAxisTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsYAxisTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsYAxisTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsZAxisTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsZAxisTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsGroupsTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsGroupsTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsSeriesTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsSeriesTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsDataTitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsDataTitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_IsData2TitleByDefault(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_IsData2TitleByDefault(VARIANT_BOOL)
{
    return E_NOTIMPL;
}
