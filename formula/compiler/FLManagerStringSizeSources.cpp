/*
 * Answers the questions string-size calculation asks about user functions, custom functions, date
 * formats and formatted fields by following a chain of lookups from the given object. Each link
 * may be null, and a broken chain ends in that method's fallback: false, an error code, zero or
 * the base class's answer. Only the custom function lookup keeps state, a variable set for each
 * tree it hands out.
 */
#include "formula/compiler/FLManagerStringSizeSources.h"

#include "engines/ufmanager/UFManagerApi.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "formula/compiler/FLCustomFunctionBody.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/strings/FLDateTimeFormatMeasure.h"
#include "formula/userfunctions/FLUserFunctionManager.h"
#include "report/formulas/FLCustomFunctionInfo.h"
#include "report/formulas/FLFormulaInterface.h"

// On false, `info` is left as the caller passed it.
bool FLManagerStringSizeSources::getUserFunctionInfo(FLFormulaInterface* environment, uint16_t index,
    FLUserFunctionSizeInfo& info)
{
    const FLUserFunctionManager* manager = environment ? environment->getUserFunctionManager() : nullptr;
    const UFFunctionInfo* described = manager ? manager->getFunctionInfo(index) : nullptr;
    if (!described)
        return false;
    info.returnType = described->returnType;
    info.hasSizeCalculation = described->hasSizeCalculation != 0;
    return true;
}

int32_t FLManagerStringSizeSources::calculateUserFunctionSize(FLFormulaInterface* environment, uint16_t index,
    UFSizeRecord& request)
{
    // Without an environment or manager nobody can explain the failure in `request`, which stays
    // untouched; the caller has only the returned code to go by.
    const FLUserFunctionManager* manager = environment ? environment->getUserFunctionManager() : nullptr;
    return manager ? manager->calculateSize(index, request) : UF_ERROR_WITH_MESSAGE;
}

bool FLManagerStringSizeSources::getCustomFunctionTree(RDFieldDefinitionInterface* function, FLCustomFunctionTree& tree)
{
    auto* custom = dynamic_cast<RDCustomFunctionFieldDefinition*>(function ? function->asFieldDefinition() : nullptr);
    const FLCustomFunctionInfo* info = custom ? custom->getFunctionInfo() : nullptr;
    const FLCustomFunctionBody* body = info ? info->getReturnDeclaration().get() : nullptr;
    if (!body || !body->tree)
        return false;
    // A deque growing at its end leaves its elements where they are, so pointers given out in
    // earlier trees stay valid.
    FLFormulaVariableSet& variables = m_variableSets.emplace_back();
    for (const auto& use : body->variables) {
        // A refused add is harmless when the set already holds the variable, as with two uses of
        // one variable; otherwise the set is incomplete and the lookup fails with `tree`
        // unwritten. Uses whose variable is gone are skipped.
        if (use->variable() && !variables.addVariable(use->variable()) && !variables.containsVariable(use->variable()))
            return false;
    }
    // Both pointers are borrowed: the tree belongs to the function's body, the set to this object.
    tree = {body->tree.get(), &variables};
    return true;
}

uint32_t FLManagerStringSizeSources::measureDateTimeFormat(FLValueType type, const CString& format,
    uint32_t amPmCharacters)
{
    const FLDateTimeFormatMeasure* measure = GetDateTimeFormatMeasure();
    return measure ? measure->measureDateTimeFormat(type, format, amPmCharacters)
                   : FLStringSizeSources::measureDateTimeFormat(type, format, amPmCharacters);
}

uint32_t FLManagerStringSizeSources::getFormattedFieldLength(const RDFieldDefinitionInterface* formula)
{
    const auto* format = dynamic_cast<const RDFormulaFieldDefinitionBase*>(formula ? formula->asFieldDefinition() : nullptr);
    // Zero stands both for a definition that is no formula and for one without a current field.
    const RDFieldDefinition* field = format ? FormattedValueField(format->getCurrentField()) : nullptr;
    return field ? field->getValueLength() : 0;
}
