#pragma once
// The run-time dispatch of built-in functions: one switch on the function
// id of a call instruction, calling the family's FLBuiltInFunction through
// the call view. Ids the compiler resolves itself (evaluation-time
// markers, Previous and Next, the null tests, lmPi, MakeArray, the summary
// operations, named constants, special fields) and ids outside the table
// are 29331 "Error in formula code.  Please contact Pellaris.".
#include "formula/functions/FLFunctionCall.h"

#include <cstdint>
#include <span>

class FLRandomNumberGenerator;

// IIf's id: the run loop makes its choice without a call frame.
constexpr uint16_t IIfFunctionId = 83;
class FLUserFunctionManager;

// What some functions need of the evaluator beyond their arguments.
struct FLCallEnvironment {
    // The evaluator's generator, for Rnd.
    FLRandomNumberGenerator* random = nullptr;
    // Set to 1 by a function that ends the formula with a null result.
    uint16_t* stopFlag = nullptr;
    // For a call of a user-library function: the report's manager (none
    // when the report has no engines) and the function's index in it.
    FLUserFunctionManager* userFunctions = nullptr;
    uint16_t userFunctionIndex = 0;
};

// The family implementation of `id`; none for an id outside the families
// (Rnd and library functions, which need the environment, included).
FLBuiltInFunction FindBuiltInFunction(uint16_t id);
// What FindBuiltInFunction reads: the family implementations by id, up to
// the last family id. Built on the first use and kept, so that a caller
// can keep it and look a function up without a call.
std::span<const FLBuiltInFunction> GetBuiltInFunctionTable();

// 1 with the call's result set (or the stop flag set), 0 with one error
// raised and the arguments left as they were.
uint16_t CallBuiltInFunction(FLFunctionCall& call, FLCallEnvironment& environment);

