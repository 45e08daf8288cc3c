#pragma once
// Reporting, reading, showing and throwing failures. A failing operation
// returns its status code and leaves the details in the calling thread's
// current error: a chain of records from the latest failure down to its
// root cause.
#include "foundation/errors/CSErrorInfo.h"
#include "platform/base/Guid.h"

// A copy of the calling thread's current error; an unattached thread is
// attached to the module first. Empty when there is no error or no state.
CSErrorInfoRef GetCurrentError();
// Makes `chain` the thread's current error and returns its code (0 for an
// empty reference); 14596 and nothing stored when the thread has no state.
uint32_t SetCurrentError(const CSErrorInfoRef& chain);
// Empties the current error; returns 0.
uint32_t ClearCurrentError();

// A new record for `code` on top of `cause`, not yet referenced: wrap it in
// a CSErrorInfoRef. Null for code 0. When memory runs out, `cause` itself
// is returned, or the static 14594 record when there is no cause.
CSErrorInfo* CreateErrorRecord(uint32_t code, const CSErrorInfoRef& cause, const CString& text);
// Makes the head of the current error have `code`: pushes an empty-text
// record for it unless the head already has it; code 0 empties the current
// error. Returns the resulting chain.
CSErrorInfoRef MakeErrorInfo(uint32_t code);

// Records a failure and returns `code`. A lower-level status as
// `causeCode` keeps its chain as the cause; cause code 0 starts afresh.
[[nodiscard]] uint32_t ReportError(uint32_t code, uint32_t causeCode = 0, const CString& text = CString());
// ReportError with the description of the thread's COM error object as the
// detail, after `text` and " :" when a text is given.
[[nodiscard]] uint32_t ReportComError(uint32_t code, uint32_t causeCode = 0, const CString& text = CString());
// Shows one message box per record of MakeErrorInfo(code), head first,
// then empties the current error; returns 0.
uint32_t ShowError(uint32_t code, HWND owner = nullptr);

// Throw the framework exception that matches the chain; nothing for an
// empty one.
void ThrowCurrentError();
void ThrowErrorCode(uint32_t code);
void ThrowErrorRecord(const CSErrorInfoRef& chain);

// The chain a caught framework exception stands for; empty for null and
// for exceptions that are no failure (a user's cancel). The exception is
// not deleted.
CSErrorInfoRef ErrorRecordFromException(const CException* exception);
// Makes ErrorRecordFromException's chain current and returns its code, 0
// when there is none. The pointer form takes null for no exception.
[[nodiscard]] uint32_t ErrorCodeFromException(const CException& exception);
[[nodiscard]] uint32_t ErrorCodeFromException(const CException* exception);

// 0 for S_OK, 14594 for the out-of-memory results, 14596 for the rest.
[[nodiscard]] uint32_t StatusFromOleResult(HRESULT result);

// The code and shown text of the first record, from the head, that has a
// shown text; else the root cause's code and an empty text; 0 for an
// empty chain.
[[nodiscard]] uint32_t GetErrorMessage(const CSErrorInfoRef& chain, CString& text);
// The message an automation caller is given: the records from the root
// cause outwards, the first with a shown text giving the text and its code;
// when none has one, an empty text and the head's own code; 0 for an empty
// chain.
[[nodiscard]] uint32_t GetErrorChainMessage(const CSErrorInfoRef& chain, CString& text);
// The root cause's code, 0 for an empty chain.
[[nodiscard]] uint32_t GetRootCauseCode(const CSErrorInfoRef& chain);
// The root cause's shown text, empty for an empty chain.
void GetRootCauseMessage(const CSErrorInfoRef& chain, CString& text);

// The text shown for a record of `code` with `detail`: the code's string
// with the detail as %1s, plus a "Details:" line when the string does not
// already hold the detail. Empty when the code has no string.
CString FormatErrorMessage(uint32_t code, const CString& detail);

// Installs a COM error object (`iid`, `text`, the component's name, string
// 21207, as source; the application's name when the string is missing) for
// the thread and returns the automation failure 0x80040000 | (code +
// 0x200); the creation's failure when none can be made.
HRESULT SetComErrorInfo(REFIID iid, uint32_t code, const CString& text);

// The process-wide record of 14593, 14594, 14595, 14596, 14597 or 14664,
// which is never deleted; null for any other code.
CSErrorInfo* StaticErrorRecord(uint32_t code);

// The allocation of new records, a seam for out-of-memory tests: returns
// the new record, or null when memory runs out. Null restores the default.
// Returns the previous allocator.
using ErrorRecordAllocator = CSErrorInfo* (*)(uint32_t code, CSErrorInfo* cause, const CString& text);
ErrorRecordAllocator SetErrorRecordAllocator(ErrorRecordAllocator allocator);
