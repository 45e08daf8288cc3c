// The fields a converted older report asks for: its parameters, found by
// name or made with the prompt and the one default value it stored, and
// the stored result and evaluation flags of its formulas.
#include "fields/manager/RDFieldManager.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDParameterValueText.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <memory>
#include <new>

// An existing parameter of that name is handed back unchanged; the prompt, type and default of the
// record are not applied to it. A new one joins the list only after its type and default were
// accepted, and on failure field stays null.
uint32_t RDFieldManager::findOrCreateConvertedParameter(const ConvertedParameter& parameter,
    RDFieldDefinitionInterface*& field)
{
    field = findPromptingVarFieldByName(parameter.name);
    if (field)
        return Status::Ok;
    // An empty name is never found, so it gets here and is refused before anything is allocated.
    if (parameter.name.IsEmpty())
        return ReportError(Status::InvalidTlvRecord);
    std::unique_ptr<RDPromptingVarFieldDefinition> made(new (std::nothrow) RDPromptingVarFieldDefinition(this));
    if (!made)
        return ReportError(Status::MemoryFull);
    made->setName(parameter.name);
    made->setCreationName(parameter.name);
    if (const uint32_t status = made->setValueType(parameter.valueType))
        return status;
    made->setPromptText(parameter.promptText);
    RDPromptingVarFieldDefinition::Value value;
    // Default text that cannot be read as the value type is no error; the parameter is then added
    // without a default.
    if (parameterValueOfText(parameter.valueType, parameter.defaultValue, value)) {
        if (const uint32_t status = made->addDefaultValue(value, CString()))
            return status;
    }
    if (!addField(made.get()))
        return ReportError(Status::MemoryFull);
    // The unique_ptr must let go now, or it would destroy a field that the list still holds.
    field = made.release();
    return Status::Ok;
}

uint32_t RDFieldManager::setConvertedFormula(RDFieldDefinitionInterface& formula, const ConvertedFormula& converted)
{
    // The static_cast below checks nothing, so membership in this manager's formula list is proved
    // first; for another field nothing is changed.
    const CSObjectArray& formulas = kindList(RDFieldDefinition::FormulaKind);
    bool held = false;
    for (int32_t i = 0; i < formulas.getSize() && !held; ++i)
        held = formulas.getAt(i) == formula.asFieldDefinition();
    if (!held)
        return ReportError(Status::NotSupported);
    auto& made = static_cast<RDFormulaFieldDefinition&>(*formula.asFieldDefinition());
    made.setUseKind(converted.useKind);
    made.setValueType(converted.valueType);
    made.setValueLength(converted.valueLength);
    made.setUsesRecordData(converted.recordFlag);
    made.setUsesSummaries(converted.summaryFlag);
    made.setUsesPrintTimeData(converted.printTimeFlag);
    return Status::Ok;
}
