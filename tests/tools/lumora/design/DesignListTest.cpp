// `lumora design --list` names every dialog the command opens, a line each
// with what it is, and takes nothing else.
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/design/DesignDialogs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

CommandLineRun runDesignList(std::vector<std::string> words)
{
    words.insert(words.begin(), {"lumora", "design"});
    return RunCommandLineCaptured(std::move(words));
}

TEST(DesignListTest, EveryDialogIsListedWithWhatItIs)
{
    const CommandLineRun run = runDesignList({"--list"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::vector<std::string> lines;
    std::istringstream printed(run.output);
    for (std::string line; std::getline(printed, line);)
        lines.push_back(line);
    const std::vector<DesignDialog>& dialogs = DesignDialogs();
    ASSERT_EQ(lines.size(), dialogs.size()) << run.output;
    ASSERT_GE(dialogs.size(), 3u);
    // The descriptions start in one column, after the longest name and two spaces.
    const size_t column = lines[0].find("  the ") + 2;
    for (size_t i = 0; i < dialogs.size(); ++i) {
        SCOPED_TRACE(dialogs[i].name);
        const std::string name(dialogs[i].name);
        EXPECT_EQ(lines[i].substr(0, name.size()), name);
        EXPECT_EQ(lines[i].find_first_not_of(' ', name.size()), column);
        EXPECT_EQ(lines[i].substr(column), dialogs[i].description);
        // Every name listed opens: an unknown one is refused with the list of names instead.
        EXPECT_NE(FindDesignDialog(name), nullptr);
    }
    EXPECT_EQ(lines[0].substr(0, 8), "sample  ");
    EXPECT_EQ(lines[0].substr(column, 18), "the sample dialog:");
}

TEST(DesignListTest, ListTakesNothingElseAndADialogIsStillNeededWithoutIt)
{
    struct Case {
        std::vector<std::string> words;
        const char* message;
    };
    const Case cases[] = {
        {{"--list", "--dialog", "sample"}, "--list takes no REPORT and no --dialog"},
        {{"report.rpt", "--list"}, "--list takes no REPORT and no --dialog"},
        {{}, "missing --dialog NAME (or --list)"},
        {{"--list=yes"}, "--list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CommandLineRun run = runDesignList(c.words);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    const CommandLineRun help = runDesignList({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("[--list]"), std::string::npos) << help.output;
    // The help is wrapped to the terminal's width wherever its words fall: its spaces and line breaks are one.
    std::string words;
    for (char c : help.output)
        if (!(std::isspace(static_cast<unsigned char>(c)) && !words.empty() && words.back() == ' '))
            words += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    EXPECT_NE(words.find("--list prints the dialogs"), std::string::npos) << help.output;
}

} // namespace
