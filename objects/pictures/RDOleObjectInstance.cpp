// What an OLE object gives page formatting and the automation model: its
// formatted object, its coclass, and the picture or item that its
// automation proxy hands in for one instance of its section.
#include "objects/pictures/RDOleItem.h"
#include "objects/pictures/RDOleObject.h"

#include "foundation/automation/ProxyMakerSlot.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/IPicture.h"
#include "report/objects/PFFormattingInterfaces.h"

bool RDOleObject::getClassId(CLSID& classId) const
{
    classId = CLSID{0xB49BC34C, 0x85BC, 0x4465, {0x81, 0x99, 0x3D, 0x8F, 0x74, 0xDC, 0xB4, 0x80}};
    return true;
}

uint32_t RDOleObject::createFormattedObject(PFFormattedReportObject*& out, PFFormattingContext& context)
{
    // A null result from the context is reported as lack of memory; `out` is then null too.
    out = context.makeFormattedOleObject(*this);
    return out ? Status::Ok : ReportError(Status::MemoryFull);
}

HRESULT RDOleObject::setInstancePicture(IUnknown* picture)
{
    if (!isInInstanceMode())
        return E_FAIL;
    // The former picture goes before the new one is queried, so a failed query leaves none rather
    // than the old one.
    if (m_instancePicture) {
        m_instancePicture->Release();
        m_instancePicture = nullptr;
    }
    if (!picture)
        return S_OK;
    void* answered = nullptr;
    const HRESULT result = picture->QueryInterface(IID_IPicture, &answered);
    // QueryInterface has already counted a reference for the caller, so none is added;
    // releaseInstanceReferences gives it back.
    m_instancePicture = SUCCEEDED(result) ? static_cast<IUnknown*>(answered) : nullptr;
    return result;
}

HRESULT RDOleObject::setInstanceOleItem(RDOleItem* item)
{
    if (!isInInstanceMode())
        return E_FAIL;
    if (m_instanceItem)
        m_instanceItem->ExternalRelease();
    // Null is accepted and just leaves the object without an instance item.
    m_instanceItem = item;
    if (m_instanceItem)
        m_instanceItem->ExternalAddRef();
    return S_OK;
}

void RDOleObject::releaseInstanceReferences()
{
    if (m_instancePicture)
        m_instancePicture->Release();
    if (m_instanceItem)
        m_instanceItem->ExternalRelease();
    // Clearing the pointers makes a second call harmless, as when the destructor runs after
    // clearInstanceValues.
    m_instancePicture = nullptr;
    m_instanceItem = nullptr;
}

void RDOleObject::clearInstanceValues()
{
    releaseInstanceReferences();
    RDGraphicObject::clearInstanceValues();
}

bool RDOleObject::hasInstanceValues() const
{
    return RDGraphicObject::hasInstanceValues() || m_instancePicture || m_instanceItem;
}

namespace {

// One slot serves all OLE objects. Constant initialisation puts it in place before dynamic
// initialisers run, so one of them may install a maker.
constinit ProxyMakerSlot<RDOleObject::ProxyMaker> oleObjectProxyMaker;

} // namespace

RDOleObject::ProxyMaker RDOleObject::setProxyMaker(ProxyMaker maker)
{
    return oleObjectProxyMaker.set(maker);
}

CSProxy* RDOleObject::createProxy()
{
    // The qualified call avoids virtual dispatch, which would lead back into this method.
    return oleObjectProxyMaker.make(this, [this] { return RDReportObject::createProxy(); });
}
