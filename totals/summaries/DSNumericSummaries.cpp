/*
 * Keeps running counts and sums, or one extreme, from which each statistic is worked out only when
 * it is asked for. Adding a record and merging another summary update the same few numbers, so a
 * total over groups comes from their sums and not from their results. Records with a null input
 * are skipped. Field values are held in hundredths, which is why products of two of them are
 * scaled back by 100 in the variances and the covariance.
 */
#include "totals/summaries/DSNumericSummaries.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <cmath>

namespace {

double firstNumber(const DSSummaryInfo& info, const void* value)
{
    return ValueToNumber(info.getSummarizedType(), value);
}

// The second field has a type of its own, so its values must not be read with the summarized
// field's type.
double secondNumber(const DSSummaryInfo& info, const void* value)
{
    return ValueToNumber(info.getSecondType(), value);
}

} // namespace

// ---- one number ----

uint32_t DSSingleNumberSummary::getResult(const DSSummaryInfo&, void*& result, bool& isZero)
{
    // The parameter named result hides the method, hence the call through this.
    return numericResult(isEmpty(), this->result(), result, isZero);
}

int32_t DSSingleNumberSummary::compare(const DSSummary& other, const DSSummaryInfo&) const
{
    const auto& number = static_cast<const DSSingleNumberSummary&>(other);
    return compareNumbers(isEmpty(), result(), number.isEmpty(), number.result());
}

uint32_t DSSingleNumberSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    return numericResultValue(info, isEmpty(), result(), value);
}

// ---- average ----

uint32_t DSAverageSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    if (!value)
        return Status::Ok;
    ++m_count;
    m_sum += firstNumber(info, value);
    return Status::Ok;
}

uint32_t DSAverageSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    // The cast is unchecked: the caller must pass a summary of the same class. Sums are merged,
    // not averages: one record of 100 and three that sum to 900 give 1000 / 4 = 250, not the mean
    // 200 of the two averages.
    const auto& average = static_cast<const DSAverageSummary&>(other);
    m_count += average.m_count;
    m_sum += average.m_sum;
    return Status::Ok;
}

double DSAverageSummary::result() const
{
    // Without records the result is 0 and isEmpty tells it from a true average of 0.
    return m_count ? m_sum / m_count : 0.0;
}

void DSAverageSummary::reset()
{
    m_count = 0;
    m_sum = 0.0;
}

// ---- variance and standard deviation ----

uint32_t DSVarianceSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    if (!value)
        return Status::Ok;
    const double x = firstNumber(info, value);
    ++m_count;
    m_sum += x;
    m_sumOfSquares += x * x;
    return Status::Ok;
}

uint32_t DSVarianceSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    const auto& variance = static_cast<const DSVarianceSummary&>(other);
    m_count += variance.m_count;
    m_sum += variance.m_sum;
    m_sumOfSquares += variance.m_sumOfSquares;
    return Status::Ok;
}

double DSVarianceSummary::variance(const DSSummaryInfo& info) const
{
    const bool sample = info.getOperation() == DSSummaryOperation::SampleVariance ||
        info.getOperation() == DSSummaryOperation::SampleStdDev;
    // As a double, n keeps n * (n - 1) out of 32-bit arithmetic, where 100000 records would
    // already overflow.
    const double n = m_count;
    // Both cases would divide by zero. A sample of one value still counts as not empty, so it
    // gives 0 rather than no result.
    if (m_count == 0 || (sample && m_count == 1))
        return 0.0;
    const double divisor = sample ? n * (n - 1) : n * n;
    // For 1 and 3, held as 100 and 300, n is 2, the sum 400 and the sum of squares 100000: 2000 -
    // 1600 = 400, divided by 2 for a sample gives 200 (2.00), divided by 4 for a population gives
    // 100 (1.00).
    return std::fabs((n * m_sumOfSquares / 100.0 - m_sum * m_sum / 100.0) / divisor);
}

uint32_t DSVarianceSummary::getResult(const DSSummaryInfo& info, void*& result, bool& isZero)
{
    return numericResult(isEmpty(), this->result(info), result, isZero);
}

int32_t DSVarianceSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    const auto& variance = static_cast<const DSVarianceSummary&>(other);
    // Comparing the variances spares a standard deviation its square root; the root rises with its
    // argument, so the order is the same.
    return compareNumbers(isEmpty(), this->variance(info), variance.isEmpty(), variance.variance(info));
}

void DSVarianceSummary::reset()
{
    m_count = 0;
    m_sum = 0.0;
    m_sumOfSquares = 0.0;
}

uint32_t DSVarianceSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    return numericResultValue(info, isEmpty(), result(info), value);
}

double DSStdDevSummary::result(const DSSummaryInfo& info) const
{
    // The root of hundredths is in tenths, so times 10 restores hundredths: a variance of 400
    // (4.00) gives 20 * 10 = 200 (2.00). The variance is an absolute value, so rounding cannot put
    // a negative number under the root.
    return std::sqrt(variance(info)) * 10.0;
}

// ---- numeric maximum and minimum ----

void DSNumericMaxMinSummary::fold(const DSSummaryInfo& info, double x)
{
    // Every comparison with NaN is false, so a NaN taken as the first value would stay the extreme
    // for good.
    if (std::isnan(x))
        return;
    const bool larger = info.getOperation() == DSSummaryOperation::Maximum;
    if (!m_hasValue || (larger ? x > m_extreme : x < m_extreme)) {
        m_extreme = x;
        m_hasValue = true;
    }
}

uint32_t DSNumericMaxMinSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool fromOverride)
{
    if (!value)
        return Status::Ok;
    // A value read through the override is a summary's result: a number.
    fold(info, ValueToNumber(fromOverride ? DSValueType::Number : info.getSummarizedType(), value));
    return Status::Ok;
}

uint32_t DSNumericMaxMinSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    const auto& extreme = static_cast<const DSNumericMaxMinSummary&>(other);
    // An empty summary holds 0.0 as its extreme; folded in, it would turn a maximum of -5 into 0.
    if (extreme.m_hasValue)
        fold(info, extreme.m_extreme);
    return Status::Ok;
}

uint32_t DSNumericMaxMinSummary::getResult(const DSSummaryInfo&, void*& result, bool& isZero)
{
    return numericResult(isEmpty(), m_extreme, result, isZero);
}

int32_t DSNumericMaxMinSummary::compare(const DSSummary& other, const DSSummaryInfo&) const
{
    const auto& extreme = static_cast<const DSNumericMaxMinSummary&>(other);
    // The operation plays no part here: two minimums are ordered by their numbers just as two
    // maximums are.
    return compareNumbers(isEmpty(), m_extreme, extreme.isEmpty(), extreme.m_extreme);
}

void DSNumericMaxMinSummary::reset()
{
    m_extreme = 0.0;
    m_hasValue = false;
}

uint32_t DSNumericMaxMinSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    return numericResultValue(info, isEmpty(), m_extreme, value);
}

// ---- correlation ----

uint32_t DSCorrelationSummary::addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool)
{
    // A record counts only when both values are present, so the one count serves the sums of both
    // fields.
    if (!value || !secondValue)
        return Status::Ok;
    const double x = firstNumber(info, value);
    const double y = secondNumber(info, secondValue);
    ++m_count;
    m_sumX += x;
    m_sumXX += x * x;
    m_sumY += y;
    m_sumYY += y * y;
    m_sumXY += x * y;
    return Status::Ok;
}

uint32_t DSCorrelationSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    const auto& correlation = static_cast<const DSCorrelationSummary&>(other);
    m_count += correlation.m_count;
    m_sumX += correlation.m_sumX;
    m_sumXX += correlation.m_sumXX;
    m_sumY += correlation.m_sumY;
    m_sumYY += correlation.m_sumYY;
    m_sumXY += correlation.m_sumXY;
    return Status::Ok;
}

double DSCorrelationSummary::result() const
{
    if (m_count == 0)
        return 0.0;
    const double n = m_count;
    // For the pairs (1, 2), (2, 4), (3, 6), sxx is 14 - 36 / 3 = 2 and syy is 56 - 144 / 3 = 8, so
    // s is 4; the cross term 28 - 6 * 12 / 3 is also 4, and the result is 100.
    const double sxx = m_sumXX - m_sumX * m_sumX / n;
    const double syy = m_sumYY - m_sumY * m_sumY / n;
    // Rounding can leave a tiny negative sum of squares for a nearly constant field; without fabs
    // the root would be NaN.
    const double s = std::sqrt(std::fabs(sxx * syy));
    if (s != 0.0)
        return 100.0 * (m_sumXY - m_sumX * m_sumY / n) / s;
    return sxx == 0.0 && syy == 0.0 ? 100.0 : 0.0;
}

void DSCorrelationSummary::reset()
{
    m_count = 0;
    m_sumX = m_sumXX = m_sumY = m_sumYY = m_sumXY = 0.0;
}

// ---- covariance ----

uint32_t DSCovarianceSummary::addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool)
{
    if (!value || !secondValue)
        return Status::Ok;
    const double x = firstNumber(info, value);
    const double y = secondNumber(info, secondValue);
    ++m_count;
    m_sumX += x;
    m_sumY += y;
    m_sumXY += x * y;
    return Status::Ok;
}

uint32_t DSCovarianceSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    const auto& covariance = static_cast<const DSCovarianceSummary&>(other);
    m_count += covariance.m_count;
    m_sumX += covariance.m_sumX;
    m_sumY += covariance.m_sumY;
    m_sumXY += covariance.m_sumXY;
    return Status::Ok;
}

double DSCovarianceSummary::result() const
{
    if (m_count == 0)
        return 0.0;
    const double n = m_count;
    // For x of 100 and 300 with y of 200 and 600, the sum of products is 200000: (200000 - 800 *
    // 400 / 2) / 2 / 100 = 200, that is 2.00.
    return (m_sumXY - m_sumY * m_sumX / n) / n / 100.0;
}

void DSCovarianceSummary::reset()
{
    m_count = 0;
    m_sumX = m_sumY = m_sumXY = 0.0;
}

// ---- weighted average ----

uint32_t DSWeightedAvgSummary::addValue(const DSSummaryInfo& info, const void* value, const void* secondValue, bool)
{
    if (!value || !secondValue)
        return Status::Ok;
    const double x = firstNumber(info, value);
    const double w = secondNumber(info, secondValue);
    m_sumOfWeights += w;
    m_sumOfWeightedValues += w * x;
    return Status::Ok;
}

uint32_t DSWeightedAvgSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    const auto& weighted = static_cast<const DSWeightedAvgSummary&>(other);
    m_sumOfWeights += weighted.m_sumOfWeights;
    m_sumOfWeightedValues += weighted.m_sumOfWeightedValues;
    return Status::Ok;
}

double DSWeightedAvgSummary::result() const
{
    // The scale of the weights cancels out: 100 with weight 100 and 400 with weight 200 give 90000
    // / 300 = 300, still in hundredths. A zero sum of weights gives 0 here and also makes the
    // summary empty.
    return m_sumOfWeights != 0.0 ? m_sumOfWeightedValues / m_sumOfWeights : 0.0;
}

void DSWeightedAvgSummary::reset()
{
    m_sumOfWeights = 0.0;
    m_sumOfWeightedValues = 0.0;
}
