/*
 * Holds the state that totallers share and keeps its reference counts balanced: one use of the
 * info from construction to destruction, and one of the current status sink. Drill-down look-ups
 * fall back to null or 0 when there is no entry.
 */
#include "totals/tree/DSTotallerBase.h"

#include "foundation/utilities/CSStatusSink.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

DSTotallerBase::DSTotallerBase(DSTotallerInfo* info, bool sequential, bool closesEarly)
    : m_info(info), m_sequential(sequential), m_closesEarly(closesEarly)
{
    if (m_info)
        m_info->addRef();
}

DSTotallerBase::~DSTotallerBase()
{
    setStatusSink(nullptr);
    if (m_info)
        m_info->release();
}

void DSTotallerBase::setStatusSink(CSStatusSink* sink)
{
    // Setting the held sink again must not release it first, as that could destroy it before the
    // new reference is taken.
    if (sink == m_statusSink)
        return;
    if (m_statusSink)
        m_statusSink->release();
    m_statusSink = sink;
    if (m_statusSink)
        m_statusSink->addRef();
}

const DSSummaryUnion* DSTotallerBase::getDrillDownSummaries(uint16_t level) const
{
    return m_drillDown && level < m_drillDown->summaries.size() ? m_drillDown->summaries[level].get() : nullptr;
}

uint16_t DSTotallerBase::getDrillDownMergeFlag(uint16_t level) const
{
    return m_drillDown && level < m_drillDown->mergeFlags.size() ? m_drillDown->mergeFlags[level] : 0;
}

uint32_t DSTotallerBase::getNodeGroupValue(CString& text, DSCachedDataValue*& value, const DSTotallerNode& node) const
{
    return node.getGroupValueText(text, value);
}
