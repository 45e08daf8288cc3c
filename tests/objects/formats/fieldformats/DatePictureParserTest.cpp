/*
 * Checks how a date picture such as yyyy/MM/dd is split into tokens and turned into the options of
 * a date field format. A table pairs pictures with the full set of options they must give, and one
 * helper compares them all. The parser used directly works with the calendar already set in the
 * format, whereas setFromDatePicture first takes the calendar from the user's locale, so those
 * tests set the locale beforehand. A picture that is refused must leave the format unchanged.
 */
#include "objects/formats/fieldformats/DatePictureParser.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Date = RDDateFieldFormatInstance;

// What a picture sets: every option but the Windows-default and calendar
// types.
struct DateOptions {
    int32_t order;
    int32_t year;
    int32_t month;
    int32_t day;
    const char16_t* prefix;
    const char16_t* first;
    const char16_t* second;
    const char16_t* suffix;
    int32_t dayOfWeek;
    int32_t dayOfWeekPosition;
    int32_t enclosure;
    const char16_t* dayOfWeekSeparator;
    int32_t era;
};

// Uses expectations that do not stop the test, so one run shows every option a picture gets wrong.
void expectOptions(const Date& format, const DateOptions& expected)
{
    EXPECT_EQ(format.getDateOrder(), expected.order);
    EXPECT_EQ(format.getYearType(), expected.year);
    EXPECT_EQ(format.getMonthType(), expected.month);
    EXPECT_EQ(format.getDayType(), expected.day);
    EXPECT_EQ(format.getPrefixSeparator(), CString(expected.prefix));
    EXPECT_EQ(format.getFirstSeparator(), CString(expected.first));
    EXPECT_EQ(format.getSecondSeparator(), CString(expected.second));
    EXPECT_EQ(format.getSuffixSeparator(), CString(expected.suffix));
    EXPECT_EQ(format.getDayOfWeekType(), expected.dayOfWeek);
    EXPECT_EQ(format.getDayOfWeekPosition(), expected.dayOfWeekPosition);
    EXPECT_EQ(format.getDayOfWeekEnclosure(), expected.enclosure);
    EXPECT_EQ(format.getDayOfWeekSeparator(), CString(expected.dayOfWeekSeparator));
    EXPECT_EQ(format.getEraType(), expected.era);
}

// The calendar is put into the format before the picture is read, because the meaning of a
// two-letter year depends on it.
struct PictureCase {
    const char16_t* picture;
    int32_t calendar;
    DateOptions options;
};

constexpr int32_t NoDow = Date::NoDayOfWeek;

// In "yyyy/MM/dd (ddd)" the slashes are the two separators, and the weekday comes after the date
// (position 1) in round brackets (enclosure 1), parted by a space. A missing year gives 2, a
// missing month 4, a missing day 2 and a missing era 2. "yy" gives year type 0 under calendars 1
// and 7 but 1 under 3 and 4. Five Ms count as four, and a second day, as in "M d yyyy d", adds
// only the space before it, as the suffix.
const PictureCase PictureCases[] = {
    {u"dddd, MMMM d, yyyy", 1, {Date::MonthDayYear, 1, 3, 0, u"", u" ", u", ", u"", 1, 0, 0, u", ", 2}},
    {u"yy-MM-dd", 1, {Date::YearMonthDay, 0, 1, 1, u"", u"-", u"-", u"", NoDow, 0, 0, u"", 2}},
    {u"yy-MM-dd", 3, {Date::YearMonthDay, 1, 1, 1, u"", u"-", u"-", u"", NoDow, 0, 0, u"", 2}},
    {u"yy-MM-dd", 4, {Date::YearMonthDay, 1, 1, 1, u"", u"-", u"-", u"", NoDow, 0, 0, u"", 2}},
    {u"yy-MM-dd", 7, {Date::YearMonthDay, 0, 1, 1, u"", u"-", u"-", u"", NoDow, 0, 0, u"", 2}},
    {u"yyyy/MM/dd (ddd)", 1, {Date::YearMonthDay, 1, 1, 1, u"", u"/", u"/", u"", 0, 1, 1, u" ", 2}},
    {u"yyyy/M/d\uFF08ddd\uFF09", 1, {Date::YearMonthDay, 1, 0, 0, u"", u"/", u"/", u"", 0, 1, 2, u"", 2}},
    {u"[dddd] d.M.yyyy", 1, {Date::DayMonthYear, 1, 0, 0, u"", u".", u".", u"", 1, 0, 3, u" ", 2}},
    {u"d.M.yyyy [ddd]", 1, {Date::DayMonthYear, 1, 0, 0, u"", u".", u".", u"", 0, 1, 3, u" ", 2}},
    {u"ddd yyyy", 1, {Date::YearMonthDay, 1, 4, 2, u"", u"", u"", u"", 0, 0, 0, u" ", 2}},
    {u"yyyy ddd", 1, {Date::YearMonthDay, 1, 4, 2, u"", u"", u"", u"", 0, 1, 0, u" ", 2}},
    {u"gg yyyy", 1, {Date::YearMonthDay, 1, 4, 2, u"", u"", u"", u"", NoDow, 0, 0, u"", 0}},
    {u"ggg y/M/d", 3, {Date::YearMonthDay, 0, 0, 0, u"", u"/", u"/", u"", NoDow, 0, 0, u"", 1}},
    {u"MMMM", 1, {Date::MonthDayYear, 2, 3, 2, u"", u"", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"MMMMM d", 1, {Date::MonthDayYear, 2, 3, 0, u"", u" ", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"yyyy\u5e74M\u6708d\u65e5", 1, {Date::YearMonthDay, 1, 0, 0, u"", u"\u5e74", u"\u6708", u"\u65e5", NoDow, 0, 0, u"", 2}},
    {u"'Day' d 'of' MMMM", 1, {Date::DayMonthYear, 2, 3, 0, u"Day ", u" of ", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"d \"gyMd\" M", 1, {Date::DayMonthYear, 2, 0, 0, u"", u" gyMd ", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"d 'o''clock' M", 1, {Date::DayMonthYear, 2, 0, 0, u"", u" o'clock ", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"d''M", 1, {Date::DayMonthYear, 2, 0, 0, u"", u"'", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"d 'a\"b' M", 1, {Date::DayMonthYear, 2, 0, 0, u"", u" a\"b ", u"", u"", NoDow, 0, 0, u"", 2}},
    {u"M d yyyy d", 1, {Date::MonthDayYear, 1, 0, 0, u"", u" ", u" ", u" ", NoDow, 0, 0, u"", 2}},
};

class DatePictureParserTest : public reporttest::ReportTest {
protected:
    // The user's locale for the rest of the test.
    void useLocale(const char* name)
    {
        // The earlier setting is ended first. Plain assignment would build the new one while the
        // old still stood and destroy the old one afterwards, so anything it puts back would land
        // on top of the new locale.
        m_locale.reset();
        m_locale = std::make_unique<ScopedEnvironment>("LC_ALL", name);
    }

private:
    std::unique_ptr<ScopedEnvironment> m_locale;
};

TEST_F(DatePictureParserTest, PicturesSetTheirOptions)
{
    for (const PictureCase& c : PictureCases) {
        // The picture is narrowed character by character for the trace only; the parser gets the
        // original text.
        SCOPED_TRACE(std::string(c.picture, c.picture + std::char_traits<char16_t>::length(c.picture)).c_str());
        RDDateFieldFormat format;
        format.setWindowsDefaultType(Date::NotUsingWindowsDefaults);
        format.setCalendarType(c.calendar);
        // read gives 1 for an accepted picture and 0 for a refused one, the reverse of the status
        // that tokenize returns.
        ASSERT_EQ(DatePictureParser(c.picture, format).read(), 1);
        expectOptions(format, c.options);
        EXPECT_EQ(format.getWindowsDefaultType(), Date::NotUsingWindowsDefaults) << "left alone";
        EXPECT_EQ(format.getCalendarType(), c.calendar) << "left alone";
    }
}

TEST_F(DatePictureParserTest, TheTokensKeepLiteralsWithoutQuotes)
{
    Date format;
    RDDateTokenArray tokens;
    ASSERT_EQ(DatePictureParser(u"ggg 'yy' dd.MMM", format).tokenize(tokens), 0u);
    // The five tokens are the era, one literal, the day, the point and the month. The space, the
    // quoted yy and the next space join into that single literal, and the quoted letters are not
    // taken for a year.
    ASSERT_EQ(tokens.getSize(), 5);
    EXPECT_EQ(tokens.tokenAt(0)->getKind(), RDDateToken::Era);
    EXPECT_EQ(static_cast<RDEraToken*>(tokens.tokenAt(0))->getValue(), Date::LongEra);
    ASSERT_NE(tokens.literalAt(1), nullptr) << "the space is kept: no y follows it";
    EXPECT_EQ(tokens.literalAt(1)->getText(), CString(u" yy "));
    EXPECT_EQ(tokens.tokenAt(2)->getKind(), RDDateToken::Day);
    EXPECT_EQ(tokens.literalAt(3)->getText(), CString(u"."));
    EXPECT_EQ(static_cast<RDMonthToken*>(tokens.tokenAt(4))->getValue(), Date::ShortMonth);
    // literalAt gives null both for a token of another kind, as here, and for an index past the
    // last token, as in the next line.
    EXPECT_EQ(tokens.literalAt(4), nullptr);
    EXPECT_EQ(tokens.literalAt(5), nullptr);
}

TEST_F(DatePictureParserTest, PicturesTooLongOrWithAnOpenQuoteAreRefusedAndChangeNothing)
{
    // Four letters and 95 dashes make 99 characters, the longest picture accepted; one more dash
    // is refused.
    const std::u16string longest = u"yyyy" + std::u16string(95, u'-');
    struct Refusal {
        std::u16string picture;
        uint16_t result;
    };
    // A quote is closed only by the same kind of quote, so "of' stays open. Inside quotes a
    // doubled quote is a literal one, which leaves 'o'' open too, while a third quote closes it.
    const Refusal cases[] = {
        {longest, 1},
        {longest + u"-", 0},
        {std::u16string(5000, u'd'), 0},
        {u"d 'of MMMM", 0},
        {u"d \"of' MMMM", 0},
        {u"d 'o''", 0},
        {u"d 'o''' M", 1},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.picture.size());
        RDDateFieldFormat format;
        (void)ClearCurrentError();
        EXPECT_EQ(DatePictureParser(c.picture, format).read(), c.result);
        if (c.result)
            continue;
        // The current error was cleared just before the read, so the one found here comes from
        // this refusal.
        EXPECT_EQ(reporttest::currentErrorCode(), Status::NotSupported);
        RDDateFieldFormat untouched;
        // Every option is compared with a fresh format, so a picture refused halfway, such as one
        // whose day was already read, must not have set anything.
        for (uint32_t mask : Date::OptionMasks)
            EXPECT_FALSE(format.isOptionDifferent(mask, untouched)) << std::hex << mask;
    }
}

TEST_F(DatePictureParserTest, TheUsersCalendarComesFirstAndTwoLetterYearsFollowIt)
{
    struct LocaleCase {
        const char* locale;
        int32_t calendar;
    };
    for (const LocaleCase& c : {LocaleCase{"en_US.UTF-8", 1}, LocaleCase{"th_TH.UTF-8", 7}, LocaleCase{"ja_JP", 1}}) {
        SCOPED_TRACE(c.locale);
        useLocale(c.locale);
        RDDateFieldFormat format;
        // No locale in the list gives 12, so a matching calendar afterwards can come only from the
        // locale.
        format.setCalendarType(12);
        ASSERT_EQ(setFromDatePicture(format, u"yy-MM-dd"), 1);
        EXPECT_EQ(format.getCalendarType(), c.calendar);
        EXPECT_EQ(format.getYearType(), Date::ShortYear);
    }
}

TEST_F(DatePictureParserTest, ARefusedPictureLeavesEvenTheCalendarAlone)
{
    useLocale("th_TH.UTF-8");
    RDDateFieldFormat format;
    EXPECT_EQ(setFromDatePicture(format, u"d 'M"), 0);
    // This locale would give calendar 7. A fresh format's 1 shows that the calendar is not changed
    // before the picture is accepted.
    EXPECT_EQ(format.getCalendarType(), 1);
}

} // namespace
