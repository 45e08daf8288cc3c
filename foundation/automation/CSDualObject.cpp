/*
 * Recognises the engine's own objects behind COM pointers and answers IDispatch calls from type
 * information. A dual part forwards its dispatch calls here with the IID of its interface;
 * getTypeInfo looks that IID up through CSModule, and the ITypeInfo found resolves names and
 * performs the call. Without an IID the object's getDualIID is used, and GUID_NULL there means no
 * type information.
 */
#include "foundation/automation/CSDualObject.h"

#include "foundation/module/CSModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TypeInfo.h"

IMPLEMENT_DYNAMIC(CSDualObject, CSCOMObject)

namespace {

constexpr DISPID NameMemberAlias = static_cast<DISPID>(0x80010000);
constexpr DISPID NameMemberId = -800;

} // namespace

CSDualObject::CSDualObject() = default;

CSDualObject::~CSDualObject() = default;

GUID CSDualObject::getDualIID() const
{
    return GUID_NULL;
}

IDispatch* CSDualObject::getIDispatch(BOOL addRef)
{
    // The cast from void* relies on the derived class answering IID_IDispatch with a real
    // IDispatch pointer.
    return static_cast<IDispatch*>(getInterfaceAndLock(IID_IDispatch, addRef));
}

CSDualObject* CSDualObject::fromInterface(IUnknown* object)
{
    if (!object)
        return nullptr;
    const auto dual = ComPtr<ICSDualObject>::query(object, IID_ICSDualObject);
    // The result is borrowed: the caller's own reference on `object` must keep it alive.
    return dual ? dual->getDualObject() : nullptr;
}

ITypeInfo* CSDualObject::getTypeInfo(LCID locale, const IID* part)
{
    const GUID iid = part ? *part : getDualIID();
    if (iid == GUID_NULL)
        return nullptr;
    ITypeInfo* typeInfo = nullptr;
    if (FAILED(CSModule::lookupTypeInfo(locale, iid, &typeInfo)))
        return nullptr;
    return typeInfo;
}

HRESULT CSDualObject::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = getDualIID() == GUID_NULL ? 0 : 1;
    return S_OK;
}

HRESULT CSDualObject::GetTypeInfo(UINT, LCID locale, ITypeInfo** typeInfo, const IID* part)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = getTypeInfo(locale, part);
    return *typeInfo ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT CSDualObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids, const IID* part)
{
    // getTypeInfo returns a reference, which adopt takes over without adding a second.
    const auto typeInfo = ComPtr<ITypeInfo>::adopt(getTypeInfo(locale, part));
    if (!typeInfo)
        return E_FAIL;
    return typeInfo->GetIDsOfNames(names, count, ids);
}

HRESULT CSDualObject::Invoke(void* instance, DISPID member, REFIID, LCID locale, WORD flags,
    DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT* argumentError, const IID* part)
{
    const auto typeInfo = ComPtr<ITypeInfo>::adopt(getTypeInfo(locale, part));
    if (!typeInfo)
        return E_FAIL;
    // The call road dispatches this id as -800, the name property, which
    // some hosts ask by it.
    if (member == NameMemberAlias)
        member = NameMemberId;
    // The type information calls through the vtable of `instance`, so that pointer must be of the
    // very interface `part` names; another interface's pointer would reach the wrong methods.
    return typeInfo->Invoke(instance, member, flags, parameters, result, exception, argumentError);
}

void* CSDualObject::GetInterfaceHook(REFIID iid)
{
    // IUnknown is answered with this one part, so clients comparing IUnknown pointers see a single
    // identity for the object.
    if (iid == IID_IUnknown || iid == IID_ICSDualObject)
        return static_cast<ICSDualObject*>(&m_xDualObject);
    return CSCOMObject::GetInterfaceHook(iid);
}

// The framework's module state has no per-call switch here, so the part's
// methods run in the one state the library has.
HRESULT CSDualObject::XDualObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG CSDualObject::XDualObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG CSDualObject::XDualObject::Release()
{
    return outer()->ExternalRelease();
}

CSDualObject* CSDualObject::XDualObject::getDualObject()
{
    return outer();
}
