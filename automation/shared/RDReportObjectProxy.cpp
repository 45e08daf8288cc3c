/*
 * Exposes a report object to automation clients as a read-only dual interface.
 * QueryReportObjectInterface registers a maker function with RDReportObject, then asks the object
 * for the interface, and GetInterfaceHook maps the requested IID to a part embedded in the proxy.
 * The property getters share one pattern: take the automation lock, check the out pointer, fetch
 * the object afresh, and answer E_POINTER when either is null.
 */
#include "automation/shared/RDReportObjectProxy.h"

#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "report/objects/RDReportObject.h"

#include <new>

IMPLEMENT_DYNAMIC(RDReportObjectProxy, CSProxy)

namespace {

// When memory runs out the non-throwing new yields null instead of an exception.
CSProxy* makeReportObjectProxy(RDReportObject* object)
{
    return new (std::nothrow) RDReportObjectProxy(object);
}

} // namespace

RDReportObjectProxy::RDReportObjectProxy(RDReportObject* object) : CSProxy(object) {}

void RDReportObjectProxy::install()
{
    // The static's initialiser runs once, even with concurrent first callers, so the maker is
    // registered a single time.
    static const bool installed = [] {
        (void)RDReportObject::setProxyMaker(&makeReportObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDReportObjectProxy::GetInterfaceHook(REFIID iid)
{
    // The cast to the exact interface must come before the conversion to void*, which loses the
    // type and with it any pointer adjustment.
    if (iid == IID_IReportObject || iid == IID_IDispatch)
        return static_cast<IReportObject*>(&m_xReportObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return CSProxy::GetInterfaceHook(iid);
}

RDReportObject* RDReportObjectProxy::getReportObject() const
{
    // The unchecked downcast holds because the constructor accepts only an RDReportObject.
    return static_cast<RDReportObject*>(m_modelObject);
}

// The first query answered with true wins: an object that is both a field and a text object is
// reported as lmFieldObject.
LMObjectKind RDReportObjectProxy::kindOf(const RDReportObject& object)
{
    // A BLOB field and a cross-tab's own fields answer the broader queries
    // too: the order decides.
    if (object.isFieldObject())
        return lmFieldObject;
    if (object.isTextObject())
        return lmTextObject;
    if (object.isSubreportObject())
        return lmSubreportObject;
    if (object.isBlobFieldObject())
        return lmBlobFieldObject;
    if (object.isCrossTabObject())
        return lmCrossTabObject;
    if (object.isOleObject())
        return lmOleObject;
    if (object.isChartObject())
        return lmGraphObject;
    if (object.isLineObject())
        return lmLineObject;
    if (object.isBoxObject())
        return lmBoxObject;
    if (object.isMapObject())
        return lmMapObject;
    if (object.isOlapGridObject())
        return lmOlapGridObject;
    return static_cast<LMObjectKind>(0);
}

HRESULT RDReportObjectProxy::XReportObject::get_Name(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    // The out string is already null here, so a caller that frees it after a failure frees
    // nothing.
    RDReportObject* object = outer()->getReportObject();
    if (!object)
        return E_POINTER;
    return ReturnBstr(name, CString(object->getName()));
}

HRESULT RDReportObjectProxy::XReportObject::get_Kind(LMObjectKind* kind)
{
    const AutomationLock lock;
    if (!kind)
        return E_POINTER;
    // Unlike get_Name, a missing object leaves the caller's variable untouched.
    const RDReportObject* object = outer()->getReportObject();
    if (!object)
        return E_POINTER;
    *kind = kindOf(*object);
    return S_OK;
}

HRESULT RDReportObjectProxy::XReportObject::get_Left(LONG* left)
{
    const AutomationLock lock;
    if (!left)
        return E_POINTER;
    const RDReportObject* object = outer()->getReportObject();
    if (!object)
        return E_POINTER;
    *left = object->getOuterBounds().left;
    return S_OK;
}

HRESULT RDReportObjectProxy::XReportObject::get_Top(LONG* top)
{
    const AutomationLock lock;
    if (!top)
        return E_POINTER;
    const RDReportObject* object = outer()->getReportObject();
    if (!object)
        return E_POINTER;
    *top = object->getOuterBounds().top;
    return S_OK;
}

// Left and Top come from the outer bounds but this does not, so with a border Left + Width need
// not be the outer right edge.
HRESULT RDReportObjectProxy::XReportObject::get_Width(LONG* width)
{
    const AutomationLock lock;
    if (!width)
        return E_POINTER;
    const RDReportObject* object = outer()->getReportObject();
    if (!object)
        return E_POINTER;
    *width = object->getWidth();
    return S_OK;
}

HRESULT RDReportObjectProxy::XReportObject::get_Height(LONG* height)
{
    const AutomationLock lock;
    if (!height)
        return E_POINTER;
    const RDReportObject* object = outer()->getReportObject();
    if (!object)
        return E_POINTER;
    *height = object->getHeight();
    return S_OK;
}

HRESULT QueryReportObjectInterface(RDReportObject& object, REFIID iid, void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    // Must precede the query, which may have to make the proxy through the registered maker.
    RDReportObjectProxy::install();
    return object.queryProxyInterface(iid, result);
}
