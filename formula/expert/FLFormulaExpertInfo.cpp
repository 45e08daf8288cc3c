/*
 * Turns a formula that is one custom-function call into a function with a binding for each
 * argument, and writes that model back as call text. BuildFormulaExpertInfo finds the call in the
 * parse tree, simplifies its arguments in place, checks them all and only then creates bindings. A
 * formula of another shape is not an error: it gives status 0 and no info. The value makers below
 * work from tree nodes or from text, and they report failure, including lack of memory, as an
 * empty pointer.
 */
#include "formula/expert/FLFormulaExpertInfo.h"

#include "formula/expert/FormulaExpertRangeValue.h"
#include "formula/simplifier/FLSimplifier.h"
#include "formula/tree/ParseTreeConstants.h"
#include "formula/tree/ParseTreeLists.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(FLFormulaExpertInfo, CSObject)

namespace {

constexpr uint32_t ExpertBasicSyntax = 1;
constexpr uint32_t ExpertCustomFunctionId = 345;
constexpr uint32_t ExpertMakeArrayId = 85;

// The Basic result variable.
const char16_t* const ResultVariable = u"formula";

// Looks through one NK_VariableValue wrapper, so it matches both the assigned variable and a read
// of its value. The name is compared without regard to case; a null node gives false.
bool isResultVariable(const FLParseTreeNode* node)
{
    if (node && node->getKind() == NK_VariableValue)
        node = node->getFirst();
    return node && node->getKind() == NK_Variable && node->getText().CompareNoCase(ResultVariable) == 0;
}

// The call of a formula's tree: the tree itself, or in the Basic syntax
// the value of sequence(formula = call, formula).
FLParseTreeNode* expertCall(FLParseTreeNode* tree, uint32_t syntax)
{
    // Other syntaxes have no wrapper around the call. The tree may be null here, and the caller
    // tests for that.
    if (syntax != ExpertBasicSyntax)
        return tree;
    if (!tree || tree->getKind() != NK_Sequence)
        return nullptr;
    FLParseTreeNode* assign = tree->getFirst();
    // The assigned variable must be local, and the sequence must end by reading the result
    // variable. A sequence that goes on with anything else is refused, since the call text could
    // not reproduce it.
    if (!assign || assign->getKind() != NK_Assign || !isResultVariable(assign->getFirst())
        || assign->getFirst()->getScope() != FLScope::Local || !isResultVariable(tree->getSecond()))
        return nullptr;
    return assign->getSecond();
}

// Needs a call that is not null, which BuildFormulaExpertInfo checks first. A true result also
// guarantees a function name node with a custom function, which the FLFormulaExpertInfo
// constructor uses without a test of its own.
bool isCustomFunctionCall(const FLParseTreeNode* call)
{
    const FLParseTreeNode* name = call ? call->getFirst() : nullptr;
    return call->getKind() == NK_Call && name && name->getKind() == NK_FunctionName
        && name->getFunctionId() == ExpertCustomFunctionId && name->getCustomFunction();
}

// Relies on the order of the node kinds: whatever lies between NK_ToRange and
// NK_ToDateTimeRangeArray counts as a conversion, so a new kind must not be put among them unless
// it is one.
bool isTypeConversion(uint32_t kind)
{
    return kind == NK_ToCurrency || (kind >= NK_ToRange && kind <= NK_ToDateTimeRangeArray);
}

// The argument as it stands under the compiler's type conversions.
const FLParseTreeNode* throughConversions(const FLParseTreeNode* node)
{
    // Conversions can be nested, so they are peeled in a loop. One without a child is returned
    // itself.
    while (node && isTypeConversion(node->getKind()) && node->getFirst())
        node = node->getFirst();
    return node;
}

// Looks through conversions just as MakeFormulaExpertBindingFromNode does, so both judge the same
// node. Keep the two in step: an argument accepted here that later yields no binding is reported
// as a lack of memory.
bool isExpertArgument(const FLParseTreeNode* node)
{
    node = throughConversions(node);
    if (!node)
        return false;
    if (node->getKind() == NK_Field)
        return node->getField() != nullptr;
    // An array literal without elements is refused, even though nothing in it is variable.
    if (node->getKind() == NK_Array)
        return node->getFirst() && IsConstantOrConstantArray(node);
    return IsConstantNode(node);
}

// Runs `visit` on the slot of every argument in the call's list, in order.
template <typename Visit> uint32_t forEachArgumentSlot(FLParseTreeNode& call, Visit visit)
{
    // A list cell holds an argument first and then either the next cell or the last argument. For
    // f(a, b, c) the call's second child is List(a, List(b, c)): the loop visits a and b, and the
    // code after it visits c. A single argument hangs directly on the call and skips the loop.
    FLParseTreeNode* owner = &call;
    while (owner->getSecond() && owner->getSecond()->getKind() == NK_List) {
        FLParseTreeNode* cell = owner->getSecond();
        // The argument is taken out so that `visit` may replace it. It is put back before the
        // status is tested, so the tree stays whole when a visit fails.
        FLNodePtr item = cell->takeFirst();
        const uint32_t status = item ? visit(item) : 0;
        cell->setFirst(std::move(item));
        if (status)
            return status;
        owner = cell;
    }
    // Nothing is left to visit: the call has no arguments, or the last cell has no second child.
    if (!owner->getSecond())
        return 0;
    FLNodePtr last = owner->takeSecond();
    const uint32_t status = visit(last);
    owner->setSecond(std::move(last));
    return status;
}

// Takes the result of a nothrow new; a failed allocation stays null and reaches the caller as an
// empty pointer.
template <typename Value> std::unique_ptr<FormulaExpertValue> made(Value* value)
{
    return std::unique_ptr<FormulaExpertValue>(value);
}

// A scalar constant of `kind` read from the node's value words.
std::unique_ptr<FormulaExpertValue> scalarOf(const FLParseTreeNode& node)
{
    switch (node.getKind()) {
    case NK_NumberConst:
        return made(new (std::nothrow) FormulaExpertNumberValue(node.getNumber()));
    case NK_IntegerConst:
        // Number values count in hundredths, so the integer constant 5 becomes 500.0.
        return made(new (std::nothrow)
                FormulaExpertNumberValue(static_cast<int32_t>(node.getWord()) * 100.0));
    case NK_CurrencyConst:
        return made(new (std::nothrow) FormulaExpertCurrencyValue(node.getNumber()));
    case NK_BooleanConst:
        return made(new (std::nothrow) FormulaExpertBooleanValue(node.getBoolean()));
    case NK_DateConst:
        return made(new (std::nothrow) FormulaExpertDateValue(static_cast<int32_t>(node.getWord())));
    case NK_TimeConst:
        return made(new (std::nothrow) FormulaExpertTimeValue(static_cast<int32_t>(node.getWord())));
    // Word 0 is the date and word 1 the time.
    case NK_DateTimeConst:
        return made(new (std::nothrow) FormulaExpertDateTimeValue(static_cast<int32_t>(node.getWord(0)),
            static_cast<int32_t>(node.getWord(1))));
    case NK_StringConst:
        return made(new (std::nothrow) FormulaExpertStringValue(node.getText()));
    default:
        return nullptr;
    }
}

// The two bounds of a range constant as values of its element type.
bool rangeBounds(const FLParseTreeNode& node, std::unique_ptr<FormulaExpertValue>& lower,
    std::unique_ptr<FormulaExpertValue>& upper)
{
    // Both bounds are built even if the node's bound byte marks one as open; the
    // FormulaExpertRangeValue constructor drops that one.
    auto word = [&](int index) { return static_cast<int32_t>(node.getWord(index)); };
    switch (node.getKind()) {
    case NK_NumberRangeConst:
        lower = made(new (std::nothrow) FormulaExpertNumberValue(node.getNumber(0)));
        upper = made(new (std::nothrow) FormulaExpertNumberValue(node.getNumber(1)));
        break;
    case NK_CurrencyRangeConst:
        lower = made(new (std::nothrow) FormulaExpertCurrencyValue(node.getNumber(0)));
        upper = made(new (std::nothrow) FormulaExpertCurrencyValue(node.getNumber(1)));
        break;
    case NK_IntegerRangeConst:
        // Scaled to hundredths as in scalarOf: the range 3 to 7 gets the bounds 300.0 and 700.0.
        lower = made(new (std::nothrow) FormulaExpertNumberValue(word(0) * 100.0));
        upper = made(new (std::nothrow) FormulaExpertNumberValue(word(1) * 100.0));
        break;
    case NK_DateRangeConst:
        lower = made(new (std::nothrow) FormulaExpertDateValue(word(0)));
        upper = made(new (std::nothrow) FormulaExpertDateValue(word(1)));
        break;
    case NK_TimeRangeConst:
        lower = made(new (std::nothrow) FormulaExpertTimeValue(word(0)));
        upper = made(new (std::nothrow) FormulaExpertTimeValue(word(1)));
        break;
    case NK_DateTimeRangeConst:
        // Four words: date and time of the lower bound, then date and time of the upper bound.
        lower = made(new (std::nothrow) FormulaExpertDateTimeValue(word(0), word(1)));
        upper = made(new (std::nothrow) FormulaExpertDateTimeValue(word(2), word(3)));
        break;
    case NK_StringRangeConst:
        lower = made(new (std::nothrow) FormulaExpertStringValue(node.getLowText()));
        upper = made(new (std::nothrow) FormulaExpertStringValue(node.getHighText()));
        break;
    default:
        return false;
    }
    return lower && upper;
}

// Serves array literals and array-making calls, which keep their element list in different
// children; `node` supplies only the value type.
std::unique_ptr<FormulaExpertValue> arrayOf(const FLParseTreeNode& node, FLParseTreeNode* list)
{
    std::unique_ptr<FormulaExpertArrayValue> array(
        new (std::nothrow) FormulaExpertArrayValue(ArrayElementValueType(node.getValueType())));
    if (!array)
        return nullptr;
    for (FLParseTreeNode* item : ListItems(list)) {
        // Goes back through the general maker, so elements may be ranges too. One element that
        // gives no value fails the whole array. append takes ownership even when it fails, hence
        // the release before the call.
        std::unique_ptr<FormulaExpertValue> element = MakeFormulaExpertValueFromNode(item);
        if (!element || !array->append(element.release()))
            return nullptr;
    }
    return array;
}

// The field value types an entered value may have.
bool isEnteredValueType(int32_t fieldType)
{
    // MakeFormulaExpertValueFromText depends on this list: its default case stands for DateTime,
    // so a type added here needs a case of its own there.
    switch (fieldType) {
    case ExpertFieldType::Number:
    case ExpertFieldType::Currency:
    case ExpertFieldType::Boolean:
    case ExpertFieldType::Date:
    case ExpertFieldType::Time:
    case ExpertFieldType::String:
    case ExpertFieldType::DateTime:
        return true;
    default:
        return false;
    }
}

} // namespace

FLFormulaExpertInfo::FLFormulaExpertInfo(RDFieldDefinitionInterface* function) : m_function(function)
{
    m_function->addHold();
}

FLFormulaExpertInfo::~FLFormulaExpertInfo()
{
    // Frees the bindings, and with them their holds on fields, before the function is let go.
    m_bindings.deleteAll();
    m_function->releaseHold();
}

void FLFormulaExpertInfo::buildCallText(CString& text, uint32_t syntax) const
{
    // With the bindings A and B, a function f gives "f (A, B)", or "formula = f (A, B)" in the
    // Basic syntax.
    text = syntax == ExpertBasicSyntax ? u"formula = " : u"";
    text += m_function->getName() + u" (";
    for (int32_t i = 0; i < m_bindings.getSize(); ++i) {
        if (i > 0)
            text += u", ";
        // The comma is already written, so an empty place between A and B gives "f (A, , B)" and
        // later arguments keep their position.
        if (const FormulaExpertBinding* binding = m_bindings.binding(i)) {
            CString argument;
            binding->getFormulaText(argument, syntax);
            text += argument;
        }
    }
    text += u")\r\n";
}

uint32_t BuildFormulaExpertInfo(RDFieldDefinitionInterface* formula, uint32_t syntax, FLNodePtr& tree,
    FLSimplifier& simplifier, std::unique_ptr<FLFormulaExpertInfo>& info)
{
    // Cleared first, so that no early return leaves an old model behind.
    info.reset();
    FLParseTreeNode* call = expertCall(tree.get(), syntax);
    if (!call || !isCustomFunctionCall(call))
        return 0;
    FLSimplifyFlags flags;
    // If folded, a parameter or a time-dependent call would turn into a constant and be bound as a
    // fixed value instead of what the formula refers to.
    flags.noParameterFolding = true;
    flags.foldTimeDependent = false;
    // Runs before the check so that an argument that folds to a constant can pass it. The
    // simplified arguments stay in the tree even if the formula is then refused.
    if (const uint32_t status = forEachArgumentSlot(
            *call, [&](FLNodePtr& argument) { return simplifier.simplify(formula, flags, argument); }))
        return status;
    bool expert = true;
    (void)forEachArgumentSlot(*call, [&](FLNodePtr& argument) {
        // Once one argument fails, the rest are walked but no longer examined.
        expert = expert && isExpertArgument(argument.get());
        return 0u;
    });
    if (!expert)
        return 0;
    std::unique_ptr<FLFormulaExpertInfo> made(
        new (std::nothrow) FLFormulaExpertInfo(call->getFirst()->getCustomFunction()));
    if (!made)
        return ReportError(Status::MemoryFull);
    const uint32_t status = forEachArgumentSlot(*call, [&](FLNodePtr& argument) {
        std::unique_ptr<FormulaExpertBinding> binding = MakeFormulaExpertBindingFromNode(argument.get());
        // The binding is released only after the array has accepted it; until then the smart
        // pointer deletes it on failure. The arguments have passed isExpertArgument, so a missing
        // binding is taken as a lack of memory.
        if (!binding || !made->getBindings().add(binding.get()))
            return ReportError(Status::MemoryFull);
        (void)binding.release();
        return 0u;
    });
    // Leaving here destroys the partial model with the bindings added so far, and `info` stays
    // empty.
    if (status)
        return status;
    info = std::move(made);
    return 0;
}

std::unique_ptr<FormulaExpertValue> MakeFormulaExpertValueFromNode(const FLParseTreeNode* node)
{
    if (!node)
        return nullptr;
    if (node->getKind() == NK_Array)
        return arrayOf(*node, node->getFirst());
    if (node->getKind() == NK_Call) {
        const FLParseTreeNode* name = node->getFirst();
        // The array-making function is the only call that gives a value; its elements are the
        // call's arguments, in the second child.
        if (!name || name->getKind() != NK_FunctionName || name->getFunctionId() != ExpertMakeArrayId)
            return nullptr;
        return arrayOf(*node, node->getSecond());
    }
    // Also relies on the order of node kinds; rangeBounds refuses a kind in this span that it does
    // not know.
    if (node->getKind() >= NK_NumberRangeConst && node->getKind() <= NK_StringRangeConst) {
        std::unique_ptr<FormulaExpertValue> lower;
        std::unique_ptr<FormulaExpertValue> upper;
        if (!rangeBounds(*node, lower, upper))
            return nullptr;
        return made(new (std::nothrow)
                FormulaExpertRangeValue(std::move(lower), std::move(upper), node->getBoundByte()));
    }
    return scalarOf(*node);
}

std::unique_ptr<FormulaExpertBinding> MakeFormulaExpertBindingFromNode(const FLParseTreeNode* node)
{
    node = throughConversions(node);
    if (!node)
        return nullptr;
    if (node->getKind() == NK_Field)
        return std::unique_ptr<FormulaExpertBinding>(
            node->getField() ? new (std::nothrow) FormulaExpertFieldBinding(node->getField()) : nullptr);
    // Ranges and arrays come through here as well as scalars, and become one entered value.
    std::unique_ptr<FormulaExpertValue> value = MakeFormulaExpertValueFromNode(node);
    if (!value)
        return nullptr;
    return std::unique_ptr<FormulaExpertBinding>(new (std::nothrow) FormulaExpertEnteredValueBinding(std::move(value)));
}

std::unique_ptr<FormulaExpertValue> MakeFormulaExpertValueFromText(const CString& text, int32_t fieldType)
{
    if (!isEnteredValueType(fieldType))
        return nullptr;
    FormulaExpertScalar value;
    if (!GetFormulaExpertValueTexts().parseValueText(fieldType, text, value))
        return nullptr;
    switch (fieldType) {
    // Numbers and currency amounts are both passed on in hundredths: 12.5 is 1250.
    case ExpertFieldType::Number:
        return made(new (std::nothrow) FormulaExpertNumberValue(value.hundredths));
    case ExpertFieldType::Currency:
        return made(new (std::nothrow) FormulaExpertCurrencyValue(value.hundredths));
    case ExpertFieldType::Boolean:
        return made(new (std::nothrow) FormulaExpertBooleanValue(value.boolean));
    case ExpertFieldType::Date:
        return made(new (std::nothrow) FormulaExpertDateValue(value.date));
    case ExpertFieldType::Time:
        return made(new (std::nothrow) FormulaExpertTimeValue(value.time));
    case ExpertFieldType::String:
        return made(new (std::nothrow) FormulaExpertStringValue(value.text));
    default:
        return made(new (std::nothrow) FormulaExpertDateTimeValue(value.date, value.time));
    }
}

std::unique_ptr<FormulaExpertValue> MakeFormulaExpertValueFromFormulaType(const CString& text, FLValueType type)
{
    int32_t fieldType = 0;
    // Fails for a formula type that has no field value type.
    if (!FormulaValueTypeToFieldValueType(type, fieldType))
        return nullptr;
    return MakeFormulaExpertValueFromText(text, fieldType);
}

std::unique_ptr<FormulaExpertValue> ParseFormulaExpertLiteral(const CString& text, FLValueType type)
{
    if (type != FLType::String)
        return MakeFormulaExpertValueFromFormulaType(text, type);
    // The first and last characters are dropped without a look at them, so the text must still
    // have its quotes. Fewer than two characters give an empty string.
    CString inner = text.GetLength() >= 2 ? text.Mid(1, text.GetLength() - 2) : CString();
    CString unquoted;
    for (int32_t i = 0; i < inner.GetLength(); ++i) {
        unquoted += inner[i];
        // Skips the second quote of a pair: a""b becomes a"b, while a lone quote is kept.
        if (inner[i] == u'"' && i + 1 < inner.GetLength() && inner[i + 1] == u'"')
            ++i;
    }
    return MakeFormulaExpertValueFromFormulaType(unquoted, type);
}

CString GetCurrencyFormulaTextWithoutSign(const FormulaExpertValue& value)
{
    CString text;
    value.getFormulaText(text, 0);
    // The empty test guards the removal of the first character; other value types keep their full
    // text.
    if (value.getValueType() == FLType::Currency && !text.IsEmpty())
        return text.Mid(1);
    return text;
}
