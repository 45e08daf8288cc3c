// The orders-by-country sample formatted into pages, in this process and
// by the built program: every group of the year comes in order with the
// totals SQLite's GROUP BY gives and with those the group tree command
// lists, the page breaks of its fixed-height sections are those of the
// small page model kept with the page loop's tests, the definition's
// answers follow the definition, and the program prints and draws pages
// and refuses what is not a page.
#include "data/sources/source/DSDataSource.h"
#include "data/values/DSDataValue.h"
#include "data/values/DataValueTypes.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "export/RFExportRouter.h"
#include "export/supervisor/ExportReportPages.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/adapters/PFDefinitionStructure.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/objects/PFFormattedFieldObject.h"
#include "formatting/objects/PFFormattedTextObject.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pictures/PFFormattedPictureObject.h"
#include "formatting/state/PFFormattingDataContext.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextDefinition.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPairCode.h"
#include "report/sections/RDSection.h"
#include "tests/export/supervisor/RecordingFormatLibrary.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/pages/CountedOrdersSample.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tests/tools/lumora/pages/PrintedAmounts.h"
#include "tools/lumora/data/GroupsCommand.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/FieldObjectSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// A group as the pages show it or SQLite totals it: its name, its count of
// order lines and its amount in hundredths.
struct PagedGroup {
    // A customer's name stands as it is and a country's carries the prefix "C ", so one list can
    // hold both levels and a test can pick out the customers by dropping the names that start with
    // "C ".
    std::string name;
    // The count is kept as a plain number. A field printed as "12" parses to 1200 hundredths, so
    // the code that reads it from a page divides by 100 before storing it here.
    long long lines = 0;
    // Printed: hundredths; from SQLite: millionths of a hundredth.
    long long hundredths = 0;
    // Printed: the amount's text without thousands separators.
    std::string amount;
};

// Hundredths given to six places ("12345.500000") in millionths of a
// hundredth.
long long pagedMillionths(const std::string& text)
{
    // The text holds hundredths with six decimals, so multiplying by a million gives a whole
    // number: "12345.500000" becomes 12345500000. llround takes up the small error the product may
    // have in a double, where a plain cast could land one below.
    return std::llround(std::strtod(text.c_str(), nullptr) * 1000000);
}

// Whether printed hundredths are the exact total (in millionths of a
// hundredth) rounded to hundredths, either way on a half.
bool roundsTo(long long printed, long long exact)
{
    // Both sides are brought to millionths of a hundredth. An exact 12345500000 accepts 12345
    // (difference -500000) and 12346 (difference 500000), while 12347 misses by 1500000. The one
    // beyond 500000 in the limits leaves room for the sixth decimal having been rounded itself.
    const long long difference = printed * 1000000 - exact;
    return difference <= 500001 && difference >= -500001;
}

// The groups of a year's order lines: the countries ("C name") each
// followed by its customers ("  name"), innermost closed first as the
// footers print them: each customer, then its country after its last.
std::vector<PagedGroup> sqliteGroupsOfYear(int year)
{
    // The queries share this text, so they total the same order lines. strftime gives the year as
    // text, and SQLite never finds a text equal to an integer when neither side has a column's
    // type, hence the CAST before the comparison with the number.
    const std::string from = " FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
                             " JOIN customers c ON c.customer_id = o.customer_id"
                             " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
        + std::to_string(year);
    // The report totals each line's amount as its formula gives it and
    // prints the total rounded to hundredths; the sum is taken here in
    // millionths so that a total on a half hundredth may print either way.
    const std::string amount = "printf('%.6f', sum(l.quantity * l.unit_price * (1 - l.discount)) * 100)";
    // Rows (A, x), (A, y), (B, z) come out as x, y, "C A", z, "C B". The tests compare by
    // position, so this order has to stay the one in which the footers print.
    std::vector<PagedGroup> groups;
    const auto customers = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT c.country, c.company, count(*), " + amount + from
        + " GROUP BY c.country, c.company ORDER BY c.country, c.company");
    // The countries are totalled by SQLite rather than added up from the customers, which keeps a
    // country's exact total free of the customers' own rounding to six decimals.
    const auto countries = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT c.country, count(*), " + amount + from + " GROUP BY c.country ORDER BY c.country");
    // Index of the next country total to hand out. Both queries read the same lines and order by
    // country, so it moves on by one whenever the customers' country changes and stays in step
    // without comparing names.
    size_t country = 0;
    for (size_t i = 0; i < customers.size(); ++i) {
        groups.push_back({customers[i][1], std::stoll(customers[i][2]), pagedMillionths(customers[i][3])});
        // The last customer of a country is the last row of all or one whose successor has another
        // country. The size is tested first, so the row after the last is not read.
        const bool lastOfCountry = i + 1 == customers.size() || customers[i + 1][0] != customers[i][0];
        if (lastOfCountry && country < countries.size()) {
            groups.push_back({"C " + countries[country][0], std::stoll(countries[country][1]),
                pagedMillionths(countries[country][2])});
            ++country;
        }
    }
    return groups;
}

// The measuring device the pages are laid out on, as the program has it.
class PagedMeasuring {
public:
    // The context is made while the display geometry's last value is 1440, and the geometry is set
    // to 96 straight afterwards. CreateIC has to stay between the two calls. If it fails, no port
    // is made and port() returns null, which formatGiving checks before it lays out pages.
    PagedMeasuring()
    {
        SetDisplayGeometry(1920, 1080, 1440);
        const bool made = m_dc.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr);
        SetDisplayGeometry(1920, 1080, 96);
        if (made)
            m_port = std::make_unique<CSPort>(&m_dc);
    }
    ~PagedMeasuring()
    {
        // The font is deselected in the destructor's body, while the port and the device context
        // under it both still exist; the members are destroyed only after the body ends.
        if (m_port)
            m_port->selectFont(nullptr, 0);
    }
    CSPort* port() const { return m_port.get(); }

private:
    // The port is given the address of this context. Members are destroyed in reverse order of
    // declaration, so the context must stay declared before the port for the port to go first.
    CDC m_dc;
    std::unique_ptr<CSPort> m_port;
};

std::string pagedText(const PFFormattedReportObjectBase& object)
{
    // Stays empty for an object that is neither a field nor a text, and for a text object without
    // a definition. The caller still adds that empty string to its list, so the number of texts in
    // a section is its number of objects, not of visible texts.
    CString text;
    if (const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(&object))
        text = field->getText();
    else if (const auto* shown = dynamic_cast<const PFFormattedTextObject*>(&object))
        if (const RDTextDefinition* definition = shown->getTextDefinition())
            definition->getPlainText(text, true);
    return text.ToUtf8();
}

// The objects' texts of a section, left to right.
std::vector<std::string> pagedTexts(const PFFormattedSection& section)
{
    // Position and text are kept together because the object list need not run from left to right.
    // The sort compares x alone and std::sort is not stable, so objects with the same x come in no
    // fixed order; the tests index the result where the columns stand apart.
    std::vector<std::pair<int32_t, std::string>> placed;
    const PFFormattedReportObjectList& objects = section.getObjects();
    for (int32_t k = 0; k < objects.getSize(); ++k)
        if (const PFFormattedReportObjectBase* object = objects.object(k))
            placed.emplace_back(object->x, pagedText(*object));
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> texts;
    for (auto& [x, text] : placed)
        texts.push_back(text);
    return texts;
}

// "PHa", "GH0a", "Da", "GF1a", "RFa": the page model's names.
std::string modelLabel(const RDSection& section)
{
    // The switch goes by the section code's kind: 1 for page areas, 2 for report areas, 3 for
    // groups, and anything else counts as details. Kind 3 as a header with group index 1 and
    // section number 0 gives "GH1a".
    const RDSectionCode& code = section.getSectionCode();
    std::string label;
    switch (code.getKind()) {
    case 1:
        label = code.isHeader() ? "PH" : "PF";
        break;
    case 2:
        label = code.isHeader() ? "RH" : "RF";
        break;
    case 3:
        label = (code.isHeader() ? "GH" : "GF") + std::to_string(code.getGroupIndex());
        break;
    default:
        label = "D";
    }
    // The section number picks the letter, so the three sections of a report footer are RFa, RFb
    // and RFc. The cast is needed because 'a' plus a number is an int, which cannot be appended to
    // a string as a character.
    return label + static_cast<char>('a' + code.getNumber());
}

// A page as the model writes it: "PHa:0+600 GH0a#1:600+240 ... PFa:14760+600".
std::string modelPage(const PFFormattedPage& page)
{
    // The result is compared as a whole string with a line the page model prints, so the spaces,
    // marks and order of parts here must match the model's own writing exactly.
    std::string text;
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection& placed = *page.getSection(i);
        if (placed.notPrinted || !placed.section)
            continue;
        if (!text.empty())
            text += " ";
        // The mark for a section carried over from the page before goes in front of the label and
        // the one for a section that runs on goes after the height. A middle piece of details
        // record 12 at 0 with height 900 reads "<Da#12:0+900>".
        if (placed.continuedFromPreviousPage)
            text += "<";
        text += modelLabel(*placed.section);
        // Sections of the page header and footer get no record number. The others do, which makes
        // the comparison also catch a page that has the right heights but starts on the wrong
        // record.
        if (!placed.isPageArea())
            text += "#" + std::to_string(placed.getRecordNumber());
        text += ":" + std::to_string(placed.y) + "+" + std::to_string(placed.height);
        if (placed.continuesOnNextPage)
            text += ">";
    }
    return text;
}

// Fixture that writes the orders report into a temporary folder and gives the tests two ways to
// its pages: formatted in this process through a Formatted, or through the built program with the
// report's path. Helpers that use ASSERT return void, as GoogleTest's fatal assertions require,
// and hand results back through reference parameters.
class PageCommandsTest : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test's body from running, so the tests can take it that
    // the report file exists and that one run through the command line has succeeded.
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // Called once the report is written and before the command line runs, which installs an
        // engine of its own; the order of writing, releasing and running has to be kept.
        ReleaseHostEngine();
        // The command line installs the host's engine in this process, as
        // the program does before its first command.
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_report.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
    }

    // The year's pages formatted in this process: each page's sections.
    struct Formatted {
        // The page maker is built on this run's document and data source and on the port in
        // `measuring`. As the last of the objects declared it is destroyed first, before what it
        // works on.
        ReportRun run;
        PagedMeasuring measuring;
        std::unique_ptr<PFReportPages> pages;
        // Stays 0 when the formatting was asked not to count. Loops over the pages run from 1 to
        // this number, so a test that formats uncounted has to count first or ask for pages one by
        // one.
        uint32_t count = 0;
    };
    void format(Formatted& formatted, const std::string& year, const fs::path& report = {}, bool count = true,
        const std::function<uint32_t(RDReportDocument&)>& beforePass = {})
    {
        // An empty year passes no parameter at all, which leaves the report on its default year;
        // the tests compare that case with SampleDefaultYear. "2022" becomes the parameter
        // "Year=2022".
        formatGiving(formatted, year.empty() ? std::string() : "Year=" + year, report, count, beforePass);
    }
    // As format, the parameter given as NAME=VALUE (none when empty).
    void formatGiving(Formatted& formatted, const std::string& parameter, const fs::path& report = {},
        bool count = true, const std::function<uint32_t(RDReportDocument&)>& beforePass = {})
    {
        // The engine starts afresh, as a new process's.
        DBConnectionRegistry::instance().clear();
        // The connection registry is cleared first, then the engine component is released, and the
        // SQLite engine is installed last, before the run. Tests that format twice in one process
        // depend on this to keep the second run from building on the first one's connections.
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ReportRunOptions options;
        // The hook is passed on with the options and gets the run's document. A change made there
        // reaches both the pages and the group listing, since both are made from this one run.
        options.beforePass = beforePass;
        if (!parameter.empty())
            options.parameters.push_back(parameter);
        ASSERT_EQ(formatted.run.run((report.empty() ? m_report : report).string(), options), 0);
        ASSERT_NE(formatted.measuring.port(), nullptr);
        ASSERT_NE(formatted.run.dataSource(), nullptr);
        // The pages are laid out from the finished run, so the document, data source and port are
        // checked or in use before this point. A test that later changes the document's formats
        // builds a new page maker in the same way.
        formatted.pages = std::make_unique<PFReportPages>(*formatted.run.document(), *formatted.run.dataSource(),
            formatted.measuring.port());
        // Leaves the pages unformatted and the count at 0. Tests use this to attach condition
        // formulas before any layout, to see what is known before counting, or to read the
        // document's margins.
        if (!count)
            return;
        ASSERT_EQ(formatted.pages->countPages(formatted.count), 0u);
        ASSERT_GT(formatted.count, 0u);
    }
    PFFormattedPage* page(Formatted& formatted, uint32_t number)
    {
        // getPage takes the number by reference and lowers it to the last page when asked for one
        // past the end. The number is therefore compared afterwards, and null is returned for a
        // page other than the one wanted. The checks are EXPECTs because ASSERT cannot be used in
        // a function that returns a value.
        uint32_t asked = number;
        PFFormattedPage* found = nullptr;
        EXPECT_EQ(formatted.pages->getPage(asked, found), 0u);
        EXPECT_EQ(asked, number);
        EXPECT_NE(found, nullptr);
        return asked == number ? found : nullptr;
    }

    // What the group headers and footers of every page show: the groups
    // as their footers close them, the report's totals and the count of
    // page headers, each checked as it goes ("Page N of M").
    struct PagedReport {
        std::vector<PagedGroup> groups;
        // Starts at -1, a count no report line prints, so a report whose footer was not found on
        // the pages fails the comparison instead of passing as empty.
        PagedGroup report{"", -1, -1};
        int32_t pageHeaders = 0;
    };
    void collectGroups(Formatted& formatted, PagedReport& paged)
    {
        // The two names outlive the page loop because a group's header and footer may lie on
        // different pages. A footer prints no name, so it takes the one its header left here; a
        // header repeated on a later page merely sets the same name again.
        std::string customer;
        std::string country;
        for (uint32_t number = 1; number <= formatted.count; ++number) {
            PFFormattedPage* shown = page(formatted, number);
            ASSERT_NE(shown, nullptr);
            for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
                const PFFormattedSection& placed = *shown->getSection(i);
                if (placed.notPrinted || !placed.section)
                    continue;
                const std::string label = modelLabel(*placed.section);
                // The number of texts decides whether a section is read: one in a group header,
                // two in a group's or the report's footer. A section with another number is passed
                // over and shows up later as a missing group.
                const std::vector<std::string> texts = pagedTexts(placed);
                if (label == "GH0a" && texts.size() == 1) {
                    country = texts[0];
                } else if (label == "GH1a" && texts.size() == 1) {
                    customer = texts[0];
                } else if ((label == "GF1a" || label == "GF0a" || label == "RFa") && texts.size() == 2) {
                    std::string amount = texts[1];
                    // Removes the thousands separators, so "1,234.50" is kept as "1234.50" and can
                    // be compared as text with the listing, which writes none.
                    std::erase(amount, ',');
                    // The count and the amount go through the same parser, hence the division of
                    // the count by 100. A report footer also gets the last country's name here,
                    // which is why the tests compare just the lines and the amount of the report's
                    // own totals.
                    const PagedGroup group{label == "GF1a" ? customer : "C " + country, PrintedHundredths(texts[0]) / 100,
                        PrintedHundredths(texts[1]), amount};
                    if (label == "RFa")
                        paged.report = group;
                    else
                        paged.groups.push_back(group);
                } else if (label == "PHa") {
                    // Counted so that a test can hold it against the page count: a page without
                    // its header would otherwise go unnoticed, as the checks below run only where
                    // a header is found.
                    ++paged.pageHeaders;
                    // Title, print date, "Page N of M".
                    ASSERT_EQ(texts.size(), 3u);
                    EXPECT_EQ(texts[0], "Orders by country");
                    EXPECT_FALSE(texts[1].empty());
                    EXPECT_EQ(texts[2], "Page " + std::to_string(number) + " of " + std::to_string(formatted.count));
                }
            }
        }
    }

    // The groups the pages of `formatted` close against those the group
    // tree command lists for its run, in footer order: names, counts and
    // sums, the listing's as the pages show them without separators; the
    // listing's report line in `report`.
    void expectGroupsAsListed(Formatted& formatted, PagedGroup& report);

    TestModule m_module;
    TemporaryFolder m_folder;
    // The registry variable points into the test's temporary folder, which is also inherited by
    // programs the test starts. This member and the report path are built from the folder's path,
    // so they must stay declared after it.
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_report = m_folder.path() / "orders.rpt";
};

// The printed totals are held against SQL run directly on the sample database, which shares no
// code with the report's own summaries. Amounts are compared through roundsTo, since a total on
// half a hundredth may be printed either way.
TEST_F(PageCommandsTest, EveryGroupComesInOrderWithTheTotalsSqliteGives)
{
    for (const char* year : {"", "2022"}) {
        SCOPED_TRACE(year);
        Formatted formatted;
        format(formatted, year);
        PagedReport paged;
        collectGroups(formatted, paged);
        // The empty string stands for the default year; its first character is the terminating
        // zero, which makes the condition false.
        const int chosen = *year ? std::atoi(year) : SampleDefaultYear;
        const std::vector<PagedGroup> expected = sqliteGroupsOfYear(chosen);
        ASSERT_FALSE(expected.empty());
        // A plain EXPECT, with the loop below stopping at the shorter list, so that a missing
        // group still leaves the names up to the gap in the output and shows where the lists part.
        EXPECT_EQ(paged.groups.size(), expected.size());
        for (size_t i = 0; i < paged.groups.size() && i < expected.size(); ++i) {
            EXPECT_EQ(paged.groups[i].name, expected[i].name) << "group " << i;
            EXPECT_EQ(paged.groups[i].lines, expected[i].lines) << paged.groups[i].name;
            EXPECT_PRED2(roundsTo, paged.groups[i].hundredths, expected[i].hundredths) << paged.groups[i].name;
        }
        EXPECT_EQ(paged.pageHeaders, static_cast<int32_t>(formatted.count));
        const auto report = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
            "SELECT count(*), printf('%.6f', sum(l.quantity * l.unit_price * (1 - l.discount)) * 100)"
            " FROM order_lines l"
            " JOIN orders o ON o.order_id = l.order_id WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = "
            + std::to_string(chosen));
        // An aggregate without GROUP BY yields exactly one row, so anything else means the query
        // itself went wrong and its fields must not be read.
        ASSERT_EQ(report.size(), 1u);
        EXPECT_EQ(paged.report.lines, std::stoll(report[0][0]));
        EXPECT_PRED2(roundsTo, paged.report.hundredths, pagedMillionths(report[0][1]));
    }
}

// The groups as `lumora groups` lists them (depth first, each group before
// its own), in the order their footers print: every group after the groups
// inside it. Countries are "C name"; the report (level 0) comes apart.
// Each line's amount is its sum, its lines its count.
void pagedGroupsInFooterOrder(const std::string& listing, std::vector<PagedGroup>& groups, PagedGroup& report)
{
    // A stack of the groups still open, with levels rising from bottom to top. Levels 0, 1, 2, 2,
    // 1, 2 in the listing give the first country's two customers, that country, the second
    // country's customer, that country, and last the report.
    std::vector<std::pair<int, PagedGroup>> open;
    const auto closeFrom = [&](int level) {
        // Closes from the innermost outwards until the top lies above the given level. A new
        // customer (2) closes the customer before it; a new country (1) closes the last customer
        // and then its country. The report at level 0 goes to its own variable and not into the
        // list.
        while (!open.empty() && open.back().first >= level) {
            if (open.back().first == 0)
                report = open.back().second;
            else
                groups.push_back(open.back().second);
            open.pop_back();
        }
    };
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream words(line);
        std::string field;
        while (std::getline(words, field, '\t'))
            fields.push_back(field);
        // A line needs at least a level, a name and a count. They are read by position below, and
        // the summaries follow from the fourth field on.
        ASSERT_GE(fields.size(), 3u) << line;
        const int level = std::stoi(fields[0]);
        // The -1 marks that no sum has been found yet. The loop over the remaining fields runs
        // while it stands, so the first field starting with "Sum of" wins and later ones are not
        // read.
        PagedGroup group{level == 1 ? "C " + fields[1] : fields[1], std::stoll(fields[2]), -1};
        for (size_t i = 3; i < fields.size() && group.hundredths < 0; ++i) {
            // Takes what follows the equals sign: "Sum of X=1234.50" gives "1234.50". Without the
            // sign, find returns npos, and adding one wraps to 0, so the whole field is kept.
            const std::string value = fields[i].substr(fields[i].find('=') + 1);
            if (fields[i].starts_with("Sum of")) {
                group.hundredths = PrintedHundredths(value);
                group.amount = value;
            }
        }
        // The groups that end here must be closed before the new one is put on the stack; the
        // other way round the new group would be closed at once by its own level.
        closeFrom(level);
        open.emplace_back(level, group);
    }
    // Level 0 closes everything still open. The listing ends with its last customer, so that
    // customer, its country and the report are handed out only here.
    closeFrom(0);
}

// Both sides come from the same run: the pages through their printed texts, the listing through
// the data source. Amounts are compared as text and not as numbers, so a differing number of
// decimals or a differently rounded last digit counts as a failure.
void PageCommandsTest::expectGroupsAsListed(Formatted& formatted, PagedGroup& report)
{
    PagedReport paged;
    collectGroups(formatted, paged);
    std::string listing;
    ASSERT_EQ(WriteGroupTree(*formatted.run.dataSource(), -1, listing), 0u);
    std::vector<PagedGroup> listed;
    pagedGroupsInFooterOrder(listing, listed, report);
    ASSERT_FALSE(listed.empty());
    // Fatal, since the loop below indexes both lists with the same counter up to the size of the
    // listing.
    ASSERT_EQ(paged.groups.size(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(paged.groups[i].name, listed[i].name) << "group " << i;
        EXPECT_EQ(paged.groups[i].lines, listed[i].lines) << listed[i].name;
        // The listing rounds as the field's number format does.
        EXPECT_EQ(paged.groups[i].amount, listed[i].amount) << listed[i].name;
    }
    EXPECT_EQ(paged.report.lines, report.lines);
    EXPECT_EQ(paged.report.amount, report.amount);
}

TEST_F(PageCommandsTest, ThePagesShowEveryGroupOfTheGroupsCommandWithItsTotals)
{
    // The default year and one chosen by parameter, so that the listing is also checked on a run
    // whose records were selected by a value given from outside.
    for (const char* year : {"", "2021"}) {
        SCOPED_TRACE(year);
        Formatted formatted;
        format(formatted, year);
        PagedGroup report{"", -1, -1};
        expectGroupsAsListed(formatted, report);
    }
}

// With the sums' field objects showing other decimals or rounding, the
// listing follows them: each group's sum as its footer shows it.
TEST_F(PageCommandsTest, TheGroupsCommandRoundsEachSumAsItsFieldObjectShowsIt)
{
    // The decimals and the rounding are set independently of each other, so the listing has to
    // take both from the field object; one that followed just the decimals would differ in the
    // last digits of some sums.
    struct Shown {
        uint16_t decimals;
        int32_t rounding;
    };
    for (const Shown shown : {Shown{1, 10}, Shown{2, 11}, Shown{3, 8}, Shown{1, 12}}) {
        SCOPED_TRACE(std::to_string(shown.decimals) + " decimals, rounding " + std::to_string(shown.rounding));
        // Captures the case by value and returns 0 for success, as the run's hook expects. It
        // changes the design formats of the summary fields in whatever section they stand, so
        // customers, countries and the report follow the same setting.
        const auto showSums = [shown](RDReportDocument& document) -> uint32_t {
            const RDSectionList& sections = document.getReportDefinition()->getSections();
            for (int32_t i = 0; i < sections.getSize(); ++i) {
                const RDSection* section = sections.section(i);
                for (int32_t o = 0; section && o < section->getObjectCount(); ++o) {
                    auto* object = dynamic_cast<RDFieldObject*>(section->getObject(o));
                    // A section object that is no field object leaves the format null as well. The
                    // test of the format therefore also covers the object, and it has to come
                    // first in the condition that follows.
                    auto* format = object ? dynamic_cast<RDFieldFormat*>(object->getDesignFieldFormat()) : nullptr;
                    // The sums of Amount are currency amounts, the counts integers.
                    if (!format || !object->getField()->isSummaryField()
                        || object->getField()->getValueType() != DSValueType::Currency)
                        continue;
                    format->getCurrencyFormat().setDecimalPlaces(shown.decimals);
                    format->getCurrencyFormat().setRoundingType(shown.rounding);
                }
            }
            return 0;
        };
        Formatted formatted;
        format(formatted, "", {}, true, showSums);
        PagedGroup report{"", -1, -1};
        expectGroupsAsListed(formatted, report);
        // The pages show the decimals asked for.
        EXPECT_EQ(report.amount.size() - report.amount.find('.') - 1, shown.decimals) << report.amount;
    }
}

// The program's documents make their format infos in the formatting
// subsystem, which keeps page-start records and pages.
TEST_F(PageCommandsTest, TheProgramsDocumentsKeepTheirFormattingState)
{
    Formatted formatted;
    format(formatted, "");
    PFFormatInfo* made = nullptr;
    ASSERT_EQ(formatted.run.document()->createFormatInfo(7, nullptr, 0, made), 0u);
    // The document hands out the base type, so the cast tells whether the info was made by the
    // formatting subsystem, the kind that has page-start records to ask for.
    const auto* kept = dynamic_cast<PFReportInstanceFormatInfo*>(made);
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->getPageStarts(), nullptr);
    // The info goes back to the document that made it. `kept` points to the same object, so
    // neither pointer may be used after this.
    formatted.run.document()->removeFormatInfo(made);
}

// Each group header on the pages names its group in the group path text
// the data source gives for its record, shows its group through its group
// name field, and makes a record context of its own on its record.
TEST_F(PageCommandsTest, AGroupHeaderKnowsItsGroupPathAndItsRecord)
{
    Formatted formatted;
    format(formatted, "");
    // Counts the headers checked. The body skips sections in several places, and without the check
    // at the end a page set with no group headers would pass.
    int32_t headers = 0;
    std::string country;
    // The first three pages are enough to meet headers of both levels; making a data context for
    // the headers of the whole report would add time and no new case.
    for (uint32_t number = 1; number <= formatted.count && number <= 3; ++number) {
        PFFormattedPage* shown = page(formatted, number);
        ASSERT_NE(shown, nullptr);
        for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
            PFFormattedSection& placed = *shown->getSection(i);
            if (placed.notPrinted || !placed.section || placed.repeatedHeader)
                continue;
            const std::string label = modelLabel(*placed.section);
            if (label != "GH0a" && label != "GH1a")
                continue;
            const std::vector<std::string> texts = pagedTexts(placed);
            ASSERT_EQ(texts.size(), 1u) << label;
            // The path is asked for by a level that starts at 1 for the country, while the labels
            // count groups from 0: GH0a asks for level 1 and GH1a for level 2.
            const uint16_t level = label == "GH0a" ? 1 : 2;
            if (level == 1)
                country = texts[0];
            CString path;
            ASSERT_EQ(placed.getGroupPathText(level, path), 0u);
            const std::string text = path.ToUtf8();
            SCOPED_TRACE(text);
            // The path writes a group's name in brackets. It must end in the group shown, and the
            // number of slashes must equal the level, so a country's path has one slash and a
            // customer's has two with the country's name in between.
            const std::string own = "[" + texts[0] + "]";
            ASSERT_GE(text.size(), own.size());
            EXPECT_EQ(text.substr(text.size() - own.size()), own) << "the path ends at the group shown";
            EXPECT_NE(text.find("[" + country + "]"), std::string::npos) << "and runs through its country";
            EXPECT_EQ(std::count(text.begin(), text.end(), '/'), level);

            const PFFormattedReportObjectBase* groupObject = placed.findGroupFieldObject();
            ASSERT_NE(groupObject, nullptr);
            EXPECT_TRUE(groupObject->isFieldObject());

            PFFormattingDataContext* context = nullptr;
            ASSERT_EQ(placed.getDataContext(context), 0u);
            ASSERT_NE(context, nullptr);
            // The context's record number must be that of the section and not where the formatting
            // last stood, since the pages were formatted to the end before this header is asked.
            EXPECT_EQ(context->getRecordNumber(), placed.getRecordNumber());
            ++headers;
        }
    }
    EXPECT_GT(headers, 2);
}

// The model's output for `fixture`; empty when python3 cannot run it.
std::string pageModelRun(const fs::path& fixture)
{
    // The shell's standard input is taken from /dev/null first, so the interpreter it starts
    // cannot wait on or eat the input of the test program.
    const std::string line = std::string("exec </dev/null; python3 '") + LUMORA_PAGINATION_MODEL + "' '"
        + fixture.string() + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    char buffer[4096];
    size_t got = 0;
    // Reads until the pipe ends, in pieces, because the model's output can be longer than the
    // buffer. The reading has to finish before pclose, which waits for the program to end.
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    // Output counts only when the shell ended normally with status 0. A missing python3 ends with
    // 127 and gives an empty string like a script error does, which the caller reports together
    // with the layout it sent.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : std::string();
}

// The model's kinds of the areas whose sections all keep together.
std::string keptKinds(const PFDefinitionStructure& structure)
{
    using Id = PFAreaId;
    // The model takes one setting per kind, while the report has two groups. GH and GF therefore
    // name the areas of both levels and are listed only if the sections of both keep together; a
    // kind without sections counts as keeping.
    const std::pair<const char*, std::vector<Id>> kinds[] = {
        {"PH", {Id{Id::PageKind, 0, true}}},
        {"PF", {Id{Id::PageKind, 0, false}}},
        {"RH", {Id{Id::ReportKind, 0, true}}},
        {"RF", {Id{Id::ReportKind, 0, false}}},
        {"GH", {Id{Id::GroupKind, 0, true}, Id{Id::GroupKind, 1, true}}},
        {"GF", {Id{Id::GroupKind, 0, false}, Id{Id::GroupKind, 1, false}}},
        {"D", {Id{Id::DetailKind, 0, true}}},
    };
    std::string list = "[";
    for (const auto& [kind, areas] : kinds) {
        bool keeps = true;
        for (const Id& area : areas)
            for (int32_t i = 0; i < structure.getSectionCount(area); ++i)
                keeps = keeps && structure.getSection(area, i)->getSectionOptions().keepTogether != 0;
        if (keeps)
            list += std::string(list.size() > 1 ? ", " : "") + "\"" + kind + "\"";
    }
    return list + "]";
}

std::string heightsOf(const PFDefinitionStructure& structure, const PFAreaId& area)
{
    // Writes the heights as a JSON list in section order, for instance "[600, 240]", and "[]" for
    // an area without sections. The order matters because the model names the sections a, b, c by
    // their place in it.
    std::string list = "[";
    for (int32_t i = 0; i < structure.getSectionCount(area); ++i)
        list += (i ? ", " : "") + std::to_string(structure.getSection(area, i)->getHeight());
    return list + "]";
}

// The count a page export starts from: the pages a viewer reaches one by
// one, whether the report shows its total page count (its pages' starts
// are then known once page 1 is formatted) or not.
TEST_F(PageCommandsTest, ThePageCountIsThatOfThePagesFormattedOneByOne)
{
    // Whether the report shows its total decides when the last page becomes known, so the sample
    // without "Page N of M" is needed as the second case.
    struct Case {
        const char* report;
        bool showsTotal;
    };
    const Case cases[] = {{"orders-by-country.rpt", true}, {"product-pictures.rpt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const SampleReport* sample = FindSampleReport(c.report);
        ASSERT_NE(sample, nullptr);
        const fs::path path = m_folder.path() / c.report;
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        Formatted counted;
        format(counted, "", path);
        ASSERT_GT(counted.count, 1u);
        PFReportInstanceFormatInfo* info = counted.pages->getFormatInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->isLastPageKnown());

        Formatted walked;
        // Formatted without counting. Had this run counted its pages first, the last page would be
        // known before page 1 is asked for and the check inside the loop would say nothing about
        // the walk.
        format(walked, "", path, false);
        uint32_t last = 0;
        // Goes one past the counted total on purpose. The extra request must come back with a
        // lower number and end the loop; if the walk had a page more than the count, `last` would
        // end one too high and fail below.
        for (uint32_t number = 1; number <= counted.count + 1; ++number) {
            uint32_t asked = number;
            PFFormattedPage* found = nullptr;
            ASSERT_EQ(walked.pages->getPage(asked, found), 0u);
            if (asked < number)
                break;
            ASSERT_NE(found, nullptr);
            last = asked;
            EXPECT_EQ(found->isLastPage != 0, number == counted.count) << "page " << number;
            if (number == 1) {
                EXPECT_EQ(walked.pages->getFormatInfo()->isLastPageKnown(), c.showsTotal);
            }
        }
        EXPECT_EQ(last, counted.count);
    }
}

TEST_F(PageCommandsTest, ThePageBreaksAreThoseOfThePageModel)
{
    for (const char* year : {"", "2022"}) {
        SCOPED_TRACE(year);
        Formatted formatted;
        format(formatted, year);
        const PFDefinitionStructure& structure = *formatted.pages->getStructure();
        ASSERT_EQ(structure.getGroupCount(), 2);
        // The year's records as the model's nested group sizes.
        const int chosen = *year ? std::atoi(year) : SampleDefaultYear;
        // Customers of 3 and 5 lines, their country, a customer of 2 and its country give "[[3,
        // 5], [2]]". A country adds no number: it closes the bracket its first customer opened, so
        // the list must come in footer order, customers first.
        std::string tree = "[";
        std::string lastCountry;
        bool first = true;
        for (const PagedGroup& group : sqliteGroupsOfYear(chosen)) {
            if (group.name.rfind("C ", 0) == 0) {
                tree += "]";
                first = true;
                continue;
            }
            if (first) {
                // A tree longer than its first bracket already holds a country, so the next one
                // needs a comma before its own bracket.
                tree += tree.size() > 1 ? ", [" : "[";
                first = false;
            } else {
                tree += ", ";
            }
            tree += std::to_string(group.lines);
        }
        tree += "]";
        const PFPageMargins& margins = formatted.pages->getMargins();
        // The model gets the height left between the top and bottom margins, and its positions
        // start at 0 there. The sections' y values on a formatted page are compared with them
        // directly, without adding a margin.
        const int32_t printable = formatted.pages->getPageSize().cy - margins.top - margins.bottom;
        using Id = PFAreaId;
        // Heights and group sizes are read from the report and the database, not written down
        // here, so a change to the sample's layout reaches the model as well. GH and GF are lists
        // of lists, with the outer group first.
        std::ostringstream json;
        json << "{\"groups\": {\"year\": " << tree << "}, \"layouts\": [{\"name\": \"year\", \"records\": \"year\", "
             << "\"page\": " << printable << ", \"PH\": " << heightsOf(structure, Id{Id::PageKind, 0, true})
             << ", \"PF\": " << heightsOf(structure, Id{Id::PageKind, 0, false})
             << ", \"RH\": " << heightsOf(structure, Id{Id::ReportKind, 0, true})
             << ", \"RF\": " << heightsOf(structure, Id{Id::ReportKind, 0, false})
             << ", \"D\": " << heightsOf(structure, Id{Id::DetailKind, 0, true}) << ", \"GH\": ["
             << heightsOf(structure, Id{Id::GroupKind, 0, true}) << ", "
             << heightsOf(structure, Id{Id::GroupKind, 1, true}) << "], \"GF\": ["
             << heightsOf(structure, Id{Id::GroupKind, 0, false}) << ", "
             << heightsOf(structure, Id{Id::GroupKind, 1, false}) << "], \"keep\": " << keptKinds(structure)
             << "}]}";
        const fs::path fixture = m_folder.path() / "layout.json";
        // The stream is a temporary that is destroyed at the end of this statement, which writes
        // out and closes the file before the model is started on it.
        std::ofstream(fixture) << json.str();
        const std::string output = pageModelRun(fixture);
        ASSERT_FALSE(output.empty()) << "the page model did not run on " << json.str();
        std::vector<std::string> expected;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("expect-page ", 0) == 0)
                expected.push_back(line.substr(12));
        // Fatal, because the loop reads the expected page by number; with fewer expected pages it
        // would run past the end of the list.
        ASSERT_EQ(formatted.count, expected.size());
        for (uint32_t number = 1; number <= formatted.count; ++number) {
            PFFormattedPage* shown = page(formatted, number);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(modelPage(*shown), expected[number - 1]) << "page " << number;
        }
    }
}

TEST_F(PageCommandsTest, TheStructureAnswersWhatTheDefinitionSays)
{
    DBConnectionRegistry::instance().clear();
    ReleaseEngineComponent();
    InstallSqliteQueryEngine();
    ReportRun run;
    ASSERT_EQ(run.run(m_report.string(), ReportRunOptions{}), 0);
    RDReportDefinition& definition = *run.document()->getReportDefinition();
    // Built once, before the definition is changed. The cases below expect the new values from
    // this same object, so it must ask the definition at each call and not keep copies of the
    // options.
    PFDefinitionStructure structure(definition);
    RDGroupAreaPair& customers = *definition.getGroupAreaPair(1);
    auto* details = dynamic_cast<RDDetailArea*>(definition.getDetailArea());
    ASSERT_NE(details, nullptr);
    // The changes add up: nothing is set back between cases. "kept together" still expects the
    // repeated header of the case before it, and a new case in the middle has to carry on the
    // values already set.
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; what they change
        // comes in as arguments.
        void (*change)(RDGroupAreaPair& customers, RDDetailArea& details);
        bool repeats;
        bool keeps;
        int32_t indent;
        int32_t copies;
    };
    const Case cases[] = {
        {"as written", [](RDGroupAreaPair&, RDDetailArea&) {}, false, false, 0, 1},
        {"repeated header", [](RDGroupAreaPair& g, RDDetailArea&) { g.setRepeatGroupHeader(1); }, true, false, 0, 1},
        {"kept together", [](RDGroupAreaPair& g, RDDetailArea&) { g.setKeepGroupTogether(1); }, true, true, 0, 1},
        {"indented", [](RDGroupAreaPair& g, RDDetailArea&) { g.setGroupIndent(720); }, true, true, 720, 1},
        {"a negative indent is none", [](RDGroupAreaPair& g, RDDetailArea&) { g.setGroupIndent(-5); }, true, true, 0,
            1},
        {"three copies", [](RDGroupAreaPair&, RDDetailArea& d) { d.setCopiesToPrint(3); }, true, true, 0, 3},
        {"no copies still prints once", [](RDGroupAreaPair&, RDDetailArea& d) { d.setCopiesToPrint(0); }, true, true,
            0, 1},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        item.change(customers, *details);
        EXPECT_EQ(structure.repeatsGroupHeader(1), item.repeats);
        EXPECT_EQ(structure.keepsGroupTogether(1), item.keeps);
        EXPECT_FALSE(structure.repeatsGroupHeader(0)) << "the other group keeps its own options";
        EXPECT_EQ(structure.getGroupIndent(1), item.indent);
        EXPECT_EQ(structure.getDetailRepeatCount(), item.copies);
    }
    // Areas: the sections the definition has, none past the end or in a
    // group the report lacks, the details with no footer.
    // The report footer holds the grand totals and, in sections of their
    // own, the chart and the map.
    using Id = PFAreaId;
    const std::pair<Id, int32_t> areas[] = {{Id{Id::PageKind, 0, true}, 1}, {Id{Id::ReportKind, 0, false}, 3},
        {Id{Id::GroupKind, 1, true}, 1}, {Id{Id::DetailKind, 0, true}, 1}};
    for (const auto& [area, count] : areas) {
        ASSERT_EQ(structure.getSectionCount(area), count);
        for (int32_t n = 0; n < count; ++n) {
            RDSection* section = structure.getSection(area, n);
            ASSERT_NE(section, nullptr);
            // The area is worked out again from the section itself, so a section returned from the
            // wrong area fails even when the number of sections is right.
            EXPECT_TRUE(Id::of(*section) == area);
        }
        // Looking up a section at the count or at -1 answers null rather than failing, which lets
        // callers probe for a next section.
        EXPECT_EQ(structure.getSection(area, count), nullptr);
        EXPECT_EQ(structure.getSection(area, -1), nullptr);
    }
    // The report has groups 0 and 1, so index 2 is the first it lacks. That and the details footer
    // are answered with no sections, not with an error.
    EXPECT_EQ(structure.getSectionCount(Id{Id::GroupKind, 2, true}), 0);
    EXPECT_EQ(structure.getSectionCount(Id{Id::DetailKind, 0, false}), 0);
    EXPECT_TRUE(structure.hasPageAreaPair());
    EXPECT_TRUE(structure.needsTotalPageCount()) << "the page header shows Page N of M";
    // The page footer has one section, whose height is what must be kept free at the bottom of a
    // page.
    EXPECT_EQ(structure.getPageFooterReservedHeight(),
        structure.getSection(Id{Id::PageKind, 0, false}, 0)->getHeight());
    EXPECT_EQ(structure.getLayoutMode(), 0);
}

TEST_F(PageCommandsTest, TheProgramPrintsAndDrawsPagesAndRefusesWhatIsNoPage)
{
    const std::string report = Quoted(m_report.string());
    // Error output is dropped here, because the checks below expect the program's own text to
    // begin with "pages: " and a message in front of it would move that.
    const ProgramRun listed = RunLumoraSendingErrors("pages " + report + " --page 1", "2>/dev/null");
    ASSERT_EQ(listed.status, 0) << listed.output;
    EXPECT_EQ(listed.output.rfind("pages: ", 0), 0u) << listed.output;
    EXPECT_NE(listed.output.find("\npage 1\n"), std::string::npos);
    EXPECT_NE(listed.output.find("  text x 0 y 0 width 4320 height 360 \"Orders by country\""), std::string::npos)
        << listed.output;
    EXPECT_NE(listed.output.find("section RHa record 1 x 0 y 0"), std::string::npos) << listed.output;
    // The first country's header names its group path.
    const size_t countryHeader = listed.output.find("section GH1a record 1 ");
    ASSERT_NE(countryHeader, std::string::npos) << listed.output;
    const std::string headerLine
        = listed.output.substr(countryHeader, listed.output.find('\n', countryHeader) - countryHeader);
    EXPECT_NE(headerLine.find(" group \"/"), std::string::npos) << headerLine;
    EXPECT_EQ(headerLine.back(), '"') << headerLine;
    // Cuts the number out of the first line: in "pages: 12" the prefix takes 7 characters and the
    // line ends at 9, which leaves "12". The count is then looked for in the printed page header,
    // so the two must agree.
    const std::string pages = listed.output.substr(7, listed.output.find('\n') - 7);
    EXPECT_NE(listed.output.find("\"Page 1 of " + pages + "\""), std::string::npos) << listed.output;

    const fs::path picture = m_folder.path() / "page.png";
    const ProgramRun drawn
        = RunLumoraSendingErrors("render " + report + " --page 1 --dpi 48 " + Quoted(picture.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    std::ifstream png(picture, std::ios::binary);
    char signature[8] = {};
    png.read(signature, sizeof signature);
    // A PNG file begins with one non-letter byte followed by the letters PNG, so the comparison
    // starts at the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    struct Refused {
        std::string arguments;
        int status;
    };
    // Status 2 stands for an argument that is no valid value: page 0, page x, or a resolution of 0
    // or 601. Status 1 is for well-formed requests that cannot be met, such as a page past the end
    // or a report file that does not exist.
    const Refused refused[] = {
        {"pages " + report + " --page 0", 2},
        {"pages " + report + " --page x", 2},
        {"pages " + report + " --page 100000", 1},
        {"render " + report + " --page 1 --dpi 0 " + Quoted(picture.string()), 2},
        {"render " + report + " --page 1 --dpi 601 " + Quoted(picture.string()), 2},
        {"render " + report + " --page 100000 " + Quoted(picture.string()), 1},
        {"pages " + Quoted((m_folder.path() / "missing.rpt").string()), 1},
    };
    for (const Refused& item : refused) {
        SCOPED_TRACE(item.arguments);
        EXPECT_EQ(RunLumoraSendingErrors(item.arguments, "2>/dev/null").status, item.status);
    }
}


TEST_F(PageCommandsTest, TheReportsLinesAndBoxesAreOnItsPagesListedAndDrawn)
{
    const SampleReport* sample = FindSampleReport("every-kind.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path report = m_folder.path() / "every-kind.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    const ProgramRun listed = RunLumoraSendingErrors(
        "pages " + Quoted(report.string()) + " --page 1 --param Region=West", "2>&1");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // Each details section's box (at 240, 20, 2640 x 160 twips in it) and
    // its dashed line (at 240, 200, 8760 wide) are pieces in the page's
    // twips; the group header's vertical line at 120, 40 runs down from it.
    std::istringstream lines(listed.output);
    // The tops of the details sections found on the page, in listing order. Boxes and lines are
    // listed in page positions, so their expected places are worked out from these instead of
    // being fixed numbers.
    std::vector<int> detailTops;
    int groupTop = -1;
    std::set<std::string> drawings;
    for (std::string line; std::getline(lines, line);) {
        int record = 0;
        int x = 0;
        int y = 0;
        // sscanf gives 3 only when the literal text matches and all three numbers were read, so
        // other lines leave the list alone.
        if (std::sscanf(line.c_str(), "section Da record %d x %d y %d", &record, &x, &y) == 3)
            detailTops.push_back(y);
        if (groupTop < 0 && std::sscanf(line.c_str(), "section GH1a record %d x %d y %d", &record, &x, &y) == 3)
            groupTop = y;
        // Pieces of boxes and lines start at the beginning of a line, while a section's objects
        // are indented. The set keeps whole lines, so the counts below ask for an exact match of
        // place and size.
        if (line.rfind("box ", 0) == 0 || line.rfind("line ", 0) == 0)
            drawings.insert(line);
    }
    ASSERT_GE(detailTops.size(), 2u) << listed.output;
    ASSERT_GE(groupTop, 0) << listed.output;
    for (int top : detailTops) {
        SCOPED_TRACE("the details at y " + std::to_string(top));
        EXPECT_EQ(drawings.count("box x 240 y " + std::to_string(top + 20) + " width 2640 height 160"), 1u);
        EXPECT_EQ(drawings.count("line x 240 y " + std::to_string(top + 200) + " width 8760 height 0"), 1u);
    }
    // The height is left off, because the line runs down as far as the group does on this page. A
    // match of the beginning is enough to fix where it starts.
    const std::string vertical = "line x 120 y " + std::to_string(groupTop + 40) + " width 0 height ";
    EXPECT_TRUE(std::any_of(drawings.begin(), drawings.end(),
        [&](const std::string& drawing) { return drawing.rfind(vertical, 0) == 0; })) << listed.output;

    // The drawn page has the first box's top edge in ink, inside the report's margins.
    Formatted formatted;
    // Run in this process without counting pages; the run serves only to read the report's
    // margins, which the listing leaves out of its positions.
    formatGiving(formatted, "Region=West", report, false);
    std::array<int32_t, 4> margins{};
    (void)formatted.run.document()->getReportDefinition()->getPageMargins(margins);
    const fs::path png = m_folder.path() / "every-kind.png";
    const ProgramRun drawn = RunLumoraSendingErrors("render " + Quoted(report.string())
        + " --page 1 --dpi 96 --param Region=West " + Quoted(png.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    // Across the middle of the box's top edge, a pixel either side of where it falls.
    const int x = (margins[0] + 240 + 2640 / 2) * 96 / 1440;
    const int y = (margins[2] + detailTops[0] + 20) * 96 / 1440;
    int inked = 0;
    // Three rows are looked at because the division drops the fraction, and the edge may be drawn
    // on the row beside the one calculated.
    for (int row = y - 1; row <= y + 1; ++row) {
        // Takes four bytes per pixel and leaves out the top one, which is alpha or unused in
        // cairo's 32-bit formats. Anything but full white in the other three counts as ink.
        const uint32_t value = *reinterpret_cast<const uint32_t*>(data + row * stride + x * 4);
        inked += (value & 0xFFFFFF) != 0xFFFFFF;
    }
    // The pixel data belongs to the surface, so it is let go only after the last pixel has been
    // read.
    cairo_surface_destroy(picture);
    EXPECT_GT(inked, 0) << "no ink at " << x << ", " << y;
}

TEST_F(PageCommandsTest, AReportOfTextsAndPicturesFromRecordsIsFormatted)
{
    // Its texts lie at odd offsets of the records: read as bytes, they show.
    const SampleReport* sample = FindSampleReport("product-pictures.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path report = m_folder.path() / "product-pictures.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    const ProgramRun listed = RunLumoraSendingErrors("pages " + Quoted(report.string()) + " --page 1", "2>&1");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // The expected name and category are read from the database for the lowest product_id, which
    // takes for granted that the report lists its products in that order.
    const auto first = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT product_name, category FROM products ORDER BY product_id LIMIT 1");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(listed.output.find("\"" + first[0][0] + "\""), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("\"" + first[0][1] + "\""), std::string::npos) << listed.output;
    EXPECT_NE(listed.output.find("  object x "), std::string::npos) << listed.output;
}

TEST_F(PageCommandsTest, ThePicturesOfTheProductsDrawInsideTheirFrames)
{
    const SampleReport* sample = FindSampleReport("product-pictures.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path report = m_folder.path() / "product-pictures.rpt";
    ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report.string())), 0u);
    Formatted formatted;
    format(formatted, "", report);
    PFFormattedPage* first = page(formatted, 1);
    ASSERT_NE(first, nullptr);
    // Each details section holds one picture made from its record's BLOB:
    // its frame on the page, in twips.
    std::vector<RECT> frames;
    for (int32_t i = 0; i < first->getSectionCount(); ++i) {
        const PFFormattedSection* section = first->getSection(i);
        const PFFormattedReportObjectList& objects = section->getObjects();
        for (int32_t k = 0; k < objects.getSize(); ++k) {
            const PFFormattedReportObjectBase* object = objects.object(k);
            if (dynamic_cast<const PFFormattedBlobFieldObject*>(object)) {
                // An object's position is relative to its section and the section's to the
                // printable area, so the two are added. The margins are added later, when the
                // frame is turned into pixels.
                const int32_t left = section->x + object->x;
                const int32_t top = section->y + object->y;
                frames.push_back(RECT{left, top, left + object->width, top + object->height});
            }
        }
    }
    const auto products = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT COUNT(*) FROM products WHERE picture IS NOT NULL");
    ASSERT_EQ(products.size(), 1u);
    ASSERT_GE(frames.size(), 2u);
    // The first page may have no room for all the products, so the number of pictures in the
    // database is an upper limit and not the expected count.
    EXPECT_LE(frames.size(), static_cast<size_t>(std::atoi(products[0][0].c_str())));

    // The program draws the page at 96 dots an inch, inside its margins.
    const fs::path png = m_folder.path() / "pictures.png";
    const ProgramRun drawn = RunLumoraSendingErrors(
        "render " + Quoted(report.string()) + " --page 1 --dpi 96 " + Quoted(png.string()), "2>&1");
    ASSERT_EQ(drawn.status, 0) << drawn.output;
    cairo_surface_t* picture = cairo_image_surface_create_from_png(png.string().c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    const int pictureWidth = cairo_image_surface_get_width(picture);
    const int pictureHeight = cairo_image_surface_get_height(picture);
    const PFPageMargins& margins = formatted.pages->getMargins();
    // 15 twips make one pixel at 96 dots an inch, and the fraction is dropped. The figure 96 must
    // stay the same as the --dpi value given to the program above.
    const auto pixel = [](int32_t twips) { return twips * 96 / 1440; };
    struct Inked {
        int total = 0;
        int inked = 0;
        long long red = 0, green = 0, blue = 0;
    };
    // The pixels of a rectangle of twips (shrunk by a pixel each side so
    // that rounding does not reach past the frame) that are not white.
    const auto inkIn = [&](const RECT& frame) {
        // With a left margin of 720, a frame from 0 to 1500 spans pixels 48 to 148. The loop takes
        // 49 to 146, which keeps a neighbour's edge or a rounded border out of the count.
        Inked counted;
        for (int y = pixel(margins.top + frame.top) + 1; y < pixel(margins.top + frame.bottom) - 1; ++y) {
            for (int x = pixel(margins.left + frame.left) + 1; x < pixel(margins.left + frame.right) - 1; ++x) {
                // The rectangle beside a frame can reach past the edge of the page. Such points
                // are left out of the total as well, so they count neither as paper nor as ink.
                if (x < 0 || y < 0 || x >= pictureWidth || y >= pictureHeight)
                    continue;
                const uint32_t value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
                ++counted.total;
                if ((value & 0xFFFFFF) != 0xFFFFFF) {
                    ++counted.inked;
                    // The colours are added up over the inked pixels only, to be divided by their
                    // number later. The shifts follow cairo's layout of red, green and blue from
                    // the high byte down.
                    counted.red += (value >> 16) & 0xFF;
                    counted.green += (value >> 8) & 0xFF;
                    counted.blue += value & 0xFF;
                }
            }
        }
        return counted;
    };
    std::vector<std::array<long long, 3>> colours;
    for (const RECT& frame : frames) {
        SCOPED_TRACE(std::to_string(frame.left) + "," + std::to_string(frame.top));
        const Inked inside = inkIn(frame);
        // Makes sure the share of ink is taken from a real area; with a total of 0 the checks
        // after it would say nothing.
        ASSERT_GT(inside.total, 100);
        // The sample's pictures are a coloured square with the product's
        // number in white.
        EXPECT_GT(inside.inked * 3, inside.total * 2) << "the picture fills its frame";
        // Right of the frame, as wide as it, nothing is drawn.
        const RECT beside{frame.right, frame.top, frame.right + (frame.right - frame.left), frame.bottom};
        const Inked outside = inkIn(beside);
        EXPECT_EQ(outside.inked, 0);
        // A frame without ink adds no colour, which avoids a division by zero. The check after the
        // loop then finds too few colours.
        if (inside.inked > 0)
            colours.push_back({inside.red / inside.inked, inside.green / inside.inked, inside.blue / inside.inked});
    }
    cairo_surface_destroy(picture);
    // Each record's own picture: the first two differ in colour.
    ASSERT_GE(colours.size(), 2u);
    // Compares average colours, so a page that drew the first record's picture in both frames
    // would fail here although each frame was well filled.
    EXPECT_NE(colours[0], colours[1]);
}

} // namespace

TEST_F(PageCommandsTest, APageRequestTakesTheReportsColourDepthAndTheDesignersMagnification)
{
    Formatted formatted;
    format(formatted, "");
    RDReportDefinition* definition = formatted.run.document()->getReportDefinition();
    // The source of the options is shared by the whole process. Setting one returns the one before
    // it, which is kept and put back at the end so that later tests do not see the magnification
    // of 5 to 2.
    const RDDesignerOptionsSource previous = SetDesignerOptionsSource([](RDDesignerOptions& options) {
        options.bitMapMagnifNumerator = 5;
        options.bitMapMagnifDenominator = 2;
    });
    // Both values are tried, so a request that ignores the report's setting and has a fixed answer
    // fails in one of the two rounds.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        definition->setRetainOriginalImageColorDepth(keep);
        const PFEncapsulatedPageRequest request = EncapsulatedPageRequestOf(*formatted.pages, definition, 1);
        EXPECT_EQ(request.images.keepColourDepth, keep);
        EXPECT_EQ(request.images.magnificationNumerator, 5u);
        EXPECT_EQ(request.images.magnificationDenominator, 2u);
    }
    SetDesignerOptionsSource(previous);
}

TEST_F(PageCommandsTest, APageExportTakesTheReportsPagesEncapsulated)
{
    Formatted formatted;
    format(formatted, "");
    ExportReportPages source(*formatted.pages, formatted.run.document()->getReportDefinition());
    EXPECT_TRUE(source.hasPage(1));
    EXPECT_TRUE(source.hasPage(formatted.count));
    // hasPage is strict about the range, while writePage, asked for a page past the end, writes
    // the last one. A caller that needs to know where the report stops has to ask hasPage or look
    // at the page number and the last-page mark it gets back.
    EXPECT_FALSE(source.hasPage(formatted.count + 1));
    EXPECT_FALSE(source.hasPage(0));
    const std::map<uint16_t, uint32_t> options = PageExportOptions(0x806, 0, 0);
    ExportWrittenPage first;
    ASSERT_EQ(source.writePage(1, options, true, -1, first), 0u);
    EXPECT_EQ(first.pageNumber, 1u);
    EXPECT_EQ(first.isLastPage, formatted.count == 1);
    ASSERT_NE(first.block, nullptr);
    EXPECT_GT(first.size, 0u);
    // A page past the end answers the last page.
    ExportWrittenPage past;
    // Three past the end rather than one, so that the answer must come from a limit and not from
    // an allowance for one page too many.
    ASSERT_EQ(source.writePage(formatted.count + 3, options, true, -1, past), 0u);
    EXPECT_EQ(past.pageNumber, formatted.count);
    EXPECT_TRUE(past.isLastPage);
    // Starts at a value the first page cannot have, so the 0 expected below shows that the call
    // wrote its answer.
    uint32_t record = 99;
    ASSERT_TRUE(source.firstRecordOfPage(1, record));
    EXPECT_EQ(record, 0u);
    if (formatted.count > 1) {
        ASSERT_TRUE(source.firstRecordOfPage(2, record));
        EXPECT_GT(record, 0u);
    }
}

TEST_F(PageCommandsTest, ARecordExportHandsTheLibraryEveryRecordOfTheSample)
{
    Formatted formatted;
    format(formatted, "");
    // The router holds a pointer to this library and the supervisor one to the router, so they are
    // declared in this order and destroyed the other way round.
    exporttest::RecordingFormatLibrary library;
    RFExportRouter router;
    router.formatLibrary = &library;
    RFMainExportSupervisor supervisor(1, &router, formatted.run.document(), formatted.run.dataSource());
    ASSERT_EQ(supervisor.initialize(), 0u);
    uint16_t done = 0;
    // runJob does a part of the work at each call and sets `done` at the end. The limit of 10000
    // calls turns an export that never finishes into a failure of the check after the loop.
    for (int i = 0; i < 10000 && !done; ++i)
        ASSERT_EQ(supervisor.runJob(0, done, nullptr), 0u);
    ASSERT_EQ(done, 1);
    const uint32_t records = formatted.run.dataSource()->getNumberOfSavedRecords();
    ASSERT_GT(records, 1u);
    EXPECT_EQ(supervisor.totalRecords, records);
    // One call to start, one for each record and one to end. Record i, counted from 1, is
    // therefore at index i and the last record at index `records`.
    ASSERT_EQ(library.calls.size(), records + 2);
    EXPECT_EQ(library.calls.front(), "start 1");
    EXPECT_EQ(library.calls.back(), "end 1");
    // The sample groups twice: the last record closes both groups.
    EXPECT_EQ(library.calls[records], "record 2 1");
    // Every other record says whether a group ends at it.
    size_t groupEnds = 0;
    for (uint32_t i = 1; i < records; ++i) {
        // The last figure of a record's call is 1 for the final record, as checked above, and must
        // be 0 for those before it.
        EXPECT_EQ(library.calls[i].substr(library.calls[i].size() - 2), " 0") << library.calls[i];
        // Adds 1 when the call differs from "record 0 0", meaning that a group ends at that
        // record. The sum has to be above zero, or the group ends would never have been reported
        // before the last record.
        groupEnds += library.calls[i] != "record 0 0";
    }
    EXPECT_GT(groupEnds, 0u);
}

TEST_F(PageCommandsTest, ARecordExportFeedsTheRunningTotalsOfAReportThatHasThem)
{
    struct Case {
        const char* report;
        const char* parameter;
        bool runningTotals;
    };
    // every-kind.rpt carries the running total Balance; orders-by-country.rpt none.
    const Case cases[] = {{"every-kind.rpt", "Region=North", true}, {"orders-by-country.rpt", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const SampleReport* sample = FindSampleReport(c.report);
        ASSERT_NE(sample, nullptr);
        const fs::path path = m_folder.path() / c.report;
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        // The same fresh start of the engine as in formatGiving; it is repeated here because the
        // loop runs two reports in one process and needs no pages.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ReportRun run;
        ReportRunOptions options;
        if (*c.parameter)
            options.parameters.push_back(c.parameter);
        ASSERT_EQ(run.run(path.string(), options), 0);
        exporttest::RecordingFormatLibrary library;
        RFExportRouter router;
        router.formatLibrary = &library;
        RFMainExportSupervisor supervisor(1, &router, run.document(), run.dataSource());
        ASSERT_EQ(supervisor.initialize(), 0u);
        uint16_t done = 0;
        // One step is run ahead of the loop, as the record cursor is looked at after the export
        // has begun. The loop then carries on from the same `done`, and does nothing if this step
        // already finished.
        ASSERT_EQ(supervisor.runJob(0, done, nullptr), 0u);
        ASSERT_NE(supervisor.recordCursor, nullptr);
        EXPECT_EQ(supervisor.recordCursor->hasRunningTotals(), c.runningTotals);
        for (int i = 0; i < 10000 && !done; ++i)
            ASSERT_EQ(supervisor.runJob(0, done, nullptr), 0u);
        EXPECT_EQ(done, 1);
    }
}

// The field object of `section` that stands furthest left (`leftmost`) or
// right.
RDFieldObject* pagedFieldObjectAt(const RDSection& section, bool leftmost)
{
    RDFieldObject* found = nullptr;
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        auto* object = dynamic_cast<RDFieldObject*>(section.getObject(i));
        // With x at 100, 500 and 300, asking for the leftmost keeps 100 and asking for the
        // rightmost ends at 500. The first field object is taken as it comes; on equal positions
        // the leftmost search keeps the earlier object and the other takes the later. Null comes
        // back if the section has no field object.
        if (object && (!found || (object->getTopLeft().x < found->getTopLeft().x) == leftmost))
            found = object;
    }
    return found;
}

// A condition formula of `id` with `text` on `object`'s format `format`.
void pagedConditionOn(RDReportDefinition& definition, RDReportObject& object, RDFormatOptionsBase& format,
    const std::string& text, int32_t id, uint32_t valueKind)
{
    // The steps depend on each other: the formula is created in the field manager for the object,
    // attached to it, and then set in the format under the same id. A text that does not attach
    // ends the function before the format is touched.
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    ASSERT_NE(manager, nullptr);
    RDFormulaFieldDefinition* formula = nullptr;
    ASSERT_EQ(CreateConditionFormulaField(manager, CString::FromUtf8(text), valueKind, id, &object, formula), 0u);
    ASSERT_EQ(AttachConditionFormula(formula, &object), 0u) << text;
    format.setConditionFormula(formula, id);
    // Gives up the use held since creation. It comes last, when the format already has the
    // formula.
    formula->releaseUse();
}

TEST_F(PageCommandsTest, ConditionFormulasOfAFieldReadTheValueItShows)
{
    Formatted formatted;
    // Not counted, because pages laid out now would not know the formulas attached below.
    format(formatted, "2022", {}, false);
    RDReportDefinition& definition = *formatted.run.document()->getReportDefinition();
    RDSection* footer = definition.getGroupAreaPair(1)->getFooterArea()->getSection(0);
    ASSERT_NE(footer, nullptr);
    // In the customers' footer the count of lines stands on the left and the amount on the right,
    // so the two objects are found by position and not by field name.
    RDFieldObject* lines = pagedFieldObjectAt(*footer, true);
    RDFieldObject* amount = pagedFieldObjectAt(*footer, false);
    ASSERT_TRUE(lines && amount && lines != amount);

    // Thresholds between the customers' smallest and largest totals, so
    // that both answers occur.
    std::vector<PagedGroup> customers = sqliteGroupsOfYear(2022);
    // Leaves the customers alone, in the order their footers print, so they can be matched one by
    // one with the footers found on the pages.
    std::erase_if(customers, [](const PagedGroup& group) { return group.name.starts_with("C "); });
    ASSERT_GT(customers.size(), 2u);
    std::vector<long long> counts, amounts;
    for (const PagedGroup& group : customers) {
        counts.push_back(group.lines);
        amounts.push_back(group.hundredths / 1000000);
    }
    // nth_element puts the middle value in its place without sorting the rest: of 4, 1, 9, 2 and 7
    // the one at index 2 is 4. A threshold in the middle of the data gives both outcomes without
    // fixed numbers from the database.
    std::nth_element(counts.begin(), counts.begin() + counts.size() / 2, counts.end());
    // The amounts are whole hundredths at this point. A middle value of 1234567 becomes 12345
    // whole units and then the threshold 12345.5, in the units the formula sees.
    std::nth_element(amounts.begin(), amounts.begin() + amounts.size() / 2, amounts.end());
    const long long fewestRed = counts[counts.size() / 2];
    // Whole units and a half: no total lies on it.
    const double shownFrom = static_cast<double>(amounts[amounts.size() / 2] / 100) + 0.5;

    auto* amountFormat = dynamic_cast<RDReportObjectFormat*>(
        const_cast<RDReportObjectFormatInterface*>(amount->getObjectFormat()));
    auto* linesColour = dynamic_cast<RDFontColour*>(lines->getFontColour());
    ASSERT_TRUE(amountFormat && linesColour);
    // The formula is true for amounts below the threshold, and a true answer hides the field; the
    // check further down expects the amount to be visible from the threshold up.
    pagedConditionOn(definition, *amount, *amountFormat, "CurrentFieldValue < " + std::to_string(shownFrom), 52, 22);
    pagedConditionOn(definition, *lines, *linesColour,
        "if CurrentFieldValue >= " + std::to_string(fewestRed) + " then 255 else 0", 69, 3);
    // Replaces the page maker built before the formulas were attached, so that the layout starts
    // anew with them in place.
    formatted.pages = std::make_unique<PFReportPages>(*formatted.run.document(), *formatted.run.dataSource(),
        formatted.measuring.port());
    ASSERT_EQ(formatted.pages->countPages(formatted.count), 0u);

    // Index of the customer whose footer comes next. It moves on with each footer met, so a footer
    // missing or printed twice shifts the names and is caught at the latest by the final count.
    size_t next = 0;
    for (uint32_t number = 1; number <= formatted.count; ++number) {
        PFFormattedPage* shown = page(formatted, number);
        ASSERT_NE(shown, nullptr);
        for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
            const PFFormattedSection& placed = *shown->getSection(i);
            if (placed.notPrinted || placed.section != footer)
                continue;
            ASSERT_LT(next, customers.size());
            const PagedGroup& expected = customers[next++];
            const PFFormattedFieldObjectBase* shownLines = nullptr;
            const PFFormattedFieldObjectBase* shownAmount = nullptr;
            const PFFormattedReportObjectList& objects = placed.getObjects();
            for (int32_t k = 0; k < objects.getSize(); ++k) {
                const auto* field = dynamic_cast<const PFFormattedFieldObjectBase*>(objects.object(k));
                // The formatted object is matched by the design object it came from, which holds
                // whether or not a field is visible or has moved.
                if (field && field->reportObject == lines)
                    shownLines = field;
                if (field && field->reportObject == amount)
                    shownAmount = field;
            }
            ASSERT_TRUE(shownLines && shownAmount) << expected.name;
            // The SQLite total is in millionths of a hundredth, so dividing by 1e8 gives currency
            // units: 1234567000000 is 12345.67.
            EXPECT_EQ(shownAmount->isVisible(), static_cast<double>(expected.hundredths) / 1e8 >= shownFrom)
                << expected.name << " " << expected.hundredths;
            ASSERT_NE(shownLines->getFontColour(), nullptr) << expected.name;
            EXPECT_EQ(shownLines->getFontColour()->getColour(), expected.lines >= fewestRed ? 255u : 0u)
                << expected.name << " " << expected.lines;
        }
    }
    EXPECT_EQ(next, customers.size());
}

TEST_F(PageCommandsTest, SectionsKeepThePrintTimeValuesTheyShowed)
{
    // The report is built from a description made here rather than looked up among the samples,
    // since it needs the added line counter. It is written to a file and run from there like the
    // others.
    const SampleReport counted{"orders-counted.rpt", "orders with a line counter", &BuildCountedOrders};
    const fs::path path = m_folder.path() / counted.fileName;
    ASSERT_EQ(WriteSampleReport(counted, CString::FromUtf8(path.string())), 0u);
    Formatted formatted;
    format(formatted, "2022", path);
    RDReportDefinition& definition = *formatted.run.document()->getReportDefinition();
    RDSection* details = SampleFirstSection(SamplePairOfKind(definition, RDAreaPairCode::DetailKind), true);
    RDSection* customerFooter = definition.getGroupAreaPair(1)->getFooterArea()->getSection(0);
    ASSERT_TRUE(details && customerFooter);
    RDFieldObject* counterObject = nullptr;
    // The counter is found by its name among the field objects of the details section. Both the
    // object, to find its text on the pages, and its field definition, to ask contexts for its
    // value, are needed later.
    for (int32_t i = 0; i < details->getObjectCount(); ++i)
        if (auto* object = dynamic_cast<RDFieldObject*>(details->getObject(i)))
            if (object->getFieldDefinition() && object->getFieldDefinition()->getName() == CString(u"Line counter"))
                counterObject = object;
    ASSERT_NE(counterObject, nullptr);
    RDFieldDefinitionInterface* counter = counterObject->getFieldDefinition();

    // Each line shows its number; the record context a line or a customer
    // footer makes later (links, drill-down) reads the number that section
    // printed, not the counter counted on from where the formatting left it.
    long long lines = 0;
    struct PlacedLine {
        uint32_t page;
        int32_t section;
        long long number;
    };
    std::vector<PlacedLine> placedLines;
    for (uint32_t number = 1; number <= formatted.count; ++number) {
        PFFormattedPage* shown = page(formatted, number);
        ASSERT_NE(shown, nullptr);
        for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
            PFFormattedSection& placed = *shown->getSection(i);
            const bool line = placed.section == details;
            if (placed.notPrinted || (!line && placed.section != customerFooter))
                continue;
            // A line split over two pages has a second piece marked as continued. It is the same
            // line, so it neither raises the count nor is checked for its printed number again.
            if (line && !placed.continuedFromPreviousPage) {
                ++lines;
                const PFFormattedReportObjectList& objects = placed.getObjects();
                std::string text;
                for (int32_t k = 0; k < objects.getSize(); ++k)
                    if (objects.object(k) && objects.object(k)->reportObject == counterObject)
                        text = pagedText(*objects.object(k));
                EXPECT_EQ(PrintedHundredths(text), lines * 100) << "page " << number << " line " << lines;
                // The page and the section's index are noted rather than a pointer, and the second
                // pass below fetches the page again by number.
                placedLines.push_back({number, i, lines});
            }
            PFFormattingDataContext* own = nullptr;
            ASSERT_EQ(placed.getDataContext(own), 0u);
            ASSERT_NE(own, nullptr);
            DSFieldDataValue* value = nullptr;
            // Asked only after the whole report was formatted, when the running counter stands at
            // its final value. A context that read the live counter would answer the last line's
            // number for every section.
            ASSERT_EQ(own->getFormattingContext().fetchFieldValue(counter, value), 0u);
            ASSERT_NE(value, nullptr) << "page " << number << " section " << i;
            const void* bytes = nullptr;
            ASSERT_EQ(value->getValuePointer(bytes), 0u);
            ASSERT_NE(bytes, nullptr);
            // Numbers are held in hundredths.
            double read = 0;
            std::memcpy(&read, bytes, sizeof read);
            EXPECT_EQ(std::llround(read), lines * 100)
                << "page " << number << " section " << i << (line ? " line" : " footer");
        }
    }
    const auto expected = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
        "SELECT count(*) FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
        " WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = 2022");
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(lines, std::stoll(expected[0][0]));

    // A section not yet handed its values, refreshed over the variables as
    // they stood before its line, counts the line once.
    long long refreshedLines = 0;
    for (const PlacedLine& placedLine : placedLines) {
        PFFormattedPage* shown = page(formatted, placedLine.page);
        ASSERT_NE(shown, nullptr);
        const PFFormattedSection& placed = *shown->getSection(placedLine.section);
        const PFPageStartInfo* start = placed.getStartState();
        // Sections without a saved start state have nothing to restore and are passed over. The
        // count at the end makes sure that not all of them were.
        if (!start)
            continue;
        std::unique_ptr<PFFormattingDataContext> fresh;
        ASSERT_EQ(placed.getDataBinding().records->createDataContext(fresh), 0u);
        // The section is counted by reference: it takes a use here and is let go with release() at
        // the end of the round, not with delete. The checks in between are written so that none
        // leaves the loop before that.
        auto* unhanded = new PFFormattedSection(placed.section, 0);
        unhanded->addRef();
        unhanded->setDataBinding(&placed.getDataBinding());
        fresh->restoreFormulaState(start->getPrintTimeFormulaState());
        EXPECT_EQ(fresh->refreshSectionValues(*unhanded), 0u);
        PFFormattingDataContext* refreshed = nullptr;
        DSFieldDataValue* value = nullptr;
        const void* bytes = nullptr;
        // The tests run from left to right, and a later one uses what an earlier one filled in. A
        // failure is reported through the else branch with ADD_FAILURE, which does not leave the
        // function, so the section is still released.
        if (unhanded->getValueSnapshot() && unhanded->getDataContext(refreshed) == 0
            && refreshed->getFormattingContext().fetchFieldValue(counter, value) == 0 && value
            && value->getValuePointer(bytes) == 0 && bytes) {
            double read = 0;
            std::memcpy(&read, bytes, sizeof read);
            EXPECT_EQ(std::llround(read), placedLine.number * 100) << "refreshed line " << placedLine.number;
            ++refreshedLines;
        } else {
            ADD_FAILURE() << "refreshed line " << placedLine.number << " reads no value";
        }
        unhanded->release();
    }
    EXPECT_GT(refreshedLines, 0);
}

TEST_F(PageCommandsTest, NumberFormatFormulasOfAFieldReadTheValueItShows)
{
    Formatted formatted;
    format(formatted, "2022", {}, false);
    RDReportDefinition& definition = *formatted.run.document()->getReportDefinition();
    RDSection* footer = definition.getGroupAreaPair(1)->getFooterArea()->getSection(0);
    ASSERT_NE(footer, nullptr);
    RDFieldObject* amount = pagedFieldObjectAt(*footer, false);
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(amount->getFieldDefinition(), nullptr);

    std::vector<PagedGroup> customers = sqliteGroupsOfYear(2022);
    std::erase_if(customers, [](const PagedGroup& group) { return group.name.starts_with("C "); });
    ASSERT_GT(customers.size(), 2u);
    std::vector<long long> amounts;
    for (const PagedGroup& group : customers)
        amounts.push_back(group.hundredths / 1000000);
    std::nth_element(amounts.begin(), amounts.begin() + amounts.size() / 2, amounts.end());
    // Whole units and a half: no total lies on it.
    const double wholeFrom = static_cast<double>(amounts[amounts.size() / 2] / 100) + 0.5;

    // Totals from the threshold up print in whole units, smaller ones with
    // two decimals; a formula without the value would give every footer
    // the design's decimals.
    auto* holder = dynamic_cast<RDFieldFormat*>(amount->getFieldFormat());
    ASSERT_NE(holder, nullptr);
    // A field keeps separate formats for currency and for plain numbers. The formula has to go on
    // the one that matches the field's type, as the other would have no effect on what is printed.
    const bool currency = amount->getFieldDefinition()->getValueType() == RDFieldDefinitionInterface::CurrencyType;
    RDNumericFieldFormat& numbers = currency ? holder->getCurrencyFormat() : holder->getNumericFormat();
    // The formula's result is the number of decimals itself, 0 from the threshold up and 2 below
    // it, in contrast to the conditions that answer yes or no.
    pagedConditionOn(definition, *amount, numbers,
        "if CurrentFieldValue >= " + std::to_string(wholeFrom) + " then 0 else 2", 6, 24);
    // Laid out only now, after the formula is attached; the page maker left by format() dates from
    // before it.
    formatted.pages = std::make_unique<PFReportPages>(*formatted.run.document(), *formatted.run.dataSource(),
        formatted.measuring.port());
    ASSERT_EQ(formatted.pages->countPages(formatted.count), 0u);

    size_t next = 0;
    // Counts the footers printed without decimals. The checks at the end want it above zero and
    // below the number of customers, so both outcomes of the formula must have occurred.
    size_t whole = 0;
    for (uint32_t number = 1; number <= formatted.count; ++number) {
        PFFormattedPage* shown = page(formatted, number);
        ASSERT_NE(shown, nullptr);
        for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
            const PFFormattedSection& placed = *shown->getSection(i);
            if (placed.notPrinted || placed.section != footer)
                continue;
            ASSERT_LT(next, customers.size());
            const PagedGroup& expected = customers[next++];
            const PFFormattedReportObjectBase* shownAmount = nullptr;
            const PFFormattedReportObjectList& objects = placed.getObjects();
            for (int32_t k = 0; k < objects.getSize(); ++k)
                if (objects.object(k) && objects.object(k)->reportObject == amount)
                    shownAmount = objects.object(k);
            ASSERT_NE(shownAmount, nullptr) << expected.name;
            const std::string text = pagedText(*shownAmount);
            // The decimal point tells which format was used: none for whole units, and otherwise
            // two digits after it. In "98.40" the point is at 2 of 5 characters, and the
            // difference of 3 covers the point and its two digits.
            const size_t point = text.find('.');
            if (static_cast<double>(expected.hundredths) / 1e8 >= wholeFrom) {
                ++whole;
                EXPECT_EQ(point, std::string::npos) << expected.name << " " << text;
                // Whole units: within one unit of the exact total.
                const long long units = PrintedHundredths(text) / 100;
                EXPECT_LE(std::llabs(units * 100000000 - expected.hundredths), 100000000LL)
                    << expected.name << " " << text;
            } else {
                ASSERT_NE(point, std::string::npos) << expected.name << " " << text;
                EXPECT_EQ(text.size() - point, 3u) << expected.name << " " << text;
                EXPECT_PRED2(roundsTo, PrintedHundredths(text), expected.hundredths) << expected.name << " " << text;
            }
        }
    }
    EXPECT_EQ(next, customers.size());
    EXPECT_GT(whole, 0u);
    EXPECT_LT(whole, customers.size());
}
