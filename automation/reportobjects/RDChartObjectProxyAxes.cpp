// IGraphObject: the value ranges, automatic range and scale, division,
// gridlines and number formats of the chart's axes.
#include "automation/reportobjects/RDChartObjectProxy.h"

HRESULT RDChartObjectProxy::XGraphObject::get_MaxDataAxisValue(double*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MaxDataAxisValue(double)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MinDataAxisValue(double*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MinDataAxisValue(double)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MaxData2AxisValue(double*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MaxData2AxisValue(double)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MinData2AxisValue(double*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MinData2AxisValue(double)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MaxSeriesAxisValue(double*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MaxSeriesAxisValue(double)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_MinSeriesAxisValue(double*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_MinSeriesAxisValue(double)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_GroupAxisGridline(LMGridlineType*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_GroupAxisGridline(LMGridlineType)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisGridline(LMGridlineType*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisGridline(LMGridlineType)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisGridline(LMGridlineType*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisGridline(LMGridlineType)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisGridline(LMGridlineType*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisGridline(LMGridlineType)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisNumberFormat(LMNumberFormat*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisNumberFormat(LMNumberFormat)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisNumberFormat(LMNumberFormat*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisNumberFormat(LMNumberFormat)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisNumberFormat(LMNumberFormat*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisNumberFormat(LMNumberFormat)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_AutoRangeDataAxis(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_AutoRangeDataAxis(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_AutoRangeData2Axis(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_AutoRangeData2Axis(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_AutoRangeSeriesAxis(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_AutoRangeSeriesAxis(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisDivisionMethod(LMDivisionMethod*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisDivisionMethod(LMDivisionMethod)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisDivisionMethod(LMDivisionMethod*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisDivisionMethod(LMDivisionMethod)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisDivisionMethod(LMDivisionMethod*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisDivisionMethod(LMDivisionMethod)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataAxisDivisionNumber(LONG*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataAxisDivisionNumber(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_Data2AxisDivisionNumber(LONG*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_Data2AxisDivisionNumber(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_SeriesAxisDivisionNumber(LONG*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_SeriesAxisDivisionNumber(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_DataValueNumberFormat(LMNumberFormat*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_DataValueNumberFormat(LMNumberFormat)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableAutoScaleDataAxis(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableAutoScaleDataAxis(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableAutoScaleData2Axis(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableAutoScaleData2Axis(VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::get_EnableAutoScaleSeriesAxis(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XGraphObject::put_EnableAutoScaleSeriesAxis(VARIANT_BOOL)
{
    return E_NOTIMPL;
}
