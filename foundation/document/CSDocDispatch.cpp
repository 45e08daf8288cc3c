// The document's own dispatch interface: its calls go through the module's
// type information of the interface that getDispatchIID names.
#include "foundation/document/CSDoc.h"
#include "foundation/module/CSModule.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TypeInfo.h"

namespace {

// OnGetTypeInfo answers with these two: the first when no type information is found, the second
// for an index other than 0.
constexpr HRESULT typeElementNotFound = MakeHResult(0x8002802Bu);
constexpr HRESULT badIndex = MakeHResult(0x8002000Bu);

// The type information of `iid` with a reference; null when there is none.
ITypeInfo* typeInfoOf(const IID& iid, LCID locale)
{
    // GUID_NULL means that no dispatch interface is named. The module is not asked then, and the
    // callers see the same null as after a failed lookup.
    if (iid == GUID_NULL)
        return nullptr;
    ITypeInfo* typeInfo = nullptr;
    if (FAILED(CSModule::lookupTypeInfo(locale, iid, &typeInfo)))
        return nullptr;
    return typeInfo;
}

} // namespace

// While this answers GUID_NULL, getIDsOfNames and invoke return E_FAIL, OnGetTypeInfoCount reports
// 0 and OnGetTypeInfo returns typeElementNotFound.
IID CSDoc::getDispatchIID() const
{
    return GUID_NULL;
}

HRESULT CSDoc::getIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    // adopt takes over the reference that typeInfoOf obtained, so it is released on every return.
    const auto typeInfo = ComPtr<ITypeInfo>::adopt(typeInfoOf(getDispatchIID(), locale));
    if (!typeInfo)
        return E_FAIL;
    return typeInfo->GetIDsOfNames(names, count, ids);
}

HRESULT CSDoc::invoke(DISPID member, REFIID, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT* argumentError)
{
    // One identifier picks both the type information and the instance below. They must match,
    // because ITypeInfo::Invoke calls through the function table that the type information
    // describes.
    const IID iid = getDispatchIID();
    const auto typeInfo = ComPtr<ITypeInfo>::adopt(typeInfoOf(iid, locale));
    if (!typeInfo)
        return E_FAIL;
    // The type information calls the member on the interface it describes.
    void* instance = GetInterface(iid);
    return instance ? typeInfo->Invoke(instance, member, flags, parameters, result, exception, argumentError)
                    : E_FAIL;
}

HRESULT CSDoc::OnGetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    const auto typeInfo = ComPtr<ITypeInfo>::adopt(typeInfoOf(getDispatchIID(), 0));
    *count = typeInfo ? 1 : 0;
    return S_OK;
}

HRESULT CSDoc::OnGetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo)
{
    if (!typeInfo)
        return E_POINTER;
    *typeInfo = nullptr;
    // The out pointer is already null here, so a caller that gets badIndex holds nothing to
    // release.
    if (index != 0)
        return badIndex;
    *typeInfo = typeInfoOf(getDispatchIID(), locale);
    // The reference from typeInfoOf passes to the caller, who has to release it; that is why no
    // ComPtr holds it.
    return *typeInfo ? S_OK : typeElementNotFound;
}

HRESULT CSDoc::OnGetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    return getIDsOfNames(iid, names, count, locale, ids);
}

HRESULT CSDoc::OnInvoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
    EXCEPINFO* exception, UINT* argumentError)
{
    return invoke(member, iid, locale, flags, parameters, result, exception, argumentError);
}
