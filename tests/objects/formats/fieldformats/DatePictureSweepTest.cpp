// The options a date picture sets must describe the date text that ICU's
// formatter gives for a pattern of the same letters: pictures made of day,
// month and year letters and literal text are read, a date is written from
// the options alone, and the text is compared with ICU's for a sweep of
// dates. The one letter ICU reads otherwise is a lone y, a full year in
// ICU's patterns; the format knows only short and long years, so ICU is
// given yy for it.
#include "objects/formats/fieldformats/DatePictureParser.h"

#include "objects/formats/fieldformats/RDDateFieldFormat.h"

#include <gtest/gtest.h>
#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Date = RDDateFieldFormatInstance;

// Indexed by month minus one. The spelling has to match ICU's en_US names for MMMM letter for
// letter, and the table below its names for MMM.
const char16_t* const LongMonths[] = {u"January", u"February", u"March", u"April", u"May", u"June", u"July",
    u"August", u"September", u"October", u"November", u"December"};
const char16_t* const ShortMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun", u"Jul", u"Aug", u"Sep",
    u"Oct", u"Nov", u"Dec"};

// The month counts from 1 here; both writers subtract 1, one for the name tables and one because
// ICU's calendar months start at zero.
struct CalendarDate {
    int32_t year;
    int32_t month;
    int32_t day;
};

// Pads on the left but never cuts: digits(9, 2) gives "09", digits(28, 1) gives "28".
std::u16string digits(int32_t value, size_t width)
{
    std::string text = std::to_string(value);
    while (text.size() < width)
        text.insert(text.begin(), '0');
    return std::u16string(text.begin(), text.end());
}

// The date text the options describe.
std::u16string writeFromOptions(const Date& format, const CalendarDate& date)
{
    enum Element { Year, Month, Day };
    // The row is the stored date order: 0 year first, 1 day first, 2 month first. The index is not
    // checked, so the format must hold one of these three.
    static const Element orders[3][3] = {{Year, Month, Day}, {Day, Month, Year}, {Month, Day, Year}};
    // Absent elements add no entry, so separators go by place among the written elements, not by
    // element.
    std::vector<std::u16string> written;
    for (Element element : orders[format.getDateOrder()]) {
        switch (element) {
        case Year:
            if (format.getYearType() != Date::NoYear)
                written.push_back(format.getYearType() == Date::LongYear ? digits(date.year, 4)
                                                                         : digits(date.year % 100, 2));
            break;
        case Month:
            switch (format.getMonthType()) {
            case Date::NumericMonth:
                written.push_back(digits(date.month, 1));
                break;
            case Date::LeadingZeroNumericMonth:
                written.push_back(digits(date.month, 2));
                break;
            case Date::ShortMonth:
                written.push_back(ShortMonths[date.month - 1]);
                break;
            case Date::LongMonth:
                written.push_back(LongMonths[date.month - 1]);
                break;
            default:
                break;
            }
            break;
        case Day:
            if (format.getDayType() != Date::NoDay)
                written.push_back(digits(date.day, format.getDayType() == Date::LeadingZeroNumericDay ? 2 : 1));
            break;
        }
    }
    // Fills the missing places with empty text, so all four separators are still written. With a
    // single element the first, second and suffix separators run together, and the comparison sees
    // only their sum.
    written.resize(3);
    return format.getPrefixSeparator().str() + written[0] + format.getFirstSeparator().str() + written[1]
        + format.getSecondSeparator().str() + written[2] + format.getSuffixSeparator().str();
}

std::u16string writeWithIcu(const std::u16string& pattern, const CalendarDate& date)
{
    // ICU calls return at once when the status already holds an error, so one check after the last
    // call covers the whole chain.
    UErrorCode status = U_ZERO_ERROR;
    UCalendar* calendar = ucal_open(u"UTC", -1, "en_US", UCAL_GREGORIAN, &status);
    // The date and time call leaves the milliseconds alone; clearing first keeps the present
    // moment out of the result.
    ucal_clear(calendar);
    ucal_setDateTime(calendar, date.year, date.month - 1, date.day, 12, 0, 0, &status);
    const UDate when = ucal_getMillis(calendar, &status);
    ucal_close(calendar);
    // Both styles must be UDAT_PATTERN for ICU to take the pattern given. The time zone equals the
    // calendar's, so noon stays on the same day.
    UDateFormat* formatter = udat_open(UDAT_PATTERN, UDAT_PATTERN, "en_US", u"UTC", -1, pattern.data(),
        static_cast<int32_t>(pattern.size()), &status);
    char16_t text[256] = {};
    const int32_t length = udat_format(formatter, when, text, 256, nullptr, &status);
    udat_close(formatter);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return std::u16string(text, static_cast<size_t>(length > 0 ? length : 0));
}

// A small deterministic generator, so that a failure names its picture.
struct Sequence {
    uint32_t state;
    // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform. The
    // low eight bits, which repeat soonest in such a generator, are dropped. The bound must not be
    // zero. An added or moved call changes all later pictures.
    uint32_t next(uint32_t bound)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    }
};

struct Picture {
    std::u16string picture;
    std::u16string pattern;
};

Picture makePicture(Sequence& random)
{
    // Literals as both readers take them: letters quoted, '' a quote.
    static const char16_t* const literals[] = {u"", u"-", u"/", u". ", u", ", u" ", u"'de' ", u" 'o''c' ",
        u"\u5e74", u"''", u"."};
    static const char16_t* const years[] = {u"y", u"yy", u"yyyy"};
    static const char16_t* const months[] = {u"M", u"MM", u"MMM", u"MMMM"};
    static const char16_t* const days[] = {u"d", u"dd"};
    // Elements are 0 year, 1 month, 2 day, so the rows are the same three orders that
    // writeFromOptions knows.
    static const int orders[3][3] = {{0, 1, 2}, {2, 1, 0}, {1, 2, 0}};
    const int* order = orders[random.next(3)];
    // A bit for each element, from 1 to 7, so at least one is present: 5 is binary 101, year and
    // day without month.
    const uint32_t present = 1 + random.next(7);
    Picture made;
    const auto literal = [&] {
        const char16_t* text = literals[random.next(std::size(literals))];
        made.picture += text;
        made.pattern += text;
    };
    literal();
    bool first = true;
    for (int i = 0; i < 3; ++i) {
        const int element = order[i];
        if (!(present & (1u << element)))
            continue;
        // Drawn only between two present elements, so two literals never touch and their quotes
        // cannot merge. An empty literal is harmless, as neighbouring elements use different
        // letters.
        if (!first)
            literal();
        first = false;
        if (element == 0) {
            const char16_t* year = years[random.next(3)];
            made.picture += year;
            made.pattern += std::u16string(year) == u"y" ? u"yy" : year;
        } else {
            const char16_t* letters = element == 1 ? months[random.next(4)] : days[random.next(2)];
            made.picture += letters;
            made.pattern += letters;
        }
    }
    literal();
    return made;
}

TEST(DatePictureSweepTest, TheOptionsOfAPictureWriteWhatIcuWritesForItsLetters)
{
    std::vector<CalendarDate> dates;
    const int32_t years[] = {1999, 2000, 2005, 2024, 2031};
    const int32_t days[] = {1, 9, 10, 28};
    // Five years against twelve months give each month four different years, while its day stays
    // fixed: January gets the 1st, April the 28th.
    for (int32_t i = 0; i < 48; ++i)
        dates.push_back({years[i % 5], i % 12 + 1, days[i % 4]});
    Sequence random{22};
    for (int n = 0; n < 300; ++n) {
        const Picture made = makePicture(random);
        // Narrowing keeps the low byte of each unit, so U+5E74 appears as "t" in the trace.
        SCOPED_TRACE(std::string(made.picture.begin(), made.picture.end()));
        // A new format for each picture, so no option is left from the one before.
        Date format;
        ASSERT_EQ(DatePictureParser(made.picture, format).read(), 1);
        for (const CalendarDate& date : dates) {
            ASSERT_EQ(writeFromOptions(format, date), writeWithIcu(made.pattern, date))
                << date.year << "-" << date.month << "-" << date.day;
        }
    }
}

} // namespace
