#pragma once
// Sharing between the opens of one file, in this process and others. Each
// open states what it reads or writes and what it denies with shared
// open-file-description locks on bytes far past any data (the locks are
// advisory, so they never stand in the way of reading or writing), then
// looks for the others' conflicting locks. Taking before looking means two
// opens racing each other may both fail, never both succeed. Locks belong
// to the open file description, so two opens in one process meet as two
// processes do.
// Only one open at a time may write: the opens of a file do not share
// their free sectors, so a second writer would overwrite the first.
#include "platform/base/HResult.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

namespace cfb {

// The first byte that region locks of callers may not reach.
constexpr uint64_t ShareLockBase = 0x7FFFFFFFFFFFFF00ull;

// Takes the locks of `mode` (its access and STGM_SHARE_* bits) on the open
// file `descriptor`; STG_E_SHAREVIOLATION when another open conflicts.
// Where the file system keeps no such locks, sharing is not enforced.
[[nodiscard]] HRESULT AcquireShareMode(int descriptor, DWORD mode);

} // namespace cfb
