// Date and time default values: their moments, the limits that refuse
// them with the message of their type, and the texts they are shown with
// in the user's locale, read back to the same moment.
#include "designer/database/RVDateTimeLimits.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/calendar/TimeOfDay.h"
#include "tests/designer/format/FormatDialogFixture.h"

#include "formatting/values/PFDataValueTexts.h"

#include <gtest/gtest.h>

namespace {

// Value texts as the formatting layer reads and writes them.
class DateTimeLimitsTest : public ::testing::Test {
protected:
    DateTimeLimitsTest() { InstallFormattingDataValueTexts(); }
};

using namespace formatdialogtest;

int32_t dateTimeLimitsDay(int16_t year, uint16_t month, uint16_t day)
{
    return DateToDayNumber(year, month, day);
}

TEST_F(DateTimeLimitsTest, ATimeIsPlacedOnTheFirstOfJanuary1998)
{
    // A time alone has no day, so it is stored with a fixed one. Times can then be compared as
    // whole moments, provided that each of them uses `timeDay()`.
    const std::unique_ptr<CPromptValueData> time
        = RVDateTimeLimits::makeValue(10, {RVDateTimeLimits::timeDay(), TimeToSeconds(13, 45, 0)}, CString());
    ASSERT_TRUE(time);
    const RVDateTimeLimits::Moment moment = RVDateTimeLimits::momentOf(*time);
    EXPECT_EQ(moment.day, dateTimeLimitsDay(1998, 1, 1));
    EXPECT_EQ(moment.seconds, TimeToSeconds(13, 45, 0));
}

TEST_F(DateTimeLimitsTest, ValuesOutsideTheLimitsAreRefusedWithTheirTypesMessage)
{
    const int32_t first = dateTimeLimitsDay(2026, 1, 1);
    const int32_t last = dateTimeLimitsDay(2026, 12, 31);
    const int32_t noon = TimeToSeconds(12, 0, 0);
    struct Case {
        int32_t type;
        int32_t words[8];
        RVDateTimeLimits::Moment value;
        UINT message;
    };
    // The type decides which of the eight words are read: 0 and 1 are the first and last day for
    // type 9, 2 and 3 the seconds for type 10, and 4 to 7 the start day, start seconds, end day
    // and end seconds for type 15. Unused words are -1. Both limits are inclusive: `noon + 60`
    // passes as the end itself, while `noon - 1` is refused.
    const Case cases[] = {
        {9, {first, last, -1, -1, -1, -1, -1, -1}, {first, 0}, 0},
        {9, {first, last, -1, -1, -1, -1, -1, -1}, {last + 1, 0}, RVDateTimeLimits::DateOutsideMessage},
        {10, {-1, -1, noon, noon + 60, -1, -1, -1, -1}, {RVDateTimeLimits::timeDay(), noon - 1},
            RVDateTimeLimits::TimeOutsideMessage},
        {10, {-1, -1, noon, noon + 60, -1, -1, -1, -1}, {RVDateTimeLimits::timeDay(), noon + 60}, 0},
        {15, {-1, -1, -1, -1, first, noon, last, noon}, {last, noon + 1}, RVDateTimeLimits::DateTimeOutsideMessage},
        {15, {-1, -1, -1, -1, first, noon, last, noon}, {first, noon}, 0},
    };
    for (const Case& c : cases) {
        const RVDateTimeLimits limits(c.type, 1, c.words);
        const std::unique_ptr<CPromptValueData> value = RVDateTimeLimits::makeValue(c.type, c.value, CString());
        ASSERT_TRUE(value) << c.type;
        CString start;
        CString end;
        EXPECT_EQ(limits.checkValue(*value, start, end), c.message) << c.type << " " << c.value.day;
        // The text of the lower limit is filled in for accepted values too, not just when there is
        // a message to show.
        EXPECT_FALSE(start.IsEmpty());
        // The same words and the same value, but with the second argument 0 the limits no longer
        // apply, so even the values refused above pass.
        const RVDateTimeLimits open(c.type, 0, c.words);
        EXPECT_EQ(open.checkValue(*value, start, end), 0u) << "the box unchecked";
    }
}

TEST_F(DateTimeLimitsTest, AStartAfterTheEndIsRefused)
{
    const int32_t day = dateTimeLimitsDay(2026, 6, 1);
    // The end lies one day before the start. The order matters only while the limits are switched
    // on, as the second object with the same words shows.
    const RVDateTimeLimits reversed(9, 1, {day, day - 1, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(reversed.validate(), RVDateTimeLimits::MinimumAboveMaximumMessage);
    const RVDateTimeLimits unchecked(9, 0, {day, day - 1, -1, -1, -1, -1, -1, -1});
    EXPECT_EQ(unchecked.validate(), 0u);
    // By plain numbers -1 would come before any real day, so the invalid moment must be ruled out
    // before comparing.
    EXPECT_FALSE(RVDateTimeLimits::earlier({-1, -1}, {day, 0})) << "never with an invalid moment";
    // Two invalid moments are not equal even though their numbers match, so a false result from
    // both functions does not mean that one moment is later.
    EXPECT_FALSE(RVDateTimeLimits::equal({-1, -1}, {-1, -1}));
}

TEST_F(DateTimeLimitsTest, TextsInTheUsersLocaleReadBackToTheSameMoment)
{
    struct Case {
        const char* locale;
        int32_t type;
        RVDateTimeLimits::Moment moment;
    };
    // With 14 as the day, a reader that swapped day and month would get month 14 and fail rather
    // than return another valid date. The 53 seconds likewise expose a text that drops them.
    const int32_t day = dateTimeLimitsDay(2026, 3, 14);
    const int32_t time = TimeToSeconds(9, 26, 53);
    const Case cases[] = {
        {"en_US.UTF-8", 9, {day, 0}},
        {"en_US.UTF-8", 10, {RVDateTimeLimits::timeDay(), time}},
        {"en_US.UTF-8", 15, {day, time}},
        {"de_DE.UTF-8", 9, {day, 0}},
        {"de_DE.UTF-8", 10, {RVDateTimeLimits::timeDay(), time}},
        {"de_DE.UTF-8", 15, {day, time}},
    };
    for (const Case& c : cases) {
        // Stays in scope until the text has been read back, so writing and reading happen under
        // the same locale.
        FormatDialogLocale locale(c.locale);
        const CString text = RVDateTimeLimits::formatMoment(c.type, c.moment);
        ASSERT_FALSE(text.IsEmpty()) << c.locale << " " << c.type;
        const CPromptValueData read(text, CString(), static_cast<uint32_t>(c.type));
        ASSERT_NE(read.getValue(), nullptr) << c.locale << " " << text.ToUtf8();
        // As `equal` is false for invalid moments, a text that failed to give a moment cannot pass
        // as a match.
        EXPECT_TRUE(RVDateTimeLimits::equal(RVDateTimeLimits::momentOf(read), c.moment))
            << c.locale << " " << text.ToUtf8();
    }
}

} // namespace
