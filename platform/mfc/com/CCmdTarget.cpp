#include "platform/mfc/com/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {

// The index given to GetTypeInfo is past the type information there is.
constexpr HRESULT badTypeInfoIndex = MakeHResult(0x8002000Bu);

// Far from 0 and 1, the counts at which an object is deleted.
constexpr LONG HeldWhileDeletedCount = 0x40000000;

} // namespace

CCmdTarget::CCmdTarget() : m_xDispatch(this) {}

CCmdTarget::~CCmdTarget() = default;

DWORD CCmdTarget::InternalAddRef()
{
    return static_cast<DWORD>(InterlockedIncrement(&m_dwRef));
}

DWORD CCmdTarget::InternalRelease()
{
    // A count that is already 0 belongs to an object being finally
    // released; releasing it again must not run OnFinalRelease twice.
    if (m_dwRef == 0)
        return 0;
    const LONG count = InterlockedDecrement(&m_dwRef);
    if (count == 0)
        OnFinalRelease();
    return static_cast<DWORD>(count);
}

HRESULT CCmdTarget::InternalQueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    void* part = GetInterface(iid);
    if (!part) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    InternalAddRef();
    *object = part;
    return S_OK;
}

DWORD CCmdTarget::ExternalAddRef() { return InternalAddRef(); }
DWORD CCmdTarget::ExternalRelease() { return InternalRelease(); }

HRESULT CCmdTarget::ExternalQueryInterface(REFIID iid, void** object)
{
    return InternalQueryInterface(iid, object);
}

void* CCmdTarget::GetInterface(REFIID iid)
{
    return GetInterfaceHook(iid);
}

void* CCmdTarget::GetInterfaceHook(REFIID iid)
{
    if (m_automationEnabled && (iid == IID_IUnknown || iid == IID_IDispatch))
        return static_cast<IDispatch*>(&m_xDispatch);
    return nullptr;
}

void CCmdTarget::EnableAutomation()
{
    m_automationEnabled = true;
}

IDispatch* CCmdTarget::GetIDispatch(BOOL addRef)
{
    if (!m_automationEnabled)
        return nullptr;
    if (addRef)
        ExternalAddRef();
    return &m_xDispatch;
}

CCmdTarget* CCmdTarget::FromIDispatch(IDispatch* dispatch)
{
    auto* part = dynamic_cast<XDispatch*>(dispatch);
    return part ? part->owner() : nullptr;
}

void CCmdTarget::OnFinalRelease()
{
    deleteHeld();
}

void CCmdTarget::deleteHeld()
{
    m_dwRef = HeldWhileDeletedCount;
    delete this;
}

HRESULT CCmdTarget::OnGetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT CCmdTarget::OnGetTypeInfo(UINT, LCID, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    return badTypeInfoIndex;
}

HRESULT CCmdTarget::OnGetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (iid != GUID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (count > 0 && (!names || !ids))
        return E_POINTER;
    for (UINT i = 0; i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT CCmdTarget::OnInvoke(DISPID, REFIID iid, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    if (iid != GUID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    return DISP_E_MEMBERNOTFOUND;
}

CCmdTarget* CCmdTarget::XDispatch::owner()
{
    return outer();
}

HRESULT CCmdTarget::XDispatch::QueryInterface(REFIID iid, void** object)
{
    return owner()->ExternalQueryInterface(iid, object);
}

ULONG CCmdTarget::XDispatch::AddRef()
{
    return owner()->ExternalAddRef();
}

ULONG CCmdTarget::XDispatch::Release()
{
    return owner()->ExternalRelease();
}

HRESULT CCmdTarget::XDispatch::GetTypeInfoCount(UINT* count)
{
    return owner()->OnGetTypeInfoCount(count);
}

HRESULT CCmdTarget::XDispatch::GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo)
{
    return owner()->OnGetTypeInfo(index, locale, typeInfo);
}

HRESULT CCmdTarget::XDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    return owner()->OnGetIDsOfNames(iid, names, count, locale, ids);
}

HRESULT CCmdTarget::XDispatch::Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters,
    VARIANT* result, EXCEPINFO* exception, UINT* argumentError)
{
    return owner()->OnInvoke(member, iid, locale, flags, parameters, result, exception, argumentError);
}
