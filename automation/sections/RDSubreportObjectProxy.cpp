#include "automation/sections/RDSubreportObjectProxy.h"

#include "automation/sections/CMSubreportLinks.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDSubreportObjectProxy, RDReportObjectProxy)

namespace {

CSProxy* makeSubreportObjectProxy(RDSubreportObject* object)
{
    return new (std::nothrow) RDSubreportObjectProxy(object);
}

} // namespace

RDSubreportObjectProxy::RDSubreportObjectProxy(RDSubreportObject* object) : RDReportObjectProxy(object) {}

void RDSubreportObjectProxy::install()
{
    static const bool installed = [] {
        (void)RDSubreportObject::setProxyMaker(&makeSubreportObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDSubreportObjectProxy::GetInterfaceHook(REFIID iid)
{
    if (iid == IID_ISubreportObject || iid == IID_IDispatch)
        return static_cast<ISubreportObject*>(&m_xSubreportObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

RDSubreportObject* RDSubreportObjectProxy::getSubreportObject() const
{
    return static_cast<RDSubreportObject*>(m_modelObject);
}

RDSubreportObject* SubreportObjectOfInterface(ISubreportObject* subreport)
{
    CSObjectWithProxy* model = GetModelObject(subreport);
    return model && model->IsKindOf(RUNTIME_CLASS(RDSubreportObject)) ? static_cast<RDSubreportObject*>(model)
                                                                       : nullptr;
}

template <typename Out> HRESULT RDSubreportObjectProxy::reach(Out* out, RDSubreportObject*& object) const
{
    if (!out)
        return E_POINTER;
    object = getSubreportObject();
    return object ? S_OK : E_POINTER;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Name(BSTR* name)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(name, object); FAILED(result))
        return result;
    return ReturnBstr(name, object->getName());
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Kind(LMObjectKind* kind)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(kind, object); FAILED(result))
        return result;
    *kind = lmSubreportObject;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Left(LONG* left)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(left, object); FAILED(result))
        return result;
    *left = object->getTopLeft().x;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Top(LONG* top)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(top, object); FAILED(result))
        return result;
    *top = object->getTopLeft().y;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Width(LONG* width)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(width, object); FAILED(result))
        return result;
    *width = object->getWidth();
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Height(LONG* height)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(height, object); FAILED(result))
        return result;
    *height = object->getHeight();
    return S_OK;
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_SubreportName(BSTR* name)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(name, object); FAILED(result))
        return result;
    return ReturnBstr(name, object->getSubreportName());
}

HRESULT RDSubreportObjectProxy::XSubreportObject::get_Links(ISubreportLinks** links)
{
    const AutomationLock lock;
    RDSubreportObject* object = nullptr;
    if (const HRESULT result = outer()->reach(links, object); FAILED(result))
        return result;
    *links = nullptr;
    auto* made = new (std::nothrow)
        CMSubreportLinks(static_cast<RDReportDocument*>(outer()->m_document), outer()->getSubreportObjectInterface());
    if (!made)
        return E_OUTOFMEMORY;
    made->addRefAndLock();
    *links = made->getSubreportLinks();
    return S_OK;
}
