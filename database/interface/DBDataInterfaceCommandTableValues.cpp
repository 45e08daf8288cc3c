// The values a command table's input parameters are verified with: the
// defaults of their descriptions, in the parameters' value types.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/parameters/PromptParameterValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

namespace {

// The VARIANT type that holds a value of the report's field value type.
VARTYPE variantTypeOf(int32_t valueType)
{
    switch (valueType) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return VT_I4;
    case 5:
    case 6:
        return VT_R8;
    case 7:
        return VT_CY;
    case 8:
        return VT_BOOL;
    case 9:
    case 10:
    case 15:
        return VT_DATE;
    default:
        return VT_BSTR;
    }
}

// The description's default as a VARIANT of its value type; false when its
// text does not convert.
bool defaultOf(const PromptParameterValue& value, VARIANT& converted)
{
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocStringLen(value.defaultText.GetString(), static_cast<UINT>(value.defaultText.GetLength()));
    const HRESULT result =
        text.bstrVal ? VariantChangeType(&converted, &text, 0, variantTypeOf(value.valueType)) : E_OUTOFMEMORY;
    VariantClear(&text);
    return SUCCEEDED(result);
}

} // namespace

uint32_t DBDataInterface::collectCommandTableValues(const PromptParameterValueList& values, bool prompt,
    VARIANT& collected)
{
    VariantInit(&collected);
    if (values.isEmpty())
        return Status::Ok;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(values.getSize()));
    if (!array)
        return ReportError(Status::MemoryFull);
    collected.vt = VT_ARRAY | VT_VARIANT;
    collected.parray = array;
    for (LONG index = 0; index < static_cast<LONG>(values.getSize()); ++index) {
        const PromptParameterValue& value = *values.getValue(index);
        VARIANT element;
        VariantInit(&element);
        uint32_t status = Status::Ok;
        if (value.hasDefault) {
            if (!defaultOf(value, element))
                status = ReportError(Status::InvalidArgument, 0, value.name);
        } else if (value.allowsNull) {
            element.vt = VT_NULL;
        } else if (!prompt) {
            status = ReportError(Status::UserCancelled, 0, value.name);
        }
        if (!status && FAILED(SafeArrayPutElement(array, &index, &element)))
            status = ReportError(Status::MemoryFull);
        VariantClear(&element);
        if (status) {
            VariantClear(&collected);
            return status;
        }
    }
    return Status::Ok;
}
