/*
 * Turns a text into the report field it names. FLFormulaFieldFinder makes an FLFieldFinder on
 * first use and passes each request to it; that finder parses the text into a tree, runs
 * FieldNameChecker over it and takes the field from the root. A summary or special-value call can
 * also name a field, because checking it replaces the call in the tree by a field reference. init
 * has to succeed before a finder is used, and the field handed back carries a hold taken for the
 * caller.
 */
#include "formula/compiler/finders/FLFieldFinder.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/parser/FLTovrinParser.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(FLFieldFinder, FLFormCompiler)
IMPLEMENT_DYNAMIC(FLFormulaFieldFinder, FLTovrinCompiler)

namespace {

// The size of a memo or blob value: the longest string.
constexpr uint32_t LongestStringSize = 131070;

// The finder's rules: constants, fields, lists and the field-producing
// calls.
class FieldNameChecker : public FLTypeChecker {
public:
    using FLTypeChecker::FLTypeChecker;
    bool checkNode(NodeSlot slot) override;

protected:
    // Like the working compiler's, except that strings take the field's
    // length and memo and blob fields are strings of the longest size.
    bool checkFieldNode(FLParseTreeNode& node) override;
    // Only the summary, GroupName and special-value calls.
    bool checkFunctionCall(NodeSlot slot) override;
};

} // namespace

FLFieldFinder::FLFieldFinder(FLFormulaInterface* environment) : FLFormCompiler(environment, nullptr) {}

FLFieldFinder::~FLFieldFinder() = default;

bool FLFieldFinder::init()
{
    m_fieldParser.reset(new (std::nothrow) FLFieldNameParser(m_environment));
    return m_fieldParser && m_fieldParser->init();
}

// Gives each permitted node its value type and rejects every other kind, such as an operator, as a
// bad parse tree. It takes a slot rather than a node because a checked call may be replaced in its
// place.
bool FieldNameChecker::checkNode(NodeSlot slot)
{
    FLParseTreeNode* node = slot.get();
    // An empty slot is accepted, so a list with a missing side passes.
    if (!node)
        return true;
    // Counts the depth of the walk for as long as this call lasts. Lists recurse, so a very deep
    // one ends in TooComplex instead of going on down.
    ParseTreeWalkGuard level(m_walk);
    if (!level.entered())
        return raise(FormulaError::TooComplex, node);
    switch (node->getKind()) {
    case NK_NumberConst:
        node->setValueType(FLType::Number);
        return true;
    case NK_CurrencyConst:
        node->setValueType(FLType::Currency);
        return true;
    case NK_StringConst:
        node->setValueType(FLType::String);
        return true;
    case NK_FunctionName:
        node->setValueType(FLType::Unassigned);
        return true;
    case NK_Field:
        return checkFieldNode(*node);
    case NK_List:
        return checkNode(NodeSlot::first(*node)) && checkNode(NodeSlot::second(*node));
    case NK_Call:
        return checkFunctionCall(slot);
    default:
        return raise(CompilerError::BadParseTree, node);
    }
}

bool FieldNameChecker::checkFieldNode(FLParseTreeNode& node)
{
    const RDFieldDefinitionInterface* field = node.getField();
    if (!field)
        return raise(CompilerError::BadParseTree, &node);
    // Memo and blob fields are settled here and never reach the base check, which would treat them
    // by the working compiler's rules.
    switch (field->getValueType()) {
    case RDFieldDefinitionInterface::TransientMemoType:
    case RDFieldDefinitionInterface::PersistentMemoType:
    case RDFieldDefinitionInterface::BlobType:
        node.setValueType(FLType::String);
        node.setValueSize(LongestStringSize);
        return true;
    default:
        break;
    }
    if (!FLTypeChecker::checkFieldNode(node))
        return false;
    // The size is set after the base check because that check assigns the type tested here.
    if (BaseValueType(node.getValueType()) == FLType::String)
        node.setValueSize(field->getValueLength());
    return true;
}

bool FieldNameChecker::checkFunctionCall(NodeSlot slot)
{
    return checkFieldProducingCall(slot);
}

// Returns 0 with a held field, or an error code with field null. The caller owns the hold and has
// to give it up.
uint32_t FLFieldFinder::findFields(const CString& text, RDFieldDefinition*& field)
{
    field = nullptr;
    // One finder serves many texts, so the error, flags, evaluation time, referenced fields and
    // tree of the previous request are cleared before the next parse.
    m_error = 0;
    if (!m_fieldParser) {
        raise(Status::MemoryFull, nullptr);
        return m_error;
    }
    m_request = FLCompileRequest::ofText(text, 0);
    m_formula = nullptr;
    m_flags = FLCompileFlags();
    m_evaluationTime = FLEvaluationTime::Unspecified;
    m_referencedFields.clear();
    m_root.reset();
    // A parse failure is returned directly and does not pass through m_error.
    if (const uint32_t status = m_fieldParser->parse(text, m_root)) {
        m_root.reset();
        return status;
    }
    NodeSlot root = NodeSlot::root(m_root);
    // When the check fails it has raised its error already, so this branch is skipped and m_error
    // is returned below. On success the root is read afresh from m_root, as a call there may have
    // become a field node.
    if (FieldNameChecker(*this, m_root).checkNode(root)) {
        const FLParseTreeNode* node = m_root.get();
        RDFieldDefinitionInterface* found = node && node->getKind() == NK_Field ? node->getField() : nullptr;
        if (found && found->asFieldDefinition()) {
            field = found->asFieldDefinition();
            // The hold is taken before the tree is dropped, so the result doesn't depend on the
            // tree's lifetime.
            field->addHold();
        } else {
            raise(CallError::FieldRequired, node);
        }
    }
    m_root.reset();
    return m_error;
}

FLFormulaFieldFinder::FLFormulaFieldFinder(FLFormulaInterface* environment) : FLTovrinCompiler(environment)
{
    // Marked as initialised at once, since the real set-up waits until the first findFields.
    m_initialised = 1;
}

FLFormulaFieldFinder::~FLFormulaFieldFinder() = default;

uint32_t FLFormulaFieldFinder::findFields(const CString& text, RDFieldDefinition*& field)
{
    field = nullptr;
    if (!m_finder) {
        // The new finder is kept in a local until init succeeds. After a failure m_finder is still
        // empty, so the next call tries again instead of using a half-made finder.
        auto finder = std::unique_ptr<FLFieldFinder>(new (std::nothrow) FLFieldFinder(m_environment));
        if (!finder || !finder->init())
            return ReportError(Status::MemoryFull);
        m_finder = std::move(finder);
    }
    return m_finder->findFields(text, field);
}
