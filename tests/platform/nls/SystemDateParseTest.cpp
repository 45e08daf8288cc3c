// The system's lenient reading of free date and time texts.
#include "platform/nls/SystemDateParse.h"

#include "tests/platform/nls/Locales.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Turns a reading into one text so that all six fields are compared at once. When the parse fails
// the result is "none" and the fields are not looked at.
std::string systemParsed(LCID locale, std::u16string_view text)
{
    SystemParsedDate parsed;
    if (!ParseDateWithSystem(locale, text, parsed))
        return "none";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", parsed.year, parsed.month, parsed.day,
                  parsed.hours, parsed.minutes, parsed.seconds);
    return buffer;
}

TEST(SystemDateParseTest, DatesDateTimesAndTimesInTheLocalesForms)
{
    EXPECT_EQ(systemParsed(English, u"March 15, 2001"), "2001-03-15 00:00:00");
    // The two-digit year is read as 2001. In the next case 10:20 PM becomes 10 + 12 = 22 hours.
    EXPECT_EQ(systemParsed(English, u"3/15/01"), "2001-03-15 00:00:00");
    EXPECT_EQ(systemParsed(English, u"3/15/01, 10:20 PM"), "2001-03-15 22:20:00");
    // A time alone stands on the system's zero date.
    EXPECT_EQ(systemParsed(English, u"10:20 PM"), "1899-12-30 22:20:00");
    // The day comes first in German; taken as a month, 15 would be impossible.
    EXPECT_EQ(systemParsed(0x0407, u"15.03.2001"), "2001-03-15 00:00:00");
    // Trailing blanks pass; other trailing text does not.
    EXPECT_EQ(systemParsed(English, u"March 15, 2001  "), "2001-03-15 00:00:00");
    EXPECT_EQ(systemParsed(English, u"March 15, 2001 and more"), "none");
}

TEST(SystemDateParseTest, ImpossibleDatesAndUnknownLocalesReadNothing)
{
    // February has no 30th, so the date is refused and does not roll over into March.
    EXPECT_EQ(systemParsed(English, u"February 30, 2001"), "none");
    EXPECT_EQ(systemParsed(English, u"nonsense"), "none");
    EXPECT_EQ(systemParsed(English, u""), "none");
    EXPECT_EQ(systemParsed(0x7F7F, u"March 15, 2001"), "none");
}

} // namespace
