// The designer report interface's formatting through the designer's
// editors.
#include "automation/designer/CMDesignerReport.h"

HRESULT CMDesignerReport::XDesignerReport::formatSections(ISection*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::formatReportObjects(VARIANT, LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::SetCssClass(LONG)
{
    return E_NOTIMPL;
}
