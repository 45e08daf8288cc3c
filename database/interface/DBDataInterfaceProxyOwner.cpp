/*
 * Passes on requests for the automation proxy and the document of a data interface: the proxy
 * comes from one installed maker function shared by all owners, the document from the data
 * interface itself.
 */
#include "database/interface/DBDataInterfaceProxyOwner.h"

#include "database/interface/DBDataInterface.h"
#include "foundation/automation/ProxyMakerSlot.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(DBDataInterfaceProxyOwner, CSObjectWithProxy)

namespace {

constinit ProxyMakerSlot<DBDataInterfaceProxyOwner::ProxyMaker> dataInterfaceProxyMaker;

} // namespace

DBDataInterfaceProxyOwner::ProxyMaker DBDataInterfaceProxyOwner::setProxyMaker(ProxyMaker maker)
{
    return dataInterfaceProxyMaker.set(maker);
}

CSDoc* DBDataInterfaceProxyOwner::getDocument() const
{
    return m_dataInterface.getDocument();
}

CSProxy* DBDataInterfaceProxyOwner::createProxy()
{
    return dataInterfaceProxyMaker.make(*this);
}
