#include "engines/queryengine/common/QEObject.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"

HRESULT HandOutText(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::u16string TextOf(LPCOLESTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

std::u16string TakeText(BSTR text)
{
    std::u16string result = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return result;
}

HRESULT HandOutFlag(bool flag, VARIANT_BOOL* out)
{
    if (!out)
        return E_POINTER;
    *out = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT HandOutNumber(LONG number, LONG* out)
{
    if (!out)
        return E_POINTER;
    *out = number;
    return S_OK;
}

HRESULT FailWithSourceText(HRESULT result, const char16_t* source, const std::u16string& text)
{
    ComPtr<ICreateErrorInfo> created;
    if (!text.empty() && SUCCEEDED(CreateErrorInfo(created.out()))) {
        (void)created->SetSource(source);
        (void)created->SetDescription(text.c_str());
        auto info = ComPtr<IErrorInfo>::query(created.get(), IID_IErrorInfo);
        (void)SetErrorInfo(0, info.get());
    }
    return result;
}

bool SameNameIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}
