/*
 * Implements the automation proxy of an OLAP grid as a thin forwarding layer. install() registers
 * a factory with the grid's class, the factory builds a proxy around a grid, and GetInterfaceHook
 * chooses the embedded part, or the base class, that serves a requested interface. Calls on the
 * grid's part go through outer() to methods the proxy inherits, with IID_IOlapGridObject added so
 * that the shared code can tell which interface was used. get_Kind alone goes to a free helper
 * instead.
 */
#include "automation/reportobjects/RDOlapGridObjectProxy.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "automation/reportobjects/KindMembers.h"

#include <new>

// The second name has to be the direct base from the class declaration, because the run-time class
// chain is built from it.
IMPLEMENT_DYNAMIC(RDOlapGridObjectProxy, RDReportObjectProxy)

namespace {

// The return type is the general CSProxy, as the factory pointer requires. When memory runs out
// the nothrow form yields null instead of an exception, so null is a possible result of this
// factory.
CSProxy* makeOlapGridObjectProxy(RDOlapGridObject* object)
{
    return new (std::nothrow) RDOlapGridObjectProxy(object);
}

} // namespace

RDOlapGridObjectProxy::RDOlapGridObjectProxy(RDOlapGridObject* object) : RDReportObjectProxy(object) {}

void RDOlapGridObjectProxy::install()
{
    // A local static is initialised once, and C++ makes concurrent first calls wait for it. The
    // lambda therefore registers the factory on the first call and is skipped later; if another
    // maker were set in between, a second install() would not put this one back.
    static const bool installed = [] {
        (void)RDOlapGridObject::setProxyMaker(&makeOlapGridObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDOlapGridObjectProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch is caught here, ahead of the base, so that late-bound clients get the grid's own
    // members. The static_cast matters because the result leaves as void*: it fixes the address of
    // the interface subobject before the type is lost.
    if (iid == IID_IOlapGridObject || iid == IID_IDispatch)
        return static_cast<IOlapGridObject*>(&m_xOlapGridObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    // Requests for other interfaces, IReportObject among them, are left to the base class.
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Kind(LMObjectKind* kind)
{
    // The kind is a constant of this proxy class and is not read from the grid here.
    return AnswerKind(*outer(), lmOlapGridObject, kind);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_IOlapGridObject, name);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_Name(BSTR name)
{
    return outer()->putName(IID_IOlapGridObject, name);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_IOlapGridObject, left);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_IOlapGridObject, left);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_IOlapGridObject, top);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_Top(LONG top)
{
    return outer()->putTop(IID_IOlapGridObject, top);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_IOlapGridObject, width);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_IOlapGridObject, height);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_LeftLineStyle(LMLineStyle style)
{
    // The style is not checked at this level; the inherited method receives whatever number the
    // client sent.
    return outer()->putLeftLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_IOlapGridObject, style);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_IOlapGridObject, value);
}

// In COM, true is VARIANT_TRUE, which is -1, and false is 0. Code that compares such a value with
// 1 would take a proper true for false.
HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_HasDropShadow(VARIANT_BOOL value)
{
    return outer()->putHasDropShadow(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_IOlapGridObject, colour);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_IOlapGridObject, colour);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_IOlapGridObject, colour);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_IOlapGridObject, colour);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Parent(ISection** section)
{
    // The section is returned under the usual COM rule: the client releases the reference it
    // receives.
    return outer()->getParent(IID_IOlapGridObject, section);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_IOlapGridObject, value);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    // No check particular to this kind comes first, unlike in the OLE object's proxy, so the
    // inherited method alone decides which formula types the grid takes.
    return outer()->getConditionFormula(IID_IOlapGridObject, FormulaType, text);
}

HRESULT RDOlapGridObjectProxy::XOlapGridObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putConditionFormula(IID_IOlapGridObject, FormulaType, text);
}
