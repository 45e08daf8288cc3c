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

#include <unordered_set>
#include <vector>

namespace {

// Referenced formulas compile inside the compile that meets them; a
// report whose formulas refer to each other in a longer chain than this
// stops there instead of exhausting the stack.
constexpr uint32_t MaxNestedCompiles = 64;

thread_local uint64_t t_cycleCheckVisits = 0;

// Whether `formula` is a compiled formula that refers to `field` itself.
bool isCompiledFormulaReferringTo(const RDFieldDefinitionInterface& formula, const RDFieldDefinitionInterface* field)
{
    if (!formula.isFormulaBasedField() || !formula.isCompiled())
        return false;
    for (int32_t i = 0; i < formula.getNReferencedFields(); ++i) {
        if (formula.getReferencedField(i) == field)
            return true;
    }
    return false;
}

// One side of the search for a path of compiled formulas between two
// fields: down the referenced fields from the upper end, or up the
// dependants from the lower end (a formula registers with every field it
// refers to). Each step visits one field.
class CycleWalk {
public:
    enum class Direction { Down, Up };
    enum class Step { Going, Found, Exhausted };

    CycleWalk(const RDFieldDefinitionInterface& start, const RDFieldDefinitionInterface* goal, Direction direction)
        : m_pending{&start}, m_seen{&start}, m_goal(goal), m_direction(direction)
    {
    }

    Step step()
    {
        if (m_pending.empty())
            return Step::Exhausted;
        const RDFieldDefinitionInterface* field = m_pending.back();
        m_pending.pop_back();
        ++t_cycleCheckVisits;
        if (m_direction == Direction::Down) {
            for (int32_t i = 0; i < field->getNReferencedFields(); ++i) {
                const RDFieldDefinitionInterface* referenced = field->getReferencedField(i);
                if (!referenced)
                    continue;
                const bool walkable = referenced->isFormulaBasedField() && referenced->isCompiled();
                if ((walkable || referenced == m_goal) && meet(referenced))
                    return Step::Found;
            }
        } else {
            for (int32_t i = 0; i < field->getDependentCount(); ++i) {
                const auto* dependant = dynamic_cast<const RDFieldDefinitionInterface*>(field->getDependent(i));
                if (dependant && isCompiledFormulaReferringTo(*dependant, field) && meet(dependant))
                    return Step::Found;
            }
        }
        return m_pending.empty() ? Step::Exhausted : Step::Going;
    }

private:
    // Whether `field` is the goal; else it is walked on, once.
    bool meet(const RDFieldDefinitionInterface* field)
    {
        if (field == m_goal)
            return true;
        if (m_seen.insert(field).second)
            m_pending.push_back(field);
        return false;
    }

    std::vector<const RDFieldDefinitionInterface*> m_pending;
    std::unordered_set<const RDFieldDefinitionInterface*> m_seen;
    const RDFieldDefinitionInterface* m_goal;
    Direction m_direction;
};

// Whether `from`, directly or through the compiled formulas it refers to,
// refers to `target`. The walk down from `from` and the walk up from
// `target` take steps in turn and the first to end answers, so that the
// check costs no more than the smaller side: in a chain compiled from its
// start no compiled formula refers to the one compiling yet, and a
// formula compiled again below compiled ones has few formulas under it.
bool refersThroughCompiledFormulas(const RDFieldDefinitionInterface& from, const RDFieldDefinitionInterface& target)
{
    CycleWalk down(from, &target, CycleWalk::Direction::Down);
    CycleWalk up(target, &from, CycleWalk::Direction::Up);
    for (;;) {
        for (CycleWalk* walk : {&up, &down}) {
            const CycleWalk::Step step = walk->step();
            if (step != CycleWalk::Step::Going)
                return step == CycleWalk::Step::Found;
        }
    }
}

} // namespace

uint64_t FLTypeChecker::getCycleCheckVisits()
{
    return t_cycleCheckVisits;
}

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
        if (m_formula && refersThroughCompiledFormulas(formula, *m_formula))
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
