#include "automation/reportobjects/RDLineObjectProxy.h"

#include "automation/reportobjects/DrawingObjectMembers.h"
#include "objects/drawing/RDLineObject.h"
#include "report/sections/RDSection.h"

#include <cstdlib>
#include <new>

IMPLEMENT_DYNAMIC(RDLineObjectProxy, RDReportObjectProxy)

namespace {

namespace drawing = DrawingObjectMembers;


CSProxy* makeLineObjectProxy(RDLineObject* object)
{
    return new (std::nothrow) RDLineObjectProxy(object);
}

bool isHorizontal(const RDDrawingObject& object)
{
    return static_cast<const RDLineObject&>(object).isHorizontal();
}

} // namespace

RDLineObjectProxy::RDLineObjectProxy(RDLineObject* object) : RDReportObjectProxy(object) {}

void RDLineObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDLineObject::setProxyMaker(&makeLineObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDLineObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ILineObject || iid == IID_IDispatch)
        return static_cast<ILineObject*>(&m_xLineObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

HRESULT RDLineObjectProxy::XLineObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_ILineObject, name);
}

HRESULT RDLineObjectProxy::XLineObject::put_Name(BSTR name)
{
    return outer()->putName(IID_ILineObject, name);
}

HRESULT RDLineObjectProxy::XLineObject::get_Kind(LMObjectKind* kind)
{
    return drawing::getKind(*outer(), lmLineObject, kind);
}

HRESULT RDLineObjectProxy::XLineObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_ILineObject, left);
}

HRESULT RDLineObjectProxy::XLineObject::put_Left(LONG left)
{
    RDLineObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::LeftMember, [&](RDDrawingObject& object, RDReportDocument&) {
        if (left < 0)
            return E_INVALIDARG;
        const POINT end = object.getEndPoint();
        if (isHorizontal(object)) {
            if (end.x < left + drawing::LeastExtent)
                return E_INVALIDARG;
            return proxy->putLeft(IID_ILineObject, left);
        }
        return drawing::withEndPoint(object, POINT{left, end.y}, [&] { return proxy->putLeft(IID_ILineObject, left); });
    });
}

HRESULT RDLineObjectProxy::XLineObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_ILineObject, top);
}

HRESULT RDLineObjectProxy::XLineObject::put_Top(LONG top)
{
    RDLineObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::TopMember, [&](RDDrawingObject& object, RDReportDocument& document) {
        if (top < 0)
            return E_INVALIDARG;
        const POINT end = object.getEndPoint();
        const auto moveTop = [&] { return drawing::moveTopEdge(*proxy, IID_ILineObject, object, document, top); };
        HRESULT moved = S_OK;
        if (isHorizontal(object)) {
            moved = drawing::withEndPoint(object, POINT{end.x, top}, moveTop);
        } else {
            if (end.y < top + drawing::LeastExtent && drawing::endsInOwnSection(object))
                return E_INVALIDARG;
            moved = moveTop();
        }
        if (FAILED(moved))
            return moved;
        drawing::growSection(*object.getSection(), top, document);
        return S_OK;
    });
}

HRESULT RDLineObjectProxy::XLineObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_ILineObject, section);
}

HRESULT RDLineObjectProxy::XLineObject::get_Suppress(VARIANT_BOOL* suppress)
{
    return outer()->getSuppress(IID_ILineObject, suppress);
}

HRESULT RDLineObjectProxy::XLineObject::put_Suppress(VARIANT_BOOL suppress)
{
    return drawing::putSuppress(*outer(), IID_ILineObject, suppress, true);
}

HRESULT RDLineObjectProxy::XLineObject::get_LineColor(LONG* colour)
{
    return outer()->getBorderColor(IID_ILineObject, colour);
}

HRESULT RDLineObjectProxy::XLineObject::put_LineColor(LONG colour)
{
    return drawing::putLineColor(*outer(), IID_ILineObject, colour, true);
}

HRESULT RDLineObjectProxy::XLineObject::get_Right(LONG* right)
{
    return drawing::getRight(*outer(), right);
}

HRESULT RDLineObjectProxy::XLineObject::put_Right(LONG right)
{
    RDLineObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::RightMember, [&](RDDrawingObject& object, RDReportDocument&) {
        if (right > object.getSection()->getWidth())
            return E_INVALIDARG;
        const POINT start = object.getTopLeft();
        const POINT end = object.getEndPoint();
        if (isHorizontal(object)) {
            if (right < start.x + drawing::LeastExtent)
                return E_INVALIDARG;
            return drawing::withEndPoint(object, POINT{right, end.y},
                [&] { return proxy->putWidth(IID_ILineObject, right - start.x); });
        }
        if (right < 0)
            return E_INVALIDARG;
        return drawing::withEndPoint(object, POINT{right, end.y},
            [&] { return proxy->putLeft(IID_ILineObject, right); });
    });
}

HRESULT RDLineObjectProxy::XLineObject::get_Bottom(LONG* bottom)
{
    return drawing::getBottom(*outer(), bottom);
}

HRESULT RDLineObjectProxy::XLineObject::put_Bottom(LONG bottom)
{
    RDLineObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::BottomMember, [&](RDDrawingObject& object, RDReportDocument& document) {
        if (bottom < 0)
            return E_INVALIDARG;
        const POINT start = object.getTopLeft();
        const POINT end = object.getEndPoint();
        if (isHorizontal(object)) {
            const HRESULT moved = drawing::withEndPoint(object, POINT{end.x, bottom},
                [&] { return proxy->putTop(IID_ILineObject, bottom); });
            if (FAILED(moved))
                return moved;
            drawing::growSection(*object.getSection(), bottom, document);
            return S_OK;
        }
        if (bottom < start.y + drawing::LeastExtent && drawing::endsInOwnSection(object))
            return E_INVALIDARG;
        const HRESULT sized = drawing::withEndPoint(object, POINT{end.x, bottom},
            [&] { return proxy->putHeight(IID_ILineObject, std::abs(bottom - start.y)); });
        if (FAILED(sized))
            return sized;
        RDSection* endSection = object.getEndSection();
        drawing::growSection(endSection ? *endSection : *object.getSection(), bottom, document);
        return S_OK;
    });
}

HRESULT RDLineObjectProxy::XLineObject::get_LineThickness(LONG* thickness)
{
    return drawing::getLineThickness(*outer(), thickness);
}

HRESULT RDLineObjectProxy::XLineObject::put_LineThickness(LONG thickness)
{
    return drawing::putLineThickness(*outer(), IID_ILineObject, thickness);
}

HRESULT RDLineObjectProxy::XLineObject::get_ExtendToBottomOfSection(VARIANT_BOOL* extend)
{
    return drawing::getExtendToBottomOfSection(*outer(), extend);
}

HRESULT RDLineObjectProxy::XLineObject::put_ExtendToBottomOfSection(VARIANT_BOOL extend)
{
    return drawing::putExtendToBottomOfSection(*outer(), IID_ILineObject, extend);
}

HRESULT RDLineObjectProxy::XLineObject::get_LineStyle(LMLineStyle* style)
{
    return drawing::read(*outer(), style,
        [](const RDDrawingObject& object) { return static_cast<LMLineStyle>(object.getLineStyle()); });
}

HRESULT RDLineObjectProxy::XLineObject::put_LineStyle(LMLineStyle style)
{
    RDLineObjectProxy* proxy = outer();
    return drawing::runPut(*proxy, drawing::LineStyleMember, [&](RDDrawingObject& object, RDReportDocument&) {
        if (style == drawing::NoLine || style == drawing::DoubleLine)
            return E_INVALIDARG;
        if (style == drawing::DashLine || style == drawing::DotLine)
            (void)put_LineThickness(0);
        return isHorizontal(object) ? proxy->putTopLineStyle(IID_ILineObject, style)
                                    : proxy->putLeftLineStyle(IID_ILineObject, style);
    });
}

HRESULT RDLineObjectProxy::XLineObject::get_EndSection(ISection** section)
{
    return drawing::getEndSection(*outer(), section);
}

HRESULT RDLineObjectProxy::XLineObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->getConditionFormula(IID_ILineObject, FormulaType, text);
}

HRESULT RDLineObjectProxy::XLineObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putConditionFormula(IID_ILineObject, FormulaType, text);
}

HRESULT RDLineObjectProxy::XLineObject::get_CssClass(BSTR* cssClass)
{
    return outer()->getCssClass(IID_ILineObject, cssClass);
}

HRESULT RDLineObjectProxy::XLineObject::put_CssClass(BSTR cssClass)
{
    return outer()->putCssClass(IID_ILineObject, cssClass);
}
