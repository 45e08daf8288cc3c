/*
 * Creates the running total in the constructor and keeps the outcome for setup to return, which
 * leaves perform only the announcement. Undo fills m_fieldImage before the field goes, and redo
 * rebuilds the field from it, so redo depends on an undo that succeeded.
 */
#include "commands/groups/RDNewRunningTotalCommand.h"

#include "commands/groups/RunningTotalConditionImage.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDNewRunningTotalCommand, RDRunningTotalCommand)

RDNewRunningTotalCommand::RDNewRunningTotalCommand(RDReportDocument* document, const CString& name,
    RDFieldDefinition* summarizedField, int32_t operation, RDFieldDefinition* secondField,
    int32_t operationParameter, RDRTotalConditionRef* evaluateCondition, RDRTotalConditionRef* resetCondition,
    int16_t percentageFlag)
    : RDRunningTotalCommand(document, NameId), m_name(name), m_creationStatus(checkNewName(name, nullptr))
{
    // The name check has already set m_creationStatus; a failure there skips the creation and is
    // kept as it is.
    RDFieldManager* manager = getFieldManager();
    if (m_creationStatus == Status::Ok && !manager)
        m_creationStatus = ReportError(Status::NotSupported);
    if (m_creationStatus == Status::Ok) {
        RDRunningTotalFieldDefinition* field = nullptr;
        m_creationStatus = manager->createRunningTotalField(summarizedField, operation, secondField,
            operationParameter, name, evaluateCondition, resetCondition, percentageFlag, field);
    }
    // Runs on every path, also when no field was made. One object may serve as both conditions,
    // and the pointer test keeps it from being handed over twice.
    deleteUntakenCondition(evaluateCondition);
    if (resetCondition != evaluateCondition)
        deleteUntakenCondition(resetCondition);
}

uint32_t RDNewRunningTotalCommand::perform()
{
    reportChange(AddedHint);
    return Status::Ok;
}

uint32_t RDNewRunningTotalCommand::undo()
{
    return takeOutRunningTotal(m_name, m_fieldImage);
}

uint32_t RDNewRunningTotalCommand::redo()
{
    return bringBackRunningTotal(m_fieldImage);
}
