#pragma once
// How the application object turns an engine status into the host's
// result, and which load failures it reports as a damaged report file.
#include "platform/base/Guid.h"

#include <cstdint>

// 14594 gives E_OUTOFMEMORY and 14593 E_NOTIMPL, both without error
// information. Any other status sets error information with `iid`, the
// message of the innermost record of the status's chain and the library's
// name as source, and gives 0x80040000 | (that record's code + 0x200).
HRESULT SetApplicationErrorFromStatus(REFIID iid, uint32_t status);

// The load-failure rule: when the innermost code of the chain reported for
// `status` lies from 14544 to 14560 or above 14563, a new 14563 "Invalid
// TLV record." is reported and returned; the file errors up to 14543 and
// 14561 to 14563 keep `status`.
[[nodiscard]] uint32_t ApplyLoadFailureRule(uint32_t status);
