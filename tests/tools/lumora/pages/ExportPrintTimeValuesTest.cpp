// Orders by country with a print-time line counter in the details,
// exported and printed by the built program: "Page N of M" has the pages
// counted before any page is drawn, so page 1 is formatted again; its
// lines must count from 1 as the print-time variables stood before any
// page, and the last line must be SQLite's count of the year's lines.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/pages/CountedOrdersSample.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

long long sqliteLineCountOf2022()
{
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &connection, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    const char* sql = "SELECT count(*) FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
                      " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = 2022";
    EXPECT_EQ(sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr), SQLITE_OK);
    long long count = -1;
    if (statement && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return count;
}

class ExportPrintTimeValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport counted{"orders-counted.rpt", "orders with a line counter",
            &BuildCountedOrders};
        ASSERT_EQ(WriteSampleReport(counted, CString::FromUtf8(m_report.string())), 0u);
        fs::create_directories(m_folder.path() / "registry");
        fs::create_directories(m_spool);
    }

    std::string report() const { return Quoted(m_report.string()); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    fs::path m_spool = m_folder.path() / "spool";
    ScopedEnvironment m_printFolder{"LUMORA_PRINT_OUTPUT_DIR", m_spool.c_str()};
    fs::path m_report = m_folder.path() / "counted.rpt";
};

// The counter's numbers on each page of `pdf`, top to bottom, read back
// with pdftotext -bbox: the numbers with two decimals standing right of
// the counter's left edge (page margins only move them further right).
std::vector<std::vector<long long>> counterNumbersOfPdf(const fs::path& pdf)
{
    std::vector<std::vector<std::pair<double, long long>>> placed;
    const auto bbox = storagetest::RunCommand("pdftotext -bbox " + Quoted(pdf.string()) + " -");
    if (!bbox.has_value()) {
        ADD_FAILURE() << "pdftotext read nothing from " << pdf;
        return {};
    }
    const std::regex item(
        R"re(<page [^>]*>|<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>(\d{1,3}(?:,\d{3})*)\.00</word>)re");
    for (auto it = std::sregex_iterator(bbox->begin(), bbox->end(), item); it != std::sregex_iterator(); ++it) {
        const std::smatch& match = *it;
        if (!match[1].matched) {
            placed.emplace_back();
            continue;
        }
        if (placed.empty() || std::stod(match[1].str()) < CountedOrdersCounterLeft / 20.0)
            continue;
        std::string digits = match[3].str();
        std::erase(digits, ',');
        placed.back().emplace_back(std::stod(match[2].str()), std::stoll(digits));
    }
    // Words come in the order they were drawn, not always down the page.
    std::vector<std::vector<long long>> pages;
    for (auto& page : placed) {
        std::sort(page.begin(), page.end());
        pages.emplace_back();
        for (const auto& [top, number] : page)
            pages.back().push_back(number);
    }
    return pages;
}

// The numbers 1 to `last` in order, the lines of the year one by one.
void expectCountedLines(const std::vector<long long>& numbers, long long last, const std::string& what)
{
    ASSERT_FALSE(numbers.empty()) << what;
    EXPECT_EQ(numbers.front(), 1) << what << ": the first line";
    for (size_t i = 1; i < numbers.size(); ++i)
        if (numbers[i] != numbers[i - 1] + 1) {
            ADD_FAILURE() << what << ": line " << numbers[i] << " after " << numbers[i - 1];
            break;
        }
    EXPECT_EQ(numbers.back(), last) << what << ": the last line";
}

struct PdfRoute {
    const char* name;
    // The command, then its options after the report, OUT standing for
    // the PDF file.
    const char* command;
    const char* options;
};

TEST_F(ExportPrintTimeValuesTest, ThePagesOfAPdfCountTheirLinesFromOne)
{
    if (!storagetest::RunCommand("command -v pdftotext").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdftotext (poppler-utils)");
    const long long lines = sqliteLineCountOf2022();
    ASSERT_GT(lines, 0);
    const PdfRoute routes[] = {
        {"export to PDF", "export", " --format pdf --param Year=2022 OUT"},
        {"print to a PDF file", "print", " --param Year=2022 --output OUT"},
    };
    for (const PdfRoute& route : routes) {
        SCOPED_TRACE(route.name);
        const fs::path pdf = m_folder.path() / (std::string(route.command) + ".pdf");
        std::string options = route.options;
        options.replace(options.find("OUT"), 3, Quoted(pdf.string()));
        const ProgramRun run = RunLumoraSendingErrors(std::string(route.command) + " " + report() + options, "2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        const std::vector<std::vector<long long>> pages = counterNumbersOfPdf(pdf);
        // "Page N of M": more than one page, so page 1 is formatted again
        // after the count.
        ASSERT_GT(pages.size(), 1u);
        ASSERT_FALSE(pages.front().empty());
        EXPECT_EQ(pages.front().front(), 1) << "page 1 starts from the variables before any page";
        std::vector<long long> all;
        for (const std::vector<long long>& page : pages)
            all.insert(all.end(), page.begin(), page.end());
        expectCountedLines(all, lines, route.name);
    }
}

TEST_F(ExportPrintTimeValuesTest, TheTextExportCountsItsLinesFromOne)
{
    const long long lines = sqliteLineCountOf2022();
    ASSERT_GT(lines, 0);
    const fs::path text = m_folder.path() / "counted.txt";
    const ProgramRun run = RunLumoraSendingErrors(
        "export " + report() + " --format text " + Quoted(text.string()) + " --param Year=2022", "2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    // The text is made from the records, not from pages: a detail line
    // (order number, date, ...) ends with the counter.
    std::ifstream in(text);
    ASSERT_TRUE(in) << text;
    const std::regex detail(R"(^\d+\s+\d{1,2} [A-Z][a-z]{2} \d{4}\s.*\s(\d{1,3}(?:,\d{3})*)\.00\s*$)");
    std::vector<long long> numbers;
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
        if (std::regex_match(line, match, detail)) {
            std::string digits = match[1].str();
            std::erase(digits, ',');
            numbers.push_back(std::stoll(digits));
        }
    expectCountedLines(numbers, lines, "text export");
}

} // namespace
