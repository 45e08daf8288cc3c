/*
 * Tests the time counters kept per kind, the timers that feed them, and the text rows that the
 * statistics categories build for a report. The fixture replaces the high-resolution counter with
 * ManualClock, so time moves only when a test adds to it and the expected milliseconds are exact.
 * A timer records into its collector when it goes out of scope; a category then collects its
 * items, and rowsOf turns them into strings to compare. SetUp installs the clock and TearDown puts
 * the previous one back, so that later tests are not left with a clock that stands still.
 */
#include "report/statistics/RDPerformanceCollector.h"
#include "report/statistics/RDReportDefPerformanceStats.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/utilities/CSHiResTimer.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

using Rows = std::vector<std::string>;

// Each row as "item = value units (note)", empty parts left out.
Rows rowsOf(const RDPerformanceStatsCategory& category)
{
    Rows rows;
    const RDPerformanceStatsItemList& items = category.getItems();
    for (int32_t i = 0; i < items.getSize(); ++i) {
        const RDPerformanceStatsItem* item = items.item(i);
        // The value is already text. With a note but no units a row reads "Number of Database
        // Fields = 3 (Only 2 in use)"; with units only, "Open Document = 120 ms".
        std::string row = item->getName().ToUtf8() + " = " + item->getValue().ToUtf8();
        if (!item->getUnits().IsEmpty())
            row += " " + item->getUnits().ToUtf8();
        if (!item->getNote().IsEmpty())
            row += " (" + item->getNote().ToUtf8() + ")";
        rows.push_back(row);
    }
    return rows;
}

// A counter that stands still until the test moves it, one tick a
// millisecond.
struct ManualClock {
    // The value is never set back between tests, so tests may rely only on differences, not on the
    // absolute time.
    static inline int64_t now = 0;
    static int64_t frequency() { return 1000; }
    static int64_t counter() { return now; }
    static int64_t processClock() { return now; }
};
// SetHiResCounterSource receives only the address, so this object has to live as long as the
// source is installed. Namespace scope ensures that.
const HiResCounterSource manualClock = {&ManualClock::frequency, &ManualClock::counter, &ManualClock::processClock};

class PerformanceStatisticsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // The call returns the source it replaces, which TearDown needs to restore it.
        m_previousClock = SetHiResCounterSource(&manualClock);
    }
    void TearDown() override
    {
        SetHiResCounterSource(m_previousClock);
        ReportTest::TearDown();
    }

    RDPerformanceCollector& collector() { return *m_report.document->getPerformanceCollector(); }

    // A timer of `milliseconds` on the manual clock.
    static void timed(RDPerformanceCollector* into, int32_t kind, uint32_t milliseconds, bool reset = false,
        bool count = true, RDSubreportObject* subreport = nullptr)
    {
        // The timer is a named local so that it lives until the closing brace. The clock moves
        // while it is alive, and its destructor then records exactly `milliseconds`. An unnamed
        // temporary would end before the clock moved and record 0.
        const RDPerformanceTimer timer(into, kind, reset, count, subreport);
        ManualClock::now += milliseconds;
    }

    Rows definitionRows()
    {
        // A new category is built on each call, so a test can change a field's use and call again
        // to see the new rows.
        RDReportDefPerformanceStats category(m_report.document);
        EXPECT_EQ(category.collect(), Status::Ok);
        EXPECT_EQ(category.getName().ToUtf8(), "Report Definition");
        return rowsOf(category);
    }

    TestReport m_report;
    const HiResCounterSource* m_previousClock = nullptr;
};

TEST_F(PerformanceStatisticsTest, ByteSizesTakeTheLargestWholeUnit)
{
    // A unit changes only above 1024 of the smaller one, and fractions are cut off. 1024 stays in
    // bytes while 1025 / 1024 gives 1 KB; 1048576 is still 1024 KB and one byte more becomes 1 MB.
    // The largest 32-bit size, 4294967295 / 1048576, gives 4095 MB.
    const struct {
        uint32_t bytes;
        uint32_t shown;
        const char* units;
    } cases[] = {
        {0, 0, "bytes"}, {1, 1, "byte"}, {2, 2, "bytes"}, {1024, 1024, "bytes"}, {1025, 1, "KB"},
        {1048575, 1023, "KB"}, {1048576, 1024, "KB"}, {1048577, 1, "MB"}, {0xFFFFFFFF, 4095, "MB"},
    };
    RDReportDefPerformanceStats category(m_report.document);
    for (const auto& c : cases) {
        CString units;
        EXPECT_EQ(category.formatByteSize(c.bytes, units), c.shown) << c.bytes;
        EXPECT_EQ(units.ToUtf8(), c.units) << c.bytes;
    }
}

TEST_F(PerformanceStatisticsTest, TheInUseNoteTellsHowManyAreInUseWhenNotAllAre)
{
    // More in use than the total, as in 5 and 6, counts as all in use and gives no note. A total
    // of 0 gives none either, rather than "None in use".
    const struct {
        uint16_t total, inUse;
        const char* note;
    } cases[] = {{5, 5, ""}, {5, 6, ""}, {5, 0, "None in use"}, {5, 2, "Only 2 in use"}, {0, 0, ""}};
    for (const auto& c : cases) {
        // The old text shows that the note is cleared, not just left alone, when there is nothing
        // to say.
        CString note(u"stale");
        RDPerformanceStatsCategory::makeInUseNote(note, c.total, c.inUse);
        EXPECT_EQ(note.ToUtf8(), c.note) << c.total << " " << c.inUse;
    }
}

TEST_F(PerformanceStatisticsTest, TheCollectorKeepsLongestShortestTotalAndCountPerKind)
{
    RDPerformanceCollector fresh(m_report.document);
    for (int32_t kind = 0; kind < RDPerformanceCollector::KindCount; ++kind) {
        // The shortest time starts at the largest 32-bit value, so the first recorded time, here
        // 40, replaces it without a special case.
        EXPECT_EQ(fresh.getShortest(kind), 0xFFFFFFFFu);
        EXPECT_EQ(fresh.getLongest(kind), 0u);
        EXPECT_EQ(fresh.getCount(kind), 0u);
    }
    fresh.record(RDPerformanceCollector::ReadRecords, 40, true, nullptr);
    EXPECT_EQ(fresh.getLongest(RDPerformanceCollector::ReadRecords), 40u);
    EXPECT_EQ(fresh.getShortest(RDPerformanceCollector::ReadRecords), 40u);
    // The third argument tells whether the call counts. This one does not, so after three records
    // the count is 2, yet its 10 ms still enters the shortest time and the total.
    fresh.record(RDPerformanceCollector::ReadRecords, 10, false, nullptr);
    fresh.record(RDPerformanceCollector::ReadRecords, 0xFFFFFFF0u, true, nullptr);
    EXPECT_EQ(fresh.getLongest(RDPerformanceCollector::ReadRecords), 0xFFFFFFF0u);
    EXPECT_EQ(fresh.getShortest(RDPerformanceCollector::ReadRecords), 10u);
    // The total wraps at 2^32: 40 + 10 + 2^32 - 16.
    EXPECT_EQ(fresh.getTotal(RDPerformanceCollector::ReadRecords), 34u);
    EXPECT_EQ(fresh.getCount(RDPerformanceCollector::ReadRecords), 2u);
    fresh.decrementCount(RDPerformanceCollector::ReadRecords);
    EXPECT_EQ(fresh.getCount(RDPerformanceCollector::ReadRecords), 1u);
    // Kinds outside the nine change nothing and read 0.
    for (const int32_t kind : {-1, 9, 100}) {
        fresh.record(kind, 5, true, nullptr);
        fresh.reset(kind);
        fresh.decrementCount(kind);
        EXPECT_EQ(fresh.getCount(kind), 0u);
        EXPECT_EQ(fresh.getTotal(kind), 0u);
    }
    // A reset must bring the shortest time back to its starting maximum; with 0 there, no later
    // time could ever be shorter.
    fresh.reset(RDPerformanceCollector::ReadRecords);
    EXPECT_EQ(fresh.getShortest(RDPerformanceCollector::ReadRecords), 0xFFFFFFFFu);
    EXPECT_EQ(fresh.getTotal(RDPerformanceCollector::ReadRecords), 0u);
}

TEST_F(PerformanceStatisticsTest, ATimerRecordsItsLastKindWhenItEndsAndResetsWhenAsked)
{
    timed(&collector(), RDPerformanceCollector::FormatChart, 7);
    // This timer adds its time but not a count: the total is 7 + 5 = 12 and the count stays 1.
    timed(&collector(), RDPerformanceCollector::FormatChart, 5, false, false);
    EXPECT_EQ(collector().getTotal(RDPerformanceCollector::FormatChart), 12u);
    EXPECT_EQ(collector().getCount(RDPerformanceCollector::FormatChart), 1u);
    // With reset set, the earlier 12 ms are dropped and only this timer's own 3 ms remain.
    timed(&collector(), RDPerformanceCollector::FormatChart, 3, true);
    EXPECT_EQ(collector().getTotal(RDPerformanceCollector::FormatChart), 3u);
    {
        RDPerformanceTimer page(&collector(), RDPerformanceCollector::FormatLaterPage, false, true);
        // The kind may change while the timer runs. The whole time goes to the kind set last, and
        // the kind given at construction gets neither time nor count.
        page.setKind(RDPerformanceCollector::FormatFirstPage);
        ManualClock::now += 9;
    }
    EXPECT_EQ(collector().getTotal(RDPerformanceCollector::FormatFirstPage), 9u);
    EXPECT_EQ(collector().getCount(RDPerformanceCollector::FormatLaterPage), 0u);
    // Without a collector a timer records nothing.
    timed(nullptr, RDPerformanceCollector::FormatChart, 3);
}

TEST_F(PerformanceStatisticsTest, TheTimingRowsOfAMainReport)
{
    // With nothing timed, the open row still stands at 0 ms, while rows for work that has not
    // happened are left out.
    RDTimingPerformanceStats empty(m_report.document, &collector());
    ASSERT_EQ(empty.collect(), Status::Ok);
    EXPECT_EQ(empty.getName().ToUtf8(), "Performance Timing");
    EXPECT_EQ(rowsOf(empty), Rows({"Open Document = 0 ms"}));

    timed(&collector(), RDPerformanceCollector::OpenDocument, 120, true);
    timed(&collector(), RDPerformanceCollector::RunQuery, 30, true);
    timed(&collector(), RDPerformanceCollector::ReadRecords, 50, true);
    // The page rows combine the first page with the later ones: 1 + 2 = 3 pages, and (10 + 6 + 5)
    // / 3 = 7 ms on average.
    timed(&collector(), RDPerformanceCollector::FormatFirstPage, 10);
    timed(&collector(), RDPerformanceCollector::FormatLaterPage, 6);
    timed(&collector(), RDPerformanceCollector::FormatLaterPage, 5);
    for (uint32_t ms : {4u, 4u, 2u, 3u})
        timed(&collector(), RDPerformanceCollector::FormatPageStart, ms);
    timed(&collector(), RDPerformanceCollector::FormatChart, 8);
    timed(&collector(), RDPerformanceCollector::FormatOlapGrid, 9);
    // A main report shows no row for subreport instances, so this time must not appear in the
    // expected rows below.
    timed(&collector(), RDPerformanceCollector::FormatSubreportInstance, 11);
    RDTimingPerformanceStats timing(m_report.document, &collector());
    ASSERT_EQ(timing.collect(), Status::Ok);
    EXPECT_EQ(rowsOf(timing),
        Rows({"Open Document = 120 ms", "Run the Database Query = 30 ms", "Read Database Records = 50 ms",
            "Format First Page = 10 ms", "Number of pages formatted = 3", "Average time to format a page = 7 ms",
            "Number of page starts generated = 5", "Average time to generate a page start = 3 ms",
            "Number of Charts formatted = 1", "Time to format all charts = 8 ms", "Number of OLAP grids formatted = 1",
            "Time to format all OLAP grids = 9 ms"}));
}

TEST_F(PerformanceStatisticsTest, ASubreportInstanceTimedInTheMainReportLandsInTheSubreportToo)
{
    // The child gets its own definition and collector. The subreport object refers to it by
    // document number, which is how a time recorded for the object can reach the child's
    // collector.
    auto* child = new RDReportDocument(m_report.document, 0);
    child->setReportDefinition(new RDReportDefinition(child));
    RDSection* detail = m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true);
    auto* subreport = new RDSubreportObject(detail, child->getNumber());
    detail->addObject(subreport);
    // The object is added to the section and also registered with the definition; the two are
    // separate steps.
    m_report.definition->addSubreportObject(subreport);
    RDPerformanceCollector& childCollector = *child->getPerformanceCollector();

    // Passing the subreport object makes the main collector record the time both in itself and in
    // the child: 20 + 15 = 35 ms and two counts on each side.
    timed(&collector(), RDPerformanceCollector::FormatSubreportInstance, 20, false, true, subreport);
    timed(&collector(), RDPerformanceCollector::FormatSubreportInstance, 15, false, true, subreport);
    timed(&childCollector, RDPerformanceCollector::FormatChart, 4);
    EXPECT_EQ(collector().getTotal(RDPerformanceCollector::FormatSubreportInstance), 35u);
    EXPECT_EQ(childCollector.getTotal(RDPerformanceCollector::FormatSubreportInstance), 35u);
    EXPECT_EQ(childCollector.getCount(RDPerformanceCollector::FormatSubreportInstance), 2u);
    // A subreport's own collector passes nothing on.
    timed(&childCollector, RDPerformanceCollector::FormatSubreportInstance, 1, false, true, subreport);
    // The child's extra 1 ms stays in the child, which then has 3 instances and 36 ms, while the
    // main report still counts 2.
    EXPECT_EQ(collector().getCount(RDPerformanceCollector::FormatSubreportInstance), 2u);

    // A subreport gets a different set of rows: no open row, its instances first, and a note on
    // the chart rows that the figures cover all instances together.
    RDTimingPerformanceStats timing(child, &childCollector);
    ASSERT_EQ(timing.collect(), Status::Ok);
    EXPECT_EQ(rowsOf(timing),
        Rows({"Number of subreport instances formatted = 3", "Time to format all subreport instances = 36 ms",
            "Number of Charts formatted = 1 (For all instances)",
            "Time to format all charts = 4 ms (For all instances)"}));

    RDPerformanceStatsCategoryList list;
    // The list holds the main report's two categories first and then the same two for the
    // subreport, so names repeat and their order tells which report they belong to.
    m_report.document->collectPerformanceStats(list);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list.getSize(); ++i)
        names.push_back(list.category(i)->getName().ToUtf8());
    // The names were copied as strings before this, because deleteAll frees the categories they
    // came from.
    list.deleteAll();
    EXPECT_EQ(names, (std::vector<std::string>{"Report Definition", "Performance Timing", "Report Definition",
                         "Performance Timing"}));
    // Undoes only the registration with the definition; the object stays in the detail section.
    m_report.definition->removeSubreportObject(subreport);
}

TEST_F(PerformanceStatisticsTest, AnEmptyDefinitionShowsOnlyTheRowsThatAlwaysStand)
{
    // The UFL row depends on this formula interface. The next test does not create one, and its
    // expected rows have no UFL row.
    ASSERT_EQ(m_report.document->createDefaultFormulaInterface(), Status::Ok);
    EXPECT_EQ(definitionRows(), Rows({"UFLs in use = None", "Page N of M Used = No", "File Format Schema = 10.5.0"}));
}

TEST_F(PerformanceStatisticsTest, TheDefinitionRowsCountFieldsWithHowManyAreInUse)
{
    RDFieldManager& fields = *m_report.fields;
    // Amount and Region are in use and Notes is not, which gives "3 (Only 2 in use)". Notes is
    // counted twice, as a database field and as the one memo field.
    RDDatabaseFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    amount->addUse();
    m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType)->addUse();
    m_report.addDatabaseField(u"Orders", u"Notes", RDFieldDefinition::PersistentMemoType);
    RDSummaryFieldDefinition* summary = nullptr;
    ASSERT_EQ(fields.createSummaryField(m_report.definition->getReportAreaPair(), amount, 0, nullptr, 0, summary, 0,
                  0, 0),
        Status::Ok);
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_EQ(fields.createRunningTotalField(amount, 0, nullptr, 0, u"Running", nullptr, nullptr, 0, total),
        Status::Ok);
    // One running total, and it is in use, so its row has no note. The distinct count row appears
    // even at 0 once there is a running total.
    total->addUse();
    // A formula with neither the record data flag nor the print time flag counts as constant. The
    // two formulas below set one flag each and so fall into the recurring and print time rows.
    RDFormulaFieldDefinition* constant = m_report.addFormula(u"constant");
    constant->addUse();
    m_report.addFormula(u"recurring")->setUsesRecordData(1);
    m_report.addFormula(u"printTime")->setUsesPrintTimeData(1);
    RDSpecialVarFieldDefinition* pageNOfM = nullptr;
    // Creating the field is not enough to show "Yes": the row reports whether the field is in use,
    // which changes only with addUse below.
    ASSERT_EQ(fields.createSpecialVarField(RDSpecialVarFieldDefinition::PageNOfM, pageNOfM), Status::Ok);
    EXPECT_EQ(definitionRows(),
        Rows({"Number of Database Fields = 3 (Only 2 in use)", "Number of Memo/Blob Fields = 1 (None in use)",
            "Number of Summary Fields = 1 (None in use)", "Number of Running Total Fields = 1",
            "Number of Running Totals Using Distinct Count = 0", "Number of Constant Formulas = 1",
            "Number of Print Time Formulas = 1 (None in use)", "Number of Recurring Formulas = 1 (None in use)",
            "Page N of M Used = No", "File Format Schema = 10.5.0"}));
    pageNOfM->addUse();
    const Rows rows = definitionRows();
    ASSERT_FALSE(rows.empty());
    // The schema row comes last, so the Page N of M row is the one before it.
    EXPECT_EQ(rows[rows.size() - 2], "Page N of M Used = Yes");
    pageNOfM->releaseUse();
    amount->releaseUse();
}

TEST_F(PerformanceStatisticsTest, ACategoryIsFoundByItsExactName)
{
    // The caller owns the category that is returned, hence the unique_ptr.
    std::unique_ptr<RDPerformanceStatsCategory> definition(
        m_report.document->findPerformanceStatsCategory(u"Report Definition"));
    ASSERT_TRUE(definition);
    EXPECT_TRUE(definition->IsKindOf(RUNTIME_CLASS(RDReportDefPerformanceStats)));
    std::unique_ptr<RDPerformanceStatsCategory> timing(
        m_report.document->findPerformanceStatsCategory(u"Performance Timing"));
    ASSERT_TRUE(timing);
    // The rows are read without a call to collect, so the category must come back already filled.
    EXPECT_EQ(rowsOf(*timing), Rows({"Open Document = 0 ms"}));
    // The comparison is case-sensitive, and a name that matches no category gives null rather than
    // an empty category.
    EXPECT_EQ(m_report.document->findPerformanceStatsCategory(u"performance timing"), nullptr);
    EXPECT_EQ(m_report.document->findPerformanceStatsCategory(u"Saved Data"), nullptr);
}

TEST_F(PerformanceStatisticsTest, OpeningAReportTimesTheOpenAnew)
{
    const std::string path = (m_folder.path() / "timed.rpt").string();
    {
        // The inner block destroys the saving document before the file is opened again below.
        RDReportDocument saved;
        ASSERT_TRUE(saved.OnNewDocument());
        ASSERT_TRUE(saved.OnSaveDocument(CString::FromUtf8(path)));
    }
    RDReportDocument opened;
    // The same document opens the file twice. The count is 1 after each round, not 2 after the
    // second, because opening resets its kind before it records.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(opened.openDocument(CString::FromUtf8(path), CSDoc::OpenReadOnlyDenyWrite, FALSE), Status::Ok);
        EXPECT_EQ(opened.getPerformanceCollector()->getCount(RDPerformanceCollector::OpenDocument), 1u) << round;
    }
}

} // namespace
