#pragma once
// Runs an operation of the framework classes, which throw, where the engine
// wants a status: 0, or the status of the framework exception it threw. An
// allocation failure of the standard library counts as the framework's
// memory exception.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"

#include <cstdint>
#include <new>

template <typename Operation> [[nodiscard]] uint32_t RunCatchingFrameworkExceptions(Operation&& operation)
{
    try {
        operation();
        return Status::Ok;
    } catch (const CException& exception) {
        return ErrorCodeFromException(exception);
    } catch (const std::bad_alloc&) {
        return ErrorCodeFromException(CMemoryException());
    }
}
