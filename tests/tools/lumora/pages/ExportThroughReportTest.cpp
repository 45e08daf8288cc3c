// `lumora export` through the report's export options and IReport Export:
// the PDF has the pages `lumora pages` counts; every --option form of a
// command option gives the same file as the option itself, and so does
// --prompt; a name the export options do not have, or a value they refuse,
// is a usage error naming it; a format without a library is its message;
// and the help lists both options.
#include "tests/foundation/module/TestModule.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Reads in binary so that line ends and every other byte count when two exports are compared. A
// file that cannot be opened gives an empty string and no error, so a caller comparing two files
// must also check that the text is not empty.
std::string throughReportFileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Googletest builds this fixture anew for each test, so each one writes its own report into its
// own temporary folder and no exported file carries over from one test to the next.
class ExportThroughReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        // A fatal failure here or in the write below keeps the test body from running, so the
        // tests can take it that the report file was written.
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
    }

    // `lumora export REPORT OUT` with `options`; the exit code, what it
    // wrote in `output`.
    int exportTo(const fs::path& out, const std::string& options, std::string& output)
    {
        // The paths are quoted here but `options` goes in as it stands: a caller brings its own
        // shell quotes, as in --separator ';'.
        const ProgramRun run = RunLumora(
            "export " + storagetest::Quoted(m_report.string()) + " " + storagetest::Quoted(out.string()) + " "
            + options);
        // Replaces what an earlier call left in `output`, so one string can serve several exports
        // in a row.
        output = run.output;
        return run.status;
    }

    const TestModule m_module;
    // Must stay above m_registry and m_report, whose initializers call m_folder.path(). Members
    // are destroyed in reverse order, so the folder also outlives both.
    const TemporaryFolder m_folder;
    const ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const fs::path m_report = m_folder.path() / "orders.rpt";
};

TEST_F(ExportThroughReportTest, ThePdfHasThePagesThatLumoraPagesCounts)
{
    if (std::system("pdfinfo -v >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo");
    const ProgramRun pages = RunLumora("pages " + storagetest::Quoted(m_report.string()));
    ASSERT_EQ(pages.status, 0) << pages.output;
    std::smatch counted;
    // The match holds iterators into pages.output, which therefore has to stay alive and unchanged
    // until counted[1] has been read.
    ASSERT_TRUE(std::regex_search(pages.output, counted, std::regex("pages: (\\d+)"))) << pages.output;
    const fs::path pdf = m_folder.path() / "out.pdf";
    std::string output;
    ASSERT_EQ(exportTo(pdf, "--format pdf", output), 0) << output;
    const std::string count = counted[1].str();
    // Compares the whole output, so an extra line fails too. With a count of 12 it has to be
    // "pages 1 to 12 of 12 exported to" and the path.
    EXPECT_EQ(output, "pages 1 to " + count + " of " + count + " exported to " + pdf.string() + "\n");
    std::string info;
    ASSERT_EQ(RunForOutput("pdfinfo " + storagetest::Quoted(pdf.string()), info), 0) << info;
    std::smatch read;
    // pdfinfo pads its labels into a column, hence one or more spaces before the number.
    ASSERT_TRUE(std::regex_search(info, read, std::regex("Pages:\\s+(\\d+)"))) << info;
    EXPECT_EQ(read[1].str(), counted[1].str());
}

// The lines of `text` without their line ends.
std::vector<std::string> throughReportLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A line end at the close of the text adds no empty last line: "a\r\nb\r\n" gives "a" and "b".
    // That lets the callers count records by counting lines.
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST_F(ExportThroughReportTest, AGroupExportsTheDrillDownViewOfThatGroupAlone)
{
    // The second country's records as lumora drill reads them: the field
    // names, then one line each.
    const ProgramRun drill = RunLumora("drill " + storagetest::Quoted(m_report.string()) + " 1");
    ASSERT_EQ(drill.status, 0) << drill.output;
    // Less one for the line of field names: six lines mean five records.
    const size_t records = throughReportLines(drill.output).size() - 1;
    ASSERT_GT(records, 0u);
    std::string output;
    const fs::path whole = m_folder.path() / "whole.csv";
    ASSERT_EQ(exportTo(whole, "--format csv", output), 0) << output;
    const fs::path group = m_folder.path() / "group.csv";
    ASSERT_EQ(exportTo(group, "--format csv --group 1", output), 0) << output;
    EXPECT_EQ(output, std::to_string(records) + " records exported to " + group.string() + "\n");
    const std::vector<std::string> wholeLines = throughReportLines(throughReportFileText(whole));
    const std::vector<std::string> groupLines = throughReportLines(throughReportFileText(group));
    // The heading and one line per record. As `records` is above zero, this also makes sure that
    // front() and begin() + 1 below are valid.
    ASSERT_EQ(groupLines.size(), records + 1);
    EXPECT_EQ(groupLines.front(), wholeLines.front());
    // The group's lines as the whole report's export has them, and not the
    // first country's.
    const auto found = std::search(wholeLines.begin() + 1, wholeLines.end(), groupLines.begin() + 1, groupLines.end());
    // The search wants the group's lines as one unbroken run in the same order, starting behind
    // the heading on both sides. It gives end() when a line differs or stands elsewhere.
    ASSERT_NE(found, wholeLines.end());
    // The first country's lines start at begin() + 1, so a match right there would mean that group
    // 0 was exported in place of group 1.
    EXPECT_GT(found, wholeLines.begin() + 1);

    // A group path that names no group, or is none.
    EXPECT_EQ(exportTo(m_folder.path() / "none.csv", "--format csv --group 99", output), 1);
    // A well-formed path that finds no group fails the export with exit 1, while text that is no
    // path at all is a usage error with exit 2.
    EXPECT_NE(output.find("the group path 99 names no group"), std::string::npos) << output;
    EXPECT_EQ(exportTo(m_folder.path() / "none.csv", "--format csv --group x", output), 2);
    EXPECT_NE(output.find("--group needs a group path"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(m_folder.path() / "none.csv"));

    // The view's PDF holds the view's pages, fewer than the whole report's.
    if (std::system("pdfinfo -v >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo");
    const fs::path pdf = m_folder.path() / "group.pdf";
    ASSERT_EQ(exportTo(pdf, "--format pdf --group 1", output), 0) << output;
    std::smatch told;
    // The \1 asks for the same number twice: "pages 1 to 3 of 3" matches, "pages 1 to 2 of 3" does
    // not. The total is thus the view's own and not the whole report's.
    ASSERT_TRUE(std::regex_match(output, told, std::regex("pages 1 to (\\d+) of \\1 exported to .*\n"))) << output;
    std::string info;
    ASSERT_EQ(RunForOutput("pdfinfo " + storagetest::Quoted(pdf.string()), info), 0) << info;
    std::smatch read;
    ASSERT_TRUE(std::regex_search(info, read, std::regex("Pages:\\s+(\\d+)"))) << info;
    EXPECT_EQ(read[1].str(), told[1].str());
    const ProgramRun pages = RunLumora("pages " + storagetest::Quoted(m_report.string()));
    std::smatch counted;
    ASSERT_TRUE(std::regex_search(pages.output, counted, std::regex("pages: (\\d+)"))) << pages.output;
    // Compared as numbers, because as text "9" would come after "12".
    EXPECT_LT(std::stoul(told[1].str()), std::stoul(counted[1].str()));
}

TEST_F(ExportThroughReportTest, EveryOptionFormOfACommandOptionGivesTheSameFile)
{
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext");
    struct Case {
        const char* format;
        const char* command;
        const char* option;
    };
    // Two layers of quoting apply. The shell takes off the single quotes, so the tab row passes a
    // real tab between double quotes, and the --quote-all row passes a double quote escaped by a
    // backslash between double quotes.
    const Case cases[] = {
        {"csv", "--separator ';'", "--option 'CharFieldDelimiter=;'"},
        {"csv", "--separator tab", "--option 'CharFieldDelimiter=\"\t\"'"},
        {"csv", "--quote-all", "--option 'CharStringDelimiter=\"\\\"\"'"},
        {"csv", "--no-heading", "--option ExcelTabHasColumnHeadings=false"},
        {"csv", "--separator '|' --quote-all", "--separator '|' --quote-all --prompt"},
        {"text", "", "--prompt"},
        {"pdf", "--pages 2-3", "--option PDFExportAllPages=false --option PDFFirstPageNumber=2 "
                               "--option PDFLastPageNumber=3"},
        {"pdf", "--pages 2-3", "--pages 2-3 --prompt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.command + " / " + c.option);
        // Cases of one format share these two names, so each csv case writes over the files of the
        // one before. The asserts on the exit code stop the test before a file left by an earlier
        // case could be compared.
        const fs::path first = m_folder.path() / (std::string("command.") + c.format);
        const fs::path second = m_folder.path() / (std::string("option.") + c.format);
        std::string output;
        ASSERT_EQ(exportTo(first, std::string("--format ") + c.format + " " + c.command, output), 0) << output;
        ASSERT_EQ(exportTo(second, std::string("--format ") + c.format + " " + c.option, output), 0) << output;
        const std::string expected = throughReportFileText(first);
        EXPECT_FALSE(expected.empty());
        // Made a std::string because == on two const char pointers would compare addresses.
        if (std::string(c.format) == "pdf") {
            // A PDF carries the moment it was made; its pages are compared.
            std::string firstText;
            std::string secondText;
            ASSERT_EQ(RunForOutput("pdftotext " + storagetest::Quoted(first.string()) + " -", firstText), 0);
            ASSERT_EQ(RunForOutput("pdftotext " + storagetest::Quoted(second.string()) + " -", secondText), 0);
            EXPECT_EQ(firstText, secondText);
            EXPECT_FALSE(firstText.empty());
        } else {
            EXPECT_EQ(throughReportFileText(second), expected);
        }
    }
    // The options really reach the library: another separator is another
    // file.
    std::string output;
    const fs::path comma = m_folder.path() / "comma.csv";
    const fs::path semicolon = m_folder.path() / "semicolon.csv";
    ASSERT_EQ(exportTo(comma, "--format csv", output), 0) << output;
    ASSERT_EQ(exportTo(semicolon, "--format csv --option 'CharFieldDelimiter=;'", output), 0) << output;
    // The pairs above would also be equal if both spellings were ignored; this difference rules
    // that out for the separator.
    EXPECT_NE(throughReportFileText(comma), throughReportFileText(semicolon));
}

TEST_F(ExportThroughReportTest, NamesAndValuesTheExportOptionsRefuseAreUsageErrorsNamingThem)
{
    struct Case {
        const char* options;
        int status;
        const char* message;
    };
    // Exit 2 marks an option refused by its name, form or value, exit 1 an accepted option with
    // which the export then fails. FormatType shows both: 99 is refused as a value, while 2 is
    // taken and then finds no library.
    const Case cases[] = {
        {"--option NoSuchOption=1", 2, "--option NoSuchOption: the export options have no such property"},
        {"--option FormatType=99", 2, "--option FormatType: E_INVALIDARG"},
        {"--option 'Reset(1)=2'", 2, "--option needs NAME=VALUE, NAME a property of the export options"},
        {"--option Parent.Name=x", 2, "--option needs NAME=VALUE, NAME a property of the export options"},
        {"--option FormatType=2", 1, "Missing or out-of-date export DLL. (30444)"},
        {"--option FormatType=16", 1, "Invalid export options. (31416)"},
        // The Export dialog answered from the options offers no such format.
        {"--option FormatType=2 --prompt", 1, "the Export dialog offers no library of FormatType 2 (XRFDIF.DLL)"},
        {"--option DestinationType=2 --prompt", 1, "offers no library of DestinationType 2 (XRDMAPI.DLL)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const fs::path out = m_folder.path() / "refused.csv";
        std::string output;
        // The case's options follow --format csv. FormatType=2 fails for want of its library
        // although csv was named, so the property prevails over the format.
        EXPECT_EQ(exportTo(out, std::string("--format csv ") + c.options, output), c.status) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        // Nothing removes this file between cases, so one left by a refused export would fail the
        // later cases as well.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(ExportThroughReportTest, TheHelpListsTheOptionAndThePrompt)
{
    const ProgramRun help = RunLumora("help export");
    ASSERT_EQ(help.status, 0) << help.output;
    // A plain substring search, so the brackets and dots are literal and the help text around them
    // is free to change.
    EXPECT_NE(help.output.find("[--option NAME=VALUE]..."), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("[--prompt]"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("PromptForExportOptions"), std::string::npos) << help.output;
}

} // namespace
