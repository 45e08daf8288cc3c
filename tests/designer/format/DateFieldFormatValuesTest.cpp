// The custom date style's Date page values without their window: the
// separators as stored, the order with linked separators, the Windows
// defaults and the calendars offered.
#include "designer/format/DateFieldFormatValues.h"

#include "foundation/calendar/CalendarList.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "tests/designer/format/FormatDialogFixture.h"

namespace {

using namespace formatdialogtest;
using DateValueBits = RDDateFieldFormatInstance;

class DateFieldFormatValuesTest : public ::testing::Test {
protected:
    FormatDialogResources resources;
    RDCommonFieldFormat common;
    RDDateFieldFormat date;
    DateFieldFormatValues values;
};

TEST_F(DateFieldFormatValuesTest, LinkedSeparatorsStayAfterTheirDateParts)
{
    struct Case {
        int32_t from;
        int32_t to;
        const char16_t* expected[3];
    };
    const Case cases[] = {
        {0, 1, {u".", u"-", u"/"}}, {2, 1, {u"-", u"/", u"."}}, {0, 2, {u"-", u".", u"/"}},
        {1, 2, {u"-", u"/", u"."}}, {1, 0, {u".", u"-", u"/"}}, {2, 0, {u".", u"/", u"-"}},
    };
    for (const Case& c : cases) {
        CString first(u"/");
        CString second(u"-");
        CString suffix(u".");
        DateFieldFormatValues::reorderSeparators(c.from, c.to, first, second, suffix);
        EXPECT_EQ(first, CString(c.expected[0])) << c.from << "->" << c.to;
        EXPECT_EQ(second, CString(c.expected[1])) << c.from << "->" << c.to;
        EXPECT_EQ(suffix, CString(c.expected[2])) << c.from << "->" << c.to;
    }
}

TEST_F(DateFieldFormatValuesTest, AnOrderChosenWithTheLinkMovesTheSeparatorsButNotThePrefix)
{
    date.setDateOrder(0);
    date.setFirstSeparator(CString(u"/"));
    date.setSecondSeparator(CString(u"-"));
    date.setSuffixSeparator(CString(u"."));
    date.setPrefixSeparator(CString(u"#"));
    values.load(common, date, false);
    values.linkSeparators = true;
    ASSERT_TRUE(values.orderChosen(1));
    EXPECT_FALSE(values.orderChosen(1));
    values.store(common, date);
    EXPECT_EQ(date.getFirstSeparator(), CString(u"."));
    EXPECT_EQ(date.getSecondSeparator(), CString(u"-"));
    EXPECT_EQ(date.getSuffixSeparator(), CString(u"/"));
    EXPECT_EQ(date.getPrefixSeparator(), CString(u"#"));
    EXPECT_EQ(date.getWindowsDefaultType(), DateValueBits::NotUsingWindowsDefaults);
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
    EXPECT_EQ(date.getDesignerPageValue(), 1) << "the link is kept in the format";
}

TEST_F(DateFieldFormatValuesTest, NoneStoresAnEmptySeparatorAndAnEmptiedTextLeavesItUnset)
{
    values.load(common, date, false);
    values.firstSeparator = DateFormatNoneText();
    values.secondSeparator = CString();
    values.store(common, date);
    EXPECT_TRUE(date.getFirstSeparator().IsEmpty());
    EXPECT_TRUE(date.carries(DateValueBits::FirstSeparatorBit));
    EXPECT_FALSE(date.carries(DateValueBits::SecondSeparatorBit));
    DateFieldFormatValues reopened;
    reopened.load(common, date, false);
    EXPECT_EQ(reopened.firstSeparator, CString(u"None"));
}

TEST_F(DateFieldFormatValuesTest, WindowsDefaultShortSetsEveryOptionAndKeepsTheFormulaBits)
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    const RDDateFieldFormat& shortDate = settings->getShortDateFormat().getDateFormat();
    date.setYearType(DateValueBits::NoYear);
    date.setSetMask(date.getSetMask() & ~(DateValueBits::EraTypeBit | DateValueBits::DayTypeBit | 0x40000u));
    common.setUseSystemDefaults(0);
    values.load(common, date, false);
    values.dateTypeChosen(1, common, date, settings, false);
    values.store(common, date);
    EXPECT_EQ(date.getSetMask() & 0x7FFFu, 0x7FFFu);
    EXPECT_EQ(date.getSetMask() & 0x40000u, 0u) << "the year formula stays mixed";
    EXPECT_EQ(date.getYearType(), shortDate.getYearType());
    EXPECT_EQ(date.getWindowsDefaultType(), 1);
    EXPECT_EQ(common.getUseSystemDefaults(), 1);
    values.switchToCustom();
    values.store(common, date);
    EXPECT_EQ(date.getWindowsDefaultType(), DateValueBits::NotUsingWindowsDefaults);
    EXPECT_EQ(common.getUseSystemDefaults(), 0);
}

TEST_F(DateFieldFormatValuesTest, WithoutSettingsOnlyTheTypeChanges)
{
    date.setYearType(DateValueBits::NoYear);
    values.load(common, date, false);
    values.dateTypeChosen(0, common, date, nullptr, false);
    values.store(common, date);
    EXPECT_EQ(date.getWindowsDefaultType(), 0);
    EXPECT_EQ(date.getYearType(), DateValueBits::NoYear);
}

TEST_F(DateFieldFormatValuesTest, ALongDefaultLinksTheSeparatorsForAJapaneseUser)
{
    date.setWindowsDefaultType(0);
    values.load(common, date, true);
    EXPECT_TRUE(values.linkSeparators);
    DateFieldFormatValues other;
    other.load(common, date, false);
    EXPECT_FALSE(other.linkSeparators);
}

TEST_F(DateFieldFormatValuesTest, NoDayOfWeekDisablesItsControls)
{
    values.load(common, date, false);
    values.dayOfWeekType = DateValueBits::NoDayOfWeek;
    EXPECT_FALSE(values.dayOfWeekControlsEnabled());
    values.dayOfWeekType = DateValueBits::LongDayOfWeek;
    EXPECT_TRUE(values.dayOfWeekControlsEnabled());
}

TEST_F(DateFieldFormatValuesTest, ACalendarNotInstalledIsListedFirstAsNotAvailable)
{
    int32_t missing = 0;
    for (int32_t id = 1; id <= 12 && !missing; ++id) {
        if (!IsCalendarAvailable(static_cast<DWORD>(id)))
            missing = id;
    }
    ASSERT_NE(missing, 0);
    date.setCalendarType(missing);
    values.load(common, date, false);
    int32_t selected = -2;
    const std::vector<DateFieldFormatValues::CalendarEntry> entries = values.calendarEntries(selected);
    ASSERT_EQ(entries.size(), static_cast<size_t>(GetCalendarCount()) + 1);
    CString name;
    ASSERT_TRUE(name.LoadString(21314 + static_cast<UINT>(missing)));
    EXPECT_EQ(entries[0].name, name + u" (not available)");
    EXPECT_EQ(entries[0].id, missing);
    EXPECT_EQ(selected, 0);
    date.setSetMask(date.getSetMask() & ~DateValueBits::CalendarTypeBit);
    values.calendar = DateFieldFormatValues::NotSet;
    EXPECT_EQ(values.calendarEntries(selected).size(), static_cast<size_t>(GetCalendarCount()));
    EXPECT_EQ(selected, -1);
}

} // namespace
