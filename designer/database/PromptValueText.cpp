/*
 * Converts parameter values between typed form, display text and formula literal, and prepares
 * edit masks for the prompting dialogs. Parsing and formatting both pass through a raw value
 * buffer of the given type, and a failure shows as false or an empty text.
 */
#include "designer/database/PromptValueText.h"

#include "data/values/ValueBuffers.h"
#include "database/parameters/DBParameterValueConversions.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/masks/CMaskBase.h"

#include <vector>

namespace {

bool promptMaskOptional(char16_t ch)
{
    return ch == u'#' || ch == u'9' || ch == u'?' || ch == u'C' || ch == u'a';
}

} // namespace

bool PromptValueFromText(int32_t valueType, const CString& text, PromptValue& value)
{
    // Reset first, so that a failed parse leaves a null value and not the caller's old one.
    value = PromptValue();
    uint16_t success = 0;
    void* parsed = ParseValueTextChecked(valueType, text, &success);
    // The parser can hand back a buffer without reporting success, so both are tested and the
    // buffer is released on this path too.
    if (!parsed || !success) {
        FreeValueBuffer(parsed);
        return false;
    }
    // The value is read out of the buffer before the buffer is freed.
    value = FieldValueFromBuffer(static_cast<const uint8_t*>(parsed), valueType);
    FreeValueBuffer(parsed);
    // A null result counts as parsed for strings alone; for the other types it means that the text
    // gave no value.
    return !value.isNull || valueType == RDFieldDefinitionInterface::StringType;
}

CString PromptValueText(int32_t valueType, const PromptValue& value)
{
    if (value.isNull)
        return CString();
    std::vector<uint8_t> raw;
    CString text;
    // A value that cannot be converted shows as empty text, and the error is cleared so that it
    // does not surface in a later, unrelated report.
    if (FieldValueToBuffer(value, valueType, raw) != 0) {
        ClearCurrentError();
        return CString();
    }
    if (!FormatValueText(valueType, raw.data(), text, ValueTextFlags::AllDecimals))
        return CString();
    return text;
}

CString PromptValueLiteral(int32_t valueType, const PromptValue& value)
{
    std::vector<uint8_t> raw;
    CString text;
    if (value.isNull || FieldValueToBuffer(value, valueType, raw) != 0) {
        ClearCurrentError();
        return CString();
    }
    if (!FormatValueAsFormulaText(valueType, raw.data(), 0, text))
        return CString();
    return text;
}

bool NormaliseValueText(int32_t valueType, CString& text)
{
    PromptValue value;
    if (!PromptValueFromText(valueType, text, value))
        return false;
    text = PromptValueText(valueType, value);
    return true;
}

void TrimMaskPrompt(CString& text, const CString& mask)
{
    std::u16string value(text.GetString(), static_cast<size_t>(text.GetLength()));
    std::u16string pattern(mask.GetString(), static_cast<size_t>(mask.GetLength()));
    // Text and mask lose a character together, so the mask position stays matched to the text.
    // With mask "##0", "__7" becomes "7" and the mask "0".
    while (!value.empty() && !pattern.empty() && value.front() == u'_' && promptMaskOptional(pattern.front())) {
        value.erase(0, 1);
        pattern.erase(0, 1);
    }
    // The size test keeps the mask index in range. With mask "00##", "12__" loses both
    // underscores; with "00#0" it stays whole, because the last position is not optional.
    while (!value.empty() && value.back() == u'_' && value.size() <= pattern.size()
        && promptMaskOptional(pattern[value.size() - 1]))
        value.pop_back();
    text = CString(value.c_str());
}

void ConfigureMaskFromParameter(CMaskBase& mask, const RDPromptingVarFieldDefinition& field)
{
    mask.m_strict = field.getEnableRangeLimit() != 0 || !field.getEditMask().IsEmpty();
    mask.m_minValue = field.getMinimumValue();
    mask.m_maxValue = field.getMaximumValue();
    mask.setFieldValueType(field.getValueType());
    (void)mask.setMask(field.getEditMask());
    // At least eight words are read: minimum and maximum date, minimum and maximum time, then the
    // minimum and the maximum date-time as pairs of date and time.
    const int32_t* limits = field.getLimits();
    mask.m_minDate = limits[0];
    mask.m_maxDate = limits[1];
    mask.m_minTime = limits[2];
    mask.m_maxTime = limits[3];
    mask.m_minDateTime = {limits[4], limits[5]};
    mask.m_maxDateTime = {limits[6], limits[7]};
}

CString PromptString(UINT id)
{
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    return text;
}
