// The date and time style catalogue: the rows of the string table, each
// named as the style shows the moment Monday 1 March 1999 13:23:45 (the
// names checked against the C library's own formatting of that moment),
// the parsing rules, and which row a field's formats equal.
#include "designer/format/DateTimeStyleInfo.h"

#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include <clocale>
#include <ctime>
#include <locale.h>

namespace {

using namespace formatdialogtest;

// The moment in the C locale by a strftime pattern.
CString dateStyleMoment(const char* pattern)
{
    std::tm moment{};
    moment.tm_year = 99;
    moment.tm_mon = 2;
    moment.tm_mday = 1;
    moment.tm_hour = 13;
    moment.tm_min = 23;
    moment.tm_sec = 45;
    moment.tm_wday = 1;
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    char text[128] = {};
    strftime_l(text, sizeof text, pattern, &moment, c);
    freelocale(c);
    return CString::FromUtf8(text);
}

class DateTimeStyleInfoTest : public ::testing::Test {
protected:
    FormatDialogResources resources;
};

TEST_F(DateTimeStyleInfoTest, TheThirtyOneRowsLoadEachNamedAsItShowsTheSampleMoment)
{
    struct Row {
        int32_t valueType;
        int32_t kind;
        const char* pattern;
    };
    // Date and time rows join their parts with two blanks.
    const Row rows[] = {
        {250, 0, nullptr}, {250, 1, nullptr},
        {15, 2, "%-m/%-d/%y  %H:%M"}, {15, 2, "%-m/%-d/%y  %-I:%M %P"},
        {15, 2, "%d-%b-%Y  %H:%M"}, {15, 2, "%d-%b-%Y  %-I:%M %P"},
        {15, 2, "%B %-d, %Y  %H:%M"}, {15, 2, "%B %-d, %Y  %-I:%M %P"},
        {15, 2, "%H:%M  %-m/%-d/%y"}, {15, 2, "%-I:%M %P  %d-%b-%Y"},
        {10, 2, "%H:%M"}, {10, 2, "%-I:%M %P"}, {10, 2, "%H:%M:%S"}, {10, 2, "%-I:%M:%S %P"}, {10, 2, "%H:%M.%S"},
        {9, 2, "%-m/%-d"}, {9, 2, "%-m/%d"}, {9, 2, "%-m/%-d/%y"}, {9, 2, "%m/%d/%Y"}, {9, 2, "%-d - %b"},
        {9, 2, "%-d-%b-%y"}, {9, 2, "%-d-%b-%Y"}, {9, 2, "%d-%b-%Y"}, {9, 2, "%d-%B-%Y"}, {9, 2, "%b-%y"},
        {9, 2, "%B %Y"}, {9, 2, "%B %d, %Y"}, {9, 2, "%A, %B %-d, %Y"}, {9, 2, "%A, %-d %B, %Y"}, {9, 2, "%-m"},
        {9, 2, "%-m-%y"},
    };
    CString count;
    ASSERT_TRUE(count.LoadString(24800));
    ASSERT_EQ(count, CString(u"31"));
    DateTimeStyleInfo styles(GetDefaultFieldFormatSettings());
    ASSERT_EQ(styles.getStyleCount(), 31);
    for (int32_t i = 0; i < 31; ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(styles.getValueType(i), row.valueType) << 24801 + i;
        EXPECT_EQ(styles.getWindowsDefaultKind(i), row.kind) << 24801 + i;
        const CString expected = row.pattern ? dateStyleMoment(row.pattern)
            : CString(row.kind == 0 ? u"System Default Long Format" : u"System Default Short Format");
        EXPECT_EQ(styles.getStyleName(i), expected) << 24801 + i << ": " << styles.getStyleName(i).ToUtf8();
    }
}

TEST_F(DateTimeStyleInfoTest, TheTimeRowsKeepTheDayOfWeekDefaultsPastTheirFaultyToken)
{
    CString spec;
    ASSERT_TRUE(spec.LoadString(24811));
    RDDateTimeFieldFormatInstance dateTime;
    RDDateFieldFormatInstance date;
    RDTimeFieldFormatInstance time;
    date.setDayOfWeekEnclosure(3);
    int32_t kind = 2;
    int32_t valueType = 255;
    EXPECT_TRUE(DateTimeStyleInfo::parseStyleSpec(spec, dateTime, date, time, kind, valueType));
    EXPECT_EQ(valueType, 10);
    EXPECT_EQ(date.getDayOfWeekType(), RDDateFieldFormatInstance::NoDayOfWeek);
    EXPECT_EQ(date.getDayOfWeekEnclosure(), 3) << "the WE token after the faulty WD is passed over";
    EXPECT_EQ(time.getAmPmType(), RDTimeFieldFormatInstance::AmPmAfter);
    EXPECT_EQ(time.getAmString(), CString(u" am"));
    EXPECT_EQ(dateTime.getDateTimeOrder(), 3);
}

TEST_F(DateTimeStyleInfoTest, TheDayOfWeekStandsInsideItsEnclosureAtEitherEnd)
{
    EXPECT_EQ(DateTimeStyleInfo::dayOfWeekSampleText(0, 2), CString(u" (Mon ) ")) << "split at half the length";
    EXPECT_EQ(DateTimeStyleInfo::dayOfWeekSampleText(1, 3), CString(u"[Monday]"));
    RDDateFieldFormatInstance date;
    date.setDayOfWeekType(0);
    date.setDayOfWeekEnclosure(1);
    date.setDayOfWeekSeparator(CString(u" "));
    date.setDayOfWeekPosition(1);
    date.setDateOrder(1);
    date.setPrefixSeparator(CString(u"<"));
    date.setSuffixSeparator(CString(u">"));
    EXPECT_EQ(DateTimeStyleInfo::dateSampleText(date), CString(u"<01-03-99> (Mon)"))
        << DateTimeStyleInfo::dateSampleText(date).ToUtf8();
}

TEST_F(DateTimeStyleInfoTest, ADateAtTheDesignersShortDefaultMatchesTheSystemDefaultShortRow)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    DateTimeStyleInfo styles(settings);
    RDCommonFieldFormat common;
    RDFieldFormat field;
    CopyDefaultFieldFormat(settings->getShortDateFormat(), field, 9);
    RDDateFieldFormat& date = field.getDateFormat();
    ASSERT_EQ(date.getWindowsDefaultType(), 1);
    EXPECT_EQ(styles.findMatchingStyle(&common, nullptr, &date, nullptr), 1);
    common.setUseSystemDefaults(0);
    EXPECT_NE(styles.findMatchingStyle(&common, nullptr, &date, nullptr), 1);
    common.setUseSystemDefaults(1);
    date.setSetMask(date.getSetMask() & ~RDDateFieldFormatInstance::EraTypeBit);
    EXPECT_EQ(styles.findMatchingStyle(&common, nullptr, &date, nullptr), DateTimeStyleInfo::MixedMatch);
}

TEST_F(DateTimeStyleInfoTest, AppliedRowsMatchTheFirstRowWithTheSameOptions)
{
    DateTimeStyleInfo styles(GetDefaultFieldFormatSettings());
    RDCommonFieldFormat common;
    RDDateTimeFieldFormat dateTime;
    RDDateFieldFormat date;
    RDTimeFieldFormat time;
    for (int32_t i = 2; i < styles.getStyleCount(); ++i) {
        ASSERT_TRUE(styles.applyStyle(i, &common, &dateTime, &date, &time));
        EXPECT_EQ(common.getUseSystemDefaults(), 0);
        EXPECT_EQ(styles.findMatchingStyle(&common, &dateTime, &date, &time), i) << 24801 + i;
    }
    ASSERT_TRUE(styles.applyStyle(17, &common, &dateTime, &date, &time));
    EXPECT_EQ(styles.findMatchingStyle(&common, nullptr, &date, nullptr), 2) << "row 24803 has 24818's date";
    EXPECT_FALSE(styles.applyStyle(3, &common, nullptr, &date, &time));
}

} // namespace
