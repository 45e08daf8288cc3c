// What the date functions ask of the report: its print date and time, the
// 27 named ranges around a fixed print date, and its business calendar.
#include "formula/functions/datetime/DateTimeBuiltIns.h"

#include "formula/names/FormulaNameTables.h"
#include "tests/formula/functions/datetime/DateTimeCallFixture.h"

#include <string>

namespace {

using namespace datetimetest;
using namespace DateTimeBuiltIns;

// Runs the report-dependent functions against a stand-alone ReportEnvironment whose print moment
// SetUp fixes, so results don't depend on the clock. The environment goes into a call by pointer,
// and leaving it out or passing null means a call without a report. Tests change its print date,
// calendar days or status before a call, and read back from it what the function asked for. The
// named ranges share one implementation, so idOf first turns a name into the id that selects the
// range.
class ReportDateFunctionsTest : public DateTimeCallTest {
protected:
    void SetUp() override
    {
        DateTimeCallTest::SetUp();
        // The time is 46805 seconds after midnight, 13:00:05; the odd five seconds would show a
        // time cut to whole hours or minutes.
        m_report.setPrintDateTime(static_cast<int32_t>(dateWordOf(2006, 3, 15)), 13 * 3600 + 5);
    }

    // The id the function table gives a name.
    static uint16_t idOf(const char16_t* name)
    {
        // The table has no count; a row with a null name ends it.
        for (const FLNameRow* row = FLBuiltInFunctionNames; row->name; ++row) {
            if (std::u16string_view(row->name) == name)
                return static_cast<uint16_t>(row->code);
        }
        // ADD_FAILURE records the failure without leaving the function, which suits a helper that
        // must still return a value.
        ADD_FAILURE() << "no function of that name";
        return 0;
    }

    // GoogleTest builds a new fixture object for each test, so a calendar or print date set in one
    // test can't reach another.
    ReportEnvironment m_report;
};

TEST_F(ReportDateFunctionsTest, ThePrintMomentComesFromTheReport)
{
    EXPECT_EQ(succeed(CurrentDate, FLEvalKind::Date, &m_report).date, dateWordOf(2006, 3, 15));
    EXPECT_EQ(succeed(CurrentTime, FLEvalKind::Time, &m_report).time, 13u * 3600 + 5);
    const FLEvalValue& now = succeed(CurrentDateTime, FLEvalKind::DateTime, &m_report);
    EXPECT_EQ(now.date, dateWordOf(2006, 3, 15));
    EXPECT_EQ(now.time, 13u * 3600 + 5);
    EXPECT_EQ(wholeResult(Timer, &m_report), 13 * 3600 + 5);
    // The id 186 is there for NamedDateRange, which needs a valid one to get as far as missing the
    // report.
    for (FLBuiltInFunction function : {CurrentDate, CurrentTime, CurrentDateTime, Timer, NamedDateRange})
        fail(function, 29370, nullptr, 186);
}

TEST_F(ReportDateFunctionsTest, NamedRangesAroundAFixedPrintDate)
{
    // Both ends belong to the range, as the check for FLRangeFlag::Closed below confirms.
    struct Case {
        const char16_t* name;
        uint32_t first;
        uint32_t last;
    };
    // 15 March 2006 is a Wednesday; its week began on Sunday 12 March.
    const uint32_t today = dateWordOf(2006, 3, 15);
    const uint32_t lastDay = dateWordOf(9999, 12, 31);
    // Day counts include or exclude today by name: Last7Days goes back only 6 days to 9 March,
    // while Aged0To30Days goes back the full 30 to 13 February. The next aged range then ends on
    // 12 February, so the aged ranges meet without gap or overlap. Last4WeeksToSun ends on the
    // latest Sunday, 12 March, and starts 27 days earlier. Ranges open to the past begin at day 0,
    // those open to the future end on the last day of year 9999.
    const Case cases[] = {
        {u"WeekToDateFromSun", dateWordOf(2006, 3, 12), today},
        {u"MonthToDate", dateWordOf(2006, 3, 1), today},
        {u"YearToDate", dateWordOf(2006, 1, 1), today},
        {u"Last7Days", dateWordOf(2006, 3, 9), today},
        {u"Last4WeeksToSun", dateWordOf(2006, 2, 13), dateWordOf(2006, 3, 12)},
        {u"LastFullWeek", dateWordOf(2006, 3, 5), dateWordOf(2006, 3, 11)},
        {u"LastFullMonth", dateWordOf(2006, 2, 1), dateWordOf(2006, 2, 28)},
        {u"AllDatesToToday", 0, today},
        {u"AllDatesToYesterday", 0, dateWordOf(2006, 3, 14)},
        {u"AllDatesFromToday", today, lastDay},
        {u"AllDatesFromTomorrow", dateWordOf(2006, 3, 16), lastDay},
        {u"Aged0To30Days", dateWordOf(2006, 2, 13), today},
        {u"Aged31To60Days", dateWordOf(2006, 1, 14), dateWordOf(2006, 2, 12)},
        {u"Aged61To90Days", dateWordOf(2005, 12, 15), dateWordOf(2006, 1, 13)},
        {u"Over90Days", 0, dateWordOf(2005, 12, 14)},
        {u"Next30Days", today, dateWordOf(2006, 4, 14)},
        {u"Next31To60Days", dateWordOf(2006, 4, 15), dateWordOf(2006, 5, 14)},
        {u"Next61To90Days", dateWordOf(2006, 5, 15), dateWordOf(2006, 6, 13)},
        {u"Next91To365Days", dateWordOf(2006, 6, 14), dateWordOf(2007, 3, 15)},
        {u"Calendar1stQtr", dateWordOf(2006, 1, 1), dateWordOf(2006, 3, 31)},
        {u"Calendar2ndQtr", dateWordOf(2006, 4, 1), dateWordOf(2006, 6, 30)},
        {u"Calendar3rdQtr", dateWordOf(2006, 7, 1), dateWordOf(2006, 9, 30)},
        {u"Calendar4thQtr", dateWordOf(2006, 10, 1), dateWordOf(2006, 12, 31)},
        {u"Calendar1stHalf", dateWordOf(2006, 1, 1), dateWordOf(2006, 6, 30)},
        {u"Calendar2ndHalf", dateWordOf(2006, 7, 1), dateWordOf(2006, 12, 31)},
        {u"LastYearMTD", dateWordOf(2005, 3, 1), dateWordOf(2005, 3, 15)},
        {u"LastYearYTD", dateWordOf(2005, 1, 1), dateWordOf(2005, 3, 15)},
    };
    // Ids 186 to 212 make 27 ranges, so a row dropped from the table stops the test here.
    ASSERT_EQ(std::size(cases), 27u);
    for (const Case& c : cases) {
        const uint16_t id = idOf(c.name);
        const FLEvalValue& range = succeed(NamedDateRange, FLEvalKind::Range, &m_report, id);
        // The names are plain ASCII, so narrowing each unit loses nothing and gives the failure
        // messages a string they can print.
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        // An ASSERT, because the checks below dereference both bounds.
        ASSERT_TRUE(range.lower && range.upper) << name;
        EXPECT_EQ(range.elementKind, FLEvalKind::Date) << name;
        EXPECT_EQ(range.flags, FLRangeFlag::Closed) << name;
        EXPECT_EQ(range.lower->kind, FLEvalKind::Date) << name;
        EXPECT_EQ(range.lower->date, c.first) << name;
        EXPECT_EQ(range.upper->date, c.last) << name;
    }
    // 213 is one past the last range id and must be refused rather than read beyond the table.
    fail(NamedDateRange, 29331, &m_report, 213);
}

TEST_F(ReportDateFunctionsTest, LastYearToDateOnTheLeapDayEndsOnThe28th)
{
    // 29 February has no counterpart in 2003, so both ranges must end on the 28th instead of
    // running into March.
    m_report.setPrintDateTime(static_cast<int32_t>(dateWordOf(2004, 2, 29)), 0);
    const FLEvalValue& ytd = succeed(NamedDateRange, FLEvalKind::Range, &m_report, idOf(u"LastYearYTD"));
    EXPECT_EQ(ytd.lower->date, dateWordOf(2003, 1, 1));
    EXPECT_EQ(ytd.upper->date, dateWordOf(2003, 2, 28));
    const FLEvalValue& mtd = succeed(NamedDateRange, FLEvalKind::Range, &m_report, idOf(u"LastYearMTD"));
    EXPECT_EQ(mtd.lower->date, dateWordOf(2003, 2, 1));
    EXPECT_EQ(mtd.upper->date, dateWordOf(2003, 2, 28));
}

TEST_F(ReportDateFunctionsTest, BusinessDaysComeFromTheReportsCalendar)
{
    // No calendar has been set yet. Both functions then give 29346, and so does a call with no
    // report at all, unlike the print date functions with their 29370.
    number(2);
    fail(NextNBusinessDays, 29346, &m_report);
    date(dateWordOf(2006, 3, 15));
    fail(IsBusinessDay, 29346, &m_report);
    number(2);
    fail(NextNBusinessDays, 29346);

    m_report.hasCalendar = true;
    // Thursday, Friday and the following Monday: the gap shows that the days come from the
    // calendar and are not counted on from the print date.
    m_report.calendarDays = {dateWordOf(2006, 3, 16), dateWordOf(2006, 3, 17), dateWordOf(2006, 3, 20)};
    number(3);
    const FLEvalValue& days = succeed(NextNBusinessDays, FLEvalKind::Array, &m_report);
    // The search starts at the print date itself, and the count is handed on unchanged.
    EXPECT_EQ(m_report.askedStart, static_cast<int32_t>(dateWordOf(2006, 3, 15)));
    EXPECT_EQ(m_report.askedCount, 3);
    EXPECT_EQ(days.elementKind, FLEvalKind::Date);
    ASSERT_EQ(days.count, 3);
    for (uint16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(days.elements[i]->kind, FLEvalKind::Date);
        EXPECT_EQ(days.elements[i]->date, m_report.calendarDays[i]);
    }
    // The calendar holds three days, so a fourth can't be supplied and the call fails instead of
    // returning a shorter array.
    number(4);
    fail(NextNBusinessDays, 29348, &m_report);
    // The count must be a whole number of at least 1, and 1001 is already too many.
    for (double bad : {0.0, -1.0, 1.5, 1001.0}) {
        number(bad);
        fail(NextNBusinessDays, 29318, &m_report);
    }

    // A listed day gives 1. Saturday the 18th is not listed and gives 0, with a date-time accepted
    // as well, and an absent date gives 0 rather than an error.
    date(dateWordOf(2006, 3, 17));
    EXPECT_EQ(succeed(IsBusinessDay, FLEvalKind::Boolean, &m_report).boolean, 1);
    dateTime(dateWordOf(2006, 3, 18), 0);
    EXPECT_EQ(succeed(IsBusinessDay, FLEvalKind::Boolean, &m_report).boolean, 0);
    date(NoValue);
    EXPECT_EQ(succeed(IsBusinessDay, FLEvalKind::Boolean, &m_report).boolean, 0);

    // One calendar status can surface as different errors: BadVersion becomes 29347 for the list
    // of days but 29348 for the single day.
    struct Failure {
        uint32_t status;
        uint32_t daysError;
        uint32_t dayError;
    };
    const Failure failures[] = {{Status::NotImplemented, 14593, 14593}, {Status::BadVersion, 29347, 29348}};
    for (const Failure& f : failures) {
        // The status stays set on the environment, so the calls that should succeed have to come
        // before this loop.
        m_report.calendarStatus = f.status;
        number(1);
        fail(NextNBusinessDays, f.daysError, &m_report);
        date(dateWordOf(2006, 3, 17));
        fail(IsBusinessDay, f.dayError, &m_report);
    }
}

} // namespace
