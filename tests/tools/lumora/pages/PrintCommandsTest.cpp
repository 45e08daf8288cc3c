// The orders-by-country sample printed by the built program into PDF and
// read back with poppler's tools: the sheets of collated and uncollated
// copies come in their order, the built-in printer (which makes one copy
// itself) receives one document per collated copy, every printed page
// shows the group names and totals `lumora pages` lists for it, a page
// twice as wide as the sheet prints as two sheets, a country's group is
// found on the page its header starts, `lumora find` names the pages a
// text is on, and a print into a file holds what the PDF export writes:
// the same pages, sizes, texts and fonts in a file of about its size.
#include "data/totals/DSGroupPath.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "export/RFEngineDataSource.h"
#include "export/RFPageRouter.h"
#include "export/RFPrintJob.h"
#include "export/RFPrinterDevice.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "foundation/printers/Printer.h"
#include "foundation/printers/PrinterFactory.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "report/sections/RDSection.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/data/ReportRun.h"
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

bool havePoppler()
{
    return storagetest::RunCommand("command -v pdfinfo && command -v pdftotext").has_value();
}

int pdfPages(const fs::path& file)
{
    const auto info = storagetest::RunCommand("pdfinfo " + Quoted(file.string()));
    if (!info)
        return -1;
    std::smatch match;
    const std::regex pages("Pages:\\s+([0-9]+)");
    return std::regex_search(*info, match, pages) ? std::stoi(match[1]) : -1;
}

std::string packed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

// The text of each sheet, every run of white space gone.
std::vector<std::string> sheetTexts(const fs::path& file)
{
    const auto text = storagetest::RunCommand("pdftotext " + Quoted(file.string()) + " -");
    std::vector<std::string> sheets;
    std::string sheet;
    for (char c : text.value_or("")) {
        // pdftotext ends every page with a form feed.
        if (c == '\f') {
            sheets.push_back(packed(sheet));
            sheet.clear();
        } else {
            sheet += c;
        }
    }
    return sheets;
}

// Each page's size as pdfinfo gives it ("612 x 792 pts (letter)").
std::vector<std::string> pageSizes(const fs::path& file, int pages)
{
    const auto info = storagetest::RunCommand(
        "pdfinfo -f 1 -l " + std::to_string(pages) + " " + Quoted(file.string()));
    std::vector<std::string> sizes;
    const std::regex size("Page +[0-9]+ size: +([^\n]*)");
    const std::string text = info.value_or("");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), size); it != std::sregex_iterator(); ++it)
        sizes.push_back((*it)[1]);
    return sizes;
}

// The fonts a PDF embeds, by name without their subset tag, with their
// type and encoding as pdffonts lists them.
std::vector<std::string> embeddedFonts(const fs::path& file)
{
    const auto listed = storagetest::RunCommand("pdffonts " + Quoted(file.string()));
    std::vector<std::string> fonts;
    std::istringstream lines(listed.value_or(""));
    std::string line;
    const std::regex font("^(?:[A-Z]{6}\\+)?(\\S+) +(.*?) +[0-9]+ +[0-9]+$");
    while (std::getline(lines, line)) {
        std::smatch match;
        if (std::regex_match(line, match, font))
            fonts.push_back(match[1].str() + " " + match[2].str());
    }
    return fonts;
}

// "Page N of M" of a sheet, as its packed text shows it; 0 when none.
int shownPageNumber(const std::string& packed)
{
    std::smatch match;
    const std::regex page("Page([0-9]+)of([0-9]+)");
    return std::regex_search(packed, match, page) ? std::stoi(match[1]) : 0;
}

class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        fs::create_directories(m_spool);
    }

    // What the program writes to its standard output; its standard error
    // (a sanitizer's report among it) is dropped.
    ProgramRun lumora(const std::string& arguments) { return RunLumoraSendingErrors(arguments, "2>/dev/null"); }
    std::string report() const { return Quoted(m_report.string()); }

    // The page count `lumora pages` gives.
    int listedPages()
    {
        const ProgramRun listed = lumora("pages " + report());
        std::smatch match;
        const std::regex pages("pages: ([0-9]+)");
        return listed.status == 0 && std::regex_search(listed.output, match, pages) ? std::stoi(match[1]) : -1;
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    // The built-in printer, never a real queue.
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    fs::path m_spool = m_folder.path() / "spool";
    ScopedEnvironment m_printFolder{"LUMORA_PRINT_OUTPUT_DIR", m_spool.c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

TEST_F(PrintCommandsTest, CopiesComeInTheirOrderAndTheBuiltInPrinterGetsOneDocumentACopy)
{
    if (!havePoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    const int pages = listedPages();
    ASSERT_GT(pages, 3);
    // Pages 2 to 4 of the report.
    struct Case {
        const char* options;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"--copies 3 --collate", {2, 3, 4, 2, 3, 4, 2, 3, 4}},
        {"--copies 3", {2, 2, 2, 3, 3, 3, 4, 4, 4}},
        {"--copies 2 --collate --pages 4-4", {4, 4}},
    };
    for (const Case& c : cases) {
        const fs::path out = m_folder.path() / "copies.pdf";
        const std::string range = std::string(c.options).find("--pages") == std::string::npos ? " --pages 2-4" : "";
        const ProgramRun printed
            = lumora("print " + report() + " " + c.options + range + " --output " + Quoted(out.string()));
        ASSERT_EQ(printed.status, 0) << printed.output;
        EXPECT_EQ(printed.output, "printed " + std::to_string(pages) + " pages of " + m_report.string() + "\n");
        ASSERT_EQ(pdfPages(out), static_cast<int>(c.order.size())) << c.options;
        const std::vector<std::string> sheets = sheetTexts(out);
        ASSERT_EQ(sheets.size(), c.order.size()) << c.options;
        for (size_t sheet = 0; sheet < sheets.size(); ++sheet)
            EXPECT_EQ(shownPageNumber(sheets[sheet]), c.order[sheet]) << c.options << " sheet " << sheet + 1;
    }
    // Nothing went to the printer's folder.
    EXPECT_TRUE(fs::is_empty(m_spool));

    // The built-in printer makes one copy: three collated copies are three
    // documents of every page.
    const ProgramRun spooled = lumora("print " + report() + " --copies 3 --collate --pages 1-2");
    ASSERT_EQ(spooled.status, 0) << spooled.output;
    std::vector<fs::path> jobs;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_spool))
        jobs.push_back(entry.path());
    ASSERT_EQ(jobs.size(), 3u);
    for (const fs::path& job : jobs) {
        EXPECT_EQ(pdfPages(job), 2) << job;
        const std::vector<std::string> sheets = sheetTexts(job);
        ASSERT_EQ(sheets.size(), 2u) << job;
        EXPECT_EQ(shownPageNumber(sheets[0]), 1) << job;
        EXPECT_EQ(shownPageNumber(sheets[1]), 2) << job;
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
    ASSERT_GT(pages, 3);
    const std::vector<std::string> sheets = sheetTexts(out);
    ASSERT_EQ(static_cast<int>(sheets.size()), pages);
    int compared = 0;
    // The first pages, one from the middle and the last (each listing
    // formats the report afresh).
    for (const int page : {1, 2, pages / 2, pages}) {
        const ProgramRun listed = lumora("pages " + report() + " --page " + std::to_string(page));
        ASSERT_EQ(listed.status, 0) << listed.output;
        const std::string& sheet = sheets[static_cast<size_t>(page - 1)];
        std::istringstream lines(listed.output);
        std::string line;
        const std::regex quoted("^  (field|text) .*\"(.*)\"$");
        bool pageHeader = false;
        while (std::getline(lines, line)) {
            // The page header's print date may change between two runs.
            if (line.rfind("section ", 0) == 0)
                pageHeader = line.rfind("section PH", 0) == 0;
            std::smatch match;
            if (pageHeader || !std::regex_match(line, match, quoted))
                continue;
            const std::string shown = packed(match[2].str());
            if (shown.empty())
                continue;
            // A name longer than its box is cut at the box's right edge,
            // where the printer's font measures a little wider than the
            // listing's: its first part is printed.
            const bool whole = sheet.find(shown) != std::string::npos;
            EXPECT_TRUE(whole || (shown.size() > 12 && sheet.find(shown.substr(0, shown.size() - 3)) != std::string::npos))
                << "page " << page << ": " << match[2];
            ++compared;
        }
    }
    EXPECT_GT(compared, 40);
}

TEST_F(PrintCommandsTest, AWidePagePrintsAsTwoSheetsAndGroupsAreFoundOnTheirPages)
{
    if (!havePoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    // The command line installs the host's engine in this process, as the
    // program does before its first command.
    {
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
    }
    ReleaseHostEngine();
    InstallSqliteQueryEngine();
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    std::unique_ptr<Printer> printer = createSpecificPrinter(nullptr, BuiltInPrinterName, nullptr, nullptr, 1);
    ASSERT_NE(printer, nullptr);
    const fs::path out = m_folder.path() / "wide.pdf";
    uint32_t formatted = 0;
    {
        RFPrinterDevice device(*printer);
        RFEngineDataSource source(*run.document(), *run.dataSource());
        const SIZE sheet = printer->getPaperSize();
        // Twice the sheet's printable width, the definition's margins kept.
        std::array<int32_t, 4> margins{};
        source.getPageMargins(margins);
        source.setPageSize(SIZE{2 * sheet.cx - margins[0] - margins[1], sheet.cy});
        RFPagePrinterRouter router(run.document(), &source, nullptr);
        RFPrintOptions options;
        options.outputFile = CString::FromUtf8(out.string());
        ASSERT_EQ(PrintReportJob(router, options, device), 0u);
        formatted = router.getLastFormattedPage();
    }
    ASSERT_GT(formatted, 0u);
    EXPECT_EQ(pdfPages(out), static_cast<int>(2 * formatted));

    // The page each country's group starts on, found through its path, is
    // the first whose country header shows the group's first record.
    {
        // Pages are measured on the printer's context.
        RFPrinterDevice measuring(*printer);
        ASSERT_TRUE(measuring.open());
        CSPort* port = measuring.getPort();
        RFEngineDataSource source(*run.document(), *run.dataSource());
        RFPageViewRouter router(run.document(), &source, nullptr);
        int checked = 0;
        for (uint32_t index = 0; index < 40; ++index) {
            DSGroupPath path;
            ASSERT_TRUE(path.push(index));
            uint32_t first = 0;
            uint16_t level = 0;
            if (!source.findGroup(path, first, level))
                break;
            EXPECT_EQ(level, 1);
            uint32_t number = 1;
            uint16_t done = 0;
            ASSERT_EQ(router.findGroupByPath(path, port, &number, &done, nullptr, 0, nullptr), 0u) << index;
            ASSERT_EQ(done, 1) << index;
            auto showsHeader = [&](uint32_t pageNumber) {
                uint32_t asked = pageNumber;
                PFFormattedPage* page = nullptr;
                EXPECT_EQ(router.getPage(&asked, port, &page), 0u);
                for (int32_t i = 0; page && i < page->getSectionCount(); ++i) {
                    const PFFormattedSection* placed = page->getSection(i);
                    const RDSectionCode& code = placed->section->getSectionCode();
                    if (!placed->notPrinted && code.getKind() == RDAreaPairCode::GroupKind && code.isHeader()
                        && code.getGroupIndex() == 0 && placed->getRecordNumber() == first + 1)
                        return true;
                }
                return false;
            };
            EXPECT_TRUE(showsHeader(number)) << "country " << index << " on page " << number;
            if (number > 1) {
                EXPECT_FALSE(showsHeader(number - 1)) << "country " << index << " before page " << number;
            }
            ++checked;
        }
        EXPECT_GT(checked, 3);
    }
    // The left slice of each page shows its page number, the right one
    // (beyond the sheet's printable width) does not.
    const std::vector<std::string> sheets = sheetTexts(out);
    ASSERT_EQ(sheets.size(), 2 * formatted);
    for (uint32_t page = 1; page <= formatted; ++page) {
        EXPECT_EQ(shownPageNumber(sheets[2 * page - 2]), static_cast<int>(page));
        EXPECT_EQ(shownPageNumber(sheets[2 * page - 1]), 0);
    }
}

TEST_F(PrintCommandsTest, AFilePrintHoldsThePagesTextsAndFontsOfTheExport)
{
    if (!havePoppler() || !storagetest::RunCommand("command -v pdffonts").has_value())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo, pdftotext and pdffonts (poppler-utils)");
    const fs::path exported = m_folder.path() / "exported.pdf";
    const fs::path printed = m_folder.path() / "printed.pdf";
    ASSERT_EQ(lumora("export " + report() + " " + Quoted(exported.string())).status, 0);
    const ProgramRun print = lumora("print " + report() + " --output " + Quoted(printed.string()));
    ASSERT_EQ(print.status, 0) << print.output;
    const int pages = pdfPages(exported);
    ASSERT_GT(pages, 3);
    EXPECT_EQ(pdfPages(printed), pages);
    EXPECT_EQ(pageSizes(printed, pages), pageSizes(exported, pages));
    EXPECT_EQ(static_cast<int>(pageSizes(exported, pages).size()), pages);
    const std::vector<std::string> texts = sheetTexts(exported);
    ASSERT_EQ(static_cast<int>(texts.size()), pages);
    EXPECT_EQ(sheetTexts(printed), texts);
    // The text is drawn once, in the export's fonts: none is added for a
    // second shaping of it.
    const std::vector<std::string> fonts = embeddedFonts(exported);
    EXPECT_FALSE(fonts.empty());
    EXPECT_EQ(embeddedFonts(printed), fonts);
    const double ratio = static_cast<double>(fs::file_size(printed)) / static_cast<double>(fs::file_size(exported));
    EXPECT_GT(ratio, 0.9);
    EXPECT_LT(ratio, 1.1);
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
    const Case cases[] = {
        {"Page 1 of", {1}},
        {"Page " + std::to_string(pages) + " of", {pages}},
        {" of " + std::to_string(pages), every},
        {"no such text anywhere", {}},
    };
    for (const Case& c : cases) {
        const ProgramRun found = lumora("find " + report() + " " + Quoted(c.text));
        ASSERT_EQ(found.status, 0) << found.output;
        std::string expected;
        for (int page : c.pages)
            expected += "page " + std::to_string(page) + "\n";
        expected += "pages with the text: " + std::to_string(c.pages.size()) + "\n";
        EXPECT_EQ(found.output, expected) << c.text;
    }
    // A usage mistake and a missing printer.
    EXPECT_EQ(lumora("find " + report() + " ''").status, 2);
    EXPECT_EQ(lumora("print " + report() + " --copies 0").status, 2);
    EXPECT_EQ(lumora("print " + report() + " --pages 3-1").status, 2);
    const ProgramRun missing = RunLumora("print " + report() + " --printer 'No Such Printer'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("lumora: print: there is no printer No Such Printer"), std::string::npos)
        << missing.output;
}

TEST_F(PrintCommandsTest, UncollatedCopiesOnThePrinterAreOneJobWithEachPageInTurn)
{
    if (!havePoppler())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("pdfinfo and pdftotext (poppler-utils)");
    const int pages = listedPages();
    ASSERT_GT(pages, 2);
    const ProgramRun spooled = lumora("print " + report() + " --pages 1-2 --copies 2");
    ASSERT_EQ(spooled.status, 0) << spooled.output;
    EXPECT_EQ(spooled.output, "printed " + std::to_string(pages) + " pages of " + m_report.string() + "\n");
    std::vector<fs::path> jobs;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_spool))
        jobs.push_back(entry.path());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(pdfPages(jobs[0]), 4);
    const std::vector<std::string> sheets = sheetTexts(jobs[0]);
    ASSERT_EQ(sheets.size(), 4u);
    const int order[] = {1, 1, 2, 2};
    for (size_t sheet = 0; sheet < sheets.size(); ++sheet)
        EXPECT_EQ(shownPageNumber(sheets[sheet]), order[sheet]) << "sheet " << sheet + 1;
}

} // namespace
