// What the automation objects and connection points ask of the document
// they belong to: its lock, which keeps the document tree alive while
// clients hold them, and its name registry. The document holds automation
// parts and so sits above them; these definitions live beside it.
#include "foundation/automation/CSCOMObject.h"
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/automation/CSNamedObjectWithProxy.h"
#include "foundation/document/CSDoc.h"

void CSCOMObject::lockDocument()
{
    if (m_documentLocked)
        return;
    if (CSDoc* document = getDocument()) {
        document->lock();
        m_documentLocked = 1;
    }
}

void CSCOMObject::unlockDocument()
{
    if (!m_documentLocked)
        return;
    if (CSDoc* document = getDocument()) {
        m_documentLocked = 0;
        document->unlock();
    }
}

CCmdTarget* CSConnectionPoint::ownerTarget() const
{
    if (m_ownerObject)
        return m_ownerObject;
    return m_ownerDocument;
}

void CSConnectionPoint::addOwnerReference()
{
    if (m_ownerDocument)
        m_ownerDocument->lock();
    else if (m_ownerObject)
        m_ownerObject->addRefAndLock();
}

void CSConnectionPoint::releaseOwnerReference(CSCOMObject* ownerObject, CSDoc* ownerDocument)
{
    if (ownerDocument)
        ownerDocument->unlock();
    else if (ownerObject)
        ownerObject->ExternalRelease();
}

CSObjectNameManager* CSNamedObjectWithProxy::getNameRegistry()
{
    return NameRegistryOf(getDocument());
}

CSObjectNameManager* CSNamedObjectWithProxy::NameRegistryOf(CSDoc* document)
{
    return document ? static_cast<CSObjectNameManager*>(document) : nullptr;
}
