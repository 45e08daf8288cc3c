/*
 * Supplies the two halves of a subreport link: a parameter in the subreport to receive the main
 * field's value, and a selection clause comparing a subreport field with it. The parameter must
 * exist before the clause is added, since the clause quotes its formula form. Failures come back
 * as false, and the engine errors handled here are cleared so that none stays pending.
 */
#include "automation/sections/SubreportLinkParameters.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

constexpr int32_t LastNumericValueType = RDFieldDefinitionInterface::NumberType;
// The base name and then base??01 to base??98.
constexpr int32_t LinkParameterNameCount = 99;
// Formula syntax 0: the engine's own.
constexpr uint32_t LumoraFormulaSyntax = 0;

// "??" and `number` in two digits.
CString linkNameSuffix(int32_t number)
{
    return CString(u"??") + CString(static_cast<char16_t>(u'0' + number / 10), 1) +
           CString(static_cast<char16_t>(u'0' + number % 10), 1);
}

} // namespace

bool IsNumericValueType(int32_t valueType)
{
    // The lower bound keeps negative type values from counting as numeric.
    return valueType >= 0 && valueType <= LastNumericValueType;
}

bool ValueTypesLinkCompatible(int32_t first, int32_t second)
{
    return first == second || (IsNumericValueType(first) && IsNumericValueType(second));
}

bool CreateLinkParameter(const RDFieldDefinitionInterface& mainField, RDReportDefinition& subreport,
    RDPromptingVarFieldDefinition*& parameter)
{
    parameter = nullptr;
    auto* fields = dynamic_cast<RDFieldManager*>(subreport.getFieldManager());
    if (!fields)
        return false;
    const CString base = CString(u"Pm-") + mainField.getFormulaName();
    CString name;
    bool free = false;
    for (int32_t number = 0; number < LinkParameterNameCount && !free; ++number) {
        name = base;
        if (number > 0)
            name += linkNameSuffix(number);
        free = fields->findPromptingVarFieldByName(name) == nullptr;
    }
    if (!free)
        return false;
    // Every numeric main field gets the one number type, so an integer field does not produce an
    // integer parameter.
    const int32_t valueType = mainField.isNumericField() ? RDFieldDefinitionInterface::NumberType
                                                         : mainField.getValueType();
    // A zero result with no parameter also counts as failure. The out pointer is reset so that the
    // caller never sees a half-made one.
    if (fields->findOrCreatePromptingVarField(name, parameter, valueType, CString()) != 0 || !parameter) {
        ClearCurrentError();
        parameter = nullptr;
        return false;
    }
    parameter->setLinkCreated(1);
    return true;
}

bool AddLinkSelectionClause(RDReportDefinition& subreport, const RDFieldDefinitionInterface& subreportField,
    const RDFieldDefinitionInterface& parameter)
{
    const uint32_t useKind = subreportField.isWhilePrintingRecords() ? RDFieldDefinitionInterface::GroupSelection
                                                                     : RDFieldDefinitionInterface::RecordSelection;
    // An existing formula is kept and extended; an empty one is made when there is none.
    if (!subreport.getSelectionFormula(useKind) && subreport.createEmptySelectionFormula(useKind) != 0) {
        ClearCurrentError();
        return false;
    }
    RDFieldDefinitionInterface* formula = subreport.getSelectionFormula(useKind);
    if (!formula)
        return false;
    CString text = formula->getFormulaText();
    if (!text.IsEmpty()) {
        // Text that counts as an empty formula gets the line break without "and", which would
        // otherwise have no left operand. With {a}>1 present, the result is {a}>1, then "and" on
        // its own line, then the new comparison.
        if (!IsNullOrEmptyFormula(formula))
            text += u"\r\nand";
        text += u"\r\n";
    }
    text += subreportField.getFormulaForm() + u"=" + parameter.getFormulaForm();
    formula->setFormulaText(text, LumoraFormulaSyntax);
    return true;
}
