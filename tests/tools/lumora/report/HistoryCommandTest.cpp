// `lumora history` on a copy of the orders-by-country sample: the script's
// steps, undone and redone, print the history's names and the changes the
// report reported, in order; the saved copy is formatted with the width the
// new margins leave; a bad line stops the script and writes nothing. Each
// step, then its undo and its redo, leaves the report as the step says.
#include "foundation/calendar/DayNumbers.h"
#include "foundation/document/CSDoc.h"
#include "platform/mfc/core/CString.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDSortField.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/report/HistoryStepCase.h"
#include "tools/lumora/report/HistoryScript.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The width of the letter pages `lumora pages` formats into, in twips.
constexpr int32_t LetterWidth = 12240;

// Runs the history command on a freshly written sample report, both as a separate program whose
// output and exit status are compared, and in this process through HistoryScriptRunner on an open
// document. SetUp writes the report before each test, and script() gives each script text a file
// of its own. The small functions from marginsOf to columnsOf turn one part of a document's state
// into text, which the step table compares before and after a step, its undo and its redo. Tests
// that open documents here first run the command once with an empty script, because those
// documents need the engine it installs.
class HistoryCommandTest : public ::testing::Test {
protected:
    // A fatal failure in here makes GoogleTest skip the test's body, so the tests can take the
    // report for granted.
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        // Set before the sample is written, since the report is written over the database in
        // effect at that moment.
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }

    // The counter keeps the names apart (script0.txt, script1.txt), so an earlier script is still
    // there when a later one is made. Binary mode passes the line ends on unchanged, and the
    // unnamed stream closes at the end of its statement, so the file is complete before its path
    // is returned.
    fs::path script(const std::string& text)
    {
        const fs::path file = m_folder.path() / ("script" + std::to_string(m_scripts++) + ".txt");
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    // Must stay below m_folder: members are initialised in the order of their declaration, and
    // this one uses the folder's path.
    const fs::path m_report = m_folder.path() / "orders-by-country.rpt";
    int m_scripts = 0;
};

TEST_F(HistoryCommandTest, MarginsUndoneAndRedonePrintTheNamesAndHintsAndTheCopyHasTheirWidth)
{
    const std::optional<std::string> original = contentsOf(m_report);
    ASSERT_TRUE(original);
    const fs::path saved = m_folder.path() / "edited.rpt";
    // The comment and the blank line are not counted as steps: the output below numbers the
    // margins 1, the undo 2 and the redo 3.
    const fs::path steps = script("# the margins, taken back and given again\n"
                                  "margins 1440 720 1080 720\n\nundo\nredo\n");
    const ProgramRun run = RunLumoraOutputOnly(
        "history " + Quoted(m_report.string()) + " --script " + Quoted(steps.string()) + " --save "
        + Quoted(saved.string()));
    ASSERT_EQ(run.status, 0) << run.output;
    // A dash stands for no name: after the edit there is nothing to redo, and after its undo
    // nothing to undo. The hint is the same in all three steps, because undo and redo change the
    // report just as the edit does.
    EXPECT_EQ(run.output,
        "step 1: margins 1440 720 1080 720\n"
        "  hint 1035 CSChangeData\n"
        "  undo: Set Page Margins\n"
        "  redo: -\n"
        "step 2: undo\n"
        "  hint 1035 CSChangeData\n"
        "  undo: -\n"
        "  redo: Set Page Margins\n"
        "step 3: redo\n"
        "  hint 1035 CSChangeData\n"
        "  undo: Set Page Margins\n"
        "  redo: -\n"
        "saved "
            + saved.string() + "\n");
    EXPECT_EQ(contentsOf(m_report), original) << "the input is never written";

    const ProgramRun pages = RunLumoraOutputOnly("pages " + Quoted(saved.string()) + " --page 1");
    ASSERT_EQ(pages.status, 0) << pages.output;
    // 12240 - 1440 - 1080 gives " width 9720 ". The spaces on both sides keep a longer number such
    // as 19720 from matching.
    const std::string width = " width " + std::to_string(LetterWidth - 1440 - 1080) + " ";
    int sections = 0;
    for (const std::string& line : linesOf(pages.output)) {
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a test for a prefix.
        if (line.rfind("section ", 0) != 0)
            continue;
        ++sections;
        EXPECT_NE(line.find(width), std::string::npos) << line;
    }
    // Without a count the loop would also pass on output that has no section lines at all.
    EXPECT_GT(sections, 3) << pages.output;
}

TEST_F(HistoryCommandTest, ABadLineStopsTheScriptAndNothingIsWritten)
{
    // One path serves all the cases: no case may create it, so its absence is still a valid check
    // in the next one.
    const fs::path saved = m_folder.path() / "edited.rpt";
    struct Case {
        const char* script;
        // What the standard error says after "lumora: history: ".
        std::string error;
        // The steps printed before the bad line.
        int stepsDone;
    };
    // Wrong values are refused like wrong words: 2026-02-30 and 24:00 have the right shape but
    // name no day and no time. Where the bad line is the second, one step has already been
    // printed, hence the 1 at the end of those cases.
    const Case cases[] = {
        {"margins 720 720 720 720\nfrobnicate 1\n", "line 2: unknown step 'frobnicate' (14596)", 1},
        {"margins 720 720 720\n", "line 1: margins takes LEFT TOP RIGHT BOTTOM, whole twips from 0 to 31680 (14596)",
            0},
        {"margins 720 -1 720 720\n",
            "line 1: margins takes LEFT TOP RIGHT BOTTOM, whole twips from 0 to 31680 (14596)", 0},
        {"print-date 2026-02-30\n", "line 1: print-date takes YYYY-MM-DD [HH:MM[:SS]] or none (14596)", 0},
        {"print-date 2026-12-31 24:00\n", "line 1: print-date takes YYYY-MM-DD [HH:MM[:SS]] or none (14596)", 0},
        {"sort * {orders.order_date}\n",
            "line 1: sort takes + (ascending) or - (descending) and a field such as {table.field} (14596)", 0},
        {"sort + {@Missing}\n", "line 1: the report has no field {@Missing} (14596)", 0},
        {"report-kind 3\n", "line 1: report-kind takes 0 (columnar), 1 (mailing label) or 2 (multi-column) (14596)",
            0},
        {"columns 0 1440 0 0\n", "line 1: columns takes WIDTH HEIGHT HGAP VGAP in twips (a width and height from 1 "
                                 "to 31680) and across or down (14596)",
            0},
        {"report-kind 1\nstyle fancy\n", "line 2: style takes one of standard, leading-break, trailing-break, table, "
                                         "drop-table, executive-leading-break, executive-trailing-break, shading, "
                                         "red-blue-border, maroon-teal-box (14596)",
            1},
        {"undo now\n", "line 1: undo takes no words (14596)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const fs::path steps = script(c.script);
        // The shell takes redirections from left to right: standard error first goes where
        // standard output is being captured, then standard output is thrown away. In the other
        // order both would be lost.
        const ProgramRun run = RunLumoraSendingErrors("history " + Quoted(m_report.string()) + " --script "
                + Quoted(steps.string()) + " --save " + Quoted(saved.string()) + " 2>&1 >/dev/null",
            "");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "lumora: history: " + c.error + "\n");
        EXPECT_FALSE(fs::exists(saved));
        // A second run, without a copy to save, shows how far the script got: the steps before the
        // bad line are still printed.
        const ProgramRun printed = RunLumoraOutputOnly(
            "history " + Quoted(m_report.string()) + " --script " + Quoted(steps.string()));
        int done = 0;
        for (const std::string& line : linesOf(printed.output))
            done += line.rfind("step ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(done, c.stepsDone) << printed.output;
    }
}

TEST_F(HistoryCommandTest, TheEditedCopyIsNeverTheInputOrTheScript)
{
    const std::optional<std::string> original = contentsOf(m_report);
    const fs::path steps = script("margins 720 720 720 720\n");
    const std::optional<std::string> scriptText = contentsOf(steps);
    // The third path is the input again, spelled with a "." folder in the middle, so comparing the
    // paths as plain text would not catch it.
    for (const fs::path& out : {m_report, steps, m_folder.path() / "." / m_report.filename()}) {
        SCOPED_TRACE(out.string());
        const ProgramRun run = RunLumora("history " + Quoted(m_report.string()) + " --script "
            + Quoted(steps.string()) + " --save " + Quoted(out.string()));
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find("nothing was written"), std::string::npos) << run.output;
    }
    // Compared once after the loop, which covers all three refusals.
    EXPECT_EQ(contentsOf(m_report), original);
    EXPECT_EQ(contentsOf(steps), scriptText);
}

TEST_F(HistoryCommandTest, TheEditedCopyIsNeverTheDatabaseTheReportReads)
{
    // A report of its own over a copy of the database, which the refusal
    // must leave whole.
    const fs::path database = m_folder.path() / "sample.sqlite";
    fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
    // The path is switched only while this report is written, so that the report names the copy
    // and not the shared sample database.
    SetSampleDatabasePath(database.string());
    const fs::path report = m_folder.path() / "own-database.rpt";
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    const uint32_t written = WriteSampleReport(*sample, CString::FromUtf8(report.string()));
    // Set back before the status is asserted, because a failed ASSERT returns at once and would
    // leave the path pointing into this test's temporary folder.
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    ASSERT_EQ(written, 0u);
    const std::optional<std::string> data = contentsOf(database);
    const fs::path steps = script("margins 720 720 720 720\n");
    const ProgramRun run = RunLumora("history " + Quoted(report.string()) + " --script " + Quoted(steps.string())
        + " --save " + Quoted(database.string()));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the database the report reads"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("step 1"), std::string::npos) << "refused before any step ran";
    EXPECT_EQ(contentsOf(database), data);
}

// The report's state that a step changes, as text.
// The margins in effect: the printer's where none are stored, as undo
// stores them.
std::string marginsOf(RDReportDocument& document)
{
    std::array<int32_t, 4> m{};
    (void)document.getReportDefinition()->getPageMargins(m);
    // The array's order is left, right, top, bottom, unlike the script's left, top, right, bottom:
    // "margins 1440 720 1080 360" reads back as "1440 1080 720 360".
    return std::to_string(m[0]) + " " + std::to_string(m[1]) + " " + std::to_string(m[2]) + " "
        + std::to_string(m[3]);
}

std::string printDateOf(RDReportDocument& document)
{
    // Without a fixed print date this gives "-1 -1 0"; with one, the day number, the seconds since
    // midnight and 1.
    return std::to_string(document.getPrintDate()) + " " + std::to_string(document.getPrintTime()) + " "
        + std::to_string(document.isPrintDateFixed());
}

std::string recordSortOf(RDReportDocument& document)
{
    const RDReportDefinition& definition = *document.getReportDefinition();
    std::string text;
    for (int32_t i = 0; i < definition.getNRecordSortFields(); ++i) {
        const RDSortField* sort = definition.getRecordSortField(i);
        // A direction other than 0 is descending and prints "-". Each field ends in a space, which
        // the expected texts must have too; a report without sort fields gives an empty text.
        text += CString(sort->getField()->getFormulaName()).ToUtf8() + (sort->getDirection() ? "-" : "+") + " ";
    }
    return text;
}

std::string reportKindOf(RDReportDocument& document)
{
    return std::to_string(document.getReportDefinition()->getReportKind());
}

std::string columnsOf(RDReportDocument& document)
{
    const RDMultiColumnInfo& c = document.getReportDefinition()->getMultiColumnInfo();
    // The last number is the printing direction, 0 for "across".
    return std::to_string(c.detailWidth) + " " + std::to_string(c.detailHeight) + " " + std::to_string(c.horizontalGap)
        + " " + std::to_string(c.verticalGap) + " " + std::to_string(c.printingDirection);
}

TEST_F(HistoryCommandTest, EachStepThenItsUndoAndRedoLeaveTheReportAsTheStepSays)
{
    // The host's engine, installed as the program installs it.
    ReleaseHostEngine();
    // An empty script runs no step; the command is run only for the engine it leaves installed in
    // this process.
    const CommandLineRun installed
        = RunCommandLineCaptured({"lumora", "history", m_report.string(), "--script", script("").string()});
    ASSERT_EQ(installed.status, 0) << installed.errors;
    const int32_t newYear = DateToDayNumber(2026, 12, 31);
    // Each expected text must differ from what the report holds before the step, or the helper
    // stops the case. 10:30:15 is 10 * 3600 + 30 * 60 + 15 = 37815 seconds. Sorting again on a
    // field already in the list moves it to the end with its new direction. The second margins
    // case has margins stored already, so its undo must bring back those and not the printer's.
    const HistoryStepCase cases[] = {
        {"margins", {}, "margins 1440 720 1080 360", marginsOf, "1440 1080 720 360"},
        {"margins after margins", {"margins 100 200 300 400"}, "margins 0 0 0 0", marginsOf, "0 0 0 0"},
        {"print date and time", {}, "print-date 2026-12-31 10:30:15", printDateOf,
            std::to_string(newYear) + " 37815 1"},
        {"print date of first use", {"print-date 2026-12-31"}, "print-date none", printDateOf, "-1 -1 0"},
        {"sort ascending", {}, "sort + {orders.order_date}", recordSortOf, "orders.order_date+ "},
        {"sort descending after another", {"sort + {orders.order_date}"}, "sort - {customers.company}", recordSortOf,
            "orders.order_date+ customers.company- "},
        {"sort again turns the direction", {"sort + {orders.order_date}", "sort + {customers.company}"},
            "sort - {orders.order_date}", recordSortOf, "customers.company+ orders.order_date- "},
        {"report kind", {}, "report-kind 2", reportKindOf, "2"},
        {"columns", {}, "columns 3000 1440 200 100 across", columnsOf, "3000 1440 200 100 0"},
    };
    for (const HistoryStepCase& c : cases)
        ExpectHistoryStepUndoesAndRedoes(m_report, c);
}

// Answers every box with one button and counts them.
class AnsweringSink : public IHostMessageSink {
public:
    // m_previous is declared last, so the sink is installed only when its answer and its count are
    // ready.
    explicit AnsweringSink(int answer) : m_answer(answer), m_previous(SetHostMessageSink(this)) {}
    // Puts back the sink that was there before, so sinks that overlap must end in the reverse
    // order of their making.
    ~AnsweringSink() override { SetHostMessageSink(m_previous); }
    int showMessageBox(const MessageBoxRequest&) override
    {
        ++asked;
        return m_answer;
    }
    int asked = 0;

private:
    int m_answer;
    IHostMessageSink* m_previous;
};

TEST_F(HistoryCommandTest, AStyleIsAskedForOnceAndAppliedOnlyWhenTheUserAgrees)
{
    ReleaseHostEngine();
    const CommandLineRun installed
        = RunCommandLineCaptured({"lumora", "history", m_report.string(), "--script", script("").string()});
    ASSERT_EQ(installed.status, 0) << installed.errors;
    struct Case {
        int answer;
        bool declined;
        int32_t style;
        std::string undoName;
    };
    // Agreeing gives style 3 and leaves no name to undo, although a step ran before it. Refusing
    // keeps style 0 and the name "Command".
    for (const Case& c : {Case{IDYES, false, 3, ""}, Case{IDNO, true, 0, "Command"}}) {
        SCOPED_TRACE(c.answer);
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(document->openDocument(CString::FromUtf8(m_report.string()), CSDoc::OpenReadOnlyDenyWrite, FALSE),
            0u);
        const int32_t style = document->getReportDefinition()->getReportStyle();
        // The refused case expects 0 at the end, which means "unchanged" only if the report starts
        // there.
        ASSERT_EQ(style, 0);
        HistoryScriptRunner runner(*document);
        HistoryStepOutcome outcome;
        std::string problem;
        // Gives the history an entry before the style is asked for; without it the undo name could
        // not tell the two answers apart.
        ASSERT_EQ(runner.runLine("report-kind 0", outcome, problem), 0u) << problem;
        // Made after the first step, so the count covers the boxes of the style step alone.
        AnsweringSink sink(c.answer);
        ASSERT_EQ(runner.runLine("style table", outcome, problem), 0u) << problem;
        EXPECT_EQ(sink.asked, 1);
        EXPECT_EQ(outcome.declined, c.declined);
        EXPECT_EQ(document->getReportDefinition()->getReportStyle(), c.style);
        EXPECT_EQ(outcome.undoName, c.undoName);
        // Done while the document still exists; it is declared first and therefore destroyed last.
        runner.detach();
    }
}

} // namespace
