#include "foundation/automation/AutomationResults.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"

#include <memory>

HRESULT SetAutomationErrorFromStatus(REFIID iid, uint32_t status)
{
    if (status == Status::Ok)
        return S_OK;
    if (status == Status::MemoryFull)
        return E_OUTOFMEMORY;
    if (status == Status::NotImplemented)
        return E_NOTIMPL;
    CString text;
    const uint32_t code = GetErrorChainMessage(MakeErrorInfo(status), text);
    return SetComErrorInfo(iid, code, text);
}

HRESULT SetAutomationErrorFromStringId(REFIID iid, uint32_t stringId)
{
    CSString text;
    (void)text.loadStringSafe(stringId); // a missing string leaves the description empty
    return SetComErrorInfo(iid, LOWORD(stringId), text);
}

HRESULT SetAutomationErrorFromStringId(REFIID iid, uint32_t stringId, std::initializer_list<MessageArgument> inserts)
{
    if (const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(stringId, inserts))
        return SetComErrorInfo(iid, LOWORD(stringId), CString(text.get()));
    return SetAutomationErrorFromStringId(iid, stringId);
}

HRESULT ReturnBstr(BSTR* out, const CString& text)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    return *out ? S_OK : E_OUTOFMEMORY;
}
