/*
 * Answers a totaller's read-back questions from a spilled image that lies in a memory stream. The
 * image gets there by copying and writing a finished tree, by expanding a saved form, or by
 * expanding an imploded one. These routes meet in loadFrom, which reads the image back from the
 * stream, and the caller's pointer is filled only after the last step succeeds. Look-ups by
 * position or path go to the image's per-level records or to nodes built over them. Those nodes
 * are given a pointer to this totaller's record reader, so they must not outlive it.
 */
#include "totals/spilled/DSSpilledTotaller.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/summaries/DSSummaryInfo.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/summaries/TotallerStatus.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerInfo.h"

#include <cstring>
#include <new>

DSSpilledTotaller::DSSpilledTotaller(DSTotallerInfo* info) : DSTotallerBase(info, false, false) {}

DSSpilledTotaller::~DSSpilledTotaller()
{
    // Members are destroyed in reverse order of declaration, which would take m_gridPart before
    // m_image. The image was handed a raw pointer to that part in loadFrom, so it goes first here.
    m_image.reset();
}

uint32_t DSSpilledTotaller::accumulateRecord(DSRecord& record)
{
    (void)record;
    return ReportError(Status::NotSupported);
}

uint32_t DSSpilledTotaller::finishPass(CSStatusSink* sink)
{
    (void)sink;
    return ReportError(Status::NotSupported);
}

// Builds the image over bytes that already lie in m_spill. The record limit and the grid part are
// set before load so that both are in place while the image is read. On failure m_image ends up
// null, which is the state the query methods test for.
uint32_t DSSpilledTotaller::loadFrom(uint32_t base, uint32_t length, uint32_t records)
{
    // One level for each group plus level 0 for the report: an info with three groups gives 4
    // levels, numbered 0 to 3.
    m_image.reset(new (std::nothrow) DSSpilledImage(static_cast<uint16_t>(m_info->getGroupCount() + 1u)));
    if (!m_image)
        return ReportError(Status::MemoryFull);
    m_image->setRecordLimit(records);
    // Without cross-tabs this succeeds and leaves m_gridPart null, so the image is then given a
    // null grid part.
    if (const uint32_t status = MakeSpilledGridPart(*m_info, m_gridPart); status != Status::Ok) {
        m_image.reset();
        return status;
    }
    m_image->setGridPart(m_gridPart.get());
    if (const uint32_t status = m_image->load(*m_spill, base, length); status != Status::Ok) {
        // The image goes before the grid part it points to.
        m_image.reset();
        m_gridPart.reset();
        return status;
    }
    return Status::Ok;
}

namespace {

// Takes a byte offset. The record is raw bytes, so the word is copied out rather than read through
// a cast pointer, which would need alignment.
uint32_t groupWordAt(const uint8_t* record, uint32_t offset)
{
    uint32_t word = 0;
    std::memcpy(&word, record + offset, 4);
    return word;
}

// Where a group's summary values start: its word 3, or its first range's
// for a merged group.
uint32_t summaryOffsetOf(const DSSpilledImageLevel& level, uint32_t group)
{
    const uint8_t* record = level.groups.getAt(group);
    // In a merged group's record, word 0 carries a range index below its flag bits and word 3 is
    // the last range index, not an offset. The summary offset must then come from word 3 of the
    // first range, which sits at the same byte 12.
    if ((groupWordAt(record, 0) & DSSpilledImageFormat::MergedBit) != 0)
        record = level.ranges.getAt(groupWordAt(record, 0) & DSSpilledImageFormat::RecordNumberMask);
    return groupWordAt(record, 12);
}

} // namespace

// Goes through each level once and keeps one group pending, because its span is known only when
// the next offset turns up. With offsets 0, 40 and 100 and a summaryLength of 130, the spans
// checked are 40, 60 and 30 bytes.
uint32_t DSSpilledTotaller::checkSummaryValues() const
{
    const auto damaged = [](uint32_t cause = 0) { return ReportError(DSTotallerStatus::LevelHeaderDamaged, cause); };
    const DSSpilledSummaryForm form =
        m_image->holdsFixedBlocks() ? DSSpilledSummaryForm::FixedBlockUnicode : DSSpilledSummaryForm::Compact;
    std::vector<uint8_t> bytes;
    for (uint16_t l = 0; l < m_image->getLevelCount(); ++l) {
        const DSSpilledImageLevel& level = m_image->level(l);
        const DSSubtotalInfo* subtotal = m_info->getSubtotalInfo(l);
        DSSummaryInfoList* infos = subtotal ? subtotal->getSummaryInfos() : nullptr;
        const bool summarised = infos && infos->getSize() != 0;
        // The image loaded with its offsets in ascending order, so each
        // group's values end where the next group's begin.
        const auto check = [&](uint32_t group, uint32_t offset, uint32_t end) -> uint32_t {
            // The subtraction is unsigned: an offset of 100 with an end of 90 would give
            // 4294967286, not a negative span. The limit is therefore tested before any bytes are
            // read for the group.
            const uint32_t span = end - offset;
            if (span > DSSpilledImageFormat::MaxGroupSummaryBytes)
                return damaged();
            if (const uint32_t status = m_image->readSummaryBytes(*m_spill, l, group, bytes, span))
                return damaged(status);
            DSSummaryUnion values;
            // A failure here concerns the info's summaries and not the image's bytes, so it is
            // returned as it is and not reported as damage.
            if (const uint32_t status = values.initialize(infos))
                return status;
            uint32_t used = 0;
            if (const uint32_t status = DSSpilledTreeCopy::decodeSummaries(bytes.data(), span, values, used, form))
                return damaged(status);
            // Compact values must use up the span exactly: 36 bytes decoded out of 40 is damage.
            // Fixed blocks may leave bytes unused, so for them a successful decode is enough.
            return form == DSSpilledSummaryForm::Compact && used != span ? damaged() : Status::Ok;
        };
        uint32_t pending = DSSpilledImageFormat::None;
        uint32_t pendingOffset = 0;
        for (uint32_t g = 0; g < level.groups.getCount(); ++g) {
            const uint32_t offset = summaryOffsetOf(level, g);
            // A group of a level with summaries has values, one of a level
            // without has none.
            if ((offset != DSSpilledImageFormat::None) != summarised)
                return damaged();
            // In a level without summaries nothing ever becomes pending, so the check after the
            // loop is skipped as well.
            if (offset == DSSpilledImageFormat::None)
                continue;
            if (pending != DSSpilledImageFormat::None)
                if (const uint32_t status = check(pending, pendingOffset, offset))
                    return status;
            pending = g;
            pendingOffset = offset;
        }
        // The last group has no follower, so its values end where the level's summary bytes end.
        if (pending != DSSpilledImageFormat::None)
            if (const uint32_t status = check(pending, pendingOffset, level.header.summaryLength))
                return status;
    }
    return Status::Ok;
}

// Copies the tree into an image, adds the cross-tab grids, and leaves the writing and reading back
// to fromImage. Each early return leaves `made` empty, because it is reset first.
uint32_t DSSpilledTotaller::spill(const DSTotaller& tree, std::unique_ptr<DSSpilledTotaller>& made)
{
    made.reset();
    DSTotallerInfo* info = tree.getTotallerInfo();
    // The bound is tested on the full sum, before the level count is narrowed to 16 bits below.
    if (!info || info->getGroupCount() + 1u > DSSpilledImageFormat::MaxLevels)
        return ReportError(Status::NotSupported);
    // The image as written is dropped once it is in the stream; the
    // answers come from what is read back.
    DSSpilledImage written(static_cast<uint16_t>(info->getGroupCount() + 1u));
    if (const uint32_t status = DSSpilledTreeCopy::copyTree(tree, written); status != Status::Ok)
        return status;
    std::unique_ptr<DSSpilledGridPart> grids;
    if (const uint32_t status = MakeSpilledGridPart(*info, grids); status != Status::Ok)
        return status;
    if (grids && tree.getRoot())
        if (const uint32_t status = DSSpilledTreeCopy::storeCrossTabGrids(*tree.getRoot(), *grids))
            return status;
    // The image only borrows the grid part. Both are locals that live until fromImage has written
    // them; the new totaller makes a grid part of its own in loadFrom.
    written.setGridPart(grids.get());
    return fromImage(info, written, tree.getRecordReader(), made);
}

uint32_t DSSpilledTotaller::fromImage(DSTotallerInfo* info, DSSpilledImage& written, DSTotallerRecordReader reader,
                                      std::unique_ptr<DSSpilledTotaller>& made)
{
    made.reset();
    // Levels are matched with the info's subtotals by number, so the image must have exactly one
    // more level than the info has groups.
    if (!info || written.getLevelCount() != info->getGroupCount() + 1u)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSSpilledTotaller> spilled(new (std::nothrow) DSSpilledTotaller(info));
    if (spilled)
        spilled->m_spill.reset(new (std::nothrow) CSMemFile());
    if (!spilled || !spilled->m_spill)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = written.write(*spilled->m_spill); status != Status::Ok)
        return status;
    // Base and length are asked for after the write, which is what places the image in the stream.
    // None sets no limit on record numbers, and checkSummaryValues is not run on this route,
    // unlike in loadExpanded.
    if (const uint32_t status = spilled->loadFrom(written.getBase(), written.getLength(), DSSpilledImageFormat::None);
        status != Status::Ok)
        return status;
    spilled->m_reader = std::move(reader);
    made = std::move(spilled);
    return Status::Ok;
}

uint32_t DSSpilledTotaller::readImage(std::vector<uint8_t>& bytes) const
{
    bytes.clear();
    if (!m_image || !m_spill)
        return ReportError(Status::NotSupported);
    try {
        // The vector throws when memory runs out, while callers here expect a status, so the
        // exception is turned into one.
        bytes.resize(m_image->getLength());
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    uint32_t at = 0;
    if (const uint32_t status = m_spill->seek(static_cast<int32_t>(m_image->getBase()), 0, at); status != Status::Ok)
        return status;
    uint32_t got = 0;
    if (const uint32_t status = m_spill->read(bytes.data(), static_cast<uint32_t>(bytes.size()), got);
        status != Status::Ok)
        return status;
    // A short read, say 500 of 512 bytes, counts as a failure even though read itself returned Ok.
    // `bytes` keeps its full size then, so callers must go by the status and not by the size.
    return got == bytes.size() ? Status::Ok : ReportError(DSTotallerStatus::SpillReadFailed);
}

// Shared by load and loadImploded, which differ only in `expand`. It receives an empty stream,
// fills it and reports where the image lies in it. The summary check has to follow loadFrom
// because it works on the loaded records, and `made` takes ownership only when both have passed.
uint32_t DSSpilledTotaller::loadExpanded(DSTotallerInfo* info, const std::function<uint32_t(CSFileBase& spill,
                                         uint32_t& base, uint32_t& imageLength)>& expand,
                                         uint32_t records, std::unique_ptr<DSSpilledTotaller>& made)
{
    made.reset();
    if (!info || info->getGroupCount() + 1u > DSSpilledImageFormat::MaxLevels)
        return ReportError(Status::NotSupported);
    std::unique_ptr<DSSpilledTotaller> spilled(new (std::nothrow) DSSpilledTotaller(info));
    if (spilled)
        spilled->m_spill.reset(new (std::nothrow) CSMemFile());
    if (!spilled || !spilled->m_spill)
        return ReportError(Status::MemoryFull);
    uint32_t base = 0;
    uint32_t imageLength = 0;
    if (const uint32_t status = expand(*spilled->m_spill, base, imageLength); status != Status::Ok)
        return status;
    if (const uint32_t status = spilled->loadFrom(base, imageLength, records); status != Status::Ok)
        return status;
    if (const uint32_t status = spilled->checkSummaryValues(); status != Status::Ok)
        return status;
    made = std::move(spilled);
    return Status::Ok;
}

uint32_t DSSpilledTotaller::load(CSFileBase& source, uint32_t start, uint32_t length, DSTotallerInfo* info,
                                 const DSSpilledImageCipher& cipher, uint32_t limit,
                                 std::unique_ptr<DSSpilledTotaller>& made, uint32_t records)
{
    // The lambda may capture by reference because loadExpanded calls it before returning and does
    // not keep it.
    return loadExpanded(
        info,
        [&](CSFileBase& spill, uint32_t& base, uint32_t& imageLength) {
            return DSSpilledImageStore::expand(source, start, length, spill, cipher, limit, base, imageLength);
        },
        records, made);
}

uint32_t DSSpilledTotaller::loadImploded(CSFileBase& source, DSTotallerInfo* info, uint32_t limit,
                                         std::unique_ptr<DSSpilledTotaller>& made, uint32_t records)
{
    return loadExpanded(
        info,
        [&](CSFileBase& spill, uint32_t& base, uint32_t& imageLength) {
            return DSSpilledImageStore::expandImploded(source, spill, limit, base, imageLength);
        },
        records, made);
}

uint32_t DSSpilledTotaller::store(CSFileBase& target, const DSSpilledImageCipher& cipher, uint32_t& start,
                                  uint32_t& storedLength)
{
    start = 0;
    storedLength = 0;
    if (!m_image)
        return ReportError(Status::NotSupported);
    // m_spill needs no test of its own: m_image is set only in loadFrom, and its callers create
    // the stream first. The bytes stored are those of the stream, not the loaded records.
    return DSSpilledImageStore::store(*m_spill, m_image->getBase(), m_image->getLength(), target, cipher, start,
                                      storedLength);
}

// This count is also the bound for output positions: with 250 records the valid positions are 0 to
// 249.
uint32_t DSSpilledTotaller::getRecordCount() const
{
    if (!m_image || m_image->getLevelCount() == 0)
        return 0;
    const uint8_t* report = m_image->level(0).groups.getAt(0);
    uint32_t count = 0;
    if (report)
        std::memcpy(&count, report + 8, 4);
    return count;
}

uint32_t DSSpilledTotaller::getGroupCount(uint16_t level) const
{
    return m_image && level < m_image->getLevelCount() ? m_image->level(level).groups.getCount() : 0;
}

uint32_t DSSpilledTotaller::getTotalGroupCount() const
{
    uint32_t groups = 0;
    for (uint16_t l = 0; l < getLevelCount(); ++l)
        groups += getGroupCount(l);
    return groups;
}

// With 1, 4 and 10 groups on three levels and two summaries on each level, this gives 15 groups
// and 30 summary values. A level without a subtotal or a summary list adds groups only.
void DSSpilledTotaller::getGroupAndSummaryCounts(uint32_t& groups, uint32_t& summaryValues) const
{
    groups = 0;
    summaryValues = 0;
    for (uint16_t l = 0; l < getLevelCount(); ++l) {
        groups += getGroupCount(l);
        const DSSubtotalInfo* info = m_info->getSubtotalInfo(l);
        const DSSummaryInfoList* summaries = info ? info->getSummaryInfos() : nullptr;
        if (summaries)
            summaryValues += getGroupCount(l) * summaries->getSize();
    }
}

uint32_t DSSpilledTotaller::getSpillStreamLength() const
{
    return m_spill ? static_cast<uint32_t>(m_spill->getLength()) : 0;
}

uint32_t DSSpilledTotaller::locateRecord(uint32_t position, uint32_t& number)
{
    number = 0;
    if (!m_image || position >= getRecordCount())
        return ReportError(DSTotallerStatus::SpilledLocateFailed);
    return m_image->locateRecord(position, number);
}

bool DSSpilledTotaller::isPositionInGroup(uint16_t level, uint32_t position, DSGroupPath* path, std::u16string* name)
{
    if (!m_image || position >= getRecordCount() || level >= getLevelCount())
        return false;
    if (level == 0) {
        if (path)
            *path = DSGroupPath{};
        if (name)
            name->clear();
        return true;
    }
    DSGroupPath found;
    uint32_t index = 0;
    // A failed look-up becomes a plain false here, so the recorded error is cleared and not left
    // behind for the caller.
    if (m_image->findGroupPath(level, position, found, index) != Status::Ok) {
        (void)ClearCurrentError();
        return false;
    }
    // The path is handed over before the name is tried, so after a false caused by the name it may
    // already be filled.
    if (path)
        *path = found;
    if (name) {
        DSSpilledTotallerNode node(*m_image, *m_spill, m_info, level, index, found);
        // Needed before getGroupName, since a name that is not stored in the image is made through
        // the reader.
        node.setRecordReader(&m_reader);
        if (node.getGroupName(*name) != Status::Ok) {
            (void)ClearCurrentError();
            return false;
        }
    }
    return true;
}

bool DSSpilledTotaller::hasFollowingGroup(uint32_t position, uint16_t level) const
{
    if (level == 0)
        return false;
    std::unique_ptr<DSSpilledTotallerNode> node;
    // A position that no group holds gives Ok with no node, so both have to be tested before the
    // node is used.
    if (getNodeForRecord(level, position, node) != Status::Ok || !node) {
        (void)ClearCurrentError();
        return false;
    }
    std::unique_ptr<DSSpilledTotallerNode> next;
    if (node->getNextSibling(next) != Status::Ok) {
        (void)ClearCurrentError();
        return false;
    }
    return next != nullptr;
}

uint32_t DSSpilledTotaller::getNodeForPath(const DSGroupPath& path,
                                           std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    if (!m_image)
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(Status::NotSupported));
    // Depth 0 names the report and a path's depth equals its level, so with 3 levels depths 0 to 2
    // are accepted.
    if (path.depth >= getLevelCount())
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(DSTotallerStatus::PathOutOfRange));
    const uint32_t status = DSSpilledTotallerNode::makeForPath(*m_image, *m_spill, m_info, path, node);
    // Ok can come with no node, when the path leads past the existing groups.
    if (node)
        node->setRecordReader(&m_reader);
    return status;
}

uint32_t DSSpilledTotaller::getNodeForRecord(uint16_t level, uint32_t position,
                                             std::unique_ptr<DSSpilledTotallerNode>& node) const
{
    node.reset();
    if (!m_image)
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(Status::NotSupported));
    if (level >= getLevelCount())
        return ReportError(DSTotallerStatus::NodeNavigationFailed, ReportError(DSTotallerStatus::PathOutOfRange));
    // Comes before the position test, which would otherwise turn position 0 of an empty report
    // into an error. An empty report gives no node and Ok, even for level 0.
    if (getRecordCount() == 0)
        return Status::Ok;
    if (position >= getRecordCount())
        return ReportError(DSTotallerStatus::NodeNavigationFailed,
                           ReportError(DSTotallerStatus::PositionPastRecords));
    const uint32_t status = DSSpilledTotallerNode::makeForPosition(*m_image, *m_spill, m_info, level, position, node);
    if (node)
        node->setRecordReader(&m_reader);
    return status;
}

void DSSpilledTotaller::prepareForStateChange()
{
    // Level 1 is the one level whose stored names are read. With fewer than two levels it does not
    // exist, and without an image the level count is 0, so this test also guards m_image.
    if (getLevelCount() < 2)
        return;
    DSSpilledImageLevel& first = m_image->level(1);
    first.header.namesOffset = DSSpilledImageFormat::None;
    // Only the loaded records change. The stream keeps its bytes, so readImage and store still
    // give out the image as it was written.
    for (auto& entry : first.nameTable)
        entry = {DSSpilledImageFormat::None, 0};
}

void DSSpilledTotaller::releaseCaches()
{
    // The searches start again from the first record; nothing else is
    // held beside the image's records.
    for (uint16_t l = 0; l < getLevelCount(); ++l) {
        // The look-ups are made for their effect on the search; the index and the result are
        // dropped.
        uint32_t index = 0;
        (void)m_image->level(l).groups.findByPosition(0, index);
        (void)m_image->level(l).ranges.findByPosition(0, index);
    }
}

namespace {

// The spilled totaller lives only for this call: it is made from the tree, stored into `target`
// and destroyed on return.
uint32_t storeSpilledSavedForm(const DSTotaller& totaller, CSFileBase& target, uint32_t& start, uint32_t& length)
{
    start = 0;
    length = 0;
    std::unique_ptr<DSSpilledTotaller> spilled;
    if (const uint32_t status = DSSpilledTotaller::spill(totaller, spilled))
        return status;
    return spilled->store(target, DSSpilledImageCipher{}, start, length);
}

} // namespace

void InstallSpilledTotallerSavedForm()
{
    (void)SetDSTotallerSavedFormWriter(&storeSpilledSavedForm);
}

uint32_t DSSpilledTotaller::getGroupCrossTabGrid(uint16_t level, uint32_t position, const RDReportObject* object,
    DSCrossTabGrid*& grid) const
{
    grid = nullptr;
    // `grid` is null here and also when no group holds a grid, so only the status tells the two
    // cases apart.
    if (!m_gridPart)
        return ReportError(Status::NotSupported);
    return m_gridPart->findGroupGrid(level, position, object, grid);
}

uint32_t DSSpilledTotaller::getGroupCrossTabGridObject(uint16_t level, uint32_t position,
    const RDReportObject* object, CSObject*& grid)
{
    grid = nullptr;
    if (!m_gridPart)
        return ReportError(Status::NotSupported);
    return m_gridPart->findGroupGridObject(level, position, object, grid);
}
