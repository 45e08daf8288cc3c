// The designer report interface's members that the document serves
// directly.
#include "automation/designer/CMDesignerReport.h"

HRESULT CMDesignerReport::XDesignerReport::insertGrandTotal(IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::insertSubtotal(IDispatch*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setWorkingEnvironment(LMWorkingEnvironment)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getSaveDataWithReport(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}
