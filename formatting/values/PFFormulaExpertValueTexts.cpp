/*
 * Turns the formula expert's values into text and typed text back into values. Formula source and
 * strings are left to the built-in texts; the other types go through PFValueFormatter with the
 * default format of their type. Typed text is read into a raw buffer, which is unpacked by field
 * type. Amounts are hundredths in both directions, so 12.5 is held as 1250.
 */
#include "formatting/values/PFFormulaExpertValueTexts.h"

#include "data/values/ValueBuffers.h"
#include "formatting/values/PFValueFormatter.h"
#include "formatting/values/ValueTextParsing.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"

#include <cstring>

namespace {

// The expert's "no date" and "no time" in the words of the date texts.
uint32_t dateTimeWord(int32_t value)
{
    // Every negative input gives the same word: -1 and -7 both become 0xFFFFFFFF, while 0 and
    // above pass unchanged.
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
    // The lookup uses the value's own type, before a whole number is turned into a Number below;
    // otherwise it would get the numbers' format.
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
    // Formatting into a local string keeps the caller's text empty when the formatter reports an
    // error.
    CString formatted;
    if (formatter.formatValue(shown, *defaults, valueType, formatted) != 0)
        return false;
    text = formatted;
    return true;
}

bool PFFormulaExpertValueTexts::parseValueText(int32_t fieldType, const CString& text, FormulaExpertScalar& value)
{
    uint16_t valid = 0;
    // A returned buffer is freed after the switch whatever `valid` says, so no case may return
    // early.
    void* read = ParseValueTextChecked(fieldType, text, &valid);
    if (!read)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(read);
    FormulaExpertScalar parsed;
    parsed.fieldType = fieldType;
    bool known = valid != 0;
    switch (fieldType) {
    case ExpertFieldType::WholeNumber: {
        int32_t whole = 0;
        std::memcpy(&whole, bytes, 4);
        // The buffer holds the integer itself, the scalar hundredths: 55 becomes 5500.0.
        parsed.hundredths = whole * 100.0;
        break;
    }
    case ExpertFieldType::Number:
    case ExpertFieldType::Currency:
        std::memcpy(&parsed.hundredths, bytes, 8);
        break;
    case ExpertFieldType::Boolean: {
        int16_t boolean = 0;
        std::memcpy(&boolean, bytes, 2);
        parsed.boolean = boolean != 0 ? 1 : 0;
        break;
    }
    case ExpertFieldType::Date:
        std::memcpy(&parsed.date, bytes, 4);
        break;
    case ExpertFieldType::Time:
        std::memcpy(&parsed.time, bytes, 4);
        break;
    case ExpertFieldType::DateTime:
        std::memcpy(&parsed.date, bytes, 4);
        std::memcpy(&parsed.time, bytes + 4, 4);
        break;
    case ExpertFieldType::String:
        parsed.text = CString(reinterpret_cast<const char16_t*>(bytes));
        break;
    default:
        known = false;
        break;
    }
    FreeValueBuffer(read);
    // The caller's value is replaced only when the text was valid and the type is handled;
    // otherwise it stays as it was.
    if (known)
        value = parsed;
    return known;
}

void InstallFormattingFormulaExpertValueTexts()
{
    static PFFormulaExpertValueTexts texts;
    (void)SetFormulaExpertValueTexts(&texts);
}
