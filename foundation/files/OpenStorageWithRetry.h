#pragma once
// Opening a compound file the way the engine does: small files that are
// only read are read into memory first, so that the engine never holds
// them open, and opens that meet another process's lock are retried.
#include "platform/storage/interfaces/IStorage.h"

#include <cstdint>

// Files up to this size are read through a memory copy.
constexpr uint64_t StorageMemoryCopyLimit = 0x100000;
// Attempts and the pause between them.
constexpr int StorageOpenAttempts = 10;
constexpr uint32_t StorageRetryPauseMilliseconds = 100;

// Opens `path` with `mode`, at most StorageOpenAttempts times. A mode that
// only reads, without priority storage, exclusions or reserved value, opens
// a memory copy of a file of at most StorageMemoryCopyLimit bytes with
// exclusive read-write access (the copy is freed with the storage). The
// file is read under the share locks of `mode`, so an open that another
// open's denial refuses is refused for the copy too; otherwise, or when that fails, the file itself is
// opened. An access-denied or lock-violation result pauses and tries again;
// any other result is returned.
HRESULT OpenStorageWithRetry(const char16_t* path, IStorage* priority, DWORD mode, SNB exclusions, DWORD reserved,
    IStorage** storage);

// The pause between attempts, a seam for tests; null restores the sleep.
// Returns the previous one.
using StorageRetryPause = void (*)(uint32_t milliseconds);
StorageRetryPause SetStorageRetryPause(StorageRetryPause pause);
