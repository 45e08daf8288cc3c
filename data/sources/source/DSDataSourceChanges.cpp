// What a reading data source keeps when the report changes: the report
// state's change decides which of the saved records, the formula values in
// them, the sort, the record filter and the totaller survive; what does not
// is invalidated here, and the next first pass rebuilds only that. Also the
// document updates that halt processing.
#include "data/sources/source/DSDataSource.h"

#include "data/definition/DSReportDefinitionInterface.h"
#include "data/records/DSDataContext.h"
#include "data/saved/SRSavedRecords.h"
#include "data/sources/source/DSTwoPassDecision.h"
#include "data/state/DSReportState.h"
#include "data/state/DSStateChange.h"
#include "data/view/DSDataView.h"
#include "formula/values/FLEvalValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLogger.h"
#include "formula/values/FLEvalValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

// A trace that also keeps its entries for the data source's record of the
// last handling.
class ChangeTrace {
public:
    // Holds the entry list by reference, so the list must outlive the trace. The operation goes in
    // first with an empty value. The invalidate methods open traces of their own on the same list,
    // so nested operations lie flat in it, in the order they began.
    ChangeTrace(DSDataSource::ChangeEntries& entries, const char16_t* operation)
        : m_entries(entries)
    {
        m_logger.start(operation, 0);
        m_entries.emplace_back(operation, u"");
    }
    void write(const char16_t* key, const char16_t* value = u"")
    {
        m_logger.writeEntry(key, value);
        m_entries.emplace_back(key, value);
    }

private:
    DSDataSource::ChangeEntries& m_entries;
    DiagnosticLogger m_logger;
};

bool isPresentAndCompiled(const RDFieldDefinitionInterface* formula) { return formula && formula->isCompiled(); }

} // namespace

using W = DSStateChange::Word;

// Works by validity flags: each step clears those of the parts that no longer hold, and the later
// steps and the next pass act on what is left. The order matters, since a step reads flags that
// earlier ones changed. Returns 0 or the status of the first step that failed; such an early
// return skips the end, where m_changesHandled is set, and leaves the flags already cleared as
// they are.
uint32_t DSDataSource::HandleReportChanges(DSReportState* newState, const DSStateChange& change, bool fromDesigner)
{
    m_changeEntries.clear();
    // 1. The base part.
    if (newState)
        setReportState(newState);
    // A cancel or a partial read from before the change must not count against the reading that
    // follows.
    setCancelledFlag(false);
    setIncomplete(false);
    DSReportState* state = getReportState();
    // 2. What the report state hands over.
    bool sortPushedToServer = false;
    if (state) {
        sortPushedToServer = state->getSortingOnServer() != 0;
        const uint16_t lookAhead = state->getLookAheadLevel();
        const uint16_t withPlaceholders = state->getLookAheadLevelWithPlaceholders();
        // 0xFFFF is the state's word for no level and becomes -1 here; a level of 2 stays 2.
        m_lookAheadLevel = lookAhead == 0xFFFF ? -1 : static_cast<int16_t>(lookAhead);
        m_lookAheadLevelWithPlaceholders = withPlaceholders == 0xFFFF ? -1 : static_cast<int16_t>(withPlaceholders);
    }
    // Takes back the halt that onUpdate may have requested, so that the next reading is not
    // stopped by an update already dealt with.
    setHaltRequested(false);
    // 3. A stored totaller of the older format is made again.
    if (fromDesigner && m_totallerConverted && m_totallerValid
        && m_totallerStreamVersion == OlderTotallerStreamVersion) {
        if (const uint32_t status = invalidateTotaller())
            return status;
    }

    // 5. The quick path: nothing changed since the last handling.
    const bool anyFlag
        = change.isAnyChange() || change.get(W::GroupingRequiresRefilter) || change.get(W::GroupingRequiresRefresh);
    // The quick path also needs an earlier handling that finished and no pending recheck of the
    // selection. A designer call with unconverted records goes through the full handling even when
    // no word is set, because step 14 then has to ask for regeneration.
    if (!anyFlag && m_changesHandled && !m_selectionRecheck && (m_recordsConverted || !fromDesigner)) {
        // The totaller is marked as held in memory but the object is missing, so it is made now.
        // The pass decision is refreshed first, in the same order as in step 15.
        if (m_totallerInMemory && !m_totaller) {
            decideTwoPasses();
            if (const uint32_t status = createTotaller(fromDesigner))
                return status;
        }
        // The data stays, but the first pass must run again for the results. Without this case the
        // quick path opens no trace of its own.
        if (!areResultsValid()) {
            ChangeTrace trace(m_changeEntries, ChangeTexts::Handling);
            trace.write(ChangeTexts::FirstPassNotFinished);
            m_firstPassFinished = 0;
        }
        // The data stays; only the print date and time may have moved.
        if (m_specialValuesBuilt && m_constantRecord.holdsRowValues())
            return refreshPrintDateTime();
        return Status::Ok;
    }

    // 6. The full handling. What the reading compiled of the report is
    // made again from the changed report.
    ChangeTrace trace(m_changeEntries, ChangeTexts::Handling);
    // The full handling can also be entered with no word set, for a pending recheck for example;
    // what was compiled then still fits the report and is kept.
    if (m_reading && anyFlag)
        m_reading->reportChanged();
    // decideTwoPasses hands this flag to the decision as its starting value, so it is cleared here
    // to keep an earlier answer out of the new one.
    m_buildFilterInSeparatePass = 0;
    m_inputPosition = 0;
    trace.write(ChangeTexts::DeletingLastSavedRecords);
    deleteLastSavedRecords();
    m_previousFormulasValid = 0;
    // Set in step 14 and read in step 13, which is why step 13 stands after step 14.
    uint16_t needsRegeneration = 0;

    // 7. Print-time formulas: the cached values go.
    if (change.get(W::PrintTimeFormulas))
        dropCachedValues();

    // 8. Fields or linking: the saved records go.
    if (change.get(W::DatabaseFields) || change.get(W::Linking) || change.get(W::ConstantDatabaseFields)) {
        trace.write(ChangeTexts::InvalidatingSavedRecordsFields);
        if (const uint32_t status = invalidateSavedRecords())
            return status;
    }
    // 9. Saved records that were never completed.
    if (m_savedRecords && !m_savedRecordsValid && m_recordsRead > 0) {
        trace.write(ChangeTexts::InvalidatingSavedRecords, ChangeTexts::Incomplete);
        if (const uint32_t status = invalidateSavedRecords())
            return status;
    }
    // 10. A regrouping that needs the records again.
    if (change.get(W::Grouping) && change.get(W::GroupingRequiresRefresh)) {
        trace.write(ChangeTexts::InvalidatingSavedRecords, ChangeTexts::GroupRefresh);
        if (const uint32_t status = invalidateSavedRecords())
            return status;
    }
    // 11. The selection changed.
    const bool regroupRefilter = change.get(W::Grouping) && change.get(W::GroupingRequiresRefilter);
    // Wider than the test of step 12: a changed DictViewRestriction or a regrouping that refilters
    // marks the selection as changed without having it evaluated again there.
    // m_evaluateSelectionLocally is not cleared in this function, so once set it leads later full
    // handlings through both steps.
    if (change.get(W::RecordSelection) || change.get(W::DictViewRestriction) || change.get(W::ViewTimeRecordSelection)
        || m_evaluateSelectionLocally || regroupRefilter)
        m_selectionChanged = 1;
    // 12. The selection is evaluated again.
    if (change.get(W::RecordSelection) || change.get(W::ViewTimeRecordSelection) || m_evaluateSelectionLocally
        || m_selectionRecheck) {
        trace.write(ChangeTexts::NeedRefilter, ChangeTexts::ReevaluateSelection);
        // The pending recheck is served by this step. Left set, m_selectionRecheck would keep
        // closing the quick path.
        m_evaluateSelectionLocally = 1;
        m_selectionRecheck = 0;
        // The view's filter was built from the old selection and would go on hiding records that
        // the new one accepts.
        if (m_dataView)
            m_dataView->dropFilter();
        // Three outcomes for valid saved records: no selection at all keeps every record, a
        // selection that may reach beyond them reads again, and a narrower one only has its filter
        // rebuilt.
        if (m_savedRecordsValid) {
            if (!hasSelectionFormulas()) {
                // Nothing to select with: every saved record stays.
                m_filterValid = 1;
                // With 1000 records saved and 200 selected, all 1000 are selected from now on. The
                // totals still cover the 200, and because the filter counts as valid, step 14
                // would not drop the totaller for it; hence the invalidation here.
                m_recordsSelected = m_recordsSaved;
                trace.write(ChangeTexts::InvalidatingTotallerCapital, ChangeTexts::NotSureWhy);
                if (const uint32_t status = invalidateTotaller())
                    return status;
            } else if (!selectionStaysWithinSavedRecords()) {
                // The saved records hold only what the old selection
                // accepted: a selection that may accept more reads again.
                trace.write(ChangeTexts::InvalidatingSavedRecords, ChangeTexts::SelectionReachesFurther);
                if (const uint32_t status = invalidateSavedRecords())
                    return status;
            } else {
                // The saved records stay. The cleared flag makes step 14 drop the totaller and
                // step 15 reset the counts of read and selected records.
                m_filterValid = 0;
            }
        } else {
            // There is no valid saved set to filter, so no filter is outstanding and step 15
            // leaves the counts alone.
            m_filterValid = 1;
        }
    }

    if (m_savedRecordsValid) {
        // 14. What of valid saved records survives.
        if (fromDesigner && !m_recordsConverted)
            needsRegeneration = 1;
        // invalidateFormulas sets the three counts to 0, so they are copied before the call.
        if (change.get(W::RecurringFormulas) || m_formulaRefreshRequested) {
            const uint32_t saved = m_recordsSaved;
            const uint32_t selected = m_recordsSelected;
            const uint32_t read = m_recordsRead;
            trace.write(ChangeTexts::InvalidatingFormulas, ChangeTexts::RecurringChanged);
            if (const uint32_t status = invalidateFormulas(true))
                return status;
            // Without formula bytes in the record layout the saved records hold nothing outdated.
            // The formulas count as valid again and the counts return: 500 saved, 120 selected and
            // 500 read are the same afterwards. With formula bytes the counts stay 0 and
            // m_formulasValid stays clear.
            if (!m_reading || m_reading->getLayout().formulaRecordLength == 0) {
                m_formulasValid = 1;
                m_recordsSaved = saved;
                m_recordsSelected = selected;
                m_recordsRead = read;
            }
        }
        // Totals are summed over the selected records, so a filter that must be rebuilt takes them
        // along even when no total itself changed.
        if (change.isTotalsChange() || !m_filterValid) {
            trace.write(ChangeTexts::InvalidatingTotaller, ChangeTexts::UserChange);
            if (const uint32_t status = invalidateTotaller())
                return status;
        }
        if (change.get(W::Sorting) || change.get(W::GroupSelection))
            trace.write(ChangeTexts::DeletingSecondPassGrids, ChangeTexts::SortOrGroupSelection);
        // The view sorts by the report's sort from now on.
        if (m_dataView)
            m_dataView->setSortFields(viewSortFields());
        // A sort already invalid is treated like a changed one. The records themselves stay; the
        // index and the position in the sort go, and they no longer count as arriving in order.
        if (change.get(W::Sorting) || !m_sortValid) {
            m_sortValid = 0;
            if (!getDataSourceManager())
                return ReportError(Status::NotSupported);
            trace.write(ChangeTexts::InvalidatingSort, ChangeTexts::SortChanged);
            if (m_dataView)
                m_dataView->dropSortIndex();
            m_sortPosition = 0;
            m_recordsPreSorted = 0;
        }
        if (regroupRefilter) {
            m_filterValid = 0;
            trace.write(ChangeTexts::InvalidatingFilter, ChangeTexts::GroupingChanged);
        }
    }
    // 13. Saved records that are not valid are made anew from the next pass.
    if (!m_savedRecordsValid || needsRegeneration || m_oldSavedDataKept) {
        // A read from the database already under way is left to go on when the saved records are
        // merely not valid yet. It is broken off only for a regeneration or when old saved data
        // was kept.
        if (needsRegeneration || m_oldSavedDataKept || (!m_savedRecordsValid && !m_readingFromDatabase)) {
            if (const uint32_t status = prepareRegeneration())
                return status;
            updatePreSorted(sortPushedToServer);
        }
    }

    // 15. Finishing.
    decideTwoPasses();
    // createTotaller provides the object but does not itself set m_totallerValid, so the totals
    // still have to be computed by a pass.
    if (!m_totallerValid) {
        if (const uint32_t status = createTotaller(fromDesigner))
            return status;
    }
    if (!areResultsValid()) {
        m_firstPassFinished = 0;
        trace.write(ChangeTexts::FirstPassNotFinished);
    }
    // The pass that rebuilds the filter counts from the start. With 1000 saved, 1000 read and 200
    // selected, read and selected become 0 while the 1000 saved remain.
    if (!m_filterValid) {
        m_recordsSelected = 0;
        m_recordsRead = 0;
    }
    m_oldSavedDataKept = 0;
    m_changesHandled = 1;
    return Status::Ok;
}

// A record selection formula that is present but not compiled counts as none; a view-time
// selection in the reading is enough by itself. Step 12 relies on a false answer to keep every
// saved record.
bool DSDataSource::hasSelectionFormulas() const
{
    DSReportDefinitionInterface* definition = getDefinition();
    if (definition && isPresentAndCompiled(definition->getRecordSelectionFormula()))
        return true;
    return m_reading && m_reading->hasViewTimeSelection();
}

// Called by each of the invalidations as well as for print-time formulas, because the current
// record and the last evaluated value may rest on the data being dropped.
void DSDataSource::dropCachedValues()
{
    m_currentRecord.clear(0);
    m_lastEvalValue.reset();
}

// Takes a snapshot of the validity flags and counts, so it must run after the steps that change
// them. The separate-pass flag goes in as well as out; the other result is written fresh.
void DSDataSource::decideTwoPasses()
{
    DSTwoPassFacts facts;
    if (DSReportState* state = getReportState())
        facts.takeReportState(*state, m_useLookAheadWithPlaceholders != 0);
    facts.hasDataSourceManager = getDataSourceManager() != nullptr;
    facts.usesDummyValues = m_reading && m_reading->usesDummyValues();
    // Either source is enough: the order the report state vouches for or the one updatePreSorted
    // recorded.
    facts.recordsPreSorted = facts.recordsPreSorted || m_recordsPreSorted;
    facts.savedRecordsValid = m_savedRecordsValid != 0;
    facts.savedRecordCount = m_recordsSaved;
    facts.sortValid = m_sortValid != 0;
    facts.resultsValid = areResultsValid();
    facts.recordsConverted = m_recordsConverted != 0;
    facts.formulasValid = m_formulasValid != 0;
    facts.filterValid = m_filterValid != 0;
    facts.totallerValid = m_totallerValid != 0;
    facts.sharesMastersData = sharesMasterData();
    DSTwoPassDecision decision;
    decision.buildFilterInSeparatePass = m_buildFilterInSeparatePass != 0;
    DecideTwoPasses(facts, decision);
    m_twoPassesNeeded = decision.twoPassesNeeded ? 1 : 0;
    m_buildFilterInSeparatePass = decision.buildFilterInSeparatePass ? 1 : 0;
}

// Cleared first, so that without a reading, or with one that gives dummy values, the records never
// count as sorted, whatever the server was asked to do.
void DSDataSource::updatePreSorted(bool candidate)
{
    m_recordsPreSorted = 0;
    if (!m_reading || m_reading->usesDummyValues())
        return;
    m_recordsPreSorted = candidate ? 1 : 0;
}

uint32_t DSDataSource::prepareRegeneration()
{
    const uint32_t status = invalidateSavedRecords();
    if (status)
        return dataSourceErrorCleanup(ReportError(Codes::BeginReadingFailed, status));
    m_endOfRecords = 0;
    return Status::Ok;
}

// Drops the saved records and what was derived from them: formula values, totals, counts and
// alerts. The manager is checked before any state changes, so a call without one leaves the flags
// as they were.
uint32_t DSDataSource::invalidateSavedRecords()
{
    ChangeTrace trace(m_changeEntries, ChangeTexts::InvalidatingSavedRecordsOperation);
    if (!getDataSourceManager())
        return ReportError(Status::NotSupported);
    // The records the contexts hold were read from the saved records.
    releaseContextRecords();
    dropCachedValues();
    m_savedRecordsValid = 0;
    // With no saved records there is nothing to filter, so the filter counts as valid; m_sortValid
    // is set below for the same reason.
    m_filterValid = 1;
    releaseFormulaStateSnapshot();
    m_formulasValid = 0;
    // When the records belong to the master, only this data source's own flags, counts and
    // totaller are reset; no read is ended and no new saved records are made.
    if (!sharesMasterData()) {
        // The running read must end before new saved records take the place of those it was
        // filling.
        if (m_readingFromDatabase) {
            if (const uint32_t status = endReadingFromDatabase())
                return dataSourceErrorCleanup(ReportError(Codes::BeginReadingFailed, status));
        }
        if (m_reading && readsRecords()) {
            if (const uint32_t status = createSavedRecords())
                return dataSourceErrorCleanup(ReportError(Codes::InvalidateSavedRecordsFailed, status));
        }
    }
    if (const uint32_t status = invalidateTotaller())
        return dataSourceErrorCleanup(ReportError(Codes::InvalidateSavedRecordsFailed, status));
    m_recordsRead = 0;
    m_recordsSaved = 0;
    m_recordsSelected = 0;
    m_sortValid = 1;
    m_endOfRecords = 0;
    m_firstPassFinished = 0;
    clearTriggeredAlerts();
    return Status::Ok;
}

// Leaves the validity of the saved records, the filter, the sort and the totaller untouched, but
// sets all three counts to 0. A caller that finds the formulas still good has to put the counts
// back itself, as HandleReportChanges does.
uint32_t DSDataSource::invalidateFormulas(bool force)
{
    ChangeTrace trace(m_changeEntries, ChangeTexts::InvalidatingFormulasOperation);
    if (!getDataSourceManager())
        return ReportError(Status::NotSupported);
    releaseContextRecords();
    dropCachedValues();
    releaseFormulaStateSnapshot();
    m_formulasValid = 0;
    m_formulaRefreshRequested = 0;
    if (m_savedRecords) {
        clearTriggeredAlerts();
        (void)force;
    }
    m_recordsSaved = 0;
    m_recordsSelected = 0;
    m_recordsRead = 0;
    return Status::Ok;
}

// Keeps the totaller object and discards only its working state. m_totallerInMemory is set even
// when there is no object, which lets the quick path notice that one must be made.
uint32_t DSDataSource::invalidateTotaller()
{
    ChangeTrace trace(m_changeEntries, ChangeTexts::InvalidatingTotallerOperation);
    if (!getDataSourceManager())
        return ReportError(Status::NotSupported);
    dropCachedValues();
    // Its group marks and running totals came from the totaller.
    releaseContextRecords();
    if (m_totaller)
        m_totaller->discardWorkingState();
    m_totallerValid = 0;
    m_totallerConverted = 1;
    // With parameters the alerts stay here; invalidateSavedRecords clears them in either case.
    if (!hasParameters())
        clearTriggeredAlerts();
    m_totallerInMemory = 1;
    return Status::Ok;
}

// Can be called repeatedly: an existing totaller is kept and only marked with the current stream
// version, which stops step 3 from taking it for one of the older format.
uint32_t DSDataSource::createTotaller(bool fromDesigner)
{
    (void)fromDesigner;
    if (!m_totaller) {
        if (const uint32_t status = makeTotallerIfNone())
            return ReportError(Codes::CreateTotallerFailed, status);
    }
    m_totallerConverted = 1;
    m_totallerInMemory = 1;
    m_totallerStreamVersion = TotallerStreamVersion;
    return Status::Ok;
}

// Only raises the flag and stops nothing itself; the flag stays up until it is taken back, as
// HandleReportChanges does. Hint 1012 sets it and answers 0, hint 1005 sets it and answers 1, and
// a hint not listed changes nothing and answers 0.
uint32_t DSDataSource::onUpdate(int32_t hint, void* data)
{
    (void)data;
    switch (hint) {
    case 1001:
    case 1002:
    case 1004:
    case 1005:
    case 1012:
    case 1027:
    case 1030: {
        DiagnosticLogger trace;
        trace.start(u"onUpdate for DSDataSource", 0);
        trace.writeNumberEntry(u"LPARAM", hint);
        trace.writeBoolEntry(u"Setting halt background processing", 1);
        setHaltRequested(true);
        return hint == 1005 ? 1 : 0;
    }
    default:
        return 0;
    }
}
