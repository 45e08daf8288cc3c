/*
 * Turns the text of a condition's value box into a FieldRangeValue. Text starting with "{?" is
 * handled first, whatever the field's type, and either names a parameter or is refused. For a
 * string field the text is taken as it stands. For other types it is parsed into a raw buffer,
 * which valueOfBuffer converts by value type before the buffer is freed.
 */
#include "designer/experts/ConditionValueText.h"

#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/values/ValueTextParsing.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/formulas/FormulaServices.h"

#include <cstring>

namespace {

template <typename T>
T readAs(const void* data)
{
    // The bytes are copied out rather than read through a cast pointer, so the buffer needs no
    // particular alignment. It must hold at least sizeof(T) bytes, which the case chosen by value
    // type has to ensure.
    T value{};
    std::memcpy(&value, data, sizeof value);
    return value;
}

// The parsed buffer of a value of `valueType` as a condition value.
bool valueOfBuffer(int32_t valueType, const void* data, FieldRangeValue& value)
{
    switch (valueType) {
    case 0:
        value = FieldRangeValue::ofNumber(readAs<int8_t>(data));
        return true;
    case 1:
        value = FieldRangeValue::ofNumber(readAs<uint8_t>(data));
        return true;
    case 2:
        value = FieldRangeValue::ofNumber(readAs<int16_t>(data));
        return true;
    case 3:
        value = FieldRangeValue::ofNumber(readAs<uint16_t>(data));
        return true;
    case 4:
        value = FieldRangeValue::ofNumber(readAs<int32_t>(data));
        return true;
    case 5:
        value = FieldRangeValue::ofNumber(readAs<uint32_t>(data));
        return true;
    case 6:
    case 7:
        // These two types are held as a double a hundred times the value, so a buffer of 1250.0
        // gives 12.5.
        value = FieldRangeValue::ofNumber(readAs<double>(data) / 100.0);
        return true;
    case 8:
        value = FieldRangeValue::ofBoolean(readAs<int16_t>(data) != 0);
        return true;
    case 9:
        value = FieldRangeValue::ofDate(readAs<uint32_t>(data));
        return true;
    case 10:
        value = FieldRangeValue::ofTime(readAs<uint32_t>(data));
        return true;
    case 11:
        value = FieldRangeValue::ofString(StringValueRawText(data));
        return true;
    case 15: {
        const uint32_t day = readAs<uint32_t>(data);
        // The buffer is two 32-bit words: the day at byte 0 and the seconds at byte 4.
        const uint32_t seconds = readAs<uint32_t>(static_cast<const uint8_t*>(data) + 4);
        value = FieldRangeValue::ofDateTime(day, seconds);
        return true;
    }
    default:
        // A type without a case leaves the value untouched, and the caller reports NotParsed.
        return false;
    }
}

bool namesParameter(const CString& name, const RDFieldDefinition& field)
{
    const RDFieldManagerInterface* fields = field.getFieldManagerInterface();
    if (!fields)
        return false;
    RDFieldDefinitionInterface* found = FindFieldByFormulaName(fields, name);
    // A name that resolves to another kind of field is refused as well.
    return found && found->isParameterField();
}

} // namespace

ConditionValueTextResult ValueFromControlText(const CString& text, RDFieldDefinition& field, FieldRangeValue& value)
{
    if (text.Left(2) == CString(u"{?")) {
        const int length = text.GetLength();
        const CString inner = length > 3 ? text.Mid(2, length - 3) : CString();
        // The length test comes first because the later ones index and cut the text. "{?Region}"
        // has length 9: the inner text is "Region", while the lookup gets "?Region" with its
        // question mark. "{?}" has length 3 and is refused as nameless.
        if (length <= 3 || text[length - 1] != u'}' || inner.Find(u'{') >= 0 || inner.Find(u'}') >= 0
            || !namesParameter(text.Mid(1, length - 2), field))
            return ConditionValueTextResult::BadParameter;
        value = FieldRangeValue::ofString(text);
        value.rawText = true;
        return ConditionValueTextResult::Value;
    }
    // A text is compared whole: cut to the field's length it would select
    // the values it starts with.
    if (field.getValueType() == RDFieldDefinitionInterface::StringType) {
        value = FieldRangeValue::ofString(text);
        return ConditionValueTextResult::Value;
    }
    uint16_t success = 1;
    void* parsed = ParseFieldValueTextChecked(&field, text, &success);
    const bool made = parsed && success && valueOfBuffer(field.getValueType(), parsed, value);
    // The conversion above has to finish reading the buffer before this frees it; a failed parse
    // passes through here too.
    FreeValueBuffer(parsed);
    return made ? ConditionValueTextResult::Value : ConditionValueTextResult::NotParsed;
}
