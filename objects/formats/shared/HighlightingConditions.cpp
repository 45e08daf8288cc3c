#include "objects/formats/shared/HighlightingConditions.h"

#include "fields/objects/HighlightingItemList.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t DefaultColourBit = 1u << 25;
constexpr uint32_t NoColourBit = 1u << 26;

CString asciiText(const char* begin, const char* end)
{
    CString text;
    for (const char* c = begin; c != end; ++c)
        text += static_cast<char16_t>(*c);
    return text;
}

} // namespace

CString HighlightingValue::formulaLiteralText() const
{
    if (kind == Kind::Number) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        return asciiText(buffer, result.ptr);
    }
    // Line breaks cannot stand inside a formula string: they are spliced in
    // as chr terms between quoted pieces.
    CString literal(u"\"");
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u'\r' && i + 1 < text.GetLength() && text.GetAt(i + 1) == u'\n') {
            literal += u"\"+chr(13)+chr(10)+\"";
            ++i;
        } else if (c == u'\r') {
            literal += u"\"+chr(13)+\"";
        } else if (c == u'\n') {
            literal += u"\"+chr(10)+\"";
        } else {
            literal += c;
            if (c == u'"')
                literal += c;
        }
    }
    literal += u'"';
    return literal;
}

HighlightingValue MakeHighlightingValue(const RDHighlightingValue& value)
{
    HighlightingValue made;
    switch (value.kind) {
    case RDHighlightingValue::StringTag:
        made.kind = HighlightingValue::Kind::Text;
        made.text = value.text;
        break;
    case RDHighlightingValue::NumberTag:
        // A whole number is kept as an integer: its hundredths do not count.
        made.number = value.integerFlag ? std::trunc(value.number / 100) : value.number / 100;
        break;
    case RDHighlightingValue::CurrencyTag:
        made.number = value.number / 100;
        break;
    case RDHighlightingValue::BooleanTag:
        made.number = value.truth != 0 ? 1 : 0;
        break;
    case RDHighlightingValue::TimeTag:
        made.number = value.time;
        break;
    default:
        made.number = value.date;
        break;
    }
    return made;
}

HighlightingItem MakeHighlightingCondition(const RDHighlightingItem& item, RDFieldDefinitionInterface* objectField)
{
    HighlightingItem made;
    made.operatorCode = item.operatorCode;
    if (item.isGroupNameItem()) {
        // The alias is quoted as a text value is, so that any alias reads
        // back as itself.
        HighlightingValue alias;
        alias.kind = HighlightingValue::Kind::Text;
        alias.text = item.getGroupName();
        made.expression = CString(u"GridRowColumnValue (") + alias.formulaLiteralText() + CString(u")");
    } else {
        made.field = item.getSubjectField(objectField);
    }
    made.firstValue = MakeHighlightingValue(item.firstValue);
    made.secondValue = MakeHighlightingValue(item.secondValue);
    return made;
}

void GetHighlightingConditionText(const HighlightingItem& item, CString& text)
{
    // The field in its formula form, braces included, so that it reads as a
    // field.
    const CString name = item.field ? u"{" + item.field->getFormulaName() + u"}" : CString();
    const CString nullTest = CString(u"not isNull(") + name + CString(u") and ");
    text = item.field ? nullTest + name : item.expression;
    const CString first = item.firstValue.formulaLiteralText();
    static constexpr const char16_t* Comparisons[] = {u" = ", u" <> ", u" < ", u" <= ", u" > ", u" >= "};
    if (item.operatorCode >= 0 && item.operatorCode <= 5) {
        text += Comparisons[item.operatorCode];
        text += first;
        return;
    }
    if (item.operatorCode != 6 && item.operatorCode != 7)
        return;
    const CString range = CString(u" in ") + first + CString(u" to ") + item.secondValue.formulaLiteralText();
    if (item.operatorCode == 6)
        text += range;
    else if (item.field)
        // A null field is outside no range: it must not satisfy the condition.
        text = nullTest + CString(u"not (") + name + range + CString(u")");
    else
        text = CString(u"not(") + text + range + CString(u")");
}

void ColourFormulaText(uint32_t colour, uint16_t& isDefault, CString& text)
{
    if (colour & DefaultColourBit) {
        isDefault = 1;
        text = CString(u"DefaultAttribute");
        return;
    }
    isDefault = 0;
    if (colour & NoColourBit) {
        text = CString(u"NoColor");
        return;
    }
    const std::string digits = std::to_string(colour);
    text = asciiText(digits.data(), digits.data() + digits.size());
}
