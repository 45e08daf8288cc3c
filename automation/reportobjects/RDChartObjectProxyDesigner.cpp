// IDGraphObject: the chart engine's dialogs on a working copy of the
// chart's graph, and whether the chart is three-dimensional.
#include "automation/reportobjects/RDChartObjectProxy.h"

HRESULT RDChartObjectProxy::runChartDialog(LONG, int32_t)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDChartObjectProxy::XDesignerGraphObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDChartObjectProxy::XDesignerGraphObject::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartType(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartOptions(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartGrid(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartViewingAngle(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::changeVidudChartTitle(LONG)
{
    return E_NOTIMPL;
}

HRESULT RDChartObjectProxy::XDesignerGraphObject::is3DChart(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}
