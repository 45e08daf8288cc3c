/*
 * Checks the helpers that classify variants, read them as plain values, and convert dates and
 * integer lists to variants and back. Small builders make the input variants, and OwnedVariant
 * frees those that hold a string or an array. The type checks run as a grid of variants against
 * predicates, while the date and list checks go through tables of inputs with their expected
 * results. Many outputs start with a deliberate stale value, so a helper that fails to write one
 * is noticed.
 */
#include "foundation/automation/VariantHelpers.h"

#include "foundation/containers/CSDWordArray.h"
#include "foundation/containers/CSWordArray.h"
#include "foundation/calendar/DayNumbers.h"
#include "platform/com/OleDates.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

VARIANT empty()
{
    VARIANT value;
    VariantInit(&value);
    return value;
}

VARIANT i2(SHORT number)
{
    VARIANT value = empty();
    value.vt = VT_I2;
    value.iVal = number;
    return value;
}

VARIANT i4(LONG number)
{
    VARIANT value = empty();
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

VARIANT r8(double number)
{
    VARIANT value = empty();
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
}

VARIANT date(DATE when)
{
    VARIANT value = empty();
    value.vt = VT_DATE;
    value.date = when;
    return value;
}

VARIANT boolean(VARIANT_BOOL flag)
{
    VARIANT value = empty();
    value.vt = VT_BOOL;
    value.boolVal = flag;
    return value;
}

// Sets the type tag and puts no string, object or array behind it, which is enough for checks that
// go by type.
VARIANT typed(VARTYPE type)
{
    VARIANT value = empty();
    value.vt = type;
    return value;
}

// Borrows `target`, which must outlive the variant. The cast is needed because combining the type
// with VT_BYREF gives an int.
VARIANT reference(VARTYPE type, void* target)
{
    VARIANT value = empty();
    value.vt = static_cast<VARTYPE>(type | VT_BYREF);
    value.byref = target;
    return value;
}

// A variant that frees what it holds.
struct OwnedVariant {
    VARIANT value = empty();
    OwnedVariant() = default;
    // Takes over the string or array that `held` refers to, so the caller must not clear its own
    // copy as well.
    explicit OwnedVariant(const VARIANT& held) : value(held) {}
    ~OwnedVariant() { VariantClear(&value); }
    // Copying is ruled out because two holders would free the same string or array.
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
};

VARIANT textVariant(const char16_t* content)
{
    VARIANT value = empty();
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(content);
    return value;
}

// A one-dimensional array variant of `type` from `lowerBound` with the
// given elements, each put through SafeArrayPutElement.
template <typename T>
VARIANT arrayOf(VARTYPE type, LONG lowerBound, const std::vector<T>& elements)
{
    SAFEARRAY* array = SafeArrayCreateVector(type, lowerBound, static_cast<ULONG>(elements.size()));
    EXPECT_NE(array, nullptr);
    for (size_t i = 0; i < elements.size(); ++i) {
        // SafeArrayPutElement expects real indexes, not offsets: two elements from lower bound -1
        // go to -1 and 0.
        LONG index = lowerBound + static_cast<LONG>(i);
        EXPECT_EQ(SafeArrayPutElement(array, &index, &elements[i]), S_OK);
    }
    VARIANT value = empty();
    // The caller owns the array from here on, and the tests hand it to an OwnedVariant.
    value.vt = static_cast<VARTYPE>(VT_ARRAY | type);
    value.parray = array;
    return value;
}

// The variant array {1, 2, "x"} of the Part's edge case.
VARIANT mixedVariants()
{
    VARIANT one = i4(1);
    VARIANT two = i2(2);
    // Storing a variant in a safe array copies its string, so this one can be freed on return
    // while the array keeps its own.
    OwnedVariant x(textVariant(u"x"));
    return arrayOf<VARIANT>(VT_VARIANT, 0, {one, two, x.value});
}

std::vector<DWORD> elements(const CSDWordArray& list)
{
    std::vector<DWORD> values;
    for (int32_t i = 0; i < list.getSize(); ++i)
        values.push_back(list.getAt(i));
    return values;
}

// ---- the tests of the table ----

enum VariantTest { Integer, Number, Date, String, Bool, Dispatch, Unknown, NumberArray, ObjectArray };
// Must equal the number of enumerators above, since the loops cast 0 to 8 to VariantTest. A test
// added there without raising this would not be run.
constexpr int TestCount = 9;

bool runTest(VariantTest test, const VARIANT& value, bool allowMissing)
{
    switch (test) {
    case Integer:
        return IsVariantIntegerLike(value, allowMissing);
    case Number:
        return IsVariantNumberLike(value, allowMissing);
    case Date:
        return IsVariantDateLike(value, allowMissing);
    case String:
        return IsVariantStringLike(value, allowMissing);
    case Bool:
        return IsVariantBoolLike(value, allowMissing);
    case Dispatch:
        return IsVariantDispatchLike(value, allowMissing);
    case Unknown:
        return IsVariantUnknownLike(value, allowMissing);
    case NumberArray:
        return IsVariantNumberArray(value, allowMissing);
    case ObjectArray:
        return IsVariantObjectArray(value, allowMissing);
    }
    return false;
}

// One row of the grid. Predicates missing from `accepted` must reject the variant, so a row checks
// refusals as well as matches.
struct TestCase {
    const char* name;
    std::function<VARIANT()> make;
    // The tests that accept the variant.
    std::vector<VariantTest> accepted;
};

// These targets live at file scope because the by-reference variants still point at them after the
// lambdas that build them have returned.
SHORT shortTarget = 7;
LONG longTarget = 9;
double doubleTarget = 2.5;
VARIANT emptyTarget = typed(VT_EMPTY);
VARIANT bstrArrayTarget = typed(VT_ARRAY | VT_BSTR);
VARIANT i1ArrayTarget = typed(VT_ARRAY | VT_I1);
VARIANT i2ArrayTarget = typed(VT_ARRAY | VT_I2);
VARIANT i4ArrayTarget = typed(VT_ARRAY | VT_I4);

TEST(VariantTests, AcceptTheirTypesByValueAndByReference)
{
    // Worked through for the last rows: BSTR is 8, with low nibble 8 and 8 & 13 = 8, and passes
    // both tests. I1 is 16, giving 0 and 0, and passes neither. I2 is 2, giving 2 and 0, and
    // passes for numbers only. I4 is 3, giving 3 and 1, and passes both. An I4 array held
    // directly, not through a variant reference, counts as a number array alone.
    const TestCase cases[] = {
        {"I2", [] { return i2(1); }, {Integer, Number}},
        {"I4", [] { return i4(1); }, {Integer, Number}},
        {"I2 by reference", [] { return reference(VT_I2, &shortTarget); }, {Integer, Number}},
        {"I4 by reference", [] { return reference(VT_I4, &longTarget); }, {Integer, Number}},
        {"R8", [] { return r8(1.5); }, {Number}},
        {"R8 by reference", [] { return reference(VT_R8, &doubleTarget); }, {Number}},
        {"DATE", [] { return date(1.0); }, {Date}},
        {"BSTR", [] { return typed(VT_BSTR); }, {String}},
        {"BOOL", [] { return boolean(VARIANT_TRUE); }, {Bool}},
        {"DISPATCH", [] { return typed(VT_DISPATCH); }, {Dispatch}},
        {"UNKNOWN", [] { return typed(VT_UNKNOWN); }, {Unknown}},
        {"R4", [] { return typed(VT_R4); }, {}},
        {"UI4", [] { return typed(VT_UI4); }, {}},
        {"by reference to nothing", [] { return reference(VT_I4, nullptr); }, {}},
        {"array of VARIANT", [] { return typed(VT_ARRAY | VT_VARIANT); }, {NumberArray, ObjectArray}},
        {"array of I2", [] { return typed(VT_ARRAY | VT_I2); }, {NumberArray}},
        {"array of I4", [] { return typed(VT_ARRAY | VT_I4); }, {NumberArray}},
        {"array of DISPATCH", [] { return typed(VT_ARRAY | VT_DISPATCH); }, {ObjectArray}},
        {"array of R8", [] { return typed(VT_ARRAY | VT_R8); }, {}},
        {"array of I4 by reference", [] { return typed(VT_BYREF | VT_ARRAY | VT_I4); }, {NumberArray}},
        {"variant by reference, empty", [] { return reference(VT_VARIANT, &emptyTarget); }, {NumberArray, ObjectArray}},
        // The element-type rules: low nibble for numbers, & 13 for objects.
        {"variant by reference, BSTR array", [] { return reference(VT_VARIANT, &bstrArrayTarget); },
            {NumberArray, ObjectArray}},
        {"variant by reference, I1 array", [] { return reference(VT_VARIANT, &i1ArrayTarget); }, {}},
        {"variant by reference, I2 array", [] { return reference(VT_VARIANT, &i2ArrayTarget); }, {NumberArray}},
        {"variant by reference, I4 array", [] { return reference(VT_VARIANT, &i4ArrayTarget); },
            {NumberArray, ObjectArray}},
    };
    for (const TestCase& testCase : cases) {
        for (int test = 0; test < TestCount; ++test) {
            const bool expected = std::find(testCase.accepted.begin(), testCase.accepted.end(), test) !=
                                  testCase.accepted.end();
            // Not cleared afterwards, because no row of this table allocates anything.
            VARIANT value = testCase.make();
            EXPECT_EQ(runTest(static_cast<VariantTest>(test), value, false), expected)
                << testCase.name << ", test " << test;
            // Allowing a missing argument must not change the verdict on one that is present, nor
            // let a null reference pass.
            EXPECT_EQ(runTest(static_cast<VariantTest>(test), value, true), expected)
                << testCase.name << ", test " << test << " allowing missing";
        }
    }
}

TEST(VariantTests, AMissingArgumentPassesEveryTestOnlyWhenAllowed)
{
    // An omitted optional argument arrives as VT_ERROR. No error code is set here, so the type
    // alone marks it as missing.
    for (VARTYPE missing : {VT_EMPTY, VT_ERROR}) {
        for (int test = 0; test < TestCount; ++test) {
            EXPECT_FALSE(runTest(static_cast<VariantTest>(test), typed(missing), false)) << missing << " " << test;
            EXPECT_TRUE(runTest(static_cast<VariantTest>(test), typed(missing), true)) << missing << " " << test;
        }
    }
    EXPECT_FALSE(IsVariantIntegerLike(r8(1.0), true));
    // VT_NULL is a value of its own and does not count as a missing argument.
    EXPECT_FALSE(IsVariantIntegerLike(typed(VT_NULL), true));
}

TEST(VariantReaders, ReadTheirTypesAndNothingElse)
{
    SHORT minusSeven = -7;
    EXPECT_EQ(VariantToLong(i2(-5)), -5);
    // The sign survives the widening from a referenced SHORT to a LONG.
    EXPECT_EQ(VariantToLong(reference(VT_I2, &minusSeven)), -7);
    EXPECT_EQ(VariantToLong(i4(123456)), 123456);
    // A real is not converted, even when it is a whole number: any type the reader does not accept
    // gives 0.
    EXPECT_EQ(VariantToLong(r8(3.0)), 0);
    EXPECT_EQ(VariantToLong(reference(VT_I4, nullptr)), 0);
    // Keeps the low 16 bits: 0x12345 becomes 0x2345, and -1 becomes 0xFFFF.
    EXPECT_EQ(VariantToWord(i4(0x12345)), 0x2345);
    EXPECT_EQ(VariantToWord(i2(-1)), 0xFFFF);
    EXPECT_DOUBLE_EQ(VariantToDouble(r8(2.25)), 2.25);
    EXPECT_DOUBLE_EQ(VariantToDouble(reference(VT_R8, &doubleTarget)), 2.5);
    EXPECT_DOUBLE_EQ(VariantToDouble(i2(3)), 3.0);
    // A DATE is stored as a double but is not read as a number, whereas the I2 above is widened.
    EXPECT_DOUBLE_EQ(VariantToDouble(date(4.5)), 0.0);
    // Reads booleans only. VARIANT_TRUE is -1, and the I2 below gives 0 in spite of its nonzero
    // value.
    EXPECT_EQ(VariantToShort(boolean(VARIANT_TRUE)), -1);
    EXPECT_EQ(VariantToShort(i2(5)), 0);
    OwnedVariant name(textVariant(u"Region"));
    EXPECT_EQ(VariantToCString(name.value), u"Region");
    // A second pointer to the same string; `name` still owns and frees it.
    BSTR held = name.value.bstrVal;
    EXPECT_EQ(VariantToCString(reference(VT_BSTR, &held)), u"Region");
    EXPECT_EQ(VariantToCString(typed(VT_BSTR)), u"");
    EXPECT_EQ(VariantToCString(i4(1)), u"");
    EXPECT_EQ(VariantToDispatch(i4(1)), nullptr);
    EXPECT_EQ(VariantToUnknown(typed(VT_DISPATCH)), nullptr);
}

// ---- dates ----

struct DateCase {
    // The whole part counts days from 30 December 1899, and the fraction is the time of day
    // counted forward from midnight, also for negative values. So -1.25 is 29 December 1899 (-1)
    // at 0.25 * 86400 = 21600 seconds, and not a quarter of a day before that midnight.
    DATE automation;
    int16_t year;
    uint16_t month;
    uint16_t day;
    int32_t seconds;
};

// Each both ways: the automation date gives the day and time, and the day
// and time give the automation date back.
const DateCase exactDates[] = {
    {0.0, 1899, 12, 30, 0},
    {1.0, 1899, 12, 31, 0},
    {2.5, 1900, 1, 1, 43200},
    {-1.0, 1899, 12, 29, 0},
    {-1.25, 1899, 12, 29, 21600},
    {-2.75, 1899, 12, 28, 64800},
    {60.0, 1900, 2, 28, 0},
    {61.0, 1900, 3, 1, 0},
    {36526.75, 2000, 1, 1, 64800},
    {45000.0, 2023, 3, 15, 0},
    {2958465.0, 9999, 12, 31, 0},
    {-657434.0, 100, 1, 1, 0},
    // Years below 100 stay those years.
    {-675696.0, 50, 1, 1, 0},
    {-693593.0, 1, 1, 1, 0},
    {-693593.5, 1, 1, 1, 43200},
};

TEST(VariantDates, AutomationDatesGiveTheirDayAndTime)
{
    for (const DateCase& c : exactDates) {
        int32_t dayNumber = 0;
        int32_t seconds = 0;
        VariantToDateTime(date(c.automation), dayNumber, seconds);
        EXPECT_EQ(dayNumber, DateToDayNumber(c.year, c.month, c.day)) << c.automation;
        EXPECT_EQ(seconds, c.seconds) << c.automation;
    }
}

TEST(VariantDates, DaysAndTimesGiveTheirAutomationDate)
{
    for (const DateCase& c : exactDates) {
        VARIANT value = DateTimeToVariant(DateToDayNumber(c.year, c.month, c.day), c.seconds);
        ASSERT_EQ(value.vt, VT_DATE) << c.automation;
        EXPECT_DOUBLE_EQ(value.date, c.automation);
        // DateToVariant takes a day without a time, so it can be compared only with the rows at
        // midnight.
        if (c.seconds == 0) {
            VARIANT midnight = DateToVariant(DateToDayNumber(c.year, c.month, c.day));
            ASSERT_EQ(midnight.vt, VT_DATE);
            EXPECT_DOUBLE_EQ(midnight.date, c.automation);
        }
    }
}

TEST(VariantDates, AgreeWithTheSystemTimeConversionOverItsRange)
{
    // Kept within the years 100 to 9999 that the system conversion handles. 59.999 contains
    // 86313.6 seconds, so it also checks that both sides round to whole seconds alike.
    for (DATE when : {-657434.0, -36522.0, -1.25, 0.0, 0.5, 59.999, 60.0, 366.125, 43831.0, 2958465.75}) {
        SYSTEMTIME system;
        ASSERT_TRUE(VariantTimeToSystemTime(when, &system)) << when;
        int32_t dayNumber = 0;
        int32_t seconds = 0;
        VariantToDateTime(date(when), dayNumber, seconds);
        int16_t year = 0;
        uint16_t month = 0;
        uint16_t day = 0;
        DayNumberToDate(dayNumber, year, month, day);
        EXPECT_EQ(year, static_cast<int16_t>(system.wYear)) << when;
        EXPECT_EQ(month, system.wMonth) << when;
        EXPECT_EQ(day, system.wDay) << when;
        EXPECT_EQ(seconds, system.wHour * 3600 + system.wMinute * 60 + system.wSecond) << when;
    }
}

TEST(VariantDates, RoundTripEveryFewThousandDaysAndSeconds)
{
    // Runs from 1 January of year 1 to 31 December 9999; the step keeps this to about nine hundred
    // days.
    for (int32_t serial = -693593; serial <= 2958465; serial += 3989) {
        for (int32_t seconds : {0, 1, 43199, 86399}) {
            // Before day zero the time is subtracted, since the fraction grows away from zero: day
            // -2 at 43200 seconds would be -2.5, while day 2 at that time is 2.5.
            const DATE when = serial < 0 ? serial - seconds / 86400.0 : serial + seconds / 86400.0;
            int32_t dayNumber = 0;
            int32_t read = 0;
            VariantToDateTime(date(when), dayNumber, read);
            // -1 is the marker for no date, which would make the comparisons after it meaningless.
            ASSERT_NE(dayNumber, -1) << when;
            EXPECT_EQ(read, seconds) << when;
            VARIANT back = DateTimeToVariant(dayNumber, read);
            ASSERT_EQ(back.vt, VT_DATE);
            // The tolerance of 1e-9 days is under a tenth of a millisecond, so a result that is
            // off by one second still fails.
            EXPECT_NEAR(back.date, when, 1e-9) << serial;
        }
    }
}

TEST(VariantDates, ATimeThatRoundsToMidnightStartsTheNextDay)
{
    int32_t dayNumber = 0;
    int32_t seconds = 0;
    // About 86399.99999 seconds, which rounds to 86400. That is no time within a day, so it has to
    // carry into 31 December at 0 seconds.
    VariantToDateTime(date(0.9999999999), dayNumber, seconds);
    EXPECT_EQ(dayNumber, DateToDayNumber(1899, 12, 31));
    EXPECT_EQ(seconds, 0);
    // The day is 29 December (-1) and the time again rounds to a full day, so the carry moves
    // forward to 30 December, towards zero.
    VariantToDateTime(date(-1.9999999999), dayNumber, seconds);
    EXPECT_EQ(dayNumber, DateToDayNumber(1899, 12, 30));
    EXPECT_EQ(seconds, 0);
}

TEST(VariantDates, WhatIsNoDateReadsAsNone)
{
    DATE target = 5.0;
    // The first two hold the number 5 under a type that is not a date. The two day limits lie one
    // day outside the accepted range, and 1e300 is far too large for a 32-bit day number.
    const VARIANT notDates[] = {
        i4(5),
        r8(5.0),
        typed(VT_EMPTY),
        date(std::numeric_limits<double>::quiet_NaN()),
        date(std::numeric_limits<double>::infinity()),
        date(-693594.0), // the year before 1
        date(2958466.0), // the year after 9999
        date(1e300),
    };
    for (const VARIANT& value : notDates) {
        // Both outputs start at 0, so the expected -1 shows that each of them is written when
        // there is no date.
        int32_t dayNumber = 0;
        int32_t seconds = 0;
        VariantToDateTime(value, dayNumber, seconds);
        EXPECT_EQ(dayNumber, -1) << value.vt;
        EXPECT_EQ(seconds, -1) << value.vt;
    }
    int32_t dayNumber = 0;
    int32_t seconds = 0;
    // A date is read through a reference as well: 5.0 is five days after 30 December 1899, which
    // is 4 January 1900.
    VariantToDateTime(reference(VT_DATE, &target), dayNumber, seconds);
    EXPECT_EQ(dayNumber, DateToDayNumber(1900, 1, 4));
}

TEST(VariantDates, NoneGivesAnEmptyVariant)
{
    EXPECT_EQ(DateToVariant(-1).vt, VT_EMPTY);
    EXPECT_EQ(DateTimeToVariant(-1, -1).vt, VT_EMPTY);
    EXPECT_EQ(TimeToVariant(-1).vt, VT_EMPTY);
    // Years outside 1 to 9999 give an empty variant too, matching the range accepted when reading.
    EXPECT_EQ(DateToVariant(DateToDayNumber(-44, 3, 15)).vt, VT_EMPTY);
    EXPECT_EQ(DateToVariant(DateToDayNumber(12000, 1, 1)).vt, VT_EMPTY);
}

TEST(VariantDates, APartMissingFromADateTimeIsTheZeroDateOrMidnight)
{
    // With no day the time falls on day zero: 21600 / 86400 = 0.25.
    VARIANT timeOnly = DateTimeToVariant(-1, 21600);
    ASSERT_EQ(timeOnly.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(timeOnly.date, 0.25);
    VARIANT dayOnly = DateTimeToVariant(DateToDayNumber(1899, 12, 29), -1);
    ASSERT_EQ(dayOnly.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(dayOnly.date, -1.0);
}

TEST(VariantDates, TimesAreFractionsOfTheZeroDate)
{
    for (int32_t seconds : {0, 1, 21600, 43200, 86399}) {
        VARIANT value = TimeToVariant(seconds);
        ASSERT_EQ(value.vt, VT_DATE);
        EXPECT_DOUBLE_EQ(value.date, seconds / 86400.0);
        int32_t dayNumber = 0;
        int32_t read = 0;
        VariantToDateTime(value, dayNumber, read);
        // A time on its own reads back with 30 December 1899 as its day and not with -1, so the
        // variant does not record that the day was missing.
        EXPECT_EQ(dayNumber, DateToDayNumber(1899, 12, 30));
        EXPECT_EQ(read, seconds);
    }
}

// ---- lists ----

TEST(VariantLists, AVariantArrayStopsAtTheFirstNonInteger)
{
    OwnedVariant value(mixedVariants());
    CSDWordArray list;
    // A leftover entry, which must be gone after the call even though the call fails.
    ASSERT_TRUE(list.add(99));
    // The string in third place causes the error, but the two integers before it stay in the list.
    // A caller must check the result before using the list.
    EXPECT_EQ(VariantToLongList(value.value, list), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(elements(list), (std::vector<DWORD>{1, 2}));
}

TEST(VariantLists, ReadIntegerArraysFromTheirLowerBound)
{
    struct Case {
        const char* name;
        std::function<VARIANT()> make;
        std::vector<DWORD> longs;
        // The same elements cut to 16 bits: 70000 - 65536 = 4464, and -1 becomes 0xFFFF.
        std::vector<WORD> words;
    };
    const Case cases[] = {
        {"I4 from 0", [] { return arrayOf<LONG>(VT_I4, 0, {5, -1, 0x12345}); }, {5, 0xFFFFFFFF, 0x12345}, {5, 0xFFFF, 0x2345}},
        {"I2 from 3", [] { return arrayOf<SHORT>(VT_I2, 3, {-2, 7}); }, {0xFFFFFFFE, 7}, {0xFFFE, 7}},
        {"variants from -1", [] { return arrayOf<VARIANT>(VT_VARIANT, -1, {i2(4), i4(70000)}); }, {4, 70000}, {4, 4464}},
        {"empty I4", [] { return arrayOf<LONG>(VT_I4, 0, {}); }, {}, {}},
    };
    for (const Case& c : cases) {
        // Each row is built once and read twice, as longs and as words, so reading must leave the
        // array unchanged.
        OwnedVariant value(c.make());
        CSDWordArray longs;
        EXPECT_EQ(VariantToLongList(value.value, longs), S_OK) << c.name;
        EXPECT_EQ(elements(longs), c.longs) << c.name;
        CSWordArray words;
        EXPECT_EQ(VariantToWordList(value.value, words), S_OK) << c.name;
        std::vector<WORD> read;
        for (int32_t i = 0; i < words.getSize(); ++i)
            read.push_back(words.getAt(i));
        EXPECT_EQ(read, c.words) << c.name;
    }
}

TEST(VariantLists, AMissingArrayByReferenceIsAnEmptyList)
{
    SAFEARRAY* none = nullptr;
    VARIANT emptyHeld = typed(VT_EMPTY);
    // Three ways of having no array: a reference to a null array pointer, a reference to an empty
    // variant, and a null variant reference. Each one succeeds and clears the entry added before
    // the call.
    for (const VARIANT& value : {reference(VT_ARRAY | VT_I4, &none), reference(VT_VARIANT, &emptyHeld),
             reference(VT_VARIANT, nullptr)}) {
        CSDWordArray list;
        ASSERT_TRUE(list.add(1));
        EXPECT_EQ(VariantToLongList(value, list), S_OK) << value.vt;
        EXPECT_EQ(list.getSize(), 0);
    }
}

TEST(VariantLists, ArraysReachedByReferenceAreRead)
{
    OwnedVariant held(arrayOf<LONG>(VT_I4, 0, {8, 9}));
    // Only another pointer to the array, to have something to refer to; `held` keeps ownership.
    SAFEARRAY* array = held.value.parray;
    CSDWordArray list;
    EXPECT_EQ(VariantToLongList(reference(VT_ARRAY | VT_I4, &array), list), S_OK);
    EXPECT_EQ(elements(list), (std::vector<DWORD>{8, 9}));
    // Reads into the list that is already filled. The result is still two elements, so reading
    // replaces the contents and does not append.
    EXPECT_EQ(VariantToLongList(reference(VT_VARIANT, &held.value), list), S_OK);
    EXPECT_EQ(elements(list), (std::vector<DWORD>{8, 9}));
}

TEST(VariantLists, WhatIsNoIntegerArrayIsATypeMismatch)
{
    // Each bound is an element count followed by a lower bound, so this is a 2 by 2 array. Its
    // element type would be accepted; the second dimension is what rules it out.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    OwnedVariant twoDimensions;
    twoDimensions.value.vt = VT_ARRAY | VT_I4;
    twoDimensions.value.parray = SafeArrayCreate(VT_I4, 2, bounds);
    OwnedVariant reals(arrayOf<double>(VT_R8, 0, {1.0}));
    // A variant that says I2 over an array of variants must not be read as I2.
    OwnedVariant mislabelled(arrayOf<VARIANT>(VT_VARIANT, 0, {i4(1), i4(2)}));
    // The tag now contradicts the array's own element type. Trusting the tag would read the bytes
    // of whole variants as 16-bit numbers.
    mislabelled.value.vt = VT_ARRAY | VT_I2;
    const VARIANT* cases[] = {&twoDimensions.value, &reals.value, &mislabelled.value};
    for (const VARIANT* value : cases) {
        CSDWordArray list;
        EXPECT_EQ(VariantToLongList(*value, list), DISP_E_TYPEMISMATCH) << value->vt;
    }
    // Restored so that the tag matches the array again when the holder clears it.
    mislabelled.value.vt = VT_ARRAY | VT_VARIANT;
    CSDWordArray list;
    // An empty variant passed by value is a mismatch, unlike the reference to an empty variant
    // that reads as an empty list.
    for (const VARIANT& value : {i4(3), typed(VT_EMPTY), r8(1.0)})
        EXPECT_EQ(VariantToLongList(value, list), DISP_E_TYPEMISMATCH) << value.vt;
}

TEST(VariantLists, LongListsBecomeI4ArraysAndBack)
{
    CSDWordArray none;
    // Starts as an I4, so VT_EMPTY below shows that an empty list overwrites the output. No array
    // of zero length is made for it.
    VARIANT output = i4(3);
    EXPECT_EQ(LongListToVariant(none, output), S_OK);
    EXPECT_EQ(output.vt, VT_EMPTY);

    CSDWordArray list;
    // 0xFFFFFFFE does not fit a positive LONG and is stored as -2; the comparison at the end shows
    // that its bits survive the way back.
    for (DWORD value : {1u, 0xFFFFFFFEu, 300000u})
        ASSERT_TRUE(list.add(value));
    OwnedVariant array;
    ASSERT_EQ(LongListToVariant(list, array.value), S_OK);
    ASSERT_EQ(array.value.vt, VT_ARRAY | VT_I4);
    // Both bounds start at -1, which is neither expected value, so the checks show that they were
    // really read. Three elements from 0 end at 2.
    LONG lower = -1;
    LONG upper = -1;
    EXPECT_EQ(SafeArrayGetLBound(array.value.parray, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array.value.parray, 1, &upper), S_OK);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 2);
    CSDWordArray back;
    EXPECT_EQ(VariantToLongList(array.value, back), S_OK);
    EXPECT_EQ(elements(back), elements(list));
}

TEST(IdentityRecord, ResetsSixWordsToNothingAndTheSeventhToZero)
{
    // No starting word equals its reset value, so each comparison proves that the word was
    // written.
    uint16_t record[7] = {1, 2, 3, 4, 5, 6, 7};
    ResetIdentityRecord(record);
    for (int word = 0; word < 6; ++word)
        EXPECT_EQ(record[word], 0xFFFF) << word;
    EXPECT_EQ(record[6], 0);
}

} // namespace
