/*
 * Translates between a selection formula's text and a condition per field. Parsing gives a tree
 * whose "and" operands are split into the terms that mention a field and the rest; the field's
 * terms are read one by one into ranges and intersected. Whatever has no such form falls back to
 * the Formula operator, with the terms' own text as the condition. Rewriting goes the other way:
 * the remaining terms are cut out of the old text by their positions in the tree and the new
 * condition is added behind them. Tree and text must therefore belong together, and after a
 * rewrite the tree has to be parsed anew.
 */
#include "designer/experts/SelectionFormulaContext.h"

#include "designer/experts/FieldConditionText.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/names/FormulaNameTables.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/selection/SelectionFormulaAnalysis.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/services/FormulaLanguageServices.h"
#include "formula/tree/FLNodeKind.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

namespace {

namespace Op = FieldRangeOperator;

constexpr int32_t BooleanFieldType = 8;
constexpr int32_t DateFieldType = 9;
constexpr int32_t DateTimeFieldType = 15;
// Function ids 186 to 212, both included, are the 27 period functions; an id less 186 is its index
// in FLDateRangeNames.
constexpr uint32_t FirstPeriodFunction = 186;
constexpr uint32_t LastPeriodFunction = 212;

// Compares field objects by address, so the tree and the caller must use the same field object.
bool refersTo(const FLParseTreeNode* node, const RDFieldDefinitionInterface* field)
{
    return node && node->getKind() == NK_Field && node->getField() == field;
}

bool isParameter(const FLParseTreeNode* node)
{
    return node && node->getKind() == NK_Field && node->getField() && node->getField()->isParameterField();
}

// A call keeps the function it calls as its first child, which is where the id is read.
bool isPeriodCall(const FLParseTreeNode* node)
{
    if (!node || node->getKind() != NK_Call || !node->getFirst())
        return false;
    const uint32_t id = node->getFirst()->getFunctionId();
    return id >= FirstPeriodFunction && id <= LastPeriodFunction;
}

// The node must have passed isPeriodCall, or the index would leave the table. Id 188 reads entry
// 2, and the text from a "!" onwards is cut off.
CString periodName(const FLParseTreeNode* call)
{
    CString name(FLDateRangeNames[call->getFirst()->getFunctionId() - FirstPeriodFunction]);
    const int bang = name.Find(u'!');
    return bang < 0 ? name : name.Left(bang);
}

// A plain value for a field of `valueType` under `mode`: a constant of the
// field's type or a parameter, never a range, an array or a period.
bool isPlainValue(FLParseTreeNode* node, int32_t valueType, int32_t mode)
{
    FLParseTreeNode* operand = nullptr;
    if (!isConstantOperandFor(node, valueType, mode, operand))
        return false;
    // These three kinds are refused here because the callers that accept them have branches of
    // their own for them.
    const uint32_t kind = node->getKind();
    return kind != NK_RangeTo && kind != NK_Array && !isPeriodCall(node);
}

// Turns one operand into a range value and leaves `value` untouched when it returns false. A field
// counts as a value only when it is a parameter, and a call only when it names a period.
bool valueFromNode(const FLParseTreeNode* node, RDFieldDefinitionInterface* field, bool inclusive,
    FieldRangeValue& value)
{
    switch (node->getKind()) {
    case NK_Field: {
        if (!isParameter(node))
            return false;
        value = FieldRangeValue::ofString(node->getField()->getFormulaForm(), inclusive);
        // A parameter and a string constant both go through ofString; this flag tells the
        // parameter's formula form from literal text.
        value.rawText = true;
        return true;
    }
    case NK_NumberConst:
    case NK_CurrencyConst:
        // The node holds the number in hundredths: 1250 becomes 12.5.
        value = FieldRangeValue::ofNumber(node->getNumber() / 100.0, inclusive);
        return true;
    case NK_BooleanConst:
        value = FieldRangeValue::ofBoolean(node->getBoolean() != 0);
        // ofBoolean takes no inclusive argument, so the flag is set afterwards.
        value.inclusive = inclusive;
        return true;
    case NK_DateConst:
        value = FieldRangeValue::ofDate(node->getWord(), inclusive);
        return true;
    case NK_TimeConst:
        value = FieldRangeValue::ofTime(node->getWord(), inclusive);
        return true;
    case NK_DateTimeConst:
        value = FieldRangeValue::ofDateTime(node->getWord(0), node->getWord(1), inclusive);
        return true;
    case NK_StringConst:
        value = FieldRangeValue::ofString(node->getText(), inclusive);
        return true;
    case NK_Call:
        if (!isPeriodCall(node))
            return false;
        value = FieldRangeValue::ofString(periodName(node), inclusive);
        return true;
    default:
        (void)field;
        return false;
    }
}

// Values go together with the operator, so a reading given up halfway leaves none of them behind.
void toFormula(FieldRange& condition)
{
    condition.values().clear();
    condition.setOperator(Op::Formula);
}

// "F = ..." and "F in ...".
void equalOrIn(const FLParseTreeNode& node, FieldRange& condition)
{
    RDFieldDefinitionInterface* field = condition.getField();
    const int32_t type = field->getValueType();
    const bool isIn = node.getKind() == NK_In;
    FLParseTreeNode* right = node.getSecond();
    FieldValueList& values = condition.values();
    if (!right) {
        toFormula(condition);
        return;
    }
    // "In" and "=" allow different operands, and the mode carries that difference into the plain
    // value test.
    const int32_t mode = isIn ? SelectionOperandMode::MultipleValues : SelectionOperandMode::AnyParameter;
    // Has to come before the plain value test, which refuses periods. A period call on a field of
    // another type passes on to that test and ends as formula text.
    if (isPeriodCall(right) && (type == DateFieldType || type == DateTimeFieldType)) {
        FieldRangeValue name;
        valueFromNode(right, field, true, name);
        values = {name};
        condition.setOperator(Op::InPeriod);
        return;
    }
    // Both ends must be plain values and both are taken as included: "F in 10 to 20" gives the
    // pair (10, 20) under Between.
    if (right->getKind() == NK_RangeTo) {
        FieldRangeValue lower;
        FieldRangeValue upper;
        if (!isPlainValue(right->getFirst(), type, mode) || !isPlainValue(right->getSecond(), type, mode)
            || !valueFromNode(right->getFirst(), field, true, lower)
            || !valueFromNode(right->getSecond(), field, true, upper)) {
            toFormula(condition);
            return;
        }
        values = {lower, upper};
        condition.setOperator(Op::Between);
        return;
    }
    if (right->getKind() == NK_Array) {
        FLParseTreeNodeList elements;
        // One element that is not a plain value turns the whole list into formula text, since
        // dropping it would change the meaning. [1, 2, 3] gives three values, while [1, 5 to 9]
        // fails on its range.
        if (!collectListValues(right->getFirst(), type, elements) || elements.empty()) {
            toFormula(condition);
            return;
        }
        values.clear();
        for (FLParseTreeNode* element : elements) {
            FieldRangeValue value;
            if (!isPlainValue(element, type, SelectionOperandMode::AnyParameter)
                || !valueFromNode(element, field, true, value)) {
                toFormula(condition);
                return;
            }
            values.push_back(value);
        }
        condition.setOperator(Op::OneOf);
        return;
    }
    // What is left is a single operand. After "in" it must be a parameter; after "=" a constant
    // will do too.
    if ((isIn && !isParameter(right)) || !isPlainValue(right, type, mode)) {
        toFormula(condition);
        return;
    }
    // A Boolean condition carries its answer in the operator and has no values: "F = False"
    // becomes IsFalse. A parameter has no known answer here, so it stays formula text.
    if (type == BooleanFieldType) {
        if (right->getKind() != NK_BooleanConst) {
            toFormula(condition);
            return;
        }
        values.clear();
        condition.setOperator(right->getBoolean() ? Op::IsTrue : Op::IsFalse);
        return;
    }
    FieldRangeValue value;
    if (!valueFromNode(right, field, true, value)) {
        toFormula(condition);
        return;
    }
    values = {value};
    condition.setOperator(Op::EqualTo);
}

// "F like ..." and "F startsWith ...": each pattern held as the pair
// (pattern, pattern).
void pattern(const FLParseTreeNode& node, FieldRange& condition)
{
    RDFieldDefinitionInterface* field = condition.getField();
    const int32_t type = field->getValueType();
    FLParseTreeNode* right = node.getSecond();
    FLParseTreeNodeList patterns;
    if (right && right->getKind() == NK_Array) {
        // A list that cannot be collected is emptied, so that it meets the same fallback as no
        // pattern at all.
        if (!collectListValues(right->getFirst(), type, patterns))
            patterns.clear();
    } else if (right && isPlainValue(right, type, SelectionOperandMode::SingleValue)) {
        patterns.push_back(right);
    }
    // Gathered apart from the condition, which takes the values over once every pattern has been
    // read.
    FieldValueList values;
    for (FLParseTreeNode* element : patterns) {
        FieldRangeValue value;
        if (!isPlainValue(element, type, SelectionOperandMode::SingleValue)
            || !valueFromNode(element, field, true, value)) {
            toFormula(condition);
            return;
        }
        // Two patterns "a*" and "b*" thus give four values: a*, a*, b*, b*.
        values.push_back(value);
        values.push_back(value);
    }
    if (values.empty()) {
        toFormula(condition);
        return;
    }
    condition.values() = std::move(values);
    condition.setOperator(node.getKind() == NK_Like ? Op::Like : Op::StartsWith);
}

// What a term refers to: `field` is set once the field itself is met, and `harmless` is lost on
// the first other field that is not a parameter.
struct Mentions {
    bool field = false;
    bool harmless = true;
};

// Walks the term with its own stack instead of recursion. Absent children are pushed as well and
// skipped when popped. For the field F, "F > G" gives field true and harmless false, while "F > 5"
// leaves both true.
Mentions mentionsOf(const FLParseTreeNode* term, const RDFieldDefinitionInterface* field)
{
    Mentions found;
    std::vector<const FLParseTreeNode*> pending{term};
    while (!pending.empty()) {
        const FLParseTreeNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        if (node->getKind() == NK_Field) {
            const bool isField = node->getField() == field;
            found.field = found.field || isField;
            found.harmless = found.harmless && (isField || isParameter(node));
            continue;
        }
        pending.push_back(node->getFirst());
        pending.push_back(node->getSecond());
    }
    return found;
}

void show(const SelectionFormulaContext& context, uint32_t status)
{
    if (context.showErrors)
        ShowError(status, context.owner);
}

} // namespace

// Clears the tree before anything can fail, so a caller never keeps a tree of an older text beside
// an error. A null formula counts as success with no tree.
uint32_t ParseSelectionFormula(RDFieldDefinitionInterface* formula, FLNodePtr& tree)
{
    tree.reset();
    if (!formula)
        return Status::Ok;
    FLFormulaInterface* own = FindFormulaEnvironment(*formula);
    // Stands in when the formula has no environment of its own. The parser is given its address,
    // so it is declared first and outlives the parser.
    FieldManagerFormulaInterface fields(formula->getFieldManagerInterface());
    FLFormulaParser parser(own ? own : &fields);
    if (!parser.init())
        return ReportError(Status::MemoryFull);
    FLNodePtr parsed;
    if (const uint32_t status = parser.parseText(formula->getFormulaText(), formula->getSyntax(), formula, parsed))
        return status;
    // A successful parse may still yield no tree, and then there is nothing to simplify.
    if (parsed)
        simplifySelectionTree(parsed, formula);
    tree = std::move(parsed);
    return Status::Ok;
}

// The new text stays in the formula even when compiling fails; putting the old one back is up to
// the caller.
uint32_t SetFormulaTextAndCompile(RDFieldDefinitionInterface* formula, const CString& text, uint32_t syntax)
{
    formula->setFormulaText(text, syntax);
    return formula->compile();
}

// Adds to the two lists without emptying them, so callers pass fresh ones. For F, the text "F > 5
// and G = 1 and F < H" gives two field terms and one other term, with `onlyField` false because of
// H. With no term for the field it stays true. The nodes listed belong to the tree and must not be
// used after it is dropped.
void SplitConjunctsByField(FLParseTreeNode* tree, RDFieldDefinitionInterface* field, FLParseTreeNodeList& fieldTerms,
    FLParseTreeNodeList& otherTerms, bool& onlyField)
{
    onlyField = true;
    FLParseTreeNodeList terms;
    collectAndOperands(tree, terms);
    for (FLParseTreeNode* term : terms) {
        const Mentions mentions = mentionsOf(term, field);
        if (!mentions.field) {
            otherTerms.push_back(term);
            continue;
        }
        fieldTerms.push_back(term);
        onlyField = onlyField && mentions.harmless;
    }
}

// Reads a term from the inside out, calling itself for "not", "and" and "or" and combining the
// results on the range. Comparisons count only with the field as their first operand. Every case
// that breaks out of the switch ends as formula text.
void ConditionFromNode(const FLParseTreeNode* node, FieldRange& condition)
{
    RDFieldDefinitionInterface* field = condition.getField();
    if (!node || !field) {
        toFormula(condition);
        return;
    }
    const int32_t type = field->getValueType();
    switch (node->getKind()) {
    case NK_Not:
        // The inner term is read first and then turned round in place.
        ConditionFromNode(node->getFirst(), condition);
        condition.negate();
        return;
    case NK_And:
    case NK_Or: {
        ConditionFromNode(node->getFirst(), condition);
        // The second side needs a range of its own, as reading it into `condition` would overwrite
        // the first.
        FieldRange second(field, Op::AnyValue);
        ConditionFromNode(node->getSecond(), second);
        bool ok = false;
        if (node->getKind() == NK_And)
            condition.andWith(second, false, false, ok);
        else
            condition.orWith(second, false, ok);
        return;
    }
    case NK_Field:
        // A Boolean field standing alone as a term means that it is true.
        if (refersTo(node, field) && type == BooleanFieldType) {
            condition.values().clear();
            condition.setOperator(Op::IsTrue);
            return;
        }
        break;
    case NK_Less:
    case NK_Greater: {
        FLParseTreeNode* right = node->getSecond();
        FieldRangeValue value;
        // The bound is read as not inclusive: "F < 10" becomes LessThan with 10 excluded.
        if (refersTo(node->getFirst(), field) && isPlainValue(right, type, SelectionOperandMode::SingleValue)
            && valueFromNode(right, field, false, value)) {
            condition.values() = {value};
            condition.setOperator(node->getKind() == NK_Less ? Op::LessThan : Op::GreaterThan);
            return;
        }
        break;
    }
    case NK_Equal:
    case NK_In:
        if (refersTo(node->getFirst(), field)) {
            equalOrIn(*node, condition);
            return;
        }
        break;
    case NK_Like:
    case NK_StartsWith:
        if (refersTo(node->getFirst(), field)) {
            pattern(*node, condition);
            return;
        }
        break;
    default:
        break;
    }
    toFormula(condition);
}

// Starts from a cleared condition and narrows it by each term in turn, so a field without terms
// keeps that starting state. AddFieldTabIfSelectable relies on this to leave such fields out.
void ConditionFromConjuncts(const FLParseTreeNodeList& fieldTerms, FieldRange& condition)
{
    condition.clearValues();
    for (const FLParseTreeNode* term : fieldTerms) {
        FieldRange one(condition.getField(), Op::AnyValue);
        ConditionFromNode(term, one);
        bool ok = false;
        condition.andWith(one, false, false, ok);
        // Once text alone can express the condition, further terms add nothing, since the raw text
        // covers all of them.
        if (condition.getOperator() == Op::Formula)
            break;
    }
    const int32_t code = condition.getOperator();
    if (code == Op::Between || code == Op::NotBetween) {
        const FieldValueList& values = condition.getValues();
        // Worked out before toFormula empties the values it looks at. The pair (5, 10) with 5
        // excluded fails and becomes formula text.
        const bool closed = values.size() == 2 && !values[0].isOpen() && !values[1].isOpen() && values[0].inclusive
            && values[1].inclusive;
        if (!closed)
            toFormula(condition);
    }
    static const int32_t unshown[] = {11, 12, 19, 20, 23, 24};
    if (std::find(std::begin(unshown), std::end(unshown), condition.getOperator()) != std::end(unshown))
        toFormula(condition);
}

// `formulaText` must be the text the terms were parsed from, because their start and end are
// positions in it.
CString JoinTermTexts(const FLParseTreeNodeList& terms, const CString& formulaText)
{
    CString joined;
    for (const FLParseTreeNode* term : terms) {
        if (!joined.IsEmpty())
            joined += u" and\r\n";
        // Positions are held within the text: a term from 8 to 20 in a text of 15 characters gives
        // the 7 characters from 8 on.
        const int start = static_cast<int>(std::min<uint32_t>(term->getStart(), formulaText.GetLength()));
        const int end = static_cast<int>(std::min<uint32_t>(term->getEnd(), formulaText.GetLength()));
        CString text = formulaText.Mid(start, std::max(0, end - start));
        // An "or" whose brackets lie outside its span would bind looser
        // than the "and" it is joined with.
        const bool bracketed = text.GetLength() > 1 && text[0] == u'(' && text[text.GetLength() - 1] == u')';
        if (term->getKind() == NK_Or && !bracketed)
            text = u"(" + text + u")";
        joined += text;
    }
    return joined;
}

bool IsSelectableFieldFor(const SelectionFormulaContext& context, RDFieldDefinitionInterface* field)
{
    return field && isSelectableField(field, context.recordSelection);
}

bool AddFieldTabIfSelectable(SelectionFormulaContext& context, RDFieldDefinitionInterface* field, bool force,
    std::vector<RDFieldDefinitionInterface*>& fields)
{
    if (!IsSelectableFieldFor(context, field))
        return false;
    // A forced field is added without looking at its condition, so one that has no terms yet can
    // be added too.
    if (!force) {
        FLParseTreeNodeList fieldTerms;
        FLParseTreeNodeList otherTerms;
        bool only = true;
        SplitConjunctsByField(context.tree.get(), field, fieldTerms, otherTerms, only);
        FieldRange condition(field, Op::AnyValue);
        ConditionFromConjuncts(fieldTerms, condition);
        if (condition.getOperator() == Op::AnyValue)
            return false;
    }
    // The list holds plain pointers, so this use stands for the entry and has to be released by
    // whoever empties the list.
    field->addUse();
    fields.push_back(field);
    return true;
}

// Prepares what ApplyFieldCondition needs: besides the condition it leaves the field's own terms
// in the context as raw text, for conditions that are written as formula text. The context must
// have a formula.
void ConditionForField(SelectionFormulaContext& context, RDFieldDefinitionInterface* field, FieldRange& condition,
    bool& onlyField)
{
    context.rawText.Empty();
    FLParseTreeNodeList fieldTerms;
    FLParseTreeNodeList otherTerms;
    SplitConjunctsByField(context.tree.get(), field, fieldTerms, otherTerms, onlyField);
    // A fresh range replaces the caller's, so neither an earlier field nor its values carry over.
    condition = FieldRange(field, Op::AnyValue);
    ConditionFromConjuncts(fieldTerms, condition);
    context.rawText = JoinTermTexts(fieldTerms, context.formula->getFormulaText());
}

// Compiles twice: first the condition by itself, then the whole new formula. The first pass finds
// a faulty condition before the other terms come into play. The raw text must still be that of the
// condition's field.
bool ApplyFieldCondition(SelectionFormulaContext& context, FieldRange& condition)
{
    RDFieldDefinitionInterface* formula = context.formula;
    const CString keptText = formula->getFormulaText();
    const uint32_t keptSyntax = formula->getSyntax();
    // Puts back both text and syntax as they were on entry; a failure in doing so is shown but
    // does not change the result.
    const auto restore = [&] {
        if (const uint32_t status = SetFormulaTextAndCompile(formula, keptText, keptSyntax))
            show(context, status);
    };
    CString alone;
    WriteFieldCondition(alone, condition, context.rawText, true, false);
    if (const uint32_t status = SetFormulaTextAndCompile(formula, alone, 0)) {
        show(context, status);
        restore();
        return false;
    }
    restore();
    // A condition that writes no text puts no limit on the field, so its values are cleared as
    // well.
    if (alone.IsEmpty())
        condition.clearValues();
    FLParseTreeNodeList fieldTerms;
    FLParseTreeNodeList otherTerms;
    bool only = true;
    SplitConjunctsByField(context.tree.get(), condition.getField(), fieldTerms, otherTerms, only);
    // Cut from the kept text, which the tree's positions refer to. Changing F in "G = 1 and F > 5"
    // keeps "G = 1", and the new condition is written after it.
    CString text = JoinTermTexts(otherTerms, keptText);
    WriteFieldCondition(text, condition, context.rawText, true, false);
    // The positions and nodes of the old tree do not fit the new text. It can go only now, as
    // `otherTerms` points into it until the texts are joined.
    context.tree.reset();
    if (const uint32_t status = SetFormulaTextAndCompile(formula, text, 0)) {
        show(context, status);
        restore();
        return false;
    }
    // The raw text described the replaced terms; ConditionForField fills it again from a newly
    // parsed tree.
    context.rawText.Empty();
    return true;
}
