#include "automation/reportobjects/RDMapObjectProxy.h"

#include "analysis/map/RDMapObject.h"
#include "automation/reportobjects/KindMembers.h"

#include <new>

IMPLEMENT_DYNAMIC(RDMapObjectProxy, RDReportObjectProxy)

namespace {

CSProxy* makeMapObjectProxy(RDMapObject* object)
{
    return new (std::nothrow) RDMapObjectProxy(object);
}

} // namespace

RDMapObjectProxy::RDMapObjectProxy(RDMapObject* object) : RDReportObjectProxy(object) {}

void RDMapObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDMapObject::setProxyMaker(&makeMapObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDMapObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_IMapObject || iid == IID_IDispatch)
        return static_cast<IMapObject*>(&m_xMapObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

HRESULT RDMapObjectProxy::XMapObject::get_Kind(LMObjectKind* kind)
{
    return AnswerKind(*outer(), lmMapObject, kind);
}

HRESULT RDMapObjectProxy::XMapObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_IMapObject, name);
}

HRESULT RDMapObjectProxy::XMapObject::put_Name(BSTR name)
{
    return outer()->putName(IID_IMapObject, name);
}

HRESULT RDMapObjectProxy::XMapObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_IMapObject, left);
}

HRESULT RDMapObjectProxy::XMapObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_IMapObject, left);
}

HRESULT RDMapObjectProxy::XMapObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_IMapObject, top);
}

HRESULT RDMapObjectProxy::XMapObject::put_Top(LONG top)
{
    return outer()->putTop(IID_IMapObject, top);
}

HRESULT RDMapObjectProxy::XMapObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_IMapObject, width);
}

HRESULT RDMapObjectProxy::XMapObject::put_Width(LONG width)
{
    return outer()->putWidth(IID_IMapObject, width);
}

HRESULT RDMapObjectProxy::XMapObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_IMapObject, height);
}

HRESULT RDMapObjectProxy::XMapObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_IMapObject, height);
}

HRESULT RDMapObjectProxy::XMapObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_IMapObject, style);
}

HRESULT RDMapObjectProxy::XMapObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::put_HasDropShadow(VARIANT_BOOL value)
{
    return outer()->putHasDropShadow(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_IMapObject, colour);
}

HRESULT RDMapObjectProxy::XMapObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_IMapObject, colour);
}

HRESULT RDMapObjectProxy::XMapObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_IMapObject, colour);
}

HRESULT RDMapObjectProxy::XMapObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_IMapObject, colour);
}

HRESULT RDMapObjectProxy::XMapObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_IMapObject, section);
}

HRESULT RDMapObjectProxy::XMapObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->getConditionFormula(IID_IMapObject, FormulaType, text);
}

HRESULT RDMapObjectProxy::XMapObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putConditionFormula(IID_IMapObject, FormulaType, text);
}

HRESULT RDMapObjectProxy::XMapObject::get_CssClass(BSTR* value)
{
    return outer()->getCssClass(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::put_CssClass(BSTR value)
{
    return outer()->putCssClass(IID_IMapObject, value);
}

HRESULT RDMapObjectProxy::XMapObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_IMapObject, type);
}

HRESULT RDMapObjectProxy::XMapObject::put_HyperlinkType(LMHyperlinkType type)
{
    return outer()->putHyperlinkType(IID_IMapObject, type);
}

HRESULT RDMapObjectProxy::XMapObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_IMapObject, text);
}

HRESULT RDMapObjectProxy::XMapObject::put_HyperlinkText(BSTR text)
{
    return outer()->putHyperlinkText(IID_IMapObject, text);
}
