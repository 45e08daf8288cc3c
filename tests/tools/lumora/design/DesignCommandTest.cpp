// `lumora design` refuses what its dialogs cannot do before it opens one:
// an unknown dialog (with the names listed), a dialog without the report
// it needs, options a dialog does not take, a script line the driver does
// not understand and a history step that fails, each leaving the report
// as it was; and the sample dialog reports how it ended and what it chose.
#include "platform/mfc/core/CString.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class DesignCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }
    std::string file(const std::string& name, const std::string& text)
    {
        const fs::path path = m_folder.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    static CommandLineRun design(std::vector<std::string> words)
    {
        words.insert(words.begin(), {"lumora", "design"});
        ReleaseHostEngine();
        CommandLineRun run = RunCommandLineCaptured(std::move(words));
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        return run;
    }
    TemporaryFolder m_folder;
    fs::path m_report = m_folder.path() / "report.rpt";
};

TEST_F(DesignCommandTest, WhatADialogCannotDoIsRefusedBeforeItOpens)
{
    const std::string report = m_report.string();
    const std::string script = file("sweep.txt", "release 8,-8\n");
    struct Case {
        std::vector<std::string> words;
        int status;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--dialog", "colour-wheel"}, 2,
            "no dialog 'colour-wheel'; the dialogs: sample, sample-sheet, undo-list, list-sample"},
        {{"--dialog", "undo-list"}, 2, "the dialog undo-list needs a REPORT"},
        {{"--dialog", "sample", "--steps", script}, 2, "the dialog sample takes no --steps"},
        {{report, "--dialog", "sample", "--object", "Text1"}, 2, "the dialog sample takes no --object"},
        {{"--dialog", "sample", "--script", file("bad.txt", "type a\nwiggle 3\n")}, 1,
            "bad.txt: line 2: unknown step \"wiggle\""},
        {{report, "--dialog", "undo-list", "--steps", file("steps.txt", "margins 1440 720\n"), "--script", script}, 1,
            "--steps line 1"},
        {{"--dialog", "sample", "--script", (m_folder.path() / "missing.txt").string()}, 1, "missing.txt"},
    };
    const std::string before = contentsOf(m_report).value_or("");
    ASSERT_FALSE(before.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandLineRun run = design(c.words);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    EXPECT_EQ(contentsOf(m_report).value_or(""), before);
}

TEST_F(DesignCommandTest, TheSamplePrintsHowItEndedAndWhatItChose)
{
    struct Case {
        const char* script;
        const char* output;
    };
    const Case cases[] = {
        {"type Bo\nkey Enter\n", "IDOK\nname: Bo\nchoice: none\n"},
        {"click 1001\nclick 1\n", "IDOK\nname: \nchoice: first\n"},
        {"type Bo\nkey Escape\n", "IDCANCEL\n"},
        // A dialog still open when the steps run out is cancelled.
        {"type Bo\n", "IDCANCEL\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string png = (m_folder.path() / "sample.png").string();
        const CommandLineRun run = design({"--dialog", "sample", "--script", file("steps.txt", c.script), "--render",
            png});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, c.output);
        EXPECT_GT(fs::file_size(png), 0u); // drawn whichever way it ended
        fs::remove(png);
    }
    // On a report it does not change, the report is not saved.
    const std::string before = contentsOf(m_report).value_or("");
    const CommandLineRun run = design({m_report.string(), "--dialog", "sample", "--script",
        file("enter.txt", "key Enter\n")});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output, "IDOK\nname: \nchoice: none\nunchanged, not saved\n");
    EXPECT_EQ(contentsOf(m_report).value_or(""), before);
}

TEST_F(DesignCommandTest, TheUndoListUndoesTheSweptCommandsAndSavesInPlace)
{
    const std::string steps = file("steps.txt", "margins 1440 720 1440 720\nprint-date none\nreport-kind 1\n");
    const std::string sweep = file("sweep.txt", "release 8,-8\nmove 20,5\nmove 20,37\nrelease 20,37\n");
    const CommandLineRun run = design({m_report.string(), "--dialog", "undo-list", "--steps", steps, "--script",
        sweep});
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<std::string> lines;
    std::istringstream printed(run.output);
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u) << run.output;
    EXPECT_EQ(lines[0], "IDOK");
    EXPECT_EQ(lines[1].rfind("undo 3: ", 0), 0u) << lines[1];
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ';'), 2); // three names, most recent first
    EXPECT_EQ(lines[2], "saved " + m_report.string());
}

} // namespace
