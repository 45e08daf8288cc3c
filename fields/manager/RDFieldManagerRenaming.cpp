// The field manager's rewriting of formula texts for a renamed field.
#include "fields/manager/RDFieldManager.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/formulas/FormulaServices.h"

namespace {

// The formula language knows which braced names are real references; a
// text it leaves as it was is not stored again.
void rewrite(RDFieldDefinitionInterface* formula, const CString& oldName, const CString& newName, int32_t kind)
{
    CString rewritten;
    if (formula && !formula->getFormulaText().IsEmpty() &&
        GetFormulaServices().renameFieldReferences(*formula, oldName, newName, kind, rewritten))
        formula->setFormulaText(rewritten, formula->getSyntax());
}

} // namespace

void RDFieldManager::renameReferences(const CString& oldName, const CString& newName, int32_t kind)
{
    if (oldName == newName)
        return;
    if (m_definition) {
        for (uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection, RDFieldDefinitionInterface::GroupSelection,
                 RDFieldDefinitionInterface::ViewTimeSelection})
            rewrite(m_definition->getSelectionFormula(useKind), oldName, newName, kind);
    }
    for (int32_t i = 0; i < getNFields(RDFieldDefinition::FormulaKind); ++i)
        rewrite(getField(RDFieldDefinition::FormulaKind, i), oldName, newName, kind);
}
