// What lines and boxes give the automation model: their coclasses and the
// automation objects the automation layer's installed makers make for them.
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"

#include "foundation/automation/ProxyMakerSlot.h"

namespace {

// Constant initialisation gives both slots their value before any dynamic initialiser runs, so a
// maker installed from another file's static initialiser is not overwritten later.
constinit ProxyMakerSlot<RDLineObject::ProxyMaker> lineObjectProxyMaker;
constinit ProxyMakerSlot<RDBoxObject::ProxyMaker> boxObjectProxyMaker;

} // namespace

// Lines and boxes have separate slots, so installing a maker for one kind leaves the other's in
// place.
RDLineObject::ProxyMaker RDLineObject::setProxyMaker(ProxyMaker maker)
{
    return lineObjectProxyMaker.set(maker);
}

CSProxy* RDLineObject::createProxy()
{
    // The fallback names the base class explicitly to bypass virtual dispatch; an unqualified call
    // would come back to this override and recurse.
    return lineObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDLineObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0xA31BD615, 0xE923, 0x4E46, {0x91, 0xBE, 0x8F, 0x02, 0x67, 0xA9, 0x96, 0x3F}};
    return true;
}

RDBoxObject::ProxyMaker RDBoxObject::setProxyMaker(ProxyMaker maker)
{
    return boxObjectProxyMaker.set(maker);
}

CSProxy* RDBoxObject::createProxy()
{
    return boxObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDBoxObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0x129DB78D, 0x5693, 0x44C9, {0x8E, 0xD6, 0x9E, 0xC6, 0x8E, 0x31, 0xEC, 0x6A}};
    return true;
}
