/*
 * Edits a running total in place and moves it between two stored states. The constructor records
 * the old state and then sets the new values on the field; perform announces them and stores the
 * new conditions, which redo later reads. undo and redo share applyState, and a successful
 * perform, undo or redo goes through finishChange, which refreshes the value type, adjusts the
 * percent format and reports the change. The field is looked up by name on each call, so no
 * pointer to it is kept.
 */
#include "commands/groups/RDEditRunningTotalCommand.h"

#include "commands/groups/RunningTotalConditionImage.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <memory>

IMPLEMENT_DYNAMIC(RDEditRunningTotalCommand, RDRunningTotalCommand)

namespace {

// The first field object of `field` in the report's areas, area pair by
// area pair, the header area before the footer; none.
RDFieldObject* findFirstRunningTotalObject(const RDReportDefinition& definition, const RDFieldDefinition& field)
{
    // A missing pair, area or section is passed over rather than ending the search.
    for (int32_t pair = 0; pair < definition.getAreaPairCount(); ++pair) {
        const RDAreaPair* areaPair = definition.getAreaPair(pair);
        for (bool header : {true, false}) {
            const RDArea* area = areaPair ? areaPair->getArea(header) : nullptr;
            for (int32_t s = 0; area && s < area->getSectionCount(); ++s) {
                const RDSection* section = area->getSection(s);
                for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
                    auto* object = dynamic_cast<RDFieldObject*>(section->getObject(o));
                    // Compared by address: only an object showing this very definition counts, not
                    // one of equal content.
                    if (object && object->getFieldDefinition() == &field)
                        return object;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

RDEditRunningTotalCommand::RDEditRunningTotalCommand(RDReportDocument* document, const CString& name,
    RDFieldDefinition* summarizedField, int32_t operation, int16_t operationParameter, int16_t formatOption,
    RDRTotalConditionRef* evaluateCondition, RDRTotalConditionRef* resetCondition, RDFieldDefinition* secondField)
    : RDRunningTotalCommand(document, NameId), m_name(name)
{
    m_new.operation = operation;
    m_new.operationParameter = operationParameter;
    m_new.formatOption = formatOption;
    RDRunningTotalFieldDefinition* field = findRunningTotal(name);
    // Either failure leaves the field as it was, and setup later hands on the status kept here.
    if (!field)
        m_captureStatus = ReportError(Status::NotSupported);
    else if (!storeRunningTotalConditionImage(*field, m_old.conditions))
        m_captureStatus = ReportError(Status::MemoryFull);
    // The old values must be read before the setters below overwrite them; undo would otherwise
    // apply the new ones.
    if (m_captureStatus == Status::Ok) {
        m_old.operation = field->getOperation();
        m_old.operationParameter = static_cast<int16_t>(field->getOperationParameter());
        m_old.formatOption = field->getPercentageFlag();
        field->setSummarizedField(summarizedField);
        field->setSummaryOperation(operation, false);
        field->setEvaluateCondition(evaluateCondition);
        field->setResetCondition(resetCondition);
        field->setSecondSummarizedField(secondField);
        field->setOperationParameter(operationParameter);
        field->setPercentageFlag(formatOption);
    }
    deleteUntakenCondition(evaluateCondition);
    // One object may serve as both conditions; the test keeps it from being deleted twice.
    if (resetCondition != evaluateCondition)
        deleteUntakenCondition(resetCondition);
}

uint32_t RDEditRunningTotalCommand::perform()
{
    RDRunningTotalFieldDefinition* field = findRunningTotal(m_name);
    if (!field)
        return ReportError(Status::NotSupported);
    // The values already stand on the field since construction, so only the follow-up steps
    // remain.
    finishChange(*field, 0);
    return storeRunningTotalConditionImage(*field, m_new.conditions) ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t RDEditRunningTotalCommand::undo()
{
    return applyState(m_old, 1);
}

uint32_t RDEditRunningTotalCommand::redo()
{
    return applyState(m_new, 0);
}

uint32_t RDEditRunningTotalCommand::applyState(const State& state, int32_t direction)
{
    RDRunningTotalFieldDefinition* field = findRunningTotal(m_name);
    if (!field)
        return ReportError(Status::NotSupported);
    // Fields and conditions are loaded before the first setter runs, so a failed load leaves the
    // running total's settings unchanged.
    RDRunningTotalConditionState read;
    if (uint32_t status = loadRunningTotalConditionImage(state.conditions, getFieldManager(), read))
        return status;
    field->setSummarizedField(read.summarizedField);
    field->setSummaryOperation(state.operation, false);
    field->setEvaluateCondition(read.evaluateCondition);
    field->setResetCondition(read.resetCondition);
    field->setSecondSummarizedField(read.secondField);
    field->setOperationParameter(state.operationParameter);
    field->setPercentageFlag(state.formatOption);
    finishChange(*field, direction);
    return Status::Ok;
}

void RDEditRunningTotalCommand::finishChange(RDRunningTotalFieldDefinition& field, int32_t direction)
{
    (void)field.refreshValueType();
    applyFormatStep(field, direction);
    reportChange(ChangedHint);
}

void RDEditRunningTotalCommand::applyFormatStep(const RDRunningTotalFieldDefinition& field, int32_t direction) const
{
    // With an old flag of 0 and a new one of 1, perform and redo (direction 0) turn percent on and
    // undo (direction 1) turns it off; with 1 and 0 it is the reverse. Two nonzero flags, such as
    // 1 and 2, count as equal and leave the format alone.
    const bool newSet = m_new.formatOption != 0;
    const bool oldSet = m_old.formatOption != 0;
    if (newSet == oldSet)
        return;
    RDReportDefinition* definition = getReportDefinition();
    RDFieldObject* object = definition ? findFirstRunningTotalObject(*definition, field) : nullptr;
    const RDFieldObjectFormatServices* services = RDFieldObjectFormatServices::get();
    // The format step is optional: without an object or a format it ends quietly and the rest of
    // the change stands.
    if (!object || !services || !object->getDesignFieldFormat())
        return;
    // The percent format follows the state being applied: on where it sets
    // the flag, off where it clears it.
    const bool percent = newSet ? direction == 0 : direction != 0;
    // The percent setting is changed on a copy, which this function owns, and reaches the object
    // through setFieldFormat.
    std::unique_ptr<RDFieldFormatInterface> format(services->copyFieldFormat(*object->getDesignFieldFormat()));
    if (!format)
        return;
    services->setPercentFormat(*format, percent);
    (void)object->setFieldFormat(*format);
}
