/*
 * Keeps a private copy of the largest or smallest value seen so far and replaces it only when a
 * new one ranks strictly higher. Adding a record's value and merging another summary both go
 * through fold, and order turns a minimum into a maximum by swapping the comparison, so fold needs
 * one test for both. Results are made from the copy, which this object frees.
 */
#include "totals/summaries/DSNonNumericMaxMinSummary.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"

DSNonNumericMaxMinSummary::~DSNonNumericMaxMinSummary()
{
    FreeValueBuffer(m_extreme);
}

int32_t DSNonNumericMaxMinSummary::order(const DSSummaryInfo& info, const void* a, const void* b)
{
    const int32_t type = info.getSummarizedType();
    const int32_t condition = type == DSValueType::DateTime ? 8 : 0;
    const int32_t swap = info.getOperation() == DSSummaryOperation::Minimum ? 1 : 0;
    return CompareDataValues(a, b, type, condition, swap, info.getCompareRoutine(), info.getCompareContext());
}

uint32_t DSNonNumericMaxMinSummary::fold(const DSSummaryInfo& info, const void* value)
{
    // A null value, also what an empty summary hands over in a merge, changes nothing, and of
    // equal values the first stays. For a minimum holding 5, a 3 compares swapped as 3 against 5,
    // gives a negative order and replaces it.
    if (!value || (m_extreme && order(info, m_extreme, value) >= 0))
        return Status::Ok;
    void* copy = nullptr;
    if (const uint32_t status = CopyFieldValueBuffer(copy, value, info.getSummarizedField()))
        return status;
    if (!copy)
        return ReportError(Status::MemoryFull);
    // The old extreme is freed only once the copy exists, so a failed copy leaves the summary as
    // it was.
    FreeValueBuffer(m_extreme);
    m_extreme = copy;
    return Status::Ok;
}

uint32_t DSNonNumericMaxMinSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    return fold(info, value);
}

uint32_t DSNonNumericMaxMinSummary::merge(const DSSummary& other, const DSSummaryInfo& info)
{
    return fold(info, static_cast<const DSNonNumericMaxMinSummary&>(other).m_extreme);
}

uint32_t DSNonNumericMaxMinSummary::getResult(const DSSummaryInfo& info, void*& result, bool& isZero)
{
    result = nullptr;
    isZero = false;
    if (!m_extreme)
        return Status::Ok;
    return CopyFieldValueBuffer(result, m_extreme, info.getSummarizedField());
}

int32_t DSNonNumericMaxMinSummary::compare(const DSSummary& other, const DSSummaryInfo& info) const
{
    const auto& extreme = static_cast<const DSNonNumericMaxMinSummary&>(other);
    // An empty summary orders before one with a value, for minimum and maximum alike.
    if (isEmpty() || extreme.isEmpty())
        return isEmpty() == extreme.isEmpty() ? 0 : (isEmpty() ? -1 : 1);
    return order(info, m_extreme, extreme.m_extreme);
}

void DSNonNumericMaxMinSummary::reset()
{
    FreeValueBuffer(m_extreme);
    m_extreme = nullptr;
}

uint32_t DSNonNumericMaxMinSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    return MakeSummaryResultValue(info, m_extreme, value);
}
