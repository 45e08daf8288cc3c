#include "database/parameters/DBParameterValueConversions.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QEValueTypes.h"
#include "database/fields/DBFieldBase.h"
#include "engines/queryengine/IQEParameterObjects.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <cstring>
#include <vector>

namespace {

using Value = DBPromptingVarValueItem::Value;

// Day number of 30 December 1899, day 0 of automation dates.
constexpr int32_t AutomationDateOrigin = 2415018;

uint32_t wrongType(const CString& parameter)
{
    return ReportError(Status::ParameterValueWrongType, 0, parameter);
}

double automationDate(int32_t day, int32_t seconds)
{
    return DateTimeToDays(day < 0 ? 0 : day - AutomationDateOrigin, seconds < 0 ? 0 : seconds);
}

// `value` of type `from` as a value of type `to`.
uint32_t convertValue(const Value& value, int32_t from, int32_t to, const CString& parameter, Value& converted)
{
    if (from == to || value.isNull) {
        converted = value;
        return Status::Ok;
    }
    VARIANT between;
    VariantInit(&between);
    uint32_t status = ValueToVariant(value, from, parameter, between);
    if (status == Status::Ok)
        status = VariantToValue(between, to, parameter, converted);
    VariantClear(&between);
    return status;
}

} // namespace

uint32_t ValueToVariant(const Value& value, int32_t type, const CString& parameter, VARIANT& out)
{
    VariantClear(&out);
    if (value.isNull) {
        out.vt = VT_NULL;
        return Status::Ok;
    }
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        out.vt = VT_I4;
        out.lVal = value.integer;
        return Status::Ok;
    case RDFieldDefinition::NumberType:
        out.vt = VT_R8;
        out.dblVal = value.number / 100.0;
        return Status::Ok;
    case RDFieldDefinition::CurrencyType: {
        VARIANT number;
        VariantInit(&number);
        number.vt = VT_R8;
        number.dblVal = value.number / 100.0;
        return SUCCEEDED(VariantChangeType(&out, &number, 0, VT_CY)) ? Status::Ok : wrongType(parameter);
    }
    case RDFieldDefinition::BooleanType:
        out.vt = VT_BOOL;
        out.boolVal = value.integer ? VARIANT_TRUE : VARIANT_FALSE;
        return Status::Ok;
    case RDFieldDefinition::DateType:
        out.vt = VT_DATE;
        out.date = automationDate(value.integer, 0);
        return Status::Ok;
    case RDFieldDefinition::TimeType:
        out.vt = VT_DATE;
        out.date = value.integer < 0 ? 0.0 : value.integer / 86400.0;
        return Status::Ok;
    case RDFieldDefinition::DateTimeType:
        out.vt = VT_DATE;
        out.date = automationDate(value.integer, value.timePart);
        return Status::Ok;
    case RDFieldDefinition::StringType:
    case 12:
    case 13:
        out.vt = VT_BSTR;
        out.bstrVal = SysAllocStringLen(value.text.GetString(), static_cast<UINT>(value.text.GetLength()));
        if (!out.bstrVal) {
            out.vt = VT_EMPTY;
            return ReportError(Status::MemoryFull);
        }
        return Status::Ok;
    default:
        return wrongType(parameter);
    }
}

DBPromptingVarValueItem::Value FieldValueFromBuffer(const uint8_t* buffer, int32_t type)
{
    DBPromptingVarValueItem::Value value;
    value.isNull = false;
    const auto read = [&](auto narrow) {
        std::memcpy(&narrow, buffer, sizeof narrow);
        return narrow;
    };
    switch (type) {
    case 0:
        value.integer = read(int8_t());
        break;
    case 1:
        value.integer = read(uint8_t());
        break;
    case 2:
        value.integer = read(int16_t());
        break;
    case 3:
        value.integer = read(uint16_t());
        break;
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        value.number = read(double());
        break;
    case RDFieldDefinition::BooleanType:
        value.integer = read(uint8_t());
        break;
    case RDFieldDefinition::StringType:
    case 12:
    case 13:
        value.text = reinterpret_cast<const char16_t*>(buffer);
        break;
    case RDFieldDefinition::DateTimeType:
        value.integer = read(int32_t());
        std::memcpy(&value.timePart, buffer + sizeof(int32_t), sizeof(int32_t));
        break;
    default:
        value.integer = read(int32_t());
        break;
    }
    return value;
}

uint32_t VariantToValue(const VARIANT& in, int32_t type, const CString& parameter, Value& value)
{
    value = Value();
    if (in.vt == VT_EMPTY || in.vt == VT_NULL)
        return Status::Ok;
    const bool text = type == RDFieldDefinition::StringType || type == 12 || type == 13;
    std::vector<uint8_t> buffer;
    try {
        buffer.assign(text ? static_cast<size_t>(DBMaximumFieldLength) + sizeof(char16_t) : 2 * sizeof(double), 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    bool noValue = true;
    if (!VariantToFieldValue(in, buffer.data(), type, static_cast<uint32_t>(buffer.size()), noValue))
        return wrongType(parameter);
    if (noValue)
        return Status::Ok;
    value = FieldValueFromBuffer(buffer.data(), type);
    return Status::Ok;
}

uint32_t RangeToVariant(const Value* lower, const Value* upper, uint8_t flags, int32_t type, const CString& parameter,
    VARIANT& out)
{
    VariantClear(&out);
    VARIANT ends[2];
    VariantInit(&ends[0]);
    VariantInit(&ends[1]);
    const auto clear = [&] {
        VariantClear(&ends[0]);
        VariantClear(&ends[1]);
    };
    const bool open[2] = {(flags & DBPromptingVarValueItem::NoLowerBound) || !lower || lower->isNull,
        (flags & DBPromptingVarValueItem::NoUpperBound) || !upper || upper->isNull};
    const Value* bounds[2] = {lower, upper};
    for (int end = 0; end < 2; ++end) {
        if (open[end])
            continue;
        if (const uint32_t status = ValueToVariant(*bounds[end], type, parameter, ends[end])) {
            clear();
            return status;
        }
    }
    ComPtr<IQEParameterRange> range;
    HRESULT result =
        CreateQueryEngineObject(CLSID_QEParameterRange, IID_IQEParameterRange, reinterpret_cast<void**>(range.out()));
    if (SUCCEEDED(result))
        result = range->setLowerBound(ends[0]);
    if (SUCCEEDED(result))
        result = range->setLowerIncluded((flags & DBPromptingVarValueItem::IncludeLowerBound) ? VARIANT_TRUE
                                                                                             : VARIANT_FALSE);
    if (SUCCEEDED(result))
        result = range->setUpperBound(ends[1]);
    if (SUCCEEDED(result))
        result = range->setUpperIncluded((flags & DBPromptingVarValueItem::IncludeUpperBound) ? VARIANT_TRUE
                                                                                             : VARIANT_FALSE);
    clear();
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    out.vt = VT_DISPATCH;
    out.pdispVal = range.handOut();
    return Status::Ok;
}

uint32_t ParameterValueToVariant(const DBPromptingVarValueItem& values, int32_t type, VARIANT& out)
{
    VariantClear(&out);
    const CString parameter = values.getParameterFieldName();
    const RDPromptingVarFieldDefinition* field = values.getFieldDefinition();
    const int32_t held = field ? field->getValueType() : type;
    if (values.isNullValue()) {
        out.vt = VT_NULL;
        return Status::Ok;
    }
    const bool ranges = values.holdsRanges();
    const int32_t count = ranges ? values.getNumberOfRanges() : values.getNumberOfValues();
    const auto one = [&](int32_t index, VARIANT& value) -> uint32_t {
        if (!ranges) {
            const Value* discrete = values.getNthDiscreteValue(index);
            Value converted;
            if (discrete)
                if (const uint32_t status = convertValue(*discrete, held, type, parameter, converted))
                    return status;
            return ValueToVariant(converted, type, parameter, value);
        }
        const Value* start = nullptr;
        const Value* end = nullptr;
        uint8_t flags = 0;
        (void)values.getNthRange(index, start, end, flags);
        Value ends[2];
        if (start)
            if (const uint32_t status = convertValue(*start, held, type, parameter, ends[0]))
                return status;
        if (end)
            if (const uint32_t status = convertValue(*end, held, type, parameter, ends[1]))
                return status;
        return RangeToVariant(start ? &ends[0] : nullptr, end ? &ends[1] : nullptr, flags, type, parameter, value);
    };
    if (count == 0)
        return Status::Ok;
    if (count == 1)
        return one(0, out);
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(count));
    if (!array)
        return ReportError(Status::MemoryFull);
    for (LONG index = 0; index < count; ++index) {
        VARIANT element;
        VariantInit(&element);
        uint32_t status = one(index, element);
        if (status == Status::Ok && FAILED(SafeArrayPutElement(array, &index, &element)))
            status = ReportError(Status::MemoryFull);
        VariantClear(&element);
        if (status) {
            SafeArrayDestroy(array);
            return status;
        }
    }
    out.vt = VT_ARRAY | VT_VARIANT;
    out.parray = array;
    return Status::Ok;
}
