/*
 * Feeds the records of a data source to a totaller and answers the data source's questions about
 * groups, positions and summaries. Records come in through accumulateRecord, finishPass closes the
 * tree and hands the info on, and from then on positions may come from the tree instead of from
 * the group starts noted while feeding. The adapter keeps its own use of the info so that it can
 * make a new totaller after a failed pass. The access object refers to the totaller, so the two
 * are dropped together, the access first.
 */
#include "totals/tree/DSDataSourceTotallerAdapter.h"

#include "data/sources/source/DSDataSource.h"
#include "data/state/DSReportState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDReportDocument.h"
#include "totals/tree/DSSecondPassTotallers.h"
#include "totals/tree/DSSubtotaller.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerAccess.h"
#include "totals/tree/DSTotallerInfo.h"
#include "totals/tree/DSTotallerNode.h"

#include <new>

namespace {

// Shared by all adapters; while it is null, storeSaved refuses.
DSTotallerSavedFormWriter installedSavedFormWriter = nullptr;

uint32_t makeDataSourceTotaller(DSDataSource& dataSource, std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    DSTotallerInfo* info = nullptr;
    if (const uint32_t status = GetDataSourceTotallerInfo(dataSource, info))
        return status;
    // A totaller that expects group order is made just when one pass is enough; two passes ask for
    // one that takes any order.
    if (const uint32_t status = DSDataSourceTotallerAdapter::create(info, !dataSource.isTwoPassesNeeded(), made))
        return status;
    // The cast holds because create makes no other type. The data source is set afterwards since
    // create does not take it.
    static_cast<DSDataSourceTotallerAdapter&>(*made).setDataSource(&dataSource);
    return Status::Ok;
}

} // namespace

uint32_t GetDataSourceTotallerInfo(DSDataSource& dataSource, DSTotallerInfo*& info)
{
    info = nullptr;
    DSReportState* state = dataSource.getReportState();
    if (!state)
        return ReportError(Status::NotSupported);
    CSObject* held = nullptr;
    if (const uint32_t status = state->getTotallerInfo(held))
        return status;
    // The state hands out a plain CSObject; one of another type turns into null here and is
    // refused like a missing state.
    info = dynamic_cast<DSTotallerInfo*>(held);
    return info ? Status::Ok : ReportError(Status::NotSupported);
}

DSDataSourceTotallerAdapter::DSDataSourceTotallerAdapter(DSTotallerInfo* info, bool sequential,
    std::unique_ptr<DSTotaller> totaller)
    : m_info(info), m_sequential(sequential), m_totaller(std::move(totaller))
{
    if (m_info)
        m_info->addRef();
}

DSDataSourceTotallerAdapter::~DSDataSourceTotallerAdapter()
{
    // The access refers to the totaller and must go before it; the adapter's use of the info is
    // given back last.
    m_access.reset();
    m_totaller.reset();
    if (m_info)
        m_info->release();
}

uint32_t DSDataSourceTotallerAdapter::create(DSTotallerInfo* info, bool sequential,
    std::unique_ptr<DSDataSourceTotaller>& made)
{
    made.reset();
    if (!info)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSTotaller> totaller;
    if (const uint32_t status = DSTotaller::create(info, sequential, totaller))
        return status;
    auto* adapter = new (std::nothrow) DSDataSourceTotallerAdapter(info, sequential, std::move(totaller));
    if (!adapter)
        return ReportError(Status::MemoryFull);
    made.reset(adapter);
    return Status::Ok;
}

uint32_t DSDataSourceTotallerAdapter::accumulateRecord(DSRecord& record)
{
    if (!m_totaller)
        return ReportError(Status::NotSupported);
    // The starts are noted from the totaller as it stands before the record and again after it, so
    // the two calls must enclose the feeding. A record that fails is not noted.
    m_groupStarts.noteBefore(*m_totaller);
    if (const uint32_t status = m_totaller->accumulateRecord(record))
        return status;
    return m_groupStarts.noteFed(*m_totaller);
}

uint32_t DSDataSourceTotallerAdapter::finishPass(CSStatusSink* sink)
{
    if (!m_totaller)
        return ReportError(Status::NotSupported);
    // The info is handed over only once the pass has finished well.
    if (const uint32_t status = m_totaller->finishPass(sink))
        return status;
    return handOverToDocument();
}

uint32_t DSDataSourceTotallerAdapter::handOverToDocument()
{
    RDReportDocument* document = m_dataSource ? m_dataSource->getDocument() : nullptr;
    DSDataSourceManager* dataSources = document ? document->getDataSourceManager() : nullptr;
    // Without a data source, document or manager there is nobody to tell, which is no failure.
    if (!dataSources)
        return Status::Ok;
    return HandOverSecondPassTotaller(dataSources->getCrossTabGridManager(), m_info, nullptr);
}

void DSDataSourceTotallerAdapter::discardWorkingState()
{
    // The group starts are cleared with the tree because the records will be fed again from
    // position 0.
    m_access.reset();
    m_totaller.reset();
    m_groupStarts.clear();
    if (!m_info)
        return;
    std::unique_ptr<DSTotaller> fresh;
    // This method returns no status: if no new totaller can be made the pointer stays null, and
    // the next accumulateRecord or finishPass reports NotSupported.
    if (DSTotaller::create(m_info, m_sequential, fresh) == Status::Ok)
        m_totaller = std::move(fresh);
}

bool DSDataSourceTotallerAdapter::isGroupComplete(uint16_t level, uint32_t position)
{
    return m_groupStarts.isGroupComplete(level, position);
}

uint16_t DSDataSourceTotallerAdapter::getGroupStartLevel(uint32_t position)
{
    return m_groupStarts.getGroupStartLevel(position);
}

bool DSDataSourceTotallerAdapter::reordersRecords()
{
    // Record sorts alone leave the records where the sorted view put them.
    return m_totaller && m_totaller->isFinished() && m_info && m_info->sortsGroupsBySummaries();
}

uint32_t DSDataSourceTotallerAdapter::locateOutputRecord(uint32_t position, uint32_t& number, uint16_t& startLevel,
    bool& kept)
{
    // While the tree has not moved the records, the answer of the base class stands.
    if (!reordersRecords())
        return DSDataSourceTotaller::locateOutputRecord(position, number, startLevel, kept);
    number = position;
    startLevel = 0;
    DSRecordLocation location;
    if (const uint32_t status = m_totaller->locateRecord(position, number, location))
        return status;
    // A record past the end belongs to a group that was cut; it is reported as not kept and its
    // start level stays 0.
    kept = !location.pastEnd;
    // The report's own start (its first record) opens the first group too.
    if (kept && location.marks.groupStart)
        startLevel = location.marks.groupStartLevel == 0 && getGroupLevelCount() > 0
            ? 1
            : location.marks.groupStartLevel;
    return Status::Ok;
}

uint16_t DSDataSourceTotallerAdapter::getGroupLevelCount()
{
    return m_groupStarts.getGroupLevelCount();
}

std::vector<uint32_t> DSDataSourceTotallerAdapter::getGroupStarts(uint16_t level)
{
    // The noted starts are in feeding order, so they serve only while the tree has not reordered
    // its groups. The test also proves that a totaller is there for the walk below.
    if (!reordersRecords() || level == 0)
        return m_groupStarts.getGroupStarts(level);
    // The groups kept, in their output order.
    std::vector<uint32_t> starts;
    // A lambda cannot name itself, so it is passed along as `self`. The walk is depth first and
    // follows the children's order, which yields the starts in output order.
    const auto collect = [&](const auto& self, const DSSubtotaller& group) -> void {
        const DSSubgroupNode* children = group.getSubgroupNode();
        for (uint32_t i = 0; children && i < children->getChildCount(); ++i) {
            const DSSubtotaller* child = children->getChild(i);
            // An empty group has no first record and would add a false start.
            if (!child || child->getRecordCount() == 0)
                continue;
            // For level 2 the walk passes through the level 1 groups and takes their children,
            // going no deeper.
            if (child->getLevel() >= level)
                starts.push_back(child->getFirstPosition());
            else
                self(self, *child);
        }
    };
    collect(collect, *m_totaller->getRoot());
    return starts;
}

uint32_t DSDataSourceTotallerAdapter::storeSaved(CSFileBase& target, uint32_t& start, uint32_t& length)
{
    // Both are zeroed first, so a refused call leaves an empty range.
    start = 0;
    length = 0;
    if (!m_totaller || !installedSavedFormWriter)
        return ReportError(Status::NotSupported);
    return installedSavedFormWriter(*m_totaller, target, start, length);
}

DSTotallerSavedFormWriter SetDSTotallerSavedFormWriter(DSTotallerSavedFormWriter writer)
{
    // The previous writer is returned so that a caller can put it back.
    const DSTotallerSavedFormWriter previous = installedSavedFormWriter;
    installedSavedFormWriter = writer;
    return previous;
}

DSGroupTreeStatistics DSDataSourceTotallerAdapter::getGroupTreeStatistics() const
{
    DSGroupTreeStatistics statistics;
    if (m_totaller)
        m_totaller->getGroupAndSummaryCounts(statistics.nodes, statistics.summaryValues);
    statistics.builtWhileReading = m_totaller != nullptr;
    return statistics;
}

DSTotalsAccess* DSDataSourceTotallerAdapter::getTotalsAccess()
{
    if (!m_totaller)
        return nullptr;
    // Made once and kept. If memory is short the caller gets null and the next call tries again.
    // The pointer is valid until discardWorkingState or the end of the adapter.
    if (!m_access)
        m_access.reset(new (std::nothrow) DSTotallerAccess(*m_totaller));
    return m_access.get();
}

uint32_t DSDataSourceTotallerAdapter::putGroupSummaries(uint16_t level, uint32_t position,
    const SummaryWriter& write)
{
    if (!m_totaller)
        return Status::Ok;
    std::unique_ptr<DSTotallerNode> node;
    if (const uint32_t status = m_totaller->getNodeForRecord(level, position, node))
        return status;
    // No group at the position means `write` gets nothing, and that counts as success.
    return node ? node->putSummariesIntoRecord(write) : Status::Ok;
}

void InstallDataSourceTotaller()
{
    (void)SetDSDataSourceTotallerMaker(&makeDataSourceTotaller);
}
