/*
 * Converts a parameter's raw stored value into a VARIANT chosen by its internal type, with a null
 * value or an unlisted type answered as VT_EMPTY and S_OK.
 */
#include "automation/parameters/ParameterValueVariant.h"

#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"

HRESULT ParameterValueToVariant(const RDPromptingVarFieldDefinition::Value& stored, int32_t type, VARIANT* out)
{
    // VariantInit only resets the type and frees nothing, so `out` must not own a string or object
    // on entry.
    VariantInit(out);
    if (stored.isNull)
        return S_OK;
    switch (type) {
    case 0:
    case 1:
        out->vt = VT_UI1;
        out->bVal = static_cast<BYTE>(stored.integer);
        return S_OK;
    case 2:
    case 3:
        out->vt = VT_I2;
        out->iVal = static_cast<SHORT>(stored.integer);
        return S_OK;
    case 4:
    case 5:
        out->vt = VT_I4;
        out->lVal = stored.integer;
        return S_OK;
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        out->vt = VT_R8;
        // Hundredths go back to units: a stored 12345 comes out as 123.45.
        out->dblVal = stored.number / 100.0;
        return S_OK;
    case RDFieldDefinition::BooleanType:
        out->vt = VT_BOOL;
        out->boolVal = static_cast<VARIANT_BOOL>(stored.integer);
        return S_OK;
    case RDFieldDefinition::DateType:
        *out = DateToVariant(stored.integer);
        return S_OK;
    case RDFieldDefinition::TimeType:
        *out = TimeToVariant(stored.integer);
        return S_OK;
    case RDFieldDefinition::DateTimeType:
        *out = DateTimeToVariant(stored.integer, stored.timePart);
        return S_OK;
    case RDFieldDefinition::StringType: {
        BSTR text = nullptr;
        // The VARIANT is marked VT_BSTR only once the string exists, so a failure leaves it empty
        // and harmless to clear.
        if (const HRESULT result = ReturnBstr(&text, stored.text); FAILED(result))
            return result;
        out->vt = VT_BSTR;
        out->bstrVal = text;
        return S_OK;
    }
    default:
        return S_OK;
    }
}
