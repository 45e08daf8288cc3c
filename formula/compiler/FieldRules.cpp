// The field rule: a field reference is typed by its field, and a
// reference to another formula compiles that formula first, or finds the
// cycle it closes.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/compiler/FormulaResultType.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <vector>

namespace {

// Referenced formulas compile inside the compile that meets them; a
// report whose formulas refer to each other in a longer chain than this
// stops there instead of exhausting the stack.
constexpr uint32_t MaxNestedCompiles = 64;

// Whether `from`, directly or through the compiled formulas it refers to,
// refers to `target`.
bool refersThroughCompiledFormulas(const RDFieldDefinitionInterface& from, const RDFieldDefinitionInterface* target)
{
    std::vector<const RDFieldDefinitionInterface*> pending{&from};
    std::vector<const RDFieldDefinitionInterface*> seen;
    while (!pending.empty()) {
        const RDFieldDefinitionInterface* formula = pending.back();
        pending.pop_back();
        for (int32_t i = 0; i < formula->getNReferencedFields(); ++i) {
            const RDFieldDefinitionInterface* field = formula->getReferencedField(i);
            if (!field)
                continue;
            if (field == target)
                return true;
            if (!field->isFormulaBasedField() || !field->isCompiled())
                continue;
            bool known = false;
            for (const RDFieldDefinitionInterface* met : seen)
                known = known || met == field;
            if (!known) {
                seen.push_back(field);
                pending.push_back(field);
            }
        }
    }
    return false;
}

} // namespace

bool FLTypeChecker::checkField(FLParseTreeNode& node)
{
    if (m_request.customFunction)
        return raise(CompilerError::FieldInCustomFunction, &node);
    RDFieldDefinitionInterface* field = node.getField();
    if (!field)
        return raise(CompilerError::BadParseTree, &node);
    if (field->isFormulaBasedField() && !checkReferencedFormula(node, *field))
        return false;
    return checkFieldNode(node);
}

bool FLTypeChecker::checkFieldNode(FLParseTreeNode& node)
{
    const RDFieldDefinitionInterface* field = node.getField();
    if (!field)
        return raise(CompilerError::BadParseTree, &node);
    const RDFieldDefinition* definition = field->asFieldDefinition();
    const bool ranges = definition && definition->allowsRangeValues();
    const bool several = definition && definition->allowsMultipleValues();
    const int32_t fieldType = field->getValueType();
    FLValueType type = FLType::None;
    if (fieldType >= 0 && fieldType <= RDFieldDefinitionInterface::NumberType) {
        type = FLType::Number;
    } else {
        switch (fieldType) {
        case RDFieldDefinitionInterface::CurrencyType: type = FLType::Currency; break;
        case RDFieldDefinitionInterface::BooleanType: type = FLType::Boolean; break;
        case RDFieldDefinitionInterface::DateType: type = FLType::Date; break;
        case RDFieldDefinitionInterface::TimeType: type = FLType::Time; break;
        case RDFieldDefinitionInterface::DateTimeType: type = FLType::DateTime; break;
        case RDFieldDefinitionInterface::StringType:
            type = FLType::String;
            if (!ranges)
                node.setValueSize(field->getValueLength());
            break;
        case RDFieldDefinitionInterface::TransientMemoType:
        case RDFieldDefinitionInterface::PersistentMemoType:
            type = FLType::String;
            node.setValueSize(MaxStringResultLength);
            break;
        case RDFieldDefinitionInterface::BlobType:
            return raise(CompilerError::BlobField, &node);
        default:
            return raise(CompilerError::BadParseTree, &node);
        }
    }
    if (ranges)
        type = ToRangeValueType(type);
    if (several)
        type = ToArrayValueType(type);
    node.setValueType(type);
    return true;
}

bool FLTypeChecker::checkReferencedFormula(FLParseTreeNode& node, RDFieldDefinitionInterface& formula)
{
    if (m_compiler.isInCompileChain(&formula))
        return raise(CompilerError::SelfReference, &node);
    if (formula.isCompiled()) {
        if (m_formula && refersThroughCompiledFormulas(formula, m_formula))
            return raise(CompilerError::SelfReference, &node);
        return true;
    }
    uint32_t nesting = 0;
    for (const FLFormCompiler* compiler = &m_compiler; compiler; compiler = compiler->getEnclosing())
        ++nesting;
    if (nesting >= MaxNestedCompiles)
        return raise(FormulaError::TooComplex, &node);
    // The nested compile finds this compiler as the active one and takes it
    // as its enclosing compiler.
    const uint32_t status = formula.compile();
    if (status == 0)
        return true;
    if (status == CompilerError::SelfReference)
        return raise(CompilerError::SelfReference, &node);
    if (formula.isCustomFunctionField())
        return raise(CompilerError::CustomFunctionInError, &node);
    // A referenced formula with an error of its own stays uncompiled; the
    // error is that formula's, not this one's.
    (void)ClearCurrentError();
    return true;
}
