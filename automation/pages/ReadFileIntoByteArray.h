#pragma once
// A rendered file handed to a host: its whole content as a one-dimensional
// byte array.
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

// Reads the file at `path` into a new VT_ARRAY | VT_UI1 array in `*result`
// (overwritten, not cleared). E_OUTOFMEMORY when the array cannot be had
// or the file is larger than MaxRenderedFileBytes; the file error's status
// as automation error info when it cannot be opened or read.
HRESULT ReadFileIntoByteArray(const CString& path, VARIANT* result);

// The largest file handed over whole: a byte array counts its elements in
// 32 bits, and nothing rendered comes near this.
constexpr uint64_t MaxRenderedFileBytes = uint64_t{1} << 30;
