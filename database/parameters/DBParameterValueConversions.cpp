/*
 * Moves parameter values between three forms: the field's Value, a raw byte buffer and a VARIANT.
 * PromptValueToVariant and VariantToPromptValue both pass through the raw buffer, with
 * FieldValueToBuffer and FieldValueFromBuffer as its two ends. ParameterValueToVariant sits on
 * top: it converts each held value to the parameter's type, has ranges built by RangeToVariant and
 * gathers several results in a SAFEARRAY. The functions that fill a VARIANT clear it on entry, so
 * the caller must pass an initialised one.
 */
#include "database/parameters/DBParameterValueConversions.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QEValueTypes.h"
#include "database/engine/VariantValues.h"
#include "database/fields/DBFieldBase.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEParameterObjects.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

using Value = DBPromptingVarValueItem::Value;

uint32_t parameterValueWrongType(const CString& parameter)
{
    // Drops any error already current, so that the report left behind is the one naming the
    // parameter.
    ClearCurrentError();
    return ReportError(Status::ParameterValueWrongType, 0, parameter);
}

// A parameter of a memo type takes its values as texts.
int32_t parameterRawTypeOf(int32_t type)
{
    return type == 12 || type == 13 ? RDFieldDefinition::StringType : type;
}

// The types whose values have a VARIANT form.
bool parameterHasVariantForm(int32_t rawType)
{
    // Memo types 12 and 13 fail this test, so callers map the type with parameterRawTypeOf first.
    return (rawType >= 0 && rawType <= 11) || rawType == RDFieldDefinition::DateTimeType;
}

// Copies bytes because offset need not suit Raw's alignment; raw must already hold offset plus the
// size of Raw.
template <typename Raw> void writeParameterRaw(std::vector<uint8_t>& raw, size_t offset, Raw value)
{
    std::memcpy(raw.data() + offset, &value, sizeof value);
}

// `value` of type `from` as a value of type `to`.
uint32_t convertParameterValue(const Value& value, int32_t from, int32_t to, const CString& parameter, Value& converted)
{
    // A null or same-type value is copied without a VARIANT, so a type that has no VARIANT form is
    // not refused here; the callers' later steps check that.
    if (from == to || value.isNull) {
        converted = value;
        return Status::Ok;
    }
    VARIANT between;
    VariantInit(&between);
    // The VARIANT is the common ground between two types: a number for a text parameter becomes a
    // VARIANT of the number and is then read back as a text. The second step runs only when the
    // first succeeded, and the VARIANT is cleared either way.
    uint32_t status = PromptValueToVariant(value, from, parameter, between);
    if (status == Status::Ok)
        status = VariantToPromptValue(between, to, parameter, converted);
    VariantClear(&between);
    return status;
}

} // namespace

// The buffer must hold the full width of the type, and a text must end in a zero unit, since
// nothing else stops the text loop.
DBPromptingVarValueItem::Value FieldValueFromBuffer(const uint8_t* buffer, int32_t type)
{
    Value value;
    value.isNull = false;
    // The argument only selects the type to read. Its signedness matters when the result is
    // widened: the byte 0xFF gives -1 for type 0 and 255 for type 1.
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
        value.integer = read(int16_t()) ? 1 : 0;
        break;
    case RDFieldDefinition::StringType:
    case 12:
    case 13: {
        // The buffer need not be aligned for 16-bit units.
        for (const uint8_t* at = buffer;; at += sizeof(char16_t)) {
            char16_t unit = 0;
            std::memcpy(&unit, at, sizeof unit);
            if (!unit)
                break;
            value.text += unit;
        }
        break;
    }
    // Two 32-bit halves: the first goes to integer, the second, at offset 4, to timePart.
    // FieldValueToBuffer writes the same layout.
    case RDFieldDefinition::DateTimeType:
        value.integer = read(int32_t());
        std::memcpy(&value.timePart, buffer + sizeof(int32_t), sizeof(int32_t));
        break;
    // A type without a case of its own is read as a 32-bit integer, so the buffer needs at least
    // four bytes.
    default:
        value.integer = read(int32_t());
        break;
    }
    return value;
}

uint32_t FieldValueToBuffer(const Value& value, int32_t type, std::vector<uint8_t>& raw)
{
    const int32_t rawType = parameterRawTypeOf(type);
    try {
        if (rawType == RDFieldDefinition::StringType) {
            const auto units = static_cast<size_t>(value.text.GetLength());
            // One unit more than the text, zero-filled, so the terminator is in place before the
            // copy: "AB" takes 6 bytes, the last two staying zero.
            raw.assign((units + 1) * sizeof(char16_t), 0);
            std::memcpy(raw.data(), value.text.GetString(), units * sizeof(char16_t));
            return Status::Ok;
        }
        // Sixteen zeroed bytes serve every type that is not a text; the cases below write at most
        // eight of them.
        raw.assign(2 * sizeof(double), 0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    switch (rawType) {
    // One case covers the signed and the unsigned type, as narrowing keeps the low bits: -1 is
    // stored as 0xFF and read back as -1 for type 0.
    case 0:
    case 1:
        writeParameterRaw(raw, 0, static_cast<uint8_t>(value.integer));
        break;
    case 2:
    case 3:
        writeParameterRaw(raw, 0, static_cast<uint16_t>(value.integer));
        break;
    case RDFieldDefinition::NumberType:
    case RDFieldDefinition::CurrencyType:
        writeParameterRaw(raw, 0, value.number);
        break;
    case RDFieldDefinition::BooleanType:
        writeParameterRaw(raw, 0, static_cast<int16_t>(value.integer ? 1 : 0));
        break;
    case RDFieldDefinition::DateTimeType:
        writeParameterRaw(raw, 0, value.integer);
        writeParameterRaw(raw, sizeof(int32_t), value.timePart);
        break;
    default:
        writeParameterRaw(raw, 0, value.integer);
        break;
    }
    return Status::Ok;
}

uint32_t PromptValueToVariant(const Value& value, int32_t type, const CString& parameter, VARIANT& out)
{
    VariantClear(&out);
    // Tested before the type, so a null value gives VT_NULL even for a type that has no VARIANT
    // form.
    if (value.isNull) {
        out.vt = VT_NULL;
        return Status::Ok;
    }
    const int32_t rawType = parameterRawTypeOf(type);
    if (!parameterHasVariantForm(rawType))
        return parameterValueWrongType(parameter);
    std::vector<uint8_t> raw;
    if (const uint32_t status = FieldValueToBuffer(value, rawType, raw))
        return status;
    // Running out of memory keeps its own status; another failure becomes the wrong-type report
    // that names the parameter.
    if (const uint32_t status = ValueToVariant(raw.data(), rawType, out))
        return status == Status::MemoryFull ? status : parameterValueWrongType(parameter);
    return Status::Ok;
}

uint32_t VariantToPromptValue(const VARIANT& in, int32_t type, const CString& parameter, Value& value)
{
    // Reset first, so the early returns and the failures below leave no earlier value behind.
    value = Value();
    if (in.vt == VT_EMPTY || in.vt == VT_NULL)
        return Status::Ok;
    const int32_t rawType = parameterRawTypeOf(type);
    if (!parameterHasVariantForm(rawType))
        return parameterValueWrongType(parameter);
    std::vector<uint8_t> buffer;
    try {
        // A text gets room for the longest field plus a terminator. The size is also passed to
        // VariantCopyToValue as the room it may fill.
        buffer.assign(rawType == RDFieldDefinition::StringType
                ? static_cast<size_t>(DBMaximumFieldLength) + sizeof(char16_t)
                : 2 * sizeof(double),
            0);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    bool isNull = true;
    if (const uint32_t status =
            VariantCopyToValue(in, buffer.data(), rawType, static_cast<uint32_t>(buffer.size()), isNull))
        return status == Status::MemoryFull ? status : parameterValueWrongType(parameter);
    // When the copy reports null, value stays as reset above and the buffer is not read.
    if (!isNull)
        value = FieldValueFromBuffer(buffer.data(), rawType);
    return Status::Ok;
}

uint32_t RangeToVariant(const DBDataInterface* data, const void* lower, const void* upper, uint8_t flags,
    int32_t type, VARIANT& out)
{
    VariantClear(&out);
    VARIANT ends[2];
    VariantInit(&ends[0]);
    VariantInit(&ends[1]);
    // Both ends belong to this function throughout; they are cleared after a failed conversion and
    // again once the setters have run, whatever the result.
    const auto clear = [&] {
        VariantClear(&ends[0]);
        VariantClear(&ends[1]);
    };
    // The flag wins over the pointer: with NoLowerBound set, a given lower value is ignored and
    // the end is open.
    const void* bounds[2] = {(flags & DBPromptingVarValueItem::NoLowerBound) ? nullptr : lower,
        (flags & DBPromptingVarValueItem::NoUpperBound) ? nullptr : upper};
    for (int end = 0; end < 2; ++end) {
        if (const uint32_t status = ValueToVariant(bounds[end], type, ends[end])) {
            clear();
            return status;
        }
    }
    ComPtr<IQEEngine> engine;
    if (data)
        data->getEngineSession(engine);
    ComPtr<IQEParameterRange> range;
    // Without data or an engine session the result is E_POINTER, which skips the setters and is
    // reported like an engine failure.
    HRESULT result = engine ? engine->newRange(range.out()) : E_POINTER;
    // Each setter runs only while the result is a success, so the first failing HRESULT is the one
    // reported.
    if (SUCCEEDED(result))
        result = range->setLowerBound(ends[0]);
    if (SUCCEEDED(result))
        result = range->setLowerIncluded(
            (flags & DBPromptingVarValueItem::IncludeLowerBound) ? VARIANT_TRUE : VARIANT_FALSE);
    if (SUCCEEDED(result))
        result = range->setUpperBound(ends[1]);
    if (SUCCEEDED(result))
        result = range->setUpperIncluded(
            (flags & DBPromptingVarValueItem::IncludeUpperBound) ? VARIANT_TRUE : VARIANT_FALSE);
    clear();
    if (const uint32_t status = GetErrorInfoText(result))
        return status;
    // Reached only with a complete range, so a failure leaves out empty. handOut passes the
    // reference on to out, whose VariantClear then releases it.
    out.vt = VT_DISPATCH;
    out.pdispVal = range.handOut();
    return Status::Ok;
}

uint32_t ParameterValueToVariant(const DBDataInterface* data, const DBPromptingVarValueItem& values, int32_t type,
    VARIANT& out)
{
    VariantClear(&out);
    const CString parameter = values.getParameterFieldName();
    const RDPromptingVarFieldDefinition* field = values.getFieldDefinition();
    // Without a bound field the values are taken to be of the parameter's type already, which
    // makes convertParameterValue a plain copy.
    const int32_t held = field ? field->getValueType() : type;
    if (values.isNullValue()) {
        out.vt = VT_NULL;
        return Status::Ok;
    }
    const bool ranges = values.holdsRanges();
    const int32_t count = ranges ? values.getNumberOfRanges() : values.getNumberOfValues();
    // Builds the VARIANT for one index, for a lone value as well as for an array element, so both
    // follow the same rules.
    const auto one = [&](int32_t index, VARIANT& value) -> uint32_t {
        if (!ranges) {
            const Value* discrete = values.getNthDiscreteValue(index);
            // Stays a default Value when no discrete value is found at the index.
            Value converted;
            if (discrete)
                if (const uint32_t status = convertParameterValue(*discrete, held, type, parameter, converted))
                    return status;
            return PromptValueToVariant(converted, type, parameter, value);
        }
        // Checked up front because the bounds may not reveal it: open ends are skipped below, and
        // a same-type conversion does not test the type.
        if (!parameterHasVariantForm(parameterRawTypeOf(type)))
            return parameterValueWrongType(parameter);
        const Value* start = nullptr;
        const Value* end = nullptr;
        uint8_t flags = 0;
        (void)values.getNthRange(index, start, end, flags);
        const Value* given[2] = {start, end};
        // Owns the bytes that bounds points into, so it must outlive the RangeToVariant call.
        std::vector<uint8_t> raw[2];
        const void* bounds[2] = {nullptr, nullptr};
        for (int at = 0; at < 2; ++at) {
            // A missing or null end keeps its null bound, which RangeToVariant treats as open.
            if (!given[at] || given[at]->isNull)
                continue;
            Value converted;
            if (const uint32_t status = convertParameterValue(*given[at], held, type, parameter, converted))
                return status;
            if (const uint32_t status = FieldValueToBuffer(converted, type, raw[at]))
                return status;
            bounds[at] = raw[at].data();
        }
        return RangeToVariant(data, bounds[0], bounds[1], flags, parameterRawTypeOf(type), value);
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
        // SafeArrayPutElement stores its own copy, so the element is cleared on every round,
        // stored or not.
        VariantClear(&element);
        if (status) {
            // Destroying the array also clears the elements already stored, ranges included; out
            // is still empty at this point.
            SafeArrayDestroy(array);
            return status;
        }
    }
    // From here out owns the array, and clearing out destroys it.
    out.vt = VT_ARRAY | VT_VARIANT;
    out.parray = array;
    return Status::Ok;
}
