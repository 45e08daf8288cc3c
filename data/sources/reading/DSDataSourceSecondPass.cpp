// The passes over saved records that hold every record: the sort pass,
// which sorts them batch by batch through the data view, and the recycle
// pass, which reads them again one by one to build the data view's record
// filter, to evaluate the recurring formulas into them and to feed the
// totaller. Both keep their position in the data source, stop at a record
// limit or a cancel flag and go on where they stopped at the next call.
#include "data/sources/source/DSDataSource.h"

#include "data/saved/SRSavedRecords.h"
#include "data/saved/SRSortFieldInfo.h"
#include "data/state/DSReportState.h"
#include "data/values/DataValueTypes.h"
#include "data/view/DSDataView.h"
#include "data/view/DVBurstingFilter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/utilities/CSStatusSink.h"

#include <new>

// Hands out the one data view this source keeps, building it on first use. The sort fields are
// given to it only at creation, so a view that already exists is returned with the fields it had.
// Null means either no saved records or no memory; recycle and sortSavedRecords rule out the first
// before they report MemoryFull.
DSDataView* DSDataSource::makeDataView()
{
    if (m_dataView)
        return m_dataView.get();
    SRSavedRecords* records = getSavedRecords(true);
    if (!records)
        return nullptr;
    DSTempStreamMgr* streams = savedDataTempStreams();
    m_dataView.reset(new (std::nothrow) DSDataView(streams));
    if (!m_dataView)
        return nullptr;
    m_dataView->setSavedRecords(records);
    m_dataView->setSortFields(viewSortFields());
    return m_dataView.get();
}

// The sort position counts batches of the view being dropped, so it goes back to zero with it; the
// next sort pass then starts from the first batch.
void DSDataSource::dropDataView()
{
    dropBurstingIndexes();
    m_dataView.reset();
    m_sortPosition = 0;
    m_recordsSorted = 0;
}

std::vector<SRSortField> DSDataSource::viewSortFields() const
{
    // The sort info of the reading wins; that of the report state is used only when the reading
    // has none. With neither, the list is empty.
    const SRRecordSortInfo* info = m_reading ? m_reading->getSortInfo() : nullptr;
    if (!info && getReportState())
        info = &getReportState()->getSortInfo();
    std::vector<SRSortField> fields;
    if (!info)
        return fields;
    for (const auto& key : info->fields) {
        SRSortField field;
        // FormulaPart marks a key whose offset lies in the formula record; part 0 is for the other
        // keys. sortUsesRecurringFormulas relies on this mark.
        field.part = key->kind == SRSortFieldInfo::PlacedByItem ? SRSortField::FormulaPart : 0;
        field.offset = key->offset;
        // A fixed size of 0 means the value type has none of its own, and the key's own length is
        // taken instead.
        const uint32_t fixed = FixedValueSize(static_cast<int32_t>(key->valueType));
        field.size = fixed ? fixed : key->length;
        field.valueType = static_cast<int32_t>(key->valueType);
        field.presenceBit = key->value;
        field.descending = key->direction == SRSortFieldInfo::Descending;
        fields.push_back(field);
    }
    return fields;
}

// Turns a record number in the view's order into the number of the stored record. Without a usable
// filter or sort order the number comes back unchanged with found true. If a filter keeps only
// stored records 2 and 5 and nothing is sorted, number 1 gives 5.
uint32_t DSDataSource::viewRecordNumber(uint32_t recordNumber, uint32_t& stored, bool& found)
{
    stored = recordNumber;
    found = true;
    DSDataView* view = m_dataView.get();
    if (!view)
        return Status::Ok;
    // A filter still being built, or batches not all sorted, is no order
    // to read by yet.
    const bool filtered = view->hasFilter() && view->isFilterComplete();
    const bool sorted = view->areBatchesSorted() && !view->readsInStoredOrder();
    if (!filtered && !sorted)
        return Status::Ok;
    // Needed for sorted batches beside a half-made filter: the check above lets that case through,
    // because sorted alone is enough for it.
    if (view->hasFilter() && !view->isFilterComplete())
        return Status::Ok;
    int32_t number = -1;
    if (const uint32_t status = view->getRecordNumber(recordNumber, number, !sorted))
        return status;
    // A negative number means the view has no such record. Stored is then 0, which is also a real
    // record number, so a caller must look at found first.
    found = number >= 0;
    stored = found ? static_cast<uint32_t>(number) : 0;
    return Status::Ok;
}

// Besides marking the filter as not valid, this sends the recycle pass back to the first record,
// where it clears its counts and its old working state.
void DSDataSource::invalidateFilter()
{
    m_filterValid = 0;
    m_selectionChanged = 1;
    m_inputPosition = 0;
}

// A sort position of zero also makes the next sort pass start its count of sorted records again.
void DSDataSource::invalidateSort()
{
    m_sortValid = 0;
    m_sortPosition = 0;
}

// ---- the bursting filter ----

uint32_t DSDataSource::classifyByBurstingFilter(uint32_t batch, uint32_t index, uint32_t mode, bool& selected,
    bool& evaluate)
{
    // Without saved records both outputs are left untouched, so the caller must set them first, as
    // recycleRecord does.
    if (!getSavedRecords(true))
        return Status::Ok;
    const DSDataView* view = m_dataView.get();
    // With no view or no filter, each record counts as being in the filter.
    const bool inFilter = !view || !view->hasFilter() || view->passes(batch, index);
    return DVBurstingFilter::classify(mode, inFilter, selected, evaluate);
}

// ---- the recycle pass ----

uint32_t DSDataSource::recycle(CSStatusSink* sink, uint32_t stopRecord, const std::atomic<uint32_t>* cancelFlag)
{
    DiagnosticLogger trace;
    trace.start(u"DSDataSource::recycle", 0);
    sink = sinkOr(sink);
    if (!m_reading || !getSavedRecords(true))
        return Status::Ok;
    // What this call works on follows from what is not valid yet. While a separate filter pass is
    // wanted, formulas and totaller wait: with all three invalid, the first pass makes only the
    // filter, and a later one, with the flag cleared, makes the other two.
    const bool doingFilter = m_filterValid == 0;
    const bool doingFormulas = m_formulasValid == 0 && m_buildFilterInSeparatePass == 0;
    const bool doingTotaller = m_totallerValid == 0 && m_buildFilterInSeparatePass == 0;
    // Reading in the view's order needs a finished filter and stored formula values, so such a
    // pass has at most the totaller left to do.
    const bool readFromDataView = m_twoPassesNeeded == 0 && m_filterValid != 0 && m_formulasValid != 0;
    // Kept to notice a change during the loop, since the choices above were made from this value.
    const uint16_t separatePass = m_buildFilterInSeparatePass;
    trace.writeBoolEntry(u"doingFilter", doingFilter ? 1 : 0);
    trace.writeBoolEntry(u"doingFormulas", doingFormulas ? 1 : 0);
    trace.writeBoolEntry(u"doingTotaller", doingTotaller ? 1 : 0);
    trace.writeBoolEntry(u"readFromDataView", readFromDataView ? 1 : 0);
    trace.writeBoolEntry(u"buildFilterInSeparatePass", separatePass);

    DSDataView* view = makeDataView();
    if (!view)
        return failWithCleanup(SecondPassCodes::RecordsFailed, ReportError(Status::MemoryFull));
    // The position counts records of the view in one case and stored records in the other, so the
    // end has to come from the same source.
    const uint32_t total = readFromDataView ? view->getRecordCount() : m_savedRecords->getRecordCount();
    if (doingFilter) {
        if (const uint32_t status = updateBurstingFilter())
            return failWithCleanup(SecondPassCodes::FilterFailed, status);
        // A filter that is already there is kept, so a pass that goes on after a stop does not
        // lose the marks it has set.
        if (!view->hasFilter()) {
            if (const uint32_t status = view->createFilter())
                return failWithCleanup(SecondPassCodes::FilterFailed, status);
        }
    }
    // Done only at the first record. A pass that goes on from a later position must keep its
    // counts, its half-made totals and the formula records already written.
    if (m_inputPosition == 0) {
        clearTriggeredAlerts();
        // The pass counts again what it keeps.
        m_recordsSaved = 0;
        m_recordsSelected = 0;
        if (doingTotaller) {
            if (const uint32_t status = makeTotallerIfNone())
                return failWithCleanup(SecondPassCodes::RecordsFailed, status);
            // Sums left by an earlier unfinished pass would otherwise be counted twice.
            m_totaller->discardWorkingState();
        }
        if (doingFormulas) {
            SRSavedRecordsLayout layout;
            const DSReadingLayout& reading = m_reading->getLayout();
            layout.recordLength = reading.databaseRecordLength;
            layout.formulaRecordLength = reading.formulaRecordLength;
            layout.databaseMemoCount = reading.databaseMemoCount();
            if (const uint32_t status = m_savedRecords->resetFormulaRecords(layout))
                return failWithCleanup(SecondPassCodes::RecordsFailed, status);
        }
    }

    // The limit is on records kept, not on records read, and 0 means no limit. With a limit of 10
    // the loop still runs at ten kept and ends once the eleventh is counted.
    while (!isCancelled() && m_inputPosition < total && (stopRecord == 0 || m_recordsSaved <= stopRecord)
           && (!cancelFlag || *cancelFlag == 0)) {
        if (const uint32_t status
            = recycleRecord(m_inputPosition, doingFilter, doingFormulas, doingTotaller, readFromDataView))
            return status;
        // Moved on only after the record has gone through all steps, so the next call starts with
        // the one after it.
        ++m_inputPosition;
        if (sink && isStatusDue()) {
            if (doingFormulas || doingTotaller || !doingFilter)
                sink->readingRecords(m_recordsSelected, m_inputPosition, 0, 1);
            else
                sink->readingRecords(m_recordsSelected, m_inputPosition, 0, 0);
            sink->setTotal(total);
            sink->setProgress(m_inputPosition, total);
            setLastStatusTick(getCurrentTick() ? getCurrentTick() : 1);
        }
        (void)pollForCancel(false);
        if (isCancelled())
            break;
        // The choices made before the loop no longer fit once the results have become valid or the
        // separate pass flag has changed.
        if (isHaltRequested() || areResultsValid() || m_buildFilterInSeparatePass != separatePass)
            break;
    }
    // Cancelling throws the unfinished work away, while a stop at the record limit keeps it for
    // the next call.
    if (isCancelled() || isHaltRequested() || (cancelFlag && *cancelFlag != 0))
        return abortRecycle(doingFilter, doingFormulas, doingTotaller);
    // Ok is returned for an unfinished pass too; the valid flags tell the caller whether it is
    // done. With no records at all, 0 is not below 0, so the pass is finished at once and its
    // results become valid.
    if (areResultsValid() || m_inputPosition < total)
        return Status::Ok;
    return finishRecycle(sink, doingFilter, doingFormulas, doingTotaller);
}

// Takes one record through the pass: find it, decide whether it is in the filter, read it,
// evaluate it, count it and store its formula values. The position is a number in the view when
// readFromDataView is set, otherwise a stored number.
uint32_t DSDataSource::recycleRecord(uint32_t position, bool doingFilter, bool doingFormulas, bool doingTotaller,
    bool readFromDataView)
{
    DSDataView& view = *m_dataView;
    m_currentRecord.reset();
    bool selected = false;
    bool evaluate = false;
    uint32_t stored = position;
    if (readFromDataView) {
        int32_t number = -1;
        if (const uint32_t status = view.getRecordNumber(position, number))
            return failWithCleanup(SecondPassCodes::ViewOrTotallerFailed, status);
        // The position is below the view's own count, so a missing record is an error here and not
        // something to skip.
        if (number < 0)
            return failWithCleanup(SecondPassCodes::ViewOrTotallerFailed, ReportError(Status::NotSupported));
        stored = static_cast<uint32_t>(number);
    }
    uint32_t batch = 0;
    uint32_t index = 0;
    if (!view.locateRecord(stored, batch, index))
        return failWithCleanup(SecondPassCodes::RecordsFailed, ReportError(Status::NotSupported));
    if (doingFilter) {
        // The classification either settles selected by itself or sets evaluate, which makes the
        // selection formula below decide.
        if (const uint32_t status = classifyByBurstingFilter(batch, index, m_burstingFilterMode, selected, evaluate))
            return failWithCleanup(SecondPassCodes::FilterFailed, status);
    } else {
        selected = readFromDataView || view.passes(batch, index);
    }
    // A record that is neither kept nor evaluated is not read at all, unless formulas are being
    // made, since those are written for left-out records too.
    if (selected || evaluate || doingFormulas) {
        // What the last record left cached goes before this one is read:
        // dropped after the read, it would take the formula values and
        // memos just read with it, and the totals would sum nothing.
        dropCachedValues();
        if (const uint32_t status = readSavedRecordFrom(*m_savedRecords, stored, m_currentRecord))
            return failWithCleanup(
                readFromDataView ? SecondPassCodes::ViewOrTotallerFailed : SecondPassCodes::RecordsFailed, status);
        if (doingFormulas) {
            // The formula values are made again, not taken from the record.
            if (uint8_t* old = m_currentRecord.getFormulaBuffer())
                takeBackBuffer(old);
            // The old buffer has just been given back, so the record must stop pointing to it
            // before new buffers are prepared.
            m_currentRecord.setFormulaBuffer(nullptr, 0);
            if (const uint32_t status = prepareRecordBuffers(m_currentRecord, false, true))
                return failWithCleanup(SecondPassCodes::RecordsFailed, status);
        }
    }
    // Counts each record the pass comes to, including those whose data was not read.
    ++m_recordsRead;
    // Comes before selection, alerts and totaller, so that they work with the values of this
    // record.
    if (doingFormulas) {
        if (const uint32_t status = evaluateRecurringFormulas())
            return ReportError(SecondPassCodes::RecordsFailed, status);
    }
    if (evaluate) {
        bool passes = false;
        if (const uint32_t status = evaluateRecordSelection(passes))
            return ReportError(SecondPassCodes::FilterFailed, status);
        // The record conditions are asked only after the selection has passed, and they can still
        // turn the result to false.
        if (passes) {
            if (const uint32_t status = evaluateRecordConditions(passes))
                return ReportError(SecondPassCodes::FilterFailed, status);
        }
        selected = passes;
        // The filter is changed only where the new answer differs from the mark it holds; a record
        // that passes and is already marked is left alone.
        const bool inFilter = view.passes(batch, index);
        if (passes && !inFilter) {
            if (const uint32_t status = view.setPass(batch, index))
                return failWithCleanup(SecondPassCodes::FilterFailed, status);
        } else if (!passes && inFilter) {
            if (const uint32_t status = view.clearPass(batch, index))
                return failWithCleanup(SecondPassCodes::FilterFailed, status);
        }
    }
    if (selected) {
        ++m_recordsSaved;
        ++m_recordsSelected;
        if (const uint32_t status = evaluateRecordAlerts())
            return ReportError(SecondPassCodes::RecordsFailed, status);
        if (doingTotaller) {
            if (const uint32_t status = feedTotaller())
                return ReportError(SecondPassCodes::RecordsFailed, status);
        }
    }
    // Written for each stored record, selected or not, and under its stored number, so formula
    // records stay matched to the saved records. A pass that makes formulas never reads from the
    // view, so stored equals the position here.
    if (doingFormulas) {
        if (const uint32_t status = m_savedRecords->addFormulaRecord(m_formulaBuffer.data(), {}, stored, nullptr))
            return failWithCleanup(SecondPassCodes::RecordsFailed, status);
    }
    m_currentRecord.reset();
    return Status::Ok;
}

// Runs once the last record is through and turns the pass's work into valid results. Each part is
// marked valid only after its own closing step, apart from the filter, whose flag is set just
// before the view is told.
uint32_t DSDataSource::finishRecycle(CSStatusSink* sink, bool doingFilter, bool doingFormulas, bool doingTotaller)
{
    if (!m_formulasValid && doingFormulas) {
        if (const uint32_t status = m_savedRecords->finishFormulaRecords())
            return failWithCleanup(SecondPassCodes::RecordsFailed, status);
        m_formulasValid = 1;
        if (const uint32_t status = takeFormulaStateSnapshot())
            return failWithCleanup(SecondPassCodes::RecordsFailed, status);
    }
    if (!m_filterValid && doingFilter) {
        m_filterValid = 1;
        // From here on viewRecordNumber reads through the filter; until then it ignored it.
        m_dataView->markFilterComplete();
    }
    if (!m_totallerValid && doingTotaller) {
        if (!m_totaller)
            return failWithCleanup(SecondPassCodes::ViewOrTotallerFailed, ReportError(Status::NotSupported));
        if (const uint32_t status = m_totaller->finishPass(sink)) {
            m_totaller->discardWorkingState();
            return failWithCleanup(SecondPassCodes::ViewOrTotallerFailed, status);
        }
        m_totallerValid = 1;
    }
    // Group alerts come last, after the totaller has finished its pass.
    if (const uint32_t status = evaluateGroupAlerts())
        return failWithCleanup(SecondPassCodes::RecordsFailed, status);
    return Status::Ok;
}

// Undoes an unfinished pass, touching only the parts that were being made and are not valid yet.
// It returns Ok, so a caller learns of the stop from the valid flags and the cancel state.
uint32_t DSDataSource::abortRecycle(bool doingFilter, bool doingFormulas, bool doingTotaller)
{
    m_sortPosition = 0;
    m_inputPosition = 0;
    // With the flag cleared, the next pass makes filter, formulas and totals together.
    m_buildFilterInSeparatePass = 0;
    m_currentRecord.reset();
    if (!m_formulasValid && doingFormulas) {
        // The formula side was being written again: it stays invalid, and
        // nothing evaluated from it is kept.
        releaseContextRecords();
        dropCachedValues();
        clearTriggeredAlerts();
    }
    if (!m_totallerValid && doingTotaller && m_totaller)
        m_totaller->discardWorkingState();
    if (!m_filterValid && doingFilter && m_dataView) {
        // A half-made filter must not be taken for one: the view holds every
        // record until the next pass makes it whole.
        m_dataView->dropFilter();
    }
    // The counts the pass was making again are those of what the view holds.
    m_recordsSaved = m_dataView ? m_dataView->getRecordCount() : m_savedRecords->getRecordCount();
    m_recordsSelected = m_recordsSaved;
    return Status::Ok;
}

// ---- both passes, as the first pass runs them ----

bool DSDataSource::sortUsesRecurringFormulas() const
{
    // Such keys can be sorted by only when the formula records hold their values.
    for (const SRSortField& field : viewSortFields()) {
        if (field.part == SRSortField::FormulaPart)
            return true;
    }
    return false;
}

// Order matters here: sort first if the keys allow it, then the separate filter pass if one is
// wanted, then the pass for what is still invalid, and last a sort that had to wait. Results that
// are already valid are not made again.
uint32_t DSDataSource::runSecondPasses(CSStatusSink* sink, uint32_t stopRecord,
    const std::atomic<uint32_t>* cancelFlag)
{
    DSDataView* view = makeDataView();
    if (!view)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = view->buildBatchViews())
        return status;
    // Keys that lie in the database part can be sorted at once; formula keys need the values that
    // the recycle pass writes.
    if (!m_sortValid && (m_formulasValid || !sortUsesRecurringFormulas())) {
        if (const uint32_t status = sortSavedRecords(sink))
            return status;
    }
    if (m_buildFilterInSeparatePass && !m_filterValid) {
        // Called without a record limit, because a filter is complete only when the pass has
        // reached the last record.
        if (const uint32_t status = recycle(sink, 0, cancelFlag))
            return status;
        if (m_filterValid) {
            // The filter is made; the next pass counts and evaluates the
            // rest from the first record.
            m_buildFilterInSeparatePass = 0;
            m_evaluateSelectionLocally = 0;
            m_inputPosition = 0;
            m_recordsSaved = 0;
            m_recordsSelected = 0;
            m_recordsRead = 0;
        }
    }
    if (!m_formulasValid || !m_filterValid || !m_totallerValid) {
        if (const uint32_t status = recycle(sink, stopRecord, cancelFlag))
            return status;
    }
    // Reached when the sort had to wait for formula values or did not finish above.
    if (!m_sortValid) {
        if (const uint32_t status = sortSavedRecords(sink))
            return status;
    }
    if (m_filterValid)
        m_evaluateSelectionLocally = 0;
    return Status::Ok;
}

// ---- the sort pass ----

uint32_t DSDataSource::sortSavedRecords(CSStatusSink* sink)
{
    sink = sinkOr(sink);
    if (!getSavedRecords(true))
        return Status::Ok;
    DSDataView* view = makeDataView();
    if (!view)
        return failWithCleanup(SecondPassCodes::SortFailed, ReportError(Status::MemoryFull));
    if (const uint32_t status = view->buildBatchViews())
        return failWithCleanup(SecondPassCodes::SortFailed, status);
    const auto batches = static_cast<uint32_t>(view->getBatchViews().size());
    // Position zero means a new pass. Any other position goes on with the batch after the last
    // sorted one and keeps the count.
    if (m_sortPosition == 0)
        m_recordsSorted = 0;
    while (m_sortPosition < batches && !isCancelled() && !isHaltRequested() && !m_sortValid) {
        const uint32_t before = m_recordsSorted;
        // Counted before the batch is sorted, so the sink hears of the batch in hand. Batches of
        // 500 and 300 records are reported as 0 to 500 and then 500 to 800, if a status is due
        // each time.
        m_recordsSorted += static_cast<uint32_t>(view->getBatchViews()[m_sortPosition]->recordCount);
        if (sink && isStatusDue()) {
            sink->reportOfPair(before, m_recordsSorted);
            setLastStatusTick(getCurrentTick() ? getCurrentTick() : 1);
        }
        if (const uint32_t status = view->sortSavedRecords(nullptr, 1))
            return failWithCleanup(SecondPassCodes::SortFailed, status);
        // The loop takes one sort call of the view per batch, and this position keeps step with
        // those calls.
        ++m_sortPosition;
        (void)pollForCancel(false);
    }
    if (isCancelled() || isHaltRequested()) {
        uint32_t stop = 1;
        // Batches sorted so far are no order: the view drops them.
        (void)view->sortSavedRecords(&stop, 0);
        m_inputPosition = 0;
        m_sortPosition = 0;
        return Status::Ok;
    }
    // With no batches 0 >= 0 holds, so an empty set of records counts as sorted.
    if (!m_sortValid && m_sortPosition >= batches) {
        m_sortValid = 1;
        // Asked only after the sort is marked valid, so a sort that was the last result still
        // missing finishes the first pass.
        if (areResultsValid())
            m_firstPassFinished = 1;
    }
    return Status::Ok;
}
