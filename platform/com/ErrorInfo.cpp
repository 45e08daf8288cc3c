/*
 * Carries error details from a failing call to its caller through one slot per thread. The failing
 * side fills an object through ICreateErrorInfo and stores it with SetErrorInfo; the caller takes
 * it out with GetErrorInfo. The slot owns one reference to what it holds, and GetErrorInfo passes
 * that reference on and empties the slot, so a stored error can be collected once.
 */
#include "platform/com/ErrorInfo.h"

#include "platform/com/ComObject.h"

#include <new>
#include <string>

namespace {

class ErrorInfoObject final
    : public ComObject<ComInterface<IErrorInfo, IID_IErrorInfo>, ComInterface<ICreateErrorInfo, IID_ICreateErrorInfo>> {
public:
    HRESULT GetGUID(GUID* guid) override
    {
        if (!guid)
            return E_INVALIDARG;
        *guid = m_guid;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return copyOut(m_source, source); }
    HRESULT GetDescription(BSTR* description) override { return copyOut(m_description, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return copyOut(m_helpFile, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override
    {
        if (!helpContext)
            return E_INVALIDARG;
        *helpContext = m_helpContext;
        return S_OK;
    }

    HRESULT SetGUID(REFGUID guid) override
    {
        m_guid = guid;
        return S_OK;
    }
    HRESULT SetSource(LPCOLESTR source) override { return copyIn(source, m_source); }
    HRESULT SetDescription(LPCOLESTR description) override { return copyIn(description, m_description); }
    HRESULT SetHelpFile(LPCOLESTR helpFile) override { return copyIn(helpFile, m_helpFile); }
    HRESULT SetHelpContext(DWORD helpContext) override
    {
        m_helpContext = helpContext;
        return S_OK;
    }

private:
    ~ErrorInfoObject() override = default;

    // An empty text gives null with S_OK, so the result code, not the pointer, tells whether the
    // call failed.
    static HRESULT copyOut(const std::u16string& text, BSTR* out)
    {
        if (!out)
            return E_INVALIDARG;
        *out = nullptr;
        if (text.empty())
            return S_OK;
        *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    // Null is stored as an empty text. A failed allocation is reported as a result code, so the
    // exception does not reach the COM caller.
    static HRESULT copyIn(LPCOLESTR text, std::u16string& field)
    {
        try {
            field = text ? text : u"";
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

    GUID m_guid;
    std::u16string m_source;
    std::u16string m_description;
    std::u16string m_helpFile;
    DWORD m_helpContext = 0;
};

// The thread's error object; whatever is left when the thread ends is released.
struct ThreadErrorInfo {
    ~ThreadErrorInfo()
    {
        if (info)
            info->Release();
    }
    IErrorInfo* info = nullptr;
};

thread_local ThreadErrorInfo threadErrorInfo;

} // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** created)
{
    if (!created)
        return E_INVALIDARG;
    auto* object = new (std::nothrow) ErrorInfoObject;
    *created = object;
    return object ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info)
{
    if (reserved != 0)
        return E_INVALIDARG;
    // The new reference is taken before the old one is dropped. If info is already the stored
    // object, releasing first could destroy it.
    if (info)
        info->AddRef();
    IErrorInfo* old = threadErrorInfo.info;
    // The slot is changed before Release, which may run a destructor; code called from there finds
    // the new object.
    threadErrorInfo.info = info;
    if (old)
        old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info)
{
    if (!info)
        return E_INVALIDARG;
    *info = nullptr;
    if (reserved != 0)
        return E_INVALIDARG;
    *info = threadErrorInfo.info;
    // The slot's reference becomes the caller's, so there is no AddRef here. Clearing the slot
    // keeps the thread's end from releasing it again.
    threadErrorInfo.info = nullptr;
    return *info ? S_OK : S_FALSE;
}
