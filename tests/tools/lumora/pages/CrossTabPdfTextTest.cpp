// The sample cross-tab exported to PDF and read back with poppler's
// pdftotext -bbox: each row heading stands on the text line of its row's
// cells.
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using storagetest::Quoted;

namespace {

// A word pdftotext found, its box in points from the page's top left.
struct PdfWord {
    std::string text;
    double left, top, right, bottom;
};

std::vector<PdfWord> wordsOf(const std::string& bbox)
{
    std::vector<PdfWord> words;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(bbox.begin(), bbox.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[5].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str()),
            std::stod((*it)[3].str()), std::stod((*it)[4].str())});
    return words;
}

// "$24,076.96": a cell of the sample's one summary, an amount in a US
// English user's currency.
bool isAmount(const std::string& text)
{
    static const std::regex amount(R"(\$?\d{1,3}(,\d{3})*\.\d\d)");
    return std::regex_match(text, amount);
}

// The first column of `lumora crosstab`'s grid: the row headings, by
// their first word (pdftotext reads words).
std::vector<std::string> rowHeadingsOf(const std::string& printed)
{
    std::vector<std::string> headings;
    std::istringstream lines(printed);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        if (const size_t tab = line.find('\t'); tab != std::string::npos && tab > 0)
            headings.push_back(line.substr(0, std::min(tab, line.find(' '))));
    return headings;
}

class CrossTabPdfTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        fs::create_directories(m_folder.path() / "registry");
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
    fs::path m_report = m_folder.path() / "crosstab.rpt";
};

TEST_F(CrossTabPdfTextTest, EachRowHeadingStandsOnItsCellsTextLine)
{
    if (!storagetest::RunCommand("command -v pdftotext").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext (poppler-utils)");
    const ProgramRun printed = RunLumoraSendingErrors("crosstab " + Quoted(m_report.string()), "2>/dev/null");
    ASSERT_EQ(printed.status, 0) << printed.output;
    const std::vector<std::string> headings = rowHeadingsOf(printed.output);
    ASSERT_GE(headings.size(), 3u) << printed.output;
    const fs::path pdf = m_folder.path() / "crosstab.pdf";
    const ProgramRun exported = RunLumoraSendingErrors(
        "export " + Quoted(m_report.string()) + " " + Quoted(pdf.string()) + " --format pdf --pages 1-1", "2>&1");
    ASSERT_EQ(exported.status, 0) << exported.output;
    const auto bbox = storagetest::RunCommand("pdftotext -bbox " + Quoted(pdf.string()) + " -");
    ASSERT_TRUE(bbox.has_value());
    // The cross-tab stands in the report header, above the page header's
    // title ("Orders by country").
    std::vector<PdfWord> words = wordsOf(*bbox);
    const auto title = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Orders"; });
    ASSERT_NE(title, words.end());
    const double titleTop = title->top;
    std::erase_if(words, [titleTop](const PdfWord& w) { return w.top >= titleTop; });
    // The heading and the amounts share one font: on one text line their
    // boxes end at one depth. A row is about 21 points high; a heading out
    // of its line by its label's margin (5 points) is far past the tolerance.
    constexpr double Tolerance = 0.25;
    size_t checked = 0;
    for (const std::string& heading : headings) {
        SCOPED_TRACE(heading);
        // The row heading, left of the cells: a column heading may show the
        // same text ("Total").
        auto found = words.end();
        for (auto w = words.begin(); w != words.end(); ++w)
            if (w->text == heading && (found == words.end() || w->left < found->left))
                found = w;
        ASSERT_NE(found, words.end()) << "the heading is in the PDF's text";
        const double middle = (found->top + found->bottom) / 2;
        int32_t cells = 0;
        for (const PdfWord& w : words) {
            // The cells of the heading's row: amounts to its right whose box
            // holds the heading's middle or lies within half a row of it.
            if (!isAmount(w.text) || w.left <= found->right || std::abs((w.top + w.bottom) / 2 - middle) > 10)
                continue;
            ++cells;
            EXPECT_NEAR(w.bottom, found->bottom, Tolerance) << "cell " << w.text;
        }
        EXPECT_EQ(cells, 2) << "the year's cell and the row total";
        ++checked;
    }
    EXPECT_EQ(checked, headings.size());
}

} // namespace
