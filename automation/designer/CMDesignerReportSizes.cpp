// The designer report interface's default sizes, view options, text search
// and fonts.
#include "automation/designer/CMDesignerReport.h"

HRESULT CMDesignerReport::XDesignerReport::getFieldDefaultSize(IFieldDefinition*, LONG*, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getTextObjectDefaultSize(LONG*, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getSpecialVarDefaultSize(LMSpecialVarType, LONG*, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getReportViewOptions(VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, LONG*,
    VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getPictureSize(LONG, LONG*, LONG*, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::cancelInsertOleObject()
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getOleSize(LONG*, LONG*, VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getCrossTabDefaultSize(LONG*, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getSubreportDefaultSize(LONG*, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getUnboundFieldDefaultSize(LMFieldValueType, LONG*, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::findTextInDesigner(IReportObject*, LONG)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::canFindTextInDesigner(VARIANT_BOOL*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::MarkAll(BSTR, LONG, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::findTextInDesignerInVS(IReportObject*, IReportObject*, VARIANT_BOOL, BSTR,
    LONG, LONG*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::EnumFontFamilies(VARIANT*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::EnumFontSizes(BSTR, VARIANT*)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setDialogFont(BSTR, SHORT)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::setReportViewOptions(VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, LONG,
    VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL)
{
    return E_NOTIMPL;
}

HRESULT CMDesignerReport::XDesignerReport::getZoomModeOption(LONG*)
{
    return E_NOTIMPL;
}
