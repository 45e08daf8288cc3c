#pragma once
// Engine results into status codes: the one table that maps them, and the
// report of a failure with the engine's own words as its detail.
#include "platform/base/HResult.h"

#include <cstdint>

// 0 for a result that is no failure; otherwise the status code of the
// engine or COM failure (31809 "Unknown Query Engine Error" for every
// failure the table does not know). No side effect.
[[nodiscard]] uint32_t QEResultToStatus(HRESULT result);
// 0 for a result that is no failure; otherwise QEResultToStatus of it, made
// the current error with the description of the thread's COM error object
// as detail.
[[nodiscard]] uint32_t ReportQEFailure(HRESULT result);
