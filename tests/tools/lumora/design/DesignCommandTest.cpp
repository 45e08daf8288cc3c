// `lumora design` refuses what its dialogs cannot do before it opens one:
// an unknown dialog (with the names listed), a dialog without the report
// it needs, options a dialog does not take, a script line the driver does
// not understand and a history step that fails, each leaving the report
// as it was; the sample dialog reports how it ended and what it chose; and
// the masked field sample takes typing back on Escape before Escape closes it.
#include "platform/mfc/core/CString.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/design/DesignDialogs.h"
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
    // Every dialog is named, in the help's order.
    const std::string unknownDialog = "no dialog 'colour-wheel'; the dialogs: " + DesignDialogNames();
    const std::vector<Case> cases = {
        {{"--dialog", "colour-wheel"}, 2, unknownDialog.c_str()},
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

TEST_F(DesignCommandTest, TheMaskSampleTakesTypingBackOnEscapeBeforeEscapeCloses)
{
    struct Case {
        const char* script;
        const char* output;
        bool refused;
    };
    const Case cases[] = {
        {"type 5551234567\nkey Enter\n", "IDOK\nphone: (555) 123-4567\n", false},
        // The first Escape restores the empty value, so OK finds a digit missing.
        {"type 5551234567\nkey Escape\nkey Enter\n", "IDCANCEL\n", true},
        // Unmodified again, the second Escape closes the dialog.
        {"type 555\nkey Escape\nkey Escape\n", "IDCANCEL\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const CommandLineRun run = design({"--dialog", "mask-sample", "--script", file("phone.txt", c.script)});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.errors.find("This character should be a digit.") != std::string::npos, c.refused)
            << run.errors;
    }
}

TEST_F(DesignCommandTest, TheDisplayVariableIsReadOnlyWhenTheDialogWouldShowOnADisplay)
{
    struct Case {
        const char* lumoraDisplay;
        bool scripted;
        int status;
        const char* output;
        const char* error;
    };
    // No display is named, so none opens unless asked for; a script keeps the dialog headless whatever is asked.
    const Case cases[] = {
        {"x11", false, 2, "", "LUMORA_DISPLAY must be headless or gtk"},
        {"x11", true, 0, "IDOK\nname: Bo\nchoice: none\n", ""},
        {"gtk", true, 0, "IDOK\nname: Bo\nchoice: none\n", ""},
        {"headless", false, 0, "IDCANCEL\n", ""},
    };
    const char* displayBefore = std::getenv("DISPLAY");
    const std::string display = displayBefore ? displayBefore : "";
    const char* waylandBefore = std::getenv("WAYLAND_DISPLAY");
    const std::string wayland = waylandBefore ? waylandBefore : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::string script = file("typed.txt", "type Bo\nkey Enter\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lumoraDisplay) + (c.scripted ? " scripted" : ""));
        setenv("LUMORA_DISPLAY", c.lumoraDisplay, 1);
        std::vector<std::string> words = {"--dialog", "sample"};
        if (c.scripted)
            words.insert(words.end(), {"--script", script});
        const CommandLineRun run = design(words);
        EXPECT_EQ(run.status, c.status) << run.errors;
        EXPECT_EQ(run.output, c.output);
        EXPECT_NE(run.errors.find(c.error), std::string::npos) << run.errors;
    }
    unsetenv("LUMORA_DISPLAY");
    if (displayBefore)
        setenv("DISPLAY", display.c_str(), 1);
    if (waylandBefore)
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

TEST_F(DesignCommandTest, TheMenuSamplePrintsTheCommandChosenFromEitherMenu)
{
    struct Case {
        const char* script;
        const char* output;
    };
    const Case cases[] = {
        // The drop-down button has the focus first: Down opens its menu, Up goes round to the last choice.
        {"key Down\nkey Up\nkey Enter\n", "IDOK\ndrop-down 16927: 40024 Preview Report Part\n"},
        // Two items mark P: the first p highlights Print, the next Properties; Enter chooses it.
        {"click 1204\ntype pp\nkey Enter\n", "IDOK\nmenu MenuSample: 32107 Properties\n"},
        // R is Add to Repository's alone: chosen at once.
        {"click 1204\ntype r\n", "IDOK\nmenu MenuSample: 45540 Add to Repository\n"},
        // Escape leaves the menu, the second the dialog.
        {"click 1204\nkey Escape\nkey Escape\n", "IDCANCEL\n"},
        // Space on the drop-down is a click of its main part, which does not end the dialog.
        {"key Space\nkey Escape\n", "IDCANCEL\ndrop-down: main part\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const CommandLineRun run = design({"--dialog", "menu-sample", "--script", file("menu.txt", c.script)});
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.output, c.output);
    }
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
