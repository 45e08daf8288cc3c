#pragma once
// The statuses the repository client answers with besides the mapped
// results of the repository component.
#include "foundation/errors/StatusCodes.h"

#include <cstdint>

namespace RepositoryStatus {
// The repository refused an operation on a function's object, or the
// function is not indexed.
constexpr uint32_t FunctionRefused = 14598;
// No repository could be reached for a refresh (also the mapped status of
// a refused handle request).
constexpr uint32_t Unreachable = 31939;
} // namespace RepositoryStatus
