// IGraphObject: the chart's ten fonts as font objects, and the slots that
// keep them with their sinks.
#include "automation/reportobjects/RDChartObjectProxy.h"

void RDChartObjectProxy::releaseChartFonts() {}

HRESULT RDChartObjectProxy::getChartFont(int32_t, IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::setChartFont(IUnknown*, int32_t)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::attachChartFont(IUnknown*, int32_t)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::chartFontChanged(int32_t)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_TitleFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_TitleFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SubTitleFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_SubTitleFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_FootnoteFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_FootnoteFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupTitleFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_GroupTitleFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataTitleFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_DataTitleFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesTitleFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_SeriesTitleFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_LegendFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_LegendFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupLabelFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_GroupLabelFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataLabelFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_DataLabelFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesLabelFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_SeriesLabelFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2TitleFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_Data2TitleFont(IUnknown*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2LabelFont(IUnknown**)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::putref_Data2LabelFont(IUnknown*)
{
    return E_NOTIMPL;
}
