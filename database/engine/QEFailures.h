#pragma once
// Failing results of outside components into status codes: the one table
// that maps them, and the report that carries the component's own words
// (its COM error object, or the engine's collection of error records) onto
// the calling thread's error chain. Every caller of the engine and of the
// other components the database layer drives goes through here: on a
// failing result it returns GetErrorInfoText of it as its status code.
#include "platform/base/HResult.h"

#include <cstdint>

class ComException;

// The longest engine text put on the error chain, in UTF-16 units; a longer
// one is cut. The engine is an outside component: its texts are bounded.
constexpr uint32_t MaxEngineErrorTextLength = 4096;
// The most records of the engine's error collection that are reported; the
// rest are left out.
constexpr int32_t MaxEngineErrorRecords = 64;

// 0 for a result that is no failure (0 or positive); otherwise the status
// code the table gives, 31809 "Unknown Query Engine Error" for every failure
// it does not list. No side effect.
[[nodiscard]] uint32_t StatusFromHResult(HRESULT result);

// 0, and nothing reported, for a result that is no failure. Otherwise
// StatusFromHResult of it, reported on the thread's error chain with the
// text the component left in the thread's COM error object (which is taken
// and so cleared):
// - with the engine's error collection, one record per collected error, in
//   the collection's order, each with the previous one as its cause; a
//   collected 31809 with a text becomes 31810 (and so does the returned
//   code when it is 31809), a 31810 without one 31809 (likewise);
// - else the object's "source: description" (the description alone without
//   a source, an empty detail without a description);
// - without an error object an empty detail, and 31810 becomes 31809, as
//   there is no engine text to show.
// Never 0 for a failing result.
[[nodiscard]] uint32_t GetErrorInfoText(HRESULT result);

// GetErrorInfoText of the result a caught COM exception carries.
[[nodiscard]] uint32_t ReportComException(const ComException& exception);
