#pragma once
// The base of the in-memory engine's objects: the counted object of the
// platform over the engine interfaces it implements, with the dispatch
// operations that no caller of the engine uses (calls go by position).
#include "platform/com/ComObject.h"
#include "platform/com/IDispatch.h"

#include <string>

template <class First, class... Rest> class MemoryObject : public ComObject<First, Rest...> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
};

// A new BSTR copy of `text` in *out; E_OUTOFMEMORY when it cannot be had.
HRESULT HandOutText(const std::u16string& text, BSTR* out);
// The text of an in-argument, empty for null.
std::u16string TextOf(LPCOLESTR text);
// Hands out `flag` as a VARIANT_BOOL.
HRESULT HandOutFlag(bool flag, VARIANT_BOOL* out);
// Hands out `object` with a reference; E_POINTER for a null slot.
template <class Interface> HRESULT HandOutObject(Interface* object, Interface** out)
{
    if (!out)
        return E_POINTER;
    if (object)
        object->AddRef();
    *out = object;
    return S_OK;
}
// Ignoring ASCII case.
bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b);
