/*
 * Holds what the accumulators have in common: the factory that picks a class from the operation
 * code and the numeric flag, the defaults of the base class, and the shared endings that turn a
 * double into a result. Numeric results leave in two forms, as raw bytes through numericResult or
 * as a cached value through numericResultValue. Both report an empty summary as success with a
 * null result, so callers must test the result as well as the status.
 */
#include "totals/summaries/DSSummary.h"

#include "data/values/DSDataValue.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSDistinctCountSummary.h"
#include "totals/summaries/DSListSummaries.h"
#include "totals/summaries/DSNonNumericMaxMinSummary.h"
#include "totals/summaries/DSNumericSummaries.h"
#include "totals/summaries/DSSummaryInfo.h"

#include <new>

bool DSSummaryOperation::sharesValueList(int32_t operation)
{
    return operation == Median || operation == Percentile || operation == Mode || operation == NthMostFrequent;
}

double DSSummary::getResultAsDouble(bool& isNull) const
{
    isNull = true;
    return 0.0;
}

uint32_t DSSummary::createResultValue(const DSSummaryInfo&, DSCachedDataValue*& value)
{
    value = nullptr;
    return Status::Ok;
}

uint32_t DSSummary::numericResult(bool empty, double r, void*& result, bool& isZero)
{
    result = nullptr;
    isZero = false;
    if (empty)
        return Status::Ok;
    // A NaN is not 0.0 and is kept.
    if (r == 0.0) {
        // Zero is reported by the flag with a null result, which is how a caller tells it from an
        // empty summary; -0.0 compares equal and goes the same way.
        isZero = true;
        return Status::Ok;
    }
    result = NewNumberCopy(r);
    return result ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t DSSummary::numericResultValue(const DSSummaryInfo& info, bool empty, double r, DSCachedDataValue*& value)
{
    value = nullptr;
    // Unlike in numericResult, a zero is wrapped like any other number, so on success a null value
    // means an empty summary.
    return empty ? Status::Ok : MakeSummaryResultValue(info, &r, value);
}

int32_t DSSummary::compareNumbers(bool empty, double r, bool otherEmpty, double otherR)
{
    if (empty || otherEmpty)
        return empty == otherEmpty ? 0 : (empty ? -1 : 1);
    // A NaN is neither smaller nor larger than any number, so it compares as 0 with whatever it is
    // set against.
    return r < otherR ? -1 : (otherR < r ? 1 : 0);
}

uint32_t MakeSummaryResultValue(const DSSummaryInfo& info, const void* bytes, DSCachedDataValue*& value)
{
    value = nullptr;
    if (const uint32_t status = DSCachedDataValue::make(info.getSummaryFieldDefinition(), bytes, value))
        return status;
    value->addRef();
    return Status::Ok;
}

uint32_t createSummary(const DSSummaryInfo& info, DSSummary*& made)
{
    namespace Op = DSSummaryOperation;
    made = nullptr;
    switch (info.getOperation()) {
    case Op::Sum:
    case Op::Count:
        // Bare numbers and counters, kept by the union itself.
        return Status::Ok;
    case Op::Average:
        made = new (std::nothrow) DSAverageSummary;
        break;
    case Op::SampleVariance:
    case Op::PopVariance:
        // One class serves both variances: it is made without being told which, and the info
        // passed with later calls carries the operation.
        made = new (std::nothrow) DSVarianceSummary;
        break;
    case Op::SampleStdDev:
    case Op::PopStdDev:
        made = new (std::nothrow) DSStdDevSummary;
        break;
    case Op::Maximum:
    case Op::Minimum:
        if (info.isNumeric())
            made = new (std::nothrow) DSNumericMaxMinSummary;
        else
            made = new (std::nothrow) DSNonNumericMaxMinSummary;
        break;
    case Op::DistinctCount:
        if (info.isNumeric())
            made = new (std::nothrow) DSNumericDistinctCountSummary;
        else
            made = new (std::nothrow) DSNonNumericDistinctCountSummary;
        break;
    case Op::Correlation:
        made = new (std::nothrow) DSCorrelationSummary;
        break;
    case Op::Covariance:
        made = new (std::nothrow) DSCovarianceSummary;
        break;
    case Op::WeightedAverage:
        made = new (std::nothrow) DSWeightedAvgSummary;
        break;
    case Op::Median:
        made = new (std::nothrow) DSMedianSummary;
        break;
    case Op::Percentile:
        made = new (std::nothrow) DSPercentileSummary;
        break;
    case Op::NthLargest:
    case Op::NthSmallest:
        made = new (std::nothrow) DSNthLargestSmallestSummary;
        break;
    case Op::Mode:
        made = new (std::nothrow) DSModeSummary;
        break;
    case Op::NthMostFrequent:
        made = new (std::nothrow) DSNthMostFrequentSummary;
        break;
    default:
        break;
    }
    // Sum and count have returned already, so a null here is either a failed allocation or a code
    // without a class, and both give the same status.
    return made ? Status::Ok : ReportError(Status::MemoryFull);
}
