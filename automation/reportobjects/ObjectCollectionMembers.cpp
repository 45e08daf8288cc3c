/*
 * Builds the summary fields collection of a report object, tying it to the proxy's document and to
 * the owner's IReportObject.
 */
#include "automation/reportobjects/ObjectCollectionMembers.h"

#include "automation/fielddefinitions/CMObjectSummaryFieldDefinitions.h"
#include "automation/reportobjects/RDReportObjectProxy.h"

#include <new>

HRESULT OwnerReportObject(RDReportObjectProxy& proxy, IUnknown& part, ComPtr<IReportObject>& owner)
{
    RDReportObject* object = nullptr;
    // The object itself is not used; reaching it only makes sure that an orphan fails before the
    // interface is asked for.
    if (const HRESULT reached = proxy.reachObject(object); FAILED(reached))
        return reached;
    return part.QueryInterface(IID_IReportObject, reinterpret_cast<void**>(owner.out()));
}

HRESULT MakeObjectSummaryFields(RDReportObjectProxy& proxy, IUnknown& part, IObjectSummaryFieldDefinitions** fields)
{
    return proxy.runGet([&] {
        if (!fields)
            return E_POINTER;
        *fields = nullptr;
        ComPtr<IReportObject> owner;
        if (const HRESULT found = OwnerReportObject(proxy, part, owner); FAILED(found))
            return found;
        // The nothrow form gives null when memory runs out, so the failure becomes a result code
        // instead of an exception.
        auto* made = new (std::nothrow) CMObjectSummaryFieldDefinitions(proxy.getDocument(), owner.get());
        if (!made)
            return E_OUTOFMEMORY;
        made->addRefAndLock();
        *fields = made->getObjectSummaryFieldDefinitions();
        return S_OK;
    });
}
