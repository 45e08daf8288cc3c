/*
 * Builds the automation proxy for BLOB field objects and answers its interface queries, its kind
 * and its database field. install() registers a maker with the object class, and a proxy built by
 * that maker hands out its embedded parts through GetInterfaceHook. A call on the dual part comes
 * back to the proxy through outer(), which reaches the report object.
 */
#include "automation/reportobjects/RDBlobFieldObjectProxy.h"

#include "automation/reportobjects/KindMembers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "typelib/Lumora/IDatabaseFieldDefinition.h"

#include <new>

IMPLEMENT_DYNAMIC(RDBlobFieldObjectProxy, RDReportObjectProxy)

namespace {

CSProxy* makeBlobFieldObjectProxy(RDBlobFieldObject* object)
{
    // Running out of memory gives a null proxy here, not an exception.
    return new (std::nothrow) RDBlobFieldObjectProxy(object);
}

} // namespace

RDBlobFieldObjectProxy::RDBlobFieldObjectProxy(RDBlobFieldObject* object) : RDReportObjectProxy(object) {}

void RDBlobFieldObjectProxy::install()
{
    // A function-local static runs the lambda once, even when first calls race, so repeated
    // installs do not register again.
    static const bool installed = [] {
        (void)RDBlobFieldObject::setProxyMaker(&makeBlobFieldObjectProxy);
        return true;
    }();
    (void)installed;
}

void* RDBlobFieldObjectProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the dual part before the base is asked, so late-bound callers
    // reach this kind's members.
    if (iid == IID_IBlobFieldObject || iid == IID_IDispatch)
        return static_cast<IBlobFieldObject*>(&m_xBlobFieldObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Kind(LMObjectKind* kind)
{
    return AnswerKind(*outer(), lmBlobFieldObject, kind);
}

HRESULT RDBlobFieldObjectProxy::XBlobFieldObject::get_Field(IDatabaseFieldDefinition** field)
{
    return outer()->runGet([&] {
        if (!field)
            return E_POINTER;
        *field = nullptr;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        // A null definition fails the cast just as a definition of another type does, so both end
        // in E_NOINTERFACE with `*field` already null.
        auto* shown = dynamic_cast<RDFieldDefinition*>(object->getFieldDefinition());
        if (!shown)
            return E_NOINTERFACE;
        return shown->queryProxyInterface(IID_IDatabaseFieldDefinition, reinterpret_cast<void**>(field));
    });
}
