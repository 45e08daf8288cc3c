// IGraphObject: the chart's legend, data points and the sizes and shapes
// of pies, slices, bars and markers.
#include "automation/reportobjects/RDChartObjectProxy.h"

HRESULT RDChartObjectProxy::XGraphObject::get_EnableShowLegend(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableShowLegend(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_LegendPosition(LMLegendPosition*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_LegendPosition(LMLegendPosition)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_LegendLayout(LMPieLegendLayout*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_LegendLayout(LMPieLegendLayout)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataPoint(LMGraphDataPoint*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataPoint(LMGraphDataPoint)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_PieSize(LMPieSize*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_PieSize(LMPieSize)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SliceDetachment(LMSliceDetachment*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SliceDetachment(LMSliceDetachment)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_BarSize(LMBarSize*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_BarSize(LMBarSize)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MarkerSize(LMMarkerSize*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MarkerSize(LMMarkerSize)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MarkerShape(LMMarkerShape*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MarkerShape(LMMarkerShape)
{
    return E_NOTIMPL;
}
