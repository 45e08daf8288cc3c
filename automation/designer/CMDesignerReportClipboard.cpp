// The designer report interface's clipboard of several report objects.
#include "automation/designer/CMDesignerReport.h"

HRESULT CMDesignerReport::XDesignerReport::copyMultiObjectsToClipboard(VARIANT, VARIANT)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::pasteMultiObjectsFromClipboard(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT,
    VARIANT)
{
    return E_NOTIMPL;
}
