/*
 * Checks how a stored field value is turned into the VARIANT that automation hosts receive. A
 * table holds raw stored bytes beside the variant type and number expected from them; one test
 * feeds each row through a DSFieldDataValue and FieldValueToVariant, then reads the result back as
 * a double. Strings, null values and unreadable values have tests of their own, because they bring
 * ownership, an empty result or a failure. Apart from the string test, the out VARIANT is given a
 * wrong type before each call, so a conversion that does not write it shows.
 */
#include "automation/pages/FieldValueToVariant.h"

#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "platform/com/Bstr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The bytes of one stored value and the VARIANT it must become. The day
// numbers and OLE dates were worked out independently with Python's
// datetime: (date - date(1899, 12, 30)).days, and date.toordinal() +
// 1721424 for the engine's day number.
struct FieldVariantCase {
    const char* what;
    int32_t type;
    // In the stored layout and this machine's byte order, as built by the two helpers below.
    std::vector<uint8_t> bytes;
    VARTYPE expectedType;
    // One double stands for all the result types, so a single comparison serves the whole table;
    // it is 0 for VT_EMPTY, where there is no number.
    double expected;
};

// Copies the value's own bytes, so a row has exactly the width of T. Rows name T where a plain
// literal would have the wrong width: 7 alone is an int and would give four bytes, not the single
// one of Int8.
template <typename T>
std::vector<uint8_t> fieldVariantBytes(T value)
{
    std::vector<uint8_t> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Eight bytes: the day number first, then the seconds since midnight.
std::vector<uint8_t> fieldVariantDayTime(int32_t day, int32_t seconds)
{
    std::vector<uint8_t> bytes = fieldVariantBytes(day);
    const std::vector<uint8_t> time = fieldVariantBytes(seconds);
    bytes.insert(bytes.end(), time.begin(), time.end());
    return bytes;
}

// A type that is not listed yields 0. The type itself is compared separately, so this does not
// hide a wrong one. A true boolean reads as -1, the value of VARIANT_TRUE.
double fieldVariantNumber(const VARIANT& value)
{
    switch (value.vt) {
    case VT_UI1:
        return value.bVal;
    case VT_I2:
        return value.iVal;
    case VT_I4:
        return value.lVal;
    case VT_R8:
        return value.dblVal;
    case VT_BOOL:
        return value.boolVal;
    case VT_DATE:
        return value.date;
    default:
        return 0;
    }
}

// Dates lose 2415018, the day number of 1899-12-30: 2451544 - 2415018 = 36526. Seconds are divided
// by 86400, so 64800 adds 0.75. Before day zero the fraction is taken away instead, giving -1 -
// 0.25 = -1.25. A part of -1 means absent: without a date the result is empty, without a time the
// date stands alone.
const FieldVariantCase kFieldVariantCases[] = {
    {"signed byte", DSValueType::Int8, fieldVariantBytes<int8_t>(7), VT_UI1, 7},
    {"unsigned byte", DSValueType::UInt8, fieldVariantBytes<uint8_t>(200), VT_UI1, 200},
    {"short", DSValueType::Int16, fieldVariantBytes<int16_t>(-300), VT_I2, -300},
    {"unsigned short", DSValueType::UInt16, fieldVariantBytes<uint16_t>(300), VT_I2, 300},
    {"long", DSValueType::Int32, fieldVariantBytes<int32_t>(-70000), VT_I4, -70000},
    {"unsigned long", DSValueType::UInt32, fieldVariantBytes<uint32_t>(70000), VT_I4, 70000},
    {"number in hundredths", DSValueType::Number, fieldVariantBytes(-250.0), VT_R8, -2.5},
    {"currency in hundredths", DSValueType::Currency, fieldVariantBytes(1234.0), VT_R8, 12.34},
    {"boolean true", DSValueType::Boolean, fieldVariantBytes<int16_t>(1), VT_BOOL, VARIANT_TRUE},
    {"boolean false", DSValueType::Boolean, fieldVariantBytes<int16_t>(0), VT_BOOL, VARIANT_FALSE},
    // 2000-01-01.
    {"date", DSValueType::Date, fieldVariantBytes<int32_t>(2451544), VT_DATE, 36526},
    // 1899-12-30, the DATE 0.0.
    {"date zero", DSValueType::Date, fieldVariantBytes<int32_t>(2415018), VT_DATE, 0},
    {"no date", DSValueType::Date, fieldVariantBytes<int32_t>(-1), VT_EMPTY, 0},
    {"time", DSValueType::Time, fieldVariantBytes<int32_t>(21600), VT_DATE, 0.25},
    {"no time", DSValueType::Time, fieldVariantBytes<int32_t>(-1), VT_EMPTY, 0},
    // 2000-01-01 18:00.
    {"date-time", DSValueType::DateTime, fieldVariantDayTime(2451544, 64800), VT_DATE, 36526.75},
    // 1899-12-29 06:00: the fraction counts forward from the day's midnight.
    {"date-time before day zero", DSValueType::DateTime, fieldVariantDayTime(2415017, 21600), VT_DATE, -1.25},
    {"date-time without time", DSValueType::DateTime, fieldVariantDayTime(2451544, -1), VT_DATE, 36526},
    {"date-time without date", DSValueType::DateTime, fieldVariantDayTime(-1, 600), VT_EMPTY, 0},
    {"memo", DSValueType::PersistentMemo, fieldVariantBytes<int32_t>(0), VT_EMPTY, 0},
    {"blob", DSValueType::Blob, fieldVariantBytes<int32_t>(0), VT_EMPTY, 0},
    {"picture", DSValueType::Picture, fieldVariantBytes<int32_t>(0), VT_EMPTY, 0},
};

TEST(FieldValueToVariantTest, EachStoredTypeBecomesItsVariant)
{
    for (const FieldVariantCase& each : kFieldVariantCases) {
        SCOPED_TRACE(each.what);
        RDFieldDefinition field;
        field.setValueType(each.type);
        DSFieldDataValue value(&field, each.bytes.data());
        VARIANT out;
        // No row expects VT_ERROR, so a type left unwritten fails.
        out.vt = VT_ERROR;
        ASSERT_EQ(FieldValueToVariant(field, &value, out), S_OK);
        EXPECT_EQ(out.vt, each.expectedType);
        EXPECT_DOUBLE_EQ(fieldVariantNumber(out), each.expected);
    }
}

TEST(FieldValueToVariantTest, StringIsCopied)
{
    RDFieldDefinition field;
    field.setValueType(DSValueType::String);
    const char16_t text[] = u"Copper Kettle";
    DSFieldDataValue value(&field, text);
    VARIANT out;
    ASSERT_EQ(FieldValueToVariant(field, &value, out), S_OK);
    ASSERT_EQ(out.vt, VT_BSTR);
    // Different addresses show that the variant has a BSTR of its own, which VariantClear frees
    // below.
    EXPECT_NE(static_cast<const void*>(out.bstrVal), static_cast<const void*>(text));
    EXPECT_EQ(std::u16string(out.bstrVal, SysStringLen(out.bstrVal)), u"Copper Kettle");
    VariantClear(&out);
}

TEST(FieldValueToVariantTest, NullAndMissingValuesAreEmpty)
{
    RDFieldDefinition field;
    field.setValueType(DSValueType::Currency);
    // A value object that holds null; the second call passes no value object at all. Both must
    // come out as VT_EMPTY with S_OK, not as an error.
    DSFieldDataValue null(&field, nullptr);
    VARIANT out;
    out.vt = VT_I4;
    EXPECT_EQ(FieldValueToVariant(field, &null, out), S_OK);
    EXPECT_EQ(out.vt, VT_EMPTY);
    out.vt = VT_I4;
    EXPECT_EQ(FieldValueToVariant(field, nullptr, out), S_OK);
    EXPECT_EQ(out.vt, VT_EMPTY);
}

// A value whose bytes cannot be fetched, as a spilled value that lost its
// stream.
class UnreadableFieldVariantValue final : public DSFieldDataValue {
public:
    // Gives a failure status together with a null pointer. The status has to be looked at, or the
    // null would pass for an empty value.
    uint32_t getValuePointer(const void*& value) override
    {
        value = nullptr;
        return DSDataValueStatus::SpilledFetchFailed;
    }
};

TEST(FieldValueToVariantTest, UnreadableValueFails)
{
    RDFieldDefinition field;
    field.setValueType(DSValueType::Int32);
    UnreadableFieldVariantValue value;
    VARIANT out;
    out.vt = VT_I4;
    EXPECT_EQ(FieldValueToVariant(field, &value, out), E_FAIL);
    // The result is emptied on failure too, so the VT_I4 set above does not survive.
    EXPECT_EQ(out.vt, VT_EMPTY);
}

} // namespace
