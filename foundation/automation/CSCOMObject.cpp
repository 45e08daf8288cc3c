#include "foundation/automation/CSCOMObject.h"

#include "foundation/errors/ErrorReporting.h"

IMPLEMENT_DYNCREATE(CSCOMObject, CCmdTarget)
IMPLEMENT_DYNCREATE(CSAutoObject, CSCOMObject)

CSCOMObject::CSCOMObject()
{
    m_dwRef = 0;
}

CSCOMObject::~CSCOMObject() = default;

IDispatch* CSCOMObject::getIDispatch(BOOL addRef)
{
    IDispatch* dispatch = GetIDispatch(addRef);
    if (dispatch && addRef)
        lockDocument();
    return dispatch;
}

uint32_t CSCOMObject::serializeHook(CArchive&)
{
    return 0;
}

BOOL CSCOMObject::isDeletable() const
{
    return FALSE;
}

CSDoc* CSCOMObject::getDocument() const
{
    return nullptr;
}

const CSConnectionMap* CSCOMObject::getConnectionMap() const
{
    return nullptr;
}

void CSCOMObject::Serialize(CArchive& archive)
{
    // As CSObject::Serialize: ThrowErrorCode keeps a chain whose head has
    // the status and still throws when the hook failed without recording.
    if (const uint32_t status = serializeHook(archive))
        ThrowErrorCode(status);
}

void CSCOMObject::OnFinalRelease()
{
    m_inFinalRelease = true;
    unlockDocument();
    m_inFinalRelease = false;
    if (isDeletable())
        CCmdTarget::OnFinalRelease();
}

DWORD CSCOMObject::addRefAndLock()
{
    lockDocument();
    return ExternalAddRef();
}

HRESULT CSCOMObject::queryInterfaceAndLock(REFIID iid, void** object)
{
    const HRESULT result = ExternalQueryInterface(iid, object);
    if (SUCCEEDED(result))
        lockDocument();
    return result;
}

void* CSCOMObject::getInterfaceAndLock(REFIID iid, BOOL addRef)
{
    void* found = GetInterface(iid);
    if (found && addRef) {
        lockDocument();
        static_cast<IUnknown*>(found)->AddRef();
    }
    return found;
}

void CSCOMObject::initConnectionPointContainer()
{
    m_connectionPointContainer.init(this, nullptr);
}

void* CSCOMObject::GetInterfaceHook(REFIID iid)
{
    const bool answers = m_connectionPointContainer.getOwner() == this;
    if (answers && iid == IID_IConnectionPointContainer)
        return static_cast<IConnectionPointContainer*>(&m_connectionPointContainer);
    if (void* found = CCmdTarget::GetInterfaceHook(iid))
        return found;
    if (answers && iid == IID_IUnknown)
        return static_cast<IUnknown*>(&m_connectionPointContainer);
    return nullptr;
}
