// Values between the data engine's raw forms and VARIANTs: each type out,
// each type back with the exact hundredths of decimals and currency, texts
// cut and trimmed to their buffer, dates through the one date conversion,
// what does not convert refused as a status, the split into numbers and
// dates, and the copies of raw values.
#include "database/engine/VariantValues.h"

#include "database/engine/VariantDates.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/ScratchRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies the object's bytes so that tests can compare bit for bit. Plain == would take -0.0 for
// 0.0 and would find a NaN unequal to itself.
std::vector<uint8_t> rawValueBytesOf(const void* value, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(value);
    return std::vector<uint8_t>(bytes, bytes + size);
}

// The template argument fixes the width of the raw value: rawValueOf<int16_t>(1) gives two bytes,
// while rawValueOf(150.0) deduces double and gives eight. A caller has to name the type wherever
// the literal's own type is not the raw form under test.
template <typename Raw> std::vector<uint8_t> rawValueOf(Raw value)
{
    return rawValueBytesOf(&value, sizeof value);
}

// The extra unit is the terminator, which c_str() guarantees, so u"West" gives (4 + 1) * 2 = 10
// bytes. A raw text carries no length, and the terminator is what ends it.
std::vector<uint8_t> rawValueText(const std::u16string& text)
{
    return rawValueBytesOf(text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

// The number is magnitude / 10^scale with the sign held apart: 1234 with scale 2 is 12.34, and
// 123456 with scale 5 and negative set is -1.23456. The upper 32 bits stay 0 from the value
// initialization.
VARIANT rawTestDecimal(uint64_t magnitude, BYTE scale, bool negative = false)
{
    DECIMAL value{};
    value.Lo64 = magnitude;
    value.scale = scale;
    value.sign = negative ? DECIMAL_NEG : 0;
    VARIANT variant;
    VariantInit(&variant);
    // A DECIMAL overlays the whole VARIANT, its reserved first word lying on vt, so a bare
    // assignment to decVal would also overwrite the type tag.
    SetVariantDecimal(variant, value);
    return variant;
}

// The returned VARIANT owns its BSTR. Copying the struct copies only the pointer, so exactly one
// of the copies may be passed to VariantClear.
VARIANT rawTestText(const char16_t* text)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(text);
    return variant;
}

// Starts from a double and converts it in place, which VariantChangeType allows. Asking for
// VT_BOOL with 1 therefore gives VARIANT_TRUE, which is -1. Whole numbers beyond 2^53 can't be
// built exactly this way.
VARIANT rawTestNumber(VARTYPE type, double number)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_R8;
    variant.dblVal = number;
    // EXPECT rather than ASSERT, because the fatal macros return without a value and so compile
    // only in functions returning void.
    EXPECT_EQ(VariantChangeType(&variant, &variant, 0, type), S_OK);
    return variant;
}

// googletest builds a new fixture for each test. The members exist before SetUp runs and outlast
// TearDown, with m_registry destroyed before m_module. The year shift is forgotten on both sides
// of a test, so that no date result depends on which test ran earlier.
class VariantValuesTest : public ::testing::Test {
protected:
    void SetUp() override { ForgetYearShift(); }
    void TearDown() override
    {
        ForgetYearShift();
        // Many tests provoke refusals on purpose, and the error state they leave must not reach
        // the next test.
        ClearCurrentError();
    }
    TestModule m_module;
    ScratchRegistry m_registry;
};

TEST_F(VariantValuesTest, EachRawValueGoesToItsVariant)
{
    // asNumber is what the resulting VARIANT gives when converted to VT_R8, not the raw value.
    // Type 6 holds hundredths, so raw 1234.0 is expected as 12.34, and a raw boolean 1 is expected
    // as -1.
    struct Case {
        int32_t type;
        std::vector<uint8_t> raw;
        VARTYPE variant;
        double asNumber;
    };
    // Day 2415019 is VARIANT date 1.0, so date 0.0 is day 2415018. 43200 of a day's 86400 seconds
    // is one half, and the pair together makes 1.5.
    const int32_t dayTime[2] = {2415019, 43200};
    // A raw -1 means no date or time, but the two types show it differently: type 9 gives
    // NoVariantDate and type 10 gives 0.0. Types 12, 13 and 14 and the unknown 16 and -1 succeed
    // with an empty VARIANT rather than fail.
    const Case cases[] = {
        {0, rawValueOf<int8_t>(-5), VT_I1, -5},
        {1, rawValueOf<uint8_t>(200), VT_UI1, 200},
        {2, rawValueOf<int16_t>(-30000), VT_I2, -30000},
        {3, rawValueOf<uint16_t>(60000), VT_UI2, 60000},
        {4, rawValueOf<int32_t>(-7), VT_I4, -7},
        {5, rawValueOf<uint32_t>(4000000000u), VT_UI4, 4e9},
        {6, rawValueOf(1234.0), VT_R8, 12.34},
        {7, rawValueOf(150.0), VT_CY, 1.5},
        {8, rawValueOf<int16_t>(1), VT_BOOL, -1},
        {8, rawValueOf<int16_t>(0), VT_BOOL, 0},
        {9, rawValueOf<int32_t>(2415019), VT_DATE, 1.0},
        {9, rawValueOf<int32_t>(-1), VT_DATE, NoVariantDate},
        {10, rawValueOf<int32_t>(21600), VT_DATE, 0.25},
        {10, rawValueOf<int32_t>(-1), VT_DATE, 0.0},
        {15, rawValueBytesOf(dayTime, sizeof dayTime), VT_DATE, 1.5},
        {12, rawValueText(u"memo"), VT_EMPTY, 0},
        {13, rawValueText(u"memo"), VT_EMPTY, 0},
        {14, rawValueOf<int32_t>(1), VT_EMPTY, 0},
        {16, rawValueOf(1.0), VT_EMPTY, 0},
        {-1, rawValueOf(1.0), VT_EMPTY, 0},
    };
    for (const Case& test : cases) {
        VARIANT out;
        VariantInit(&out);
        // An unaligned copy: raw values lie wherever a record puts them.
        std::vector<uint8_t> unaligned(test.raw.size() + 1);
        std::memcpy(unaligned.data() + 1, test.raw.data(), test.raw.size());
        ASSERT_EQ(ValueToVariant(unaligned.data() + 1, test.type, out), Status::Ok) << test.type;
        EXPECT_EQ(out.vt, test.variant) << test.type;
        // VT_EMPTY would itself convert to the number 0, so for the empty cases the check of vt
        // above is the one that counts.
        if (out.vt != VT_EMPTY) {
            VARIANT number;
            VariantInit(&number);
            // Converts into a second VARIANT, leaving out as ValueToVariant made it for the
            // VariantClear at the end of the loop.
            ASSERT_EQ(VariantChangeType(&number, &out, 0, VT_R8), S_OK) << test.type;
            EXPECT_DOUBLE_EQ(number.dblVal, test.asNumber) << test.type;
        }
        VariantClear(&out);
    }
    VARIANT text;
    VariantInit(&text);
    const std::vector<uint8_t> west = rawValueText(u"West");
    ASSERT_EQ(ValueToVariant(west.data(), 11, text), Status::Ok);
    ASSERT_EQ(text.vt, VT_BSTR);
    // The string is built from the BSTR's own length, so a terminator counted into the text would
    // show up as a fifth unit.
    EXPECT_EQ(std::u16string(text.bstrVal, SysStringLen(text.bstrVal)), u"West");
    // text still owns the BSTR for "West" here, so this call is given a filled VARIANT and not a
    // fresh one.
    ASSERT_EQ(ValueToVariant(nullptr, 4, text), Status::Ok);
    EXPECT_EQ(text.vt, VT_EMPTY) << "a null value leaves the variant empty (and cleared)";
}

TEST_F(VariantValuesTest, ACurrencyAmountBeyondItsRangeIsAStatusNotAWrappedNumber)
{
    VARIANT out;
    VariantInit(&out);
    // These hundredths stand for an amount of 1e20. A currency is a 64-bit integer counting
    // ten-thousandths, which ends near 9.22e14.
    const double huge = 1e20 * 100;
    EXPECT_NE(ValueToVariant(&huge, 7, out), Status::Ok);
    EXPECT_EQ(out.vt, VT_EMPTY);
    // In hundredths this is 123456789012.34. Currency counts ten-thousandths, so the stored
    // integer is 12345678901234 * 100 = 1234567890123400.
    const double large = 12345678901234.0;
    ASSERT_EQ(ValueToVariant(&large, 7, out), Status::Ok);
    ASSERT_EQ(out.vt, VT_CY);
    EXPECT_EQ(out.cyVal.int64, 1234567890123400) << "a large amount within the range keeps its cents";
}

TEST_F(VariantValuesTest, NumbersComeBackAsTheirHundredths)
{
    // hundredths is the number times 100, whatever scale the input had. Digits past the second
    // decimal stay as a fraction and are not rounded away: -1.23456 is expected as -123.456.
    struct Case {
        const char* what;
        VARIANT in;
        int32_t type;
        double hundredths;
    };
    const Case cases[] = {
        {"decimal 12.34", rawTestDecimal(1234, 2), 6, 1234.0},
        {"decimal 12.5 (scale 1)", rawTestDecimal(125, 1), 6, 1250.0},
        {"decimal 7 (scale 0)", rawTestDecimal(7, 0), 7, 700.0},
        {"decimal -1.23456", rawTestDecimal(123456, 5, true), 6, -123.456},
        {"currency 1.5", rawTestNumber(VT_CY, 1.5), 7, 150.0},
        {"currency -0.01", rawTestNumber(VT_CY, -0.01), 6, -1.0},
        {"I4 7", rawTestNumber(VT_I4, 7), 6, 700.0},
        {"R8 0.125", rawTestNumber(VT_R8, 0.125), 6, 12.5},
        {"text 2.5", rawTestText(u"2.5"), 7, 250.0},
    };
    for (const Case& test : cases) {
        // A shallow copy, since VariantToValue takes a VARIANT it may convert in place. The copy
        // takes over any BSTR and is the one cleared, so the entry in cases must not be cleared as
        // well.
        VARIANT in = test.in;
        double stored = -1;
        bool isNull = true;
        ASSERT_EQ(VariantToValue(in, &stored, test.type, sizeof stored, isNull), Status::Ok) << test.what;
        EXPECT_FALSE(isNull) << test.what;
        // An exact comparison, without the few units of tolerance EXPECT_DOUBLE_EQ allows, because
        // these hundredths have to come out precisely.
        EXPECT_EQ(stored, test.hundredths) << test.what;
        VariantClear(&in);
    }
    // A currency amount too large to multiply as an integer goes through a
    // double: never a wrapped, negative number.
    VARIANT largest;
    VariantInit(&largest);
    largest.vt = VT_CY;
    // The largest currency is 9223372036854775807 ten-thousandths, or 922337203685477.5807.
    // Multiplying that integer by 100 would overflow 64 bits.
    largest.cyVal.int64 = std::numeric_limits<int64_t>::max();
    double stored = 0;
    bool isNull = true;
    ASSERT_EQ(VariantToValue(largest, &stored, 7, sizeof stored, isNull), Status::Ok);
    EXPECT_DOUBLE_EQ(stored, 922337203685477.5807 * 100);
}

TEST_F(VariantValuesTest, WhatDoesNotConvertIsAStatusAndNoValue)
{
    DECIMAL badScale{};
    // A DECIMAL's scale may run from 0 to 28, so 29 makes the value malformed whatever its digits
    // are.
    badScale.scale = 29;
    badScale.Lo64 = 1;
    VARIANT invalid;
    VariantInit(&invalid);
    SetVariantDecimal(invalid, badScale);
    struct Case {
        const char* what;
        VARIANT in;
        int32_t type;
    };
    // The numbers lie just outside or far beyond their targets: 300 is above 255, -1 has no
    // unsigned form, 2^40 exceeds a signed 32-bit integer and 40000 exceeds 32767. The remaining
    // inputs are a malformed decimal and words with no reading as a number, a date or a boolean.
    const Case cases[] = {
        {"300 in 8 bits", rawTestNumber(VT_I4, 300), 1, },
        {"a negative count unsigned", rawTestNumber(VT_I4, -1), 5},
        {"a decimal beyond 32 bits", rawTestDecimal(uint64_t{1} << 40, 0), 4},
        {"a currency amount beyond 16 bits", rawTestNumber(VT_CY, 40000), 2},
        {"a decimal of scale 29", invalid, 6},
        {"a word for a number", rawTestText(u"many"), 6},
        {"a word for a date", rawTestText(u"soon"), 9},
        {"a word for a boolean", rawTestText(u"perhaps"), 8},
    };
    for (const Case& test : cases) {
        VARIANT in = test.in;
        uint8_t buffer[8] = {0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB};
        // Starts as false so that the check below proves a refusal sets it to true, and that it
        // was not merely left alone.
        bool isNull = false;
        EXPECT_NE(VariantToValue(in, buffer, test.type, sizeof buffer, isNull), Status::Ok) << test.what;
        EXPECT_TRUE(isNull) << test.what;
        EXPECT_EQ(buffer[0], 0xAB) << test.what << ": nothing is copied";
        VariantClear(&in);
        // Each refusal is cleared before the next case, so one case's error does not pile onto
        // another's.
        ClearCurrentError();
    }
}

// Integers and doubles, the forms engines give numbers in, come back as
// the hundredths of what the general conversion to a double makes of them,
// bit for bit, 64-bit integers past those a double holds exactly among
// them.
TEST_F(VariantValuesTest, IntegersAndDoublesComeBackAsTheHundredthsOfTheirConvertedDouble)
{
    std::vector<VARIANT> values;
    for (const int32_t whole : {0, -1, 7, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()})
        values.push_back(rawTestNumber(VT_I4, whole));
    // 2^53 is the point up to which a double holds each whole number. 2^53 + 1 already rounds to
    // 2^53, so these values show whether a 64-bit integer is turned into a double before it is
    // scaled or after.
    constexpr int64_t exact = int64_t{1} << 53;
    for (const int64_t wide : {exact, exact + 1, -exact - 1, std::numeric_limits<int64_t>::max()}) {
        VARIANT in;
        VariantInit(&in);
        // Filled in directly, because rawTestNumber goes through a double and would lose the last
        // digit of exact + 1 before the test began.
        in.vt = VT_I8;
        in.llVal = wide;
        values.push_back(in);
    }
    for (const double real : {0.0, -0.0, 0.125, -3.5, 1e300, std::numeric_limits<double>::infinity()})
        values.push_back(rawTestNumber(VT_R8, real));
    for (const int32_t type : {6, 7}) {
        // None of these values owns memory, so they can be copied freely, used for both types and
        // dropped without VariantClear.
        for (const VARIANT& value : values) {
            const std::string what = "type " + std::to_string(type) + ", vt " + std::to_string(value.vt) + ", bits "
                + std::to_string(value.llVal);
            VARIANT converted;
            VariantInit(&converted);
            ASSERT_TRUE(SUCCEEDED(VariantChangeType(&converted, &value, 0, VT_R8))) << what;
            // The order matters: convert first, then multiply. Scaling as an integer could
            // overflow for the widest values and could round differently for those past 2^53.
            const double expected = converted.dblVal * 100.0;
            VARIANT in = value;
            double stored = -1;
            bool isNull = true;
            ASSERT_EQ(VariantToValue(in, &stored, type, sizeof stored, isNull), Status::Ok) << what;
            EXPECT_FALSE(isNull) << what;
            // Bytes are compared because -0.0 * 100 has to stay -0.0, which EXPECT_EQ on the
            // doubles could not tell from 0.0.
            EXPECT_EQ(rawValueBytesOf(&stored, sizeof stored), rawValueBytesOf(&expected, sizeof expected)) << what;
        }
    }
}

// Currency amounts come back as the hundredths of the double the general
// conversion makes of them, and dates as the days and seconds of the date
// it gives back, bit for bit; a date it refuses is refused.
TEST_F(VariantValuesTest, CurrenciesAndDatesComeBackAsTheGeneralConversionMakesThem)
{
    // The largest amount that can be multiplied by 100 within 64 bits: 9223372036854775807 / 100 =
    // 92233720368547758, rounded down. One more would overflow, hence the cases on both sides of
    // it.
    constexpr int64_t fitting = std::numeric_limits<int64_t>::max() / 100;
    for (const int64_t amount : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{123456789}, int64_t{-98765},
             fitting, -fitting, fitting + 1, std::numeric_limits<int64_t>::min()}) {
        for (const int32_t type : {6, 7}) {
            const std::string what = "type " + std::to_string(type) + ", amount " + std::to_string(amount);
            VARIANT in;
            VariantInit(&in);
            in.vt = VT_CY;
            in.cyVal.int64 = amount;
            // Selects how the expected value is built. Within the range the integer is scaled
            // first: 123456789, which is 12345.6789, becomes 12345678900 and converts to
            // 1234567.89. Outside it the double is multiplied after conversion. The two orders can
            // differ in the last bit, so each amount needs its own.
            const bool scaled = amount >= -fitting && amount <= fitting;
            VARIANT reference = in;
            if (scaled)
                reference.cyVal.int64 *= 100;
            VARIANT converted;
            VariantInit(&converted);
            ASSERT_TRUE(SUCCEEDED(VariantChangeType(&converted, &reference, 0, VT_R8))) << what;
            const double expected = scaled ? converted.dblVal : converted.dblVal * 100.0;
            double stored = -1;
            bool isNull = true;
            ASSERT_EQ(VariantToValue(in, &stored, type, sizeof stored, isNull), Status::Ok) << what;
            EXPECT_FALSE(isNull) << what;
            EXPECT_EQ(rawValueBytesOf(&stored, sizeof stored), rawValueBytesOf(&expected, sizeof expected)) << what;
        }
    }
    // The bounds lie one day outside the dates OLE Automation represents, where 1 January 100 is
    // -657434 and 31 December 9999 is 2958465. The nextafter values below probe the last doubles
    // inside each bound.
    const double lowest = -657435.0;
    const double highest = 2958466.0;
    // In negative dates the fraction still counts forward from midnight: -1.75 is day -1 at 18:00,
    // not a quarter past day -2. Rounding such a date down with floor would give the wrong day.
    for (const double date : {0.0, -0.0, 43466.5, 43466.999999, -0.25, -1.75, lowest + 0.5, highest - 0.5,
             std::nextafter(lowest, 0.0), std::nextafter(highest, 0.0), lowest, highest, highest + 1.0,
             std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        for (const int32_t type : {9, 10, 15}) {
            const std::string what = "type " + std::to_string(type) + ", date " + std::to_string(date);
            VARIANT in;
            VariantInit(&in);
            in.vt = VT_DATE;
            in.date = date;
            VARIANT converted;
            VariantInit(&converted);
            // Whether a date is valid is asked of the system conversion and not written into the
            // test, so the edge cases need no expected outcome of their own.
            const bool accepted = SUCCEEDED(VariantChangeType(&converted, &in, 0, VT_DATE));
            int32_t stored[2] = {-7, -7};
            bool isNull = true;
            const uint32_t status = VariantToValue(in, stored, type, sizeof stored, isNull);
            // Done before the branch, because the path for a refused date leaves the iteration
            // early.
            ClearCurrentError();
            if (!accepted) {
                EXPECT_NE(status, Status::Ok) << what;
                continue;
            }
            ASSERT_EQ(status, Status::Ok) << what;
            DateTimePair dayTime;
            // Takes the date the conversion gave back, not the input, since the conversion may
            // hand back a different double.
            VariantDateToDaySeconds(converted.date, dayTime);
            // Type 9 writes only the day, type 10 only the seconds into the first slot, and type
            // 15 both. A -7 in the second slot shows that a single value did not spill past its
            // four bytes.
            const int32_t expected[2] = {type == 10 ? dayTime.time : dayTime.date, type == 15 ? dayTime.time : -7};
            EXPECT_EQ(rawValueBytesOf(stored, sizeof stored), rawValueBytesOf(expected, sizeof expected)) << what;
        }
    }
}

TEST_F(VariantValuesTest, IntegersBooleansAndDatesComeBackInTheirRawForms)
{
    VARIANT seven = rawTestNumber(VT_I4, 7);
    int32_t whole = 0;
    bool isNull = true;
    ASSERT_EQ(VariantToValue(seven, &whole, 4, sizeof whole, isNull), Status::Ok);
    EXPECT_EQ(whole, 7);
    VARIANT half = rawTestNumber(VT_R8, 2.5);
    int16_t small = 0;
    ASSERT_EQ(VariantToValue(half, &small, 2, sizeof small, isNull), Status::Ok);
    EXPECT_EQ(small, 2) << "halves round to even";
    uint8_t partial[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Stored with the lowest byte first, the number is 04 03 02 01. With a buffer size of 2 only
    // 04 and 03 may arrive, and the 0xEE after them has to survive.
    VARIANT big = rawTestNumber(VT_I4, 0x01020304);
    ASSERT_EQ(VariantToValue(big, partial, 4, 2, isNull), Status::Ok);
    EXPECT_EQ(partial[0], 0x04);
    EXPECT_EQ(partial[1], 0x03);
    EXPECT_EQ(partial[2], 0xEE) << "no more than the buffer takes";

    // The VARIANT holds VARIANT_TRUE, whose bits are all set, while the raw form is a plain 1.
    // Copying boolVal unchanged would store -1.
    VARIANT truth = rawTestNumber(VT_BOOL, 1);
    int16_t flag = 5;
    ASSERT_EQ(VariantToValue(truth, &flag, 8, sizeof flag, isNull), Status::Ok);
    EXPECT_EQ(flag, 1) << "true is stored as 1";
    // flag is still 1 from the call above, so reading 0 afterwards proves that this call wrote it.
    // The integer is converted to a boolean on the way.
    VARIANT zero = rawTestNumber(VT_I4, 0);
    ASSERT_EQ(VariantToValue(zero, &flag, 8, sizeof flag, isNull), Status::Ok);
    EXPECT_EQ(flag, 0);

    struct DateCase {
        int32_t type;
        int32_t first;
        int32_t second;
    };
    // Date 1.5 is split by type into day 2415018 + 1 and 0.5 * 86400 = 43200 seconds. The -99
    // marks a second slot that must not be written.
    const DateCase dates[] = {{9, 2415019, -99}, {10, 43200, -99}, {15, 2415019, 43200}};
    for (const DateCase& test : dates) {
        VARIANT date;
        VariantInit(&date);
        date.vt = VT_DATE;
        date.date = 1.5;
        int32_t parts[2] = {-99, -99};
        ASSERT_EQ(VariantToValue(date, parts, test.type, sizeof parts, isNull), Status::Ok) << test.type;
        EXPECT_EQ(parts[0], test.first) << test.type;
        EXPECT_EQ(parts[1], test.second) << test.type;
    }
    // The engine hands some dates over in a decimal: the day at byte 4, the
    // seconds at byte 12, no year shift.
    VARIANT engineDate;
    VariantInit(&engineDate);
    engineDate.vt = VT_DECIMAL;
    const int32_t day = 2460000;
    const int32_t seconds = 3600;
    // In a DECIMAL these offsets are the high 32 bits and the middle 32 bits. Neither write
    // touches vt at offset 0, so the VARIANT keeps its VT_DECIMAL tag.
    std::memcpy(reinterpret_cast<uint8_t*>(&engineDate) + 4, &day, sizeof day);
    std::memcpy(reinterpret_cast<uint8_t*>(&engineDate) + 12, &seconds, sizeof seconds);
    int32_t parts[2] = {0, 0};
    ASSERT_EQ(VariantToValue(engineDate, parts, 15, sizeof parts, isNull), Status::Ok);
    EXPECT_EQ(parts[0], day);
    EXPECT_EQ(parts[1], seconds);

    VARIANT empty;
    VariantInit(&empty);
    parts[0] = 77;
    ASSERT_EQ(VariantToValue(empty, parts, 9, sizeof parts, isNull), Status::Ok);
    EXPECT_TRUE(isNull);
    EXPECT_EQ(parts[0], 77) << "an empty value copies nothing";
    VARIANT null;
    VariantInit(&null);
    null.vt = VT_NULL;
    // Reset because the empty value above left it true, which would hide a call that never sets it
    // for VT_NULL.
    isNull = false;
    ASSERT_EQ(VariantToValue(null, parts, 6, sizeof parts, isNull), Status::Ok);
    EXPECT_TRUE(isNull);
}

TEST_F(VariantValuesTest, ATextIsCutToItsBufferAndLosesItsTrailingBlanks)
{
    // bufferSize counts bytes, not characters. Ten bytes hold five units, one of them the
    // terminator, so u"abcdefgh" comes back as u"abcd".
    struct Case {
        const char16_t* text;
        uint32_t bufferSize;
        std::u16string stored;
    };
    // A tab counts as a trailing blank, while a blank between letters stays. A text of blanks
    // alone and an empty text both become an empty string that is still a value, so isNull is
    // false for them.
    const Case cases[] = {
        {u"ab  ", 10, u"ab"},
        {u"abcdefgh", 10, u"abcd"},
        {u"abc \t", 40, u"abc"},
        {u"  ", 10, u""},
        {u"a b", 10, u"a b"},
        {u"", 10, u""},
    };
    for (const Case& test : cases) {
        VARIANT in = rawTestText(test.text);
        // The 24 units exceed the largest case of 40 bytes, or 20 units, leaving room to check
        // that the unit just past the stated size is untouched.
        char16_t buffer[24];
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        bool isNull = true;
        ASSERT_EQ(VariantToValue(in, buffer, 11, test.bufferSize, isNull), Status::Ok);
        EXPECT_FALSE(isNull);
        EXPECT_EQ(std::u16string(buffer), test.stored) << test.bufferSize << " bytes";
        // For u"ab" in ten bytes the text ends at index 2, yet index 4 has to be 0 too. The final
        // unit is therefore zeroed whatever the text's length.
        EXPECT_EQ(buffer[test.bufferSize / 2 - 1], 0) << "the buffer's last unit is 0";
        EXPECT_EQ(buffer[test.bufferSize / 2], u'#') << "nothing past the buffer";
        VariantClear(&in);
    }
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 1.5;
    char16_t buffer[40] = {};
    bool isNull = true;
    ASSERT_EQ(VariantToValue(date, buffer, 11, sizeof buffer, isNull), Status::Ok);
    EXPECT_EQ(std::u16string(buffer), u"1899/12/31 12:00:00.00") << "a date is written as the engine writes dates";
    EXPECT_EQ(date.vt, VT_BSTR) << "the value is converted in place";
    // The in-place conversion gave this VARIANT a BSTR it did not have before, so the caller must
    // clear it even though it began as a plain date.
    VariantClear(&date);
    VARIANT number = rawTestNumber(VT_I4, -42);
    ASSERT_EQ(VariantToValue(number, buffer, 11, sizeof buffer, isNull), Status::Ok);
    EXPECT_EQ(std::u16string(buffer), u"-42");
    VariantClear(&number);
    VARIANT nullText;
    VariantInit(&nullText);
    // COM normally reads a null BSTR as an empty string. Here the two differ: a null pointer is no
    // value, while the u"" case above is a value.
    nullText.vt = VT_BSTR;
    ASSERT_EQ(VariantToValue(nullText, buffer, 11, sizeof buffer, isNull), Status::Ok);
    EXPECT_TRUE(isNull) << "a null text is no value";
    VARIANT memo = rawTestText(u"memo");
    buffer[0] = u'#';
    ASSERT_EQ(VariantToValue(memo, buffer, 13, sizeof buffer, isNull), Status::Ok);
    EXPECT_FALSE(isNull);
    EXPECT_EQ(buffer[0], u'#') << "memos and blobs copy nothing";
    VariantClear(&memo);
    VARIANT copied = rawTestText(u"kept");
    ASSERT_EQ(VariantCopyToValue(copied, buffer, 11, sizeof buffer, isNull), Status::Ok);
    EXPECT_EQ(std::u16string(buffer), u"kept");
    EXPECT_EQ(copied.vt, VT_BSTR);
    VariantClear(&copied);
}

TEST_F(VariantValuesTest, AValueIsReadAsANumberOrADate)
{
    // -9 stands for an output that has to stay as it was. kind says which output is filled: a
    // number, a day, seconds, or the pair for a date-time.
    struct Case {
        const char* what;
        VARIANT in;
        int32_t type;
        int32_t kind;
        double number;
        int32_t day;
        int32_t seconds;
        DateTimePair dayTime;
    };
    VARIANT date;
    VariantInit(&date);
    date.vt = VT_DATE;
    date.date = 1.5;
    // A true boolean reads as -1, hence -100 hundredths. The same date gives its day, its seconds
    // or both, depending on the type. A missing value still reports Number by its type but leaves
    // number at -9, so a caller has to preset its outputs.
    const Case cases[] = {
        {"an integer", rawTestNumber(VT_I4, 7), 4, NumberOrDateKind::Number, 700, -9, -9, {-9, -9}},
        {"a boolean", rawTestNumber(VT_BOOL, 1), 8, NumberOrDateKind::Number, -100, -9, -9, {-9, -9}},
        {"a text of a number", rawTestText(u"12.5"), 11, NumberOrDateKind::Number, 1250, -9, -9, {-9, -9}},
        {"a date", date, 9, NumberOrDateKind::Date, -9, 2415019, -9, {-9, -9}},
        {"a time", date, 10, NumberOrDateKind::Time, -9, -9, 43200, {-9, -9}},
        {"a date-time", date, 15, NumberOrDateKind::DateTime, -9, -9, -9, {2415019, 43200}},
        {"a blob", rawTestText(u"bytes"), 14, NumberOrDateKind::None, -9, -9, -9, {-9, -9}},
        {"no value", VARIANT{}, 6, NumberOrDateKind::Number, -9, -9, -9, {-9, -9}},
    };
    for (const Case& test : cases) {
        int32_t kind = -1;
        double number = -9;
        int32_t day = -9;
        int32_t seconds = -9;
        DateTimePair dayTime{-9, -9};
        ASSERT_EQ(VariantToNumberOrDate(test.in, test.type, kind, number, day, seconds, dayTime), Status::Ok)
            << test.what;
        EXPECT_EQ(kind, test.kind) << test.what;
        EXPECT_EQ(number, test.number) << test.what;
        EXPECT_EQ(day, test.day) << test.what;
        EXPECT_EQ(seconds, test.seconds) << test.what;
        EXPECT_EQ(dayTime.date, test.dayTime.date) << test.what;
        EXPECT_EQ(dayTime.time, test.dayTime.time) << test.what;
    }
    int32_t kind = -1;
    double number = -9;
    int32_t day = -9;
    int32_t seconds = -9;
    DateTimePair dayTime;
    EXPECT_NE(VariantToNumberOrDate(rawTestText(u"lots"), 6, kind, number, day, seconds, dayTime), Status::Ok);
    EXPECT_EQ(number, -9) << "what does not convert fills nothing";
}

// The forms an engine lends that VariantToValue takes as they are come out
// of ExactVariantToValue as the very bytes VariantToValue writes, and no
// more of them; every other form (the wrong integer width, a currency too
// large to scale, a date at or past the limits, a null, a text) is left to
// VariantToValue.
TEST_F(VariantValuesTest, AnExactFormGivesTheBytesTheGeneralConversionWrites)
{
    // whole feeds the integer, currency and boolean forms, and real the doubles and dates. taken
    // is whether ExactVariantToValue should accept that pairing of type and form.
    struct ExactCase {
        int32_t type;
        VARTYPE form;
        int64_t whole;
        double real;
        bool taken;
    };
    constexpr int64_t fitting = std::numeric_limits<int64_t>::max() / 100;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    const ExactCase cases[] = {
        {0, VT_I1, -128, 0, true},
        {1, VT_UI1, 255, 0, true},
        {2, VT_I2, -32768, 0, true},
        {3, VT_UI2, 65535, 0, true},
        {4, VT_I4, std::numeric_limits<int32_t>::min(), 0, true},
        {4, VT_I4, std::numeric_limits<int32_t>::max(), 0, true},
        {4, VT_I4, -1, 0, true},
        {5, VT_UI4, 0xFFFFFFFF, 0, true},
        {2, VT_I4, 7, 0, false},
        {5, VT_I4, -1, 0, false},
        {4, VT_R8, 0, 7.0, false},
        {6, VT_R8, 0, 0.0, true},
        {6, VT_R8, 0, -0.0, true},
        {6, VT_R8, 0, 12.34, true},
        {7, VT_R8, 0, -0.1, true},
        {6, VT_R8, 0, 1.7e308, true},
        {6, VT_R8, 0, 5e-324, true},
        {6, VT_R8, 0, nan, true},
        {7, VT_R8, 0, -inf, true},
        {6, VT_I4, std::numeric_limits<int32_t>::min(), 0, true},
        {7, VT_I4, std::numeric_limits<int32_t>::max(), 0, true},
        {6, VT_CY, 123400, 0, true},
        {7, VT_CY, -98765, 0, true},
        {7, VT_CY, fitting, 0, true},
        // Amounts whose hundredths come out otherwise when divided another way.
        {7, VT_CY, 12345678901234567, 0, true},
        {6, VT_CY, 4503599627370497, 0, true},
        {6, VT_CY, -fitting, 0, true},
        {7, VT_CY, fitting + 1, 0, false},
        {6, VT_CY, std::numeric_limits<int64_t>::min(), 0, false},
        {6, VT_BOOL, VARIANT_TRUE, 0, false},
        {8, VT_BOOL, VARIANT_TRUE, 0, true},
        {8, VT_BOOL, VARIANT_FALSE, 0, true},
        {8, VT_BOOL, 1, 0, true},
        {8, VT_I4, 1, 0, false},
        {9, VT_DATE, 0, 43466.75, true},
        {10, VT_DATE, 0, 43466.75, true},
        {15, VT_DATE, 0, 43466.75, true},
        {15, VT_DATE, 0, -1.25, true},
        {9, VT_DATE, 0, -656600.0, true},
        {15, VT_DATE, 0, -656600.5, true},
        {15, VT_DATE, 0, std::nextafter(-657435.0, 0.0), true},
        {9, VT_DATE, 0, std::nextafter(2958466.0, 0.0), true},
        {9, VT_DATE, 0, -657435.0, false},
        {15, VT_DATE, 0, 2958466.0, false},
        {10, VT_DATE, 0, nan, false},
        {9, VT_R8, 0, 43466.0, false},
        {6, VT_NULL, 0, 0, false},
        {4, VT_EMPTY, 0, 0, false},
        {11, VT_I4, 7, 0, false},
        {12, VT_I4, 7, 0, false},
        {14, VT_I4, 7, 0, false},
    };
    for (const ExactCase& exact : cases) {
        const std::string what = "type " + std::to_string(exact.type) + ", form " + std::to_string(exact.form) + ", "
            + std::to_string(exact.whole) + " / " + std::to_string(exact.real);
        VARIANT in;
        VariantInit(&in);
        in.vt = exact.form;
        // dblVal and date are doubles sharing the same place in the VARIANT's union, so a single
        // assignment serves both forms.
        if (exact.form == VT_R8 || exact.form == VT_DATE)
            in.dblVal = exact.real;
        else if (exact.form == VT_CY)
            in.cyVal.int64 = exact.whole;
        else if (exact.form == VT_BOOL)
            in.boolVal = static_cast<VARIANT_BOOL>(exact.whole);
        else
            in.llVal = exact.form == VT_UI4 ? exact.whole & int64_t{0xFFFFFFFF} : exact.whole;
        // Kept for two uses: to show that ExactVariantToValue does not alter its input, and to
        // supply an untouched second input after VariantToValue may have converted the first.
        const VARIANT before = in;
        uint8_t raw[8];
        std::memset(raw, 0xA5, sizeof raw);
        uint32_t size = 99;
        ASSERT_EQ(ExactVariantToValue(in, exact.type, raw, size), exact.taken) << what;
        EXPECT_EQ(in.vt, before.vt) << what << ": the VARIANT stays as it was";
        EXPECT_EQ(in.llVal, before.llVal) << what;
        if (!exact.taken) {
            // A form that is not taken must leave the buffer whole, so a caller can go on to
            // VariantToValue without resetting it.
            EXPECT_EQ(rawValueBytesOf(raw, sizeof raw), std::vector<uint8_t>(8, 0xA5)) << what;
            continue;
        }
        // Written over two patterns: the bytes VariantToValue writes are
        // those where both agree.
        uint8_t written[8];
        uint8_t writtenOver[8];
        std::memset(written, 0xA5, sizeof written);
        std::memset(writtenOver, 0x5A, sizeof writtenOver);
        bool isNull = true;
        VARIANT again = before;
        ASSERT_EQ(VariantToValue(in, written, exact.type, sizeof written, isNull), Status::Ok) << what;
        EXPECT_FALSE(isNull) << what;
        ASSERT_EQ(VariantToValue(again, writtenOver, exact.type, sizeof writtenOver, isNull), Status::Ok) << what;
        // 0xA5 and 0x5A differ in every bit, so a byte nobody wrote cannot match. For a 16-bit
        // -32768 both buffers begin 00 80 and then disagree, which gives a size of 2.
        uint32_t writtenSize = 0;
        while (writtenSize < sizeof written && written[writtenSize] == writtenOver[writtenSize])
            ++writtenSize;
        EXPECT_EQ(size, writtenSize) << what;
        // All eight bytes are compared, so the 0xA5 past the value must have survived in both
        // buffers. Writing beyond the reported size would fail here.
        EXPECT_EQ(rawValueBytesOf(raw, sizeof raw), rawValueBytesOf(written, sizeof written)) << what;
    }
}

TEST_F(VariantValuesTest, ARawValueIsCopiedByItsType)
{
    const std::vector<uint8_t> text = rawValueText(u"North");
    // CopyTypedValue is given no size. For a text it has to find the end by the terminator, and
    // u"North" needs 12 bytes for its six units.
    const auto copiedText = CopyTypedValue(text.data(), 11);
    ASSERT_NE(copiedText, nullptr);
    EXPECT_EQ(std::memcmp(copiedText.get(), text.data(), text.size()), 0) << "the text and its terminator";
    const auto copiedMemo = CopyTypedValue(text.data(), 13);
    ASSERT_NE(copiedMemo, nullptr);
    EXPECT_EQ(std::memcmp(copiedMemo.get(), text.data(), text.size()), 0);
    const int32_t dayTime[2] = {2415019, 43200};
    const auto copiedDayTime = CopyTypedValue(dayTime, 15);
    ASSERT_NE(copiedDayTime, nullptr);
    EXPECT_EQ(std::memcmp(copiedDayTime.get(), dayTime, sizeof dayTime), 0);
    const int16_t flag = 1;
    const auto copiedFlag = CopyTypedValue(&flag, 8);
    ASSERT_NE(copiedFlag, nullptr);
    EXPECT_EQ(std::memcmp(copiedFlag.get(), &flag, sizeof flag), 0);
    // Type 12 is not copied although type 13 is, and the unknown types 16 and -1 also give a null
    // pointer. A caller has to test the result before reading through it.
    for (const int32_t none : {12, 14, 16, -1})
        EXPECT_EQ(CopyTypedValue(dayTime, none), nullptr) << none;
    EXPECT_EQ(CopyTypedValue(nullptr, 4), nullptr);
}

} // namespace
