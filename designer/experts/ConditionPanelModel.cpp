/*
 * Holds the operator being edited for one field and derives the rest from the value group its code
 * belongs to: the controls to show, whether typed values are kept, when the texts are complete and
 * how they become a FieldRange. setField resets the state, setCondition loads an existing
 * condition and chooseOperator changes the code alone. getShownTexts turns the loaded values into
 * control texts, and readCondition goes the other way. The model never touches a window; texts
 * pass in and out as ConditionPanelTexts.
 */
#include "designer/experts/ConditionPanelModel.h"

#include "designer/format/ValueEntryMessage.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formula/names/FormulaNameTables.h"

#include <algorithm>
#include <cstring>

namespace {

namespace Op = FieldRangeOperator;

constexpr UINT conditionPanelNoParameterText = 31813;

// The groups of value controls; a change between groups clears the values.
enum class ValueGroup { None, One, Pair, Period, List, Formula, Unchanged };

// A new operator code needs a case here first. Without one it falls to None, which shows no value
// controls and counts as complete.
ValueGroup groupOf(int32_t code)
{
    switch (code) {
    case Op::EqualTo:
    case Op::NotEqualTo:
    case Op::LessThan:
    case Op::GreaterThan:
    case Op::LessOrEqual:
    case Op::GreaterOrEqual:
        return ValueGroup::One;
    case Op::Between:
    case Op::NotBetween:
        return ValueGroup::Pair;
    case Op::InPeriod:
    case Op::NotInPeriod:
        return ValueGroup::Period;
    case Op::OneOf:
    case Op::NoneOf:
    case Op::Like:
    case Op::NotLike:
    case Op::StartsWith:
    case Op::NotStartsWith:
        return ValueGroup::List;
    case Op::Formula:
        return ValueGroup::Formula;
    // These codes show no value controls either. Changing to one never clears the typed values,
    // but changing from one to a group with controls does.
    case Op::InRanges:
    case Op::NotInRanges:
    case Op::LikeOneOf:
    case Op::LikeNoneOf:
    case Op::StartsWithOneOf:
    case Op::StartsWithNoneOf:
        return ValueGroup::Unchanged;
    default:
        return ValueGroup::None;
    }
}

// A range test, so the pattern codes must stay numbered without a foreign code between Like and
// StartsWithNoneOf.
bool isPatternCode(int32_t code)
{
    return code >= Op::Like && code <= Op::StartsWithNoneOf;
}

// FormatValueText takes the value as raw bytes, so T must have exactly the layout that belongs to
// `valueType`. A value it cannot format gives the empty text.
template <typename T>
CString bufferText(int32_t valueType, T data)
{
    uint8_t buffer[sizeof(T)];
    std::memcpy(buffer, &data, sizeof data);
    CString text;
    return FormatValueText(valueType, buffer, text, 0) ? text : CString();
}

// Converts the double to the storage form of the field's type before formatting. Types 0 to 5 are
// whole numbers: the cast drops a fraction, so 4.9 becomes 4, and the number has to lie within the
// target type. Types 6 and 7 take hundredths, so 12.5 is passed as 1250; a type not listed is
// formatted as 6.
CString numberText(double number, int32_t fieldValueType)
{
    switch (fieldValueType) {
    case 0:
        return bufferText(0, static_cast<int8_t>(number));
    case 1:
        return bufferText(1, static_cast<uint8_t>(number));
    case 2:
        return bufferText(2, static_cast<int16_t>(number));
    case 3:
        return bufferText(3, static_cast<uint16_t>(number));
    case 4:
        return bufferText(4, static_cast<int32_t>(number));
    case 5:
        return bufferText(5, static_cast<uint32_t>(number));
    case 7:
        return bufferText(7, number * 100.0);
    default:
        // Numbers are held as hundredths.
        return bufferText(6, number * 100.0);
    }
}

} // namespace

// Built on the first call and kept, so the reference stays valid and the indexes never change. The
// source table ends with a null pointer; a name without "!" is taken whole.
const std::vector<CString>& ConditionPeriodNames()
{
    static const std::vector<CString> names = [] {
        std::vector<CString> made;
        for (const char16_t* const* entry = FLDateRangeNames; *entry; ++entry) {
            CString name(*entry);
            // The table's entries end with the "!" of the formula's form.
            const int bang = name.Find(u'!');
            made.push_back(bang >= 0 ? name.Left(bang) : name);
        }
        return made;
    }();
    return names;
}

// The kind of the value picks the format; the field's type matters for numbers alone. An open
// bound, or a field reference without a field, gives the empty text.
CString ConditionValueControlText(const FieldRangeValue& value, int32_t fieldValueType)
{
    switch (value.kind) {
    case FieldRangeValue::Open:
        return CString();
    case FieldRangeValue::String:
        return value.text;
    case FieldRangeValue::Number:
        return numberText(value.number, fieldValueType);
    case FieldRangeValue::Boolean:
        return bufferText(8, static_cast<int16_t>(value.words[0] ? 1 : 0));
    case FieldRangeValue::Date:
        return bufferText(9, value.words[0]);
    case FieldRangeValue::Time:
        return bufferText(10, value.words[0]);
    case FieldRangeValue::DateTime: {
        // The first word is the low half: words 1 and 2 give 0x0000000200000001. Written to memory
        // on a little-endian machine, the first word comes first again.
        const uint64_t both = value.words[0] | (static_cast<uint64_t>(value.words[1]) << 32);
        return bufferText(15, both);
    }
    case FieldRangeValue::Field:
        return value.field ? value.field->getFormulaForm() : CString();
    }
    return CString();
}

ConditionPanelModel::ConditionPanelModel(RDFieldDefinition* field, int32_t valueType, bool withFormula)
    : m_withFormula(withFormula)
{
    // m_withFormula has to be set by now, since setField builds the operator items from it.
    setField(field, valueType);
}

void ConditionPanelModel::setField(RDFieldDefinition* field, int32_t valueType)
{
    m_field = field;
    m_valueType = valueType;
    m_items = ConditionOperatorItems(valueType, m_withFormula);
    m_code = Op::AnyValue;
    m_previousCode = Op::AnyValue;
    // The shown condition is replaced too, otherwise getShownTexts could offer the former field's
    // values for the new one.
    m_shown = FieldRange(field, Op::AnyValue);
    m_rawText.Empty();
    m_onlyField = true;
}

void ConditionPanelModel::setCondition(const FieldRange& condition, const CString& rawText, bool onlyField)
{
    m_shown = condition;
    m_code = condition.getOperator();
    // Makes clearsValues() true for any condition whose group has value controls, so leftovers of
    // the condition shown before are removed.
    m_previousCode = Op::AnyValue;
    m_rawText = rawText;
    m_onlyField = onlyField;
}

// m_shown keeps the condition set last. While the code differs from that condition's operator,
// getShownTexts gives no values from it.
bool ConditionPanelModel::chooseOperator(int32_t code)
{
    if (code == m_code)
        return false;
    m_previousCode = m_code;
    m_code = code;
    return true;
}

// Compares groups, not codes: OneOf to Like stays within the list group and keeps the entries,
// Between to EqualTo goes from a pair to one value and clears.
bool ConditionPanelModel::clearsValues() const
{
    const ValueGroup now = groupOf(m_code);
    return now != ValueGroup::Unchanged && now != groupOf(m_previousCode);
}

bool ConditionPanelModel::isListCode() const
{
    return groupOf(m_code) == ValueGroup::List;
}

bool ConditionPanelModel::isRangeCode() const
{
    return groupOf(m_code) == ValueGroup::Pair;
}

uint32_t ConditionPanelModel::getShownControls() const
{
    namespace C = ConditionControls;
    switch (groupOf(m_code)) {
    case ValueGroup::One:
        return C::FirstValue;
    case ValueGroup::Pair:
        return C::FirstValue | C::AndNote | C::SecondValue;
    case ValueGroup::Period:
        return C::Period;
    case ValueGroup::List:
        // The first value is included because it is the entry line of the list.
        return C::FirstValue | C::ValueList
            | (m_code == Op::Like || m_code == Op::NotLike ? C::WildcardNote : 0u);
    case ValueGroup::Formula:
        return m_onlyField ? C::FormulaEdit : C::CompositeNote;
    default:
        return 0;
    }
}

bool ConditionPanelModel::isOperatorEnabled() const
{
    return m_code != Op::Formula || m_onlyField;
}

ConditionPanelTexts ConditionPanelModel::getShownTexts() const
{
    ConditionPanelTexts texts;
    texts.formula = m_rawText;
    const FieldValueList& values = m_shown.getValues();
    // The operator has been changed since the condition was set, so its values do not fit the
    // current controls; the formula text alone is returned.
    if (m_shown.getOperator() != m_code)
        return texts;
    switch (groupOf(m_code)) {
    case ValueGroup::One:
        if (!values.empty())
            texts.first = ConditionValueControlText(values[0], m_valueType);
        break;
    case ValueGroup::Pair:
        // A pair with a value missing is shown as two empty texts, not as half a range.
        if (values.size() >= 2) {
            texts.first = ConditionValueControlText(values[0], m_valueType);
            texts.second = ConditionValueControlText(values[1], m_valueType);
        }
        break;
    case ValueGroup::List: {
        // A pattern is held as the pair (pattern, pattern).
        const size_t step = isPatternCode(m_code) ? 2 : 1;
        // With a pattern operator the values (a, a, b, b) are read at 0 and 2 and give the entries
        // a and b; with OneOf each value is an entry.
        for (size_t at = 0; at < values.size(); at += step)
            texts.list.push_back(ConditionValueControlText(values[at], m_valueType));
        break;
    }
    case ValueGroup::Period: {
        const std::vector<CString>& names = ConditionPeriodNames();
        // The period is found by its name. If none matches, the index stays -1 and no period is
        // selected.
        for (size_t at = 0; !values.empty() && at < names.size(); ++at)
            if (names[at] == values[0].text)
                texts.period = static_cast<int32_t>(at);
        break;
    }
    default:
        break;
    }
    return texts;
}

// Looks just at whether the texts are there. Whether they can be read as the field's type is
// settled in readCondition, so OK may be enabled for a text that is refused afterwards.
bool ConditionPanelModel::isComplete(const ConditionPanelTexts& texts) const
{
    switch (groupOf(m_code)) {
    case ValueGroup::One:
        // The empty text is a value of a string field.
        return !texts.first.IsEmpty() || m_valueType == 11;
    case ValueGroup::Pair:
        return !texts.first.IsEmpty() && !texts.second.IsEmpty();
    case ValueGroup::List:
        // Text in the entry line is enough, because readCondition adds it to the list.
        return !texts.first.IsEmpty() || !texts.list.empty();
    case ValueGroup::Period:
        return texts.period >= 0;
    case ValueGroup::Formula:
        return !texts.formula.IsEmpty();
    default:
        return true;
    }
}

bool ConditionPanelModel::readValue(const CString& text, FieldRangeValue& value, CString& refused,
    ConditionValueTextResult& result) const
{
    // Without a field there is no type to read the text by, so it is refused.
    result = m_field ? ValueFromControlText(text, *m_field, value) : ConditionValueTextResult::NotParsed;
    if (result == ConditionValueTextResult::Value)
        return true;
    refused = text;
    return false;
}

bool ConditionPanelModel::readCondition(const ConditionPanelTexts& texts, FieldRange& condition, CString& rawText,
    CString& refused, ConditionValueTextResult& result) const
{
    result = ConditionValueTextResult::Value;
    // `condition` and `rawText` are overwritten before anything is checked, and a list refused
    // midway leaves the entries read so far. Use them only when the result is true.
    condition = FieldRange(m_field, m_code);
    rawText.Empty();
    FieldValueList& values = condition.values();
    FieldRangeValue value;
    switch (groupOf(m_code)) {
    case ValueGroup::One:
        if (!readValue(texts.first, value, refused, result))
            return false;
        values.push_back(value);
        return true;
    case ValueGroup::Pair: {
        FieldRangeValue upper;
        // The second text is not tried once the first is refused, so `refused` names the first bad
        // one. Nothing is added until both are read.
        if (!readValue(texts.first, value, refused, result) || !readValue(texts.second, upper, refused, result))
            return false;
        values.push_back(value);
        values.push_back(upper);
        return true;
    }
    case ValueGroup::List: {
        // Text left in the entry line counts as added.
        std::vector<CString> entries = texts.list;
        // An entry line that repeats a list entry is not added twice: with A and B listed, "B"
        // still gives two values, "C" gives three.
        if (!texts.first.IsEmpty() && std::find(entries.begin(), entries.end(), texts.first) == entries.end())
            entries.push_back(texts.first);
        for (const CString& entry : entries) {
            if (!readValue(entry, value, refused, result))
                return false;
            values.push_back(value);
            // Stores the pattern a second time, to form the pair that getShownTexts steps over.
            if (isPatternCode(m_code))
                values.push_back(value);
        }
        return true;
    }
    case ValueGroup::Period: {
        const std::vector<CString>& names = ConditionPeriodNames();
        // An index outside the names, such as -1, leaves the condition without a value and is not
        // refused; isComplete is what holds OK back for -1.
        if (texts.period >= 0 && static_cast<size_t>(texts.period) < names.size())
            values.push_back(FieldRangeValue::ofString(names[static_cast<size_t>(texts.period)]));
        return true;
    }
    case ValueGroup::Formula:
        // The formula is passed on unchecked as text, and the condition itself carries no values.
        rawText = texts.formula;
        return true;
    default:
        return true;
    }
}

// A bad parameter reference is named in the message, its text put in place of "%1s". For other
// refusals the message depends on the field's value type and does not quote the text.
CString ConditionPanelModel::refusalMessage(const CString& refused, ConditionValueTextResult result) const
{
    if (result == ConditionValueTextResult::BadParameter) {
        CString message;
        message.LoadString(conditionPanelNoParameterText);
        message.Replace(u"%1s", refused.GetString());
        return message;
    }
    return ValueEntryMessageText(m_valueType);
}
