#pragma once
// The status that a result of a stream or storage operation stands for.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <span>

struct StorageResultStatus {
    HRESULT result;
    uint32_t status;
};

// The results that have a status of their own; every other failure is
// 14530 "Dos error.".
std::span<const StorageResultStatus> StorageResultStatusTable();

// 0 for S_OK and STG_S_CONVERTED, the table's status for the results it
// lists, 14530 for anything else. Nothing is reported.
[[nodiscard]] uint32_t StatusFromStorageResult(HRESULT result);
