#pragma once
// The base of every engine's objects: the counted object of the platform
// over the engine interfaces it implements, with the dispatch operations
// that no caller of the engine uses (calls go by position), and the small
// hand-out helpers the objects' operations share.
#include "platform/com/ComObject.h"
#include "platform/com/IDispatch.h"

#include <string>

template <class First, class... Rest> class QEObject : public ComObject<First, Rest...> {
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
// The text of a BSTR, which is then freed.
std::u16string TakeText(BSTR text);
HRESULT HandOutFlag(bool flag, VARIANT_BOOL* out);
HRESULT HandOutNumber(LONG number, LONG* out);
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
// Leaves `text` (when not empty) as the thread's error information, with
// `source` as its source, and returns `result`.
HRESULT FailWithSourceText(HRESULT result, const char16_t* source, const std::u16string& text);
// Ignoring ASCII case.
bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b);
