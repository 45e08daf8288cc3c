/*
 * Maps the k-th record of a filtered and sorted view to a saved record number and reads that
 * record. Each batch is sorted on its own into the order of its batch view; a merge then takes the
 * front record of the views in turn and appends it to a sort index, only as far as the record
 * asked for. Creating a filter, changing a pass bit or setting other sort fields drops that index,
 * and it is merged again on demand. The filter pass and the sort pass can run in slices, keeping
 * their place in members between calls.
 */
#include "data/view/DSDataView.h"

#include "data/saved/SRBatch.h"
#include "data/saved/SRBatchFileManager.h"
#include "data/saved/SRBatchReadBufferManager.h"
#include "data/saved/SRIndex.h"
#include "data/view/DVBurstingFilter.h"
#include "data/view/DVStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <cstring>
#include <new>

IMPLEMENT_DYNAMIC(DSDataView, CSObject)

namespace {

// Bytes 13 and 14 of a key read ahead, where it carries its record's stored
// position; byte 15 stays zero.
constexpr unsigned AheadPositionShift = 8;
// Covers bits 8 to 23 of the key's low half. Stored position 500 (0x1F4) is carried there as
// 0x1F400.
constexpr uint64_t AheadPositionMask = uint64_t{0xFFFF} << AheadPositionShift;

} // namespace

DSDataView::DSDataView(DSTempStreamMgr* tempStreams) : m_tempStreams(tempStreams)
{
    m_sortIndexStream.baseName = CString(SortIndexStreamName);
    m_sortIndexStream.word = StreamVersion;
    m_filterStream.baseName = CString(FilterStreamName);
    m_filterStream.word = StreamVersion;
}

DSDataView::~DSDataView()
{
    reset();
}

void DSDataView::setSavedRecords(SRSavedRecords* records)
{
    if (records == m_records)
        return;
    // What the view holds describes the old records, so it is let go while m_records still points
    // to them. Setting the same pointer again keeps everything.
    reset();
    m_records = records;
}

void DSDataView::setSortFields(std::vector<SRSortField> fields)
{
    const auto same = [](const SRSortField& left, const SRSortField& right) {
        return left.part == right.part && left.offset == right.offset && left.size == right.size
            && left.valueType == right.valueType && left.presenceBit == right.presenceBit
            && left.condition == right.condition && left.descending == right.descending;
    };
    // The size test must come first: std::equal walks as many old fields as there are new ones.
    const bool changed = fields.size() != m_sortFields.size()
        || !std::equal(fields.begin(), fields.end(), m_sortFields.begin(), same);
    m_sortFields = std::move(fields);
    // A length of 0 makes the merge compare extracted field values; any other length makes it
    // compare ready-made keys.
    m_sortKeyLength = SRRecordStore::sortKeyLength(m_sortFields);
    if (!changed)
        return;
    // The batches' orders, and the keys read ahead, are of the old fields:
    // they are made again.
    if (m_sortIndex)
        dropSortIndex();
    for (const auto& view : m_batchViews)
        view->aheadCount = 0;
    // A sort pass that was stopped partway starts again from the first batch.
    m_batchesSorted = 0;
    m_sortPosition = 0;
}

std::vector<uint16_t> DSDataView::batchCounts() const
{
    std::vector<uint16_t> counts;
    counts.reserve(m_batchViews.size());
    for (const auto& view : m_batchViews)
        counts.push_back(static_cast<uint16_t>(view->recordCount));
    return counts;
}

uint32_t DSDataView::buildBatchViews()
{
    if (m_viewsBuilt)
        return Status::Ok;
    if (!m_batchViews.empty()) {
        // Views loaded without their flag are built all the same.
        m_viewsBuilt = 1;
        return Status::Ok;
    }
    SRRecordStore* records = recordStore();
    // The built flag stays unset when there are no batches, so a later call tries again.
    if (!records || records->getBatchCount() == 0)
        return Status::Ok;
    const uint32_t batches = records->getBatchCount();
    // Batch numbers are 16 bits wide in the batch views.
    if (batches > 0xFFFF)
        return ReportError(Status::NotSupported);
    // The views are collected in a local list, so a failure halfway leaves the member list empty.
    std::vector<std::unique_ptr<DSBatchView>> views;
    try {
        views.reserve(batches);
        uint32_t first = 0;
        for (uint32_t batch = 0; batch < batches; ++batch) {
            const uint32_t count = records->getBatchRecordCount(batch);
            if (count > static_cast<uint32_t>(DSBatchView::MostRecords))
                return ReportError(Status::NotSupported);
            auto view = std::make_unique<DSBatchView>(static_cast<uint16_t>(batch), first,
                static_cast<int16_t>(count));
            // The sort while reading flagged the records equal to the one
            // before them in the batch.
            if (!records->isInReadingOrder()) {
                // The bits are indexed by sorted place, which equals the stored position here
                // because a new view has no order.
                std::vector<uint8_t> bits((count + 7) / 8, 0);
                bool any = false;
                // Starts at 1, since the first record has none before it. Position 13 sets bit 5
                // of byte 1.
                for (uint32_t position = 1; position < count; ++position) {
                    if (records->isRecordFlagged(batch, position)) {
                        bits[position / 8] = static_cast<uint8_t>(bits[position / 8] | (1u << (position % 8)));
                        any = true;
                    }
                }
                if (any)
                    (void)view->setEqualBits(std::move(bits));
            }
            view->filter = m_filter.get();
            // Batches of 1000, 1000 and 300 records start at 0, 1000 and 2000; locateRecord
            // searches these starts and needs them ascending.
            first += count;
            views.push_back(std::move(view));
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    m_batchViews = std::move(views);
    m_viewsBuilt = 1;
    return Status::Ok;
}

SRBatchReadBufferManager* DSDataView::readBuffers(bool formulaPart)
{
    SRRecordStore* records = recordStore();
    if (!records)
        return nullptr;
    std::unique_ptr<SRBatchReadBufferManager>& buffers = formulaPart ? m_formulaBuffers : m_databaseBuffers;
    // Made on first use and kept for later reads. The method returns null when there are no
    // records, when the part has no manager, or when memory runs out.
    if (!buffers) {
        SRBatchManager* manager = formulaPart ? static_cast<SRBatchManager*>(records->getFormulaManager())
                                              : records->getDatabaseManager();
        if (!manager)
            return nullptr;
        buffers.reset(new (std::nothrow) SRBatchReadBufferManager(manager));
    }
    return buffers.get();
}

void DSDataView::releaseReadBuffers()
{
    m_databaseBuffers.reset();
    m_formulaBuffers.reset();
}

void DSDataView::freeReadBufferMemory()
{
    // Has the two managers release their buffers but keeps the managers themselves, which
    // releaseReadBuffers destroys.
    if (m_databaseBuffers)
        m_databaseBuffers->releaseAllBuffers();
    if (m_formulaBuffers)
        m_formulaBuffers->releaseAllBuffers();
}

uint32_t DSDataView::readSpilledValue(uint32_t k, bool formulaPart, uint32_t fieldOffset, uint32_t fieldSize,
    std::vector<uint8_t>& value, bool& read)
{
    // An Ok status with `read` still false means that no record was found for k, so a caller must
    // test both.
    read = false;
    int32_t number = -1;
    if (const uint32_t status = getRecordNumber(k, number))
        return status;
    uint32_t batch = 0;
    uint32_t position = 0;
    SRRecordStore* records = recordStore();
    if (!records || number < 0 || !locateRecord(static_cast<uint32_t>(number), batch, position))
        return Status::Ok;
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    // Both parts are read, and the manager of the value's part is then given that part's bytes to
    // find the value from.
    if (const uint32_t status = readStoredRecord(batch, position, database, formula))
        return status;
    SRRecordBatchManager* manager = formulaPart ? static_cast<SRRecordBatchManager*>(records->getFormulaManager())
                                                : records->getDatabaseManager();
    const std::vector<uint8_t>& part = formulaPart ? formula : database;
    if (!manager || part.empty())
        return ReportError(SRStatus::SpilledValueFailed, ReportError(SRStatus::OutOfRange));
    if (const uint32_t status = manager->readSpilledValue(batch, part.data(), fieldOffset, fieldSize, value))
        return status;
    read = true;
    return Status::Ok;
}

uint32_t DSDataView::readStoredRecord(uint32_t batch, uint32_t position, std::vector<uint8_t>& database,
    std::vector<uint8_t>& formula)
{
    SRRecordStore* records = recordStore();
    if (!records || batch >= records->getBatchCount() || position >= records->getBatchRecordCount(batch))
        return ReportError(SRDataStatus::PositionFailed, ReportError(SRStatus::OutOfRange));
    struct Part {
        SRRecordBatchManager* manager;
        uint32_t kind;
        std::vector<uint8_t>* bytes;
        bool formula;
    };
    const Part parts[] = {{records->getDatabaseManager(), SRSavedRecords::DatabaseRecordManager, &database, false},
        {records->getFormulaManager(), SRSavedRecords::FormulaRecordManager, &formula, true}};
    for (const Part& part : parts) {
        // A part without a manager comes back empty and is no error; readSpilledValue tests for
        // that empty part.
        if (!part.manager) {
            part.bytes->clear();
            continue;
        }
        // A batch the compression worker holds is finished before it is read.
        if (const uint32_t status = m_records->waitForBatch(part.kind, batch))
            return status;
        const uint32_t length = part.manager->getRecordLength();
        try {
            part.bytes->resize(length);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        SRBatchReadBufferManager* buffers = readBuffers(part.formula);
        // The records and this part's manager are known to exist here, so null can only mean that
        // the allocation failed.
        if (!buffers)
            return ReportError(Status::MemoryFull);
        uint8_t* buffer = part.bytes->data();
        uint32_t size = length;
        if (const uint32_t status = part.manager->getItemAt(batch, position, buffer, size, buffers))
            return ReportError(part.formula ? SRDataStatus::ReadFormulaPartFailed : SRDataStatus::ReadDatabasePartFailed,
                status);
    }
    return Status::Ok;
}

// The filter.

void DSDataView::giveViewsFilter()
{
    // The views hold plain pointers to the filter, so this must follow each replacement or removal
    // of m_filter. It also voids their kept pass counts.
    for (const auto& view : m_batchViews)
        view->setFilter(m_filter.get());
}

uint32_t DSDataView::createFilter()
{
    if (const uint32_t status = buildBatchViews())
        return status;
    // The new filter is sized and zeroed before it replaces the old one, so a failure up to that
    // point keeps the old filter and its sort index.
    std::unique_ptr<DSDataFilter> filter(new (std::nothrow) DSDataFilter());
    if (!filter)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = filter->init(batchCounts()))
        return status;
    // The order of passing records changes with the filter.
    dropSortIndex();
    // Destroys the old filter. The views still point at it until giveViewsFilter runs, so nothing
    // may test a record through them in between.
    m_filter = std::move(filter);
    m_filterComplete = 0;
    m_filterPosition = 0;
    giveViewsFilter();
    return Status::Ok;
}

void DSDataView::deleteFilter()
{
    m_filter.reset();
    m_filterComplete = 0;
    giveViewsFilter();
}

void DSDataView::setCountsCached()
{
    if (m_filter)
        m_filter->setCountsCached(true);
}

bool DSDataView::locateRecord(uint32_t number, uint32_t& batch, uint32_t& position) const
{
    if (m_batchViews.empty())
        return false;
    // The views are in batch order with ascending first records.
    const auto after = std::upper_bound(m_batchViews.begin(), m_batchViews.end(), number,
        [](uint32_t value, const std::unique_ptr<DSBatchView>& view) { return value < view->firstRecord; });
    if (after == m_batchViews.begin())
        return false;
    // The last view that starts at or before the number. With starts 0, 1000 and 2000, number 1500
    // falls in the second view at position 500. When an empty batch shares its start with the next
    // one, the search lands on the later view, the one that has records.
    const DSBatchView& view = **(after - 1);
    // A number past all records still leads to the last view and is refused here.
    if (number - view.firstRecord >= static_cast<uint32_t>(view.recordCount))
        return false;
    batch = view.batchNumber;
    position = number - view.firstRecord;
    return true;
}

bool DSDataView::passes(uint32_t batch, uint32_t position) const
{
    return !m_filter || m_filter->testBit(batch, position);
}

bool DSDataView::recordPasses(uint32_t number) const
{
    if (!m_filter)
        return true;
    uint32_t batch = 0;
    uint32_t position = 0;
    return locateRecord(number, batch, position) && m_filter->testBit(batch, position);
}

uint32_t DSDataView::setPass(uint32_t batch, uint32_t position)
{
    // A new filter has every bit clear, so on a view without one the first call leaves this record
    // as the only one that passes.
    if (!m_filter) {
        if (const uint32_t status = createFilter())
            return status;
    }
    if (batch >= m_batchViews.size() || position >= static_cast<uint32_t>(m_batchViews[batch]->recordCount))
        return ReportError(SRStatus::OutOfRange);
    // Only a bit that really changed voids the batch's pass count and the merged order; passing a
    // record twice costs nothing.
    if (m_filter->setBit(batch, position)) {
        m_batchViews[batch]->passCount = -1;
        // The merged order was of other records.
        if (m_sortIndex)
            dropSortIndex();
    }
    return Status::Ok;
}

uint32_t DSDataView::clearPass(uint32_t batch, uint32_t position)
{
    if (!m_filter) {
        if (const uint32_t status = createFilter())
            return status;
    }
    if (batch >= m_batchViews.size() || position >= static_cast<uint32_t>(m_batchViews[batch]->recordCount))
        return ReportError(SRStatus::OutOfRange);
    // As in setPass, a bit that was already clear leaves the count and the index alone.
    if (m_filter->clearBit(batch, position)) {
        m_batchViews[batch]->passCount = -1;
        // The merged order was of other records.
        if (m_sortIndex)
            dropSortIndex();
    }
    return Status::Ok;
}

uint32_t DSDataView::setPass(uint32_t number)
{
    // The views must be built first, because locateRecord searches them and finds nothing in an
    // empty list.
    if (const uint32_t status = buildBatchViews())
        return status;
    uint32_t batch = 0;
    uint32_t position = 0;
    if (!locateRecord(number, batch, position))
        return ReportError(SRStatus::OutOfRange);
    return setPass(batch, position);
}

uint32_t DSDataView::clearPass(uint32_t number)
{
    if (const uint32_t status = buildBatchViews())
        return status;
    uint32_t batch = 0;
    uint32_t position = 0;
    if (!locateRecord(number, batch, position))
        return ReportError(SRStatus::OutOfRange);
    return clearPass(batch, position);
}

uint32_t DSDataView::setPassBits(const uint8_t* source, size_t length)
{
    if (const uint32_t status = buildBatchViews())
        return status;
    // The source has 125 bytes for each batch whatever its size, so three batches need 375 bytes.
    if (!source || length < size_t{DSDataFilter::SourceBytesPerBatch} * m_batchViews.size())
        return ReportError(Status::NotSupported);
    if (!m_filter) {
        if (const uint32_t status = createFilter())
            return status;
    }
    dropSortIndex();
    // The source steps by 125 bytes while the filter may keep fewer: when the largest batch has
    // 300 records, the first 38 bytes of each 125 are copied.
    for (size_t batch = 0; batch < m_batchViews.size(); ++batch)
        m_filter->setBatchBits(static_cast<uint32_t>(batch), source + batch * DSDataFilter::SourceBytesPerBatch,
            false);
    // Bits past a batch's records are not records: they never pass.
    for (const auto& view : m_batchViews)
        for (uint32_t position = static_cast<uint32_t>(view->recordCount); position < m_filter->getBytesPerBatch() * 8;
             ++position)
            (void)m_filter->clearBit(view->batchNumber, position);
    // The copy left the pass count alone and the clearing loop lowered it for bits it had not
    // counted, so it is right only after this full count.
    m_filter->recount();
    // The filter object may be the same as before, but the views' kept pass counts were of its old
    // bits.
    giveViewsFilter();
    m_filterComplete = 1;
    return Status::Ok;
}

uint32_t DSDataView::runFilterPass(uint32_t mode, const SelectionTest& test, uint32_t stopRecord,
    const uint32_t* cancelFlag)
{
    bool selected = false;
    bool evaluate = false;
    // Called once before anything is changed, so a refused mode leaves the filter and the index as
    // they were. The call in the loop uses the same mode and drops its status.
    if (const uint32_t status = DVBurstingFilter::classify(mode, true, selected, evaluate))
        return ReportError(DVStatus::FilterPassFailed, status);
    if (const uint32_t status = buildBatchViews())
        return ReportError(DVStatus::FilterPassFailed, status);
    if (!m_filter) {
        if (const uint32_t status = createFilter())
            return ReportError(DVStatus::FilterPassFailed, status);
    }
    dropSortIndex();
    m_filterComplete = 0;
    const uint32_t total = m_filter->getRecordCount();
    std::vector<uint8_t> database;
    std::vector<uint8_t> formula;
    uint32_t done = 0;
    uint32_t batch = 0;
    uint32_t position = 0;
    // Goes on where the last call stopped. With 2500 records and a stopRecord of 1000, three calls
    // handle 1000, 1000 and 500 records, and the third marks the filter complete.
    while (m_filterPosition < total) {
        if (cancelFlag && *cancelFlag != 0) {
            // Nothing half made is left to be taken for a filter.
            deleteFilter();
            m_filterPosition = 0;
            // A cancelled pass returns Ok with the filter gone; one stopped by stopRecord returns
            // Ok too, but keeps the filter with m_filterComplete at 0.
            return Status::Ok;
        }
        if (stopRecord != 0 && done >= stopRecord)
            return Status::Ok;
        if (!locateRecord(m_filterPosition, batch, position))
            return ReportError(DVStatus::FilterPassFailed, ReportError(SRStatus::OutOfRange));
        // The record's present bit goes into the choice, which either settles `selected` or asks
        // for the test through `evaluate`.
        const bool inFilter = m_filter->testBit(batch, position);
        (void)DVBurstingFilter::classify(mode, inFilter, selected, evaluate);
        // The stored record is read only when the test has to run, so records settled by the mode
        // cost no read.
        if (evaluate) {
            if (!test)
                return ReportError(DVStatus::FilterPassFailed, ReportError(Status::NotSupported));
            if (const uint32_t status = readStoredRecord(batch, position, database, formula))
                return ReportError(DVStatus::FilterPassFailed, status);
            bool passing = false;
            if (const uint32_t status = test(m_filterPosition, database, formula, passing))
                return ReportError(DVStatus::FilterPassFailed, status);
            selected = passing;
        }
        if (selected)
            (void)m_filter->setBit(batch, position);
        else
            (void)m_filter->clearBit(batch, position);
        ++m_filterPosition;
        ++done;
    }
    giveViewsFilter();
    m_filterComplete = 1;
    // Zero makes the next call start a new pass over all records.
    m_filterPosition = 0;
    return Status::Ok;
}

// The order.

bool DSDataView::isSorted() const
{
    // A single unfiltered batch needs no merge, as its own order is the order of the whole view. A
    // sort index counts as sorted even while the merge is still filling it; isSortComplete tells
    // the two states apart.
    return m_sortIndex != nullptr || (m_batchViews.size() == 1 && !m_filter && m_batchViews[0]->hasOrder());
}

bool DSDataView::isSortComplete() const
{
    if (m_sortIndex)
        return m_sortIndex->isComplete();
    return m_batchViews.size() == 1 && !m_filter && m_batchViews[0]->hasOrder();
}

bool DSDataView::readsInStoredOrder() const
{
    const SRRecordStore* records = recordStore();
    if (!records || records->getRecordCount() == 0)
        return true;
    // Batches sorted again on their own (by a sort pass, or as loaded) are
    // read through the merge.
    if (!records->isInReadingOrder() || isSorted())
        return false;
    return std::none_of(m_batchViews.begin(), m_batchViews.end(),
        [](const std::unique_ptr<DSBatchView>& view) { return view->hasOrder(); });
}

uint32_t DSDataView::getRecordCount() const
{
    if (m_filter)
        return m_filter->getPassCount();
    const SRRecordStore* records = recordStore();
    return records ? records->getRecordCount() : 0;
}

int32_t DSDataView::storedOrderNumber(uint32_t k) const
{
    if (!m_filter)
        return static_cast<int32_t>(k);
    uint32_t passed = 0;
    for (const auto& view : m_batchViews) {
        const uint32_t here = m_filter->countBatch(view->batchNumber, static_cast<uint32_t>(view->recordCount));
        // k counts passing records across the batches. If the first two batches have 3 and 4 of
        // them, k = 5 falls in the second, and 5 - 3 = 2 asks for its third passing record.
        // `passed` is at most k at this point, so the subtraction cannot wrap.
        if (k < passed + here) {
            const int32_t position = m_filter->findPassing(view->batchNumber, k - passed,
                static_cast<uint32_t>(view->recordCount));
            return position < 0 ? -1 : static_cast<int32_t>(view->firstRecord) + position;
        }
        passed += here;
    }
    return -1;
}

uint32_t DSDataView::createSortIndex()
{
    // The index is built on the file manager, so the manager is made first; dropSortIndex and
    // reset destroy the two in the opposite order.
    if (!m_batchFiles) {
        m_batchFiles.reset(new (std::nothrow) SRBatchFileManager(m_tempStreams));
        if (!m_batchFiles)
            return ReportError(Status::MemoryFull);
    }
    m_sortIndex.reset(new (std::nothrow) DVSortIndex(m_batchFiles.get()));
    if (!m_sortIndex)
        return ReportError(Status::MemoryFull);
    return Status::Ok;
}

uint32_t DSDataView::startMerge()
{
    if (const uint32_t status = createSortIndex())
        return status;
    m_merge.clear();
    for (const auto& view : m_batchViews) {
        // Cursors may stand anywhere after an earlier merge, so each view is put back before its
        // first record and moved to the first one that passes.
        view->resetPosition();
        view->advance();
        // An empty batch, or one whose records all fail the filter, never joins the merge.
        if (view->getPassCount() == 0 || view->atEnd())
            continue;
        // The sort values must be loaded before the merge is ordered, since it compares the views
        // by them.
        if (const uint32_t status = loadCurrent(*view))
            return status;
        if (const uint32_t status = m_merge.add(*view))
            return status;
    }
    if (const uint32_t status = m_merge.order(m_sortFields))
        return status;
    m_mergeListLoaded = 1;
    // With no view to take records from, the index is complete and empty at once.
    if (m_merge.empty())
        return m_sortIndex->markComplete();
    return Status::Ok;
}

uint32_t DSDataView::readAheadCount(const DSBatchView& view, uint32_t place, uint32_t recordBytes) const
{
    const auto count = static_cast<uint32_t>(view.recordCount);
    const uint32_t views = std::max<uint32_t>(1, static_cast<uint32_t>(m_batchViews.size()));
    // The memory budget is shared evenly by the views. With 200,000 bytes, 10 views and records of
    // 100 bytes, the share is 200 records. A record size of 0 asks for the whole batch.
    const uint32_t wanted = recordBytes ? m_readAheadBytes / views / recordBytes : count;
    // The share is raised to the least read-ahead and then cut to what is left: at place 950 of
    // 1000, at most 50 records. The inner min keeps the unsigned subtraction from wrapping if the
    // place lies past the count.
    return std::min(std::max(wanted, LeastReadAhead), count - std::min(place, count));
}

uint32_t DSDataView::readAhead(DSBatchView& view, uint32_t place)
{
    SRRecordStore* records = recordStore();
    if (!records)
        return ReportError(SRDataStatus::PositionFailed, ReportError(SRStatus::OutOfRange));
    const uint32_t count = static_cast<uint32_t>(view.recordCount);
    const bool keyed = m_sortKeyLength != 0;
    struct Part {
        SRRecordBatchManager* manager;
        uint32_t kind;
        std::vector<uint8_t>* ahead;
        uint32_t failure;
    };
    // Records whose keys are all the merge needs are read into one buffer
    // for all views and only their keys kept ahead.
    const Part parts[] = {{records->getDatabaseManager(), SRSavedRecords::DatabaseRecordManager,
                              keyed ? &m_keyedDatabase : &view.aheadDatabase, SRDataStatus::ReadDatabasePartFailed},
        {records->getFormulaManager(), SRSavedRecords::FormulaRecordManager,
            keyed ? &m_keyedFormula : &view.aheadFormula, SRDataStatus::ReadFormulaPartFailed}};
    uint32_t recordBytes = 0;
    if (keyed) {
        // In keyed mode the budget is counted in keys, because only those stay with the view after
        // the read.
        recordBytes = sizeof(SRSortKey);
    } else {
        for (const Part& part : parts)
            recordBytes += part.manager ? part.manager->getRecordLength() : 0;
    }
    const uint32_t wanted = readAheadCount(view, place, recordBytes);
    // Cleared before the buffers are overwritten, so a failure on the way leaves no half-read
    // range that loadCurrent would take for good data.
    view.aheadCount = 0;
    for (const Part& part : parts) {
        if (!part.manager) {
            part.ahead->clear();
            continue;
        }
        if (const uint32_t status = m_records->waitForBatch(part.kind, view.batchNumber))
            return status;
        const uint32_t length = part.manager->getRecordLength();
        SRBatch* batch = part.manager->getBatch(view.batchNumber);
        // Places and stored positions are worked out from the view's count, so the batch must hold
        // exactly that many records.
        if (!batch || batch->getCount() != count)
            return ReportError(part.failure, ReportError(SRStatus::OutOfRange));
        try {
            part.ahead->resize(size_t{wanted} * length);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        // The records are asked for by sorted place, so they arrive in merge order. With an order
        // of 4, 0, 2 and place 1, the first slot gets stored record 0 and the second gets record
        // 2.
        if (const uint32_t status = part.manager->readBatchRecords(view.batchNumber, wanted,
                [&view, place](uint32_t at) { return view.storedPositionAt(place + at); }, part.ahead->data(),
                m_batchScratch, readBuffers(part.kind == SRSavedRecords::FormulaRecordManager)))
            return ReportError(part.failure, status);
    }
    if (keyed) {
        try {
            view.aheadKeys.resize(wanted);
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        records->makeSortKeys(records->getDatabaseManager() ? m_keyedDatabase.data() : nullptr,
            records->getFormulaManager() ? m_keyedFormula.data() : nullptr, wanted, m_sortFields,
            view.aheadKeys.data());
        // The position is or-ed into bits that the key leaves unused, so loadCurrent has to mask
        // it off again before keys are compared.
        if (keysCarryPositions())
            for (uint32_t at = 0; at < wanted; ++at)
                view.aheadKeys[at].low |= uint64_t{view.storedPositionAt(place + at)} << AheadPositionShift;
    }
    // The range is set last, when everything it describes has been read.
    view.aheadFirst = place;
    view.aheadCount = wanted;
    return Status::Ok;
}

uint32_t DSDataView::loadCurrent(DSBatchView& view)
{
    // advance does not clear this flag. repositionFirst does it, except when the new record equals
    // the one before and the loaded values can serve again.
    if (view.loaded)
        return Status::Ok;
    const auto place = static_cast<uint32_t>(view.position);
    // The first test also guards the unsigned subtraction in the second. With aheadFirst 200 and
    // aheadCount 50, places 200 to 249 are served from memory and place 250 starts a new read.
    if (place < view.aheadFirst || place - view.aheadFirst >= view.aheadCount) {
        if (const uint32_t status = readAhead(view, place))
            return status;
        // An empty range would make the index below invalid and the divisions by aheadCount divide
        // by zero.
        if (view.aheadCount == 0)
            return ReportError(SRDataStatus::PositionFailed, ReportError(SRStatus::OutOfRange));
    }
    const uint32_t at = place - view.aheadFirst;
    // The values the merge compares are taken out once, from the parts
    // where they were read ahead, or were made as keys when read ahead.
    if (m_sortKeyLength != 0) {
        SRSortValues& values = view.sortValues;
        values.keyLength = static_cast<uint8_t>(m_sortKeyLength);
        const SRSortKey& key = view.aheadKeys[at];
        values.keyHigh = key.high;
        values.keyLow = key.low;
        if (keysCarryPositions()) {
            // With the position left in, two records with equal keys would compare as different.
            values.keyLow &= ~AheadPositionMask;
            view.currentStored = static_cast<uint16_t>(key.low >> AheadPositionShift);
            // Ties currentStored to this place. Once the cursor moves on the two no longer match,
            // and mergePosition looks in the order instead.
            view.currentPlace = view.position;
        }
    } else if (SRRecordStore* records = recordStore(); records && !m_sortFields.empty()) {
        // The buffer holds aheadCount records of one length: 6000 bytes for 50 records make 120
        // each, and the record at index 3 starts at byte 360. A part that is missing has length 0
        // and is passed as null.
        const size_t databaseLength = view.aheadDatabase.size() / view.aheadCount;
        const size_t formulaLength = view.aheadFormula.size() / view.aheadCount;
        const uint8_t* database = databaseLength ? view.aheadDatabase.data() + at * databaseLength : nullptr;
        const uint8_t* formula = formulaLength ? view.aheadFormula.data() + at * formulaLength : nullptr;
        if (const uint32_t status =
                records->extractSortValues(database, formula, view.batchNumber, m_sortFields, view.sortValues))
            return status;
    }
    view.loaded = 1;
    // The last record read ahead frees the rest.
    if (at + 1 == view.aheadCount && static_cast<int32_t>(place) + 1 >= view.recordCount) {
        // Swapping with an empty vector gives the memory back, where clear would keep the
        // capacity.
        std::vector<uint8_t>().swap(view.aheadDatabase);
        std::vector<uint8_t>().swap(view.aheadFormula);
        std::vector<SRSortKey>().swap(view.aheadKeys);
        view.aheadCount = 0;
    }
    return Status::Ok;
}

uint32_t DSDataView::loadCurrentRecords()
{
    // A view still marked as loaded returns at once, so only stale ones cost a read.
    for (DSBatchView* view : m_merge.waitingViews())
        if (const uint32_t status = loadCurrent(*view))
            return status;
    m_mergeListLoaded = 1;
    return Status::Ok;
}

uint32_t DSDataView::repositionFirst()
{
    // Runs after the front view has advanced and puts the merge back in order: the view is
    // dropped, left in front, or reported as changed so that the merge can place it anew.
    DSBatchView& first = m_merge.front();
    if (first.atEnd() || first.getPassCount() == 0) {
        m_merge.dropFront();
        return Status::Ok;
    }
    if (m_merge.size() == 1) {
        // A lone view has nothing to be compared with, so its new values are only marked stale and
        // not fetched. Its stored position is still found through the order.
        first.loaded = 0;
        return Status::Ok;
    }
    if (m_sortKeyLength != 0) {
        // A key equal to the one before leaves the view first: ties keep
        // their batch's order.
        const uint64_t high = first.sortValues.keyHigh;
        const uint64_t low = first.sortValues.keyLow;
        // loadCurrent overwrites sortValues, which is why the old key was copied out first.
        first.loaded = 0;
        if (const uint32_t status = loadCurrent(first))
            return status;
        if (first.sortValues.keyHigh != high || first.sortValues.keyLow != low)
            m_merge.frontChanged();
        return Status::Ok;
    }
    // The equal mark counts only if the record before passes the filter, so the values now loaded
    // are those of the equal record. `loaded` must stay set to keep them in use.
    if (first.isEqualToPrevious()) {
        // Its parts still compare as the new record does.
        return Status::Ok;
    }
    first.loaded = 0;
    if (const uint32_t status = loadCurrent(first))
        return status;
    m_merge.frontChanged();
    return Status::Ok;
}

uint32_t DSDataView::mergeUpTo(uint32_t k, uint32_t total)
{
    if (!m_mergeListLoaded || !m_merge.isOrdered()) {
        // A loaded list is ordered again by its views' current records.
        try {
            if (const uint32_t status = loadCurrentRecords())
                return status;
        } catch (const std::bad_alloc&) {
            return ReportError(Status::MemoryFull);
        }
        if (const uint32_t status = m_merge.order(m_sortFields))
            return status;
    }
    // Stops as soon as entry k exists: for k = 9 with 4 entries already made, six more are
    // appended. The next request goes on from there, since the views keep their cursors.
    while (m_sortIndex->getTotalItems() <= k && m_sortIndex->getTotalItems() < total && !m_sortIndex->isComplete()) {
        if (m_merge.empty())
            return m_sortIndex->markComplete();
        DSBatchView& first = m_merge.front();
        // The position has to be taken before advance moves the cursor off this record.
        if (const uint32_t status = m_sortIndex->appendEntry(first.batchNumber, first.mergePosition()))
            return status;
        first.advance();
        if (const uint32_t status = repositionFirst())
            return status;
        // Closes the index as soon as the last view runs out, so isSortComplete is true without
        // another call.
        if (m_merge.empty()) {
            if (const uint32_t status = m_sortIndex->markComplete())
                return status;
        }
    }
    return Status::Ok;
}

uint32_t DSDataView::getRecordNumber(uint32_t k, int32_t& number, bool inStoredOrder)
{
    number = static_cast<int32_t>(k);
    // Stored order needs no index: only the filter's bits, if there is a filter, are searched for
    // the k-th passing record.
    if (inStoredOrder || readsInStoredOrder()) {
        if (const uint32_t status = buildBatchViews())
            return status;
        number = storedOrderNumber(k);
        return Status::Ok;
    }
    if (const uint32_t status = buildBatchViews())
        return status;
    if (m_batchViews.size() == 1 && !m_filter) {
        // A lone batch starts at record 0, so a stored position in it is also the record number.
        number = static_cast<int32_t>(m_batchViews[0]->storedPositionAt(k));
        return Status::Ok;
    }
    const uint32_t total = getRecordCount();
    if (k >= total)
        return Status::Ok;
    // The first request in merged order starts the merge. Later ones use the entries already made
    // or extend the index by what is missing.
    if (!m_sortIndex) {
        if (const uint32_t status = startMerge())
            return status;
    }
    if (k >= m_sortIndex->getTotalItems() && !m_sortIndex->isComplete()) {
        if (const uint32_t status = mergeUpTo(k, total))
            return status;
    }
    if (k >= m_sortIndex->getTotalItems())
        return Status::Ok;
    uint32_t batch = 0;
    uint32_t position = 0;
    if (const uint32_t status = m_sortIndex->getEntry(k, batch, position))
        return status;
    // The entry is checked before it is used as an index into the views.
    if (batch >= m_batchViews.size() || position >= static_cast<uint32_t>(m_batchViews[batch]->recordCount))
        return ReportError(SRDataStatus::PositionFailed, ReportError(SRStatus::OutOfRange));
    number = static_cast<int32_t>(m_batchViews[batch]->firstRecord + position);
    return Status::Ok;
}

uint32_t DSDataView::getRecord(uint32_t k, std::vector<uint8_t>& database, std::vector<uint8_t>& formula, bool& read)
{
    read = false;
    int32_t number = -1;
    if (const uint32_t status = getRecordNumber(k, number))
        return status;
    uint32_t batch = 0;
    uint32_t position = 0;
    if (number < 0 || !locateRecord(static_cast<uint32_t>(number), batch, position))
        return Status::Ok;
    if (const uint32_t status = readStoredRecord(batch, position, database, formula))
        return status;
    read = true;
    return Status::Ok;
}

uint32_t DSDataView::copySavedIndex()
{
    SRRecordStore* records = recordStore();
    SRIndex* index = records ? records->findIndex() : nullptr;
    // An index already made here, a filter, or a store without an index each mean that nothing is
    // copied, and the status is Ok.
    if (m_sortIndex || m_filter || !index)
        return Status::Ok;
    if (const uint32_t status = buildBatchViews())
        return status;
    if (const uint32_t status = createSortIndex())
        return status;
    // The copied entries are the whole order, so no view has to wait in the merge.
    m_merge.clear();
    for (uint32_t item = 0; item < index->getTotalItems(); ++item) {
        uint16_t batch = 0;
        uint16_t position = 0;
        uint32_t status = index->getEntry(item, batch, position);
        if (status == Status::Ok && (batch >= m_batchViews.size()
                || position >= static_cast<uint16_t>(m_batchViews[batch]->recordCount)))
            status = ReportError(SRStatus::OutOfRange);
        if (status == Status::Ok)
            status = m_sortIndex->appendEntry(batch, position);
        if (status != Status::Ok) {
            // isSorted goes by the mere presence of an index, so a partly copied one would pass
            // for an order.
            dropSortIndex();
            return status;
        }
    }
    // Leaves the cursors where a finished merge would leave them, with no record still to be
    // taken.
    for (const auto& view : m_batchViews)
        view->position = view->recordCount;
    if (const uint32_t status = m_sortIndex->markComplete())
        return status;
    // The store gives up its index only after the copy is marked complete, so an earlier failure
    // still leaves the saved one to use.
    records->resetIndex();
    return Status::Ok;
}

uint32_t DSDataView::reloadBatchOrder(uint32_t batch)
{
    SRRecordStore* records = recordStore();
    if (!records || batch >= m_batchViews.size())
        return ReportError(DVStatus::SortPassFailed, ReportError(SRStatus::OutOfRange));
    // Both parts have to be finished before the sort reads them, since a sort field can lie in
    // either.
    for (const uint32_t kind : {SRSavedRecords::DatabaseRecordManager, SRSavedRecords::FormulaRecordManager}) {
        if (m_records->getBatchManager(kind))
            if (const uint32_t status = m_records->waitForBatch(kind, batch))
                return ReportError(DVStatus::SortPassFailed, status);
    }
    std::vector<uint16_t> order;
    std::vector<uint8_t> equal;
    if (const uint32_t status = records->sortBatch(batch, m_sortFields, order, equal, &m_sortedKeys))
        return ReportError(DVStatus::SortPassFailed, status);
    DSBatchView& view = *m_batchViews[batch];
    // setOrder also clears the read-ahead, so the keys below can be put in place only after it.
    if (!view.setOrder(std::move(order)) || !view.setEqualBits(std::move(equal)))
        return ReportError(DVStatus::SortPassFailed, ReportError(SRStatus::OutOfRange));
    // The keys the sort made are the merge's first read-ahead of the batch.
    if (m_sortKeyLength != 0 && m_sortedKeys.size() == static_cast<size_t>(view.recordCount)) {
        const uint32_t wanted = readAheadCount(view, 0, sizeof(SRSortKey));
        try {
            view.aheadKeys.resize(wanted);
        } catch (const std::bad_alloc&) {
            return ReportError(DVStatus::SortPassFailed, ReportError(Status::MemoryFull));
        }
        for (uint32_t place = 0; place < wanted; ++place) {
            const uint32_t stored = view.storedPositionAt(place);
            // m_sortedKeys is indexed by stored position and aheadKeys by sorted place: with an
            // order of 2, 0, 1 the first key ahead is m_sortedKeys[2].
            view.aheadKeys[place] = m_sortedKeys[stored];
            if (keysCarryPositions())
                view.aheadKeys[place].low |= uint64_t{stored} << AheadPositionShift;
        }
        view.aheadFirst = 0;
        view.aheadCount = wanted;
    }
    return Status::Ok;
}

uint32_t DSDataView::sortSavedRecords(const uint32_t* cancelFlag, uint32_t stopBatch)
{
    if (const uint32_t status = buildBatchViews())
        return ReportError(DVStatus::SortPassFailed, status);
    // Position 0 means a new pass. A later slice skips this and keeps the batches sorted so far.
    if (m_sortPosition == 0) {
        dropSortIndex();
        m_batchesSorted = 0;
    }
    uint32_t done = 0;
    // With 10 batches and a stopBatch of 4, three calls sort 4, 4 and 2 batches, and only the
    // third goes on to set m_batchesSorted.
    while (m_sortPosition < m_batchViews.size()) {
        if (cancelFlag && *cancelFlag != 0) {
            // A half-sorted set of batches is no order at all.
            for (const auto& view : m_batchViews) {
                (void)view->setOrder({});
                (void)view->setEqualBits({});
            }
            dropSortIndex();
            m_sortPosition = 0;
            m_batchesSorted = 0;
            return Status::Ok;
        }
        if (stopBatch != 0 && done >= stopBatch)
            return Status::Ok;
        if (const uint32_t status = reloadBatchOrder(m_sortPosition)) {
            // After a failure the next call starts over from the first batch.
            m_sortPosition = 0;
            return status;
        }
        ++m_sortPosition;
        ++done;
    }
    m_sortPosition = 0;
    m_batchesSorted = 1;
    // The batches are sorted: the saved records' own flags no longer say
    // which records are equal.
    return Status::Ok;
}

void DSDataView::dropSortIndex()
{
    releaseHeldStream(false);
    m_sortIndex.reset();
    m_batchFiles.reset();
    m_merge.clear();
    m_sortIndexHeaders.clear();
    // 1 means that no merge list is waiting for its views' records; at 0, mergeUpTo loads them and
    // orders the list before it takes any.
    m_mergeListLoaded = 1;
    // The batches' orders stay: they are the sort pass's, valid until the
    // view is invalidated.
    m_sortIndexStream.streamNumber = 0;
    m_sortIndexStream.first = 0;
    m_sortIndexStream.second = 0;
}

void DSDataView::dropFilter()
{
    // deleteFilter leaves the filter pass's position alone, so it is set back here and a later
    // pass starts from the first record.
    deleteFilter();
    m_filterPosition = 0;
}

void DSDataView::invalidate()
{
    // Unlike reset, this keeps the batch views: they lose their filter, order and cursor but still
    // describe the same batches.
    deleteFilter();
    m_filterStream.streamNumber = 0;
    m_filterPosition = 0;
    dropSortIndex();
    for (const auto& view : m_batchViews) {
        (void)view->setOrder({});
        view->resetPosition();
    }
    m_batchesSorted = 0;
    m_sortPosition = 0;
    m_prepared = 1;
}

void DSDataView::reset()
{
    // Takes the view back to the state before any batch view was built. The records pointer, the
    // sort fields and the key length are kept.
    releaseStreams();
    releaseReadBuffers();
    m_filter.reset();
    m_filterComplete = 0;
    m_sortIndex.reset();
    m_batchFiles.reset();
    m_merge.clear();
    // The views go after the merge has been cleared, since it refers to them.
    m_batchViews.clear();
    m_sortIndexHeaders.clear();
    m_sortIndexStream.streamNumber = 0;
    m_sortIndexStream.first = m_sortIndexStream.second = 0;
    m_filterStream.streamNumber = 0;
    m_filterStream.first = m_filterStream.second = 0;
    m_prepared = 1;
    // With the flag and the list both cleared, the next buildBatchViews makes the views anew from
    // the records.
    m_viewsBuilt = 0;
    m_mergeListLoaded = 1;
    m_filterPosition = 0;
    m_sortPosition = 0;
    m_batchesSorted = 0;
    m_filterDropped = 0;
}

uint32_t DSDataView::getStoredItemCount() const
{
    // dropSortIndex and reset clear the headers, after which this sum is 0.
    uint32_t items = 0;
    for (const auto& header : m_sortIndexHeaders)
        items += header->count;
    return items;
}
