// Orders by country with three running totals under each order line: the
// amount so far, the amount of the country so far (reset when a country
// starts) and the count of lines of 20 pieces or more (counted on a
// formula condition), and the amount so far under each page. Every page
// the built program lists shows, for each line, the cumulative sums
// sqlite3 computes over the same lines in the order the pages print them,
// and in its footer those of its last line; a page asked alone, in a
// process of its own or after later pages in this one, shows what it shows
// among all pages; a line's own record context, made after the pages,
// reads the totals the line printed; and each country's sections carry the
// group node path with the running totals where they stand.
#include "data/values/DSDataValue.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFGroupNodePath.h"
#include "formatting/pages/PFPrintTimeState.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "totals/summaries/DSRunningTotalSummaryUnion.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tests/tools/lumora/pages/PrintedAmounts.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/lumora/pages/PageObjects.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

constexpr int runningTotalYear = 2021;
// The first countries only, for pages enough and a run short enough: the
// record selection's part and the same in SQL.
const char16_t* const runningTotalCountriesFormula = u" and {customers.country} < \"C\"";
const char* const runningTotalCountriesSql = " AND c.country < 'C'";
// Where the second details section puts its fields, left to right: the
// order, the line, the amount so far, the country's amount so far, the
// count of large lines so far.
constexpr int32_t runningTotalColumns[] = {0, 1560, 3120, 4800, 6480};
constexpr int32_t runningTotalFieldWidth = 1560;
// Where the page footer shows the amount so far.
constexpr int32_t runningTotalFooterColumn = 9000;
const char16_t* const runningTotalNames[] = {u"Amount so far", u"Country so far", u"Large lines so far"};
// The one that counts.
constexpr size_t runningTotalCountIndex = 2;

// A condition on `kind` (the group or formula it watches given), with a
// reference held across the running total's creation.
RDRTotalConditionRef* runningTotalCondition(uint32_t kind, RDGroupAreaPair* group, RDFormulaFieldDefinition* formula)
{
    auto* made = new (std::nothrow) RDRTotalConditionRef(kind, nullptr, group, formula);
    if (made) {
        made->activate();
        made->addReference();
    }
    return made;
}

// The orders-by-country sample with a second details section holding the
// order, the line number and the three running totals.
uint32_t buildRunningTotalOrders(RDReportDocument& document)
{
    const SampleReport* orders = FindSampleReport("orders-by-country.rpt");
    RDReportDefinition* definition = document.getReportDefinition();
    if (!orders || !definition)
        return ReportError(Status::NotSupported);
    if (const uint32_t status = orders->build(document))
        return status;
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    RDAreaPair* details = SamplePairOfKind(*definition, RDAreaPairCode::DetailKind);
    RDGroupAreaPair* byCountry = definition->getGroupAreaPair(0);
    RDFieldDefinitionInterface* selection
        = definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    if (!fields || !details || !byCountry || !selection)
        return ReportError(Status::NotSupported);
    selection->setFormulaText(CString(SampleYearSelection) + CString(runningTotalCountriesFormula), 0);
    RDFormulaFieldDefinition* amount = nullptr;
    if (const uint32_t status = fields->createFormulaField(CString(u"Amount"), amount,
            RDFieldDefinitionInterface::ReportFormula))
        return status;
    RDFormulaFieldDefinition* large = nullptr;
    if (const uint32_t status = fields->createFormulaField(CString(u"Large line"), large,
            RDFieldDefinitionInterface::ReportFormula))
        return status;
    large->setFormulaText(CString(u"{order_lines.quantity} >= 20"), 0);
    RDFieldDefinition* order = nullptr;
    RDFieldDefinition* line = nullptr;
    if (const uint32_t status = fields->findOrCreateDatabaseFieldByName(u"orders.order_id", order))
        return status;
    if (const uint32_t status = fields->findOrCreateDatabaseFieldByName(u"order_lines.line_number", line))
        return status;

    struct Made {
        RDFieldDefinition* summarized;
        int32_t operation;
        RDRTotalConditionRef* evaluate;
        RDRTotalConditionRef* reset;
    };
    using Condition = RDRTotalConditionRef;
    constexpr int32_t sum = RDSummaryFieldDefinitionBase::SumOperation;
    constexpr int32_t count = RDSummaryFieldDefinitionBase::CountOperation;
    const Made made[] = {
        {amount, sum, runningTotalCondition(Condition::NoCondition, nullptr, nullptr),
            runningTotalCondition(Condition::NoCondition, nullptr, nullptr)},
        {amount, sum, runningTotalCondition(Condition::NoCondition, nullptr, nullptr),
            runningTotalCondition(Condition::OnChangeOfGroup, byCountry, nullptr)},
        {line, count, runningTotalCondition(Condition::OnFormula, nullptr, large),
            runningTotalCondition(Condition::NoCondition, nullptr, nullptr)},
    };
    std::vector<RDFieldDefinition*> shown{order, line};
    uint32_t status = 0;
    for (size_t i = 0; i < std::size(made); ++i) {
        const Made& total = made[i];
        RDRunningTotalFieldDefinition* field = nullptr;
        if (!total.evaluate || !total.reset)
            status = status ? status : ReportError(Status::MemoryFull);
        if (!status)
            status = fields->createRunningTotalField(total.summarized, total.operation, nullptr, 0,
                CString(runningTotalNames[i]), total.evaluate, total.reset, 0, field);
        // The running total holds its conditions from here.
        for (RDRTotalConditionRef* condition : {total.evaluate, total.reset})
            if (condition)
                condition->releaseReference();
        if (!status)
            shown.push_back(field);
    }
    if (status)
        return status;

    RDArea* area = details->getArea(true);
    RDSection* section = area ? details->createSection(true, static_cast<uint16_t>(area->getSectionCount())) : nullptr;
    if (!section)
        return ReportError(Status::MemoryFull);
    if (const uint32_t inserted = definition->insertSection(section)) {
        delete section;
        return inserted;
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        RDFieldObject* object = nullptr;
        if (const uint32_t placed
            = PlaceSampleField(*definition, section, shown[i], runningTotalColumns[i], 0x000000, object))
            return placed;
        object->setWidth(runningTotalFieldWidth);
    }
    section->setHeight(240);
    // The amount so far under each page too.
    RDSection* footer = SampleFirstSection(SamplePairOfKind(*definition, RDAreaPairCode::PageKind), false);
    RDFieldObject* object = nullptr;
    if (const uint32_t placed
        = PlaceSampleField(*definition, footer, shown[2], runningTotalFooterColumn, 0x000000, object))
        return placed;
    object->setWidth(runningTotalFieldWidth);
    return Status::Ok;
}

// A line as its running-totals section shows it.
struct RunningTotalLine {
    uint32_t page = 0;
    long record = 0;
    std::string texts[5];
    bool operator==(const RunningTotalLine&) const = default;
};

// The field's column in the running-totals section; -1 for none.
int runningTotalColumnAt(long x)
{
    for (size_t i = 0; i < std::size(runningTotalColumns); ++i)
        if (runningTotalColumns[i] == x)
            return static_cast<int>(i);
    return -1;
}

// The running-totals sections (not continued) of `lumora pages` output, in
// order, and each page's listing by its number.
struct RunningTotalListing {
    std::vector<RunningTotalLine> lines;
    std::map<uint32_t, std::string> pages;
    // The amount so far each page's footer shows.
    std::map<uint32_t, std::string> footers;
    // The last record each page shows a line of (either details section).
    std::map<uint32_t, long> lastRecords;
};

RunningTotalListing runningTotalListing(const std::string& output)
{
    RunningTotalListing listing;
    std::istringstream input(output);
    std::string text;
    uint32_t page = 0;
    RunningTotalLine* open = nullptr;
    bool inFooter = false;
    while (std::getline(input, text)) {
        if (text.rfind("page ", 0) == 0) {
            page = static_cast<uint32_t>(std::stoul(text.substr(5)));
            open = nullptr;
            continue;
        }
        if (page == 0)
            continue;
        listing.pages[page] += text + "\n";
        const size_t quote = text.find('"');
        const bool hasQuote = quote != std::string::npos && text.size() > quote + 1;
        const std::string quoted = hasQuote ? text.substr(quote + 1, text.size() - quote - 2) : "";
        if (inFooter && text.rfind("  field x " + std::to_string(runningTotalFooterColumn) + " ", 0) == 0)
            listing.footers[page] = quoted;
        if (text.rfind("section ", 0) == 0) {
            inFooter = text.rfind("section PFa ", 0) == 0;
            open = nullptr;
            std::istringstream words(text.substr(8));
            std::string name;
            std::string word;
            long record = 0;
            words >> name >> word >> record;
            if ((name == "Da" || name == "Db") && word == "record")
                listing.lastRecords[page] = record;
            if (name == "Db" && word == "record" && text.find(" continued") == std::string::npos) {
                listing.lines.push_back({page, record, {}});
                open = &listing.lines.back();
            }
            continue;
        }
        if (!open || text.rfind("  field x ", 0) != 0)
            continue;
        const int column = runningTotalColumnAt(std::stol(text.substr(10)));
        if (column >= 0)
            open->texts[column] = quoted;
    }
    return listing;
}

// Whether printed hundredths are the exact amount (in hundredths, to six
// places) rounded, either way on a half.
bool runningTotalRoundsTo(long long printed, const std::string& exact)
{
    const double difference = static_cast<double>(printed) - std::strtod(exact.c_str(), nullptr);
    return std::fabs(difference) <= 0.500001;
}

class RunningTotalPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport sample{"orders-running-totals.rpt", "orders with running totals", &buildRunningTotalOrders};
        ASSERT_EQ(WriteSampleReport(sample, CString::FromUtf8(m_report.string())), 0u);
    }

    std::string pagesArguments(const std::string& more) const
    {
        return "pages " + Quoted(m_report.string()) + " --param Year=" + std::to_string(runningTotalYear) + " " + more;
    }

    // The year's run in this process, its pages ready to format. The
    // command line installs the host's engine first, as the program does
    // before its first command.
    void runForPages(FormattedReport& report) const
    {
        ReleaseHostEngine();
        const CommandLineRun installed = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(installed.status, 0) << installed.output;
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        ReportRunOptions options;
        options.parameters.push_back("Year=" + std::to_string(runningTotalYear));
        ASSERT_EQ(report.run.run(m_report.string(), options), 0);
        ASSERT_NE(report.device.port(), nullptr);
        report.pages = std::make_unique<PFReportPages>(*report.run.document(), *report.run.dataSource(),
            report.device.port());
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders-running-totals.rpt";
};

TEST_F(RunningTotalPagesTest, EveryLineShowsTheSumsSqliteComputesOverTheLinesPrintedBeforeIt)
{
    const ProgramRun all = RunLumoraSendingErrors(pagesArguments("--all"), "2>&1");
    ASSERT_EQ(all.status, 0) << all.output;
    const RunningTotalListing listing = runningTotalListing(all.output);
    ASSERT_GT(listing.pages.size(), 10u) << all.output.substr(0, 2000);

    // The lines in the order printed, joined to their rows: every line of
    // the year once.
    std::string printed;
    for (size_t i = 0; i < listing.lines.size(); ++i) {
        const RunningTotalLine& line = listing.lines[i];
        printed += (i ? ",(" : "(") + std::to_string(i) + ","
            + std::to_string(PrintedHundredths(line.texts[0]) / 100) + ","
            + std::to_string(PrintedHundredths(line.texts[1]) / 100) + ")";
    }
    ASSERT_FALSE(printed.empty());
    const std::string lines = "WITH printed(position, order_id, line_number) AS (VALUES " + printed
        + "), rows AS (SELECT p.position, l.order_id, l.line_number, c.country,"
          " l.quantity * l.unit_price * (1 - l.discount) AS amount, l.quantity FROM printed p"
          " JOIN order_lines l ON l.order_id = p.order_id AND l.line_number = p.line_number"
          " JOIN orders o ON o.order_id = l.order_id JOIN customers c ON c.customer_id = o.customer_id"
          " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
        + std::to_string(runningTotalYear) + runningTotalCountriesSql + ") ";
    const auto year = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT count(*) FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
        " JOIN customers c ON c.customer_id = o.customer_id WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
        + std::to_string(runningTotalYear) + runningTotalCountriesSql);
    const auto distinct = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        lines + "SELECT count(*), count(DISTINCT order_id || '/' || line_number) FROM rows");
    ASSERT_EQ(year.size(), 1u);
    ASSERT_EQ(distinct.size(), 1u);
    EXPECT_EQ(std::to_string(listing.lines.size()), year[0][0]);
    EXPECT_EQ(distinct[0][0], year[0][0]);
    EXPECT_EQ(distinct[0][1], year[0][0]);

    const auto sums = ReadSqliteRows(LUMORA_SAMPLE_DATABASE, lines
        + "SELECT position, printf('%.6f', sum(amount) OVER (ORDER BY position) * 100),"
          " printf('%.6f', sum(amount) OVER (PARTITION BY country ORDER BY position) * 100),"
          " count(CASE WHEN quantity >= 20 THEN 1 END) OVER (ORDER BY position)"
          " FROM rows ORDER BY position");
    ASSERT_EQ(sums.size(), listing.lines.size());
    int wrong = 0;
    for (size_t i = 0; i < sums.size() && wrong < 10; ++i) {
        const RunningTotalLine& line = listing.lines[std::stoul(sums[i][0])];
        const bool amountRight = runningTotalRoundsTo(PrintedHundredths(line.texts[2]), sums[i][1]);
        const bool countryRight = runningTotalRoundsTo(PrintedHundredths(line.texts[3]), sums[i][2]);
        const bool largeRight = PrintedHundredths(line.texts[4]) == std::stoll(sums[i][3]) * 100;
        EXPECT_TRUE(amountRight && countryRight && largeRight)
            << "page " << line.page << " record " << line.record << ": printed " << line.texts[2] << " "
            << line.texts[3] << " " << line.texts[4] << ", sqlite3 " << sums[i][1] << " " << sums[i][2] << " "
            << sums[i][3];
        wrong += !(amountRight && countryRight && largeRight);
    }

    // Each page's footer shows the amount so far of the last line the page
    // shows (of the page before on a page without lines), not of the line
    // the next page starts with.
    std::map<long, std::string> amountOfRecord;
    for (const RunningTotalLine& line : listing.lines)
        amountOfRecord[line.record] = line.texts[2];
    std::string shownLast;
    for (const auto& [number, footer] : listing.footers) {
        if (const auto last = listing.lastRecords.find(number); last != listing.lastRecords.end())
            shownLast = amountOfRecord[last->second];
        EXPECT_EQ(footer, shownLast) << "page " << number;
    }
    EXPECT_EQ(listing.footers.size(), listing.pages.size());
}

TEST_F(RunningTotalPagesTest, APageAskedAloneShowsWhatItShowsAmongAllPages)
{
    const ProgramRun all = RunLumoraSendingErrors(pagesArguments("--all"), "2>/dev/null");
    ASSERT_EQ(all.status, 0) << all.output;
    const RunningTotalListing listing = runningTotalListing(all.output);
    const auto last = static_cast<uint32_t>(listing.pages.size());
    ASSERT_GT(last, 7u);
    for (const uint32_t number : {last, 7u, 1u}) {
        SCOPED_TRACE("page " + std::to_string(number));
        const ProgramRun alone
            = RunLumoraSendingErrors(pagesArguments("--page " + std::to_string(number)), "2>/dev/null");
        ASSERT_EQ(alone.status, 0) << alone.output;
        const RunningTotalListing shown = runningTotalListing(alone.output);
        ASSERT_EQ(shown.pages.size(), 1u);
        for (const RunningTotalLine& line : shown.lines)
            for (size_t column = 2; column < std::size(line.texts); ++column)
                EXPECT_FALSE(line.texts[column].empty()) << "record " << line.record;
        EXPECT_EQ(shown.pages.begin()->second, listing.pages.at(number));
    }
}

// The pages formatted in this process, asked for out of order: the last
// page with lines first, then one in the middle, then earlier ones, then
// page 1 again and one asked before.
TEST_F(RunningTotalPagesTest, PagesAskedOutOfOrderAndTheLinesOwnContextsKeepThePrintedTotals)
{
    const ProgramRun all = RunLumoraSendingErrors(pagesArguments("--all"), "2>/dev/null");
    ASSERT_EQ(all.status, 0) << all.output;
    const RunningTotalListing listing = runningTotalListing(all.output);
    ASSERT_FALSE(listing.lines.empty());
    // The last page with lines (the report footer's page may have none).
    const uint32_t last = listing.lines.back().page;
    ASSERT_GT(last, 7u);

    FormattedReport report;
    ASSERT_NO_FATAL_FAILURE(runForPages(report));
    RDReportDefinition& definition = *report.run.document()->getReportDefinition();
    RDFieldManager* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    ASSERT_NE(fields, nullptr);
    const RDSection* totalsSection = definition.getDetailArea()->getHeaderArea()->getSection(1);
    ASSERT_NE(totalsSection, nullptr);

    std::vector<RunningTotalLine> expected;
    for (const RunningTotalLine& line : listing.lines)
        expected.push_back(line);
    int checkedContexts = 0;
    for (const uint32_t number : {last, 7u, 3u, last - 1, 1u, 7u}) {
        SCOPED_TRACE("page " + std::to_string(number));
        uint32_t asked = number;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(report.pages->getPage(asked, page), 0u);
        ASSERT_EQ(asked, number);
        ASSERT_NE(page, nullptr);
        std::vector<RunningTotalLine> shown;
        for (int32_t i = 0; i < page->getSectionCount(); ++i) {
            PFFormattedSection& placed = *page->getSection(i);
            if (placed.section != totalsSection || placed.notPrinted || placed.continuedFromPreviousPage)
                continue;
            RunningTotalLine line{number, static_cast<long>(placed.getRecordNumber()), {}};
            const PFFormattedReportObjectList& objects = placed.getObjects();
            for (int32_t k = 0; k < objects.getSize(); ++k) {
                const int column = objects.object(k) ? runningTotalColumnAt(objects.object(k)->x) : -1;
                if (column >= 0)
                    line.texts[column] = PageObjectText(*objects.object(k));
            }
            shown.push_back(line);
            // The line's own context reads the totals it printed.
            PFFormattingDataContext* own = nullptr;
            ASSERT_EQ(placed.getDataContext(own), 0u);
            ASSERT_NE(own, nullptr);
            for (size_t t = 0; t < std::size(runningTotalNames); ++t) {
                RDFieldDefinition* total = fields->findRunningTotalField(CString(runningTotalNames[t]));
                ASSERT_NE(total, nullptr);
                DSFieldDataValue* value = nullptr;
                ASSERT_EQ(own->getFormattingContext().fetchFieldValue(total, value), 0u);
                ASSERT_NE(value, nullptr) << "record " << line.record;
                const void* bytes = nullptr;
                ASSERT_EQ(value->getValuePointer(bytes), 0u);
                ASSERT_NE(bytes, nullptr);
                // Amounts are held in hundredths, a count as a whole number.
                long long read = 0;
                if (t == runningTotalCountIndex) {
                    int32_t count = 0;
                    std::memcpy(&count, bytes, sizeof count);
                    read = count * 100LL;
                } else {
                    double amount = 0;
                    std::memcpy(&amount, bytes, sizeof amount);
                    read = std::llround(amount);
                }
                EXPECT_EQ(read, PrintedHundredths(line.texts[t + 2]))
                    << "record " << line.record << " " << CString(runningTotalNames[t]).ToUtf8();
            }
            ++checkedContexts;
        }
        std::vector<RunningTotalLine> listed;
        for (const RunningTotalLine& line : expected)
            if (line.page == number)
                listed.push_back(line);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(shown, listed);
    }
    EXPECT_GT(checkedContexts, 0);
}

// The tab-separated fields of a line of the export, its line end dropped.
std::vector<std::string> runningTotalExportFields(std::string line)
{
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    std::vector<std::string> fields;
    std::istringstream input(line);
    std::string field;
    while (std::getline(input, field, '\t'))
        fields.push_back(field);
    return fields;
}

// The separated-values export of the same report: a line for each record,
// its last fields those of the running-totals section, which show what the
// pages show, and every value read for it let go of (the sanitizer build
// fails a run that leaves one behind).
TEST_F(RunningTotalPagesTest, ASeparatedValuesExportHoldsTheTotalsEachLinePrintsAndLeavesNoValueBehind)
{
    const ProgramRun all = RunLumoraSendingErrors(pagesArguments("--all"), "2>/dev/null");
    ASSERT_EQ(all.status, 0) << all.output;
    const RunningTotalListing listing = runningTotalListing(all.output);
    ASSERT_FALSE(listing.lines.empty());

    const fs::path csv = m_folder.path() / "running-totals.csv";
    const ProgramRun exported = RunLumoraSendingErrors("export " + Quoted(m_report.string()) + " " + Quoted(csv.string())
            + " --format csv --separator tab --param Year=" + std::to_string(runningTotalYear),
        "2>&1");
    ASSERT_EQ(exported.status, 0) << exported.output.substr(0, 3000);
    EXPECT_EQ(exported.output.find("LeakSanitizer"), std::string::npos) << exported.output.substr(0, 3000);

    std::ifstream in(csv);
    std::string text;
    size_t row = 0;
    int wrong = 0;
    constexpr size_t shownFields = std::extent_v<decltype(RunningTotalLine::texts)>;
    // The heading line names the fields, the running totals by their names.
    ASSERT_TRUE(std::getline(in, text));
    const std::vector<std::string> heading = runningTotalExportFields(text);
    ASSERT_GE(heading.size(), shownFields) << text;
    std::vector<std::string> names;
    for (const char16_t* name : runningTotalNames)
        names.push_back(CString(name).ToUtf8());
    EXPECT_EQ(std::vector<std::string>(heading.end() - static_cast<long>(names.size()), heading.end()), names);
    while (std::getline(in, text) && wrong < 10) {
        SCOPED_TRACE("line " + std::to_string(row + 1));
        ASSERT_LT(row, listing.lines.size()) << text;
        const std::vector<std::string> fields = runningTotalExportFields(text);
        ASSERT_GE(fields.size(), shownFields) << text;
        const RunningTotalLine& printed = listing.lines[row];
        const std::vector<std::string> expected(std::begin(printed.texts), std::end(printed.texts));
        const std::vector<std::string> last(fields.end() - shownFields, fields.end());
        EXPECT_EQ(last, expected) << "page " << printed.page << " record " << printed.record;
        wrong += last != expected;
        ++row;
    }
    EXPECT_EQ(row, listing.lines.size());
}

} // namespace

// Each country's group sections on the pages carry where they stand in
// the group tree and the running totals there: a country's footer its
// node path of one key with the amount of the country so far that sqlite3
// sums over the country's lines, and the amount so far over every line up
// to the country's last, in the order the countries print.
TEST_F(RunningTotalPagesTest, EachCountrysGroupNodePathCarriesTheRunningTotalsAtItsFooter)
{
    FormattedReport report;
    ASSERT_NO_FATAL_FAILURE(runForPages(report));
    RDReportDefinition& definition = *report.run.document()->getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    ASSERT_NE(fields, nullptr);
    const RDFieldDefinition* amountSoFar = fields->findRunningTotalField(CString(runningTotalNames[0]));
    const RDFieldDefinition* countrySoFar = fields->findRunningTotalField(CString(runningTotalNames[1]));
    ASSERT_NE(amountSoFar, nullptr);
    ASSERT_NE(countrySoFar, nullptr);

    // Every footer of a country once, in print order.
    struct CountryFooter {
        std::string country;
        double amountSoFar = 0;
        double countrySoFar = 0;
    };
    std::vector<CountryFooter> footers;
    uint32_t count = 0;
    ASSERT_EQ(report.pages->countPages(count), 0u);
    for (uint32_t number = 1; number <= count; ++number) {
        uint32_t asked = number;
        PFFormattedPage* page = nullptr;
        ASSERT_EQ(report.pages->getPage(asked, page), 0u);
        ASSERT_NE(page, nullptr);
        for (int32_t i = 0; i < page->getSectionCount(); ++i) {
            const PFFormattedSection& placed = *page->getSection(i);
            if (placed.notPrinted || !placed.isGroupArea() || placed.getGroupNumber() != 0)
                continue;
            SCOPED_TRACE("page " + std::to_string(number) + " record " + std::to_string(placed.getRecordNumber()));
            const PFGroupNodePath* path = placed.getGroupNodePath();
            ASSERT_NE(path, nullptr);
            EXPECT_EQ(path->getPath().getCount(), 1);
            ASSERT_TRUE(path->holdsRunningTotals());
            if (!placed.isFooter() || placed.continuedFromPreviousPage)
                continue;
            CString text;
            ASSERT_EQ(placed.getGroupPathText(1, text), 0u);
            const std::string named = text.ToUtf8();
            const size_t open = named.find('[');
            ASSERT_NE(open, std::string::npos) << named;
            CountryFooter footer{named.substr(open + 1, named.size() - open - 2)};
            bool isNull = true;
            DSRunningTotalSummaryUnion& totals = *path->getTotals()->getRunningTotals();
            ASSERT_EQ(totals.getResultAsDouble(amountSoFar, footer.amountSoFar, isNull), 0u);
            EXPECT_FALSE(isNull);
            ASSERT_EQ(totals.getResultAsDouble(countrySoFar, footer.countrySoFar, isNull), 0u);
            EXPECT_FALSE(isNull);
            footers.push_back(footer);
        }
    }
    const auto sums = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT country, printf('%.6f', sum(amount) * 100), printf('%.6f', sum(sum(amount)) OVER (ORDER BY country)"
        " * 100) FROM (SELECT c.country, l.quantity * l.unit_price * (1 - l.discount) AS amount FROM order_lines l"
        " JOIN orders o ON o.order_id = l.order_id JOIN customers c ON c.customer_id = o.customer_id"
        " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
            + std::to_string(runningTotalYear) + runningTotalCountriesSql
            + ") GROUP BY country ORDER BY country");
    ASSERT_EQ(footers.size(), sums.size());
    ASSERT_FALSE(sums.empty());
    for (size_t i = 0; i < sums.size(); ++i) {
        EXPECT_EQ(footers[i].country, sums[i][0]);
        EXPECT_TRUE(runningTotalRoundsTo(std::llround(footers[i].countrySoFar), sums[i][1]))
            << sums[i][0] << ": " << footers[i].countrySoFar << ", sqlite3 " << sums[i][1];
        EXPECT_TRUE(runningTotalRoundsTo(std::llround(footers[i].amountSoFar), sums[i][2]))
            << sums[i][0] << ": " << footers[i].amountSoFar << ", sqlite3 " << sums[i][2];
    }
}
