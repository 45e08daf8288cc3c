/*
 * Copies a report's options into a plain value state and writes such a state back. The values are
 * spread over the report options object, the definition, the document and the report part
 * bookmark; of and apply know where each one lives. Perform and undo are the same apply, run with
 * the wanted or the old state. Setup must succeed first, since apply uses the definition and
 * document directly and undo needs the old state. A new option needs a member in the state and a
 * line in both of and apply.
 */
#include "commands/report/RDChangeReportOptionsCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDChangeReportOptionsCommand, RDReportCommand)

ReportOptionsState ReportOptionsState::of(const RDReportDefinition& definition, const RDReportDocument& document)
{
    const RDReportOptions& options = definition.getReportOptions();
    ReportOptionsState state;
    state.useIndexForSpeed = options.getUseIndexForSpeed();
    state.convertNullFieldToDefault = options.getConvertNullFieldToDefault();
    state.convertOtherNullsToDefault = options.getConvertOtherNullsToDefault();
    state.verifyOnEveryPrint = options.getVerifyOnEveryPrint();
    state.verifyStoredProcedures = options.getVerifyStoredProceduresOnFirstRefresh();
    // This value is kept by the document, which is why a definition alone is not enough to fill a
    // state.
    state.saveDataWithReport = document.isSaveDataWithReport() ? 1 : 0;
    state.createGroupTree = options.getCreateGroupTree();
    state.performGroupingOnServer = definition.getPerformGroupingOnServer();
    state.suppressPrintingIfNoRecords = definition.getSuppressPrintingIfNoRecords();
    state.enableAsyncQuery = options.getEnableAsyncQuery();
    state.enableSelectDistinctRecords = options.getEnableSelectDistinctRecords();
    state.selectDistinctForBrowsing = options.getBrowseDistinct();
    state.showAllHeadersOnDrillDown = definition.getShowAllHeadersOnDrillDown();
    state.alwaysSortLocally = definition.getAlwaysSortLocally();
    state.displayAlertsOnRefresh = definition.getDisplayAlertsOnRefresh();
    state.retainImageColourDepth = definition.getRetainOriginalImageColorDepth();
    state.respectKeepGroupTogether = options.getRespectKeepGroupTogetherOnFirstPage();
    state.convertDateTimeType = options.getConvertDateTimeType();
    state.zoomMode = options.getZoomMode();
    state.caseSensitiveSQLData = options.getCaseSensitiveSQLData();
    // With no bookmark, hasBookmark stays false and both texts stay empty, so the bookmark part of
    // two such states compares equal.
    if (const RDReportPartBookmark* bookmark = definition.getReportPartLink()) {
        state.hasBookmark = true;
        state.objectName = bookmark->getReportObjectName();
        state.dataContext = bookmark->getDataContext();
    }
    return state;
}

RDChangeReportOptionsCommand::RDChangeReportOptionsCommand(RDReportDocument* document,
    const ReportOptionsState& wanted)
    : RDReportCommand(document, NameId), m_new(wanted)
{
}

BOOL RDChangeReportOptionsCommand::isUndoable() const
{
    return TRUE;
}

uint32_t RDChangeReportOptionsCommand::setup()
{
    const RDReportDefinition* definition = getReportDefinition();
    if (!definition || !getDocument())
        return ReportError(Status::NotSupported);
    // The wanted state is fixed at construction but the old one only here, so changes made in
    // between survive an undo.
    m_old = ReportOptionsState::of(*definition, *getDocument());
    return Status::Ok;
}

uint32_t RDChangeReportOptionsCommand::perform()
{
    return apply(m_new);
}

uint32_t RDChangeReportOptionsCommand::undo()
{
    return apply(m_old);
}

uint32_t RDChangeReportOptionsCommand::apply(const ReportOptionsState& state)
{
    RDReportDefinition* definition = getReportDefinition();
    RDReportOptions& options = definition->getReportOptions();
    options.setUseIndexForSpeed(state.useIndexForSpeed);
    // A first write only; the server grouping set further down decides whether the value stands.
    options.setConvertNullFieldToDefault(state.convertNullFieldToDefault);
    options.setConvertOtherNullsToDefault(state.convertOtherNullsToDefault);
    options.setVerifyOnEveryPrint(state.verifyOnEveryPrint);
    options.setVerifyStoredProceduresOnFirstRefresh(state.verifyStoredProcedures);
    getDocument()->setSaveDataWithReport(state.saveDataWithReport != 0);
    options.setCreateGroupTree(state.createGroupTree);
    // The null conversion is written again after this call and depends on what the definition then
    // reports, not on the flag asked for. With conversion 1 and grouping in effect it ends as 0;
    // an undo to conversion 1 with grouping off ends as 1.
    definition->setPerformGroupingOnServer(state.performGroupingOnServer != 0, true);
    // Grouping on the server cleared the null conversion; undo brings back
    // the value as it was.
    options.setConvertNullFieldToDefault(state.convertNullFieldToDefault && !definition->getPerformGroupingOnServer());
    definition->setSuppressPrintingIfNoRecords(state.suppressPrintingIfNoRecords != 0);
    options.setEnableAsyncQuery(state.enableAsyncQuery);
    options.setEnableSelectDistinctRecords(state.enableSelectDistinctRecords);
    options.setBrowseDistinct(state.selectDistinctForBrowsing);
    definition->setShowAllHeadersOnDrillDown(state.showAllHeadersOnDrillDown != 0);
    definition->setAlwaysSortLocally(state.alwaysSortLocally != 0);
    definition->setDisplayAlertsOnRefresh(state.displayAlertsOnRefresh != 0);
    definition->setRetainOriginalImageColorDepth(state.retainImageColourDepth != 0);
    options.setRespectKeepGroupTogetherOnFirstPage(state.respectKeepGroupTogether);
    options.setConvertDateTimeType(state.convertDateTimeType);
    options.setZoomMode(state.zoomMode);
    options.setCaseSensitiveSQLData(state.caseSensitiveSQLData);
    // The comparison mode is no part of the state. It is derived on each pass, a set flag giving
    // mode 0 and a clear one mode 1, so undo works it out from the old flag.
    definition->setStringCompareMode(state.caseSensitiveSQLData ? 0 : 1);
    RDReportPartBookmark* bookmark = definition->getReportPartLink();
    // A state without a bookmark takes the link away, which is also how undo removes one that
    // perform created.
    if (!state.hasBookmark) {
        if (bookmark)
            definition->setReportPartLink(nullptr);
    } else {
        // An existing bookmark is reused and only its two texts change. A new one is made just
        // when the report has none, for example when undo restores a bookmark that perform
        // removed.
        if (!bookmark) {
            bookmark = new (std::nothrow) RDReportPartBookmark(definition, nullptr);
            if (!bookmark)
                return ReportError(Status::MemoryFull);
            definition->setReportPartLink(bookmark);
        }
        bookmark->setReportObjectName(state.objectName);
        bookmark->setDataContext(state.dataContext);
    }
    // Runs once for the whole set, for undo as well as perform, since undoing also changes the
    // report.
    markModified();
    return Status::Ok;
}
