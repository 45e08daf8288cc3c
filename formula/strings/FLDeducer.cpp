/*
 * Works out the largest size in bytes that string-valued nodes of a formula's parse tree can
 * reach, and stores it in the nodes. deduce resets the state and starts walk, which visits
 * children before their parent so that sizeNode can build on finished operand sizes.
 * m_variableSizes carries the sizes of string variables from assignments to later reads, so the
 * walk has to follow the order of the statements; the loop and branch depths decide how far an
 * assignment may be trusted. Calls to custom functions run a nested deducer over the function's
 * own tree. The first failure is kept in m_error and ends the walk.
 */
#include "formula/strings/FLDeducer.h"

#include "formula/encoder/SequenceRelinking.h"
#include "formula/encoder/TreeVariables.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/names/FormulaNameTables.h"
#include "formula/strings/FLStringSizeSources.h"
#include "formula/strings/StringSizeRules.h"
#include "formula/strings/StringSizes.h"
#include "formula/strings/ToTextSize.h"
#include "formula/strings/UFStringSizeRequest.h"
#include "formula/tree/FLParseTreeNode.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeLists.h"
#include "formula/tree/ParseTreeWalkGuard.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableSet.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CodePages.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>
#include <cstdlib>
#include <new>

IMPLEMENT_DYNAMIC(FLDeducer, CSObject)

namespace {

constexpr uint32_t UnsizableNode = 29238;
// A user-library string without a size of its own: 255 characters.
constexpr uint32_t UserFunctionStringSize = 510;
// Limits the character count that a library's own calculation answers; doubled to bytes it comes
// to the 510 above.
constexpr uint32_t UserFunctionMostCharacters = 255;
// Custom functions sized within custom functions; a cycle the checker
// let through stops here.
constexpr uint32_t MaxNestedCustomFunctions = 64;

// Operators whose size follows from their operands alone, and whose
// chains down the first operand walkChain follows by a loop.
bool isChainedOperator(uint32_t kind)
{
    // walkChain handles these kinds with nothing but their two operands and sizeNode. A kind that
    // has to raise the loop or branch depth, or needs a walk of its own, must stay out of this
    // list.
    switch (kind) {
    case NK_Add:
    case NK_Subtract:
    case NK_Multiply:
    case NK_Divide:
    case NK_Percent:
    case NK_IntDivide:
    case NK_Mod:
    case NK_Power:
    case NK_Concat:
    case NK_Negate:
    case NK_Not:
    case NK_And:
    case NK_Or:
    case NK_Xor:
    case NK_Eqv:
    case NK_Imp:
        return true;
    default:
        return false;
    }
}

bool isStringValueType(FLValueType type)
{
    // String ranges and arrays of them are left out, so the walk gives their nodes no size and
    // keeps no size for such variables.
    return type == FLType::String || type == FLType::StringArray;
}

bool isLoopKind(uint32_t kind)
{
    return kind == NK_For || kind == NK_WhileDo || kind == NK_WhileWend || kind == NK_DoWhile;
}

uint32_t sizeOf(const FLParseTreeNode* node)
{
    // A missing operand counts 0, so it drops out of a maximum without a check at the caller.
    return node ? node->getValueSize() : 0;
}

bool isUserFunctionStringType(uint32_t returnType)
{
    return returnType == 1 || returnType == 9 || returnType == 10 || returnType == 26;
}

// The text in the ANSI code page, 0-terminated, kept in `texts`.
char* ansiCopy(const CString& text, std::vector<std::vector<char>>& texts)
{
    std::vector<char>& copy = texts.emplace_back();
    const int length = text.GetLength();
    // The length passed leaves out the terminator, so the count returned does too, and one zeroed
    // byte is added below. An empty text, or one that fails to convert, ends up as a single zero
    // byte.
    const int needed =
        length == 0 ? 0 : WideCharToMultiByte(CP_ACP, 0, text.GetString(), length, nullptr, 0, nullptr, nullptr);
    copy.assign(static_cast<size_t>(needed) + 1, '\0');
    if (needed > 0)
        WideCharToMultiByte(CP_ACP, 0, text.GetString(), length, copy.data(), needed, nullptr, nullptr);
    return copy.data();
}

// Fills in the value of a constant argument; false for other nodes, whole
// numbers and whole-number ranges among them.
bool describeConstant(const FLParseTreeNode& node, UFSizeArgumentNode& argument, uint8_t& flags,
                      std::vector<std::vector<char>>& texts)
{
    switch (node.getKind()) {
    case NK_NumberConst:
    case NK_CurrencyConst:
        argument.value.numbers[0] = node.getNumber();
        return true;
    case NK_BooleanConst:
        argument.value.boolean = node.getBoolean();
        return true;
    case NK_DateConst:
    case NK_TimeConst:
        argument.value.words[0] = node.getWord();
        return true;
    case NK_DateTimeConst:
        argument.value.words[0] = node.getWord(0);
        argument.value.words[1] = node.getWord(1);
        return true;
    case NK_StringConst:
        argument.value.texts[0] = ansiCopy(node.getText(), texts);
        return true;
    // The range kinds leave the switch by break to reach the shared end, which adds the bound
    // flags; the single values above have none and return at once.
    case NK_NumberRangeConst:
    case NK_CurrencyRangeConst:
        argument.value.numbers[0] = node.getNumber(0);
        argument.value.numbers[1] = node.getNumber(1);
        break;
    case NK_DateRangeConst:
    case NK_TimeRangeConst:
        argument.value.words[0] = node.getWord(0);
        argument.value.words[1] = node.getWord(1);
        break;
    case NK_DateTimeRangeConst:
        for (int word = 0; word < 4; ++word)
            argument.value.words[word] = node.getWord(word);
        break;
    case NK_StringRangeConst:
        argument.value.texts[0] = ansiCopy(node.getLowText(), texts);
        argument.value.texts[1] = ansiCopy(node.getHighText(), texts);
        break;
    default:
        return false;
    }
    flags = node.getBoundByte();
    // The argument keeps a pointer to the caller's byte, so that byte must stay where it is for as
    // long as the description is used.
    argument.boundFlags = &flags;
    return true;
}

// The two bounds of a constant "a to b" subscript.
bool constantBounds(const FLParseTreeNode* index, int32_t& low, int32_t& high)
{
    if (!index)
        return false;
    // Bounds come either folded into one constant holding two words or as a "to" node over two
    // constants. The casts bring back negative bounds. On false, `low` may already have been
    // written.
    if (index->getKind() == NK_IntegerRangeConst) {
        low = static_cast<int32_t>(index->getWord(0));
        high = static_cast<int32_t>(index->getWord(1));
        return true;
    }
    return index->getKind() == NK_RangeTo && ReadWholeNumberConstant(index->getFirst(), low) &&
           ReadWholeNumberConstant(index->getSecond(), high);
}

} // namespace

FLDeducer::FLDeducer(FLStringSizeSources* sources) : FLDeducer(sources, 0) {}

FLDeducer::FLDeducer(FLStringSizeSources* sources, uint32_t nesting)
    : m_sources(sources ? *sources : GetDefaultStringSizeSources()), m_nesting(nesting)
{
}

FLDeducer::~FLDeducer() = default;

uint32_t FLDeducer::deduce(FLFormulaInterface* environment, RDFieldDefinitionInterface* formula,
                           const FLFormulaVariableSet* variables, FLParseTreeNode* root,
                           const std::vector<uint32_t>* parameterSizes)
{
    // Everything a run changes is reset here, so one deducer can serve several formulas in turn.
    // `parameterSizes` is kept as a pointer and must outlive the call.
    m_environment = environment;
    m_formula = formula;
    m_error = 0;
    m_variableSizes.clear();
    m_loopDepth = 0;
    m_branchDepth = 0;
    m_functionResultSize = 0;
    m_parameterSizes = parameterSizes;
    uint32_t status = Status::Ok;
    try {
        for (int32_t i = 0; variables && i < variables->getSize(); ++i) {
            const FLFormulaVariable* variable = variables->variableAt(i);
            // A local variable starts out empty. Any other may already hold a text set outside
            // this formula, so nothing limits it until an assignment here does.
            if (variable && isStringValueType(variable->getValueType()))
                m_variableSizes[variable] = variable->isLocal() ? FLEmptyStringSize : FLUnboundedStringSize;
        }
        if (root) {
            status = RelinkSequences(root);
            if (status == Status::Ok)
                status = walk(*root);
        }
    } catch (const std::bad_alloc&) {
        // The vectors and the size map grow during the walk; running out of memory there becomes a
        // status instead of an exception leaving deduce.
        status = root ? fail(Status::MemoryFull, *root) : Status::MemoryFull;
    }
    if (status)
        return status;
    // A custom function can also return what was assigned to its own name, perhaps long before its
    // last statement. If the body ends with size 4 but the name once took size 22, the root gets
    // 22. For other formulas the result size stays 0 and changes nothing.
    if (root && root->getValueSize() < m_functionResultSize)
        root->setValueSize(m_functionResultSize);
    return Status::Ok;
}

uint32_t FLDeducer::fail(uint32_t id, const FLParseTreeNode& node)
{
    // Only the first failure is reported. Later calls return that same error whatever id they
    // bring, so callers can pass the result straight up.
    if (!m_error)
        m_error = SetFormulaError(id, m_formula, node.getStart(), node.getEnd());
    return m_error;
}

// Expects a variable that is not null; callers check the lookup first, and null variables are not
// entered in the size map.
bool FLDeducer::isOwnName(const FLFormulaVariable* variable) const
{
    return m_formula && m_formula->isCustomFunctionField() &&
           FormulaNamesEqual(variable->getName().GetString(), m_formula->getName().GetString());
}

uint32_t FLDeducer::walk(FLParseTreeNode& node)
{
    // Counts the depth of the recursion, so a tree nested too deeply ends in TooComplex instead of
    // exhausting the stack.
    ParseTreeWalkGuard level(m_walk);
    if (!level.entered())
        return fail(FormulaError::TooComplex, node);
    const uint32_t kind = node.getKind();
    switch (kind) {
    case NK_Sequence:
        return walkSequence(node);
    case NK_List:
        return walkList(node);
    case NK_FunctionDef:
        return walkFunctionDef(node);
    case NK_Variable:
        return isStringValueType(node.getValueType()) ? sizeVariable(node) : Status::Ok;
    case NK_ExitFunction:
        // Leaving here returns whatever the function's own name holds at this point, including a
        // starting size that no assignment has replaced yet.
        for (const auto& [variable, size] : m_variableSizes) {
            if (isOwnName(variable))
                m_functionResultSize = std::max(m_functionResultSize, size);
        }
        return Status::Ok;
    default:
        break;
    }
    // Taken only when at least two operators are chained; a single one goes the ordinary way
    // below.
    if (isChainedOperator(kind) && node.getFirst() && isChainedOperator(node.getFirst()->getKind()))
        return walkChain(node);
    const bool loop = isLoopKind(kind);
    const bool branch = kind == NK_ThenElse;
    // The depths are raised just for the children and restored before the status is looked at, so
    // an error leaves them balanced. The branch counter belongs to the then/else node, so an If's
    // condition, which lies outside it, does not count as a branch.
    m_loopDepth += loop ? 1 : 0;
    m_branchDepth += branch ? 1 : 0;
    const uint32_t status = NodeKindOwnsChildren(kind) ? walkChildren(node) : Status::Ok;
    m_loopDepth -= loop ? 1 : 0;
    m_branchDepth -= branch ? 1 : 0;
    if (status)
        return status;
    // Has to follow the children, because sizeNode reads the sizes they were given.
    return isStringValueType(node.getValueType()) ? sizeNode(node) : Status::Ok;
}

uint32_t FLDeducer::walkChildren(FLParseTreeNode& node)
{
    if (node.getFirst()) {
        if (const uint32_t status = walk(*node.getFirst()))
            return status;
    }
    if (node.getSecond())
        return walk(*node.getSecond());
    return Status::Ok;
}

uint32_t FLDeducer::walkChain(FLParseTreeNode& node)
{
    // Operators chained down their first operands ('a' & 'b' & ..., or
    // 1 + 1 + ... + 1) are walked by a loop: the innermost first operand
    // first, then on the way back up each operator's second operand and
    // the operator's own size.
    std::vector<FLParseTreeNode*> chain{&node};
    // The outermost operator is at the front and the innermost at the back, which is why the loop
    // below runs in reverse.
    while (chain.back()->getFirst() && isChainedOperator(chain.back()->getFirst()->getKind()))
        chain.push_back(chain.back()->getFirst());
    // The chain's first node was already counted by walk, so only the links beneath it are added:
    // a chain of 5 operators takes 4 more levels.
    ParseTreeWalkGuard levels(m_walk, static_cast<uint32_t>(chain.size() - 1));
    if (!levels.entered())
        return fail(FormulaError::TooComplex, *chain.back());
    if (FLParseTreeNode* innermost = chain.back()->getFirst()) {
        if (const uint32_t status = walk(*innermost))
            return status;
    }
    // For 'a' & 'b' & 'c', with 'a' already walked, the inner operator takes 'b' and its size,
    // then the outer takes 'c' and its own. Giving back a level per step means each second operand
    // is walked at the depth that recursion would have reached.
    for (auto link = chain.rbegin(); link != chain.rend(); ++link, levels.leaveOne()) {
        FLParseTreeNode& part = **link;
        if (part.getSecond()) {
            if (const uint32_t status = walk(*part.getSecond()))
                return status;
        }
        if (isStringValueType(part.getValueType())) {
            if (const uint32_t status = sizeNode(part))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t FLDeducer::walkSequence(FLParseTreeNode& node)
{
    // A run of statements goes down the second parts; it is walked in a
    // loop, and each link takes the size of the run's last statement.
    std::vector<FLParseTreeNode*> links;
    FLParseTreeNode* link = &node;
    // Statements are walked in the order they run, so a variable read in one sees the sizes its
    // predecessors assigned. Afterwards `link` is the last statement, or null when the run ends in
    // an empty part.
    while (link && link->getKind() == NK_Sequence) {
        links.push_back(link);
        if (link->getFirst()) {
            if (const uint32_t status = walk(*link->getFirst()))
                return status;
        }
        link = link->getSecond();
    }
    if (link) {
        if (const uint32_t status = walk(*link))
            return status;
    }
    for (FLParseTreeNode* sequence : links) {
        if (!isStringValueType(sequence->getValueType()))
            continue;
        // Without a last statement there is nothing a string-valued run could take its size from.
        if (!link)
            return fail(UnsizableNode, *sequence);
        sequence->setValueSize(link->getValueSize());
    }
    return Status::Ok;
}

uint32_t FLDeducer::walkList(FLParseTreeNode& node)
{
    // The items are taken from a flat list, so a long list does not use up one recursion level per
    // item. Empty places are skipped, and the list node itself gets no size.
    for (FLParseTreeNode* item : ListItems(&node)) {
        if (item) {
            if (const uint32_t status = walk(*item))
                return status;
        }
    }
    return Status::Ok;
}

uint32_t FLDeducer::walkFunctionDef(FLParseTreeNode& node)
{
    const std::vector<FLParseTreeNode*> parameters = ListItems(node.getFirst());
    for (size_t i = 0; i < parameters.size(); ++i) {
        FLParseTreeNode* parameter = parameters[i];
        if (!parameter)
            continue;
        FLParseTreeNode* defaultValue = nullptr;
        if (parameter->getKind() == NK_OptionalParam) {
            defaultValue = parameter->getSecond();
            if (defaultValue) {
                // The parameter between counts its level too.
                ParseTreeWalkGuard level(m_walk);
                if (!level.entered())
                    return fail(FormulaError::TooComplex, *parameter);
                // Walked before the parameter's type is tested, so strings inside the default of a
                // non-string parameter are sized as well.
                if (const uint32_t status = walk(*defaultValue))
                    return status;
            }
            parameter = parameter->getFirst();
        }
        if (!parameter || !isStringValueType(parameter->getValueType()))
            continue;
        // Positions match the call's arguments. A size of 0 means that the argument is no string,
        // so it counts as not given. An argument of size 8 makes the parameter 8; if it is
        // omitted, a default 'x' makes it 4; with neither, the parameter is unbounded.
        const bool given = m_parameterSizes && i < m_parameterSizes->size() && (*m_parameterSizes)[i] != 0;
        const uint32_t size = given          ? CapStringSize((*m_parameterSizes)[i])
                              : defaultValue ? defaultValue->getValueSize()
                                             : FLUnboundedStringSize;
        FLFormulaVariable* variable = FindTreeVariable(m_environment, m_formula, parameter);
        if (!variable)
            return fail(UnsizableNode, *parameter);
        // Replaces the starting size set by deduce, and must be in place before the body is
        // walked, since the body reads it.
        m_variableSizes[variable] = size;
        parameter->setValueSize(size);
    }
    if (FLParseTreeNode* body = node.getSecond()) {
        if (const uint32_t status = walk(*body))
            return status;
        if (isStringValueType(node.getValueType()))
            node.setValueSize(body->getValueSize());
    }
    return Status::Ok;
}

uint32_t FLDeducer::findVariableSize(FLParseTreeNode& node, FLFormulaVariable*& variable, uint32_t& size)
{
    variable = FindTreeVariable(m_environment, m_formula, &node);
    const auto known = variable ? m_variableSizes.find(variable) : m_variableSizes.end();
    // A variable without an entry is an error, not an unbounded text: deduce enters the set's
    // string variables beforehand, and parameters and assignments add theirs.
    if (known == m_variableSizes.end())
        return fail(UnsizableNode, node);
    size = known->second;
    return Status::Ok;
}

uint32_t FLDeducer::sizeVariable(FLParseTreeNode& node)
{
    FLFormulaVariable* variable = nullptr;
    uint32_t size = 0;
    if (const uint32_t status = findVariableSize(node, variable, size))
        return status;
    node.setValueSize(size);
    return Status::Ok;
}

// Expects the children to be sized already. Cases that break out end in the common cap at the
// bottom; those that return have stored the node's size, or failed, by themselves.
uint32_t FLDeducer::sizeNode(FLParseTreeNode& node)
{
    const FLParseTreeNode* first = node.getFirst();
    const FLParseTreeNode* second = node.getSecond();
    int64_t size = 0;
    switch (node.getKind()) {
    case NK_StringConst:
        // Two bytes per character and two for the terminator: 'abc' gives 3 * 2 + 2 = 8.
        size = static_cast<int64_t>(node.getText().GetLength()) * 2 + 2;
        break;
    case NK_Field:
        // A size already set on the node wins, then the field's own length; 0 from both means
        // unknown and becomes unbounded.
        size = node.getValueSize();
        if (size == 0 && node.getField())
            size = node.getField()->getValueLength();
        if (size == 0)
            size = FLUnboundedStringSize;
        break;
    case NK_VariableValue:
        if (!first)
            return sizeVariable(node);
        size = sizeOf(first);
        break;
    case NK_If:
    case NK_PreviousValue:
    case NK_NextValue:
        size = sizeOf(second);
        break;
    case NK_ToArray:
        size = sizeOf(first);
        break;
    case NK_ThenElse:
        // Either part may run, so the larger one counts; a missing else counts 0.
        size = std::max(sizeOf(first), sizeOf(second));
        break;
    case NK_Add:
        // Both operand sizes include a terminator and the joined text needs one, so 'ab' + 'c'
        // gives 6 + 4 - 2 = 8. An array's size is that of its largest element, so there the
        // maximum is taken. The 64-bit sum keeps two huge operands from wrapping before the cap.
        size = node.getValueType() == FLType::String ? int64_t{sizeOf(first)} + sizeOf(second) - 2
                                                     : std::max(sizeOf(first), sizeOf(second));
        break;
    case NK_Concat:
        if (!first || !second)
            return fail(UnsizableNode, node);
        // The operands need not be strings; ToTextSize gives the size each one has once written as
        // text, here without any format arguments.
        size = int64_t{ToTextSize(*first, nullptr, nullptr, nullptr, m_sources)} +
               ToTextSize(*second, nullptr, nullptr, nullptr, m_sources) - 2;
        break;
    case NK_Assign:
        return sizeAssignment(node, false);
    case NK_AssignElement:
        return sizeAssignment(node, true);
    case NK_Redim: {
        size = FLEmptyStringSize;
        FLFormulaVariable* variable = FindTreeVariable(m_environment, m_formula, first);
        if (!variable)
            return fail(UnsizableNode, node);
        // Redim empties the elements, but inside a loop or branch it may not run, so the size
        // known so far has to stay.
        if (m_loopDepth == 0 && m_branchDepth == 0)
            m_variableSizes[variable] = FLEmptyStringSize;
        break;
    }
    case NK_RedimPreserve:
        size = sizeOf(first);
        break;
    case NK_Subscript:
    case NK_VariableSubscript:
        return sizeSubscript(node);
    case NK_Array:
        // Starting from the empty size gives an array without elements a valid size too.
        size = FLEmptyStringSize;
        for (const FLParseTreeNode* element : ListItems(node.getFirst()))
            size = std::max<int64_t>(size, sizeOf(element));
        break;
    case NK_AlertMessage:
        size = FLUnboundedStringSize;
        break;
    case NK_Call:
        return sizeCall(node);
    default:
        return fail(UnsizableNode, node);
    }
    node.setValueSize(CapStringSize(size));
    return Status::Ok;
}

uint32_t FLDeducer::sizeAssignment(FLParseTreeNode& node, bool element)
{
    const FLParseTreeNode* value = node.getSecond();
    const FLParseTreeNode* target = node.getFirst();
    // When an element is assigned, the target is a list whose first item is the array variable;
    // the size is kept for the array as a whole.
    if (element)
        target = target && target->getKind() == NK_List ? target->getFirst() : nullptr;
    FLFormulaVariable* variable = FindTreeVariable(m_environment, m_formula, target);
    if (!value || !variable)
        return fail(UnsizableNode, node);
    const uint32_t size = value->getValueSize();
    const auto known = m_variableSizes.find(variable);
    const uint32_t old = known == m_variableSizes.end() ? 0 : known->second;
    uint32_t kept = size;
    // A loop body is walked once but may run many times, so s := s + 'x' could grow without limit;
    // a string constant cannot grow. A branch may be skipped, and an element assignment leaves the
    // other elements alone, so there the larger size stays: old 22 and new 8 keep 22. Otherwise
    // the new size replaces the old one.
    if (m_loopDepth > 0 && value->getKind() != NK_StringConst)
        kept = FLUnboundedStringSize;
    else if (m_branchDepth > 0 || element)
        kept = std::max(old, size);
    m_variableSizes[variable] = kept;
    // Keeps the largest size the function's own name ever had, since a later, smaller assignment
    // may not be the one that is returned.
    if (isOwnName(variable))
        m_functionResultSize = std::max(m_functionResultSize, kept);
    // The assignment's own value is the text just assigned, so it gets that size and not the one
    // kept for the variable.
    node.setValueSize(size);
    return Status::Ok;
}

uint32_t FLDeducer::sizeSubscript(FLParseTreeNode& node)
{
    const FLParseTreeNode* subscripted = node.getFirst();
    const FLParseTreeNode* index = node.getSecond();
    if (!subscripted || !index)
        return fail(UnsizableNode, node);
    // For an array this is already the answer, as one element is at most as large as the largest.
    const int64_t whole = subscripted->getValueSize();
    int64_t size = whole;
    if (subscripted->getValueType() == FLType::String) {
        int32_t low = 0;
        int32_t high = 0;
        // Constant bounds count only if both lie within the text: with 20 characters (size 42), 2
        // to 4 gives (2 + 2) * 4 = 16, and 4 to 2 gives the same. Bounds that are not constant or
        // lie outside leave the whole text's size.
        if (index->getValueType() == FLType::Number)
            size = 6;
        else if (constantBounds(index, low, high) && low >= 1 && high >= 1 && 2 * int64_t{low} < whole &&
                 2 * int64_t{high} < whole)
            size = (std::abs(int64_t{high} - low) + 2) * 4;
    }
    node.setValueSize(CapStringSize(size));
    return Status::Ok;
}

uint32_t FLDeducer::sizeCall(FLParseTreeNode& node)
{
    const FLParseTreeNode* name = node.getFirst();
    if (!name || name->getKind() != NK_FunctionName)
        return fail(UnsizableNode, node);
    std::vector<FLParseTreeNode*> arguments = ListItems(node.getSecond());
    // Rejecting empty arguments here lets the sizing methods below dereference each one without a
    // check.
    for (const FLParseTreeNode* argument : arguments) {
        if (!argument)
            return fail(UnsizableNode, node);
    }
    switch (name->getFunctionId()) {
    case FLUserLibraryFunctionId:
        return sizeUserFunctionCall(node, arguments);
    case FLCustomFunctionId:
        return sizeCustomFunctionCall(node, arguments);
    default:
        return sizeBuiltInCall(node, name->getFunctionId(), arguments);
    }
}

uint32_t FLDeducer::sizeBuiltInCall(FLParseTreeNode& node, uint32_t functionId,
                                    std::vector<FLParseTreeNode*>& arguments)
{
    const FLStringSizeRuleRow& rule = GetStringSizeRule(functionId);
    // Gives null past the last argument, so rules can ask for optional arguments without testing
    // the count.
    const auto argument = [&](size_t k) -> FLParseTreeNode* { return k < arguments.size() ? arguments[k] : nullptr; };
    const int64_t first = sizeOf(argument(0));
    int32_t n = 0;
    int32_t p = 0;
    // The fallback for rules that need a constant argument: when the count or position is not
    // known, the result stays unbounded.
    int64_t size = FLUnboundedStringSize;
    switch (rule.rule) {
    case FLStringSizeRule::OnlyArgument:
        if (arguments.size() == 1)
            size = first;
        break;
    case FLStringSizeRule::FirstArgument:
        if (!arguments.empty())
            size = first;
        break;
    case FLStringSizeRule::LeftOrRight:
        if (ReadWholeNumberConstant(argument(1), n))
            size = (int64_t{n} + 1) * 4;
        break;
    case FLStringSizeRule::Mid: {
        const bool withLength = arguments.size() > 2;
        if (!ReadWholeNumberConstant(argument(1), p) || (withLength && !ReadWholeNumberConstant(argument(2), n)))
            break;
        // What is left from position p on, terminator included. For first = 22 (10 characters) and
        // p = 4 that is 22 - 6 = 16, so the size is 32 without a length; with n = 3 it is 2 *
        // min(8, 16) = 16.
        const int64_t rest = first - (int64_t{p} - 1) * 2;
        if (2 * int64_t{p} > first)
            size = 4;
        else
            size = 2 * (withLength ? std::min((int64_t{n} + 1) * 2, rest) : rest);
        break;
    }
    case FLStringSizeRule::Replace: {
        const int64_t text = first - 2;
        const int64_t found = int64_t{sizeOf(argument(1))} - 2;
        const int64_t replacement = int64_t{sizeOf(argument(2))} - 2;
        size = first;
        // The worst case is a text made up entirely of matches. Replacing 'a' by 'xyz' in 'aaaa'
        // gives 8 / 2 = 4 matches, so 4 * 6 + 0 + 2 = 26. A replacement that is not longer cannot
        // make the text grow, and the test for found > 0 also prevents a division by zero.
        if (argument(2) && found > 0 && found < replacement)
            size = (text / found) * replacement + text % found + 2;
        break;
    }
    case FLStringSizeRule::ReplicateString:
        // The terminator is taken off before multiplying and added once: 'ab' three times gives (6
        // - 2) * 3 + 2 = 14.
        if (ReadWholeNumberConstant(argument(1), n))
            size = (first - 2) * n + 2;
        break;
    case FLStringSizeRule::Space:
        if (ReadWholeNumberConstant(argument(0), n))
            size = (int64_t{n} + 1) * 2;
        break;
    case FLStringSizeRule::Fixed:
        size = rule.fixedSize;
        break;
    case FLStringSizeRule::ToText:
        if (!arguments.empty())
            size = ToTextSize(*arguments[0], argument(1), argument(2), argument(3), m_sources);
        break;
    case FLStringSizeRule::LargestValue:
        size = FLEmptyStringSize;
        // The table row tells which arguments can become the result: a first value of 1 and a step
        // of 2 look at arguments 1, 3, 5 and so on, counted from 0. The step must be at least 1
        // for the loop to end.
        for (size_t k = rule.firstValue; k < arguments.size(); k += rule.valueStep)
            size = std::max<int64_t>(size, sizeOf(arguments[k]));
        break;
    case FLStringSizeRule::Unbounded:
        break;
    case FLStringSizeRule::CurrentFieldValue:
        // A length of 0 means that none is known and leaves the result unbounded.
        if (const uint32_t length = m_sources.getFormattedFieldLength(m_formula))
            size = length;
        break;
    }
    node.setValueSize(CapStringSize(size));
    return Status::Ok;
}

uint32_t FLDeducer::sizeUserFunctionCall(FLParseTreeNode& node, const std::vector<FLParseTreeNode*>& arguments)
{
    const uint16_t index = node.getFirst()->getUserFunctionIndex();
    FLUserFunctionSizeInfo info;
    if (!m_sources.getUserFunctionInfo(m_environment, index, info) || !isUserFunctionStringType(info.returnType))
        return fail(UnsizableNode, node);
    // Without a calculation of its own, the library function gets the fixed size for its kind.
    if (!info.hasSizeCalculation) {
        node.setValueSize(UserFunctionStringSize);
        return Status::Ok;
    }
    // The descriptions, their texts and flags live until the call returns.
    std::vector<UFSizeArgumentNode> described(arguments.size(), EmptySizeArgument());
    std::vector<uint8_t> flags(arguments.size());
    std::vector<std::vector<char>> texts;
    // A string range needs two texts, hence two places per argument.
    texts.reserve(arguments.size() * 2);
    for (size_t k = 0; k < arguments.size(); ++k) {
        const FLParseTreeNode& argument = *arguments[k];
        UFSizeArgumentNode& description = described[k];
        description.next = k + 1 < described.size() ? &described[k + 1] : nullptr;
        description.stringSize = argument.getValueType() == FLType::String ? argument.getValueSize() : 0;
        description.nodeType = UFNodeTypeOfValueType(argument.getValueType());
        if (describeConstant(argument, description, flags[k], texts))
            description.valueKind = UF_SIZE_VALUE_CONSTANT;
    }
    UFSizeRecord request = StringSizeRequest(described.empty() ? nullptr : described.data());
    // A nonzero answer means that the calculation failed, and the fixed size is used. Otherwise
    // the request holds a count of characters: 40 becomes 80 bytes, while 300 is cut to 255 and
    // becomes 510.
    const int32_t answer = m_sources.calculateUserFunctionSize(m_environment, index, request);
    node.setValueSize(answer != 0 ? UserFunctionStringSize
                                  : CapStringSize(2 * std::min<uint32_t>(request.stringSize,
                                                                         UserFunctionMostCharacters)));
    return Status::Ok;
}

uint32_t FLDeducer::sizeCustomFunctionCall(FLParseTreeNode& node, const std::vector<FLParseTreeNode*>& arguments)
{
    RDFieldDefinitionInterface* function = node.getFirst()->getCustomFunction();
    FLCustomFunctionTree kept;
    if (!function || !m_sources.getCustomFunctionTree(function, kept) || !kept.root)
        return fail(UnsizableNode, node);
    // The depth is passed on from deducer to deducer, because each nested one starts with a fresh
    // walk guard that cannot see the calls around it.
    if (m_nesting >= MaxNestedCustomFunctions)
        return fail(FormulaError::TooComplex, node);
    std::vector<uint32_t> sizes;
    for (const FLParseTreeNode* argument : arguments)
        sizes.push_back(isStringValueType(argument->getValueType()) ? argument->getValueSize() : 0);
    // A separate deducer keeps the function's variables, depths and result size apart from the
    // caller's, whose walk goes on afterwards.
    FLDeducer nested(&m_sources, m_nesting + 1);
    if (const uint32_t status = nested.deduce(m_environment, function, kept.variables, kept.root, &sizes)) {
        // The nested run has already reported the error; storing it keeps fail from reporting a
        // second one for the call.
        m_error = status;
        return status;
    }
    // The nested deduce has left the function's result size in its root, already raised for
    // assignments to the function's own name.
    node.setValueSize(CapStringSize(kept.root->getValueSize()));
    return Status::Ok;
}
