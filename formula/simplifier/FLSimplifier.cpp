#include "formula/simplifier/FLSimplifier.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/code/FLCodeBlock.h"
#include "formula/encoder/FLEncoder.h"
#include "formula/encoder/SequenceRelinking.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/interpreter/FLEvaluator.h"
#include "formula/interpreter/FLFieldFormulaCatalog.h"
#include "formula/interpreter/FLVariableStore.h"
#include "formula/simplifier/ConstantFromValue.h"
#include "formula/simplifier/FoldableFunctions.h"
#include "formula/tree/NodeSlot.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeLists.h"
#include "formula/values/FLEvalValueList.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FLFormulaInterface.h"

#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(FLSimplifier, CSObject)

namespace {

// A custom function compiled on demand keeps no code until a formula that
// is used takes it up: a call of it is left to run with the report.
bool hasCodeToRun(const RDFieldDefinitionInterface* function)
{
    const auto* definition = dynamic_cast<const RDFormulaFieldDefinitionBase*>(function);
    return definition && definition->getCode();
}

// Kinds whose value is foldable when both children are (a missing child
// counting as foldable): statement runs, list cells, the operators, ranges
// and comparisons, array literals, subscripts of expressions, signs and the
// compiler's type conversions.
bool foldsWithBothChildren(uint32_t kind)
{
    return kind == NK_Sequence || kind == NK_List || (kind >= NK_Percent && kind <= NK_UpFrom_Excl) ||
           kind == NK_In || kind == NK_Less || kind == NK_Greater || kind == NK_Equal ||
           (kind >= NK_And && kind <= NK_Imp) || kind == NK_Like || kind == NK_StartsWith || kind == NK_Array ||
           kind == NK_Subscript || kind == NK_UnaryPlus || kind == NK_Negate ||
           (kind >= NK_ToRange && kind <= NK_ToDateTimeRangeArray);
}

// The record-position and null tests, decided by the field they test.
bool isFieldTest(uint32_t kind)
{
    return kind >= NK_PreviousValue && kind <= NK_NextIsNull;
}

// The slots of a list's items in order; a single node is its own item.
std::vector<NodeSlot> itemSlotsOf(NodeSlot list)
{
    std::vector<NodeSlot> items;
    FLParseTreeNode* cell = list.get();
    if (!cell || cell->getKind() != NK_List)
        return {list};
    for (;;) {
        items.push_back(NodeSlot::first(*cell));
        FLParseTreeNode* rest = cell->getSecond();
        if (!rest || rest->getKind() != NK_List) {
            items.push_back(NodeSlot::second(*cell));
            return items;
        }
        cell = rest;
    }
}

} // namespace

// Folded code runs as a formula of its own: the formula being simplified
// names it in errors; its variables, of which foldable code has none, would
// live only for the run.
class FLSimplifier::FoldingContext final : public FLRunnableFormula {
public:
    FoldingContext(FLFormulaInterface* environment, const RDFieldDefinitionInterface* formula)
        : m_evaluator(environment, &m_catalog, &m_variables), m_formula(formula)
    {
    }

    [[nodiscard]] bool initialize() { return m_evaluator.initialize(); }
    // Runs `code`, which must leave `results` values; they stay on the
    // evaluator's stack until the next run.
    [[nodiscard]] uint32_t run(const FLCodeBlock& code, bool caseSensitive, uint16_t results)
    {
        m_code = code.getBytes();
        const uint32_t status = m_evaluator.runCode(*this, m_code, caseSensitive, results);
        m_code = {};
        return status;
    }
    // The value of result `index` of the last run (0 the first); none when
    // the run left fewer, as code that reads a null field does.
    const FLEvalValue* result(uint16_t index, uint16_t results) const
    {
        if (m_evaluator.getTop() + 1 != results)
            return nullptr;
        return m_evaluator.valueAt(static_cast<uint16_t>(results - 1 - index));
    }

    const RDFieldDefinitionInterface* getDefinition() const override { return m_formula; }
    bool hasCode() const override { return true; }
    std::span<const uint8_t> getCode() const override { return m_code; }
    uint32_t getStringCapacity() const override { return MaxStringCapacity; }
    bool convertsNullsToDefaults() const override { return false; }
    FLFormulaResult& getResult() override { return m_result; }

private:
    // The longest string a formula may yield, in bytes with its end.
    static constexpr uint32_t MaxStringCapacity = 131072;

    FLFieldFormulaCatalog m_catalog;
    FLVariableValueTable m_variables;
    FLEvaluator m_evaluator;
    const RDFieldDefinitionInterface* m_formula;
    std::span<const uint8_t> m_code;
    FLFormulaResult m_result;
};

FLSimplifier::FLSimplifier(FLFormulaInterface* environment, FLEncoder* encoder)
    : m_environment(environment), m_encoder(encoder)
{
}

FLSimplifier::~FLSimplifier() = default;

uint32_t FLSimplifier::simplify(RDFieldDefinitionInterface* formula, const FLSimplifyFlags& flags, FLNodePtr& root)
{
    m_formula = formula;
    m_flags = flags;
    m_error = 0;
    if (!root)
        return Status::Ok;
    bool simplified = false;
    try {
        // The encoder would relink each folded run of statements anyway;
        // done once here, no fold changes the shape of what it keeps.
        if (const uint32_t status = RelinkSequences(root.get()))
            return status;
        simplified = simplifyNodes(root);
        if (simplified) {
            rewriteLocalResult(root);
            simplified = removeDeadCode(root);
        }
    } catch (const std::bad_alloc&) {
        simplified = fail(Status::MemoryFull, nullptr);
    }
    m_foldability.clear();
    m_folding.reset();
    return simplified ? Status::Ok : m_error;
}

bool FLSimplifier::fail(uint32_t id, const FLParseTreeNode* node)
{
    if (m_error == 0)
        m_error = SetFormulaError(id, m_formula, node ? node->getStart() : 0, node ? node->getEnd() : 0);
    return false;
}

bool FLSimplifier::simplifyNodes(FLNodePtr& root)
{
    analyse(root.get());
    // A part is on its first try until a subtree around it failed to fold;
    // then it folds without fields, and its failure is the call's error.
    struct Pending {
        NodeSlot slot;
        bool firstTry;
    };
    std::vector<Pending> pending{{NodeSlot::root(root), true}};
    while (!pending.empty()) {
        Pending next = pending.back();
        pending.pop_back();
        FLParseTreeNode* node = next.slot.get();
        if (needsNoWork(node, next.firstTry))
            continue;
        if (isFoldable(*node, next.firstTry)) {
            uint32_t status = Status::Ok;
            switch (fold(next.slot, status)) {
            case FoldResult::Folded:
            case FoldResult::Kept:
                continue;
            case FoldResult::Failed:
                return false;
            case FoldResult::EvaluationFailed:
                // Recorded by the encoder or the evaluator, at the
                // operation that failed.
                if (!next.firstTry) {
                    m_error = status;
                    return false;
                }
                ClearCurrentError();
                next.firstTry = false;
                break;
            }
        }
        if (!NodeKindOwnsChildren(node->getKind()))
            continue;
        // The first child first.
        pending.push_back({NodeSlot::second(*node), next.firstTry});
        pending.push_back({NodeSlot::first(*node), next.firstTry});
    }
    return true;
}

void FLSimplifier::analyse(FLParseTreeNode* subtree)
{
    struct Visit {
        FLParseTreeNode* node;
        bool childrenDone;
    };
    std::vector<Visit> visits;
    if (subtree)
        visits.push_back({subtree, false});
    while (!visits.empty()) {
        Visit& visit = visits.back();
        FLParseTreeNode* node = visit.node;
        if (visit.childrenDone || !NodeKindOwnsChildren(node->getKind())) {
            visits.pop_back();
            m_foldability[node] = analyseNode(*node);
            continue;
        }
        visit.childrenDone = true;
        if (FLParseTreeNode* second = node->getSecond())
            visits.push_back({second, false});
        if (FLParseTreeNode* first = node->getFirst())
            visits.push_back({first, false});
    }
}

FLSimplifier::Foldability FLSimplifier::foldabilityOf(const FLParseTreeNode* node) const
{
    if (!node)
        return {true, false};
    const auto found = m_foldability.find(node);
    return found != m_foldability.end() ? found->second : Foldability{};
}

FLSimplifier::Foldability FLSimplifier::analyseNode(const FLParseTreeNode& node) const
{
    const auto both = [](Foldability a, Foldability b) {
        return Foldability{a.foldable && b.foldable, a.readsField || b.readsField};
    };
    const uint32_t kind = node.getKind();
    if (IsConstantNodeKind(kind))
        return {true, false};
    if (kind == NK_Field)
        return {isFieldFoldable(node), true};
    if (kind == NK_If) {
        const FLParseTreeNode* branches = node.getSecond();
        if (!branches || branches->getKind() != NK_ThenElse)
            return {};
        return both(foldabilityOf(node.getFirst()),
                    both(foldabilityOf(branches->getFirst()), foldabilityOf(branches->getSecond())));
    }
    if (isFieldTest(kind))
        return node.getSecond() ? foldabilityOf(node.getSecond()) : Foldability{};
    if (kind == NK_Call) {
        const FLParseTreeNode* name = node.getFirst();
        if (!name || name->getKind() != NK_FunctionName ||
            !IsFoldableFunction(name->getFunctionId(), m_flags.foldTimeDependent))
            return {};
        if (name->getFunctionId() == FLCustomFunctionId && !hasCodeToRun(name->getCustomFunction()))
            return {};
        return foldabilityOf(node.getSecond());
    }
    if (foldsWithBothChildren(kind))
        return both(foldabilityOf(node.getFirst()), foldabilityOf(node.getSecond()));
    return {};
}

bool FLSimplifier::isFieldFoldable(const FLParseTreeNode& node) const
{
    RDFieldDefinitionInterface* field = node.getField();
    if (!field || !m_environment)
        return false;
    if (!field->isParameterField())
        return field->isBeforeReadingRecords() && m_environment->canFoldReadTimeFields(m_flags.readBeforePrinting);
    if (m_flags.noParameterFolding || !m_environment->canFoldParameters(m_flags.readBeforePrinting))
        return false;
    // A parameter without a current value is left to be read when the
    // formula runs.
    const FLEvalValueList* values = nullptr;
    if (m_environment->getFieldValueList(field->asFieldDefinition(), values) != Status::Ok) {
        ClearCurrentError();
        return false;
    }
    return values && !values->isEmpty();
}

bool FLSimplifier::isFoldable(const FLParseTreeNode& node, bool firstTry) const
{
    const Foldability foldability = foldabilityOf(&node);
    if (!foldability.foldable || (!firstTry && foldability.readsField))
        return false;
    // Every item of a list stands on the stack at once.
    return node.getKind() != NK_List || CountListItems(&node) <= static_cast<uint32_t>(FLEvaluator::StackCapacity);
}

bool FLSimplifier::needsNoWork(const FLParseTreeNode* node, bool firstTry) const
{
    if (!node)
        return true;
    if (IsLeafNode(node))
        return node->getKind() != NK_Field || !isFoldable(*node, firstTry);
    return IsConstantList(node) || IsConstantOrConstantArray(node);
}

bool FLSimplifier::makeEvaluator()
{
    if (!m_folding) {
        m_folding.reset(new (std::nothrow) FoldingContext(m_environment, m_formula));
        if (m_folding && !m_folding->initialize())
            m_folding.reset();
    }
    return m_folding != nullptr;
}

FLSimplifier::FoldResult FLSimplifier::fold(NodeSlot slot, uint32_t& status)
{
    FLParseTreeNode* node = slot.get();
    if (!makeEvaluator()) {
        fail(Status::MemoryFull, nullptr);
        return FoldResult::Failed;
    }
    FLCodeBlock code;
    status = m_encoder->encode(m_formula, node, code);
    std::vector<NodeSlot> targets = node->getKind() == NK_List ? itemSlotsOf(slot) : std::vector{slot};
    const auto results = static_cast<uint16_t>(targets.size());
    if (status == Status::Ok) {
        const bool caseSensitive = m_environment && m_environment->isCaseSensitive();
        status = m_folding->run(code, caseSensitive, results);
    }
    if (status != Status::Ok)
        return FoldResult::EvaluationFailed;
    // The constants are all made before any is put in, so that a value no
    // constant can hold leaves the subtree as it was.
    std::vector<FLNodePtr> constants(targets.size());
    for (uint16_t i = 0; i < results; ++i) {
        const FLEvalValue* value = m_folding->result(i, results);
        if (!value)
            return FoldResult::Kept;
        const FLParseTreeNode* target = targets[i].get();
        if (const uint32_t made = MakeConstantNode(*value, target->getStart(), target->getEnd(), constants[i])) {
            if (made == Status::NotSupported)
                fail(made, target);
            else if (m_error == 0)
                m_error = made;
            return FoldResult::Failed;
        }
    }
    for (uint16_t i = 0; i < results; ++i)
        targets[i].put(std::move(constants[i]));
    return FoldResult::Folded;
}
