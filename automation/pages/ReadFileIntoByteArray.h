#pragma once
// A rendered file handed to a host: its whole content as a one-dimensional
// byte array, or as bytes for the page engine's translators.
#include "platform/com/Variant.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

// The largest file read whole: a byte array counts its elements in 32 bits,
// and nothing rendered comes near this.
constexpr uint64_t MaxRenderedFileBytes = uint64_t{1} << 30;

// The whole file at `path` into `bytes`; a status: the file error's when it
// cannot be opened or read, 14594 when it is larger than `maxBytes` or the
// bytes cannot be had, 14543 when it ends before the length it had.
[[nodiscard]] uint32_t ReadWholeFile(const CString& path, std::vector<uint8_t>& bytes,
    uint64_t maxBytes = MaxRenderedFileBytes);

// Reads the file at `path` into a new VT_ARRAY | VT_UI1 array in `*result`
// (overwritten, not cleared). E_OUTOFMEMORY when the array cannot be had
// or the file is too large; a file failure as automation error info.
HRESULT ReadFileIntoByteArray(const CString& path, VARIANT* result);
