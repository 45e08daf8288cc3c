// The first pass of a reading data source: running it at once, in steps of
// 1000 accepted records, or just far enough for one record; the answer to
// a cancel; and the cleanup after a failure.
#include "data/sources/source/DSDataSource.h"

#include "data/saved/SRSavedRecords.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "foundation/utilities/CSStatusSink.h"
#include "platform/user/MessageBox.h"

#include <limits>

// Runs the pass in one call: stop record 0 asks for no step limit, unlike the other two ways of
// running it.
uint32_t DSDataSource::startBackgroundProcessing(CSStatusSink* sink, uint32_t recordLimit, bool limitOn)
{
    // A nested call returns Ok at once and its limit arguments are ignored, so Ok does not prove
    // that the pass has finished.
    if (m_startingBackgroundProcessing)
        return Status::Ok;
    DiagnosticLogger trace;
    trace.start(u"Start Background Processing", 0);
    m_recordLimit = recordLimit;
    m_recordLimitOn = limitOn ? 1 : 0;
    if (!m_reading)
        return ReportError(Status::NotSupported);
    m_startingBackgroundProcessing = 1;
    const uint32_t previousInterval = setPollInterval(PollInterval);
    enterProcessing();
    const uint32_t status = DoFirstPass(sink, 0, true, nullptr);
    leaveProcessing();
    // The interval and the flag are put back before the status is tested, so a failed pass
    // restores them too.
    setPollInterval(previousInterval);
    m_startingBackgroundProcessing = 0;
    // DoFirstPass has already cleaned up after a failed read. Cleaning up here also covers
    // failures it returns without doing so, such as a master that could not be run.
    if (status)
        return dataSourceErrorCleanup(ReportError(Codes::BackgroundProcessingFailed, status));
    if (CSStatusSink* reportTo = sinkOr(sink); reportTo && getSavedRecords(true)) {
        reportTo->setTotal(m_recordsSaved);
        reportTo->setProgress(m_recordsSaved, m_recordsSaved);
    }
    return Status::Ok;
}

// The done flag is only ever set to true here, so the caller must start it at false. A failure
// leaves it untouched, which is why the status has to be tested as well.
uint32_t DSDataSource::continueFirstPass(bool& done, const std::atomic<uint32_t>* cancelFlag)
{
    DiagnosticLogger trace;
    trace.start(u"Continuing the first pass", 0);
    // A halt or cancel counts as done, otherwise a caller looping until done would not end.
    if (isHaltRequested() || isCancelled()) {
        done = true;
        return Status::Ok;
    }
    if (!m_reading)
        return ReportError(Status::NotSupported);
    enterProcessing();
    // Records count from 0, so the stop record is the last one of the step: with 2500 saved and
    // steps of 1000 it is 3499.
    const uint32_t status = DoFirstPass(nullptr, m_recordsSaved + RecordsPerContinuation - 1, false, cancelFlag);
    leaveProcessing();
    // The caller learns the end of the pass in the call that reached it.
    if (status == Status::Ok && (m_firstPassFinished || isHaltRequested()))
        done = true;
    return status;
}

// Brings the results up to date in one of three ways: reading the database, passing over records
// already saved, or taking over the master's records. Results that are already valid skip all
// three. Ok does not mean finished; callers look at m_firstPassFinished for that.
uint32_t DSDataSource::DoFirstPass(CSStatusSink* sink, uint32_t stopRecord, bool pollWhenDone,
    const std::atomic<uint32_t>* cancelFlag)
{
    DiagnosticLogger trace;
    trace.start(u"Do First Pass", 0);
    trace.writeNumberEntry(u"stopRecord", static_cast<int32_t>(stopRecord));
    (void)getSavedRecords(true);
    if (!areResultsValid()) {
        m_firstPassFinished = 0;
        trace.writeEntry(u"Marking first pass as NOT finished", u"");
        if (pollWhenDone)
            (void)pollForCancel(true);
        if (isHaltRequested())
            return Status::Ok;
        // Formula values the saved records no longer hold are read anew
        // with their records; those a file could not bring are computed
        // again from the records it brought.
        if (m_savedRecordsValid && !m_formulasValid && !sharesMasterData() && m_reading
            && m_reading->getLayout().formulaRecordLength > 0
            && !(m_savedRecords && m_savedRecords->areFormulasInvalid()))
            discardReadRecords();
        if (!m_savedRecordsValid && !sharesMasterData() && readsRecords()) {
            if (const uint32_t status = readFromDatabase(sink, stopRecord, cancelFlag)) {
                // The totaller's working state belongs to the failed run and is dropped before the
                // cleanup and the return.
                if (m_totaller)
                    m_totaller->discardWorkingState();
                return dataSourceErrorCleanup(ReportError(Codes::FirstPassFailed, status));
            }
            if (m_savedRecordsValid) {
                trace.writeEntry(u"Have valid saved records", u"Don't eval record selection");
                m_evaluateSelectionLocally = 0;
            }
            // Records read unsorted are sorted and totalled by the passes
            // over the saved records.
            if (m_savedRecordsValid && !m_sortValid && m_reading && readsRecords()) {
                if (const uint32_t status = runSecondPasses(sink, stopRecord, cancelFlag)) {
                    if (m_totaller)
                        m_totaller->discardWorkingState();
                    return dataSourceErrorCleanup(ReportError(Codes::FirstPassFailed, status));
                }
            }
        } else if (m_savedRecordsValid && !areResultsValid() && !sharesMasterData() && m_reading
            && passesOverSavedRecords()) {
            // A change left the records valid: what it dropped is made
            // from them by the passes over the saved records.
            if (const uint32_t status = runSecondPasses(sink, stopRecord, cancelFlag)) {
                if (m_totaller)
                    m_totaller->discardWorkingState();
                return dataSourceErrorCleanup(ReportError(Codes::FirstPassFailed, status));
            }
        } else if (sharesMasterData() && (!m_savedRecordsValid || !m_formulasValid)) {
            // A master of another class has no records to take over in this way, so it is reported
            // as an error.
            auto* master = dynamic_cast<DSDataSource*>(getMaster());
            if (!master)
                return ReportError(Codes::FirstPassFailed, ReportError(Status::NotSupported));
            // The master is run first, without a record limit, because its counts and flags are
            // copied just once below. Its Ok is not taken as proof of completion: the copied flags
            // carry its real state and are tested again after this branch.
            if (!master->isComplete()) {
                if (const uint32_t status = master->startBackgroundProcessing(nullptr, 0, false))
                    return ReportError(Codes::FirstPassFailed, status);
            }
            // The master's records are this data source's records.
            SRSavedRecords* records = master->getSavedRecords(false);
            // The new use is taken before the old one is released, so the records stay alive even
            // if both pointers are the same object.
            if (records)
                records->addRef();
            if (m_savedRecords)
                m_savedRecords->release();
            m_savedRecords = records;
            m_recordsSaved = master->getRecordsSaved();
            m_recordsRead = master->getRecordsRead();
            m_recordsSelected = master->getRecordsSelected();
            m_formulasValid = master->areFormulasValid() ? 1 : 0;
            m_recordsPreSorted = master->areRecordsPreSorted() ? 1 : 0;
            m_savedRecordsValid = master->hasRecords(true) ? 1 : 0;
            m_sortValid = master->isSortValid() ? 1 : 0;
            m_totallerValid = master->isTotallerValid() ? 1 : 0;
            // This data source reads nothing itself in this branch, so no more records can come
            // and readRecord may answer past the end.
            m_endOfRecords = 1;
        }
    }
    // A step that ended before the results were valid leaves here with Ok and the pass unfinished,
    // and the next call carries on.
    if (!areResultsValid())
        return Status::Ok;
    m_firstPassFinished = 1;
    trace.writeEntry(u"Marking first pass as finished", u"");
    // Reached only with valid results, so the connections are not closed between the steps of an
    // unfinished pass.
    if (m_reading)
        m_reading->closeConnectionsAfterFirstPass();
    if (pollWhenDone)
        (void)pollForCancel(true);
    return Status::Ok;
}

namespace {

// The outer of two group starts (0: none).
uint16_t outermostStart(uint16_t first, uint16_t second)
{
    // A lower number is the outer group: 3 and 1 give 1. Zero means no start and needs its own
    // tests, since a plain minimum of 0 and 2 would lose the start at 2.
    if (first == 0)
        return second;
    if (second == 0)
        return first;
    return first < second ? first : second;
}

} // namespace

// Finds the first accepted record from recordNumber on, going up or down. Each round reads further
// if needed, maps the position to a saved record, reads it and evaluates the selections; a
// rejected record moves the search one position on. Running out is not an error: the status is Ok
// and pastEnd is true.
uint32_t DSDataSource::readRecord(uint32_t& recordNumber, DSRecurringRecord& record, bool& pastEnd,
    CSStatusSink* sink, bool applyGroupSelection, uint32_t limit, bool forward)
{
    pastEnd = false;
    record.setDataSource(this);
    // The saved data was loaded by the pass that saved the records read
    // here (or is loaded by the pass started below); loading again for
    // each record would only trace a load.
    if (!getSavedRecords(false)) {
        pastEnd = true;
        return Status::Ok;
    }
    enterProcessing();
    // The destructor pairs each of the many returns below with the enterProcessing above.
    struct Leave {
        DSDataSource& source;
        ~Leave() { source.leaveProcessing(); }
    } leave{*this};

    // When two passes are needed, no record is handed out before the first has run; a cancel
    // during it ends the search.
    if (m_twoPassesNeeded && !m_firstPassFinished) {
        DiagnosticLogger trace;
        trace.start(u"Two passes needed, first not finished", 0);
        const uint32_t previous = setPollInterval(TwoPassPollInterval);
        const uint32_t status = DoFirstPass(sink, 0, false, nullptr);
        setPollInterval(previous);
        if (status)
            return dataSourceErrorCleanup(ReportError(Codes::ReadRecordFailed, status));
        if (isCancelled()) {
            pastEnd = true;
            return Status::Ok;
        }
    }
    uint32_t wanted = recordNumber;
    // The outermost group start among the records rejected on the way.
    uint16_t carriedStart = 0;
    for (;;) {
        if (!m_twoPassesNeeded) {
            // Reading resumes while the wanted record is the last one saved: with 50 saved,
            // position 48 is served as it is, but 49 makes 50 >= 50 and reads on.
            if ((m_recordsSaved == 0 || wanted + 1 >= m_recordsSaved || m_buildFilterInSeparatePass)
                && !m_firstPassFinished) {
                // Clamped because a sum that wrapped round would give a small stop record.
                const uint32_t stop = wanted > std::numeric_limits<uint32_t>::max() - ReadAhead
                    ? std::numeric_limits<uint32_t>::max()
                    : wanted + ReadAhead;
                if (const uint32_t status = DoFirstPass(sink, stop, false, nullptr))
                    return dataSourceErrorCleanup(ReportError(Codes::ReadRecordFailed, status));
            }
        }
        // A missing record is the end only if nothing more can arrive. The caller then gets the
        // saved count as its position.
        if (wanted >= m_recordsSaved && (m_endOfRecords || m_firstPassFinished || isCancelled() || isHaltRequested())) {
            pastEnd = true;
            recordNumber = m_recordsSaved;
            return Status::Ok;
        }
        // Level -1 means no look-ahead. Otherwise the pass is driven on until the wanted record's
        // group at that level is complete.
        const int16_t level = getLookAheadLevel();
        if (level != -1 && m_totaller) {
            while (!isCancelled() && !m_firstPassFinished
                   && !m_totaller->isGroupComplete(static_cast<uint16_t>(level), wanted)) {
                const uint32_t before = m_recordsSaved;
                if (const uint32_t status = DoFirstPass(sink, m_recordsSaved + ReadAhead, false, nullptr))
                    return dataSourceErrorCleanup(ReportError(Codes::ReadRecordFailed, status));
                // A call that added no record would add none next time either, and without this
                // test the loop could spin.
                if (m_recordsSaved == before)
                    break;
            }
        }
        // Catches a record that is still missing after the reading above, so nothing below asks
        // for a position that was not saved.
        if (wanted >= m_recordsSaved) {
            pastEnd = true;
            recordNumber = m_recordsSaved;
            return Status::Ok;
        }
        // Positions are the totaller's output positions: once its groups
        // are sorted or cut, the record there is another one, and the
        // records of the groups it dropped lie past the last position.
        uint32_t number = wanted;
        uint16_t ownStart = 0;
        if (m_totaller) {
            bool kept = true;
            if (const uint32_t status = m_totaller->locateOutputRecord(wanted, number, ownStart, kept))
                return dataSourceErrorCleanup(ReportError(Codes::ReadRecordFailed, status));
            // Here the position itself is returned, not the saved count, because dropped groups
            // make the output end before the saved records do.
            if (!kept || number >= m_recordsSaved) {
                pastEnd = true;
                recordNumber = wanted;
                return Status::Ok;
            }
        }
        // The caller keeps counting in output positions: if position 5 maps to saved record 12,
        // record 12 is read but 5 is returned.
        recordNumber = wanted;
        if (const uint32_t status = readSavedRecord(number, record))
            return dataSourceErrorCleanup(ReportError(Codes::ReadRecordFailed, status));
        bool passes = true;
        // Data opened from a saved report alone has no reading to evaluate
        // selections with: its records are taken as they were saved.
        if (m_reading && m_reading->hasViewTimeSelection()) {
            if (const uint32_t status = m_reading->evaluateViewTimeSelection(record, passes))
                return dataSourceErrorCleanup(ReportError(Codes::ReadRecordFailed, status));
        }
        if (passes && applyGroupSelection && m_reading && !m_reading->usesDummyValues()) {
            if (const uint32_t status = m_reading->evaluateGroupSelection(record, passes))
                return dataSourceErrorCleanup(ReportError(Codes::GroupSelectionFailed, status));
        }
        if (passes) {
            // A start seen on rejected records passes to the next accepted one: if record 7 starts
            // group level 1 and is rejected, and record 8 starts none, 8 is returned with level 1.
            record.setGroupStartLevel(outermostStart(ownStart, carriedStart));
            // A limit can set pastEnd together with an accepted, filled record.
            if (checkProcessingLimits(wanted, false, false))
                pastEnd = true;
            return Status::Ok;
        }
        carriedStart = outermostStart(ownStart, carriedStart);
        if (forward) {
            // Going forward, limit is the last position that may be tried: with limit 10, a
            // rejected record 10 ends the search. The test for the maximum keeps the addition from
            // wrapping to 0.
            if (wanted == std::numeric_limits<uint32_t>::max() || wanted + 1 > limit) {
                pastEnd = true;
                return Status::Ok;
            }
            ++wanted;
        } else {
            // Going backward, limit is the lowest position tried: with limit 3, a rejected record
            // 3 ends the search.
            if (wanted == 0 || wanted <= limit) {
                pastEnd = true;
                return Status::Ok;
            }
            --wanted;
        }
        // The same record object is filled again in the next round, so the rejected record's
        // contents are cleared first.
        record.clear(0);
        (void)pollForCancel(false);
        // A long run of rejected records can thus be broken off between two of them.
        if (isCancelled() || isHaltRequested()) {
            pastEnd = true;
            return Status::Ok;
        }
    }
}

uint32_t DSDataSource::loadSavedData(CSStatusSink* sink)
{
    (void)sink;
    DiagnosticLogger trace;
    trace.start(u"Load saved data", 0);
    // A reading data source brings no saved data of its own: a report
    // file's saved data stays with the stored data source.
    return Status::Ok;
}

// Decides what a cancel means for a pass that is not complete and has no records ready, and
// returns whether the cancel still stands. Turning it into an incomplete result lets the report go
// on with what was read.
bool DSDataSource::handleCancel(bool keep)
{
    if (!isCancelled() || isComplete() || hasRecords(false))
        return isCancelled();
    if (m_twoPassesNeeded) {
        if (getAskOnCancel()) {
            const int answer = askUser(u"Use Data Read So Far",
                u"Not all the data has been read.\rDo you want to print the report with the data read so far?",
                MB_YESNO | MB_ICONQUESTION);
            if (answer == IDYES) {
                setCancelledFlag(false);
                setIncomplete(true);
            }
            // The question is put once; later calls skip it.
            setAskOnCancel(false);
        }
        // Unlike a Yes, this marks the data incomplete but leaves the cancel standing.
        if (keep)
            setIncomplete(true);
    } else if (!getDiscardOnCancel()) {
        // With one pass, the cancel is lifted without asking unless the data is to be discarded.
        setCancelledFlag(false);
        setIncomplete(true);
    }
    return isCancelled();
}

void DSDataSource::setCancelled(bool value, bool children)
{
    DSDataSourceBase::setCancelled(value, children);
    // The rowset is told of a cancel only; clearing the flag does not reach it.
    if (value && m_rowset)
        m_rowset->cancel();
}

// Hands back the code it was given, so callers can return its result directly. One failure may
// pass through here twice, in DoFirstPass and again in its caller.
uint32_t DSDataSource::dataSourceErrorCleanup(uint32_t code)
{
    DiagnosticLogger trace;
    trace.start(u"Data source doing error cleanup", 0);
    trace.writeEntry(u"Marking first pass as finished", u"");
    trace.writeEntry(u"Halting background processing", u"");
    // Marked finished although the results are not valid, so that readRecord does not start the
    // failed pass again. The halt request makes continueFirstPass answer done.
    m_firstPassFinished = 1;
    setHaltRequested(true);
    m_changesHandled = 0;
    m_buildFilterInSeparatePass = 0;
    trace.writeEntry(u"Deleting the last saved records", u"");
    deleteLastSavedRecords();
    if (m_readingFromDatabase) {
        // If ending the read fails too, the original error is kept as the cause of the new one.
        if (endReadingFromDatabase() != Status::Ok)
            return ReportError(Codes::CleanupFailed, code);
    }
    return code;
}
