/*
 * Drives the status sinks through one table of operations and checks the message, progress,
 * maximum and yields left in the sync sink, and what the status bar, print and export sinks write.
 * The later tests take the edges one by one: arithmetic, prefixes, reference counts and yielding.
 * A module with selectable idle work plays the host, so a yield can be counted or made to call
 * back into the document. Recording targets take the place of the windows and are declared before
 * the sinks that point at them, so they outlive them.
 */
#include "data/status/DSExportProgressStatusSink.h"
#include "data/status/DSPrintProgressStatusSink.h"
#include "data/status/DSStatusBarStatusSink.h"
#include "data/status/DSSyncStatusSink.h"
#include "data/status/StatusTexts.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A module whose idle work the test chooses: with no window messages
// waiting, a yield runs exactly that work.
class YieldingModule : public TestModule {
public:
    BOOL OnIdle(LONG count) override
    {
        // Counted before the work runs and whether or not there is any, so the tests can count
        // host turns without setting idleWork.
        ++idles;
        // Only the first idle call of a round runs the work.
        if (count == 0 && idleWork)
            idleWork();
        // FALSE says that no more idle time is wanted, which ends the round after one call.
        return FALSE;
    }

    int idles = 0;
    // Empty by default. A test that captures its own locals here has to clear it before a later
    // yield could run it again unasked.
    std::function<void()> idleWork;
};

class StatusSinkTest : public ::testing::Test {
protected:
    // The current error outlives a single test, so it is cleared on both sides to keep one test's
    // error out of the next.
    void SetUp() override { ClearCurrentError(); }
    void TearDown() override { ClearCurrentError(); }

    YieldingModule m_module;
    // Has to stand before the two environment members: members are built in declaration order, and
    // both read this folder's path.
    TemporaryFolder m_folder;
    ScopedEnvironment m_tmpdir{"TMPDIR", m_folder.path().c_str()};
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", m_folder.path().c_str()};
};

// Holds a sink by one reference, as the engine's holders do.
template <class Sink>
class Held {
public:
    // Passes its arguments on to the sink's constructor; with none, the sink is built without a
    // target.
    template <class... Arguments>
    explicit Held(Arguments&&... arguments) : m_sink(new Sink(std::forward<Arguments>(arguments)...))
    {
        // A new sink starts at a count of 0, so this makes the holder's reference the only one.
        m_sink->addRef();
    }
    ~Held()
    {
        // Drops that only reference, which deletes the sink unless something else has taken one.
        if (m_sink)
            m_sink->release();
    }
    // A copy would release the same single reference twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    Sink* operator->() const { return m_sink; }
    Sink& operator*() const { return *m_sink; }

private:
    Sink* m_sink;
};

// What a sink other than the sync sink does for an operation.
enum class Others { Nothing, PageMessage, ExportCurrent, ExportTotal, ExportPercent };

// One row per operation of the sinks' table, in its order (addRef and
// release, the reference counting, are tested on their own). Each call
// starts from the message "Reading Records", progress 11 and maximum 22.
struct OperationRow {
    const char* operation;
    // Takes the base class, so one row can be run on every kind of sink.
    std::function<void(CSStatusSink&)> call;
    uint32_t stringId; // the message's string, 0 when it has none
    std::u16string message;
    // The values expected after the call; rows that leave them alone repeat 11 and 22.
    uint32_t progress;
    uint32_t maximum;
    // Whether the sync sink yields exactly once for the call; only statusStart and statusEnd do
    // not.
    bool yields;
    Others others;
};

// Expected again in the rows whose operation leaves the message alone.
const std::u16string StartMessage = u"Reading Records";

std::vector<OperationRow> operationRows()
{
    using S = CSStatusSink;
    // The rows with arithmetic: 150 of 100 is past the end, so the maximum becomes 150 + 15 = 165;
    // 3 of 4 grid cells shows as 75%; setTotal(40) replaces only the maximum and keeps progress
    // 11.
    return {
        {"statusStart", [](S& s) { s.statusStart(); }, 0, StartMessage, 11, 22, false, Others::Nothing},
        {"reportProgress", [](S& s) { s.reportProgress(150, 100, 0, 0); }, 0, StartMessage, 150, 165, true,
            Others::Nothing},
        {"resetStatus", [](S& s) { s.resetStatus(); }, 0, u"", 0, 0, true, Others::Nothing},
        {"generatingPage", [](S& s) { s.generatingPage(7); }, 16906, u"Generating Page 7", 11, 22, true,
            Others::PageMessage},
        {"formattingPage", [](S& s) { s.formattingPage(8); }, 16905, u"Formatting Page 8", 11, 22, true,
            Others::PageMessage},
        {"readingRecords", [](S& s) { s.readingRecords(3, 9, 1, 1); }, 17459, u"Converting Records", 3, 9, true,
            Others::ExportCurrent},
        {"reportOfPair", [](S& s) { s.reportOfPair(2, 5); }, 16907, u" 2 of 5", 11, 22, true, Others::Nothing},
        {"setTotal", [](S& s) { s.setTotal(40); }, 0, StartMessage, 11, 40, true, Others::ExportTotal},
        {"setProgress", [](S& s) { s.setProgress(4, 8); }, 0, StartMessage, 4, 8, true, Others::ExportPercent},
        {"reportRange", [](S& s) { s.reportRange(3, 6); }, 16920, u"3 to 6", 11, 22, true, Others::Nothing},
        {"reportCountA", [](S& s) { s.reportCountA(5, 12); }, 0, u"5 of 12", 5, 12, true, Others::Nothing},
        {"reportCountB", [](S& s) { s.reportCountB(6, 13); }, 0, u"6 of 13", 6, 13, true, Others::Nothing},
        {"calculatingCrossTabSummaries", [](S& s) { s.calculatingCrossTabSummaries(); }, 16985,
            u"Calculating Cross-Tab Summaries", 11, 22, true, Others::Nothing},
        {"buildingCrossTabGrid", [](S& s) { s.buildingCrossTabGrid(); }, 16983, u"Building Cross-Tab Grid", 11, 22,
            true, Others::Nothing},
        {"fillingCrossTabGrid", [](S& s) { s.fillingCrossTabGrid(); }, 16984, u"Filling Cross-Tab Grid", 11, 22,
            true, Others::Nothing},
        {"adjustingCrossTabGrid", [](S& s) { s.adjustingCrossTabGrid(); }, 17479, u"Adjusting Cross-Tab Grid", 11,
            22, true, Others::Nothing},
        {"savingSubreportData", [](S& s) { s.savingSubreportData(1, 3); }, 16986,
            u"Saving data for subreports: 1 of 3", 1, 3, true, Others::Nothing},
        {"loadingOldSavedRecords", [](S& s) { s.loadingOldSavedRecords(); }, 17487, u"Loading Old Saved Records",
            11, 22, true, Others::Nothing},
        {"calculatingAdvancedChart", [](S& s) { s.calculatingAdvancedChart(); }, 17488,
            u"Calculating Advanced Chart", 11, 22, true, Others::Nothing},
        {"loadingSavedRecords", [](S& s) { s.loadingSavedRecords(); }, 17460, u"Loading Saved Records", 11, 22, true,
            Others::Nothing},
        {"loadingFormulaRecords", [](S& s) { s.loadingFormulaRecords(); }, 17461, u"Loading Formula Records", 11, 22,
            true, Others::Nothing},
        {"loadingMemoFieldValues", [](S& s) { s.loadingMemoFieldValues(); }, 17462, u"Loading Memo Field Values",
            11, 22, true, Others::Nothing},
        {"loadingIndex", [](S& s) { s.loadingIndex(); }, 17463, u"Loading Index", 11, 22, true, Others::Nothing},
        {"savingDataRecords", [](S& s) { s.savingDataRecords(); }, 17465, u"Saving Data Records", 11, 22, true,
            Others::Nothing},
        {"savingFormulaRecords", [](S& s) { s.savingFormulaRecords(); }, 17466, u"Saving Formula Records", 11, 22,
            true, Others::Nothing},
        {"savingMemoValues", [](S& s) { s.savingMemoValues(); }, 17467, u"Saving Memo Values", 11, 22, true,
            Others::Nothing},
        {"savingIndex", [](S& s) { s.savingIndex(); }, 17468, u"Saving Index", 11, 22, true, Others::Nothing},
        {"compressingSummaries", [](S& s) { s.compressingSummaries(); }, 17483, u"Compressing Summaries", 11, 22,
            true, Others::Nothing},
        {"loadingSummaries", [](S& s) { s.loadingSummaries(); }, 17484, u"Loading Summaries", 11, 22, true,
            Others::Nothing},
        {"savingSummaries", [](S& s) { s.savingSummaries(); }, 17485, u"Saving Summaries", 11, 22, true,
            Others::Nothing},
        {"determiningTotalPageCount", [](S& s) { s.determiningTotalPageCount(); }, 17481,
            u"Determining Total Page Count", 11, 22, true, Others::Nothing},
        {"generatingGroupTree", [](S& s) { s.generatingGroupTree(); }, 17489, u"Generating Group Tree", 11, 22, true,
            Others::Nothing},
        {"searchingReport", [](S& s) { s.searchingReport(); }, 17491, u"Searching Report", 11, 22, true,
            Others::Nothing},
        {"readingOlapGridCells", [](S& s) { s.readingOlapGridCells(3, 4); }, 18028,
            u"Reading OLAP grid cells: 75%", 3, 4, true, Others::Nothing},
        {"accessingDatabase", [](S& s) { s.accessingDatabase(); }, 17291, u"Accessing Database", 11, 22, true,
            Others::Nothing},
        {"statusEnd", [](S& s) { s.statusEnd(); }, 0, StartMessage, 11, 22, false, Others::Nothing},
    };
}

// The texts of the strings the sinks load without inserts, and the parts
// of those with inserts, as the string table must hold them.
const std::vector<std::pair<uint32_t, std::u16string>> StringTexts = {
    {16905, u"Formatting Page %1l"}, {16906, u"Generating Page %1l"}, {16907, u" %1l of %2l"},
    {16908, u"Recalculating Summaries"}, {16914, u"Recalculating Formulas"}, {16915, u"Sorting Records "},
    {16920, u"%1l to %2l"}, {16922, u"Reading Records"}, {16972, u"Printing Page %1l"}, {16973, u"Copy:  %1l"},
    {16983, u"Building Cross-Tab Grid"}, {16984, u"Filling Cross-Tab Grid"},
    {16985, u"Calculating Cross-Tab Summaries"}, {16986, u"Saving data for subreports: %1d of %2d"},
    {17160, u" of "}, {17291, u"Accessing Database"}, {17459, u"Converting Records"},
    {17460, u"Loading Saved Records"}, {17461, u"Loading Formula Records"}, {17462, u"Loading Memo Field Values"},
    {17463, u"Loading Index"}, {17465, u"Saving Data Records"}, {17466, u"Saving Formula Records"},
    {17467, u"Saving Memo Values"}, {17468, u"Saving Index"}, {17479, u"Adjusting Cross-Tab Grid"},
    {17481, u"Determining Total Page Count"}, {17483, u"Compressing Summaries"}, {17484, u"Loading Summaries"},
    {17485, u"Saving Summaries"}, {17486, u"Reading Saved Records"}, {17487, u"Loading Old Saved Records"},
    {17488, u"Calculating Advanced Chart"}, {17489, u"Generating Group Tree"}, {17491, u"Searching Report"},
    {18028, u"Reading OLAP grid cells: %1l%%"},
};

std::u16string textOf(const CString& text)
{
    // Built from the character pointer, so the copy ends at the first null; the result compares
    // directly with u"" literals.
    return std::u16string(text.GetString());
}

// Records what the sinks write to the status bar and the dialogs.
struct RecordingTargets : DSStatusBarTarget, DSPrintProgressTarget, DSExportProgressTarget {
    // One object serves all three interfaces, with a separate list for each kind of write. Every
    // write appends, so a repeated or unwanted one shows up in the list's size.
    void setPaneText(int32_t pane, const CString& text) override { bar.emplace_back(pane, textOf(text)); }
    void setStatusText(const CString& text) override { print.push_back(textOf(text)); }
    void setStatusText2(const CString& text) override { copies.push_back(textOf(text)); }
    void setFieldText(Field field, const CString& text) override { exported.emplace_back(field, textOf(text)); }

    std::vector<std::pair<int32_t, std::u16string>> bar;
    std::vector<std::u16string> print;
    std::vector<std::u16string> copies;
    std::vector<std::pair<Field, std::u16string>> exported;
};

TEST_F(StatusSinkTest, TheTableHoldsOneRowPerOperationAndItsStrings)
{
    const std::vector<OperationRow> rows = operationRows();
    // Fails when a row is added or dropped, so the table and this count have to change together.
    ASSERT_EQ(rows.size(), 36U);
    for (const auto& [id, text] : StringTexts) {
        CString loaded;
        ASSERT_TRUE(loaded.LoadString(id)) << id;
        EXPECT_EQ(textOf(loaded), text) << id;
    }
    // A row's plain message is its string's text.
    for (const OperationRow& row : rows) {
        // Skips rows without a string and the percentage row, whose text has an insert and an
        // escaped percent sign.
        if (row.stringId == 0 || row.message.find(u'%') != std::u16string::npos)
            continue;
        CString loaded;
        ASSERT_TRUE(loaded.LoadString(row.stringId)) << row.operation;
        // A digit means that inserts were filled in, such as "Generating Page 7" from "Generating
        // Page %1l", so those rows only have to load.
        if (row.message.find_first_of(u"0123456789") == std::u16string::npos) {
            EXPECT_EQ(textOf(loaded), row.message) << row.operation;
        }
    }
}

TEST_F(StatusSinkTest, TheSyncSinkFollowsTheTableRowByRow)
{
    reporttest::TestReport report;
    for (const OperationRow& row : operationRows()) {
        SCOPED_TRACE(row.operation);
        // A new sink for each row, so no row sees what the one before it left behind.
        Held<DSSyncStatusSink> sink(report.document);
        // Sets the starting message, 11 and 22. It yields once itself, which is why the count is
        // read after it.
        sink->readingRecords(11, 22, 0, 0);
        const uint32_t yieldsBefore = sink->getYieldCount();
        // Through the base, as the engine's code calls it.
        CSStatusSink& base = *sink;
        row.call(base);
        EXPECT_EQ(textOf(sink->getMessage()), row.message);
        EXPECT_EQ(sink->getProgress(), row.progress);
        EXPECT_EQ(sink->getMaximum(), row.maximum);
        // Compares the difference, so the yield of the setup call does not count.
        EXPECT_EQ(sink->getYieldCount() - yieldsBefore, row.yields ? 1U : 0U);
    }
}

TEST_F(StatusSinkTest, TheOtherSinksActOnlyWhereTheTableSays)
{
    for (const OperationRow& row : operationRows()) {
        SCOPED_TRACE(row.operation);
        RecordingTargets targets;
        // Both flags are off, so the bar shows the bare message and can be compared with the row's
        // text.
        Held<DSStatusBarStatusSink> bar(false, false);
        bar->attachStatusBar(&targets, u"", u"");
        Held<DSPrintProgressStatusSink> print(&targets);
        Held<DSExportProgressStatusSink> exported(&targets);
        row.call(*bar);
        row.call(*print);
        row.call(*exported);
        // The base and DSStatusSink ignore everything.
        Held<DSStatusSink> plain;
        // Has no target to check; the call only has to be accepted.
        row.call(*plain);

        if (row.others == Others::PageMessage) {
            // Exactly one write, so a sink that reported the same page twice would fail.
            ASSERT_EQ(targets.bar.size(), 1U);
            EXPECT_EQ(targets.bar[0], std::make_pair(0, row.message));
            ASSERT_EQ(targets.print.size(), 1U);
            EXPECT_EQ(targets.print[0], row.message);
        } else {
            EXPECT_TRUE(targets.bar.empty());
            EXPECT_TRUE(targets.print.empty());
        }
        using Field = DSExportProgressTarget::Field;
        // Stays empty for the other rows, so the comparison also proves that the export sink wrote
        // nothing for them. For readingRecords(3, 9) it shows the 3 and not the 9.
        std::vector<std::pair<Field, std::u16string>> expected;
        if (row.others == Others::ExportCurrent)
            expected.emplace_back(Field::Current, u"3");
        else if (row.others == Others::ExportTotal)
            expected.emplace_back(Field::Total, u"40");
        else if (row.others == Others::ExportPercent)
            expected.emplace_back(Field::Percent, u"62"); // (4 + 1) * 100 / 8
        EXPECT_EQ(targets.exported, expected);
    }
}

struct ProgressCase {
    // With a scale of 0 the raw numbers are shown; otherwise current * scale / total, out of
    // scale.
    uint32_t current, total, scale;
    uint32_t progress, maximum;
};

TEST_F(StatusSinkTest, ReportProgressArithmetic)
{
    // In the last case the product is 4,000,000,000,000, which does not fit in 32 bits; a wrapped
    // product would give at most 1 instead of 1000.
    const ProgressCase cases[] = {
        {150, 100, 0, 150, 165}, // past the end: a tenth more room
        {30, 120, 100, 25, 100}, // scaled, truncated
        {119, 120, 100, 99, 100},
        {120, 120, 100, 100, 100}, // never above the scale
        {0, 0, 100, 0, 100},       // nothing of nothing scaled
        {5, 2, 0, 5, 5},           // past the end, less than ten
        {25, 0, 100, 25, 27},      // past an end of 0, scale or not
        {7, 9, 0, 7, 9},           // plain
        {4000000000U, 4000000000U, 1000, 1000, 1000},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.total << " scale " << c.scale);
        // The arithmetic needs no document, so none is bound.
        Held<DSSyncStatusSink> sink(nullptr);
        sink->reportProgress(c.current, c.total, c.scale, 0);
        EXPECT_EQ(sink->getProgress(), c.progress);
        EXPECT_EQ(sink->getMaximum(), c.maximum);
    }
}

TEST_F(StatusSinkTest, ReportProgressWithNothingToShowChangesNothing)
{
    Held<DSSyncStatusSink> sink(nullptr);
    sink->readingRecords(3, 4, 0, 1);
    // With neither a total nor a scale the whole call is ignored: even the text passed along is
    // not shown.
    sink->reportProgress(9, 0, 0, StatusText::SavingIndex);
    EXPECT_EQ(textOf(sink->getMessage()), u"Reading Saved Records");
    EXPECT_EQ(sink->getProgress(), 3U);
    EXPECT_EQ(sink->getMaximum(), 4U);
    // This one yield comes from readingRecords; the ignored call adds none.
    EXPECT_EQ(sink->getYieldCount(), 1U);

    // The same kind of call with a total of 2 does take the text, and yields. The trailing space
    // belongs to the string.
    sink->reportProgress(1, 2, 0, StatusText::SortingRecords);
    EXPECT_EQ(textOf(sink->getMessage()), u"Sorting Records ");
    EXPECT_EQ(sink->getYieldCount(), 2U);
}

TEST_F(StatusSinkTest, EdgesOfTheSyncSinkOperations)
{
    Held<DSSyncStatusSink> sink(nullptr);
    EXPECT_EQ(sink->getIdle(), 1);
    // The fourth argument picks the saved records text. The third wins over it: the table's call
    // with 1 and 1 gives "Converting Records".
    sink->readingRecords(1, 2, 0, 1);
    EXPECT_EQ(textOf(sink->getMessage()), u"Reading Saved Records");
    sink->readingRecords(1, 2, 0, 0);
    EXPECT_EQ(textOf(sink->getMessage()), u"Reading Records");

    // Progress ends at 2, below the maximum of 3, while the text still shows the 5 that was
    // passed.
    sink->savingSubreportData(5, 3);
    EXPECT_EQ(sink->getProgress(), 2U);
    EXPECT_EQ(sink->getMaximum(), 3U);
    EXPECT_EQ(textOf(sink->getMessage()), u"Saving data for subreports: 5 of 3");

    // More cells done than there are: nothing changes, but the host still
    // gets its turn.
    const uint32_t yields = sink->getYieldCount();
    sink->readingOlapGridCells(7, 5);
    EXPECT_EQ(sink->getProgress(), 2U);
    EXPECT_EQ(sink->getMaximum(), 3U);
    EXPECT_EQ(textOf(sink->getMessage()), u"Saving data for subreports: 5 of 3");
    EXPECT_EQ(sink->getYieldCount(), yields + 1);

    // No cells at all reads as 0%, without a division by zero.
    sink->readingOlapGridCells(0, 0);
    EXPECT_EQ(textOf(sink->getMessage()), u"Reading OLAP grid cells: 0%");
    sink->readingOlapGridCells(5, 5);
    EXPECT_EQ(textOf(sink->getMessage()), u"Reading OLAP grid cells: 100%");

    // A total of 0 is ignored, so the 5 of 5 from the grid call stays.
    sink->setProgress(9, 0);
    EXPECT_EQ(sink->getProgress(), 5U);
    EXPECT_EQ(sink->getMaximum(), 5U);

    // The count is formatted as a signed number, so the largest uint32_t reads as -1. Unlike
    // setProgress, this call accepts a total of 0.
    sink->reportCountA(4294967295U, 0);
    EXPECT_EQ(textOf(sink->getMessage()), u"-1 of 0");
}

TEST_F(StatusSinkTest, ExportPercentage)
{
    struct PercentCase {
        uint32_t current, total;
        std::u16string shown;
    };
    // The current value counts from 0, so one is added first: 0 of 3 gives 1 * 100 / 3 = 33, and
    // 99 of 100 is already 100. 500 of 10 would give 5010 and stops at 100.
    const PercentCase cases[] = {{99, 100, u"100"}, {0, 3, u"33"}, {500, 10, u"100"}, {0, 100, u"1"}};
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << "/" << c.total);
        RecordingTargets targets;
        Held<DSExportProgressStatusSink> sink(&targets);
        sink->setProgress(c.current, c.total);
        ASSERT_EQ(targets.exported.size(), 1U);
        EXPECT_EQ(targets.exported[0].first, DSExportProgressTarget::Percent);
        EXPECT_EQ(targets.exported[0].second, c.shown);
    }

    RecordingTargets targets;
    Held<DSExportProgressStatusSink> sink(&targets);
    // A total of 0 has no percentage, so nothing is written.
    sink->setProgress(5, 0);
    EXPECT_TRUE(targets.exported.empty());
    // Without a target the calls must return without writing anywhere.
    Held<DSExportProgressStatusSink> detached;
    detached->setProgress(99, 100);
    detached->setTotal(3);
    // These three write the number as given: setPercent(7) shows 7, with no calculation.
    sink->setCurrentCount(12);
    sink->setTotalCount(40);
    sink->setPercent(7);
    using Field = DSExportProgressTarget::Field;
    const std::vector<std::pair<Field, std::u16string>> shown = {
        {Field::Current, u"12"}, {Field::Total, u"40"}, {Field::Percent, u"7"}};
    EXPECT_EQ(targets.exported, shown);
}

TEST_F(StatusSinkTest, StatusBarTextCarriesThePrefixes)
{
    struct BarCase {
        bool subreport, prefixed;
        std::u16string shown;
    };
    // The main prefix comes first, followed by two spaces; the subreport prefix follows with a
    // colon and a space. Both texts are supplied in every case, and the flags alone decide which
    // appear.
    const BarCase cases[] = {
        {false, false, u"Generating Page 3"},
        {true, false, u"Sub: Generating Page 3"},
        {false, true, u"Main  Generating Page 3"},
        {true, true, u"Main  Sub: Generating Page 3"},
    };
    for (const BarCase& c : cases) {
        RecordingTargets targets;
        Held<DSStatusBarStatusSink> sink(c.subreport, c.prefixed);
        // Before a bar is attached the message is kept but written nowhere.
        sink->generatingPage(3);
        EXPECT_TRUE(targets.bar.empty());
        // The message itself never holds the prefixes; they are added only in what is written to
        // the bar.
        EXPECT_EQ(textOf(sink->getMessage()), u"Generating Page 3");
        sink->attachStatusBar(&targets, u"Sub", u"Main");
        sink->generatingPage(3);
        // One entry, so attaching did not write the earlier message after the fact.
        ASSERT_EQ(targets.bar.size(), 1U);
        EXPECT_EQ(targets.bar[0], std::make_pair(0, c.shown));
    }
}

TEST_F(StatusSinkTest, PrintProgressShowsPagesAndCopies)
{
    RecordingTargets targets;
    Held<DSPrintProgressStatusSink> sink;
    // Without a dialog this sink does not even keep the message, unlike the status bar sink.
    sink->printingPage(2);
    EXPECT_TRUE(sink->getMessage().IsEmpty());
    sink->attachDialog(&targets);
    sink->printingPage(2);
    sink->printingCopy(3);
    sink->formattingPage(4);
    // The copy goes to the copy line, never over the page line.
    const std::vector<std::u16string> pages = {u"Printing Page 2", u"Formatting Page 4"};
    // The page printed before attaching is missing here, and the two later pages stand in call
    // order.
    EXPECT_EQ(targets.print, pages);
    EXPECT_EQ(targets.copies, std::vector<std::u16string>{u"Copy:  3"});
}

TEST_F(StatusSinkTest, TheLastReleaseDeletesAndClearsTheHolder)
{
    // Held through the base pointer, because release is given the address of that pointer to
    // clear.
    CSStatusSink* sink = new DSSyncStatusSink(nullptr);
    // A sink is not born with a reference; a holder has to add one before it releases.
    EXPECT_EQ(sink->getReferenceCount(), 0);
    sink->addRef();
    sink->addRef();
    // One of two references goes, so the sink lives on and the pointer is left as it was.
    sink->release(&sink);
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(sink->getReferenceCount(), 1);
    // The last reference goes. After this only the pointer may be looked at, since the sink has
    // been deleted.
    sink->release(&sink);
    EXPECT_EQ(sink, nullptr);
}

TEST_F(StatusSinkTest, YieldingRunsTheHostOnlyWhereTheDocumentsAllowIt)
{
    reporttest::TestReport report;
    auto* child = new RDReportDocument(report.document, 0);
    // Bound to the subreport, so both its own setting and its parent's decide whether the host
    // gets a turn.
    Held<DSSyncStatusSink> sink(child);

    sink->formattingPage(1);
    // One reported page gives the host exactly one turn.
    EXPECT_EQ(m_module.idles, 1);
    EXPECT_FALSE(sink->yieldToHost()) << "no message waits after the idle work";
    EXPECT_EQ(m_module.idles, 2);

    // A parent that allows no background work keeps the host out.
    report.document->setBackgroundWork(false);
    sink->formattingPage(2);
    // Still 2 from before: the page was reported without running the host.
    EXPECT_EQ(m_module.idles, 2);
    EXPECT_TRUE(sink->yieldToHost()) << "a sink that does not yield answers 1";
    // The reverse case: the parent allows the work again and the subreport alone forbids it.
    report.document->setBackgroundWork(true);
    child->setBackgroundWork(false);
    sink->formattingPage(3);
    EXPECT_EQ(m_module.idles, 2);

    // With no document to ask, the host is not run either.
    Held<DSSyncStatusSink> unbound(nullptr);
    unbound->formattingPage(1);
    EXPECT_EQ(m_module.idles, 2);
}

TEST_F(StatusSinkTest, ReenteringTheDocumentWhileItYieldsAnswersBusy)
{
    reporttest::TestReport report;
    auto* child = new RDReportDocument(report.document, 0);
    // The subreport's reading reports; the host tries to close the main
    // report and to refresh its data meanwhile.
    Held<DSSyncStatusSink> sink(child);
    std::vector<uint32_t> answers;
    bool sawYielding = false;
    // Runs inside the readingRecords call below, while that call is still yielding, so both
    // document calls in it are re-entrant.
    m_module.idleWork = [&] {
        // Yielding for the subreport has to mark its parent too, or closing the main report would
        // not be refused.
        sawYielding = report.document->isYieldingToHost() && child->isYieldingToHost();
        ClearCurrentError();
        report.document->OnCloseDocument();
        answers.push_back(reporttest::currentErrorCode());
        // Cleared between the two calls, so the second answer cannot be left over from the first.
        ClearCurrentError();
        child->refreshAllData();
        answers.push_back(reporttest::currentErrorCode());
    };
    sink->readingRecords(1, 10, 0, 0);
    // The last readingRecords call below yields too; with the work still set it would run again
    // and add more answers.
    m_module.idleWork = nullptr;

    EXPECT_TRUE(sawYielding);
    const std::vector<uint32_t> busy(2, RDDataInterfaceBase::BusyStatus);
    // Exactly two answers also prove that the work ran, and ran once: an empty list would fail
    // here.
    EXPECT_EQ(answers, busy);
    EXPECT_FALSE(report.document->isClosing());
    // Both marks have to be gone once the yield is over, or every later close or refresh would be
    // answered as busy.
    EXPECT_FALSE(report.document->isYieldingToHost());
    EXPECT_FALSE(child->isYieldingToHost());
    // Still whole: the sink goes on reporting on the same document.
    sink->readingRecords(2, 10, 0, 0);
    EXPECT_EQ(sink->getProgress(), 2U);
}

} // namespace
