#pragma once
// Wraps a built-in function in the checks every call gets: an argument
// count outside what the function takes is 29331 (the compiler never
// writes such a call, damaged byte code may), and memory running out
// while the function builds texts or arrays becomes the formula error
// "Memory full." instead of an exception leaving the interpreter.
#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLFunctionCall.h"
#include "formula/functions/FLFunctionTable.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CException.h"

#include <cstddef>
#include <cstdint>
#include <new>

// As many arguments as a call can have.
constexpr uint16_t FLAnyArgumentCount = 0xFFFF;

template <FLBuiltInFunction Function, uint16_t Least, uint16_t Most = Least>
uint16_t GuardedFunction(FLFunctionCall& call)
{
    if (call.getArgumentCount() < Least || call.getArgumentCount() > Most)
        return call.raiseError(FormulaError::BadFormulaCode);
    try {
        return Function(call);
    } catch (const std::bad_alloc&) {
        return call.raiseError(Status::MemoryFull);
    } catch (const CMemoryException&) {
        return call.raiseError(Status::MemoryFull);
    }
}
