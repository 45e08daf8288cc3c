// The lines of --progress on a clock the test sets: in a file a status is a
// line when it changes and its counts a line at most once an interval, the
// last count of a status always following it; on a terminal one line drawn
// again in place and ended when the progress finishes. The export's dialog
// and the first pass's status sink write through them.
#include "tools/lumora/data/ReadingProgress.h"
#include "tools/lumora/host/ProgressLines.h"
#include "tools/lumora/pages/ExportProgressPrinter.h"

#include "data/sources/source/DSDataSource.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a stream in memory was given.
class MemoryOutput {
public:
    // The members' addresses go to the stream, which stores the buffer and its length there as it
    // is flushed or closed. A failed open leaves m_file null.
    MemoryOutput() : m_file(open_memstream(&m_buffer, &m_size)) {}
    ~MemoryOutput()
    {
        // The close comes before the free, because closing flushes and may still move the buffer.
        // If the open failed, m_buffer is null and the free does nothing.
        if (m_file)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    // A copy would close the same stream and free the same buffer again, and the stream would go
    // on writing to the first object's members.
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;
    std::FILE* file() const { return m_file; }
    std::string text()
    {
        // The buffer and its size are only up to date after a flush, and only until the next
        // write, so every call flushes again and returns a copy.
        std::fflush(m_file);
        return std::string(m_buffer, m_size);
    }

private:
    char* m_buffer = nullptr;
    size_t m_size = 0;
    // Declared after the buffer and the size, so that their initialisers have run before
    // open_memstream is given their addresses.
    std::FILE* m_file;
};

// One thing told to the lines, at a time of the test's clock.
struct Step {
    enum Kind { Status, Count, ShowHeld, Finish } kind;
    // The clock's value while the step is told. It may be smaller than the step before it, as in
    // the case of the clock's wrap.
    uint32_t at;
    // Steps that carry no text, ShowHeld and Finish, leave this out.
    const char* text = "";
};

// A terminal's drawing of `text`.
std::string drawn(const std::string& text)
{
    // The carriage return goes back to the start of the line and the escape sequence erases from
    // the cursor to its end, so a short text such as "Exporting Records" leaves nothing of a
    // longer one drawn before it.
    return "\r" + text + "\x1b[K";
}

struct ProgressCase {
    const char* name;
    uint32_t interval;
    std::vector<Step> steps;
    // What the steps write to a file. A count stands alone on its line, since its status has a
    // line above it.
    std::string file;
    // What the same steps draw on a terminal. A count repeats its status in front, since there is
    // only the one line. A held count that a new status would replace at once is not drawn, so
    // "records read 5" in the first case is in the file's text only.
    std::string terminal;
};

// In the first case the count at 0 is shown, those at 400 and 999 are held, and the one at 1000 is
// due. The count at 1500 is held until the status at 1600 pushes it out, and the one at 1700 is
// shown at once, because a new status starts the interval afresh. Across the wrap, 0xFFFFFF00 to
// 0x100 is 512 and still too soon, while 0x2E8 is exactly 1000 later and due, which holds only
// with unsigned 32-bit subtraction.
const ProgressCase ProgressCases[] = {
    {"counts within the interval are held, the last shown before the next status and at the end", 1000,
        {{Step::Status, 0, "Reading Records"}, {Step::Count, 0, "records read 1"}, {Step::Count, 400, "records read 2"},
            {Step::Count, 999, "records read 3"}, {Step::Count, 1000, "records read 4"},
            {Step::Count, 1500, "records read 5"}, {Step::Status, 1600, "Exporting Records"},
            {Step::Count, 1700, "records 1 of 5, 20 % complete"}, {Step::Finish, 1800}},
        "Reading Records\nrecords read 1\nrecords read 4\nrecords read 5\nExporting Records\n"
        "records 1 of 5, 20 % complete\n",
        drawn("Reading Records") + drawn("Reading Records: records read 1") + drawn("Reading Records: records read 4")
            + drawn("Exporting Records") + drawn("Exporting Records: records 1 of 5, 20 % complete") + "\n"},
    {"a count a second apart is a line each", 1000,
        {{Step::Status, 0, "S"}, {Step::Count, 10, "a"}, {Step::Count, 1010, "b"}, {Step::Count, 2010, "c"},
            {Step::Finish, 2020}},
        "S\na\nb\nc\n", drawn("S") + drawn("S: a") + drawn("S: b") + drawn("S: c") + "\n"},
    {"a count the same as the one shown is not shown again, nor held", 1000,
        {{Step::Status, 0, "S"}, {Step::Count, 0, "a"}, {Step::Count, 10, "a"}, {Step::Count, 20, "b"},
            {Step::Count, 30, "a"}, {Step::Finish, 40}},
        "S\na\n", drawn("S") + drawn("S: a") + "\n"},
    {"the status shown already is not shown again", 1000,
        {{Step::Status, 0, "S"}, {Step::Status, 10, "S"}, {Step::Count, 20, "a"}, {Step::Status, 30, "S"},
            {Step::Finish, 40}},
        "S\na\n", drawn("S") + drawn("S: a") + "\n"},
    {"an interval of 0 shows every count", 0,
        {{Step::Status, 0, "S"}, {Step::Count, 0, "a"}, {Step::Count, 0, "b"}, {Step::Count, 0, "c"},
            {Step::Finish, 0}},
        "S\na\nb\nc\n", drawn("S") + drawn("S: a") + drawn("S: b") + drawn("S: c") + "\n"},
    {"the interval holds across the clock's wrap", 1000,
        {{Step::Status, 0xFFFFFF00, "S"}, {Step::Count, 0xFFFFFF00, "a"}, {Step::Count, 0x100, "b"},
            {Step::Count, 0x2E8, "c"}, {Step::Finish, 0x2E9}},
        "S\na\nc\n", drawn("S") + drawn("S: a") + drawn("S: c") + "\n"},
    {"counts without a status", 1000, {{Step::Count, 0, "a"}, {Step::Count, 1, "b"}, {Step::Finish, 2}}, "a\nb\n",
        drawn("a") + drawn("b") + "\n"},
    {"a count held back is shown when its work is done", 1000,
        {{Step::Status, 0, "S"}, {Step::Count, 0, "a"}, {Step::Count, 10, "b"}, {Step::ShowHeld, 20},
            {Step::ShowHeld, 25}, {Step::Count, 30, "c"}, {Step::Finish, 40}},
        "S\na\nb\nc\n", drawn("S") + drawn("S: a") + drawn("S: b") + drawn("S: c") + "\n"},
    {"nothing told, nothing written", 1000, {{Step::Finish, 0}, {Step::Finish, 1}}, "", ""},
    {"after a finish the lines go on on a line of their own", 1000,
        {{Step::Status, 0, "S"}, {Step::Count, 0, "a"}, {Step::Finish, 1}, {Step::Finish, 2},
            {Step::Count, 5000, "b"}, {Step::Finish, 5001}},
        "S\na\nb\n", drawn("S") + drawn("S: a") + "\n" + drawn("S: b") + "\n"},
};

TEST(ProgressLinesTest, AFileGetsALineAtMostOnceAnIntervalATerminalOneLineDrawnAgain)
{
    for (const ProgressCase& each : ProgressCases) {
        for (const bool terminal : {false, true}) {
            SCOPED_TRACE(std::string(each.name) + (terminal ? ", on a terminal" : ", in a file"));
            MemoryOutput output;
            ASSERT_NE(output.file(), nullptr);
            uint32_t now = 0;
            {
                // The form is passed in rather than found from the stream, so a stream in memory
                // can stand for a terminal. The clock reads `now` by reference, which is why `now`
                // is declared outside this block.
                ProgressLines lines(output.file(), terminal, each.interval, [&now] { return now; });
                for (const Step& step : each.steps) {
                    // The clock is moved before the step is told, since the lines read it during
                    // the call.
                    now = step.at;
                    if (step.kind == Step::Status)
                        lines.status(step.text);
                    else if (step.kind == Step::Count)
                        lines.count(step.text);
                    else if (step.kind == Step::ShowHeld)
                        lines.showHeldCount();
                    else
                        lines.finish();
                }
                // Every case ends with a Finish, so the text must be complete while the lines
                // still exist.
                EXPECT_EQ(output.text(), terminal ? each.terminal : each.file);
            }
            // The same text again once the lines are destroyed: after a finish the destructor must
            // not end the line a second time.
            EXPECT_EQ(output.text(), terminal ? each.terminal : each.file) << "nothing left to write when it goes";
        }
    }
}

TEST(ProgressLinesTest, TheTerminalsLineIsEndedWhenTheLinesGo)
{
    MemoryOutput output;
    {
        // The clock stands still at 0, so "b" comes within the interval of "a" and is held. No
        // finish is told, which leaves the destructor to draw "b" and end the line.
        ProgressLines lines(output.file(), true, 1000, [] { return 0u; });
        lines.status("S");
        lines.count("a");
        lines.count("b");
    }
    EXPECT_EQ(output.text(), drawn("S") + drawn("S: a") + drawn("S: b") + "\n");
}

// A pseudo-terminal's far end, for the form the lines take on one.
class PseudoTerminalEnds {
public:
    PseudoTerminalEnds() { m_opened = openpty(&m_controller, &m_terminal, nullptr, nullptr, nullptr) == 0; }
    ~PseudoTerminalEnds()
    {
        // Once fdopen has succeeded the stream owns the terminal's descriptor and fclose closes
        // it. Closing the descriptor as well would close it twice, so it is closed directly only
        // when no stream was made.
        if (m_file)
            std::fclose(m_file);
        else if (m_opened)
            close(m_terminal);
        if (m_opened)
            close(m_controller);
    }
    PseudoTerminalEnds(const PseudoTerminalEnds&) = delete;
    PseudoTerminalEnds& operator=(const PseudoTerminalEnds&) = delete;
    std::FILE* terminal()
    {
        // The stream is made on the first call and kept, so later calls return the same one. The
        // result is null if either openpty or fdopen failed.
        if (!m_file && m_opened)
            m_file = fdopen(m_terminal, "w");
        return m_file;
    }

private:
    bool m_opened = false;
    // Nothing reads this end, but it stays open as long as the object does, because closing it
    // hangs up the terminal end.
    int m_controller = -1;
    int m_terminal = -1;
    std::FILE* m_file = nullptr;
};

TEST(ProgressLinesTest, TheStreamSaysTheFormAndTheEnvironmentMaySetTheInterval)
{
    TemporaryFolder folder;
    std::FILE* file = std::fopen((folder.path() / "progress.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    PseudoTerminalEnds pseudo;
    ASSERT_NE(pseudo.terminal(), nullptr);
    struct Case {
        const char* given;
        uint32_t file, terminal;
    };
    // Null leaves the variable unset. A plain number, 0 included, replaces the interval of both
    // forms; an empty text, a sign or trailing letters leave each form its own default.
    const Case cases[] = {
        {nullptr, ProgressLines::FileInterval, ProgressLines::TerminalInterval},
        {"0", 0, 0},
        {"25", 25, 25},
        {"", ProgressLines::FileInterval, ProgressLines::TerminalInterval},
        {"-1", ProgressLines::FileInterval, ProgressLines::TerminalInterval},
        {"10ms", ProgressLines::FileInterval, ProgressLines::TerminalInterval},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.given ? each.given : "(not set)");
        // Set before the two opens below, which take their interval from it.
        ScopedEnvironment interval("LUMORA_PROGRESS_INTERVAL", each.given);
        // The lines do not close the stream they are given: the same file is opened again on each
        // pass and closed by the test after the loop.
        const std::unique_ptr<ProgressLines> inFile = ProgressLines::open(file);
        EXPECT_FALSE(inFile->isTerminal());
        EXPECT_EQ(inFile->interval(), each.file);
        const std::unique_ptr<ProgressLines> onTerminal = ProgressLines::open(pseudo.terminal());
        EXPECT_TRUE(onTerminal->isTerminal());
        EXPECT_EQ(onTerminal->interval(), each.terminal);
    }
    std::fclose(file);
}

TEST(ProgressLinesTest, TheExportsDialogWritesItsStatusAndEachPercentageAsCounts)
{
    // The status texts come from the module's string table.
    TestModule module;
    MemoryOutput output;
    uint32_t now = 0;
    ProgressLines lines(output.file(), false, 1000, [&now] { return now; });
    ExportProgressPrinter printer(nullptr, lines);
    ExportProgressView& view = printer;
    EXPECT_EQ(view.countInterval(), 1000u) << "the job tells its counts as often as the lines take them";
    view.showStatus(16922);
    view.showStatus(17558);
    view.setTotal(40);
    view.setPercent(0);
    // A full interval after the first count, so the next one is due. setCurrent writes no line
    // itself, or "records 10 of 40, 0 % complete" would appear; the count is told with the
    // percentage.
    now = 1000;
    view.setCurrent(10);
    view.setPercent(25);
    // Only 500 after the last count shown, so the 100 % line is held until the finish writes it.
    now = 1500;
    view.setCurrent(40);
    view.setPercent(100);
    lines.finish();
    EXPECT_EQ(output.text(), "Reading Records\n"
                             "Exporting Records\n"
                             "records 0 of 40, 0 % complete\n"
                             "records 10 of 40, 25 % complete\n"
                             "records 40 of 40, 100 % complete\n");
    ProgressLines everyCount(output.file(), false, 0);
    EXPECT_EQ(ExportProgressPrinter(nullptr, everyCount).countInterval(), 0u);
}

TEST(ProgressLinesTest, ThePagesFormattedAreCountsOfTheirStatus)
{
    TestModule module;
    MemoryOutput output;
    // With an interval of 0 no count is held, so a page missing from the output was a repeat and
    // not merely early.
    ProgressLines lines(output.file(), false, 0);
    PageFormattingProgress pages(lines);
    PFFormatterProgressSink& told = pages;
    told.generatingPage(1);
    // Page 1 is told twice, as generated and as formatted, but gives one line because the count's
    // text is the same.
    told.formattingPage(1);
    told.determiningTotalPageCount();
    told.generatingPage(2);
    told.formattingPage(3);
    told.done();
    lines.finish();
    EXPECT_EQ(output.text(), "Determining Total Page Count\npage 1\npage 2\npage 3\n");
}

TEST(ProgressLinesTest, TheReadingSinkShowsTheRecordsReadUnderThePassesStatus)
{
    TestModule module;
    DSDataSource dataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    MemoryOutput output;
    ProgressLines lines(output.file(), false, 0);
    // The sink is counted by reference: the test takes one and gives it back with release instead
    // of deleting it. It refers to the lines and the data source, so both are declared before it.
    auto* sink = new ReadingProgressSink(lines, dataSource);
    sink->addRef();
    CSStatusSink& told = *sink;
    told.readingRecords(1, 1, 0, 0);
    told.setTotal(0);
    told.setProgress(1, 0);
    // The second number is the one shown, here 9. The same call repeated adds no line.
    told.readingRecords(7, 9, 0, 0);
    told.readingRecords(7, 9, 0, 0);
    // A nonzero last argument selects the saved records' status, and a nonzero third one, in the
    // next call, the converting status.
    told.readingRecords(2, 3, 0, 1);
    told.readingRecords(0, 4, 1, 0);
    sink->release();
    lines.finish();
    EXPECT_EQ(output.text(), "Reading Records\nrecords read 1\nrecords read 9\n"
                             "Reading Saved Records\nrecords read 3\n"
                             "Converting Records\nrecords read 4\n");
    EXPECT_EQ(ReadingProgressSink::countText(12, 0), "records read 12");
    EXPECT_EQ(ReadingProgressSink::countText(12, 12), "records read 12") << "no more expected than were read";
    // The expected number is added only when it exceeds the number read: 40 against 12 is shown, 0
    // and 12 are not.
    EXPECT_EQ(ReadingProgressSink::countText(12, 40), "records read 12 of 40");
}

} // namespace
