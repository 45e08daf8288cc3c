// The value texts against references that know nothing of them: rounding
// against Python's decimal (halves up, away from zero), Gregorian dates
// and weekdays against Python's datetime, Japanese, Taiwanese and Thai
// years against glibc's date in the ja_JP, zh_TW and th_TH locales, Hebrew
// and tabular Hijri dates against python3-convertdate, and English and
// French month names against python3-babel. A reference that is missing
// skips its test (fails it under CI). Two choices of the date texts are
// not the references' and are not compared: calendar 5 counts the Tangun
// years (the Gregorian year plus 2333) with Gregorian months and days, and
// every calendar writes its numbers in the digits 0 to 9.
#include "formatting/dates/DateText.h"
#include "formatting/values/NumberText.h"
#include "formatting/values/ValueTextParsing.h"

#include "data/values/ValueBuffers.h"
#include "foundation/calendar/DayNumbers.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "platform/mfc/core/CString.h"
#include "tests/formatting/EveryCalendarOffered.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Date = RDDateFieldFormatInstance;

// The standard output of a shell line that exits 0.
std::optional<std::string> oracleOutput(const std::string& line)
{
    // The first command points the shell's standard input at /dev/null, so a tool that reads its
    // input ends at once instead of waiting for a terminal. A redirection inside `line` still
    // takes precedence for its own command.
    FILE* pipe = popen(("exec </dev/null; " + line).c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    size_t got = 0;
    // Reads to the end before closing; a child whose output is larger than the pipe's buffer would
    // otherwise be cut off while still writing.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    // A child killed by a signal has no exit code and counts as failed. For a pipeline the shell
    // reports the last command, so in `date | grep` it is grep that decides.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

// A python that imports `module`, or empty.
std::string pythonWith(const std::string& module)
{
    // The system's own interpreter comes first, so modules installed as system packages are found
    // even where the search path leads to another python.
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
        // A successful import prints nothing, so the output is an empty string. What counts is
        // that the optional holds a value, not what the value is.
        if (oracleOutput(std::string(candidate) + " -c 'import " + module + "' 2>/dev/null"))
            return candidate;
    }
    return {};
}

// Runs `script` over `input` (a file of lines); one line of output each.
std::optional<std::vector<std::string>> pythonLines(const std::string& python, const std::string& script,
                                                    const std::string& input)
{
    // Has to live until the output has been read, because the script and its input lie in this
    // folder.
    TemporaryFolder folder;
    const std::string scriptPath = (folder.path() / "oracle.py").string();
    const std::string inputPath = (folder.path() / "input.txt").string();
    // Both streams are temporaries that end with their statement, which flushes and closes the
    // files before python opens them.
    std::ofstream(scriptPath) << script;
    std::ofstream(inputPath) << input;
    const std::optional<std::string> output = oracleOutput(python + " '" + scriptPath + "' < '" + inputPath + "'");
    if (!output)
        return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream stream(*output);
    // The newline that ends the output makes no extra empty line, so callers can compare the
    // number of lines with the number of inputs.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string utf8Of(const std::u16string& text)
{
    return CString(text).ToUtf8();
}

std::string withoutSpaces(std::string text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// A date sub-format of numbers only: year, month and day by `order`.
Date numericDate(int32_t calendar, int32_t era = Date::NoEra)
{
    Date format;
    format.setCalendarType(calendar);
    format.setEraType(era);
    format.setDateOrder(Date::YearMonthDay);
    format.setYearType(Date::LongYear);
    // Month and day without leading zeros match the way the python scripts print plain integers; a
    // test that needs ISO dates switches to the forms with zeros.
    format.setMonthType(Date::NumericMonth);
    format.setDayType(Date::NumericDay);
    format.setFirstSeparator(u"-");
    format.setSecondSeparator(u"-");
    format.setDayOfWeekType(Date::NoDayOfWeek);
    return format;
}

std::string dateText(uint32_t day, const Date& format)
{
    std::u16string text;
    // The error code becomes a word that no reference prints, so a failed day shows up as an
    // ordinary mismatch or breaks the script that reads it.
    if (FormatDateText(day, format, DateTextSystem{1033, &offersEveryCalendar}, text) != 0)
        return "failed";
    return utf8Of(text);
}

TEST(ValueTextOracles, RoundingAgreesWithDecimalHalfUp)
{
    const std::string python = pythonWith("decimal");
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    // A fixed seed gives the same samples on each run. The engine's sequence is laid down by the
    // C++ standard, and the plain remainder used below keeps the samples independent of the
    // library's distributions.
    std::mt19937_64 random(20260101);
    struct Sample {
        std::string text;
        int32_t rounding;
    };
    std::vector<Sample> samples;
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        // Up to fifteen digits, the point anywhere among them.
        const int digits = 1 + static_cast<int>(random() % 15);
        std::string number;
        for (int d = 0; d < digits; ++d)
            number += static_cast<char>('0' + random() % 10);
        // From none up to all the digits. "12345" with two decimals becomes "123.45"; with five it
        // becomes ".12345", which gets its leading zero below.
        const int decimals = static_cast<int>(random() % (digits + 1));
        if (decimals > 0)
            number.insert(number.size() - static_cast<size_t>(decimals), ".");
        if (number[0] == '.')
            number.insert(0, "0");
        // The sign can also land on a zero, as in "-0.00", or on a number that rounds to zero.
        if (random() % 2)
            number.insert(0, "-");
        // Rounding types 7 to 14: ten-thousandths to thousands.
        const int32_t rounding = 7 + static_cast<int32_t>(random() % 8);
        samples.push_back({number, rounding});
        input += number + " " + std::to_string(rounding) + "\n";
    }
    // The step is ten to the power of rounding - 11: type 11 rounds to 1, type 7 to 0.0001, type
    // 14 to 1000. So "2.5" with type 11 gives 3 and "-2.5" gives -3, while "-0.04" with type 10
    // would give "-0.0", from which abs takes the sign.
    const std::string script = R"(import sys
from decimal import Decimal, ROUND_HALF_UP
for line in sys.stdin:
    text, rounding = line.split()
    step = Decimal(1).scaleb(int(rounding) - 11)
    q = (Decimal(text) / step).quantize(Decimal(1), rounding=ROUND_HALF_UP) * step
    places = max(0, 11 - int(rounding))
    q = q.quantize(Decimal(1).scaleb(-places))
    if q == 0:
        q = abs(q)
    print(format(q, 'f'))
)";
    const std::optional<std::vector<std::string>> expected = pythonLines(python, script, input);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        uint16_t valid = 0;
        // Hands back a buffer that the caller has to release, or null if the text cannot be read
        // as a number.
        void* read = ParseValueTextCore(6, 0, CString::FromUtf8(samples[i].text), &valid, 0);
        ASSERT_NE(read, nullptr) << samples[i].text;
        // The number is stored as a count of hundredths, so "1.5" is held as 150.
        double hundredths = 0;
        std::memcpy(&hundredths, read, sizeof hundredths);
        // The double has been copied out by now, so the buffer can go before the asserts below,
        // which may leave the test early.
        FreeValueBuffer(read);
        RDNumericFieldFormatInstance format;
        // The same rule as in the script: type 7 shows four places, and types 11 to 14 show none,
        // since those steps are whole numbers.
        const int32_t places = std::max(0, 11 - samples[i].rounding);
        format.setDecimalPlaces(static_cast<uint16_t>(places));
        format.setRoundingType(samples[i].rounding);
        // The reference prints its digits without separators.
        format.setUseThousandsSeparators(0);
        NumberTextParts parts;
        ASSERT_EQ(FormatNumberParts(hundredths, format, 1, 2, parts), 0u);
        EXPECT_EQ(utf8Of(parts.joined()), (*expected)[i]) << samples[i].text << " rounding " << samples[i].rounding;
    }
}

TEST(ValueTextOracles, GregorianDatesAndWeekdaysAgreeWithDatetime)
{
    const std::string python = pythonWith("datetime");
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3");
    std::mt19937 random(1583);
    Date format = numericDate(1);
    // The python side reads the date with fromisoformat, which wants two digits for month and day.
    format.setMonthType(Date::LeadingZeroNumericMonth);
    format.setDayType(Date::LeadingZeroNumericDay);
    format.setDayOfWeekType(Date::LongDayOfWeek);
    format.setDayOfWeekPosition(Date::DayOfWeekAfter);
    // The blank sets the weekday off as a field of its own; with the day number added below, the
    // script splits each line into three.
    format.setDayOfWeekSeparator(u" ");
    // The first whole year of the Gregorian calendar; the last day below is also the last one
    // python's datetime can hold.
    const int32_t first = DateToDayNumber(1583, 1, 1);
    const int32_t last = DateToDayNumber(9999, 12, 31);
    // Both ends of the range and the days around the century rule: 1600 and 2000 have a 29
    // February, 1900 goes from 28 February to 1 March.
    std::vector<int32_t> days = {first, last, DateToDayNumber(1600, 2, 29), DateToDayNumber(1900, 3, 1),
                                 DateToDayNumber(2000, 2, 29)};
    // The + 1 in the remainder lets the last day be drawn as well.
    for (int i = 0; i < 2000; ++i)
        days.push_back(first + static_cast<int32_t>(random() % static_cast<uint32_t>(last - first + 1)));
    std::string input;
    std::vector<std::string> texts;
    for (int32_t day : days) {
        // A day that could not be formatted gives a line of two fields instead of three; the
        // script then stops with an error, and the test fails at the missing output.
        texts.push_back(dateText(static_cast<uint32_t>(day), format));
        input += texts.back() + " " + std::to_string(day) + "\n";
    }
    // The day number runs a fixed distance from the proleptic ordinal.
    const std::string script = R"(import sys, datetime
names = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday']
for line in sys.stdin:
    iso, weekday, number = line.split()
    d = datetime.date.fromisoformat(iso)
    print(d.toordinal() - int(number), names[d.weekday()] == weekday)
)";
    const std::optional<std::vector<std::string>> expected = pythonLines(python, script, input);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), days.size());
    // The distance is taken from the first day and demanded of the others, so the test needs no
    // knowledge of where the day numbers begin. A date text that is one day off changes its own
    // distance by one.
    const std::string offset = (*expected)[0].substr(0, (*expected)[0].find(' '));
    for (size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ((*expected)[i], offset + " True") << texts[i];
}

// One locale and the calendar and era settings that should agree with it; days are drawn from 1
// January of the first year to 31 December of the last.
struct EraLocale {
    const char* locale;
    int32_t calendar;
    int32_t era;
    int16_t firstYear;
    int16_t lastYear;
};

TEST(ValueTextOracles, EraYearsAgreeWithGlibcDate)
{
    // The Japanese eras Heisei and Reiwa and their first days, the
    // Taiwanese Minguo years, the Buddhist years.
    const EraLocale locales[] = {{"ja_JP.UTF-8", 3, Date::LongEra, 1989, 2030},
                                 {"zh_TW.UTF-8", 4, Date::LongEra, 1990, 2030},
                                 {"th_TH.UTF-8", 7, Date::NoEra, 1990, 2030}};
    std::mt19937 random(1989);
    for (const EraLocale& each : locales) {
        SCOPED_TRACE(each.locale);
        // Two probes are needed. For a locale that is not installed date falls back to the C
        // locale and still prints a year, so the list of locales is searched too. Only the first
        // five characters are looked for, as the list may spell the encoding differently, "utf8"
        // for "UTF-8".
        if (!oracleOutput(std::string("LC_ALL=") + each.locale + " date -u -d 2001-03-15 '+%EC%Ey' | grep -qv '^$'") ||
            !oracleOutput(std::string("locale -a | grep -qi '^") + std::string(each.locale).substr(0, 5) + "'"))
            SKIP_OR_FAIL_FOR_MISSING_TOOL(std::string("locales-all (") + each.locale + ")");
        Date format = numericDate(each.calendar, each.era);
        // Only the year and its era are compared, so month and day are left out.
        format.setMonthType(Date::NoMonth);
        format.setDayType(Date::NoDay);
        std::vector<int32_t> days;
        // Pairs of days on both sides of an era change, which random days would hardly hit: 7 and
        // 8 January 1989, 30 April and 1 May 2019.
        if (each.calendar == 3)
            days = {DateToDayNumber(1989, 1, 7), DateToDayNumber(1989, 1, 8), DateToDayNumber(2019, 4, 30),
                    DateToDayNumber(2019, 5, 1)};
        const int32_t first = DateToDayNumber(each.firstYear, 1, 1);
        const int32_t last = DateToDayNumber(each.lastYear, 12, 31);
        // Each of these days starts a process of its own, which is why there are far fewer than in
        // the python tests.
        for (int i = 0; i < 40; ++i)
            days.push_back(first + static_cast<int32_t>(random() % static_cast<uint32_t>(last - first + 1)));
        for (int32_t day : days) {
            int16_t year = 0;
            uint16_t month = 0;
            uint16_t dayOfMonth = 0;
            DayNumberToDate(day, year, month, dayOfMonth);
            char iso[32];
            std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", year, month, dayOfMonth);
            // %EC prints the era's name and %Ey the year within it; where the format shows no era,
            // the name is not asked for either.
            const char* picture = each.era == Date::NoEra ? "+%Ey" : "+%EC%Ey";
            // With -u the date is read and printed in UTC, so the machine's time zone cannot move
            // it to a neighboring day.
            const std::optional<std::string> reference =
                oracleOutput(std::string("LC_ALL=") + each.locale + " date -u -d " + iso + " '" + picture + "'");
            ASSERT_TRUE(reference.has_value()) << iso;
            // Blanks are taken out on both sides, so the spacing between era and year is not
            // compared, and the reference is cut at its line end.
            EXPECT_EQ(withoutSpaces(dateText(static_cast<uint32_t>(day), format)),
                      withoutSpaces(reference->substr(0, reference->find('\n'))))
                << iso;
        }
    }
}

TEST(ValueTextOracles, HebrewAndHijriDatesAgreeWithConvertdate)
{
    const std::string python = pythonWith("convertdate");
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-convertdate");
    std::mt19937 random(5761);
    std::vector<int32_t> days;
    const int32_t first = DateToDayNumber(1900, 1, 1);
    const int32_t last = DateToDayNumber(2100, 12, 31);
    for (int i = 0; i < 500; ++i)
        days.push_back(first + static_cast<int32_t>(random() % static_cast<uint32_t>(last - first + 1)));
    std::string input;
    // The reference gets year, month and day, so a wrong DayNumberToDate would show here as well
    // as a wrong calendar.
    for (int32_t day : days) {
        int16_t year = 0;
        uint16_t month = 0;
        uint16_t dayOfMonth = 0;
        DayNumberToDate(day, year, month, dayOfMonth);
        input += std::to_string(year) + " " + std::to_string(month) + " " + std::to_string(dayOfMonth) + "\n";
    }
    // Hebrew months counted from Tishri, as the calendar's year runs, with
    // the leap year's Adar I and Adar II as the sixth and seventh; Hijri
    // dates in the tabular (civil) calendar.
    const std::string script = R"(import sys
from convertdate import hebrew, islamic
for line in sys.stdin:
    y, m, d = map(int, line.split())
    hy, hm, hd = hebrew.from_gregorian(y, m, d)
    civil = hm - 6 if hm >= 7 else hm + (7 if hebrew.leap(hy) else 6)
    iy, im, id = islamic.from_gregorian(y, m, d)
    print(f'{hy}-{civil}-{hd} {iy}-{im}-{id}')
)";
    // The library counts Hebrew months from Nisan, with Tishri as 7. The script turns 7 into 1, 12
    // into 6 and a leap year's 13 into 7; Nisan, 1, becomes 8 in a leap year and 7 in a common
    // one.
    const std::optional<std::vector<std::string>> expected = pythonLines(python, script, input);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), days.size());
    for (size_t i = 0; i < days.size(); ++i) {
        const auto day = static_cast<uint32_t>(days[i]);
        // Hebrew first and Hijri second, with one blank between them, the order in which the
        // script prints the two dates.
        EXPECT_EQ(dateText(day, numericDate(8)) + " " + dateText(day, numericDate(6)), (*expected)[i])
            << "day " << days[i];
    }
}

TEST(ValueTextOracles, MonthNamesAgreeWithBabel)
{
    const std::string python = pythonWith("babel");
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-babel");
    // Twelve names on one line for each row, joined by "|", which keeps a name that is shifted or
    // missing visible in the comparison.
    const std::string script = R"(import sys
from babel.dates import get_month_names
for line in sys.stdin:
    locale, width = line.split()
    names = get_month_names(width, locale=locale)
    print('|'.join(names[m] for m in range(1, 13)))
)";
    // The calendar and month form on our side, and next to them the locale and width that are sent
    // to Babel as they stand.
    const struct {
        int32_t calendar;
        int32_t monthType;
        const char* input;
    } rows[] = {
        {2, Date::LongMonth, "en_US wide"},
        {2, Date::ShortMonth, "en_US abbreviated"},
        {9, Date::LongMonth, "fr_FR wide"},
        {9, Date::ShortMonth, "fr_FR abbreviated"},
        {12, Date::LongMonth, "fr_FR wide"},
    };
    std::string input;
    for (const auto& row : rows)
        input += std::string(row.input) + "\n";
    const std::optional<std::vector<std::string>> expected = pythonLines(python, script, input);
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(expected->size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Year and day are switched off, so the text is the bare month name; the separators set in
        // numericDate must not appear around it.
        Date format = numericDate(rows[i].calendar);
        format.setYearType(Date::NoYear);
        format.setDayType(Date::NoDay);
        format.setMonthType(rows[i].monthType);
        std::string names;
        // The first of each month of 2001 stands for its month, and the names are joined in the
        // same way as in the script.
        for (uint16_t month = 1; month <= 12; ++month)
            names += (month > 1 ? "|" : "") + dateText(static_cast<uint32_t>(DateToDayNumber(2001, month, 1)), format);
        EXPECT_EQ(names, (*expected)[i]) << rows[i].input;
    }
}

} // namespace
