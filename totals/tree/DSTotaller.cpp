#include "totals/tree/DSTotaller.h"

#include "foundation/errors/StatusCodes.h"
#include "totals/tree/DSTotallerInfo.h"

#include <new>

DSTotaller::DSTotaller(DSTotallerInfo* info, bool sequential)
    : m_info(info), m_sequential(sequential), m_closesEarly(sequential && !info->needsGroupSort())
{
    m_info->addRef();
    m_groupCounts[0] = 1;
}

DSTotaller::~DSTotaller()
{
    m_root.reset();
    m_info->release();
}

uint32_t DSTotaller::create(DSTotallerInfo* info, bool sequential, std::unique_ptr<DSTotaller>& made)
{
    made.reset();
    if (!info)
        return Status::NotSupported;
    std::unique_ptr<DSTotaller> totaller(new (std::nothrow) DSTotaller(info, sequential));
    if (!totaller)
        return Status::MemoryFull;
    totaller->m_root.reset(new (std::nothrow) DSReportSubtotaller(*totaller));
    if (!totaller->m_root)
        return Status::MemoryFull;
    if (const uint32_t status = totaller->m_root->initialize())
        return status;
    made = std::move(totaller);
    return Status::Ok;
}

uint32_t DSTotaller::accumulateRecord(DSRecord& record)
{
    if (m_finished)
        return Status::NotSupported;
    return m_root->accumulateRecord(record);
}

uint32_t DSTotaller::finishPass()
{
    if (m_finished)
        return Status::Ok;
    // Groups that closed as the next began leave only the last open
    // chain; the others close as they are numbered.
    if (m_closesEarly)
        if (const uint32_t status = m_root->closeOpenGroups())
            return status;
    uint32_t next = 0;
    if (const uint32_t status = m_root->assignRecordRanges(next))
        return status;
    next = 0;
    if (const uint32_t status = m_root->assignPositions(next))
        return status;
    m_finished = true;
    return Status::Ok;
}

uint32_t DSTotaller::findGroup(const DSGroupPath& path, DSSubtotaller*& group) const
{
    group = nullptr;
    if (!path.isValid())
        return Status::NotSupported;
    DSSubtotaller* at = m_root.get();
    for (uint16_t i = 0; i < path.depth; ++i) {
        DSSubgroupNode* node = at->getSubgroupNode();
        at = node ? node->getChild(path.indices[i]) : nullptr;
        if (!at)
            return Status::NotSupported;
    }
    group = at;
    return Status::Ok;
}

uint32_t DSTotaller::locateRecord(uint32_t position, uint32_t& number, DSRecordLocation& state) const
{
    state = DSRecordLocation{};
    if (!m_finished)
        return Status::NotSupported;
    return m_root->locateRecord(position, number, state);
}
