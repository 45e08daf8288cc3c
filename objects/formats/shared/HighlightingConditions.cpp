#include "objects/formats/shared/HighlightingConditions.h"

#include "report/fields/RDFieldDefinitionInterface.h"

#include <charconv>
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
