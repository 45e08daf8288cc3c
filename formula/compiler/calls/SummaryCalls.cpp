// The summary functions: a call over a field names a summary field of the
// report, which the report makes and the call becomes a reference to; a
// call over an array stays a call.
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/compiler/CompilerErrors.h"
#include "formula/compiler/calls/CallErrors.h"
#include "formula/compiler/calls/FLCallChecker.h"
#include "formula/tree/ParseTreeConstants.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"

#include <string>

namespace {

// The operation code of each summary id from 92 to 116.
constexpr int32_t SummaryOperations[] = {
    0, 1, 3, 8, 2, 7, 4, 5, 6, 9, // Sum .. DistinctCount
    10, 11, 12, 13, 14, 15, 16, 17, 18, // Correlation .. NthMostFrequent
    0, 1, 4, 5, 6, 9, // the percentages
};

// Covers three runs of ids that need a number or currency field. The ids left out, 98 to 101, 107
// to 110, 115 and 116, accept a field of any simple type.
bool summarizesNumbers(uint32_t id)
{
    return (id >= 92 && id <= 97) || (id >= 102 && id <= 106) || (id >= 111 && id <= 114);
}

// There is no upper bound here; the caller has to keep ids within 92 to 116, the range the
// operation table covers.
bool isPercentage(uint32_t id)
{
    return id >= 111;
}

// PthPercentile, NthLargest, NthSmallest and NthMostFrequent take a
// constant first.
bool takesConstant(uint32_t id)
{
    return (id >= 106 && id <= 108) || id == 110;
}

// The arguments before the group condition field.
size_t leadingArguments(uint32_t id)
{
    // The conditional applies to the whole "or" expression: two fields (102 to 104) or a constant
    // and a field give 2, and a lone field gives 1.
    return (id >= 102 && id <= 104) || takesConstant(id) ? 2 : 1;
}

// A field node is never the array form, whatever its type, so it goes on to the field checks.
bool isArrayForm(const FLParseTreeNode* first)
{
    const FLValueType type = first->getValueType();
    return first->getKind() != NK_Field && (IsArrayValueType(type) || IsRangeValueType(type));
}

} // namespace

// Checks run from the cheap to the costly: argument count, constant, fields, group levels, and
// only then is the report asked to make the summary. An early failure therefore leaves the report
// without a new field.
bool FLCallChecker::checkSummary(uint32_t id)
{
    if (m_arguments.empty())
        return notEnough();
    if (id <= 101 && isArrayForm(m_arguments[0].node()))
        return checkArraySummary(id);
    // After the leading arguments come an optional group field and its optional condition. Id 92
    // thus takes 1 to 3 arguments, id 106 takes 2 to 4, and a percentage takes 2 to 5 because it
    // may name two groups.
    const size_t leading = leadingArguments(id);
    const size_t most = isPercentage(id) ? 5 : leading + 2;
    if (!countArguments(isPercentage(id) ? 2 : leading, most))
        return false;
    int32_t n = 0;
    if (takesConstant(id)) {
        const FLParseTreeNode* constant = m_arguments[0].node();
        const bool isConstant = constant->getKind() == NK_NumberConst || constant->getKind() == NK_IntegerConst;
        if (!isConstant)
            return m_compiler.raise(CompilerError::NumberRequired, constant);
        // A percentile may be 0 to 100 and a rank 1 to 100, so 0 is accepted for id 106 but raises
        // RankOutOfRange for id 107. If the constant can't be read as a whole number, n is not
        // looked at.
        const int32_t lowest = id == 106 ? 0 : 1;
        if (!ReadWholeNumberConstant(constant, n) || n < lowest || n > 100)
            return m_compiler.raise(id == 106 ? CallError::PercentileOutOfRange : CallError::RankOutOfRange, constant);
    }
    // The ids with a second field, 102 to 104, take no constant, so their two fields sit at
    // positions 0 and 1.
    const size_t fieldIndex = takesConstant(id) ? 1 : 0;
    RDFieldDefinitionInterface* field = nullptr;
    if (!summarizedField(fieldIndex, summarizesNumbers(id), field))
        return false;
    RDFieldDefinitionInterface* second = nullptr;
    if (id >= 102 && id <= 104 && !summarizedField(1, true, second))
        return false;
    // The percentages reuse the codes of the plain summaries: id 113 reads entry 21, which is 4,
    // the same code that id 98 reads from entry 6. Adding an id means keeping the table's order
    // and length in step.
    const int32_t operation = SummaryOperations[id - 92];
    if (!isPercentage(id)) {
        const RDAreaPair* level = nullptr;
        return groupLevel(leading, true, level) && createSummary(operation, level, field, second, n, false, nullptr);
    }
    // A percentage of a group's summary within an outer group or the grand
    // total: the first condition field names the inner group; a condition
    // may follow it before the second condition field.
    const bool conditionFollows = m_arguments.size() > 2 && m_arguments[2].node()->getKind() != NK_Field;
    const RDAreaPair* inner = nullptr;
    const RDAreaPair* outer = nullptr;
    // With field, group, condition the outer index is 3, past the end, and groupLevel then answers
    // with the grand total. With field, group, outer group it is 2.
    const size_t outerIndex = conditionFollows ? 3 : 2;
    // Five arguments fit only when the inner group has a condition. Without one the longest form
    // is field, inner group, outer group and outer condition, which is four.
    if (!conditionFollows && m_arguments.size() > 4)
        return tooMany(4);
    // The inner lookup may read a condition only when one follows; otherwise it would take the
    // outer group's field for the condition text.
    if (!groupLevel(1, conditionFollows, inner) || !groupLevel(outerIndex, true, outer))
        return false;
    // A report without a grand-total pair of its own has level 0 there.
    const int32_t innerLevel = inner ? inner->getLevel() : 0;
    const int32_t outerLevel = outer ? outer->getLevel() : 0;
    // Level numbers grow from the grand total's 0 inwards, so the outer group must not have the
    // larger number. Equal levels pass.
    if (outerLevel > innerLevel)
        return m_compiler.raise(CompilerError::SummaryNotCreated, m_call);
    return createSummary(operation, inner, field, nullptr, 0, true, outer);
}

bool FLCallChecker::checkArraySummary(uint32_t id)
{
    if (!countArguments(1, 1))
        return false;
    const FLParseTreeNode* values = m_arguments[0].node();
    const FLValueType type = values->getValueType();
    const FLValueType element = BaseValueType(type);
    // Ids 92 to 95 keep the element type, so a currency array gives a currency, while 96 and 97
    // give a plain number.
    if (id <= 97) {
        if (type != FLType::NumberArray && type != FLType::CurrencyArray)
            return m_compiler.raise(CallError::NumberOrCurrencyArrayRequired, values);
        return result(id <= 95 ? element : FLType::Number);
    }
    const bool strings = type == FLType::StringArray || type == FLType::StringRangeArray;
    // Ids 98 and 99 return one of the elements' type and accept ranges as well as arrays. Strings
    // set a flag because the result then depends on comparing them.
    if (id <= 99) {
        if (strings)
            m_compiler.m_flags.comparesStrings = 1;
        return result(element);
    }
    // For ids 100 and 101 a single range counts only when it is of dates or times; a lone number
    // range raises ArrayRequired.
    const bool ranged = IsArrayValueType(type) || type == FLType::DateRange || type == FLType::TimeRange;
    if (!ranged)
        return m_compiler.raise(CompilerError::ArrayRequired, values);
    if (id == 101 && type == FLType::StringArray)
        m_compiler.m_flags.comparesStrings = 1;
    return result(FLType::Number);
}

// Accepts only a groupable field of a simple type. The number test comes first, so with numeric
// set a text field raises NumberFieldRequired, while a number constant passes that test and then
// raises FieldRequired.
bool FLCallChecker::summarizedField(size_t index, bool numeric, RDFieldDefinitionInterface*& field)
{
    const FLParseTreeNode* node = m_arguments[index].node();
    field = node->getKind() == NK_Field ? node->getField() : nullptr;
    if (numeric && !IsNumberOrCurrencyValueType(node->getValueType()))
        return m_compiler.raise(CallError::NumberFieldRequired, node);
    if (!field || !IsSimpleValueType(node->getValueType()))
        return m_compiler.raise(CallError::FieldRequired, node);
    const RDFieldDefinition* definition = field->asFieldDefinition();
    if (!definition || !definition->isGroupable())
        return m_compiler.raise(CallError::NotSummarizable, node);
    return true;
}

// Finds the area pair for the group field at index. A true result may still leave level null when
// the report has no grand-total pair, so callers must test it before asking for its number.
bool FLCallChecker::groupLevel(size_t index, bool withCondition, const RDAreaPair*& level)
{
    FLFormulaInterface* environment = m_compiler.getEnvironment();
    if (!environment)
        return m_compiler.raise(CompilerError::SummaryNotCreated, m_call);
    level = nullptr;
    // A group argument that was left out means the grand total, not an error.
    if (index >= m_arguments.size()) {
        level = environment->getGrandTotalLevel();
        return true;
    }
    const FLParseTreeNode* node = m_arguments[index].node();
    RDFieldDefinitionInterface* field = node->getKind() == NK_Field ? node->getField() : nullptr;
    if (!field)
        return m_compiler.raise(CallError::FieldRequired, node);
    const RDFieldDefinition* definition = field->asFieldDefinition();
    if (!definition || !definition->isGroupable())
        return m_compiler.raise(CallError::NotAGroupConditionField, node);
    int32_t condition = 0;
    const bool hasCondition = withCondition && index + 1 < m_arguments.size();
    if (hasCondition) {
        const FLParseTreeNode* text = m_arguments[index + 1].node();
        bool found = false;
        // The field's type is judged before the condition's own kind, so any condition on, say, a
        // number field raises GroupConditionNotAllowed, even if it is a string.
        switch (field->getValueType()) {
        case RDFieldDefinitionInterface::BooleanType:
        case RDFieldDefinitionInterface::DateType:
        case RDFieldDefinitionInterface::TimeType:
        case RDFieldDefinitionInterface::DateTimeType:
            break;
        default:
            return m_compiler.raise(CallError::GroupConditionNotAllowed, text);
        }
        if (text->getKind() != NK_StringConst)
            return m_compiler.raise(CallError::GroupConditionNotString, text);
        // The switch above let only four types through, so the default here is reached by
        // DateTimeType alone.
        switch (field->getValueType()) {
        case RDFieldDefinitionInterface::BooleanType:
            found = environment->findBooleanCondition(text->getText(), condition);
            break;
        case RDFieldDefinitionInterface::DateType:
            found = environment->findDateCondition(text->getText(), condition);
            break;
        case RDFieldDefinitionInterface::TimeType:
            found = environment->findTimeCondition(text->getText(), condition);
            break;
        default:
            found = environment->findDateTimeCondition(text->getText(), condition);
            break;
        }
        if (!found)
            return m_compiler.raise(CallError::GroupConditionUnknown, text);
    }
    // Without a condition argument, condition stays 0 and the last argument of the lookup is true,
    // which marks the 0 as not given. Here, unlike for the grand total, a null level is a failure.
    const RDGroupOptions group(field, condition);
    if (!environment->findGroupLevel(&group, level, !hasCondition) || !level)
        return m_compiler.raise(CallError::NoMatchingGroup, node);
    return true;
}

// Last step of every field summary. On success the call node is replaced by a field reference and
// m_call becomes null, so nothing may use m_call afterwards.
bool FLCallChecker::createSummary(int32_t operation, const RDAreaPair* level, RDFieldDefinitionInterface* field,
    RDFieldDefinitionInterface* second, int32_t n, bool percentage, const RDAreaPair* percentageOf)
{
    FLFormulaInterface* environment = m_compiler.getEnvironment();
    RDFieldDefinition* summary = nullptr;
    const int32_t levelNumber = level ? level->getLevel() : 0;
    const uint32_t status = environment->createSummaryField(levelNumber, field, operation, second, n, summary,
        percentageOf, percentage ? 1 : 0);
    // A nonzero status goes into the message as its decimal text. A zero status without a field is
    // also a failure, reported with empty text.
    if (status != 0 || !summary) {
        const CString text = status != 0 ? CString::FromUtf8(std::to_string(status)) : CString();
        return m_compiler.raise(CompilerError::SummaryNotCreated, m_call, text);
    }
    return becomeFieldReference(summary);
}
