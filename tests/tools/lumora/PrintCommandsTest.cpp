// The orders-by-country sample printed by the built program into PDF and
// read back with poppler's tools: the sheets of collated and uncollated
// copies come in their order, the built-in printer (which makes one copy
// itself) receives one document per collated copy, every printed page
// shows the group names and totals `lumora pages` lists for it, a page
// twice as wide as the sheet prints as two sheets, and `lumora find`
// names the pages a text is on.
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "export/RFEngineDataSource.h"
#include "export/RFPageRouter.h"
#include "export/RFPrintJob.h"
#include "export/RFPrinterDevice.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// The shell's && gives success only when both tools are found.
bool havePoppler()
{
    return storagetest::RunCommand("command -v pdfinfo && command -v pdftotext").has_value();
}

// Gives -1 when the tool fails or prints no count, a value no expected page count can equal.
int pdfPages(const fs::path& file)
{
    const auto info = storagetest::RunCommand("pdfinfo " + Quoted(file.string()));
    if (!info)
        return -1;
    std::smatch match;
    const std::regex pages("Pages:\\s+([0-9]+)");
    return std::regex_search(*info, match, pages) ? std::stoi(match[1]) : -1;
}

// The text of one sheet with every run of white space gone.
std::string sheetText(const fs::path& file, int sheet)
{
    // The first and last page are the same, so only this sheet is extracted. A failed extraction
    // gives an empty text, which then shows page number 0 and fails the comparison.
    const auto text = storagetest::RunCommand("pdftotext -f " + std::to_string(sheet) + " -l "
        + std::to_string(sheet) + " " + Quoted(file.string()) + " -");
    std::string packed;
    for (char c : text.value_or(""))
        if (!std::isspace(static_cast<unsigned char>(c)))
            packed += c;
    return packed;
}

// "Page N of M" of a sheet, as its packed text shows it; 0 when none.
int shownPageNumber(const std::string& packed)
{
    std::smatch match;
    // White space must be gone already: "Page 2 of 12" arrives as "Page2of12" and gives 2.
    const std::regex page("Page([0-9]+)of([0-9]+)");
    return std::regex_search(packed, match, page) ? std::stoi(match[1]) : 0;
}

// Writes the sample afresh for each test. Most tests drive the built program and compare its
// listing or PDF with what another command says, so page counts are never fixed numbers here; the
// wide page test runs the report in this process instead, since it changes the page size itself.
class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // The folder has to exist even if nothing is printed, because fs::is_empty throws on a
        // missing path.
        fs::create_directories(m_spool);
    }

    ProgramRun lumora(const std::string& arguments) { return RunLumora(arguments); }
    std::string report() const { return Quoted(m_report.string()); }

    // The page count `lumora pages` gives.
    int listedPages()
    {
        const ProgramRun listed = lumora("pages " + report());
        std::smatch match;
        const std::regex pages("pages: ([0-9]+)");
        // A failed run or an unexpected listing gives -1, which the callers' check for more than
        // one page turns into a failure.
        return listed.status == 0 && std::regex_search(listed.output, match, pages) ? std::stoi(match[1]) : -1;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // The built-in printer, never a real queue.
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    // Member order matters here: the path needs m_folder, and the environment variable below needs
    // the path.
    fs::path m_spool = m_folder.path() / "spool";
    ScopedEnvironment m_printFolder{"LUMORA_PRINT_OUTPUT_DIR", m_spool.c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

TEST_F(PrintCommandsTest, CopiesComeInTheirOrderAndTheBuiltInPrinterGetsOneDocumentACopy)
{
    if (!havePoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    const int pages = listedPages();
    // With a single page, collated and uncollated copies would look the same.
    ASSERT_GT(pages, 1);
    struct Case {
        const char* options;
        bool collated;
    };
    for (const Case c : {Case{"--copies 3 --collate", true}, Case{"--copies 3", false}}) {
        const fs::path out = m_folder.path() / (c.collated ? "collated.pdf" : "uncollated.pdf");
        const ProgramRun printed = lumora("print " + report() + " " + c.options + " --output " + Quoted(out.string()));
        ASSERT_EQ(printed.status, 0) << printed.output;
        // The message counts the report's pages once, not the sheets of all three copies.
        EXPECT_NE(printed.output.find("printed " + std::to_string(pages) + " pages"), std::string::npos)
            << printed.output;
        ASSERT_EQ(pdfPages(out), 3 * pages) << c.options;
        for (int sheet = 1; sheet <= 3 * pages; ++sheet) {
            // With 4 pages, sheet 5 is page 1 when collated (4 % 4 + 1), the start of the second
            // copy, but page 2 when uncollated (4 / 3 + 1), after three sheets of page 1.
            const int expected = c.collated ? (sheet - 1) % pages + 1 : (sheet - 1) / 3 + 1;
            EXPECT_EQ(shownPageNumber(sheetText(out, sheet)), expected) << c.options << " sheet " << sheet;
        }
    }
    // Nothing went to the printer's folder.
    EXPECT_TRUE(fs::is_empty(m_spool));

    // The built-in printer makes one copy: three collated copies are three
    // documents of every page.
    const ProgramRun spooled = lumora("print " + report() + " --copies 3 --collate --pages 1-2");
    // Without --output the documents land in the spool folder. Pages 1-2 exist because more than
    // one page was asserted above.
    ASSERT_EQ(spooled.status, 0) << spooled.output;
    std::vector<fs::path> jobs;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_spool))
        jobs.push_back(entry.path());
    ASSERT_EQ(jobs.size(), 3u);
    // Directory order is unspecified, so each document gets the same checks instead of being
    // matched to a copy number.
    for (const fs::path& job : jobs) {
        EXPECT_EQ(pdfPages(job), 2) << job;
        EXPECT_EQ(shownPageNumber(sheetText(job, 1)), 1) << job;
        EXPECT_EQ(shownPageNumber(sheetText(job, 2)), 2) << job;
    }
}

TEST_F(PrintCommandsTest, EveryPrintedPageShowsTheTextsThePageListingGives)
{
    if (!havePoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    const fs::path out = m_folder.path() / "orders.pdf";
    const ProgramRun printed
        = lumora("print " + report() + " --printer " + Quoted(CString(BuiltInPrinterName).ToUtf8()) + " --output "
            + Quoted(out.string()));
    ASSERT_EQ(printed.status, 0) << printed.output;
    const int pages = pdfPages(out);
    ASSERT_GT(pages, 1);
    int compared = 0;
    for (int page = 1; page <= pages; ++page) {
        // One copy with one sheet per page lets page N of the listing be compared with sheet N of
        // the PDF.
        const ProgramRun listed = lumora("pages " + report() + " --page " + std::to_string(page));
        ASSERT_EQ(listed.status, 0) << listed.output;
        const std::string sheet = sheetText(out, page);
        std::istringstream lines(listed.output);
        std::string line;
        // The first .* is greedy, so the captured text is what stands between the last two quotes
        // of the line.
        const std::regex quoted("^  (field|text) .*\"(.*)\"$");
        bool pageHeader = false;
        while (std::getline(lines, line)) {
            // The page header's print date may change between two runs.
            if (line.rfind("section ", 0) == 0)
                pageHeader = line.rfind("section PH", 0) == 0;
            std::smatch match;
            // The flag holds from one section line to the next, so every object listed under a PH
            // section is passed over.
            if (pageHeader || !std::regex_match(line, match, quoted))
                continue;
            std::string packed;
            for (char ch : match[2].str())
                if (!std::isspace(static_cast<unsigned char>(ch)))
                    packed += ch;
            // An empty text is found in any sheet and would only inflate the count.
            if (packed.empty())
                continue;
            EXPECT_NE(sheet.find(packed), std::string::npos) << "page " << page << ": " << match[2];
            ++compared;
        }
    }
    // Guards against passing because hardly any line was matched: with 5 pages, at least 16 texts
    // must have been compared.
    EXPECT_GT(compared, pages * 3);
}

TEST_F(PrintCommandsTest, APageTwiceAsWideAsTheSheetPrintsAsTwoSheets)
{
    if (!havePoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    // This run happens in the test's own process, so connections and the engine component left
    // from before are released before the SQLite engine is installed.
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    std::unique_ptr<Printer> printer = createSpecificPrinter(nullptr, BuiltInPrinterName, nullptr, nullptr, 1);
    ASSERT_NE(printer, nullptr);
    const fs::path out = m_folder.path() / "wide.pdf";
    uint32_t formatted = 0;
    {
        // The block ends the router, source and device before the PDF is read back; the router
        // uses the other two, so it is declared last and goes first.
        RFPrinterDevice device(*printer);
        RFEngineDataSource source(*run.document(), *run.dataSource());
        const SIZE sheet = printer->getPaperSize();
        // Twice the sheet's printable width, the definition's margins kept.
        std::array<int32_t, 4> margins{};
        source.getPageMargins(margins);
        // For a sheet 12240 wide with margins of 720, the page becomes 23040 wide. Less its
        // margins that is 21600, exactly two strips of the 10800 a sheet can print. Plain doubling
        // to 24480 would leave 1440 too much for two sheets.
        source.setPageSize(SIZE{2 * sheet.cx - margins[0] - margins[1], sheet.cy});
        RFPagePrinterRouter router(run.document(), &source, nullptr);
        RFPrintOptions options;
        options.outputFile = CString::FromUtf8(out.string());
        ASSERT_EQ(PrintReportJob(router, options, device), 0u);
        // Read here because the router is gone after the block.
        formatted = router.getLastFormattedPage();
    }
    ASSERT_GT(formatted, 0u);
    EXPECT_EQ(pdfPages(out), static_cast<int>(2 * formatted));
    // The first sheet of each page shows its page number.
    EXPECT_EQ(shownPageNumber(sheetText(out, 1)), 1);
}

TEST_F(PrintCommandsTest, FindNamesThePagesATextIsOn)
{
    const int pages = listedPages();
    ASSERT_GT(pages, 1);
    struct Case {
        std::string text;
        std::vector<int> pages;
    };
    std::vector<int> every;
    for (int page = 1; page <= pages; ++page)
        every.push_back(page);
    // The trailing "of" keeps the search for page 1 from also matching pages 10 to 19. The total
    // stands on every page, so the third case must name them all.
    const Case cases[] = {
        {"Page 1 of", {1}},
        {"Page " + std::to_string(pages) + " of", {pages}},
        {" of " + std::to_string(pages), every},
        {"no such text anywhere", {}},
    };
    for (const Case& c : cases) {
        const ProgramRun found = lumora("find " + report() + " " + Quoted(c.text));
        // Finding nothing is still a success: the output is then just the line with a count of 0.
        ASSERT_EQ(found.status, 0) << found.output;
        std::string expected;
        for (int page : c.pages)
            expected += "page " + std::to_string(page) + "\n";
        expected += "pages with the text: " + std::to_string(c.pages.size()) + "\n";
        EXPECT_EQ(found.output, expected) << c.text;
    }
    // A usage mistake and a missing printer.
    EXPECT_EQ(lumora("find " + report() + " ''").status, 2);
    // Fewer than one copy and a backward page range are both usage mistakes, with status 2.
    EXPECT_EQ(lumora("print " + report() + " --copies 0").status, 2);
    EXPECT_EQ(lumora("print " + report() + " --pages 3-1").status, 2);
    const ProgramRun missing = lumora("print " + report() + " --printer 'No Such Printer'");
    // The command line itself is well formed here, so the status is 1 and not 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("lumora: print: there is no printer No Such Printer"), std::string::npos)
        << missing.output;
}

} // namespace
