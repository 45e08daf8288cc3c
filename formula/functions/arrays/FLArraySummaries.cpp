/*
 * Reduces an array of amounts to one figure: a sum, a mean or a measure of spread. All elements
 * are first read into a vector of true values, then the function id selects the calculation, and
 * the result is scaled back to hundredths. Both deviations and variances come from VarianceOf, so
 * they share its rounding correction.
 */
#include "formula/functions/arrays/FLArraySummaries.h"

#include "formula/errors/FormulaErrorIds.h"
#include "formula/functions/FLMathStringIds.h"
#include "formula/functions/math/FLNumericResult.h"
#include "foundation/errors/StatusCodes.h"

#include <cmath>
#include <vector>

namespace {

bool isPopulationSummary(uint16_t id)
{
    return id == MathStringFunctionId::PopulationStdDev || id == MathStringFunctionId::PopulationVariance;
}

} // namespace

// For 1, 2, 3, 4 the mean is 2.5 and the squares add up to 5, giving 5 / 4 = 1.25 for the
// population and 5 / 3 = 1.67 for the sample.
double VarianceOf(const double* values, size_t n, bool population)
{
    // These sizes would make the divisor below zero.
    if (n == 0 || (!population && n < 2))
        return 0;
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += values[i];
    const double mean = sum / static_cast<double>(n);
    double squares = 0;
    double deviations = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = values[i] - mean;
        squares += d * d;
        deviations += d;
    }
    // The deviations add up to the error of the computed mean; taking it
    // out makes the result as exact as the data allows.
    squares -= deviations * deviations / static_cast<double>(n);
    const double v = squares / static_cast<double>(population ? n : n - 1);
    // A NaN fails the test too and becomes 0, so the square root taken by the caller gets no
    // negative or NaN input.
    return v > 0 ? v : 0;
}

uint16_t ArraySummaryFunction(FLFunctionCall& call)
{
    const FLEvalValue& array = call.argument(1);
    if (array.kind != FLEvalKind::Array)
        return call.raiseError(FormulaError::BadFormulaCode);
    std::vector<double> values(array.count);
    for (uint16_t i = 0; i < array.count; ++i) {
        if (!array.elements[i])
            return call.raiseError(FormulaError::BadFormulaCode);
        double amount = 0;
        if (call.getPool().readNumber(*array.elements[i], amount) != Status::Ok)
            return 0;
        // Amounts are in hundredths. Squaring them unscaled would make a variance 10000 times too
        // large.
        values[i] = amount / 100;
    }
    const uint16_t id = call.getFunctionId();
    // The loop above has ruled out null elements, so the first one can be read here.
    const uint32_t kind = array.count > 0 ? array.elements[0]->kind : array.elementKind;
    const size_t n = values.size();
    // Sum comes before the size check because an empty array has a valid sum of 0.
    if (id == MathStringFunctionId::Sum) {
        double sum = 0;
        for (double x : values)
            sum += x;
        return ReturnAmountOfKind(call, kind, sum * 100);
    }
    const bool population = isPopulationSummary(id);
    // The text names the size to be exceeded: an empty array gives "0" for Average and the
    // population forms, while the sample forms give "1" for no elements or one.
    if (n == 0 || (n == 1 && !population && id != MathStringFunctionId::Average))
        return call.raiseError(MathStringError::ArrayTooSmall, n == 0 && (population || id == MathStringFunctionId::Average) ? u"0" : u"1");
    switch (id) {
    case MathStringFunctionId::Average: {
        double sum = 0;
        for (double x : values)
            sum += x;
        return ReturnAmountOfKind(call, kind, sum / static_cast<double>(n) * 100);
    }
    case MathStringFunctionId::StdDev:
    case MathStringFunctionId::PopulationStdDev:
        return ReturnAmountOfKind(call, kind, std::sqrt(VarianceOf(values.data(), n, population)) * 100);
    case MathStringFunctionId::Variance:
    case MathStringFunctionId::PopulationVariance:
        // A variance is in squared units, so it is a plain number even for currency.
        return call.returnNumber(VarianceOf(values.data(), n, population) * 100);
    default:
        return call.raiseError(FormulaError::BadFormulaCode);
    }
}
