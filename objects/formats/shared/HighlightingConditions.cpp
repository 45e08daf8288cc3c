/*
 * Writes highlighting items and colour words as formula text. GetHighlightingConditionText gathers
 * an item's subject, tested field and value texts, and BuildHighlightingConditionText joins them
 * in the form the operator code picks. ColourFormulaText works independently of both.
 */
#include "objects/formats/shared/HighlightingConditions.h"

#include "fields/objects/HighlightingItem.h"
#include "fields/objects/HighlightingValue.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <string>

namespace {

constexpr uint32_t DefaultColourBit = 1u << 25;
constexpr uint32_t NoColourBit = 1u << 26;

} // namespace

CString BuildHighlightingConditionText(int32_t operatorCode, const CString& subject,
    const RDFieldDefinitionInterface* nullTestedField, const CString& first, const CString& second)
{
    // The operator code is the index, so the order is fixed: code 3 with subject S and first value
    // 5 gives "S <= 5", and the second value is ignored.
    static constexpr const char16_t* Comparisons[] = {u" = ", u" <> ", u" < ", u" <= ", u" > ", u" >= "};
    if (operatorCode >= 0 && operatorCode <= 5)
        return subject + Comparisons[operatorCode] + first;
    if (operatorCode != 6 && operatorCode != 7)
        return subject;
    const CString range = CString(u" in ") + first + CString(u" to ") + second;
    if (operatorCode == 6)
        return subject + range;
    if (!nullTestedField)
        return CString(u"not(") + subject + range + CString(u")");
    // A null field is outside no range: it must not satisfy the condition.
    const CString name = nullTestedField->getFormulaForm();
    // The name replaces the subject here because the subject may already hold the null test;
    // negating that as a whole would make the condition true for a null field.
    return CString(u"not isNull(") + name + CString(u") and not (") + name + range + CString(u")");
}

CString GetHighlightingConditionText(const HighlightingItem& item, RDFieldDefinitionInterface* objectField)
{
    const RDFieldDefinitionInterface* tested = item.getFieldDefinition();
    CString subject = item.getSubjectFormula();
    // Without an object field the item keeps its own subject and tested field.
    if (item.isCurrentFieldItem() && objectField) {
        // The field in its formula form, braces included, so that it reads
        // as a field.
        tested = objectField;
        const CString name = objectField->getFormulaForm();
        subject = CString(u"not isNull(") + name + CString(u") and ") + name;
    }
    const HighlightingValue* first = item.getFirstValue();
    const HighlightingValue* second = item.getSecondValue();
    return BuildHighlightingConditionText(item.operatorCode, subject, tested,
        first ? first->getFormulaText() : CString(), second ? second->getFormulaText() : CString());
}

void ColourFormulaText(uint32_t colour, uint16_t& isDefault, CString& text)
{
    // This bit is tested first, so a word with both bits set gives "DefaultAttribute".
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
    text = CString::FromUtf8(std::to_string(colour));
}
