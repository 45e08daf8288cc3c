// Dates by a picture in a locale's calendars: the Gregorian one, and with
// DATE_USE_ALT_CALENDAR the locale's other calendar with its eras, years,
// months and names.
#include "platform/nls/CalendarDateText.h"

#include "platform/mfc/core/CString.h"
#include "platform/nls/NlsErrors.h"
#include "tests/platform/nls/Locales.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Some of these ids name a bare language (17, 30 and 13), others a language with its region (1028
// is 0x0404), so both forms are looked up.
constexpr LCID JapaneseLanguage = 17;
constexpr LCID Taiwanese = 1028;
constexpr LCID Korean = 1042;
constexpr LCID Thai = 30;
constexpr LCID Hebrew = 13;
constexpr LCID Arabic = 1025;

std::string utf8(const std::u16string& text)
{
    return CString(text).ToUtf8();
}

TEST(CalendarDateTextTest, PicturesInTheLocalesCalendars)
{
    // The alternate years are offsets from the Gregorian one: 1999 is 1999 - 1988 = 11 in the
    // Japanese era, 1999 - 1911 = 88 in Taiwan, 1999 + 2333 = 4332 in Korea and 1999 + 543 = 2542
    // in Thailand. English has no other calendar, so the flag changes nothing there. Hebrew months
    // count from the autumn new year, and a leap year such as 5806 has 13 of them, so its last day
    // is 13 29.
    const struct {
        LCID locale;
        DWORD flags;
        int16_t year;
        uint16_t month;
        uint16_t day;
        const char16_t* picture;
        const char* text;
    } cases[] = {
        {English, 0, 1999, 3, 1, u"dddd, MMMM d, yyyy", "Monday, March 1, 1999"},
        {English, 0, 2005, 3, 9, u"y yy M MM d dd ddd MMM", "5 05 3 03 9 09 Wed Mar"},
        {English, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"'year' yyyy 'it''s' d", "year 1999 it's 1"},
        {JapaneseLanguage, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"gg y", "平成 11"},
        {JapaneseLanguage, DATE_USE_ALT_CALENDAR, 2019, 5, 1, u"gggg yy/MM/dd", "令和 01/05/01"},
        {JapaneseLanguage, 0, 1999, 3, 1, u"yyyy", "1999"},
        {Taiwanese, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"gg yy", "民國 88"},
        {Taiwanese, DATE_USE_ALT_CALENDAR, 2026, 1, 5, u"y", "115"},
        {Korean, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"yyyy-MM-dd", "4332-03-01"},
        {Thai, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"yyyy yy", "2542 42"},
        {Hebrew, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"yyyy M d", "5759 6 13"},
        {Hebrew, DATE_USE_ALT_CALENDAR, 2000, 3, 1, u"yyyy M d", "5760 6 24"},
        // 5806 has 384 days: 5807 begins on 1 October 2046.
        {Hebrew, DATE_USE_ALT_CALENDAR, 2045, 12, 23, u"yyyy M d", "5806 4 14"},
        {Hebrew, DATE_USE_ALT_CALENDAR, 2046, 10, 1, u"yyyy M d", "5807 1 1"},
        {Hebrew, DATE_USE_ALT_CALENDAR, 2046, 9, 30, u"yyyy M d", "5806 13 29"},
        {Arabic, DATE_USE_ALT_CALENDAR, 1999, 3, 1, u"yyyy/M/d", "1419/11/13"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(utf8(each.picture));
        std::u16string text;
        // The picture is the trace and the locale the message, since several rows share a picture.
        ASSERT_TRUE(GetCalendarDateText(each.locale, each.flags, each.year, each.month, each.day, each.picture, text))
            << each.locale;
        EXPECT_EQ(utf8(text), each.text) << each.locale;
    }
}

TEST(CalendarDateTextTest, TheAlternateCalendarIsTheLocalesFirstThatIsNoGregorianKind)
{
    EXPECT_EQ(DatePictureCalendar(JapaneseLanguage, DATE_USE_ALT_CALENDAR), CAL_JAPAN);
    EXPECT_EQ(DatePictureCalendar(JapaneseLanguage, 0), CAL_GREGORIAN);
    EXPECT_EQ(DatePictureCalendar(Taiwanese, DATE_USE_ALT_CALENDAR), CAL_TAIWAN);
    // Without the flag the locale's default calendar is used, and for Thai that is not the
    // Gregorian one.
    EXPECT_EQ(DatePictureCalendar(Thai, 0), CAL_THAI);
    // CalendarsTest.cpp lists CAL_UMALQURA first for this locale, 0x0401, yet the calendar
    // expected here is CAL_HIJRI.
    EXPECT_EQ(DatePictureCalendar(Arabic, DATE_USE_ALT_CALENDAR), CAL_HIJRI);
    EXPECT_EQ(DatePictureCalendar(English, DATE_USE_ALT_CALENDAR), CAL_GREGORIAN);
    // An unknown locale gives 0, which is no calendar's id.
    EXPECT_EQ(DatePictureCalendar(0x7F7F, 0), 0u);
    // Runs one past either end of the Gregorian ids, 1, 2 and 9 to 12, to pin the limits.
    for (CALID calendar = 0; calendar <= 13; ++calendar)
        EXPECT_EQ(IsGregorianCalendarKind(calendar), calendar == 1 || calendar == 2 || (calendar >= 9 && calendar <= 12))
            << calendar;
}

TEST(CalendarDateTextTest, BadArgumentsFailWithTheLastError)
{
    std::u16string text;
    // Cleared first so that the code read below must come from this call.
    SetLastError(0);
    EXPECT_FALSE(GetCalendarDateText(English, 0x8, 1999, 3, 1, u"d", text));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    const struct {
        LCID locale;
        int16_t year;
        uint16_t month;
        uint16_t day;
    } impossible[] = {{English, 1999, 2, 30}, {English, 1999, 13, 1}, {English, 0, 1, 1}, {0x7F7F, 1999, 3, 1}};
    for (const auto& each : impossible) {
        SetLastError(0);
        EXPECT_FALSE(GetCalendarDateText(each.locale, 0, each.year, each.month, each.day, u"d", text))
            << each.year << "-" << each.month << "-" << each.day;
        EXPECT_EQ(GetLastError(), 87u);
    }
}

} // namespace
