/*
 * Turns a formula text into the field it names by one shared search through the formula services.
 * The two public searches differ only in the pointer type they hand out, and pass the search's
 * status on unchanged.
 */
#include "report/formulas/FLFieldNameFinder.h"

#include "report/formulas/FormulaServices.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include <vector>

FLFieldNameFinder::FLFieldNameFinder(RDReportFormulaInterface& formulaInterface, uint32_t syntax)
    : m_formulaInterface(formulaInterface), m_syntax(syntax)
{
}

uint32_t FLFieldNameFinder::findFields(const CString& formulaText, RDFieldDefinition*& field)
{
    RDFieldDefinitionInterface* found = nullptr;
    const uint32_t status = findFirst(formulaText, found);
    field = found ? found->asFieldDefinition() : nullptr;
    return status;
}

uint32_t FLFieldNameFinder::findFirstField(const CString& formulaText, CSObjectWithProxy*& field)
{
    RDFieldDefinitionInterface* found = nullptr;
    const uint32_t status = findFirst(formulaText, found);
    field = found;
    return status;
}

const CRuntimeClass* FLFieldNameFinder::getFieldDefinitionClass() const
{
    return RUNTIME_CLASS(RDFieldDefinitionInterface);
}

uint32_t FLFieldNameFinder::findFirst(const CString& formulaText, RDFieldDefinitionInterface*& field)
{
    field = nullptr;
    FormulaFieldHold found;
    const uint32_t status = GetFormulaServices().findField(&m_formulaInterface, m_formulaInterface.getFieldManager(),
        formulaText, m_syntax, found);
    // The member takes over the hold before the local one ends, so the bare pointer handed out
    // stays usable after the return. Each search, even a failed one, replaces the earlier hold.
    m_found = found;
    field = status ? nullptr : found.get();
    return status;
}
