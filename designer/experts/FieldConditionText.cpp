/*
 * Writes a field's condition as selection-formula text, appending to the caller's string.
 * WriteFieldCondition settles the field's text and drops an any-value condition unless asked for
 * it, then WriteConditionText adds the joiner, the negation, the field, the comparison and the
 * values. Each value goes through WriteConditionValue, which falls back to the type's empty
 * literal when the value gives no text. Because the joiner depends on the output being non-empty,
 * several conditions can be gathered by passing the same string again.
 */
#include "designer/experts/FieldConditionText.h"

#include "formatting/values/ValueTextParsing.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <charconv>
#include <string>

namespace {

namespace Op = FieldRangeOperator;

constexpr int32_t StringValueType = 11;

// The value as FormatValueAsFormulaText reads it; strings are written here.
bool formatConstant(const FieldRangeValue& value, CString& text)
{
    switch (value.kind) {
    case FieldRangeValue::Number: {
        // The shortest plain decimal that reads back as the same number.
        char digits[400];
        // Fixed format keeps exponents out: 1e20 is written as 100000000000000000000. A result
        // that does not fit the buffer returns false, and the caller then writes the type's empty
        // literal.
        const std::to_chars_result made
            = std::to_chars(digits, digits + sizeof digits, value.number, std::chars_format::fixed);
        if (made.ec != std::errc())
            return false;
        text = CString::FromUtf8(std::string_view(digits, static_cast<size_t>(made.ptr - digits)));
        return true;
    }
    case FieldRangeValue::Boolean: {
        const int16_t flag = value.words[0] ? 1 : 0;
        return FormatValueAsFormulaText(8, &flag, 0, text);
    }
    case FieldRangeValue::Date:
        return FormatValueAsFormulaText(9, &value.words[0], 0, text);
    case FieldRangeValue::Time:
        return FormatValueAsFormulaText(10, &value.words[0], 0, text);
    case FieldRangeValue::DateTime:
        return FormatValueAsFormulaText(15, value.words, 0, text);
    case FieldRangeValue::String:
        text = value.text;
        return true;
    case FieldRangeValue::Field:
        // A missing field gives empty text with a true result; the caller's check for empty text
        // then picks the empty literal.
        text = value.field ? value.field->getFormulaForm() : CString();
        return true;
    default:
        text = CString();
        return false;
    }
}

// A string literal that reads back as exactly `text`: every double quote
// doubled, and the first kind of line break found (CR LF, LF CR, CR, LF)
// taken out of the quotes as chr calls.
CString quoted(const CString& text)
{
    std::u16string body = text.str();
    // Moving on by 2 steps over the inserted quote and the one it doubles: in a"b the quote is at
    // 1, a second goes in at 1, and the search resumes at 3. Quotes are doubled before the breaks
    // are replaced, because the replacements bring quotes of their own that must stay single.
    for (size_t at = body.find(u'"'); at != std::u16string::npos; at = body.find(u'"', at + 2))
        body.insert(at, 1, u'"');
    static const struct {
        const char16_t* breakText;
        const char16_t* replacement;
    } breaks[] = {
        {u"\r\n", u"\"+chr(13)+chr(10)+\""},
        {u"\n\r", u"\"+chr(10)+chr(13)+\""},
        {u"\r", u"\"+chr(13)+\""},
        {u"\n", u"\"+chr(10)+\""},
    };
    // The two-character breaks are tried first, since CR alone would also match the first half of
    // CR LF. A, CR LF, B becomes "A"+chr(13)+chr(10)+"B" once the outer quotes are on.
    for (const auto& kind : breaks) {
        if (body.find(kind.breakText) == std::u16string::npos)
            continue;
        CString replaced(body);
        replaced.Replace(kind.breakText, kind.replacement);
        body = replaced.str();
        break;
    }
    return CString(u"\"" + body + u"\"");
}

const char16_t* emptyLiteral(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 7)
        return u"0";
    switch (valueType) {
    case 8:
        return u"False";
    case 9:
        return u"Date (0, 0, 0)";
    case 10:
        return u"Time (0, 0, 0)";
    case StringValueType:
        return u"\"\"";
    case 15:
        return u"DateTime (0, 0, 0, 0, 0, 0)";
    default:
        return u"";
    }
}

// The patterns of a pattern code, each held as the pair (text, text).
FieldValueList patternsOf(const FieldRange& condition)
{
    FieldValueList patterns;
    const FieldValueList& values = condition.getValues();
    // Only the first of each pair is kept, so the values A, A, B, B give the patterns A, B.
    for (size_t at = 0; at < values.size(); at += 2)
        patterns.push_back(values[at]);
    return patterns;
}

void writeList(CString& output, const FieldValueList& values, int32_t valueType)
{
    output += u"[";
    for (size_t at = 0; at < values.size(); ++at) {
        if (at)
            output += u", ";
        WriteConditionValue(output, values, at, valueType);
    }
    output += u"]";
}

bool isNegated(int32_t code)
{
    return code == Op::NotBetween || code == Op::NoneOf || code == Op::NotInPeriod || code == Op::IsFalse
        || code == Op::NotLike || code == Op::NotStartsWith;
}

} // namespace

void WriteConditionValue(CString& output, const FieldValueList& values, size_t index, int32_t fieldValueType)
{
    CString text;
    // Three cases share the fallback below: an index past the end, a value that cannot be
    // formatted and one whose text is empty.
    if (index < values.size() && formatConstant(values[index], text) && !text.IsEmpty()) {
        const FieldRangeValue& value = values[index];
        // Quotes go only around literal strings of a string field; numbers, field names and raw
        // text are written as they are.
        const bool literal = value.kind == FieldRangeValue::String && !value.rawText;
        output += fieldValueType == StringValueType && literal ? quoted(text) : text;
        return;
    }
    output += emptyLiteral(fieldValueType);
}

void WriteConditionText(const FieldRange& condition, const CString& fieldText, const CString& rawText, bool andJoin,
    CString& output)
{
    if (!output.IsEmpty())
        output += andJoin ? u" and\r\n" : u" or\r\n";
    const int32_t code = condition.getOperator();
    if (code == Op::Formula) {
        output += rawText;
        return;
    }
    const bool negated = isNegated(code);
    if (negated)
        output += u"not ";
    // A boolean test has no comparison: the field stands alone or follows the not, and no
    // parenthesis has been opened yet.
    if (code == Op::IsTrue || code == Op::IsFalse) {
        output += fieldText;
        return;
    }
    if (negated)
        output += u"(";
    output += fieldText;
    // Without a field the type is -1, so strings stay unquoted and a missing value adds nothing.
    const int32_t type = condition.getField() ? condition.getField()->getValueType() : -1;
    const FieldValueList& values = condition.getValues();
    const auto single = [&](const char16_t* comparison) {
        output += comparison;
        WriteConditionValue(output, values, 0, type);
    };
    switch (code) {
    case Op::AnyValue:
        output += u" = ";
        output += fieldText;
        break;
    case Op::EqualTo:
        single(u" = ");
        break;
    case Op::NotEqualTo:
        single(u" <> ");
        break;
    case Op::LessThan:
        single(u" < ");
        break;
    case Op::GreaterThan:
        single(u" > ");
        break;
    case Op::LessOrEqual:
        single(u" <= ");
        break;
    case Op::GreaterOrEqual:
        single(u" >= ");
        break;
    case Op::Between:
    case Op::NotBetween:
        single(u" in ");
        output += u" to ";
        WriteConditionValue(output, values, 1, type);
        break;
    case Op::OneOf:
    case Op::NoneOf:
        output += u" in ";
        writeList(output, values, type);
        break;
    case Op::InPeriod:
    case Op::NotInPeriod:
        single(u" in ");
        break;
    case Op::Like:
    case Op::NotLike:
    case Op::StartsWith:
    case Op::NotStartsWith: {
        output += code == Op::Like || code == Op::NotLike ? u" like " : u" startswith ";
        const FieldValueList patterns = patternsOf(condition);
        // One pattern stands alone; two or more, or none, are written in brackets.
        if (patterns.size() == 1)
            WriteConditionValue(output, patterns, 0, type);
        else
            writeList(output, patterns, type);
        break;
    }
    default:
        break;
    }
    if (negated)
        output += u")";
}

void WriteFieldCondition(CString& output, const FieldRange& condition, const CString& rawText, bool andJoin,
    bool anyValue)
{
    // Returning before the joiner is written keeps a skipped condition from leaving a stray "and"
    // or "or" behind.
    if (condition.getOperator() == Op::AnyValue && !anyValue)
        return;
    const CString fieldText = condition.getField() ? condition.getField()->getFormulaForm() : CString();
    WriteConditionText(condition, fieldText, rawText, andJoin, output);
}
