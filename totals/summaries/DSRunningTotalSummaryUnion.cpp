/*
 * Pairs the summaries of the running totals with a second union that holds the divisors of those
 * shown as percentages. initialize builds both from one info list; the divisors must then be
 * accumulated from outside through getBaseUnion. resetSummary clears a total together with its
 * divisor, and getResultValue looks the same field up in both unions to divide one by the other.
 */
#include "totals/summaries/DSRunningTotalSummaryUnion.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/summaries/DSSummary.h"
#include "totals/summaries/DSSummaryInfo.h"

DSRunningTotalSummaryUnion::DSRunningTotalSummaryUnion(const DSRunningTotalSummaryUnion& other)
    : DSSummaryUnion(other), m_base(other.m_base)
{
}

DSRunningTotalSummaryUnion& DSRunningTotalSummaryUnion::operator=(const DSRunningTotalSummaryUnion& other)
{
    DSSummaryUnion::operator=(other);
    m_base = other.m_base;
    return *this;
}

uint32_t DSRunningTotalSummaryUnion::initialize(DSSummaryInfoList* list)
{
    if (const uint32_t status = DSSummaryUnion::initialize(list))
        return status;
    m_base.clear();
    if (!list)
        return Status::Ok;
    DSSummaryInfoList* bases = DSSummaryInfoList::create();
    if (!bases)
        return ReportError(Status::MemoryFull);
    // The list is held for the length of this call, so the release at the end frees it unless
    // another holder took a use.
    bases->addRef();
    uint32_t status = Status::Ok;
    for (uint16_t i = 0; i < list->getSize() && status == Status::Ok; ++i) {
        const DSSummaryInfo* info = list->getAt(i);
        if (!info->isPercentageSummary())
            continue;
        DSSummaryInfo* copy = nullptr;
        status = info->createCopy(copy);
        if (status == Status::Ok && !bases->add(copy)) {
            // An info that no list has taken has no use, so this release deletes it.
            copy->release();
            status = ReportError(Status::MemoryFull);
        }
    }
    if (status == Status::Ok && bases->getSize() > 0)
        status = m_base.initialize(bases);
    bases->release();
    return status;
}

uint32_t DSRunningTotalSummaryUnion::resetSummary(const RDFieldDefinition* summary, bool keepSumStorage)
{
    uint16_t index = 0;
    // Totals not shown as percentages have no entry in the base union, so failing to find one is
    // no error here.
    if (m_base.getInfoList() && m_base.findIndex(summary, index) == Status::Ok) {
        if (const uint32_t status = m_base.resetSummary(summary, keepSumStorage))
            return status;
    }
    return DSSummaryUnion::resetSummary(summary, keepSumStorage);
}

uint32_t DSRunningTotalSummaryUnion::getResultValue(const RDFieldDefinition* summary, DSCachedDataValue*& value)
{
    value = nullptr;
    uint16_t index = 0;
    if (const uint32_t status = findIndex(summary, index))
        return status;
    const DSSummaryInfo& info = *infoAt(index);
    if (!info.isPercentageSummary())
        return DSSummaryUnion::getResultValue(summary, value);
    uint16_t baseIndex = 0;
    if (const uint32_t status = m_base.findIndex(summary, baseIndex))
        return status;
    double base = 0.0;
    bool hasBase = false;
    if (const uint32_t status = m_base.resultNumber(baseIndex, base, hasBase))
        return status;
    if (!hasBase)
        return ReportError(Status::NotSupported);
    if (base == 0.0)
        return Status::Ok;
    double own = 0.0;
    bool hasOwn = false;
    if (const uint32_t status = resultNumber(index, own, hasOwn))
        return status;
    if (!hasOwn)
        return ReportError(Status::NotSupported);
    // Both numbers are in hundredths, so their ratio is plain. One factor of 100 makes it a
    // percent, the other puts it back in hundredths: own 2500 over base 10000 gives 0.25 * 100 *
    // 100 = 2500, which is 25.00 percent.
    const double percentage = own / base * 100.0 * 100.0;
    return MakeSummaryResultValue(info, &percentage, value);
}
