// What a text object gives the automation model: its coclass and the
// automation object the automation layer's installed maker makes for it
// (and for the text of a cross-tab cell and a field heading).
#include "objects/text/RDTextObject.h"

#include "foundation/automation/ProxyMakerSlot.h"

namespace {

constinit ProxyMakerSlot<RDTextObject::ProxyMaker> textObjectProxyMaker;

} // namespace

RDTextObject::ProxyMaker RDTextObject::setProxyMaker(ProxyMaker maker)
{
    return textObjectProxyMaker.set(maker);
}

CSProxy* RDTextObject::createProxy()
{
    return textObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}

bool RDTextObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0xFB052ECD, 0xD0DC, 0x406B, {0x87, 0xD4, 0x49, 0x24, 0x22, 0x55, 0x05, 0x7E}};
    return true;
}
