#pragma once
// What an automation rendering hands over, a VARIANT holding a byte array,
// written to a file the user named.
#include "platform/com/Variant.h"

#include <string>

// The bytes of `bytes` (VT_ARRAY | VT_UI1) written beside `out`, which
// takes them only when the write is whole; false after the failure was
// reported.
bool WriteByteArrayFile(const std::string& out, const VARIANT& bytes);
