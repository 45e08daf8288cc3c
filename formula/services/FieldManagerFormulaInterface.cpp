#include "formula/services/FieldManagerFormulaInterface.h"

#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaServices.h"

uint32_t FieldManagerFormulaInterface::findFieldByFormulaName(const CString& name, RDFieldDefinition*& field)
{
    // Custom functions are asked for as "!" and their name, and answer to
    // their bare name.
    const bool customFunction = !name.IsEmpty() && name[0] == u'!';
    RDFieldDefinitionInterface* found = FindFieldByFormulaName(m_manager, customFunction ? name.Mid(1) : name);
    if (found && customFunction != found->isCustomFunctionField())
        found = nullptr;
    field = found ? found->asFieldDefinition() : nullptr;
    return field ? 0 : FormulaStatus::UnknownFieldName;
}
