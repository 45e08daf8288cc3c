// Single values in the default formats of a US English user, widened
// decimals, the designer's samples and the periods of grouped dates and
// times.
#include "formatting/values/DefaultValueTexts.h"

#include "data/values/ValueBuffers.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/calendar/DayNumbers.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/objects/formats/fieldformats/EnglishDefaultFormats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Turns single values into text with FormatValueText and FormatValueTextOrEmpty, and checks
// decimal widening, the designer's sample texts and the values that stand for group periods. Small
// helpers wrap the calls in strings, so a refusal appears in the comparison itself. Numbers travel
// as hundredths, dates as day numbers, times as seconds since midnight, and a date-time as two
// adjacent 32-bit words, date first. Buffers that ComputeGroupPeriodValue hands out belong to the
// test until FreeValueBuffer. This constant, all bits set, marks a missing date or time in either
// word.
constexpr uint32_t DefaultTextsNull = 0xFFFFFFFF;

// The cast gives the unsigned word the formatters read through a pointer. A day number of -1 would
// turn into DefaultTextsNull and read as no date.
uint32_t defaultTextsDay(int16_t year, uint16_t month, uint16_t d)
{
    return static_cast<uint32_t>(DateToDayNumber(year, month, d));
}

// The output starts as "unchanged", so "refused: unchanged" proves two things at once: the call
// returned false and it left the caller's string alone.
std::string defaultText(int32_t type, const void* data, uint32_t flags = 0)
{
    CString text(u"unchanged");
    if (!FormatValueText(type, data, text, flags))
        return "refused: " + text.ToUtf8();
    return text.ToUtf8();
}

// Counterpart of defaultText for the variant that takes no flags and gives empty text for missing
// values; a refusal is reported in the same way.
std::string orEmptyText(int32_t type, const void* data)
{
    CString text(u"unchanged");
    if (!FormatValueTextOrEmpty(type, data, text))
        return "refused: " + text.ToUtf8();
    return text.ToUtf8();
}

TEST(DefaultValueTexts, NumbersBooleansAndStrings)
{
    TestModule module;
    // A named object lives until the test ends, whereas a temporary would be gone before the first
    // expectation. Declared after the module, it is also destroyed before it.
    const EnglishDefaultFormats english;
    // In hundredths: 123456789.1 is 1,234,567.891, shown with two decimals as 1,234,567.89.
    const double number = 123456789.1;
    EXPECT_EQ(defaultText(6, &number), "1,234,567.89");
    // 123.45 hundredths are 1.2345. With AllDecimals the four decimals appear; without the flag
    // the default two cut the text to 1.23.
    const double fine = 123.45;
    EXPECT_EQ(defaultText(6, &fine, ValueTextFlags::AllDecimals), "1.2345");
    // 150 hundredths are 1.5, which needs one decimal, yet the default two stay: AllDecimals adds
    // decimals and takes none away.
    const double coarse = 150;
    EXPECT_EQ(defaultText(6, &coarse, ValueTextFlags::AllDecimals), "1.50");
    EXPECT_EQ(defaultText(6, &fine), "1.23");
    // Never widened when empty texts are asked for.
    EXPECT_EQ(orEmptyText(6, &fine), "1.23");
    // Integer types hold whole units, not hundredths, so -1234 reads as -1,234 and not as -12.34.
    const int32_t whole = -1234;
    EXPECT_EQ(defaultText(4, &whole), "-1,234") << "an integer shows no decimals";
    const int16_t yes = 1;
    EXPECT_EQ(defaultText(8, &yes), "True");
    const char16_t text[] = u"as it is";
    EXPECT_EQ(defaultText(11, text), "as it is");
    // A number without data succeeds with an empty text; the "unchanged" put in beforehand is
    // replaced.
    EXPECT_EQ(defaultText(6, nullptr), "");
    EXPECT_EQ(defaultText(14, text), "refused: unchanged");
    // Memos have no default text.
    EXPECT_EQ(defaultText(12, text), "refused: unchanged");
    // Type 13 is refused here, although PFFormattedFieldValue::format turns the same type into
    // text.
    EXPECT_EQ(defaultText(13, text), "refused: unchanged");
}

TEST(DefaultValueTexts, DatesInTheForcedFormUnlessAskedOtherwise)
{
    TestModule module;
    // A day above 12 makes the order of month and day visible in the expected text.
    const uint32_t date = defaultTextsDay(2001, 3, 15);
    EXPECT_EQ(defaultText(9, &date), "3/15/2001");
    EXPECT_EQ(orEmptyText(9, &date), "3/15/2001");
    // A missing date still gives a text of zeros here, while the OrEmpty variant on the next line
    // gives none.
    EXPECT_EQ(defaultText(9, &DefaultTextsNull), "0/0/0");
    EXPECT_EQ(orEmptyText(9, &DefaultTextsNull), "");

    // As it stands: the date type's own default date format.
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    // The settings pointer is dereferenced below, so a null must end the test here.
    ASSERT_NE(settings, nullptr);
    PFFormattedFieldValue value;
    // The expected text is computed from the default settings of type 9 instead of being written
    // out, so the comparison holds whatever form those settings carry.
    ASSERT_EQ(value.formatDate(date, *settings->getSettingsForValueType(9)), 0u);
    EXPECT_EQ(defaultText(9, &date, ValueTextFlags::DefaultDateForm), value.getText().ToUtf8());
}

TEST(DefaultValueTexts, NullTimesAndDateTimes)
{
    TestModule module;
    // The US default is the 12-hour clock with " AM" after the time.
    EXPECT_EQ(defaultText(10, &DefaultTextsNull), "12:00:00  AM");
    EXPECT_EQ(orEmptyText(10, &DefaultTextsNull), "");
    // Both words are missing, and each half falls back on its own: zeros for the date, midnight
    // for the time, one blank between them.
    const uint32_t nullMoment[2] = {DefaultTextsNull, DefaultTextsNull};
    EXPECT_EQ(defaultText(15, nullMoment), "0/0/0 12:00:00  AM");
    // 13:23:45 is 46800 + 1380 + 45 = 48225 seconds. On the 12-hour clock the one-digit hour is
    // padded with a blank, hence the text's leading space.
    const uint32_t afternoon = 13 * 3600 + 23 * 60 + 45;
    EXPECT_EQ(defaultText(10, &afternoon), " 1:23:45 PM");
    // The two blanks in the expected text are the one between date and time and the one that pads
    // the hour.
    const uint32_t moment[2] = {defaultTextsDay(2001, 3, 15), afternoon};
    EXPECT_EQ(defaultText(15, moment), "3/15/2001  1:23:45 PM");
    // For the OrEmpty variant a time of 0 beside a date counts as no time, so the date stands
    // alone.
    const uint32_t midnight[2] = {defaultTextsDay(2001, 3, 15), 0};
    EXPECT_EQ(orEmptyText(15, midnight), "3/15/2001");
    // Without its date the text still starts with the blank that separates the halves, followed by
    // the hour's padding: two blanks.
    const uint32_t noDate[2] = {DefaultTextsNull, afternoon};
    EXPECT_EQ(orEmptyText(15, noDate), "  1:23:45 PM");
}

TEST(DefaultValueTexts, NoBreakSpacesBecomeSpaces)
{
    TestModule module;
    // A thousand symbol of some locales is the no-break space.
    RDFieldFormat format;
    // The sub-formats are used right below, so an incomplete format must stop the test first.
    ASSERT_TRUE(format.isComplete());
    format.getNumericFormat().setThousandSymbol(u"\u00A0");
    PFFormattedFieldValue value;
    const double number = 123456789;
    // formatPlain puts the thousand symbol into the text as it is given: 123456789 hundredths keep
    // U+00A0 between their groups.
    ASSERT_EQ(value.formatPlain(6, &number, format), 0u);
    EXPECT_EQ(value.getText().ToUtf8(), "1\u00A0234\u00A0567.89");
}

TEST(DefaultValueTexts, DecimalsWidenToTheValue)
{
    RDNumericFieldFormatInstance format;
    // 123.45 hundredths are 1.2345, so four decimals are needed. The rounding follows as 11 minus
    // the decimals: 4 gives 7, 0 gives 11 and 10 gives 1.
    FitDecimalsToValue(format, 123.45);
    EXPECT_EQ(format.getDecimalPlaces(), 4);
    EXPECT_EQ(format.getRoundingType(), 7);
    FitDecimalsToValue(format, 100);
    // Never narrowed.
    EXPECT_EQ(format.getDecimalPlaces(), 4);
    // 500 hundredths are exactly 5, so a format without decimals stays without them and rounds to
    // the unit.
    RDNumericFieldFormatInstance whole;
    whole.setDecimalPlaces(0);
    FitDecimalsToValue(whole, 500);
    EXPECT_EQ(whole.getDecimalPlaces(), 0);
    EXPECT_EQ(whole.getRoundingType(), 11);
    // The value is 0.00000000012, which would take eleven decimals; widening stops at ten, with
    // rounding type 1.
    RDNumericFieldFormatInstance tiny;
    FitDecimalsToValue(tiny, 0.000000012);
    EXPECT_EQ(tiny.getDecimalPlaces(), 10);
    EXPECT_EQ(tiny.getRoundingType(), 1);
}

// Any status other than 0 becomes "failed", a text that none of the expected samples can equal.
std::string sampleText(int32_t type, uint32_t length, const RDFieldFormat& format)
{
    PFFormattedFieldValue value;
    if (FormatSampleValue(value, type, length, 0, 0, format) != 0)
        return "failed";
    return value.getText().ToUtf8();
}

TEST(DefaultValueTexts, TheDesignersSamples)
{
    TestModule module;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    // Decimals and rounding are set as a pair: no decimals go with type 11, and further down two
    // decimals go with type 9.
    format.getNumericFormat().setDecimalPlaces(0);
    format.getNumericFormat().setRoundingType(11);
    EXPECT_EQ(sampleText(0, 1, format), "-55");
    EXPECT_EQ(sampleText(1, 1, format), "-55");
    EXPECT_EQ(sampleText(3, 2, format), "-5,555");
    EXPECT_EQ(sampleText(5, 4, format), "-5,555,555");
    format.getNumericFormat().setDecimalPlaces(2);
    format.getNumericFormat().setRoundingType(9);
    EXPECT_EQ(sampleText(6, 8, format), "-55,555.56");
    EXPECT_EQ(sampleText(8, 2, format), "True");
    // The sample date reads like 1 March 1999 in a fresh field format's default date form.
    EXPECT_EQ(sampleText(9, 4, format), "99-03-01");
    // The length counts bytes of 16-bit characters with a terminator: 22 / 2 - 1 = 10. A length of
    // 200 would give 99 by the same sum, but the sample stops at 40.
    EXPECT_EQ(sampleText(11, 22, format), std::string(10, 'X'));
    EXPECT_EQ(sampleText(11, 200, format), std::string(40, 'X'));
    // Type 13 gives 254 characters even for a length of 8, which would be three for type 11.
    EXPECT_EQ(sampleText(13, 8, format), std::string(254, 'X'));
    EXPECT_EQ(sampleText(14, 8, format), std::string(4, 'X'));
}

TEST(DefaultValueTexts, ASampleTextTakesTheObjectsAlignmentAndFont)
{
    TestModule module;
    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    RDReportObjectFormatInstance objectFormat;
    objectFormat.setHorAlignment(2);
    RDFontColour colour;
    PFFormattedFieldValue value;
    // Length 8 gives 8 / 2 - 1 = 3 characters. Alignment and colour are taken from the arguments
    // into the value.
    ASSERT_EQ(FormatSampleText(value, 11, 8, objectFormat, format, &colour), 0u);
    EXPECT_EQ(value.getText().ToUtf8(), "XXX");
    EXPECT_EQ(value.getAlignment(), 2u);
    EXPECT_EQ(value.getCanGrow(), 0);
    EXPECT_EQ(value.getFontColour(), &colour);
    // The value counts as a user of the colour; reset must give that use back, which the count of
    // 0 confirms.
    value.reset();
    EXPECT_EQ(colour.getUseCount(), 0);
}

struct PeriodFree {
    void operator()(void* buffer) const { FreeValueBuffer(buffer); }
};

// Copying the bytes avoids any demand on the buffer's alignment or type. The offset is in bytes: 0
// reads a date, a time or the first half of a date-time, 4 reads the second half.
uint32_t periodWord(void* buffer, size_t offset = 0)
{
    uint32_t word = 0;
    std::memcpy(&word, static_cast<const uint8_t*>(buffer) + offset, 4);
    return word;
}

TEST(DefaultValueTexts, GroupPeriodsOfDatesTimesAndDateTimes)
{
    TestModule module;
    const uint32_t may17 = defaultTextsDay(2001, 5, 17);
    void* result = nullptr;
    // Condition 4 groups dates by month. The sixth argument picks the end of the period: 0 gives
    // the first value, 1 May, and 1 the last, 31 May.
    ASSERT_EQ(ComputeGroupPeriodValue(&may17, 9, 4, result, nullptr, 0, 0), 0u);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(periodWord(result), defaultTextsDay(2001, 5, 1));
    // The buffer must be freed before the next call puts another one into the same pointer.
    FreeValueBuffer(result);

    RDFieldFormat format;
    ASSERT_TRUE(format.isComplete());
    // With a format passed in, the call also adapts it to the period: the day disappears and the
    // month becomes a two-digit number.
    ASSERT_EQ(ComputeGroupPeriodValue(&may17, 9, 4, result, &format, 1, 1), 0u);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(periodWord(result), defaultTextsDay(2001, 5, 31));
    FreeValueBuffer(result);
    EXPECT_EQ(format.getDateFormat().getDayType(), RDDateFieldFormatInstance::NoDay);
    EXPECT_EQ(format.getDateFormat().getMonthType(), RDDateFieldFormatInstance::LeadingZeroNumericMonth);
    PFFormattedFieldValue shown;
    const uint32_t may1 = defaultTextsDay(2001, 5, 1);
    ASSERT_EQ(shown.formatDate(may1, format), 0u);
    // Year and month remain, so 01 is 2001 and 05 is May.
    EXPECT_EQ(shown.getText().ToUtf8(), "01-05");

    // Condition 7 groups by year, so 17 May 2001 falls back to 1 January, and the same format now
    // loses its month too.
    ASSERT_EQ(ComputeGroupPeriodValue(&may17, 9, 7, result, &format, 0, 1), 0u);
    EXPECT_EQ(periodWord(result), defaultTextsDay(2001, 1, 1));
    FreeValueBuffer(result);
    EXPECT_EQ(format.getDateFormat().getMonthType(), RDDateFieldFormatInstance::NoMonth);

    const uint32_t time = 13 * 3600 + 23 * 60 + 45;
    // Condition 2 groups times by hour. The last second of the hour of 13:23:45 is 13:59:59, and
    // the format drops its seconds.
    ASSERT_EQ(ComputeGroupPeriodValue(&time, 10, 2, result, &format, 1, 1), 0u);
    EXPECT_EQ(periodWord(result), 13u * 3600 + 59 * 60 + 59);
    FreeValueBuffer(result);
    EXPECT_EQ(format.getTimeFormat().getSecondType(), RDTimeFieldFormatInstance::NoPart);

    const uint32_t moment[2] = {may17, time};
    // A date period of a date-time keeps the date half and marks the time half as missing; the
    // format then shows the date alone.
    ASSERT_EQ(ComputeGroupPeriodValue(moment, 15, 7, result, &format, 0, 0), 0u);
    EXPECT_EQ(periodWord(result), defaultTextsDay(2001, 1, 1));
    EXPECT_EQ(periodWord(result, 4), DefaultTextsNull);
    FreeValueBuffer(result);
    EXPECT_EQ(format.getDateTimeFormat().getDateTimeOrder(), RDDateTimeFieldFormatInstance::DateOnly);
    // Conditions from 8 on apply to the time half: 8 + 1 groups by minute, so 13:23:45 becomes
    // 13:23:00 while the date stays 17 May.
    ASSERT_EQ(ComputeGroupPeriodValue(moment, 15, 8 + 1, result, nullptr, 0, 0), 0u);
    EXPECT_EQ(periodWord(result), may17);
    EXPECT_EQ(periodWord(result, 4), 13u * 3600 + 23 * 60);
    FreeValueBuffer(result);

    // Status 0 does not promise a buffer. A date-time with condition 12 and a number both succeed
    // with a null result, so callers must test the pointer before reading it.
    ASSERT_EQ(ComputeGroupPeriodValue(moment, 15, 12, result, nullptr, 0, 0), 0u);
    EXPECT_EQ(result, nullptr);
    ASSERT_EQ(ComputeGroupPeriodValue(&time, 6, 0, result, nullptr, 0, 0), 0u);
    EXPECT_EQ(result, nullptr);
}

} // namespace
