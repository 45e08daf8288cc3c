/*
 * Takes one reference on the owner's interface when built and gives it back when destroyed, and
 * goes from that interface through its proxy to the model object anew at each call.
 */
#include "automation/shared/CMReportObjectCollection.h"

#include "foundation/automation/CSDualObject.h"
#include "foundation/automation/CSProxy.h"
#include "typelib/Lumora/IReportObject.h"

IMPLEMENT_DYNAMIC(CMReportObjectCollection, CSCollection)

CMReportObjectCollection::CMReportObjectCollection(CSDoc* document, IReportObject* owner)
    : CSCollection(document), m_owner(owner)
{
    if (m_owner)
        m_owner->AddRef();
}

CMReportObjectCollection::~CMReportObjectCollection()
{
    if (m_owner)
        m_owner->Release();
}

CSObjectWithProxy* CMReportObjectCollection::ownerModel() const
{
    auto* proxy = dynamic_cast<CSProxy*>(CSDualObject::fromInterface(m_owner));
    return proxy ? proxy->getModelObject() : nullptr;
}

CSCollection* CMReportObjectCollection::finishOwnedClone(CMReportObjectCollection* clone)
{
    // A null clone passes through unlocked, so the caller must test for it.
    if (clone)
        clone->addRefAndLock();
    return clone;
}
