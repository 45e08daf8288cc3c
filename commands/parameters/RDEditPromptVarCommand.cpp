/*
 * Moves a parameter between two property sets, the old one captured in the constructor and the new
 * one given by the caller. perform and undo both go through apply, which finds the field by name,
 * writes the set into it and tells the document. The name never changes here, so the same lookup
 * serves both directions.
 */
#include "commands/parameters/RDEditPromptVarCommand.h"

#include "commands/parameters/RDNewPromptVarCommand.h"
#include "commands/parameters/RDPromptVarRemoval.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"

#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(RDEditPromptVarCommand, RDReportCommand)

RDEditPromptVarCommand::RDEditPromptVarCommand(RDReportDocument* document, const CString& name,
    const RDPromptVarProperties& properties, uint16_t optionsChanged)
    : RDReportCommand(document, NameId), m_name(name), m_new(properties), m_optionsChanged(optionsChanged)
{
    RDFieldManager* manager = PromptVarFieldsOf(getReportDefinition());
    const RDPromptingVarFieldDefinition* parameter = manager ? manager->findPromptingVarFieldByName(name) : nullptr;
    if (!parameter) {
        m_captureStatus = Status::MemoryFull;
        return;
    }
    m_old = RDPromptVarProperties::of(*parameter);
    m_new.name = m_old.name;
}

uint32_t RDEditPromptVarCommand::apply(const RDPromptVarProperties& properties, bool shareGroup)
{
    RDFieldManager* manager = PromptVarFieldsOf(getReportDefinition());
    RDPromptingVarFieldDefinition* parameter = manager ? manager->findPromptingVarFieldByName(m_name) : nullptr;
    if (!parameter)
        return ReportError(Status::MemoryFull);
    // A string parameter's hosts hear, for each value it offered, the
    // prompt that went with it before the edit.
    std::vector<std::unique_ptr<RDChangePromptVarTextData>> records;
    // Built before applyTo, which overwrites the prompt text and clears the default values these
    // records are made from. The type tested is the one the field had before the edit.
    if (parameter->getValueType() == RDFieldDefinitionInterface::StringType) {
        for (const RDPromptingVarFieldDefinition::Value& value : parameter->getDefaultValues())
            records.push_back(
                std::make_unique<RDChangePromptVarTextData>(parameter, parameter->getPromptText(), value.text));
    }
    if (uint32_t status = properties.applyTo(*parameter))
        return status;
    // Other fields follow only when the edited one is itself a grouped boolean. Making a field of
    // group 2 exclusive also sets every other grouped boolean with number 2; one of group 3, or
    // one not placed in a group, stays as it was.
    if (shareGroup && properties.valueType == RDFieldDefinitionInterface::BooleanType && properties.placeInGroup) {
        for (int32_t i = 0; i < manager->getNPromptingVarFields(false, true); ++i) {
            RDPromptingVarFieldDefinition* other = manager->getPromptingVarField(i, false, true);
            if (other && other != parameter && other->getValueType() == RDFieldDefinitionInterface::BooleanType
                && other->getPlaceInGroup() && other->getGroupNumber() == properties.groupNumber)
                other->setExclusiveGroup(properties.exclusiveGroup);
        }
    }
    // Sent after all fields are changed, so listeners read the finished state. The records die
    // when apply returns, so a listener must not keep the pointer. Three old values give three
    // hints; none gives the single hint below.
    for (const std::unique_ptr<RDChangePromptVarTextData>& record : records)
        getDocument()->fireChange(nullptr, RDPromptVarHints::Changed, record.get());
    if (records.empty())
        getDocument()->fireChange(nullptr, RDPromptVarHints::Changed, nullptr);
    markModified();
    return 0;
}

uint32_t RDEditPromptVarCommand::perform()
{
    if (uint32_t status = apply(m_new, true))
        return status;
    // The flag only allows the hint; the sets must differ as well. An edit of the prompt text
    // alone sends no options hint, while turning multiple values on does.
    if (m_optionsChanged && m_old.promptOptionsDiffer(m_new))
        getDocument()->fireChange(nullptr, RDPromptVarHints::PromptOptionsChanged, nullptr);
    return 0;
}

uint32_t RDEditPromptVarCommand::undo()
{
    return apply(m_old, false);
}
