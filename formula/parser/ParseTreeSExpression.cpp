/*
 * Writes a parse tree as text by recursive descent, appending to one string that is passed down
 * the calls. appendNode handles the inner nodes, taking their names from a table, and hands leaves
 * to appendLeaf, which chooses the notation by node kind. One ParseTreeWalk travels with the
 * recursion, so that the guard on each level measures depth from the root, and a branch that goes
 * too deep is cut short instead of failing the whole text.
 */
#include "formula/parser/ParseTreeSExpression.h"

#include "formula/tree/ParseTreeWalkGuard.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <cstdio>
#include <string>

namespace {

struct KindName {
    uint32_t kind;
    const char16_t* name;
};

// Searched from the top by NodeKindSExpressionName, so the first row for a kind wins, and a kind
// without a row shows as "?". In the range names an underscore stands on the side whose bound is
// excluded: "_to" leaves out the low end, "to_" the high end.
constexpr KindName SExpressionKindNames[] = {
    {NK_OptionLoop, u"option-loop"}, {NK_FunctionDef, u"function"}, {NK_OptionalParam, u"optional"},
    {NK_Assign, u"assign"},         {NK_Sequence, u"seq"},          {NK_List, u"list"},
    {NK_Percent, u"%"},             {NK_Not, u"not"},               {NK_Multiply, u"*"},
    {NK_Divide, u"/"},              {NK_Power, u"^"},               {NK_IntDivide, u"\\"},
    {NK_Mod, u"mod"},               {NK_Concat, u"&"},              {NK_Add, u"+"},
    {NK_Subtract, u"-"},            {NK_ToCurrency, u"$"},          {NK_RangeTo, u"to"},
    {NK_RangeTo_ExclLow, u"_to"},   {NK_RangeTo_ExclHigh, u"to_"},  {NK_RangeTo_ExclBoth, u"_to_"},
    {NK_UpTo, u"upTo"},             {NK_UpTo_Excl, u"upTo_"},       {NK_UpFrom, u"upFrom"},
    {NK_UpFrom_Excl, u"upFrom_"},   {NK_In, u"in"},                 {NK_Less, u"<"},
    {NK_Greater, u">"},             {NK_Equal, u"="},               {NK_And, u"and"},
    {NK_Or, u"or"},                 {NK_Xor, u"xor"},               {NK_Eqv, u"eqv"},
    {NK_Imp, u"imp"},               {NK_If, u"if"},                 {NK_For, u"for"},
    {NK_Like, u"like"},             {NK_StartsWith, u"startsWith"}, {NK_Redim, u"redim"},
    {NK_RedimPreserve, u"redim-preserve"}, {NK_Array, u"array"},    {NK_Call, u"call"},
    {NK_Subscript, u"subscript"},   {NK_VariableSubscript, u"element"}, {NK_AssignElement, u"assign-element"},
    {NK_UnaryPlus, u"plus"},        {NK_Negate, u"neg"},            {NK_ThenElse, u"then-else"},
    {NK_WhileDo, u"while-do"},      {NK_WhileWend, u"while-wend"},  {NK_DoWhile, u"do-while"},
    {NK_ExitWhile, u"exit-while"},  {NK_ExitFor, u"exit-for"},      {NK_ExitFunction, u"exit-function"},
    {NK_ForInit, u"for-init"},
    // Kinds the compiler makes.
    {NK_VariableValue, u"value"},   {NK_ToRange, u"to-range"},      {NK_ToArray, u"to-array"},
    {NK_ToRangeArray, u"to-range-array"}, {NK_ToCurrencyRange, u"to-currency-range"},
    {NK_ToCurrencyArray, u"to-currency-array"}, {NK_ToCurrencyRangeArray, u"to-currency-range-array"},
    {NK_ToDateTimeStart, u"day-start"}, {NK_ToDateTimeEnd, u"day-end"}, {NK_ToDateTimeRange, u"to-date-time-range"},
    {NK_ToDateTimeArray, u"to-date-time-array"}, {NK_ToDateTimeRangeArray, u"to-date-time-range-array"},
    {NK_EvaluateAfter, u"evaluate-after"}, {NK_PreviousValue, u"previous"}, {NK_NextValue, u"next"},
    {NK_PreviousIsNull, u"previous-is-null"}, {NK_IsNull, u"is-null"}, {NK_NextIsNull, u"next-is-null"},
    {NK_IsAlertEnabled, u"is-alert-enabled"}, {NK_IsAlertTriggered, u"is-alert-triggered"},
    {NK_AlertMessage, u"alert-message"},
};

// Fifteen significant digits hide the rounding noise of a double, and %g drops trailing zeros, so
// 1.50 comes out as "1.5". From 1e15 on the exponent form appears ("1e+15"). The characters are
// plain ASCII, which is why widening them one by one is enough.
void appendNumber(std::u16string& out, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    for (const char* c = buffer; *c; ++c)
        out.push_back(static_cast<char16_t>(*c));
}

// Going through double loses nothing for values of up to fifteen digits, and these print without
// an exponent.
void appendWhole(std::u16string& out, int64_t value)
{
    appendNumber(out, static_cast<double>(value));
}

void appendLeaf(std::u16string& out, const FLParseTreeNode& node)
{
    switch (node.getKind()) {
    case NK_NumberConst:
        // The node stores a hundred times the amount: a stored 150 is written as "1.5". The
        // currency case below divides in the same way.
        appendNumber(out, node.getNumber() / 100);
        return;
    case NK_CurrencyConst:
        out += u"$";
        appendNumber(out, node.getNumber() / 100);
        return;
    case NK_IntegerConst:
        out += u"int:";
        appendWhole(out, node.getWord());
        return;
    case NK_IntegerRangeConst:
        out += u"int:";
        // Both bounds are read as signed, so a word of 0xFFFFFFFF prints as -1 and not as
        // 4294967295.
        appendWhole(out, static_cast<int32_t>(node.getWord(0)));
        out += u"...";
        appendWhole(out, static_cast<int32_t>(node.getWord(1)));
        return;
    case NK_BooleanConst:
        out += node.getBoolean() ? u"True" : u"False";
        return;
    case NK_StringConst:
        out += u'"';
        out += node.getText().str();
        out += u'"';
        return;
    case NK_DateTimeConst:
        out += u'#';
        // All bits set in the first word means there is no date. With 3600 in the second word the
        // text is "#- 3600#", while day 10 gives "#10 3600#".
        if (node.getWord(0) == 0xFFFFFFFFu)
            out += u'-';
        else
            appendWhole(out, node.getWord(0));
        out += u' ';
        appendWhole(out, node.getWord(1));
        out += u'#';
        return;
    case NK_DateConst:
        out += u"date:";
        appendWhole(out, node.getWord());
        return;
    case NK_TimeConst:
        out += u"time:";
        appendWhole(out, node.getWord());
        return;
    case NK_Field:
        out += u'{';
        // A field node may have no field behind it; it then shows as "{}".
        if (node.getField())
            out += node.getField()->getFormulaName().str();
        out += u'}';
        return;
    case NK_Variable:
        out += node.getText().str();
        out += u':';
        // The type is written as its number, not as a word, so a variable x of value type 7 reads
        // "x:7".
        appendWhole(out, node.getValueType());
        return;
    // Every leaf kind without a notation of its own, function names among them, falls back to its
    // text.
    default:
        out += node.getText().str();
        return;
    }
}

void appendNode(std::u16string& out, const FLParseTreeNode* node, ParseTreeWalk& walk)
{
    if (!node) {
        out += u"()";
        return;
    }
    // The guard must stay a named local: it lives until this call returns, and so covers the calls
    // for the children below. Leaves pass through it as well.
    ParseTreeWalkGuard level(walk);
    // Only this branch ends here. The callers still write their closing parentheses, so the text
    // stays balanced.
    if (!level.entered()) {
        out += u"...";
        return;
    }
    if (IsLeafNodeKind(node->getKind())) {
        appendLeaf(out, *node);
        return;
    }
    out += u'(';
    out += NodeKindSExpressionName(node->getKind());
    // Operands follow the name in tree order, so 1 + 2 * 3 gives "(+ 1 (* 2 3))". A missing child
    // leaves no mark: a node with only a second child looks the same as one with only a first.
    for (const FLParseTreeNode* child : {node->getFirst(), node->getSecond()}) {
        if (!child)
            continue;
        out += u' ';
        appendNode(out, child, walk);
    }
    out += u')';
}

} // namespace

const char16_t* NodeKindSExpressionName(uint32_t kind)
{
    for (const KindName& row : SExpressionKindNames) {
        if (row.kind == kind)
            return row.name;
    }
    return u"?";
}

CString ParseTreeToSExpression(const FLParseTreeNode* tree)
{
    if (!tree)
        return CString();
    std::u16string out;
    // A new walk for each call, so that no depth is carried over from an earlier tree.
    ParseTreeWalk walk;
    appendNode(out, tree, walk);
    return CString(std::move(out));
}
