#pragma once
// The system's message texts for result codes, as FormatMessage gives them
// from the system's own table (language neutral, the system's default
// sublanguage).
#include "platform/base/HResult.h"

#include <cstddef>
#include <string>

// The system's text for `result`, cut to `limit` characters; empty for a
// code the system has no text for.
std::u16string SystemMessageText(HRESULT result, size_t limit = 256);
