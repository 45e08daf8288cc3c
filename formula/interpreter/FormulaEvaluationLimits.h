#pragma once
// How far an evaluation may go. A report file holds formula texts that a
// hostile author writes: `option loop 4294967295` around an endless loop
// would run for hours, so the limit a formula may set is held to the one
// in force here, past which the loop stops with 29352. The default, ten
// times the evaluation's own, keeps a tight endless loop to a fraction of a
// second in a release build; a host or a test may change it.
#include <cstdint>

struct FormulaEvaluationLimits {
    // The highest loop limit `option loop` sets; a formula asking for more
    // gets this. An evaluation that sets none keeps FLEvaluator's default.
    uint32_t maxLoopLimit = 1000000;
};

// The limits in force, for the whole process.
const FormulaEvaluationLimits& GetFormulaEvaluationLimits();
// Replaces the limits in force and returns the previous ones.
FormulaEvaluationLimits SetFormulaEvaluationLimits(const FormulaEvaluationLimits& limits);
