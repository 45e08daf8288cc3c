#pragma once
// Sum, Average, StdDev, PopulationStdDev, Variance and PopulationVariance
// of an array of numbers or currency amounts (ids 92 to 97).
//
// The spread is computed from the deviations from the mean (two passes,
// with the rounding error of the mean corrected for) and never comes out
// negative, so values with a large common offset (1e9 plus small
// deviations) keep their variance instead of cancelling it away.
#include "formula/functions/FLFunctionCall.h"

#include <cstddef>

// The sample (n - 1) or population (n) variance of `n` true values.
double VarianceOf(const double* values, size_t n, bool population);

// The id decides which summary the call computes. Sum, Average and the
// standard deviations keep the kind of the first element (the array's
// element kind when it is empty); the variances are numbers. Too few
// elements is "The size of the array must be greater than 0" (1 for the
// sample forms).
uint16_t ArraySummaryFunction(FLFunctionCall& call);
