#pragma once
// Texts and variants handed over by the engine.
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <utility>

// The text an engine getter hands out through `call(BSTR*)`, freed after
// the copy; empty when the call fails.
template <class Call> CString ReadEngineText(Call&& call)
{
    BSTR text = nullptr;
    const HRESULT result = std::forward<Call>(call)(&text);
    CString copy = SUCCEEDED(result) && text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
    SysFreeString(text);
    return copy;
}

// A VARIANT that clears itself.
class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&m_value); }
    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;
    ~ScopedVariant() { VariantClear(&m_value); }

    VARIANT* ptr() { return &m_value; }
    VARIANT& get() { return m_value; }
    const VARIANT& get() const { return m_value; }

private:
    VARIANT m_value;
};

// A VT_I4 index and a VT_BSTR name key; the name form is null when memory
// runs out.
VARIANT IndexKey(LONG index);
// Owns its BSTR; clear it with VariantClear.
VARIANT NameKey(const CString& name);
