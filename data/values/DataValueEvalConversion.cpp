/*
 * Turns typed value bytes into the FLEvalValue objects that formulas read. FillEvalValue does the
 * type-by-type conversion, and the other functions build on it: they fetch the bytes from a data
 * value, supply the object to fill and turn a shortage of memory into a status. An Ok status
 * doesn't promise a value: a null value or a type without a formula value gives Ok and an empty
 * result, which callers must test for. The list function converts its elements the same way and
 * hands over its result only once all have succeeded.
 */
#include "data/values/DataValueEvalConversion.h"

#include "data/values/CompareDataValues.h"
#include "data/values/DSDataValue.h"
#include "data/values/DSDataValueList.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "formula/values/FLEvalValue.h"
#include "formula/values/FLEvalValueList.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Copies the 4 bytes instead of reading through an integer pointer, because a value in a record
// slot may stand at an odd address.
uint32_t conversionWord(const void* bytes, size_t offset = 0)
{
    uint32_t word = 0;
    std::memcpy(&word, static_cast<const uint8_t*>(bytes) + offset, sizeof word);
    return word;
}

// The evaluator value of element `index` of `values` (none: null).
uint32_t conversionElement(const DSDataValueList& values, int32_t index, int32_t type,
    std::unique_ptr<FLEvalValue>& made)
{
    made.reset();
    DSDataValue* value = values.getAt(index);
    if (!value)
        return Status::Ok;
    const void* bytes = nullptr;
    if (const uint32_t status = value->getValuePointer(bytes))
        return status;
    // The list's type is used here, not the element's own field type, so an element without a
    // field definition converts as well.
    return MakeEvalValue(type, bytes, made);
}

} // namespace

// Sets the kind and just the members that belong to it, so a reused object has to be blanked
// first, as RefillEvalValue does. Copying text can throw std::bad_alloc, which MakeEvalValue and
// RefillEvalValue catch.
bool FillEvalValue(int32_t type, const void* bytes, FLEvalValue& value)
{
    if (!bytes)
        return false;
    switch (type) {
    case DSValueType::Int8:
    case DSValueType::UInt8:
    case DSValueType::Int16:
    case DSValueType::UInt16:
    case DSValueType::Int32:
    case DSValueType::UInt32:
    case DSValueType::Number:
        value.kind = FLEvalKind::Number;
        value.amount = ValueToNumber(type, bytes);
        return true;
    case DSValueType::Currency:
        value.kind = FLEvalKind::Currency;
        value.amount = ValueToNumber(type, bytes);
        return true;
    case DSValueType::Boolean: {
        int16_t boolean = 0;
        std::memcpy(&boolean, bytes, sizeof boolean);
        value.kind = FLEvalKind::Boolean;
        // Any non-zero pattern becomes 1, so a stored -1 and a stored 1 give the same boolean.
        value.boolean = boolean != 0 ? 1 : 0;
        return true;
    }
    case DSValueType::Date:
        value.kind = FLEvalKind::Date;
        value.date = conversionWord(bytes);
        return true;
    case DSValueType::Time:
        value.kind = FLEvalKind::Time;
        value.time = conversionWord(bytes);
        return true;
    case DSValueType::DateTime:
        value.kind = FLEvalKind::DateTime;
        value.date = conversionWord(bytes);
        value.time = conversionWord(bytes, 4);
        return true;
    case DSValueType::String:
    case DSValueType::TransientMemo:
    case DSValueType::PersistentMemo: {
        value.kind = FLEvalKind::String;
        // Holds the text when it stands at an odd address; it must live until the CString has
        // taken its own copy.
        std::u16string copy;
        value.text = CString(AlignedStringValue(bytes, copy));
        return true;
    }
    default:
        return false;
    }
}

uint32_t MakeEvalValue(int32_t type, const void* bytes, std::unique_ptr<FLEvalValue>& value)
{
    value.reset();
    if (!bytes)
        return Status::Ok;
    std::unique_ptr<FLEvalValue> made(new (std::nothrow) FLEvalValue);
    if (!made)
        return ReportError(Status::MemoryFull);
    try {
        // Ownership passes on only if the type was converted; otherwise the object is dropped and
        // the empty result goes out with Ok.
        if (FillEvalValue(type, bytes, *made))
            value = std::move(made);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t MakeEvalValue(DSDataValue& value, std::unique_ptr<FLEvalValue>& made)
{
    made.reset();
    const RDFieldDefinition* field = value.getFieldDefinition();
    if (!field)
        return Status::Ok;
    const void* bytes = nullptr;
    if (const uint32_t status = value.getValuePointer(bytes))
        return status;
    return MakeEvalValue(field->getValueType(), bytes, made);
}

uint32_t RefillEvalValue(DSDataValue& value, std::unique_ptr<FLEvalValue>& held, FLEvalValue*& filled)
{
    filled = nullptr;
    const RDFieldDefinition* field = value.getFieldDefinition();
    if (!field)
        return Status::Ok;
    const void* bytes = nullptr;
    if (const uint32_t status = value.getValuePointer(bytes))
        return status;
    // A null value leaves `held` with the contents of an earlier record, so callers must go by
    // `filled` and not by `held`.
    if (!bytes)
        return Status::Ok;
    if (!held) {
        held.reset(new (std::nothrow) FLEvalValue);
        if (!held)
            return ReportError(Status::MemoryFull);
    }
    try {
        // Nothing of the last value (its text, its rounding) carries over.
        *held = FLEvalValue();
        if (FillEvalValue(field->getValueType(), bytes, *held))
            filled = held.get();
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t MakeEvalValueList(const DSDataValueList& values, int32_t type, const uint8_t* rangeFlags,
    FLEvalValueList& list)
{
    const int32_t count = values.getSize();
    // Checked before anything is converted: five elements would leave the third range without an
    // upper bound.
    if (rangeFlags && count % 2 != 0)
        return ReportError(Status::NotSupported);
    FLEvalValueList made;
    if (!rangeFlags) {
        for (int32_t i = 0; i < count; ++i) {
            std::unique_ptr<FLEvalValue> value;
            if (const uint32_t status = conversionElement(values, i, type, value))
                return status;
            if (const uint32_t status = made.addValue(std::move(value)))
                return status;
        }
    } else {
        // With six elements this runs for ranges 0 to 2; range 2 takes elements 4 and 5 and
        // rangeFlags[2].
        for (int32_t range = 0; range < count / 2; ++range) {
            const uint8_t flags = rangeFlags[range];
            std::unique_ptr<FLEvalValue> lower;
            std::unique_ptr<FLEvalValue> upper;
            // A bound the flags mark absent is never read.
            if (!(flags & FLRangeFlag::NoLowerBound)) {
                if (const uint32_t status = conversionElement(values, 2 * range, type, lower))
                    return status;
            }
            if (!(flags & FLRangeFlag::NoUpperBound)) {
                if (const uint32_t status = conversionElement(values, 2 * range + 1, type, upper))
                    return status;
            }
            if (const uint32_t status = made.addRange(std::move(lower), std::move(upper), flags))
                return status;
        }
    }
    // Filling a local list first is what keeps `list` unchanged when an element fails halfway.
    list = std::move(made);
    return Status::Ok;
}
