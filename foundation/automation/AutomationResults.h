#pragma once
// How the automation objects answer a host: a failing engine status or a
// broken rule of the model becomes the thread's COM error object and an
// HRESULT, and texts go out as new BSTR copies.
#include "foundation/strings/MessageFormatter.h"
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

// 0 gives S_OK; 14594 E_OUTOFMEMORY and 14593 E_NOTIMPL, the thread's
// error information left as it was; any other status becomes the thread's
// current error (MakeErrorInfo) and installs error information with `iid`,
// the message of the innermost record of its chain that has one and the
// component's name as source, giving 0x80040000 | (that record's code +
// 0x200), so the deepest cause with a message names the failure.
HRESULT SetAutomationErrorFromStatus(REFIID iid, uint32_t status);
// Error information with `iid` and the text of string `stringId` (empty
// when there is none); gives 0x80040000 | (low 16 bits of stringId +
// 0x200).
HRESULT SetAutomationErrorFromStringId(REFIID iid, uint32_t stringId);
// The same with the string's placeholders filled from `inserts`; a text
// whose placeholders the inserts do not fit is given unformatted.
HRESULT SetAutomationErrorFromStringId(REFIID iid, uint32_t stringId, std::initializer_list<MessageArgument> inserts);
// A new BSTR copy of `text` into `out`: S_OK, E_POINTER without `out`,
// E_OUTOFMEMORY (out null) when memory runs out.
HRESULT ReturnBstr(BSTR* out, const CString& text);
