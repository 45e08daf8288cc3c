// The field manager's renames of custom functions, alerts and grid group
// aliases in the formulas that call or name them, and its refresh of
// repository custom functions; the formula language does the work
// through the formula services.
#include "fields/manager/RDFieldManager.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/alerts/RDReportAlert.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaServices.h"

#include <vector>

namespace {

// A formula of a grid: its owner is a grid object with a definition.
bool belongsToGrid(RDFieldDefinition* formula)
{
    // Each cast gives null if the formula is of another class or has no fitting owner, and the
    // answer is then false.
    const auto* base = dynamic_cast<const RDFormulaFieldDefinitionBase*>(formula);
    const auto* grid = base ? dynamic_cast<const FormulaObjectQueries*>(base->getOwnerObject()) : nullptr;
    return grid && grid->hasGridDefinition();
}

} // namespace

// Gathers the formulas that may call the function and leaves the rewriting to the formula
// services. Nothing to rename counts as success.
bool RDFieldManager::renameCustomFunction(const CString& newName, RDFieldDefinitionInterface* customFunction)
{
    if (!customFunction || customFunction->getName() == newName)
        return true;
    // Custom functions are included because one may call another.
    std::vector<RDFieldDefinitionInterface*> formulas;
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::CustomFunctionKind); ++i)
        formulas.push_back(getField(RDFieldDefinition::CustomFunctionKind, i));
    if (m_definition) {
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection,
                 RDFieldDefinitionInterface::GroupSelection, RDFieldDefinitionInterface::ViewTimeSelection})
            formulas.push_back(m_definition->getSelectionFormula(useKind));
    }
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i)
        formulas.push_back(getField(RDFieldDefinition::FormulaKind, i));
    return GetFormulaServices().renameCustomFunctionCalls(*customFunction, newName, formulas);
}

// Unlike a custom function's rename, this one passes on only formula fields, not the selection
// formulas or custom functions.
bool RDFieldManager::renameAlert(const CString& newName, RDReportAlert* alert)
{
    if (!alert || alert->getName() == newName)
        return true;
    std::vector<RDFieldDefinitionInterface*> formulas;
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i)
        formulas.push_back(getField(RDFieldDefinition::FormulaKind, i));
    return GetFormulaServices().renameAlertReferences(*alert, newName, formulas);
}

// Attaches the alert's message formula to its condition formula. Without a message that is a
// formula field nothing happens; without a condition field the message is attached to null.
void RDFieldManager::linkAlertFormulas(RDReportAlert& alert)
{
    if (auto* message = dynamic_cast<RDFormulaFieldDefinition*>(alert.getMessageFormula()))
        message->setAttachedField(dynamic_cast<RDFieldDefinition*>(alert.getConditionFormula()));
}

// Only formulas owned by a grid are passed on, so the same text in other formulas is not touched.
// The alias alone is given, not a particular grid, so formulas of every grid are included.
bool RDFieldManager::renameGridGroupAlias(const CString& oldAlias, const CString& newAlias)
{
    if (oldAlias == newAlias)
        return true;
    std::vector<RDFieldDefinitionInterface*> formulas;
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i) {
        RDFieldDefinition* formula = getField(RDFieldDefinition::FormulaKind, i);
        if (belongsToGrid(formula))
            formulas.push_back(formula);
    }
    return GetFormulaServices().renameGridGroupAliasReferences(oldAlias, newAlias, formulas);
}

// The services set `changed` apart from the status, so the document is marked modified for
// whatever did change, even if the refresh then returns an error.
uint32_t RDFieldManager::refreshCustomFunctions()
{
    bool changed = false;
    const uint32_t status = GetFormulaServices().refreshCustomFunctions(*this, changed);
    RDReportDocument* document = m_definition ? m_definition->getDocument() : nullptr;
    if (changed && document)
        document->setModified(TRUE, FALSE);
    return status;
}
