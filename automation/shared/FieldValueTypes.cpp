/*
 * Translates field value types between the engine's numbering and the type library's, and turns a
 * raw field value into a VARIANT. The two number functions undo each other for known types, while
 * unknown ones collapse to 22 on the way out and 255 on the way in. FieldValueToVariant switches
 * on engine numbers, so a number from outside has to pass through FromAutomationFieldValueType
 * first.
 */
#include "automation/shared/FieldValueTypes.h"

#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/calendar/DateTimeArithmetic.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t AutomationUnknownField = 22;
constexpr int32_t InternalNoValueType = 255;

} // namespace

int32_t ToAutomationFieldValueType(int32_t valueType)
{
    if (valueType >= 0 && valueType <= 15)
        return valueType + 1;
    // Types 16 to 19 lie between the two ranges and count as unknown, which is why the offset
    // changes: 15 becomes 16 and 20 becomes 17.
    if (valueType >= 20 && valueType <= 24)
        return valueType - 3;
    return AutomationUnknownField;
}

int32_t FromAutomationFieldValueType(int32_t valueType)
{
    if (valueType >= 1 && valueType <= 16)
        return valueType - 1;
    if (valueType >= 17 && valueType <= 21)
        return valueType + 3;
    return InternalNoValueType;
}

HRESULT FieldValueToVariant(int32_t valueType, const void* raw, VARIANT* out)
{
    if (!out)
        return E_POINTER;
    // Done before the first successful return, so a null `raw`, an unhandled type or a failed
    // string copy leaves VT_EMPTY behind.
    VariantInit(out);
    if (!raw)
        return S_OK;
    // The raw bytes need not be aligned for their type.
    const auto read = [raw]<class Value>(Value) {
        // The argument only names the type to read; its value is not used.
        Value value{};
        std::memcpy(&value, raw, sizeof value);
        return value;
    };
    switch (valueType) {
    case 0: // 8-bit integers, signed and unsigned
    case 1:
        out->vt = VT_UI1;
        out->bVal = read(BYTE{});
        return S_OK;
    case 2: // 16-bit
    case 3:
        out->vt = VT_I2;
        out->iVal = read(SHORT{});
        return S_OK;
    case 4: // 32-bit
    case 5:
        out->vt = VT_I4;
        out->lVal = read(LONG{});
        return S_OK;
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        out->vt = VT_R8;
        // A stored 12345 comes out as 123.45.
        out->dblVal = read(double{}) / 100.0;
        return S_OK;
    case RDFieldDefinition::BooleanType:
        out->vt = VT_BOOL;
        out->boolVal = read(VARIANT_BOOL{});
        return S_OK;
    case RDFieldDefinition::DateType:
        *out = DateToVariant(read(int32_t{}));
        return S_OK;
    case RDFieldDefinition::TimeType:
        *out = TimeToVariant(read(int32_t{}));
        return S_OK;
    case RDFieldDefinition::DateTimeType: {
        const DateTimePair pair = read(DateTimePair{});
        *out = DateTimeToVariant(pair.date, pair.time);
        return S_OK;
    }
    case RDFieldDefinition::StringType: {
        std::u16string copy;
        BSTR text = nullptr;
        if (const HRESULT result = ReturnBstr(&text, CString(AlignedStringValue(raw, copy))); FAILED(result))
            return result;
        // The type is set once the copy exists, so the variant does not claim a string it lacks.
        out->vt = VT_BSTR;
        out->bstrVal = text;
        return S_OK;
    }
    default:
        return S_OK;
    }
}
