#include "automation/database/TableLinkFieldList.h"

#include "automation/database/DatabaseAutomation.h"
#include "automation/shared/FieldDefinitionArguments.h"
#include "database/fields/DBDatabaseField.h"
#include "database/lists/DBDefinitionLists.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "foundation/automation/VariantHelpers.h"
#include "platform/com/SafeArray.h"

namespace {

// The position of the field a field definition names: a database field of
// the table, found by its own name.
HRESULT positionOfDefinition(const RDFieldDefinition* definition, const CString& tableAlias,
    const DBDatabaseFieldList& fields, int32_t& position)
{
    const auto* field = dynamic_cast<const RDDatabaseFieldDefinition*>(definition);
    if (!field || field->getTableName().CompareNoCase(tableAlias) != 0)
        return E_INVALIDARG;
    for (int32_t index = 0; index < fields.getSize(); ++index)
        if (fields.getField(index)->getName() == field->getFieldName()) {
            position = index;
            return S_OK;
        }
    return E_INVALIDARG;
}

// A field named by formula name or by object.
HRESULT positionOfNamedField(RDReportDocument* document, const VARIANT& value, const CString& tableAlias,
    const DBDatabaseFieldList& fields, int32_t& position)
{
    RDFieldDefinition* definition = nullptr;
    bool held = false;
    if (!VariantToFieldDefinition(document, value, definition, held))
        return E_INVALIDARG;
    const HRESULT result = positionOfDefinition(definition, tableAlias, fields, position);
    if (held)
        definition->releaseHold();
    return result;
}

// One entry of an array: a field number, name or object.
HRESULT positionOfEntry(RDReportDocument* document, const VARIANT& entry, const CString& tableAlias,
    const DBDatabaseFieldList& fields, int32_t& position)
{
    const VARIANT& given = DereferencedVariant(entry);
    if (IsVariantIntegerLike(given)) {
        position = VariantToLong(given) - 1;
        return S_OK;
    }
    switch (given.vt & ~VT_BYREF) {
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return positionOfNamedField(document, given, tableAlias, fields, position);
    default:
        return E_INVALIDARG;
    }
}

bool isListElementType(VARTYPE type)
{
    return type == VT_VARIANT || type == VT_BSTR || type == VT_UNKNOWN || type == VT_DISPATCH || type == VT_I4
        || type == VT_I2;
}

// Element `index` of `array` as a variant the caller clears.
HRESULT readElement(SAFEARRAY* array, VARTYPE type, LONG index, VARIANT& element)
{
    VariantInit(&element);
    if (type == VT_VARIANT)
        return SafeArrayGetElement(array, &index, &element);
    element.vt = type;
    switch (type) {
    case VT_BSTR:
        return SafeArrayGetElement(array, &index, &element.bstrVal);
    case VT_UNKNOWN:
        return SafeArrayGetElement(array, &index, &element.punkVal);
    case VT_DISPATCH:
        return SafeArrayGetElement(array, &index, &element.pdispVal);
    case VT_I4:
        return SafeArrayGetElement(array, &index, &element.lVal);
    default:
        return SafeArrayGetElement(array, &index, &element.iVal);
    }
}

HRESULT readArray(RDReportDocument* document, SAFEARRAY* array, const CString& tableAlias,
    const DBDatabaseFieldList& fields, int32_t maxEntries, std::vector<int32_t>& positions)
{
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || !isListElementType(type)
        || FAILED(SafeArrayGetLBound(array, 1, &lower)) || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return E_INVALIDARG;
    // Checked before anything is read: a link holds no more pairs.
    if (static_cast<int64_t>(upper) - lower + 1 > maxEntries)
        return E_INVALIDARG;
    for (LONG index = lower; index <= upper; ++index) {
        VARIANT element;
        if (FAILED(readElement(array, type, index, element)))
            return E_INVALIDARG;
        int32_t position = -1;
        const HRESULT result = positionOfEntry(document, element, tableAlias, fields, position);
        VariantClear(&element);
        if (FAILED(result))
            return result;
        positions.push_back(position);
    }
    return S_OK;
}

} // namespace

HRESULT ReadTableLinkFieldList(RDReportDocument* document, const VARIANT& value, const CString& tableAlias,
    const DBDatabaseFieldList& fields, int32_t maxEntries, std::vector<int32_t>& positions)
{
    positions.clear();
    const VARIANT& given = DereferencedVariant(value);
    HRESULT result = S_OK;
    if (value.vt == (VT_VARIANT | VT_BYREF) && given.vt == VT_EMPTY)
        return S_OK;
    if (IsVariantIntegerLike(given)) {
        positions.push_back(VariantToLong(given) - 1);
    } else if (given.vt & VT_ARRAY) {
        SAFEARRAY* array = (given.vt & VT_BYREF) ? (given.pparray ? *given.pparray : nullptr) : given.parray;
        result = readArray(document, array, tableAlias, fields, maxEntries, positions);
    } else {
        int32_t position = -1;
        result = positionOfNamedField(document, given, tableAlias, fields, position);
        if (SUCCEEDED(result))
            positions.push_back(position);
    }
    if (FAILED(result)) {
        positions.clear();
        return result;
    }
    for (const int32_t position : positions)
        if (position < 0)
            return E_INVALIDARG;
    return S_OK;
}
