#include "database/interface/DBDataInterfaceProxyOwner.h"

#include "database/interface/DBDataInterface.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(DBDataInterfaceProxyOwner, CSObjectWithProxy)

namespace {

DBDataInterfaceProxyOwner::ProxyMaker& installedProxyMaker()
{
    static DBDataInterfaceProxyOwner::ProxyMaker maker = nullptr;
    return maker;
}

} // namespace

DBDataInterfaceProxyOwner::ProxyMaker DBDataInterfaceProxyOwner::setProxyMaker(ProxyMaker maker)
{
    const ProxyMaker previous = installedProxyMaker();
    installedProxyMaker() = maker;
    return previous;
}

CSDoc* DBDataInterfaceProxyOwner::getDocument() const
{
    return m_dataInterface.getDocument();
}

CSProxy* DBDataInterfaceProxyOwner::createProxy()
{
    const ProxyMaker maker = installedProxyMaker();
    return maker ? maker(*this) : nullptr;
}
