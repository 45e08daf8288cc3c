// The statement the first pass sends, as the database layer's statement
// observer is told it: for selections of orders-by-country.rpt on a year, a
// month, a range of dates, a parameter, a list and one that no range
// expresses, it is the one `lumora query --explain` prints, the selection
// goes to the server as ranges of the field with its values bound, and the
// pass selects the order lines sqlite3 selects with the equivalent WHERE.
// The subreport of customer-orders.rpt reads only its customer's orders,
// the link value bound; a picture the report does not use is not read.
#include "database/engine/DBStatementObserver.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/lumora/data/QueryExplain.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the observer was told, in order.
class StatementLog final : public DBStatementObserver {
public:
    // Puts itself in as the observer for as long as it lives and remembers the one before. A
    // second log made in the same scope takes over, and the first then receives nothing more.
    StatementLog() : m_previous(SetStatementObserver(this)) {}
    // Logs must end in the reverse order of their making, as local variables do, or an observer
    // that is already gone would be put back.
    ~StatementLog() override { SetStatementObserver(m_previous); }
    // The observer is registered by its address, and a copy would restore the previous one a
    // second time.
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    void statementSent(const CString& sql, const CString& sqlWithValues) override
    {
        // Both lists grow together, so the same index means the same statement: plain has the
        // marks for bound values, valued the values written out.
        plain.push_back(sql.ToUtf8());
        valued.push_back(sqlWithValues.ToUtf8());
    }

    std::vector<std::string> plain;
    std::vector<std::string> valued;

private:
    DBStatementObserver* m_previous;
};

// The tests' own SQL relies on the short names l, o, c and p given here. The text starts with a
// blank so that it can follow a select list directly.
const char* const Joins = " FROM order_lines l JOIN orders o ON o.order_id = l.order_id"
                          " JOIN customers c ON c.customer_id = o.customer_id"
                          " JOIN products p ON p.product_id = l.product_id";

// A number as the run writes it ("1,678.00") as a whole number's digits.
std::string wholeNumber(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    // Without a point find gives npos and the whole text stays: 42 remains 42. SQLite's rows have
    // neither commas nor decimals for these numbers, so both sides can be compared as text.
    return text.substr(0, text.find('.'));
}

// The first line of `printed` that is a statement.
std::string statementLine(const std::string& printed)
{
    // Returns an empty string when no line starts with SELECT. A last line without a line end is
    // still examined before the loop stops.
    size_t start = 0;
    while (start < printed.size()) {
        const size_t end = printed.find('\n', start);
        const std::string line = printed.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.rfind("SELECT ", 0) == 0)
            return line;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return {};
}

// Commands run inside this process and not as a separate program, because a StatementLog is told
// only of statements sent here.
class FirstPassStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database layer and its path must be in place before the reports are written and the
        // first command is run.
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        for (const char* name : {"orders-by-country.rpt", "customer-orders.rpt", "product-pictures.rpt"}) {
            const SampleReport* sample = FindSampleReport(name);
            ASSERT_NE(sample, nullptr) << name;
            ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path(name))), 0u) << name;
        }
        // A command run installs the host's engine in this process.
        std::string printed;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "run", path("orders-by-country.rpt"), "--dummy"}, printed), 0)
            << printed;
    }
    std::string path(const char* name) const { return (m_folder.path() / name).string(); }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(FirstPassStatementTest, TheQueryPrintsTheStatementThePassSendsAndThePassSelectsAsSqliteDoes)
{
    const struct {
        const char* name;
        const char* selection;
        const char* year;
        // The same selection for sqlite3 over the joined order lines.
        const char* where;
        // What the statement with its values holds; none: no WHERE at all.
        const char* condition;
        // A value that is bound, never in the statement's own text.
        const char* bound;
    } cases[] = {
        {"a year", "Year({orders.order_date}) = {?Year}", "2022", "strftime('%Y', o.order_date) = '2022'",
            "WHERE (\"orders\".\"order_date\" >= '2022-01-01' AND \"orders\".\"order_date\" < '2023-01-01')",
            "2022"},
        {"a month of a year", "Year({orders.order_date}) = {?Year} and Month({orders.order_date}) = 3", "2020",
            "strftime('%Y-%m', o.order_date) = '2020-03'",
            "WHERE (\"orders\".\"order_date\" >= '2020-03-01' AND \"orders\".\"order_date\" < '2020-04-01')",
            "2020"},
        {"a range of dates", "{orders.order_date} in Date(2019, 2, 10) to Date(2019, 5, 3)", nullptr,
            "o.order_date BETWEEN '2019-02-10' AND '2019-05-03'",
            "WHERE (\"orders\".\"order_date\" >= '2019-02-10' AND \"orders\".\"order_date\" <= '2019-05-03')",
            "2019"},
        {"a parameter", "{orders.order_id} <= {?Year} and {order_lines.quantity} > 20", "2100",
            "o.order_id <= 2100 AND l.quantity > 20", "\"orders\".\"order_id\" <= 2100", "2100"},
        {"a list", "{customers.country} in ['Finland', 'Spain', 'Sweden']", nullptr,
            "c.country IN ('Finland', 'Spain', 'Sweden')", "IN ('Finland', 'Spain', 'Sweden')", "Finland"},
        {"string functions of two fields", "Left({customers.country}, 1) = Left({customers.company}, 1)", nullptr,
            "substr(c.country, 1, 1) = substr(c.company, 1, 1)", nullptr, nullptr},
    };
    const std::string report = path("orders-by-country.rpt");
    // The number of order lines with no selection at all, which is what a pass has to read when
    // the server cannot select for it.
    const std::string all = ReadSqliteRows(LUMORA_SAMPLE_DATABASE, std::string("SELECT count(*)") + Joins)[0][0];
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        // With --limit 0 no records are wanted, yet the statement must still be sent once, as the
        // check on the log below requires.
        std::vector<std::string> words = {"lumora", "query", report, "--explain", "--limit", "0", "--selection",
            example.selection};
        std::vector<std::string> given;
        // The same list goes to the command here and to the ReportRun further down, so both work
        // with the same parameter value.
        if (example.year)
            given = {std::string("Year=") + example.year};
        for (const std::string& parameter : given) {
            words.push_back("--param");
            words.push_back(parameter);
        }
        std::string printed;
        // Has to exist before the command runs, or the statement would go unrecorded.
        StatementLog queried;
        ASSERT_EQ(RunCommandLineInProcess(words, printed), 0) << printed;
        const std::string explained = statementLine(printed);
        ASSERT_FALSE(explained.empty()) << printed;
        ASSERT_EQ(queried.plain.size(), 1u);

        // Takes over from queried, which therefore keeps just the command's single statement for
        // the comparison with this one.
        StatementLog sent;
        ReportRun run;
        ReportRunOptions options;
        options.parameters = given;
        const std::string selection = example.selection;
        // The selection is held by reference and must outlive the run, which it does as a local of
        // the same loop turn. It is given to the document before the pass, so the pass already
        // works with it.
        options.beforePass = [&selection](RDReportDocument& document) {
            return GiveReportSelection(*document.getReportDefinition(), &selection);
        };
        ASSERT_EQ(run.run(report, options), 0);
        ASSERT_EQ(sent.valued.size(), 1u);
        // With --explain the command prints the statement with its values, so it is compared with
        // valued. The texts with the marks are compared separately.
        EXPECT_EQ(explained, sent.valued[0]);
        EXPECT_EQ(queried.plain[0], sent.plain[0]);
        // A case without a condition has no bound value either, so bound may be used only inside
        // this branch.
        if (example.condition) {
            EXPECT_NE(sent.valued[0].find(example.condition), std::string::npos) << sent.valued[0];
            EXPECT_EQ(sent.plain[0].find(example.bound), std::string::npos) << sent.plain[0];
        } else {
            EXPECT_EQ(sent.valued[0].find(" WHERE "), std::string::npos) << sent.valued[0];
        }

        const std::vector<std::vector<std::string>> expected
            = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
                std::string("SELECT l.order_id, l.line_number") + Joins + " WHERE " + example.where);
        // Where the whole selection went to the server it read no more.
        EXPECT_EQ(run.counts().read, example.condition ? expected.size() : static_cast<size_t>(std::stoul(all)));
        EXPECT_EQ(run.counts().selected, expected.size());
        // Order and line number together tell one order line from another, and sets leave the
        // order of the records out of the comparison. How many there are is already checked by the
        // count above.
        std::set<std::pair<std::string, std::string>> theirs;
        for (const std::vector<std::string>& row : expected)
            theirs.emplace(row[0], row[1]);
        size_t order = 0;
        size_t line = 0;
        // The two columns are found by name, because the place of a field in the run's list is not
        // fixed by the test.
        const std::vector<const DSReadingField*> fields = run.fields();
        for (size_t i = 0; i < fields.size(); ++i) {
            if (ReportRun::fieldName(*fields[i]) == "{orders.order_id}")
                order = i;
            if (ReportRun::fieldName(*fields[i]) == "{order_lines.line_number}")
                line = i;
        }
        std::set<std::pair<std::string, std::string>> ours;
        std::vector<std::string> texts;
        for (uint32_t number = 0; number < run.counts().saved; ++number) {
            ASSERT_EQ(run.recordTexts(number, texts), 0u);
            // The run's texts are formatted, so 1,678.00 must become 1678 before it can equal
            // SQLite's text.
            ours.emplace(wholeNumber(texts[order]), wholeNumber(texts[line]));
        }
        EXPECT_EQ(ours, theirs);
    }
}

TEST_F(FirstPassStatementTest, ASubreportLinkedByAParameterReadsOnlyItsLinkedRows)
{
    StatementLog sent;
    ReportRun run;
    // The main report must be run first, as the log is expected to hold its statement before those
    // of the subreports.
    ASSERT_EQ(run.run(path("customer-orders.rpt"), ReportRunOptions{}), 0);
    std::vector<ReportSubreportCounts> counts;
    bool needsFormatting = false;
    ASSERT_EQ(run.runSubreports(path("customer-orders.rpt"), counts, needsFormatting), 0);
    ASSERT_FALSE(needsFormatting);
    // The subreport of each customer's details, and the one of the footer.
    ASSERT_EQ(counts.size(), 2u);
    // The left join keeps customers who have no orders. Counting o.order_id gives 0 for them,
    // where count(*) would give 1.
    const std::vector<std::vector<std::string>> customers
        = ReadSqliteRows(LUMORA_SAMPLE_DATABASE,
            "SELECT c.customer_id, count(o.order_id) FROM customers c LEFT JOIN orders o"
            " ON o.customer_id = c.customer_id GROUP BY c.customer_id ORDER BY c.customer_id");
    ASSERT_EQ(counts[0].dataSources.size(), customers.size());
    // Each customer's statement, after the main report's.
    ASSERT_GT(sent.valued.size(), customers.size());
    // Starts at 1 to pass over the main report's statement, which has no link. All later ones must
    // carry the condition with its value bound.
    for (size_t i = 1; i < sent.plain.size(); ++i)
        EXPECT_NE(sent.plain[i].find("WHERE \"orders\".\"customer_id\" = ?"), std::string::npos) << sent.plain[i];
    for (size_t i = 0; i < customers.size(); ++i) {
        SCOPED_TRACE(customers[i][0]);
        const ReportSubreportCounts::DataSource& source = counts[0].dataSources[i];
        // Takes what follows the equals sign. Without one, npos + 1 wraps to 0 and the whole text
        // is kept, which then fails the comparison.
        const std::string link = source.parameters.substr(source.parameters.find('=') + 1);
        EXPECT_EQ(wholeNumber(link), customers[i][0]);
        EXPECT_EQ(std::to_string(source.selected), customers[i][1]);
        // Nothing was read and then thrown away, so the link was applied by the server and not by
        // the pass.
        EXPECT_EQ(source.read, source.selected);
        // Looked for at the end of the statement and not anywhere in it, or the condition for
        // customer 1 would also be found in the one for customer 12.
        const std::string condition = " WHERE \"orders\".\"customer_id\" = " + customers[i][0];
        // The footer's subreport reads the last customer's orders again.
        EXPECT_GE(std::count_if(sent.valued.begin(), sent.valued.end(),
                      [&](const std::string& valued) {
                          // The length is tested first, because the subtraction on the next line
                          // is unsigned and would wrap for a shorter statement.
                          return valued.size() > condition.size()
                              && valued.compare(valued.size() - condition.size(), condition.size(), condition) == 0;
                      }),
            1);
    }
}

TEST_F(FirstPassStatementTest, APictureIsReadOnlyByTheReportThatShowsIt)
{
    const struct {
        const char* report;
        bool readsPicture;
    } cases[] = {{"orders-by-country.rpt", false}, {"product-pictures.rpt", true}};
    for (const auto& example : cases) {
        SCOPED_TRACE(example.report);
        std::string printed;
        StatementLog queried;
        ASSERT_EQ(RunCommandLineInProcess({"lumora", "query", path(example.report), "--limit", "1"}, printed), 0)
            << printed;
        const std::string statement = statementLine(printed);
        ASSERT_FALSE(statement.empty()) << printed;
        // Both directions are checked: the column must be missing for the first report and present
        // for the second.
        EXPECT_EQ(statement.find("\"products\".\"picture\"") != std::string::npos, example.readsPicture) << statement;
        StatementLog sent;
        ReportRun run;
        ASSERT_EQ(run.run(path(example.report), ReportRunOptions{}), 0);
        ASSERT_EQ(sent.plain.size(), 1u);
        // Without --explain the command prints the statement with its marks, so here it is
        // compared with plain and not with valued.
        EXPECT_EQ(sent.plain[0], statement);
    }
}

} // namespace
