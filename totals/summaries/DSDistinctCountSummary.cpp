/*
 * Counts the different values of a field by keeping one object per value in a list and reporting
 * the list's size. Values arrive through addValue, which turns them into DSDistinctValue objects,
 * or through merge, which can share another summary's list instead of copying it. Since a list may
 * be shared, values are inserted only after makeListPrivate. Reading a result stores the count in
 * m_cachedCount, and that cache, not the list, decides isEmpty.
 */
#include "totals/summaries/DSDistinctCountSummary.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSValueLists.h"

#include <new>

DSDistinctCountSummary::~DSDistinctCountSummary()
{
    if (m_list)
        m_list->release();
}

// After success m_list is not null and has no other user, so it may be changed. The old list is
// let go only once the copy is complete, so a failure leaves the summary with the values it had.
uint32_t DSDistinctCountSummary::makeListPrivate()
{
    if (m_list && m_list->getUseCount() <= 1)
        return Status::Ok;
    auto* own = new (std::nothrow) DSUseCountedDistinctValueList;
    if (!own)
        return ReportError(Status::MemoryFull);
    if (m_list && !own->assign(*m_list)) {
        delete own;
        return ReportError(Status::MemoryFull);
    }
    own->addRef();
    if (m_list)
        m_list->release();
    m_list = own;
    return Status::Ok;
}

uint32_t DSDistinctCountSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    return value ? addDistinctValue(value, info) : Status::Ok;
}

uint32_t DSDistinctCountSummary::addDistinctValue(const void* value, const DSSummaryInfo& info)
{
    if (const uint32_t status = makeListPrivate())
        return status;
    DSDistinctValue* made = createDistinctValue(value, info);
    if (!made)
        return ReportError(Status::MemoryFull);
    // A positive result means the list took the value, 0 that an equal one is already there, a
    // negative one that memory ran out. In the last two cases nothing uses the new object, so its
    // release deletes it.
    const int32_t inserted = m_list->insert(made);
    if (inserted <= 0)
        made->release();
    return inserted < 0 ? ReportError(Status::MemoryFull) : Status::Ok;
}

DSDistinctValue* DSDistinctCountSummary::findDistinctValue(const DSDistinctValue& value, int32_t& index) const
{
    index = 0;
    return m_list ? m_list->find(value, index) : nullptr;
}

// The result is the union of the two lists, not the sum of their counts: {1, 2} merged with {2, 3}
// gives 3.
uint32_t DSDistinctCountSummary::merge(const DSSummary& other, const DSSummaryInfo&)
{
    const auto& distinct = static_cast<const DSDistinctCountSummary&>(other);
    if (!distinct.m_list || distinct.m_list->getSize() == 0)
        return Status::Ok;
    if (!m_list || m_list->getSize() == 0) {
        // Nothing of its own yet: the other's list is shared until either
        // changes it.
        if (m_list)
            m_list->release();
        // The list released above was empty and this one is not, so they cannot be the same list.
        m_list = distinct.m_list;
        m_list->addRef();
        return Status::Ok;
    }
    if (const uint32_t status = makeListPrivate())
        return status;
    for (int32_t i = 0; i < distinct.m_list->getSize(); ++i) {
        if (m_list->insert(distinct.m_list->getAt(i)) < 0)
            return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSDistinctCountSummary::getCount() const
{
    return m_list ? static_cast<uint32_t>(m_list->getSize()) : 0;
}

uint32_t DSDistinctCountSummary::getResult(const DSSummaryInfo&, void*& result, bool& isZero)
{
    result = nullptr;
    // The cache is filled before the zero test, so isEmpty turns false for a count of 0 too.
    m_cachedCount = getCount();
    isZero = m_cachedCount == 0;
    if (isZero)
        return Status::Ok;
    if (!AllocateValueBuffer(result, sizeof m_cachedCount, &m_cachedCount))
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

// Leaves the cache alone, so isEmpty does not change after this call.
double DSDistinctCountSummary::getResultAsDouble(bool& isNull) const
{
    const uint32_t count = getCount();
    isNull = count == 0;
    return count;
}

int32_t DSDistinctCountSummary::compare(const DSSummary& other, const DSSummaryInfo&) const
{
    const uint32_t mine = getCount();
    const uint32_t theirs = static_cast<const DSDistinctCountSummary&>(other).getCount();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void DSDistinctCountSummary::reset()
{
    if (m_list)
        m_list->release();
    m_list = nullptr;
    m_cachedCount = NoCount;
}

// Unlike getResult, this hands on a count of 0 as a value.
uint32_t DSDistinctCountSummary::createResultValue(const DSSummaryInfo& info, DSCachedDataValue*& value)
{
    m_cachedCount = getCount();
    return MakeSummaryResultValue(info, &m_cachedCount, value);
}

uint32_t DSNumericDistinctCountSummary::addValue(const DSSummaryInfo& info, const void* value, const void*, bool)
{
    if (!value)
        return Status::Ok;
    // createDistinctValue of this class expects a double, so the field's own type has to be
    // converted before the call.
    const double number = ValueToNumber(info.getSummarizedType(), value);
    return addDistinctValue(&number, info);
}

DSDistinctValue* DSNumericDistinctCountSummary::createDistinctValue(const void* value, const DSSummaryInfo&) const
{
    return DSDistinctValue::create(DSValueType::Number, value, nullptr, 0);
}

DSDistinctValue* DSNonNumericDistinctCountSummary::createDistinctValue(const void* value,
    const DSSummaryInfo& info) const
{
    return DSDistinctValue::create(info.getSummarizedType(), value, info.getCompareRoutine(),
        info.getCompareContext());
}
