// The formatting layer's measure of date, time and date-time pictures: each
// field as wide as its widest text, which bounds what ToText writes and so
// the length the compiler deduces for it.
#include "formatting/dates/PFDateTimeFormatMeasure.h"
#include "formatting/values/PFValueFormatter.h"

#include "formula/functions/pictures/FLDateTimePicture.h"
#include "formula/strings/StringSizes.h"
#include "foundation/calendar/DayNumbers.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

#include <algorithm>

namespace {

TEST(DateTimeFormatMeasureTest, EachFieldCountsItsWidestText)
{
    const DateTimeFieldWidths widths{9, 4, 8, 3, 11};
    const struct {
        FLValueType type;
        const char16_t* picture;
        uint32_t characters;
    } rows[] = {
        {FLType::Date, u"yyyy-MM-dd", 6 + 1 + 2 + 1 + 2},
        {FLType::Date, u"dddd, MMMM d, yy", 8 + 2 + 9 + 1 + 2 + 2 + 2},
        {FLType::Date, u"ddd MMM", 3 + 1 + 4},
        {FLType::Date, u"'on' d", 2 + 1 + 2},
        // A date's picture writes time letters as they are, and a time's
        // date letters.
        {FLType::Date, u"HH:mm tt", 8},
        {FLType::Time, u"yyyy", 4},
        {FLType::Time, u"h:mm:ss tt", 2 + 1 + 2 + 1 + 2 + 1 + 11},
        {FLType::Time, u"H t", 2 + 1 + 1},
        {FLType::DateTime, u"yyyy/MM/dd HH:mm tt", 6 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 11},
        // Pictures ToText refuses, and other types, cannot be told.
        {FLType::Date, u"", 0},
        {FLType::Date, u"yyy", 0},
        {FLType::Time, u"'open", 0},
        {FLType::Number, u"yyyy", 0},
        {FLType::String, u"yyyy", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.picture).ToUtf8());
        EXPECT_EQ(MeasurePictureWidth(row.type, row.picture, widths), row.characters);
    }
}

// The US English user's names and the default AM/PM texts.
TEST(DateTimeFormatMeasureTest, TheWidthsAreTheLocalesLongestNames)
{
    const DateTimeFieldWidths widths = CurrentDateTimeFieldWidths(FLType::Time);
    EXPECT_EQ(widths.monthName, 9u) << "September";
    EXPECT_EQ(widths.abbreviatedMonth, 3u);
    EXPECT_EQ(widths.dayName, 9u) << "Wednesday";
    EXPECT_EQ(widths.abbreviatedDay, 3u);
    EXPECT_EQ(widths.amPm, 3u) << "\" AM\" and \" PM\", with the space the default time puts before them";
    EXPECT_EQ(CurrentDateTimeFieldWidths(FLType::Date).amPm, 0u) << "a date's picture has no AM/PM";
}

// Over every day of a leap year, the longest text the picture writer gives
// is what the measure says for pictures whose fields all reach their width.
TEST(DateTimeFormatMeasureTest, TheMeasureIsReachedAndNeverPassed)
{
    const DateTimeFieldWidths widths = CurrentDateTimeFieldWidths(FLType::Date);
    const char16_t* pictures[] = {u"dddd, MMMM dd", u"ddd MMM d", u"MM/dd/yy", u"yyyy dddd"};
    const int32_t first = DateToDayNumber(2024, 1, 1);
    for (const char16_t* picture : pictures) {
        SCOPED_TRACE(CString(picture).ToUtf8());
        size_t longest = 0;
        for (int32_t day = first; day < first + 366; ++day) {
            std::u16string text;
            ASSERT_EQ(FormatDateByPicture(static_cast<uint32_t>(day), picture, text), 0u);
            longest = std::max(longest, text.size());
        }
        const uint32_t measured = MeasurePictureWidth(FLType::Date, picture, widths);
        EXPECT_GE(measured, longest);
        // Only a year has room for a sign and a fifth digit.
        const bool withYear = std::u16string_view(picture).find(u"yyyy") != std::u16string_view::npos;
        EXPECT_EQ(measured, longest + (withYear ? 2 : 0));
    }
}

} // namespace

namespace compilertest {
namespace {

class MeasuredToTextTest : public CompilerTest {
protected:
    void SetUp() override
    {
        CompilerTest::SetUp();
        InstallFormattingValueFormatter();
    }
    void TearDown() override
    {
        (void)SetDateTimeFormatMeasure(nullptr);
        SetFLValueFormatter(nullptr);
        CompilerTest::TearDown();
    }
};

TEST_F(MeasuredToTextTest, ADateTextWithAConstantPictureGetsABoundedLength)
{
    // Folding would make today's date a constant text.
    simplifies = false;
    const struct {
        const char16_t* text;
        uint32_t characters;
    } rows[] = {
        {u"ToText (CurrentDate, 'yyyy-MM-dd')", 12},
        {u"ToText ({Orders.Ordered}, 'dddd, MMMM d')", 9 + 2 + 9 + 1 + 2},
        {u"ToText ({Orders.Packed}, 'hh:mm tt')", 2 + 1 + 2 + 1 + 10},
        {u"ToText ({Orders.Packed}, 'hh tt', 'before noon', 'after noon')", 2 + 1 + 11},
        {u"ToText ({Orders.Shipped}, 'MMM d HH:mm')", 3 + 1 + 2 + 1 + 2 + 1 + 2},
        // Without a picture the default format's text counts as 60.
        {u"ToText (CurrentDate)", 60},
        {u"'' & CurrentDate", 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(CString(row.text).ToUtf8());
        const Outcome outcome = compile(row.text);
        EXPECT_EQ(outcome.status, 0u);
        EXPECT_EQ(outcome.length, (row.characters + 1) * 4);
    }
    EXPECT_EQ(compile(u"ToText (CurrentDate, 'yyy')").length, FLUnboundedStringSize);
}

} // namespace
} // namespace compilertest
