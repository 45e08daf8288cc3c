#pragma once
// How automation members hand their results to the host: an engine status
// or a broken rule of the model becomes error information of the thread
// and the matching HRESULT, and texts go out as new BSTRs.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"
#include "platform/com/Bstr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// 0 gives S_OK; 14594 E_OUTOFMEMORY and 14593 E_NOTIMPL, both without error
// information; any other status sets error information with `iid`, the
// message of the first record of the status's chain (the current error,
// headed by `status`) that has one, and the library's name as source, and
// gives 0x80040000 | (that record's code + 0x200).
HRESULT SetAutomationErrorFromStatus(REFIID iid, uint32_t status);
// Error information with `iid` and the text of string `stringId`; gives
// 0x80040000 | (stringId + 0x200).
HRESULT SetAutomationErrorFromStringId(REFIID iid, uint32_t stringId);
// A new BSTR copy of `text` into `out`: S_OK, or E_OUTOFMEMORY (null in
// `out`). E_POINTER for a null `out`.
HRESULT ReturnBstr(BSTR* out, const CString& text);
