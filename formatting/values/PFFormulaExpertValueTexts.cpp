#include "formatting/values/PFFormulaExpertValueTexts.h"

#include "formatting/values/PFValueFormatter.h"
#include "objects/formats/RDFieldFormat.h"
#include "objects/formats/VDefaultFieldFormatSettings.h"

namespace {

// The expert's "no date" and "no time" in the words of the date texts.
uint32_t dateTimeWord(int32_t value)
{
    return value < 0 ? 0xFFFFFFFF : static_cast<uint32_t>(value);
}

} // namespace

bool PFFormulaExpertValueTexts::formatAsFormulaText(const FormulaExpertScalar& value, uint32_t form, CString& text)
{
    return BuiltInFormulaExpertValueTexts().formatAsFormulaText(value, form, text);
}

bool PFFormulaExpertValueTexts::formatDisplayText(const FormulaExpertScalar& value, CString& text)
{
    text.Empty();
    if (value.fieldType == ExpertFieldType::String)
        return BuiltInFormulaExpertValueTexts().formatDisplayText(value, text);
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDFieldFormat* defaults = settings ? settings->getSettingsForValueType(value.fieldType) : nullptr;
    if (!defaults || !defaults->isComplete())
        return false;
    FLEvalValue shown;
    shown.amount = value.hundredths;
    shown.boolean = value.boolean;
    shown.date = dateTimeWord(value.date);
    shown.time = dateTimeWord(value.time);
    // A whole number is shown as a number by the whole numbers' format.
    const int32_t valueType =
        value.fieldType == ExpertFieldType::WholeNumber ? ExpertFieldType::Number : value.fieldType;
    PFValueFormatter formatter;
    CString formatted;
    if (formatter.formatValue(shown, *defaults, valueType, formatted) != 0)
        return false;
    text = formatted;
    return true;
}

bool PFFormulaExpertValueTexts::parseValueText(int32_t fieldType, const CString& text, FormulaExpertScalar& value)
{
    return BuiltInFormulaExpertValueTexts().parseValueText(fieldType, text, value);
}

void InstallFormattingFormulaExpertValueTexts()
{
    static PFFormulaExpertValueTexts texts;
    (void)SetFormulaExpertValueTexts(&texts);
}
