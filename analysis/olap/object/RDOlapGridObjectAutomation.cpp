// What an OLAP grid gives the automation model: its proxy and coclass.
#include "analysis/olap/object/RDOlapGridObject.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "typelib/Lumora/OlapGridObject.h"

namespace {

constinit ProxyMakerSlot<RDOlapGridObject::ProxyMaker> olapGridProxyMaker;

} // namespace

RDOlapGridObject::ProxyMaker RDOlapGridObject::setProxyMaker(ProxyMaker maker)
{
    return olapGridProxyMaker.set(maker);
}

CSProxy* RDOlapGridObject::createProxy()
{
    return olapGridProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDOlapGridObject::getClassId(CLSID& classId) const
{
    classId = CLSID_OlapGridObject;
    return true;
}
