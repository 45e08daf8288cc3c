/*
 * Turns a parse tree into the instructions of a stack machine. The encoder walks the tree depth
 * first, writes operands before the instruction that uses them, and sends every child through one
 * guarded entry that limits depth. Jumps whose target lies ahead are written with a zero word and
 * patched once the target is reached; open loops and functions collect their exits in member lists
 * for the same purpose. The first error is recorded with the source span of its node and ends the
 * walk. Those members and the borrowed writer hold the state of one encoding, so an encoder
 * handles one tree at a time.
 */
#include "formula/encoder/FLEncoder.h"

#include "formula/code/FLCodeBlock.h"
#include "formula/code/FLCodeWriter.h"
#include "formula/encoder/EncoderOpcodes.h"
#include "formula/encoder/SequenceRelinking.h"
#include "formula/encoder/TreeVariables.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "formula/tree/FLParseTreeNode.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeLists.h"
#include "formula/tree/ParseTreeWalkGuard.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(FLEncoder, CSObject)

namespace {

// Compared with the formula's getSyntax() only to choose the wording of the error for an exit
// outside a loop; the instructions do not depend on it.
constexpr uint32_t EncoderBasicSyntax = 1;
// A `for` loop keeps its counter, end and step on the stack.
constexpr uint32_t ValuesPerForLoop = 3;
// The largest value that fits the 16-bit operands for counts and function ids. Sizes are checked
// against it before they are cast, since the cast would silently drop the high bits.
constexpr uint32_t MaxEncodedCount = 0xFFFF;

// Tells emitOperator not to ask for a second operand. The range test relies on the numeric order
// of the node kinds, so a kind inserted between NK_ToRange and NK_ToDateTimeRangeArray becomes
// unary here. NK_ToArray is kept out because emitNode sends it to emitArray.
bool isUnaryOperatorKind(uint32_t kind)
{
    return kind == NK_Negate || kind == NK_Not || kind == NK_ToCurrency ||
           (kind >= NK_ToRange && kind <= NK_ToDateTimeRangeArray && kind != NK_ToArray);
}

// The operators that emitOperator writes and whose chains down the first
// operand it follows by a loop.
bool isChainedOperator(uint32_t kind)
{
    // Only kinds that emitNode passes to emitOperator belong in this list. A kind with a method of
    // its own, such as NK_And with its jumps, would be written as a plain operator if it were
    // added, because a chain link does not go through emitNode again.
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
    case NK_ToCurrency:
        return true;
    default:
        return false;
    }
}

// Like specialOpcode, depends on the special kinds being numbered without a gap from
// NK_EvaluateAfter to NK_AlertMessage.
bool isSpecialKind(uint32_t kind)
{
    return kind >= NK_EvaluateAfter && kind <= NK_AlertMessage;
}

// The opcode of a special node, and whether its argument is an alert.
FLOpcode specialOpcode(uint32_t kind, bool& alert)
{
    // The alert kinds come last among the special kinds, so one comparison separates them from
    // those that take a field.
    alert = kind >= NK_IsAlertEnabled;
    switch (kind) {
    case NK_EvaluateAfter:
        return opPushZero;
    case NK_PreviousValue:
        return opPushPreviousField;
    case NK_NextValue:
        return opPushNextField;
    case NK_PreviousIsNull:
        return opPreviousIsNull;
    case NK_IsNull:
        return opIsNull;
    case NK_NextIsNull:
        return opNextIsNull;
    case NK_IsAlertEnabled:
        return opIsAlertEnabled;
    case NK_IsAlertTriggered:
        return opIsAlertTriggered;
    // Whatever is not listed above ends up as opAlertMessage, so the caller must have checked the
    // kind with isSpecialKind first. A new special kind needs its own case.
    default:
        return opAlertMessage;
    }
}

} // namespace

FLEncoder::FLEncoder(FLFormulaInterface* environment) : m_environment(environment) {}

FLEncoder::~FLEncoder() = default;

// The result is built in a local block and moved into `code` only on success, so after a failure
// the caller holds an empty block and not half a program. A null root is no error and gives an
// empty block too.
uint32_t FLEncoder::encode(RDFieldDefinitionInterface* formula, FLParseTreeNode* root, FLCodeBlock& code)
{
    code = FLCodeBlock();
    m_formula = formula;
    m_error = 0;
    if (!root)
        return Status::Ok;
    // The sequences are relinked before any code is written, because emitSequence follows only the
    // second child of each link and expects the rest of the statements there.
    if (const uint32_t status = RelinkSequences(root))
        return status;
    FLCodeBlock built;
    const uint32_t status = BuildCodeBlock([&](FLCodeWriter& writer) { return emitTree(writer, *root); }, built);
    // The writer was lent by BuildCodeBlock for the duration of the callback, so the pointer must
    // not outlive it. The lists are cleared because an error returns straight out of the loop
    // methods and leaves their entries behind.
    m_writer = nullptr;
    m_loopContexts.clear();
    m_forContexts.clear();
    m_functionExits.clear();
    // An error reported through fail takes precedence over the status that BuildCodeBlock passes
    // back; the latter covers failures that no node reported.
    if (status)
        return m_error ? m_error : status;
    code = std::move(built);
    return Status::Ok;
}

// Sets up the state for one walk. The depth counters need the reset as much as the lists do, since
// a walk that stopped inside a `for` loop or a function never counted them down again.
uint32_t FLEncoder::emitTree(FLCodeWriter& writer, FLParseTreeNode& root)
{
    m_writer = &writer;
    m_loopContexts.clear();
    m_forContexts.clear();
    m_forDepth = 0;
    m_functionDepth = 0;
    m_functionExits.clear();
    try {
        if (const uint32_t status = emit(&root, root))
            return status;
    } catch (const std::bad_alloc&) {
        // The exit lists and operator chains are vectors and can throw. The exception is turned
        // into a status here so that it does not travel through BuildCodeBlock.
        return fail(Status::MemoryFull, root);
    }
    // The closing instruction belongs to no piece of source text, hence the empty span 0, 0.
    writer.instruction(opEnd, 0, 0);
    return Status::Ok;
}

// Only the first call reports anything; later ones return the error already recorded. The reported
// position is therefore that of the node where the trouble began, and callers can simply return
// the result.
uint32_t FLEncoder::fail(uint32_t id, const FLParseTreeNode& node)
{
    if (!m_error)
        m_error = SetFormulaError(id, m_formula, node.getStart(), node.getEnd());
    return m_error;
}

// The position of the next byte to be written. Jump targets are positions of this kind, counted
// from the writer's start and not from the jump.
uint32_t FLEncoder::here() const
{
    return static_cast<uint32_t>(m_writer->position());
}

// Returns the position of the target word, not of the jump instruction, because that word is what
// patchToHere overwrites. Every returned position has to be patched, or the jump would lead to
// position 0.
uint32_t FLEncoder::emitForwardJump(uint8_t opcode, const FLParseTreeNode& span)
{
    m_writer->instruction(static_cast<FLOpcode>(opcode), span.getStart(), span.getEnd());
    const uint32_t targetWord = here();
    m_writer->u32(0);
    return targetWord;
}

// For jumps back to a place already written, such as the test of a loop, where the target is known
// and nothing needs patching.
void FLEncoder::emitJumpTo(uint8_t opcode, const FLParseTreeNode& span, uint32_t target)
{
    m_writer->instruction(static_cast<FLOpcode>(opcode), span.getStart(), span.getEnd());
    m_writer->u32(target);
}

// Makes the earlier jump land on whatever is written next, so it must be called right before the
// code that is to be the target.
void FLEncoder::patchToHere(uint32_t targetWord)
{
    m_writer->patchU32(targetWord, here());
}

void FLEncoder::patchAllToHere(const std::vector<uint32_t>& targetWords)
{
    for (uint32_t targetWord : targetWords)
        patchToHere(targetWord);
}

// The operand is a single byte, so larger counts are split: 300 becomes one opPopN of 255 and one
// of 45. The test stands at the end of the loop, so a count of 0 still writes one opPopN with
// operand 0.
void FLEncoder::emitPopN(uint32_t count, const FLParseTreeNode& span)
{
    do {
        const uint32_t now = count > 0xFF ? 0xFF : count;
        m_writer->instruction(opPopN, span.getStart(), span.getEnd());
        m_writer->u8(static_cast<uint8_t>(now));
        count -= now;
    } while (count > 0);
}

// Gives a loop the value it has as an expression. Callers count on each statement leaving exactly
// one value, which emitDiscarded pops when nobody wants it.
void FLEncoder::emitPushTrue(const FLParseTreeNode& span)
{
    m_writer->instruction(opPushBoolean, span.getStart(), span.getEnd());
    m_writer->u8(1);
}

// The way into every child. A missing child is an error reported at the parent, which spares most
// callers a null check; those for which a child is optional test it first. The guard limits
// recursion, so a tree nested too deeply fails with TooComplex and does not exhaust the call
// stack.
uint32_t FLEncoder::emit(const FLParseTreeNode* node, const FLParseTreeNode& parent)
{
    if (!node)
        return fail(FormulaError::EncodingFailed, parent);
    ParseTreeWalkGuard level(m_walk);
    if (!level.entered())
        return fail(FormulaError::TooComplex, *node);
    return emitNode(*node);
}

// For children reached through a node that is not emitted itself, such as NK_ThenElse. Without the
// extra level, such nodes would let a tree grow deeper than the guard's limit suggests.
uint32_t FLEncoder::emitGrandchild(const FLParseTreeNode* node, const FLParseTreeNode& parent)
{
    // The node between counts its level too.
    ParseTreeWalkGuard level(m_walk);
    if (!level.entered())
        return fail(FormulaError::TooComplex, parent);
    return emit(node, parent);
}

// Families of kinds are tested before the switch; what is left over goes to emitOperator, which
// rejects a kind that has no row in the opcode table. A new kind that is not a plain operator
// therefore needs a case here.
uint32_t FLEncoder::emitNode(const FLParseTreeNode& node)
{
    const uint32_t kind = node.getKind();
    if (IsConstantNodeKind(kind) || kind == NK_Field)
        return emitLeaf(node);
    if (isSpecialKind(kind))
        return emitSpecial(node);
    uint8_t flags = 0;
    bool lower = false;
    bool upper = false;
    if (RangeOperatorFlags(kind, flags, lower, upper))
        return emitRange(node, flags, lower, upper);
    switch (kind) {
    case NK_FunctionName:
        return Status::Ok;
    case NK_Variable:
    case NK_VariableValue:
        return emitWithVariable(opPushVariable, node, &node);
    case NK_OptionLoop: {
        int32_t limit = 0;
        // The limit is an operand of the instruction and is not computed at run time, so only a
        // whole-number constant is accepted.
        if (!ReadWholeNumberConstant(node.getFirst(), limit))
            return fail(FormulaError::EncodingFailed, node);
        m_writer->instruction(opSetLoopLimit, node.getStart(), node.getEnd());
        m_writer->u32(static_cast<uint32_t>(limit));
        return Status::Ok;
    }
    case NK_Sequence:
        return emitSequence(node);
    case NK_List:
        return emitList(node);
    case NK_Assign:
    case NK_AssignElement:
    case NK_ForInit:
    case NK_Redim:
    case NK_RedimPreserve:
        return emitStore(node);
    case NK_If:
        return emitIf(node);
    case NK_And:
    case NK_Or:
    case NK_Imp:
    case NK_Xor:
    case NK_Eqv:
        return emitLogical(node);
    case NK_WhileDo:
    case NK_WhileWend:
        return emitWhile(node);
    case NK_DoWhile:
        return emitDoWhile(node);
    case NK_For:
        return emitFor(node);
    case NK_ExitWhile:
    case NK_ExitFor:
    case NK_ExitFunction:
        return emitExit(node);
    case NK_FunctionDef:
        return emitFunctionDef(node);
    case NK_Call:
        return emitCall(node);
    case NK_Array:
    case NK_ToArray:
        return emitArray(node);
    // A unary plus changes nothing, so only its operand is written.
    case NK_UnaryPlus:
        return emit(node.getFirst(), node);
    case NK_Subscript:
    case NK_VariableSubscript:
        return emitSubscript(node);
    default:
        return emitOperator(node);
    }
}

// Writes a push instruction followed directly by the value. The number, order and width of the
// operands form the layout of that opcode, so they cannot be changed here without changing
// whatever reads the code.
uint32_t FLEncoder::emitLeaf(const FLParseTreeNode& node)
{
    FLCodeWriter& w = *m_writer;
    const auto start = [&](FLOpcode opcode) { w.instruction(opcode, node.getStart(), node.getEnd()); };
    switch (node.getKind()) {
    case NK_NumberConst:
    case NK_CurrencyConst:
        start(node.getKind() == NK_NumberConst ? opPushNumber : opPushCurrency);
        w.f64(node.getNumber());
        return Status::Ok;
    case NK_IntegerConst:
        start(opPushInteger);
        w.u32(node.getWord());
        return Status::Ok;
    case NK_BooleanConst:
        start(opPushBoolean);
        // Any nonzero value is stored as 1, so that true has a single encoding.
        w.u8(node.getBoolean() != 0 ? 1 : 0);
        return Status::Ok;
    case NK_DateConst:
    case NK_TimeConst:
        start(node.getKind() == NK_DateConst ? opPushDate : opPushTime);
        w.u32(node.getWord());
        return Status::Ok;
    case NK_DateTimeConst:
        start(opPushDateTime);
        w.u32(node.getWord(0));
        w.u32(node.getWord(1));
        return Status::Ok;
    case NK_StringConst:
        start(opPushString);
        w.text(node.getText());
        return Status::Ok;
    // Kinds with the same operand layout share a case and differ only in the opcode. Ranges are
    // written as both bounds followed by the bound byte.
    case NK_NumberRangeConst:
    case NK_CurrencyRangeConst:
        start(node.getKind() == NK_NumberRangeConst ? opPushNumberRange : opPushCurrencyRange);
        w.f64(node.getNumber(0));
        w.f64(node.getNumber(1));
        w.u8(node.getBoundByte());
        return Status::Ok;
    case NK_IntegerRangeConst:
    case NK_DateRangeConst:
    case NK_TimeRangeConst:
        start(node.getKind() == NK_IntegerRangeConst ? opPushIntegerRange
              : node.getKind() == NK_DateRangeConst  ? opPushDateRange
                                                     : opPushTimeRange);
        w.u32(node.getWord(0));
        w.u32(node.getWord(1));
        w.u8(node.getBoundByte());
        return Status::Ok;
    case NK_DateTimeRangeConst:
        start(opPushDateTimeRange);
        for (int word = 0; word < 4; ++word)
            w.u32(node.getWord(word));
        w.u8(node.getBoundByte());
        return Status::Ok;
    case NK_StringRangeConst:
        start(opPushStringRange);
        w.text(node.getLowText());
        w.text(node.getHighText());
        w.u8(node.getBoundByte());
        return Status::Ok;
    case NK_Field:
        // A field node without its field would put a null reference into the code, so it is
        // refused here.
        if (!node.getField())
            return fail(FormulaError::EncodingFailed, node);
        start(opPushField);
        w.ref(node.getField());
        return Status::Ok;
    default:
        return fail(FormulaError::EncodingFailed, node);
    }
}

// These instructions do not evaluate their argument; they carry a reference to the field or alert
// itself. An argument of the wrong kind leaves `reference` null and fails, for example a constant
// given to NK_IsNull.
uint32_t FLEncoder::emitSpecial(const FLParseTreeNode& node)
{
    bool alert = false;
    const FLOpcode opcode = specialOpcode(node.getKind(), alert);
    const FLParseTreeNode* argument = node.getSecond();
    const void* reference = nullptr;
    if (argument && alert && argument->getKind() == NK_AlertRef)
        reference = argument->getAlert();
    if (argument && !alert && argument->getKind() == NK_Field)
        reference = argument->getField();
    if (!reference)
        return fail(FormulaError::EncodingFailed, node);
    // The span is that of the argument and not of the whole call, so positions taken from this
    // instruction point at the field or alert.
    m_writer->instruction(opcode, argument->getStart(), argument->getEnd());
    m_writer->ref(reference);
    return Status::Ok;
}

// Follows the links in a loop, so a long formula does not use up a guard level per statement. For
// a; b; c, linked as (a, (b, c)), it writes a, opPop, b, opPop, c: only the last value remains and
// becomes the value of the sequence.
uint32_t FLEncoder::emitSequence(const FLParseTreeNode& node)
{
    const FLParseTreeNode* link = &node;
    while (link->getKind() == NK_Sequence) {
        if (const uint32_t status = emitDiscarded(link->getFirst(), *link))
            return status;
        if (!link->getSecond())
            return fail(FormulaError::EncodingFailed, *link);
        link = link->getSecond();
    }
    return emit(link, node);
}

// Walks like emitSequence but pops nothing, so the values stay on the stack in source order with
// the last one on top. Calls, array literals and the header of a `for` loop depend on this.
uint32_t FLEncoder::emitList(const FLParseTreeNode& node)
{
    const FLParseTreeNode* link = &node;
    while (link->getKind() == NK_List) {
        if (const uint32_t status = emit(link->getFirst(), *link))
            return status;
        if (!link->getSecond())
            return fail(FormulaError::EncodingFailed, *link);
        link = link->getSecond();
    }
    return emit(link, node);
}

uint32_t FLEncoder::emitDiscarded(const FLParseTreeNode* statement, const FLParseTreeNode& parent)
{
    // An empty statement has no value to remove, and pushing a variable just to pop it again would
    // have no effect, so neither produces code.
    if (!statement || statement->getKind() == NK_VariableValue)
        return Status::Ok;
    if (const uint32_t status = emit(statement, parent))
        return status;
    m_writer->instruction(opPop, parent.getStart(), parent.getEnd());
    return Status::Ok;
}

// The layout is condition, jump to else, then part, jump to end, else part. Exactly one part runs
// and leaves its value, so the result is one value either way. Both parts must be present in the
// tree, since a null one fails in emit.
uint32_t FLEncoder::emitIf(const FLParseTreeNode& node)
{
    const FLParseTreeNode* branches = node.getSecond();
    if (!branches || branches->getKind() != NK_ThenElse)
        return fail(FormulaError::EncodingFailed, node);
    if (const uint32_t status = emit(node.getFirst(), node))
        return status;
    const uint32_t toElse = emitForwardJump(opJumpIfFalse, node);
    if (const uint32_t status = emitGrandchild(branches->getFirst(), *branches))
        return status;
    const uint32_t toEnd = emitForwardJump(opJump, node);
    // Patched after the jump to the end has been written, so that a false condition lands behind
    // that jump, at the start of the else part.
    patchToHere(toElse);
    if (const uint32_t status = emitGrandchild(branches->getSecond(), *branches))
        return status;
    patchToHere(toEnd);
    return Status::Ok;
}

// And, Or and Imp evaluate the right operand only when the left one does not settle the result;
// Xor and Eqv need both. opJumpIfFalse takes the value it tests off the stack, so each path has to
// supply a result of its own.
uint32_t FLEncoder::emitLogical(const FLParseTreeNode& node)
{
    const uint32_t kind = node.getKind();
    if (const uint32_t status = emit(node.getFirst(), node))
        return status;
    if (kind == NK_Xor || kind == NK_Eqv) {
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
        if (kind == NK_Eqv) {
            m_writer->instruction(opEqualBoolean, node.getStart(), node.getEnd());
            return Status::Ok;
        }
        // The left value stays, negated when the right one is true.
        const uint32_t keep = emitForwardJump(opJumpIfFalse, node);
        // With true Xor true, the right value is true, no jump is taken and the left true becomes
        // false. With true Xor false, the jump skips this instruction and the left true remains.
        m_writer->instruction(opNot, node.getStart(), node.getEnd());
        patchToHere(keep);
        return Status::Ok;
    }
    const uint32_t whenFalse = emitForwardJump(opJumpIfFalse, node);
    if (kind == NK_Or) {
        // The left value was consumed by the test, so the true result has to be pushed again
        // before the right operand is skipped.
        emitPushTrue(node);
        const uint32_t toEnd = emitForwardJump(opJump, node);
        patchToHere(whenFalse);
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
        patchToHere(toEnd);
        return Status::Ok;
    }
    // And, and Imp: the right value decides when the left is true; a false
    // left gives false for And and true for Imp.
    if (const uint32_t status = emit(node.getSecond(), node))
        return status;
    const uint32_t toEnd = emitForwardJump(opJump, node);
    patchToHere(whenFalse);
    m_writer->instruction(opPushBoolean, node.getStart(), node.getEnd());
    m_writer->u8(kind == NK_Imp ? 1 : 0);
    patchToHere(toEnd);
    return Status::Ok;
}

// The test stands at the top and is repeated through a backward jump, so the body may run zero
// times. Only NK_WhileDo opens a context for exits; inside NK_WhileWend an NK_ExitWhile therefore
// belongs to the next enclosing loop that has one, and is an error if there is none.
uint32_t FLEncoder::emitWhile(const FLParseTreeNode& node)
{
    const bool exitAllowed = node.getKind() == NK_WhileDo;
    const uint32_t test = here();
    if (const uint32_t status = emit(node.getFirst(), node))
        return status;
    const uint32_t toEnd = emitForwardJump(opLoopJumpIfFalse, node);
    if (exitAllowed)
        m_loopContexts.emplace_back();
    if (const uint32_t status = emitDiscarded(node.getSecond(), node))
        return status;
    // The body's value has been popped by now, so the stack is as high as at the first test and
    // does not grow with each pass.
    emitJumpTo(opJumpAlso, node, test);
    patchToHere(toEnd);
    if (exitAllowed) {
        // Nothing has been written since toEnd was patched, so exits and a false condition arrive
        // at the same place and both get the value pushed below.
        const LoopContext context = std::move(m_loopContexts.back());
        m_loopContexts.pop_back();
        patchAllToHere(context.exits);
    }
    emitPushTrue(node);
    return Status::Ok;
}

// The body comes before the test and so runs at least once. The context is closed before the
// condition is encoded, so only exits in the body belong to this loop.
uint32_t FLEncoder::emitDoWhile(const FLParseTreeNode& node)
{
    m_loopContexts.emplace_back();
    const uint32_t body = here();
    if (const uint32_t status = emitDiscarded(node.getFirst(), node))
        return status;
    const LoopContext context = std::move(m_loopContexts.back());
    m_loopContexts.pop_back();
    if (const uint32_t status = emit(node.getSecond(), node))
        return status;
    // The body repeats while the condition holds.
    m_writer->instruction(opNot, node.getStart(), node.getEnd());
    // This instruction jumps on false, which is why the condition was negated: a true condition
    // becomes false and leads back to the body, a false one falls through to the end.
    emitJumpTo(opLoopJumpIfFalse, node, body);
    patchAllToHere(context.exits);
    emitPushTrue(node);
    return Status::Ok;
}

// The three header values stay on the stack for the whole loop, under anything the body pushes.
// Each way out has to remove them: the normal end and NK_ExitFor share the pop at the end, while
// NK_ExitWhile and NK_ExitFunction pop them before they jump.
uint32_t FLEncoder::emitFor(const FLParseTreeNode& node)
{
    FLParseTreeNode* header[3] = {};
    if (!SplitList(node.getFirst(), header) || !header[0] || header[0]->getKind() != NK_ForInit || !header[1] ||
        !header[2])
        return fail(FormulaError::EncodingFailed, node);
    // The node that the header assigns to; opForStep needs the same variable again to advance it.
    const FLParseTreeNode* variable = header[0]->getFirst();
    const bool insideLoop = !m_loopContexts.empty();
    // The innermost outer loop counts the `for` loops open inside it, so that leaving it can pop
    // their values. m_forDepth counts all open ones instead, which is the number that leaving a
    // function needs.
    if (insideLoop)
        ++m_loopContexts.back().forLoops;
    ++m_forDepth;
    // The start (stored in the variable and kept), the end and the step.
    if (const uint32_t status = emit(node.getFirst(), node))
        return status;
    const uint32_t test = here();
    // Tested before the first pass, so a range that is empty from the start skips the body.
    const uint32_t toEnd = emitForwardJump(opForTest, node);
    m_forContexts.emplace_back();
    if (const uint32_t status = emitDiscarded(node.getSecond(), node))
        return status;
    if (const uint32_t status = emitWithVariable(opForStep, node, variable))
        return status;
    emitJumpTo(opJumpAlso, node, test);
    patchToHere(toEnd);
    const ForContext context = std::move(m_forContexts.back());
    m_forContexts.pop_back();
    patchAllToHere(context.exits);
    // Stands after the patched exits, so the values are popped once for a finished loop and for
    // one left early.
    emitPopN(ValuesPerForLoop, node);
    emitPushTrue(node);
    --m_forDepth;
    // Inner loops remove their own contexts, so the last entry is again the one that was counted
    // up above.
    if (insideLoop)
        --m_loopContexts.back().forLoops;
    return Status::Ok;
}

// Each exit first brings the stack to the height its target expects and then jumps through a word
// that is patched when the loop or function ends.
uint32_t FLEncoder::emitExit(const FLParseTreeNode& node)
{
    switch (node.getKind()) {
    case NK_ExitWhile: {
        if (m_loopContexts.empty()) {
            // Both syntaxes share the node kind, so the formula's syntax decides which message the
            // user sees. Without a formula, the one for `while` is used.
            const bool basic = m_formula && m_formula->getSyntax() == EncoderBasicSyntax;
            return fail(basic ? FormulaError::ExitDoOutsideLoop : FormulaError::ExitWhileOutsideLoop, node);
        }
        // With two `for` loops open inside the loop being left, this pops 3 * 2 = 6 values. `for`
        // loops that enclose it are not counted and keep theirs.
        emitPopN(ValuesPerForLoop * m_loopContexts.back().forLoops, node);
        const uint32_t exit = emitForwardJump(opJumpAlso, node);
        m_loopContexts.back().exits.push_back(exit);
        return Status::Ok;
    }
    case NK_ExitFor: {
        if (m_forContexts.empty())
            return fail(FormulaError::ExitForOutsideLoop, node);
        // The loop's own pop of its three values follows its exit point.
        const uint32_t exit = emitForwardJump(opJumpAlso, node);
        m_forContexts.back().exits.push_back(exit);
        return Status::Ok;
    }
    default: {
        // Only a custom function's body can be left; elsewhere the jump
        // would have no target.
        if (m_functionDepth == 0)
            return fail(FormulaError::EncodingFailed, node);
        emitPopN(ValuesPerForLoop * m_forDepth, node);
        // Leaving early skips the rest of the body, so a value is pushed here in place of the one
        // the body would have left.
        emitPushTrue(node);
        const uint32_t exit = emitForwardJump(opJumpAlso, node);
        m_functionExits.push_back(exit);
        return Status::Ok;
    }
    }
}

// Writes the defaults of optional parameters, then opBindParameters with the variables, then the
// body. The exits in the body are patched to the position just behind it.
uint32_t FLEncoder::emitFunctionDef(const FLParseTreeNode& node)
{
    const std::vector<FLParseTreeNode*> parameters = ListItems(node.getFirst());
    if (parameters.size() > MaxEncodedCount)
        return fail(FormulaError::TooComplex, node);
    std::vector<const FLParseTreeNode*> variables;
    uint32_t defaults = 0;
    for (const FLParseTreeNode* parameter : parameters) {
        if (!parameter)
            return fail(FormulaError::EncodingFailed, node);
        if (parameter->getKind() == NK_OptionalParam) {
            // The default values are evaluated in the order of the parameters, before
            // opBindParameters, so they lie on the stack when it runs.
            if (const uint32_t status = emitGrandchild(parameter->getSecond(), *parameter))
                return status;
            ++defaults;
            parameter = parameter->getFirst();
        }
        if (!parameter || parameter->getKind() != NK_Variable)
            return fail(FormulaError::EncodingFailed, node);
        // Holds the variable itself, for an optional parameter the one inside the NK_OptionalParam
        // node. `defaults` can therefore not exceed the size of this list, and the one check above
        // covers both 16-bit casts.
        variables.push_back(parameter);
    }
    std::vector<const void*> references(variables.size());
    for (size_t i = 0; i < variables.size(); ++i) {
        if (const uint32_t status = findVariable(variables[i], *variables[i], references[i]))
            return status;
    }
    m_writer->instruction(opBindParameters, node.getStart(), node.getEnd());
    m_writer->u16(static_cast<uint16_t>(variables.size()));
    m_writer->u16(static_cast<uint16_t>(defaults));
    // The references are written last parameter first: a, b, c gives c, b, a. Whatever reads
    // opBindParameters relies on this order.
    for (size_t i = references.size(); i-- > 0;)
        m_writer->ref(references[i]);
    if (node.getSecond()) {
        ++m_functionDepth;
        const uint32_t status = emit(node.getSecond(), node);
        --m_functionDepth;
        if (status)
            return status;
    }
    patchAllToHere(m_functionExits);
    // Emptied so that a later function does not patch these jumps a second time.
    m_functionExits.clear();
    return Status::Ok;
}

// Operands go on the stack first and the variable travels as a reference in the instruction, so
// its old value is not pushed. emitFor relies on the stored value also staying on the stack as the
// first of its three.
uint32_t FLEncoder::emitStore(const FLParseTreeNode& node)
{
    switch (node.getKind()) {
    case NK_Assign:
    case NK_ForInit: {
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
        return emitWithVariable(opStoreVariable, node, node.getFirst());
    }
    case NK_AssignElement: {
        const FLParseTreeNode* element = node.getFirst();
        if (!element || element->getKind() != NK_List)
            return fail(FormulaError::EncodingFailed, node);
        // The target is a list of variable and index. The index goes below the new value on the
        // stack, so the two steps must keep this order.
        if (const uint32_t status = emitGrandchild(element->getSecond(), *element))
            return status;
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
        return emitWithVariable(opStoreArrayElement, node, element->getFirst());
    }
    default: {
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
        return emitWithVariable(node.getKind() == NK_Redim ? opRedim : opRedimPreserve, node, node.getFirst());
    }
    }
}

// The arguments are on the stack when opCall runs, and the instruction tells how many there are.
// The count comes from the same list that is emitted, so the two agree.
uint32_t FLEncoder::emitCall(const FLParseTreeNode& node)
{
    const FLParseTreeNode* name = node.getFirst();
    if (!name || name->getKind() != NK_FunctionName || name->getFunctionId() > MaxEncodedCount)
        return fail(FormulaError::EncodingFailed, node);
    const uint32_t count = CountListItems(node.getSecond());
    if (count > MaxEncodedCount)
        return fail(FormulaError::TooComplex, node);
    if (node.getSecond()) {
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
    }
    m_writer->instruction(opCall, node.getStart(), node.getEnd());
    m_writer->u16(static_cast<uint16_t>(name->getFunctionId()));
    m_writer->u16(static_cast<uint16_t>(count));
    m_writer->u8(static_cast<uint8_t>(name->getUserFunctionIndex() & 0xFF));
    m_writer->ref(name->getCustomFunction());
    return Status::Ok;
}

// Builds an array from the values on top of the stack. A literal contributes all its items, while
// NK_ToArray wraps a single value and so has a count of 1.
uint32_t FLEncoder::emitArray(const FLParseTreeNode& node)
{
    const bool literal = node.getKind() == NK_Array;
    const uint32_t count = literal ? CountListItems(node.getFirst()) : 1;
    if (count > MaxEncodedCount)
        return fail(FormulaError::TooComplex, node);
    if (!IsArrayValueType(node.getValueType()))
        return fail(FormulaError::EncodingFailed, node);
    // A literal may be empty and then emits no items; NK_ToArray without a child goes on to emit
    // and fails there.
    if (!literal || node.getFirst()) {
        if (const uint32_t status = emit(node.getFirst(), node))
            return status;
    }
    m_writer->instruction(opMakeArray, node.getStart(), node.getEnd());
    m_writer->u16(static_cast<uint16_t>(node.getValueType()));
    m_writer->u16(static_cast<uint16_t>(count));
    return Status::Ok;
}

// Leaves one or two bounds on the stack, and `flags` tells which. NK_UpFrom, for example, writes
// its one bound and then opMakeRange with 7.
uint32_t FLEncoder::emitRange(const FLParseTreeNode& node, uint8_t flags, bool lower, bool upper)
{
    // A one-sided operator holds its bound as its first child.
    if (const uint32_t status = emit(node.getFirst(), node))
        return status;
    if (lower && upper) {
        if (const uint32_t status = emit(node.getSecond(), node))
            return status;
    }
    m_writer->instruction(opMakeRange, node.getStart(), node.getEnd());
    m_writer->u8(flags);
    return Status::Ok;
}

// A subscripted variable is named by reference and only the index is pushed; any other expression
// is pushed first and the index after it. The opcode is chosen before anything is written, so
// unsupported types fail without emitting an operand.
uint32_t FLEncoder::emitSubscript(const FLParseTreeNode& node)
{
    const bool variable = node.getKind() == NK_VariableSubscript;
    const FLParseTreeNode* subscripted = node.getFirst();
    const FLParseTreeNode* index = node.getSecond();
    FLOpcode opcode = opEnd;
    if (!subscripted || !index ||
        !SelectSubscriptOpcode(variable, subscripted->getValueType(), index->getValueType(), opcode))
        return fail(FormulaError::EncodingFailed, node);
    if (variable) {
        if (const uint32_t status = emit(index, node))
            return status;
        return emitWithVariable(opcode, node, subscripted);
    }
    if (const uint32_t status = emit(subscripted, node))
        return status;
    if (const uint32_t status = emit(index, node))
        return status;
    m_writer->instruction(opcode, node.getStart(), node.getEnd());
    return Status::Ok;
}

uint32_t FLEncoder::emitOperator(const FLParseTreeNode& node)
{
    // A chain of operators down the first operands (1 + 1 + ... + 1, or
    // - - x) is followed by a loop: the innermost first operand first, then
    // on the way back up each operator's second operand and the operator.
    std::vector<const FLParseTreeNode*> chain{&node};
    // For 1 + 2 + 3 the chain holds the outer operator, then the inner one. The code becomes 1, 2,
    // add, 3, add, as recursion would have written it, but without one nested call per operator.
    while (chain.back()->getFirst() && isChainedOperator(chain.back()->getFirst()->getKind()))
        chain.push_back(chain.back()->getFirst());
    // The loop replaces recursion but not the depth limit: the links are charged to the guard all
    // at once. They are given back one at a time on the way up, so that each second operand is
    // measured at its own depth in the tree.
    ParseTreeWalkGuard levels(m_walk, static_cast<uint32_t>(chain.size() - 1));
    if (!levels.entered())
        return fail(FormulaError::TooComplex, *chain.back());
    if (const uint32_t status = emit(chain.back()->getFirst(), *chain.back()))
        return status;
    for (auto link = chain.rbegin(); link != chain.rend(); ++link, levels.leaveOne()) {
        const FLParseTreeNode& part = **link;
        const bool unary = isUnaryOperatorKind(part.getKind());
        const FLParseTreeNode* left = part.getFirst();
        const FLParseTreeNode* right = part.getSecond();
        FLOpcode opcode = opEnd;
        // The opcode follows from the types stored in the operand nodes, so a pair without an
        // instruction is reported before the second operand is written.
        if (!left || (!unary && !right) ||
            !SelectOperatorOpcode(part.getKind(), left->getValueType(),
                                  unary ? FLType::None : right->getValueType(), opcode))
            return fail(FormulaError::EncodingFailed, part);
        if (!unary) {
            if (const uint32_t status = emit(right, part))
                return status;
        }
        m_writer->instruction(opcode, part.getStart(), part.getEnd());
    }
    return Status::Ok;
}

// The variable is looked up before the instruction is written, so a failed lookup leaves no
// instruction without its operand.
uint32_t FLEncoder::emitWithVariable(uint8_t opcode, const FLParseTreeNode& span, const FLParseTreeNode* variable)
{
    const void* reference = nullptr;
    if (const uint32_t status = findVariable(variable, span, reference))
        return status;
    m_writer->instruction(static_cast<FLOpcode>(opcode), span.getStart(), span.getEnd());
    m_writer->ref(reference);
    return Status::Ok;
}

// `node` is what to look up and `at` is where to report a failure; `at` must exist, while a
// variable that cannot be found gives EncodingFailed.
uint32_t FLEncoder::findVariable(const FLParseTreeNode* node, const FLParseTreeNode& at, const void*& variable)
{
    variable = FindTreeVariable(m_environment, m_formula, node);
    return variable ? Status::Ok : fail(FormulaError::EncodingFailed, at);
}
