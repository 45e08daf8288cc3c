#include "totals/spilled/DSSpilledFirstPass.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSFile.h"
#include "foundation/files/FileHelpers.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSTotallerInfo.h"

#include <new>

namespace {

// Read-write, created new.
constexpr UINT LevelStreamFlags = 0x12;
// A level's summary values move out once they fill this much.
constexpr size_t SummaryBufferBytes = 16384;

uint32_t countHeld(const DSSubtotaller& group)
{
    uint32_t count = 1;
    if (const DSSubgroupNode* node = group.getSubgroupNode())
        for (uint32_t i = 0; i < node->getChildCount(); ++i)
            count += countHeld(*node->getChild(i));
    return count;
}

} // namespace

uint32_t DSSpilledFirstPass::create(DSTotallerInfo* info, std::unique_ptr<DSSpilledFirstPass>& made)
{
    made.reset();
    if (!info || !info->canSpill() || info->getGroupCount() + 1u > DSSpilledImageFormat::MaxLevels)
        return ReportError(Status::NotSupported);
    const auto levels = static_cast<uint16_t>(info->getGroupCount() + 1u);
    std::unique_ptr<DSSpilledFirstPass> pass(new (std::nothrow) DSSpilledFirstPass(levels));
    if (!pass)
        return ReportError(Status::MemoryFull);
    try {
        pass->m_streams.resize(levels);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    if (const uint32_t status = DSSpilledTreeCopy::prepareImage(*info, pass->m_image); status != Status::Ok)
        return status;
    if (const uint32_t status = DSTotaller::create(info, true, pass->m_partner); status != Status::Ok)
        return status;
    if (!pass->m_partner->closesGroupsEarly())
        return ReportError(Status::NotSupported);
    const std::vector<uint16_t>& completion = info->getPercentageCompletionTable();
    pass->m_holdAll = !completion.empty() && completion[0] != 0;
    DSSpilledFirstPass* self = pass.get();
    pass->m_partner->setGroupClosedHandler([self](DSSubtotaller& group) { return self->groupClosed(group); });
    made = std::move(pass);
    return Status::Ok;
}

DSSpilledFirstPass::~DSSpilledFirstPass()
{
    m_partner.reset();
    for (auto& stream : m_streams) {
        if (!stream)
            continue;
        const CString path = stream->getPath();
        (void)stream->close();
        stream.reset();
        (void)removeFile(path);
    }
}

void DSSpilledFirstPass::setRecordReader(DSTotallerRecordReader reader)
{
    m_reader = reader;
    if (m_partner)
        m_partner->setRecordReader(std::move(reader));
}

uint32_t DSSpilledFirstPass::accumulateRecord(DSRecord& record)
{
    if (m_finished || !m_partner)
        return ReportError(Status::NotSupported);
    // The first-level groups before the last are spilled and emptied: only
    // the last one is matched against.
    if (DSSubgroupNode* groups = m_partner->getRoot()->getSubgroupNode(); groups && !m_holdAll &&
        groups->getChildCount() > 1) {
        auto& children = groups->children();
        children.erase(children.begin(), children.end() - 1);
        groups->forgetLastFound();
    }
    if (const uint32_t status = m_partner->accumulateRecord(record); status != Status::Ok)
        return status;
    ++m_taken;
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::groupClosed(DSSubtotaller& group)
{
    // Records come in group order: a group that closes ends just before
    // the record being routed, and numbers and positions are the same.
    const uint32_t count = group.getRecordCount();
    group.startAt(count <= m_taken ? m_taken - count : 0);
    const uint16_t level = group.getLevel();
    if (level > 1 || (level == 1 && m_holdAll))
        return Status::Ok;
    uint32_t status = Status::Ok;
    if (level == 0)
        status = m_holdAll ? DSSpilledTreeCopy::appendSubtree(group, m_image, m_namesLost)
                           : DSSpilledTreeCopy::appendGroup(group, m_image, m_namesLost);
    else
        status = DSSpilledTreeCopy::appendSubtree(group, m_image, m_namesLost);
    if (status != Status::Ok)
        return status;
    if (level == 1) {
        // Everything below the group is in the spilled levels now.
        if (DSSubgroupNode* node = group.getSubgroupNode()) {
            node->children().clear();
            node->forgetLastFound();
        }
        for (uint16_t l = 1; l < m_image.getLevelCount(); ++l)
            if (const uint32_t moved = moveSummariesOut(l, false); moved != Status::Ok)
                return moved;
    }
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::moveSummariesOut(uint16_t level, bool always)
{
    DSSpilledImageLevel& spilled = m_image.level(level);
    std::vector<uint8_t>& values = spilled.summaryValues;
    if (values.empty() || (!always && values.size() < SummaryBufferBytes))
        return Status::Ok;
    std::unique_ptr<CSFile>& stream = m_streams[level];
    if (!stream) {
        stream.reset(new (std::nothrow) CSFile);
        if (!stream)
            return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::MemoryFull));
        if (const uint32_t status = CSFile::createTempFile(*stream, nullptr, LevelStreamFlags, nullptr);
            status != Status::Ok) {
            stream.reset();
            return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
        }
        spilled.summarySpill = stream.get();
    }
    if (uint64_t{spilled.spilledSummaryLength} + values.size() >= DSSpilledImageFormat::None)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, ReportError(Status::NotSupported));
    uint32_t end = 0;
    if (const uint32_t status = stream->seekToEnd(end); status != Status::Ok)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
    if (const uint32_t status = stream->write(values.data(), static_cast<uint32_t>(values.size()));
        status != Status::Ok)
        return ReportError(DSTotallerStatus::SummaryValuesWriteFailed, status);
    spilled.spilledSummaryLength += static_cast<uint32_t>(values.size());
    values.clear();
    return Status::Ok;
}

uint32_t DSSpilledFirstPass::finishPass(std::unique_ptr<DSSpilledTotaller>& made)
{
    made.reset();
    if (m_finished || !m_partner)
        return ReportError(Status::NotSupported);
    m_finished = true;
    if (const uint32_t status = m_partner->getRoot()->closeOpenGroups(); status != Status::Ok)
        return status;
    DSSpilledTreeCopy::finishNames(m_image, m_namesLost);
    DSTotallerInfo* info = m_partner->getTotallerInfo();
    info->addRef();
    m_partner.reset();
    const uint32_t status = DSSpilledTotaller::fromImage(info, m_image, m_reader, made);
    info->release();
    return status;
}

uint32_t DSSpilledFirstPass::getHeldGroupCount() const
{
    return m_partner ? countHeld(*m_partner->getRoot()) : 0;
}

uint64_t DSSpilledFirstPass::getHeldSummaryBytes() const
{
    uint64_t bytes = 0;
    for (uint16_t l = 0; l < m_image.getLevelCount(); ++l)
        bytes += m_image.level(l).summaryValues.size();
    return bytes;
}
