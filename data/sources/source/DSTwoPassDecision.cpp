/*
 * Turns facts about a data source into the answer whether a full read must come before formatting,
 * keeping each reason in the decision as well as in the log. takeReportState fills in the report
 * state's share of the facts, and the caller supplies the others before DecideTwoPasses runs. The
 * tests depend on their order: sorting first raises the need, and later tests may take it back.
 */
#include "data/sources/source/DSTwoPassDecision.h"

#include "data/state/DSReportState.h"
#include "foundation/logging/DiagnosticLog.h"
#include "foundation/logging/DiagnosticLogger.h"

void DSTwoPassFacts::takeReportState(const DSReportState& state, bool withPlaceholders)
{
    reportStateNeedsTwoPasses = state.needsTwoPasses();
    sortFieldCount = static_cast<int32_t>(state.getSortInfo().fields.size());
    recordsPreSorted = state.getSortingOnServer() != 0;
    lookAheadLevel = withPlaceholders ? state.getLookAheadLevelWithPlaceholders() : state.getLookAheadLevel();
}

void DecideTwoPasses(const DSTwoPassFacts& facts, DSTwoPassDecision& decision, CSLog* log)
{
    decision.entries.clear();
    DiagnosticLogger logger(log ? *log : static_cast<CSLog&>(GetSystemDiagnosticLog()));
    logger.start(TwoPassTexts::Operation, 0);
    const auto write = [&](const char16_t* key, const char16_t* reason) {
        decision.entries.emplace_back(key, reason);
        logger.writeEntry(key, reason);
    };

    bool& needed = decision.twoPassesNeeded;
    needed = facts.reportStateNeedsTwoPasses;
    if (!needed) {
        // Leaves with the need false and no entry written.
        if (!facts.hasDataSourceManager)
            return;
        if (facts.usesDummyValues) {
            needed = true;
            write(TwoPassTexts::Needed, TwoPassTexts::DummyValues);
            return;
        }
        // Valid saved records whose sort is no longer valid count as sorting even with no sort
        // fields.
        const bool sorting = (facts.sortFieldCount > 0 || (facts.savedRecordsValid && !facts.sortValid))
            && !facts.recordsPreSorted;
        if (sorting) {
            write(TwoPassTexts::Needed, TwoPassTexts::Sorting);
            needed = true;
            if (facts.resultsValid)
                return;
            if (facts.recordsConverted && facts.lookAheadLevel == 0)
                return;
            const bool savedRecordsHeld = facts.savedRecordsValid && facts.savedRecordCount > 0;
            if (savedRecordsHeld || facts.previousSavedRecordsUsable) {
                if (facts.formulasValid) {
                    if (!facts.sharesMastersData) {
                        if (!facts.filterValid) {
                            // There is no return here, so the closing test still adds its entry:
                            // the list then reads Sorting, FilterInSeparatePass, NothingForces.
                            decision.buildFilterInSeparatePass = true;
                            needed = false;
                            write(TwoPassTexts::NotNeeded, TwoPassTexts::FilterInSeparatePass);
                        } else if (!facts.totallerValid) {
                            needed = false;
                            write(TwoPassTexts::NotNeeded, TwoPassTexts::Unknown);
                        }
                    }
                } else if (facts.sortMatchesPhysicalOrder && facts.sortValid) {
                    // Returns at once, so unlike the branches above it adds no closing entry.
                    needed = false;
                    write(TwoPassTexts::NotNeeded, TwoPassTexts::PhysicalOrder);
                    return;
                }
            }
        }
    }
    if (needed)
        write(TwoPassTexts::Needed, TwoPassTexts::StateRequires);
    else
        write(TwoPassTexts::NotNeeded, TwoPassTexts::NothingForces);
}
