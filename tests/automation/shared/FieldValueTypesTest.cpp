// The value-type numbering at the automation boundary, both ways, and the
// raw values of the data engine as hosts read them.
#include "automation/shared/FieldValueTypes.h"
#include "foundation/calendar/DateTimeArithmetic.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/mfc/core/CString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One value type under its two numbers: the one used inside and the one hosts see.
struct ValueTypePair {
    int32_t internal;
    int32_t automation;
};

// Up to 15 the automation number is one higher; from 20 on it is three lower, so 20 becomes 17.
// The types 16 to 19 have no counterpart, which is why the two runs close up outside.
constexpr ValueTypePair RoundTrips[] = {{0, 1}, {6, 7}, {7, 8}, {11, 12}, {13, 14}, {15, 16}, {20, 17}, {22, 19},
    {24, 21}};

TEST(FieldValueTypes, ScalarAndPictureTypesRoundTrip)
{
    for (const ValueTypePair& pair : RoundTrips) {
        EXPECT_EQ(ToAutomationFieldValueType(pair.internal), pair.automation) << pair.internal;
        EXPECT_EQ(FromAutomationFieldValueType(pair.automation), pair.internal) << pair.automation;
    }
}

// Each side has its own number for unknown: 22 going out and 255 coming in. The two meet, as 255
// goes out as 22 and 22 comes in as 255.
TEST(FieldValueTypes, TypesWithoutCounterpartMeetTheUnknownTypes)
{
    for (int32_t internal : {16, 19, 25, 255, -1})
        EXPECT_EQ(ToAutomationFieldValueType(internal), 22) << internal;
    for (int32_t automation : {0, 22, 23, -5})
        EXPECT_EQ(FromAutomationFieldValueType(automation), 255) << automation;
}

TEST(FieldValueTypes, EveryInternalTypeMapsAsTheTableSays)
{
    // The range reaches past both ends of the table, so the edges are covered: -1 gives 22, 0
    // gives 1, 15 gives 16, 16 gives 22, 24 gives 21 and 25 gives 22.
    for (int32_t internal = -3; internal <= 30; ++internal) {
        int32_t expected = 22;
        if (internal >= 0 && internal <= 15)
            expected = internal + 1;
        else if (internal >= 20 && internal <= 24)
            expected = internal - 3;
        EXPECT_EQ(ToAutomationFieldValueType(internal), expected) << internal;
    }
}

// The raw value of `type` converted, with the HRESULT checked.
VARIANT convertedFieldValue(int32_t type, const void* raw)
{
    // GoogleTest's fatal assertions need a void function, so a helper returning a value has to use
    // EXPECT. For a text the caller gets the BSTR and has to free it.
    VARIANT value;
    EXPECT_EQ(FieldValueToVariant(type, raw, &value), S_OK) << type;
    return value;
}

TEST(FieldValueToVariant, IntegersKeepTheirWidth)
{
    // 200 does not fit a signed byte, where it would read as -56, so the unsigned type is really
    // tested.
    const uint8_t byte = 200;
    const int16_t shortValue = -1234;
    const int32_t longValue = 123456789;
    VARIANT value = convertedFieldValue(1, &byte);
    EXPECT_EQ(value.vt, VT_UI1);
    EXPECT_EQ(value.bVal, 200);
    value = convertedFieldValue(2, &shortValue);
    EXPECT_EQ(value.vt, VT_I2);
    EXPECT_EQ(value.iVal, -1234);
    value = convertedFieldValue(5, &longValue);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 123456789);
}

// The raw double counts hundredths, so 1234 goes out as 12.34. Currency becomes a plain VT_R8 as
// well, not VT_CY.
TEST(FieldValueToVariant, NumbersAndCurrencyAreKeptInHundredths)
{
    const double hundredths = 1234;
    for (int32_t type : {6, 7}) {
        const VARIANT value = convertedFieldValue(type, &hundredths);
        EXPECT_EQ(value.vt, VT_R8);
        EXPECT_DOUBLE_EQ(value.dblVal, 12.34);
    }
}

TEST(FieldValueToVariant, BooleansGoOutAsKept)
{
    // -1 is the value of VARIANT_TRUE, so the kept number needs no translation.
    const int16_t kept = -1;
    const VARIANT value = convertedFieldValue(8, &kept);
    EXPECT_EQ(value.vt, VT_BOOL);
    EXPECT_EQ(value.boolVal, VARIANT_TRUE);
}

TEST(FieldValueToVariant, DatesCountFromTheAutomationEpoch)
{
    // 2005-01-01 is day 38353 after 1899-12-30 (Python's datetime agrees).
    const int32_t day = DateToDayNumber(2005, 1, 1);
    VARIANT value = convertedFieldValue(9, &day);
    EXPECT_EQ(value.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(value.date, 38353.0);
    // -1 stands for no date and gives an empty variant, not the day before the first one.
    const int32_t noDay = -1;
    EXPECT_EQ(convertedFieldValue(9, &noDay).vt, VT_EMPTY);
}

TEST(FieldValueToVariant, EarlyYearsReadBackAsGiven)
{
    // No century is added to a year below 100: the year 50 stays 50.
    const int32_t day = DateToDayNumber(50, 3, 1);
    const VARIANT value = convertedFieldValue(9, &day);
    ASSERT_EQ(value.vt, VT_DATE);
    int32_t readDay = 0;
    int32_t readSeconds = 0;
    // Reading the variant back must give the same day number, which covers dates far before the
    // epoch, where the count is negative.
    VariantToDateTime(value, readDay, readSeconds);
    EXPECT_EQ(readDay, day);
    int16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfMonth = 0;
    DayNumberToDate(readDay, year, month, dayOfMonth);
    EXPECT_EQ(year, 50);
    // 1950 would lie 1900 years of days later.
    EXPECT_LT(value.date, -600000.0);
}

TEST(FieldValueToVariant, TimesAreFractionsOfADay)
{
    // 43200 of the 86400 seconds of a day give 0.5.
    const int32_t noon = 43200;
    VARIANT value = convertedFieldValue(10, &noon);
    EXPECT_EQ(value.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(value.date, 0.5);
    const int32_t none = -1;
    EXPECT_EQ(convertedFieldValue(10, &none).vt, VT_EMPTY);
}

TEST(FieldValueToVariant, DateTimesJoinTheirHalves)
{
    // The whole part is the day, and 21600 / 86400 adds the 0.25.
    const DateTimePair pair{DateToDayNumber(2005, 1, 1), 21600};
    VARIANT value = convertedFieldValue(15, &pair);
    EXPECT_EQ(value.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(value.date, 38353.25);
    // A default-made pair counts as no value.
    const DateTimePair none;
    EXPECT_EQ(convertedFieldValue(15, &none).vt, VT_EMPTY);
}

TEST(FieldValueToVariant, StringsAreCopiedEvenWhenUnaligned)
{
    // A record slot may put a text at an odd address.
    alignas(2) unsigned char buffer[16] = {};
    const char16_t text[] = u"Kiel";
    // Copying bytes avoids writing char16_t through a misaligned pointer, which the language does
    // not allow.
    std::memcpy(buffer + 1, text, sizeof text);
    VARIANT value = convertedFieldValue(11, buffer + 1);
    ASSERT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(CString(value.bstrVal), CString(u"Kiel"));
    // The variant holds a copy of its own, so the test frees it.
    SysFreeString(value.bstrVal);
}

// A type that is not handed out is no error: the helper still expects S_OK, with an empty variant.
// A null raw value is treated the same way; only a null result pointer gives E_POINTER.
TEST(FieldValueToVariant, LongAndUnknownValuesAreNeverHandedOut)
{
    const char16_t memo[] = u"long text";
    for (int32_t type : {12, 13, 14, 16, 20, 24, 99})
        EXPECT_EQ(convertedFieldValue(type, memo).vt, VT_EMPTY) << type;
    EXPECT_EQ(convertedFieldValue(6, nullptr).vt, VT_EMPTY);
    EXPECT_EQ(FieldValueToVariant(6, memo, nullptr), E_POINTER);
}

} // namespace
