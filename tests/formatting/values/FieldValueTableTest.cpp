// One table through the formatted value's dispatch: value type, raw
// value, the options changed on a field format, and the text expected.
#include "formatting/values/PFFormattedFieldValue.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using RawValue = std::vector<uint8_t>;
using Options = std::function<void(RDFieldFormat&)>;

// Copies the value's bytes in the machine's own order, so T must be trivially copyable. The width
// follows the deduced type, which is why the 8-bit and 16-bit rows name it: rawOf(1234) would
// store four bytes, rawOf<uint16_t>(1234) two.
template <typename T> RawValue rawOf(T value)
{
    RawValue bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// A date-time is eight bytes, the date word first and the time word right after it.
RawValue rawMoment(uint32_t date, uint32_t time)
{
    RawValue bytes = rawOf(date);
    const RawValue second = rawOf(time);
    bytes.insert(bytes.end(), second.begin(), second.end());
    return bytes;
}

// Gives the unsigned word a date field stores; tableRows uses it for its raw values and not for
// the expected texts.
uint32_t tableDay(int16_t year, uint16_t month, uint16_t day)
{
    return static_cast<uint32_t>(DateToDayNumber(year, month, day));
}

// Rows that need no change still carry a callable, because calling an empty std::function would
// throw.
void noOptions(RDFieldFormat&) {}

// The currency sub-format with a floating "$", no decimals, rounding to
// the unit and the sign and position given.
Options floatingDollar(int32_t negative, int32_t position)
{
    // The two settings are captured by value: the lambda runs in the test body, long after this
    // function has returned. With rounding to the unit, -500 hundredths become the digit 5 that
    // the sign and symbol are placed around.
    return [negative, position](RDFieldFormat& f) {
        RDNumericFieldFormat& c = f.getCurrencyFormat();
        c.setDecimalPlaces(0);
        c.setRoundingType(11);
        c.setCurrencySymbolType(2);
        c.setNegativeType(negative);
        c.setCurrencyPositionType(position);
    };
}

// Type 11 rounds to the unit and type 12 to tens, so 1234 in a signed word becomes 1,230. An
// unsigned word with the same options stays 1,234.
Options wholeUnits(int32_t rounding)
{
    return [rounding](RDFieldFormat& f) {
        f.getNumericFormat().setDecimalPlaces(0);
        f.getNumericFormat().setRoundingType(rounding);
    };
}

// The raw bytes are owned by the row, so each parameter carries its own copy; the two texts point
// to string literals and need no owner.
struct TableRow {
    const char* what;
    int32_t type;
    RawValue raw;
    Options options;
    const char* expected;
};

// Runs while the tests are registered, before a fixture and its module exist. That is why the rows
// hold functions that change a format later, instead of finished formats.
std::vector<TableRow> tableRows()
{
    using Date = RDDateFieldFormatInstance;
    using Time = RDTimeFieldFormatInstance;
    const uint32_t march1 = tableDay(1999, 3, 1);
    // Numbers and amounts are hundredths: 250.0 is 2.5 and rounds to 3, 50.0 is 0.50, and 1e19 is
    // 1e17, which takes the exponent form.
    return {
        {"groups and hundredths", 6, rawOf(123456789.1), noOptions, "1,234,567.89"},
        {"a half rounds up", 6, rawOf(250.0), wholeUnits(11), "3"},
        {"a negative half rounds down", 6, rawOf(-250.0), wholeUnits(11), "-3"},
        {"the exponent form", 6, rawOf(1e19), noOptions, "1.00e+017"},
        {"no leading zero", 6, rawOf(50.0),
         [](RDFieldFormat& f) { f.getNumericFormat().setUseLeadingZero(0); }, ".50"},
        {"the zero text", 6, rawOf(0.0),
         [](RDFieldFormat& f) { f.getNumericFormat().setZeroValueString(u"-"); }, "-  "},
        {"symbol outside the minus", 7, rawOf(-500.0), floatingDollar(1, 0), "$-5"},
        {"symbol inside the minus", 7, rawOf(-500.0), floatingDollar(1, 1), "-$5"},
        {"trailing minus before the symbol", 7, rawOf(-500.0), floatingDollar(2, 2), "5-$"},
        {"trailing minus after the symbol", 7, rawOf(-500.0), floatingDollar(2, 3), "5$-"},
        {"brackets", 7, rawOf(-500.0), floatingDollar(3, 1), "($5)"},
        // Intended: unsigned types print their value whatever the rounding.
        {"an unsigned word ignores the rounding", 3, rawOf<uint16_t>(1234), wholeUnits(12), "1,234"},
        {"a signed word takes it", 2, rawOf<int16_t>(1234), wholeUnits(12), "1,230"},
        {"a byte", 0, rawOf<int8_t>(-55), wholeUnits(11), "-55"},
        {"boolean output type 4", 8, rawOf<int16_t>(1),
         [](RDFieldFormat& f) { f.getBooleanFormat().setOutputType(4); }, "1"},
        {"the default date", 9, rawOf(march1), noOptions, "99-03-01"},
        {"a day of week before the date", 9, rawOf(march1),
         [](RDFieldFormat& f) {
             // The parts are assembled in front of the date: the enclosure puts "Monday" in
             // brackets, the separator adds a blank, and day, month and long year follow with
             // slashes.
             RDDateFieldFormat& d = f.getDateFormat();
             d.setDateOrder(Date::DayMonthYear);
             d.setYearType(Date::LongYear);
             d.setMonthType(Date::LeadingZeroNumericMonth);
             d.setFirstSeparator(u"/");
             d.setSecondSeparator(u"/");
             d.setDayOfWeekType(Date::LongDayOfWeek);
             d.setDayOfWeekEnclosure(1);
             d.setDayOfWeekSeparator(u" ");
         },
         "(Monday) 01/03/1999"},
        {"no month, a day", 9, rawOf(tableDay(1999, 1, 1)),
         [](RDFieldFormat& f) {
             // Without a month the separator joins year and day, so the 01 in "1999-01" is the
             // day.
             f.getDateFormat().setYearType(Date::LongYear);
             f.getDateFormat().setMonthType(Date::NoMonth);
         },
         "1999-01"},
        {"the Japanese short era", 9, rawOf(march1),
         [](RDFieldFormat& f) {
             // In the Japanese calendar 1999 is the eleventh year of its era, so the year shows as
             // 11 behind the era's one-character name.
             f.getDateFormat().setCalendarType(3);
             f.getDateFormat().setEraType(Date::ShortEra);
         },
         "\u5E73 11-03-01"},
        {"midnight on the 12-hour clock", 10, rawOf<uint32_t>(0),
         [](RDFieldFormat& f) { f.getTimeFormat().setTimeBase(Time::TwelveHour); }, "12:00:00 AM"},
        {"an afternoon", 10, rawOf<uint32_t>(13 * 3600 + 5 * 60 + 9),
         [](RDFieldFormat& f) { f.getTimeFormat().setTimeBase(Time::TwelveHour); }, "01:05:09 PM"},
        {"an hour without its zero", 10, rawOf<uint32_t>(13 * 3600 + 5 * 60 + 9),
         [](RDFieldFormat& f) {
             // The dropped zero leaves a blank, so hours of one and two digits take the same
             // number of characters.
             f.getTimeFormat().setTimeBase(Time::TwelveHour);
             f.getTimeFormat().setHourType(Time::NumericNoLeadingZero);
         },
         " 1:05:09 PM"},
        {"a date-time without its date", 15, rawMoment(0xFFFFFFFF, 13 * 3600),
         [](RDFieldFormat& f) { f.getTimeFormat().setTimeBase(Time::TwentyFourHour); }, "13:00:00"},
        {"a string", 11, rawOf(u'x'), noOptions, "x"},
    };
}

class FieldValueTable : public ::testing::TestWithParam<TableRow> {
protected:
    // The current error outlives a single test, so it is cleared on both sides of each row. The
    // module member exists before SetUp and goes after TearDown.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_P(FieldValueTable, FormatsAsExpected)
{
    const TableRow& row = GetParam();
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    // The options must be applied before the value is formatted, as the text is built from the
    // sub-formats at that moment.
    row.options(format);
    RawValue raw = row.raw;
    // Two zero bytes end the string row, whose raw value is the single character x without a
    // terminator. The other types read their own width and ignore them.
    raw.resize(raw.size() + 2, 0);
    PFFormattedFieldValue value{DateTextSystem{1033, &offersEveryCalendar}};
    // Alignment 2 keeps signs and symbols apart from the digits, and the final 1 asks for the
    // currency symbol that the symbol rows expect.
    ASSERT_EQ(value.format(row.type, 2, 0, raw.data(), format, 1), 0u) << row.what;
    EXPECT_EQ(value.getText().ToUtf8(), row.expected) << row.what;
}

// The instances are numbered by position, so inserting a row renumbers those after it; the row's
// own label in each message names the case.
INSTANTIATE_TEST_SUITE_P(Rows, FieldValueTable, ::testing::ValuesIn(tableRows()));

} // namespace
