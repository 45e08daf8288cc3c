/*
 * Looks a formula name up among the fields of the one manager held, and turns a missing field into
 * a status without reporting it.
 */
#include "formula/services/FieldManagerFormulaInterface.h"

#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"

uint32_t FieldManagerFormulaInterface::findFieldByFormulaName(const CString& name, RDFieldDefinition*& field)
{
    RDFieldDefinitionInterface* found = FindFieldForFormulaLexer(m_manager, name);
    // A definition that yields no RDFieldDefinition counts as unknown too, so status 0 always
    // comes with a field.
    field = found ? found->asFieldDefinition() : nullptr;
    return field ? 0 : FormulaStatus::UnknownFieldName;
}
