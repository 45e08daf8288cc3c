// Date, time and number pictures: tokenizing, formatting by token, the
// widest text a picture can make, and numbers laid out by "#", "0", ","
// and ".".
#include "formula/functions/pictures/FLDateTimePicture.h"
#include "formula/functions/pictures/FLNumberPicture.h"
#include "formula/functions/pictures/FLPictureTokenizer.h"

#include "foundation/errors/StatusCodes.h"
#include "tests/support/DateDayNumbers.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace {

// A date word with all bits set. The date table below expects its fields to write nothing, while
// the literals around them stay.
constexpr uint32_t NullWord = 0xFFFFFFFF;

// Narrows each UTF-16 unit to one char for failure messages. Units above 0xFF lose their high
// byte, so this suits the ASCII pictures here but not text whose value matters.
std::string lowBytesOf(const std::u16string& text)
{
    return std::string(text.begin(), text.end());
}

class FLPictureTest : public ::testing::Test {
protected:
    // Constructed before each test body, because the expected day and month names ("Friday",
    // "Jan") are English ones.
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
};

// The two flags say whether date letters and time letters count as fields. The last argument is
// the status a bad picture would return.
TEST_F(FLPictureTest, TokensSplitFieldsFromLiterals)
{
    std::vector<FLPictureToken> tokens;
    ASSERT_EQ(TokenizePicture(u"yyyy 'year' dd", true, false, tokens, 1), Status::Ok);
    // The five tokens are yyyy, a blank, year, a blank and dd. The quotes are dropped, and the
    // quoted text is not joined to the plain blanks beside it, so tokens 1 and 2 are both
    // literals.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].kind, FLPictureTokenKind::Year);
    EXPECT_EQ(tokens[1].kind, FLPictureTokenKind::Literal);
    EXPECT_EQ(tokens[2].kind, FLPictureTokenKind::Literal);
    EXPECT_EQ(tokens[2].text, u"year");
    EXPECT_EQ(tokens[4].kind, FLPictureTokenKind::Day2);

    // Time letters are text when times are not allowed, fields when they are.
    ASSERT_EQ(TokenizePicture(u"hh:mm", true, false, tokens, 1), Status::Ok);
    // With times off, the whole picture is one run of plain text, colon included. With times on,
    // the same five units become hour, ":" and minute.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].text, u"hh:mm");
    ASSERT_EQ(TokenizePicture(u"hh:mm", false, true, tokens, 1), Status::Ok);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[2].kind, FLPictureTokenKind::Minute2);
}

TEST_F(FLPictureTest, LongLiteralsAreSplitAndFormatTheSame)
{
    // At 46 units the text has to spread over several tokens. Callers may not assume that one
    // quoted text is one token.
    const std::u16string text = u"a literal text much longer than fourteen units";
    std::vector<FLPictureToken> tokens;
    ASSERT_EQ(TokenizePicture(u"\"" + text + u"\"", true, true, tokens, 1), Status::Ok);
    ASSERT_GT(tokens.size(), 1u);
    std::u16string joined;
    for (const FLPictureToken& token : tokens) {
        // Where the cuts fall is left open. What counts is that no piece exceeds the token's room
        // and that the pieces in order give back the text.
        EXPECT_LE(token.text.size(), FLPictureTokenTextRoom);
        joined += token.text;
    }
    EXPECT_EQ(joined, text);
    std::u16string out;
    // Single quotes here and double quotes above: both delimit a literal, and the formatter must
    // not let the cuts show.
    ASSERT_EQ(FormatDateByPicture(dateWordOf(2004, 1, 2), u"'" + text + u"'", out), Status::Ok);
    EXPECT_EQ(out, text);
}

TEST_F(FLPictureTest, BadPicturesFailWithTheCallersError)
{
    // Runs of a length that names no field, and a quote left open. "dd 'open" has a good field
    // before the fault, so it also shows that no tokens found earlier are left behind.
    const char16_t* bad[] = {u"yyy", u"y", u"MMMMM", u"dd 'open", u"ddddddddddddddddddd"};
    std::vector<FLPictureToken> tokens;
    for (const char16_t* picture : bad) {
        // The tokenizer has no error of its own: the status handed in comes back, which lets each
        // formatter report a different one.
        EXPECT_EQ(TokenizePicture(picture, true, true, tokens, 29338), 29338u) << lowBytesOf(picture);
        EXPECT_TRUE(tokens.empty());
    }
    // One string goes through all three failing calls, so the check at the end covers each of
    // them: a failed format must not write to its output. Dates answer 29338, times 29339 and
    // date-times 29340.
    std::u16string out = u"untouched";
    EXPECT_EQ(FormatDateByPicture(dateWordOf(2004, 1, 2), u"yyy", out), 29338u);
    EXPECT_EQ(FormatTimeByPicture(0, u"hhh", u"AM", u"PM", out), 29339u);
    EXPECT_EQ(FormatDateTimeByPicture(dateWordOf(2004, 1, 2), 0, u"mmm", u"AM", u"PM", out), 29340u);
    EXPECT_EQ(out, u"untouched");
}

TEST_F(FLPictureTest, DatesFormatFieldByField)
{
    // One date word, the picture that formats it and the exact text expected.
    struct Case {
        uint32_t date;
        const char16_t* picture;
        const char16_t* expected;
    };
    // One letter writes a number unpadded, two pad it to two digits, three give the short name and
    // four the full one. The year differs: yy is the last two digits, so 905 gives "05", while
    // yyyy writes 905 without padding. Time letters in a date picture stay text. The null date
    // loses both fields of "dd 'of' MMMM" but keeps the blanks and "of".
    const Case cases[] = {
        {dateWordOf(2004, 1, 2), u"dd-MMM-yyyy", u"02-Jan-2004"},
        {dateWordOf(2004, 1, 2), u"d/M/yy", u"2/1/04"},
        {dateWordOf(2004, 1, 2), u"dddd, MMMM d", u"Friday, January 2"},
        {dateWordOf(2004, 1, 4), u"ddd dd MM", u"Sun 04 01"},
        {dateWordOf(2010, 11, 25), u"yyyy-MM-dd hh:mm", u"2010-11-25 hh:mm"},
        {dateWordOf(905, 3, 7), u"yy|yyyy", u"05|905"},
        {NullWord, u"dd 'of' MMMM", u" of "},
    };
    for (const Case& c : cases) {
        std::u16string out;
        ASSERT_EQ(FormatDateByPicture(c.date, c.picture, out), Status::Ok) << lowBytesOf(c.picture);
        EXPECT_EQ(out, c.expected) << lowBytesOf(c.picture);
    }
}

// Times are whole seconds since midnight: 13 * 3600 + 7 = 46807 is 13:00:07.
TEST_F(FLPictureTest, TimesCountTwelveHoursWithTheCallersMarkers)
{
    struct Case {
        uint32_t time;
        const char16_t* picture;
        const char16_t* expected;
    };
    // Small h counts twelve hours and capital H twenty-four. Five minutes past midnight is hour 0,
    // which h writes as 12. Thirteen o'clock is "01" by hh and "13" by H. A single t takes just
    // the first character of the marker, so "pm." gives "p". Date letters in a time picture are
    // text.
    const Case cases[] = {
        {5 * 60, u"h:mm tt", u"12:05 am."},
        {13 * 3600, u"H", u"13"},
        {13 * 3600 + 7, u"hh:mm:ss t", u"01:00:07 p"},
        {12 * 3600 + 59 * 60, u"h HH m s", u"12 12 59 0"},
        {9 * 3600 + 3 * 60 + 4, u"HH:mm:ss", u"09:03:04"},
        {9 * 3600, u"yyyy H", u"yyyy 9"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        ASSERT_EQ(FormatTimeByPicture(c.time, c.picture, u"am.", u"pm.", out), Status::Ok) << lowBytesOf(c.picture);
        EXPECT_EQ(out, c.expected) << lowBytesOf(c.picture);
    }
}

// FromDefaults tells the formatter that the markers may carry a blank of their own, which must not
// double the one in the picture.
TEST_F(FLPictureTest, DefaultMarkersWriteOneSpaceWhereThePictureHasOne)
{
    struct Case {
        uint32_t time;
        const char16_t* picture;
        const char16_t* am;
        const char16_t* pm;
        const char16_t* expected;
    };
    // 50400 + 420 + 9 = 50829 seconds, or 14:07:09.
    const uint32_t afternoon = 14 * 3600 + 7 * 60 + 9;
    // " PM" after a blank in the picture loses its own blank, but after "mm" directly it keeps it,
    // so "h:mm tt" and "h:mmtt" both end in "2:07 PM". At the start of the text the marker's blank
    // is dropped too. A single t takes the first letter past the blank, "P". A marker that is
    // empty or all blanks leaves just the picture's blank.
    const Case cases[] = {
        {afternoon, u"h:mm tt", u" AM", u" PM", u"2:07 PM"},
        {afternoon, u"h:mmtt", u" AM", u" PM", u"2:07 PM"},
        {5 * 60, u"hh:mm:ss tt", u" AM", u" PM", u"12:05:00 AM"},
        {afternoon, u"h:mm t", u" AM", u" PM", u"2:07 P"},
        {afternoon, u"h:mmt", u" AM", u" PM", u"2:07 P"},
        {afternoon, u"tt h:mm", u" AM", u" PM", u"PM 2:07"},
        {afternoon, u"tt h:mm", u"AM ", u"PM ", u"PM 2:07"},
        {afternoon, u"h \"o'clock\" tt", u" AM", u" PM", u"2 o'clock PM"},
        {afternoon, u"h:mm tt", u"", u"", u"2:07 "},
        {afternoon, u"h:mm t", u"  ", u"  ", u"2:07 "},
    };
    for (const Case& c : cases) {
        std::u16string out;
        ASSERT_EQ(FormatTimeByPicture(c.time, c.picture, c.am, c.pm, out, FLAmPmTexts::FromDefaults), Status::Ok)
            << lowBytesOf(c.picture);
        EXPECT_EQ(out, c.expected) << lowBytesOf(c.picture) << " with " << lowBytesOf(c.pm);
    }
    // Texts a formula writes stand as written.
    std::u16string out;
    // Without FromDefaults the picture's blank and the marker's are both written, hence two
    // blanks. The next call reuses the string, and a success replaces what it held.
    ASSERT_EQ(FormatTimeByPicture(afternoon, u"h:mm tt", u" am", u" pm", out), Status::Ok);
    EXPECT_EQ(out, u"2:07  pm");
    ASSERT_EQ(FormatDateTimeByPicture(dateWordOf(2004, 1, 2), afternoon, u"yyyy-MM-dd h:mm tt", u" AM", u" PM", out,
                                      FLAmPmTexts::FromDefaults),
              Status::Ok);
    EXPECT_EQ(out, u"2004-01-02 2:07 PM");
}

TEST_F(FLPictureTest, DateTimesTakeEachFieldFromItsPart)
{
    std::u16string out;
    // MM must come from the date (12) and mm from the time (59). HH stays at 23 although the
    // picture also has a marker.
    ASSERT_EQ(FormatDateTimeByPicture(dateWordOf(1999, 12, 31), 23 * 3600 + 59 * 60, u"yyyy-MM-dd HH:mm tt", u"AM",
                                      u"PM", out),
              Status::Ok);
    EXPECT_EQ(out, u"1999-12-31 23:59 PM");
}

TEST_F(FLPictureTest, TheWidestTextOfAPicture)
{
    struct Case {
        const char16_t* picture;
        uint32_t expected;
    };
    // The width is an upper bound, not the length of one formatted value: h counts 2 since the
    // hour may be 12, and ddd counts 18 although "Fri" has three letters. Quotes add nothing, so
    // "'year' yyyy" is 4 + 1 + 4 = 9. The function has no status to return, so a bad picture
    // answers 65534.
    const Case cases[] = {
        {u"dddd, MMMM d", 44},
        {u"ddd MMM", 18 + 1 + 11},
        {u"yy yyyy", 2 + 1 + 4},
        {u"h:mm:ss tt", 2 + 1 + 2 + 1 + 2 + 1 + 2},
        {u"t", 1},
        {u"'year' yyyy", 4 + 1 + 4},
        {u"yyy", 65534},
        {u"'open", 65534},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MeasureDateTimePicture(c.picture), c.expected) << lowBytesOf(c.picture);
}

TEST_F(FLPictureTest, NumbersMergeWithPictures)
{
    struct Case {
        const char16_t* number;
        // Pictures are written with "," and "." whatever separators the output uses.
        const char16_t* picture;
        // Written in place of the picture's ",". It may be empty, as the decimal text beside it
        // may be a comma.
        const char16_t* thousands;
        const char16_t* decimal;
        const char16_t* expected;
    };
    // An unused "0" writes a zero and an unused "#" a blank, but an unused "," writes nothing: 12
    // by "#,###" is two blanks and "12". The sign stands right before the digits, after the
    // blanks. An exponent is copied behind the fraction, and no blanks are put before it; a carry
    // does not change it, so 9.995e+20 becomes 10.00e+20. Halves round away from zero, -2.5 to -3.
    // A value rounded to zero loses its sign.
    const Case cases[] = {
        {u"1234.5", u"#,##0.00", u",", u".", u"1,234.50"},
        {u"5", u"000", u",", u".", u"005"},
        {u"5", u"###", u",", u".", u"  5"},
        {u"1234567", u"#,###", u".", u",", u"1.234.567"},
        {u"1234567", u"#,##0", u" ", u",", u"1 234 567"},
        {u"12", u"#,###", u",", u".", u"  12"},
        {u"0.125", u"0.0#", u",", u".", u"0.13"},
        {u"3.5", u"0.0##", u",", u".", u"3.5  "},
        {u"3.5", u"0.000", u"", u",", u"3,500"},
        {u"-42", u"####", u",", u".", u"  -42"},
        {u"1.5e+20", u"#,##0.0000", u",", u".", u"   1.5000e+20"},
        {u"1.5e+20", u"####.##", u",", u".", u"   1.5e+20"},
        {u"12345e+3", u"#,##0", u",", u".", u"12345e+3"},
        {u"12345", u"0", u",", u".", u"12345"},
        // Fraction digits are rounded to the picture's, never cut, and a
        // carry runs on into the integer digits.
        {u"1.2345", u"0.000", u",", u".", u"1.235"},
        {u"1.2344", u"0.000", u",", u".", u"1.234"},
        {u"1234.5", u"000000", u",", u".", u"001235"},
        {u"9.9995", u"0.000", u",", u".", u"10.000"},
        {u"999.96", u"#,##0.0", u",", u".", u"1,000.0"},
        {u"99999.995", u"#,##0.00", u",", u".", u"100,000.00"},
        {u"99.5", u"0", u",", u".", u"100"},
        {u".5", u"#", u",", u".", u"1"},
        {u"-2.5", u"0", u",", u".", u"-3"},
        {u"-0.004", u"0.00", u",", u".", u"0.00"},
        {u"-0.005", u"0.00", u",", u".", u"-0.01"},
        {u"0", u"0.00", u",", u".", u"0.00"},
        {u"9.995e+20", u"0.00", u",", u".", u"10.00e+20"},
        // Digits beyond the picture take its grouping on.
        {u"1234567.891", u"#,##0.00", u",", u".", u"1,234,567.89"},
        {u"-1234567.891", u"#,##0.00", u",", u".", u"-1,234,567.89"},
        {u"1234567", u"###,##0", u",", u".", u"1,234,567"},
        {u"123456789", u"##,##,##0", u",", u".", u"12,34,56,789"},
        {u"1234", u"0,0", u",", u".", u"1,2,3,4"},
        {u"1234567", u"0000", u",", u".", u"1234567"},
        {u"1234567", u"0,", u",", u".", u"1234567,"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        ASSERT_EQ(MergeNumberWithPicture(c.number, c.picture, c.thousands, c.decimal, out), Status::Ok)
            << lowBytesOf(c.picture);
        EXPECT_EQ(out, c.expected) << lowBytesOf(c.number) << " by " << lowBytesOf(c.picture);
    }
}

TEST_F(FLPictureTest, PicturesAndNumbersOutsideTheRulesFail)
{
    struct Case {
        const char16_t* number;
        const char16_t* picture;
    };
    // The first seven rows have a bad picture: a second point, a digit, a comma at the start or in
    // the fraction, no digit place at all, or a foreign letter. The last three have a good picture
    // and a bad number. All share one error, and the output stays as it was.
    const Case cases[] = {
        {u"1", u"#.#.#"}, {u"1", u"1#"},  {u"1", u",##"},   {u"1", u"#.#,#"}, {u"1", u""},
        {u"1", u"."},     {u"1", u"#x"},  {u"1x", u"##"},   {u"", u"##"},     {u"1.2.3", u"##"},
    };
    for (const Case& c : cases) {
        std::u16string out = u"untouched";
        EXPECT_EQ(MergeNumberWithPicture(c.number, c.picture, u",", u".", out), 29337u)
            << lowBytesOf(c.number) << " by " << lowBytesOf(c.picture);
        EXPECT_EQ(out, u"untouched");
    }
}

} // namespace
