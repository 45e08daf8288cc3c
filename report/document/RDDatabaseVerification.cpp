/*
 * Brings a report definition and, by recursion, its subreports in line with the database and
 * gathers the outcome in one result. The status of each verification step goes through
 * Verification::check, which records it and clears the thread's current error after a failure, so
 * code that needs the error chain must look at it before that call. The structure change is ended
 * before the document is marked modified, data sources are invalidated or subreports are visited.
 */
#include "report/document/RDDatabaseVerification.h"

#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/views/VSViewStateController.h"
#include "report/objects/RDSubreportObject.h"

namespace {

constexpr UINT VerifyDatabaseCaption = 16730;
constexpr UINT DatabaseUpToDate = 17079;
constexpr uint32_t LogonFailedStatus = 31816;

// Whether the thread's current error holds `code` anywhere in its chain.
bool currentErrorHolds(uint32_t code)
{
    const CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        if (record->getCode() == code)
            return true;
    return false;
}

// The saved data no longer fits the report: the top-level document's view
// states, which show it, go (those held stay).
void dropViewStatesOfTopLevel(RDReportDocument* document)
{
    auto* topLevel = document ? dynamic_cast<RDReportDocument*>(document->getTopLevelDocument()) : nullptr;
    VSViewStateController* states = topLevel ? topLevel->getViewStateController() : nullptr;
    if (!states)
        return;
    // Runs from the last index down, so a removal does not shift the states still to be visited;
    // one that cannot be removed is passed over.
    for (int32_t index = states->getViewStateCount() - 1; index >= 0; --index)
        (void)states->removeViewState(states->getViewState(index));
}

class Verification {
public:
    Verification(RDReportDefinition& definition, RDDatabaseVerifyResult& result)
        : m_definition(definition), m_result(result)
    {
    }

    // Reports `status` to the document unless it is 0 or a cancellation;
    // true when it was 0.
    bool check(uint32_t status)
    {
        if (status == Status::Ok)
            return true;
        // A step may return some other status while the cancellation sits deeper in the error
        // chain; both forms count as cancelled and are not reported.
        if (status == Status::UserCancelled || currentErrorHolds(Status::UserCancelled)) {
            if (!m_result.cancelled)
                m_result.cancellation = GetCurrentError();
            m_result.cancelled = true;
        } else {
            // Only the first failure is kept in the result, but each one is reported to the
            // document.
            if (!m_result.failure) {
                m_result.failure = status;
                m_result.failureReason = GetCurrentError();
            }
            if (RDReportDocument* document = m_definition.getDocument())
                (void)document->reportError(status);
        }
        // Must come after the chain was saved above. Without it, the next step's currentErrorHolds
        // could find this step's cancellation.
        ClearCurrentError();
        return false;
    }

private:
    RDReportDefinition& m_definition;
    RDDatabaseVerifyResult& m_result;
};

} // namespace

RDDatabaseVerifyResult VerifyReportDatabase(RDReportDefinition& definition, const RDDatabaseVerifyRequest& request)
{
    RDDatabaseVerifyResult result;
    RDDataInterfaceBase* data = definition.getDataInterface();
    // Returns before the structure change begins, so there is none to end.
    if (!data || data->getNumberOfTables() == 0) {
        if (!request.silent)
            (void)MessageBoxFromResources(VerifyDatabaseCaption, DatabaseUpToDate, MB_OK | MB_ICONEXCLAMATION);
        return result;
    }
    Verification verification(definition, result);
    definition.beginChangingStructure();
    // A failure to drop the connections is recorded, but the verification still goes ahead.
    if (request.reconnect)
        (void)verification.check(data->dropConnections());
    bool markModified = request.markModified;
    // Reconnecting is enough by itself. Otherwise the request must ask for it and either the
    // option or the pending flag be set: with the option off but the flag pending, the procedures
    // are still asked about.
    const bool askProcedures = request.reconnect
        || (request.checkStoredProcedures
            && (definition.getReportOptions().getVerifyStoredProceduresOnFirstRefresh()
                || definition.getVerifyStoredProceduresPending()));
    RDDataInterfaceBase::VerifyAnswers answers;
    const uint32_t verified = data->verifyAgainstDatabase(request.silent, askProcedures, answers);
    // A verification that stopped at a logon remembers the connection, so
    // that the subreports on it are not asked to log on again.
    int32_t awaitingLogon = -1;
    // Has to run before check, which clears the error chain tested here. An index of -1 means that
    // no logon is awaited.
    if (verified == LogonFailedStatus || verified == Status::UserCancelled
        || currentErrorHolds(Status::UserCancelled))
        awaitingLogon = data->findTableAwaitingLogon();
    const bool succeeded = verification.check(verified);
    // Cleared only on success, so a failed or cancelled attempt leaves the procedures pending for
    // the next one.
    if (succeeded)
        definition.setVerifyStoredProceduresPending(0);
    bool fieldsChanged = false;
    if (RDFieldManagerInterface* fields = definition.getFieldManager())
        (void)verification.check(fields->updateAfterVerification(fieldsChanged));
    // Turns from permission to mark the document into the decision to do so: it stays true only if
    // tables, procedures or fields changed.
    markModified = markModified && (answers.changed || answers.proceduresChanged || fieldsChanged);
    (void)verification.check(definition.endChangingStructure(1));
    RDReportDocument* document = definition.getDocument();
    DSDataSourceManager* dataSources = document ? document->getDataSourceManager() : nullptr;
    if (succeeded && markModified) {
        result.changed = true;
        if (dataSources)
            dataSources->invalidateAllDataSources(false);
        if (document)
            document->setModified(TRUE, FALSE);
    }
    // A cancellation does not stop the walk, since subreports may use other connections; a plain
    // failure without one does.
    if (succeeded || result.cancelled) {
        const RDSubreportObjectList& subreports = definition.getSubreportObjects();
        for (int32_t index = 0; index < subreports.getSize(); ++index) {
            RDReportDefinition* subreport =
                static_cast<const RDSubreportObject*>(subreports.getAt(index))->getSubreportDefinition();
            if (!subreport)
                continue;
            const RDDataInterfaceBase* subreportData = subreport->getDataInterface();
            // Skips a subreport on the connection whose logon was given up, which would only ask
            // the user again.
            if (awaitingLogon >= 0 && subreportData && subreportData->usesConnectionOfTable(*data, awaitingLogon))
                continue;
            // Keeps the caller's reconnect and stored-procedure choices, but a subreport is silent
            // and marks its changes whatever the caller asked.
            RDDatabaseVerifyRequest inner = request;
            inner.silent = true;
            inner.markModified = true;
            const RDDatabaseVerifyResult done = VerifyReportDatabase(*subreport, inner);
            result.changed = result.changed || done.changed;
            // The report's own failure, or that of an earlier subreport, takes precedence.
            if (!result.failure)
                result.failure = done.failure;
        }
    }
    // Depends on this definition's own answers, not on whether the verification succeeded.
    if (answers.dropSavedData) {
        result.savedDataDropped = true;
        if (dataSources)
            dataSources->invalidateAllDataSources(true);
        dropViewStatesOfTopLevel(document);
    }
    return result;
}
