// A data context over the data source of a run of the sample report: it
// walks every saved record with the group marks the run's totaller gives
// (a record starts a customer's group, and the country's when it is the
// country's first), counts the group starts, and reads each record's
// field values as the run's own record texts show them. The manager's
// drill-downs of that data source are windows onto its groups' records,
// and one that goes leaves the data source with the manager. The page
// formatting's view of the data source lists the groups below a record's
// group as sqlite3 finds them.
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSDrillDownParameters.h"
#include "data/records/DSDataContext.h"
#include "data/records/DSRecurringRecord.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/subreports/DSDrillDownDataSource.h"
#include "data/values/DSDataValue.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/adapters/PFDataSourceInstance.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The distinct values of `columns` among the order lines of 2021.
uint32_t distinctOf(const std::string& columns)
{
    // Starts null because sqlite3_close is reached on both paths, and closing a null handle does
    // nothing.
    sqlite3* database = nullptr;
    uint32_t count = 0;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // SQLite's COUNT(DISTINCT ...) takes a single column, so the distinct rows are made in a
        // subquery and counted outside it; that lets `columns` be a list such as "c.country,
        // c.company". The inner joins leave out customers without an order line in the year. The
        // fixture's run names no year, so 2021 has to be the year the report selects by default,
        // or the counts cannot agree.
        const std::string sql = "SELECT COUNT(*) FROM (SELECT DISTINCT " + columns
            + " FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
              "JOIN customers AS c ON o.customer_id = c.customer_id "
              "JOIN products AS p ON l.product_id = p.product_id "
              "WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = 2021)";
        sqlite3_stmt* statement = nullptr;
        // A statement that fails to prepare is never stepped, and any failure leaves the count at
        // 0.
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            count = static_cast<uint32_t>(sqlite3_column_int64(statement, 0));
        // Finalized before the close, since sqlite3_close refuses a connection that still has a
        // statement. A null statement is accepted.
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return count;
}

// The distinct values of `column` among the order lines of 2021 whose
// `filter` holds, in ascending order.
std::vector<std::string> namesOf(const std::string& column, const std::string& filter)
{
    sqlite3* database = nullptr;
    std::vector<std::string> names;
    if (sqlite3_open_v2(LUMORA_SAMPLE_DATABASE, &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // The filter is pasted into the WHERE clause as SQL text, so "1" keeps every order line of
        // the year. ORDER BY 1 sorts by the first result column, which lets the callers compare by
        // position.
        const std::string sql = "SELECT DISTINCT " + column
            + " FROM order_lines AS l JOIN orders AS o ON l.order_id = o.order_id "
              "JOIN customers AS c ON o.customer_id = c.customer_id "
              "JOIN products AS p ON l.product_id = p.product_id "
              "WHERE CAST(strftime('%Y', o.order_date) AS INTEGER) = 2021 AND "
            + filter + " ORDER BY 1";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            // Each text is copied into a string at once, because SQLite's pointer is good only
            // until the next step.
            while (sqlite3_step(statement) == SQLITE_ROW)
                names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(database);
    return names;
}

// Gives each test its own report file and a finished run of it. An assertion that fails in SetUp
// keeps the test body from running, so the tests use the run's data source without checking it
// again.
class RunDataContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report.string())), 0u);
        // A command run installs the host's engine in this process.
        std::string printed;
        // The records of this dummy run are not looked at; it has to come before m_run.run, which
        // needs the engine it leaves installed. The printed text serves only as the failure
        // message.
        ASSERT_EQ(RunCommandLineInProcess({ "lumora", "run", m_report.string(), "--dummy" }, printed), 0) << printed;
        ASSERT_EQ(m_run.run(m_report.string(), ReportRunOptions {}), 0);
        ASSERT_NE(m_run.dataSource(), nullptr);
    }

    TestModule m_module;
    // Declared ahead of m_registry and m_report, whose initializers ask it for its path. Members
    // are built in the order they are declared.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry { "LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str() };
    std::filesystem::path m_report = m_folder.path() / "orders.rpt";
    // Last, so that it is destroyed first, while the module, the folder and the registry setting
    // are still in place.
    ReportRun m_run;
};

// Walks from the first saved record to the end, tallies the group starts and ends by level, and
// compares the tallies with SQLite's distinct counts.
TEST_F(RunDataContextTest, WalksTheSavedRecordsByTheirGroups)
{
    DSDataSource& source = *m_run.dataSource();
    // The definition hands out the manager by its interface; the lookups below are made on the
    // concrete class.
    auto* fields = dynamic_cast<RDFieldManager*>(m_run.document()->getReportDefinition()->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFieldDefinition* country = fields->findDatabaseField(CString(u"customers"), CString(u"country"));
    ASSERT_NE(country, nullptr);
    size_t countryColumn = 0;
    // A field's position in this list is also the position of its text in what recordTexts gives,
    // which is how the country's text is found for each record.
    const std::vector<const DSReadingField*> reading = m_run.fields();
    for (size_t i = 0; i < reading.size(); ++i) {
        if (ReportRun::fieldName(*reading[i]) == "{customers.country}")
            countryColumn = i;
    }

    DSDataContext context(&source);
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    // With cleared marks the context goes to the first saved record, which the check on record 0
    // and the final record count both rely on.
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), 0u);
    uint32_t records = 0;
    // Indexed by group level: 1 is the country, 2 the customer. Index 0 enters none of the sums
    // below.
    uint32_t starts[3] = {};
    uint32_t ends[3] = {};
    uint32_t startsAfterFirst = 0;
    while (!context.isAtEnd()) {
        const DSRecordGroupMarks groups = context.getGroupMarks();
        // Has to stay ahead of the tallies, as the level is used as an index into arrays of three.
        ASSERT_LE(groups.groupStartLevel, 2);
        ASSERT_LE(groups.groupEndLevel, 2);
        // The level is that of the outermost group that starts, so a record that opens both a
        // country and a customer is counted once, under 1. With two customers in one country and
        // one in another, starts[1] is 2, starts[2] is 1, and their sum is the 3 customers.
        if (groups.groupStart) {
            ++starts[groups.groupStartLevel];
            if (records > 0)
                ++startsAfterFirst;
        }
        if (groups.groupEnd)
            ++ends[groups.groupEndLevel];
        if (records == 0) {
            EXPECT_TRUE(groups.groupStart && groups.groupStartLevel == 1) << "the first record starts every group";
        }

        DSFieldDataValue* value = nullptr;
        bool owned = false;
        // `owned` tells whether the caller has to release the value, so it is looked at only after
        // the last use of the bytes.
        ASSERT_EQ(context.getFieldValue(country, value, DSDataContext::CurrentRecord, owned), 0u);
        ASSERT_NE(value, nullptr);
        const void* bytes = nullptr;
        ASSERT_EQ(value->getValuePointer(bytes), 0u);
        std::vector<std::string> texts;
        ASSERT_EQ(m_run.recordTexts(context.getRecordNumber(), texts), 0u);
        // The value's bytes are read as zero-terminated UTF-16 and turned into UTF-8, the form the
        // record texts have.
        EXPECT_EQ(CString(static_cast<const char16_t*>(bytes)).ToUtf8(), texts.at(countryColumn));
        if (owned)
            value->release();
        ++records;
        // Stepping on from the last record must succeed too; it is isAtEnd, not a failing code,
        // that ends the loop.
        ASSERT_EQ(context.readNextRecord(), 0u);
    }
    EXPECT_EQ(records, source.getRecordsSaved());
    const uint32_t countries = distinctOf("c.country");
    // Customers are counted by country and company together, since the same company name under two
    // countries would make two groups.
    const uint32_t customers = distinctOf("c.country, c.company");
    EXPECT_EQ(starts[1], countries) << "the first record of each country";
    EXPECT_EQ(starts[1] + starts[2], customers) << "the first record of each customer";
    EXPECT_EQ(ends[1], countries);
    EXPECT_EQ(ends[1] + ends[2], customers);
    // The start at the first record is not in the context's counter: three customer groups give 2.
    EXPECT_EQ(context.getGroupCounter(), startsAfterFirst);
}

// The drill-down of `path` over the run's data source, as the viewer asks
// the manager for it: the report's parameters with that drill-down.
DSDataSourceBase* runDrillDownOf(ReportRun& run, const GroupPath& path)
{
    // The drill-down is set on a copy, so the run's own parameters still describe the master.
    std::unique_ptr<DSDataSourceParameters> parameters(
        DSDataSourceParameters::makeCopy(*run.dataSource()->getParameters()));
    parameters->setDrillDownParameters(
        new DSDrillDownParameters(1, 0, 0, nullptr, nullptr, nullptr, nullptr, path, 0));
    DSDataSourceBase* found = nullptr;
    // An EXPECT, because a gtest ASSERT cannot be used in a function that returns a value. On
    // failure `found` may still be null, so the callers check it.
    EXPECT_EQ(run.manager()->getOrCreateDataSource(*parameters, found), 0u);
    return found;
}

// Builds a path from zero-based group positions, outermost first. The entries themselves are
// numbered from 1: {1, 0} gets count 2, entry 1 = 1 and entry 2 = 0, the first company of the
// second country.
GroupPath runGroupPath(std::initializer_list<uint32_t> items)
{
    GroupPath path;
    path.setCount(static_cast<uint16_t>(items.size()));
    uint16_t index = 1;
    for (uint32_t item : items)
        path.setEntry(index++, item);
    return path;
}

TEST_F(RunDataContextTest, ADrillDownTheManagerMakesIsAWindowWithItsGroupsRecords)
{
    DSDataSource* master = m_run.dataSource();
    DSEngineDataSourceManager* manager = m_run.manager();
    ASSERT_NE(manager, nullptr);
    // The paths that begin with 1 need a second country to exist.
    ASSERT_GE(distinctOf("c.country"), 2u);
    // A country, a company inside it, the second country and its first
    // company.
    for (const GroupPath& path :
        {runGroupPath({0}), runGroupPath({0, 1}), runGroupPath({1}), runGroupPath({1, 0})}) {
        SCOPED_TRACE(path.getCount() == 1 ? "one level" : "two levels");
        auto* window = dynamic_cast<DSDrillDownDataSource*>(runDrillDownOf(m_run, path));
        ASSERT_NE(window, nullptr) << "the manager holds a drill-down as a window";
        EXPECT_EQ(window->getMasterSource(), master);
        EXPECT_EQ(runDrillDownOf(m_run, path), window) << "the same path finds the same window";
        uint32_t first = 0;
        uint32_t count = 0;
        // The range is in the master's record numbers. With first 40 and count 5, window records 0
        // to 4 are master records 40 to 44, and reading window record 5 must report the end.
        ASSERT_EQ(master->getGroupRecordRange(path, first, count), 0u);
        ASSERT_GT(count, 0u);
        EXPECT_EQ(window->getNumberOfSavedRecords(), count);
        EXPECT_EQ(window->getFirstMasterRecord(), first);
        DSRecurringRecord record;
        uint32_t rows = 0;
        // The loop has no condition of its own; only pastEnd, or a failed assertion, leaves it.
        for (uint32_t number = 0;; ++number) {
            uint32_t read = number;
            bool pastEnd = false;
            ASSERT_EQ(window->readRecord(read, record, pastEnd, nullptr, true, true), 0u);
            if (pastEnd)
                break;
            std::vector<std::string> windowTexts;
            ASSERT_EQ(m_run.recordTexts(record, windowTexts), 0u);
            // The record is reset once its texts are taken, so the next read starts with an empty
            // one.
            record.reset();
            std::vector<std::string> masterTexts;
            ASSERT_EQ(m_run.recordTexts(first + read, masterTexts), 0u);
            EXPECT_EQ(windowTexts, masterTexts) << "window record " << read;
            // The read takes the number by reference, so the loop goes on from the number it came
            // back with.
            number = read;
            ++rows;
        }
        EXPECT_EQ(rows, count) << "every record of the group and none beyond";
    }
}

TEST_F(RunDataContextTest, ReleasingADrillDownLeavesItsMasterWithTheManager)
{
    DSDataSource* master = m_run.dataSource();
    DSEngineDataSourceManager* manager = m_run.manager();
    ASSERT_NE(manager, nullptr);
    const int32_t before = manager->getDataSourceCount();
    DSDataSourceBase* window = runDrillDownOf(m_run, runGroupPath({0}));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager->getDataSourceCount(), before + 1);
    // Both watchers are set before the use is given back, because afterwards `window` may no
    // longer be followed and only its watcher can tell what became of it.
    DSDataSourceWatcher windowWatch(window);
    DSDataSourceWatcher masterWatch(master);
    // A view shows the drill-down and closes it again.
    window->addUse();
    window->releaseUse();
    EXPECT_EQ(windowWatch.getDataSource(), nullptr) << "its last use gave it back to the manager";
    ASSERT_EQ(masterWatch.getDataSource(), master) << "the window's letting go of its master does not end it";
    EXPECT_EQ(manager->getDataSourceCount(), before);
    EXPECT_EQ(manager->findReadingDataSource(*master->getParameters()), master);
    // Just the manager's own listing is left: the window has given back its attachment to the
    // master.
    EXPECT_EQ(master->getAttachCount(), DSEngineDataSourceManager::ListedAttachment);
    std::vector<std::string> texts;
    EXPECT_EQ(m_run.recordTexts(0, texts), 0u) << "its saved records still read";
    EXPECT_FALSE(texts.empty());
}

TEST_F(RunDataContextTest, WhileTheDataSourceHoldsFormulasWithoutDependenciesAnswerNothing)
{
    DSDataSource& source = *m_run.dataSource();
    auto* fields = dynamic_cast<RDFieldManager*>(m_run.document()->getReportDefinition()->getFieldManager());
    ASSERT_NE(fields, nullptr);
    RDFieldDefinition* amount = fields->findFormulaFieldByName(CString(u"Amount"));
    RDFieldDefinition* country = fields->findDatabaseField(CString(u"customers"), CString(u"country"));
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(country, nullptr);
    DSDataContext context(&source);
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), 0u);
    ASSERT_FALSE(context.isAtEnd());

    // One row of the table: whether the source is held, the field asked for, and whether a value
    // is expected.
    struct Case {
        bool hold;
        RDFieldDefinition* field;
        bool answers;
    };
    const Case cases[] = {
        { false, amount, true },
        { true, amount, false }, // a formula that depends on its fields only
        { true, country, true }, // a database field is no formula
        { false, country, true },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(testing::Message() << item.field->getName().ToUtf8() << (item.hold ? " held" : ""));
        // The flag is set on the source while the context stays on the same record, so a changed
        // answer comes from the hold alone.
        source.setHoldFlag(item.hold);
        DSFieldDataValue* value = nullptr;
        bool owned = false;
        // A held formula is no error: the call still returns 0, and the null value is the answer.
        ASSERT_EQ(context.getFieldValue(item.field, value, DSDataContext::CurrentRecord, owned), 0u);
        EXPECT_EQ(value != nullptr, item.answers);
        if (owned)
            value->release();
    }
    source.setHoldFlag(false);
}

// Asks for a database field and a parameter by name, compares the first with the run's record
// text, and then checks what a name that is not found leaves behind.
TEST_F(RunDataContextTest, AValueListHoldsTheNamedFieldsValuesOfTheCurrentRecord)
{
    DSDataSource& source = *m_run.dataSource();
    RDFieldManagerInterface* fields = m_run.document()->getReportDefinition()->getFieldManager();
    ASSERT_NE(fields, nullptr);
    // SIZE_MAX marks "not found"; 0 would be a valid column.
    size_t countryColumn = SIZE_MAX;
    const std::vector<const DSReadingField*> reading = m_run.fields();
    for (size_t i = 0; i < reading.size(); ++i) {
        if (ReportRun::fieldName(*reading[i]) == "{customers.country}")
            countryColumn = i;
    }
    ASSERT_NE(countryColumn, SIZE_MAX);
    DSDataContext context(&source);
    DSRecordMarks marks;
    ClearRecordMarks(marks);
    ASSERT_EQ(context.moveToRecord(marks, nullptr, false, false, 0, true), 0u);
    // One step beyond the first record, so the list is asked for at a position the context has
    // moved to by reading.
    ASSERT_EQ(context.readNextRecord(), 0u);
    ASSERT_FALSE(context.isAtEnd());

    std::vector<DSNamedValue> list;
    // The names are written without the braces that fieldName puts round them, and the results
    // come back in the order of the names.
    ASSERT_EQ(context.createValueList({ CString(u"customers.country"), CString(u"?Year") }, *fields, list), 0u);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, CString(u"customers.country"));
    ASSERT_EQ(list[0].values.size(), 1u);
    ASSERT_NE(list[0].values[0], nullptr);
    const void* bytes = nullptr;
    ASSERT_EQ(list[0].values[0]->getValuePointer(bytes), 0u);
    std::vector<std::string> texts;
    ASSERT_EQ(m_run.recordTexts(context.getRecordNumber(), texts), 0u);
    EXPECT_EQ(CString(static_cast<const char16_t*>(bytes)).ToUtf8(), texts.at(countryColumn));
    ASSERT_EQ(list[1].values.size(), 1u) << "the year the run was given";
    ASSERT_NE(list[1].values[0], nullptr);

    std::vector<DSNamedValue> missing;
    // The known name comes first on purpose: its entry is in the list by the time the second name
    // fails the call.
    EXPECT_EQ(context.createValueList({ CString(u"customers.country"), CString(u"nowhere.nothing") }, *fields, missing),
        DSDataContext::Codes::ValueListFailed);
    EXPECT_EQ(missing.size(), 1u) << "the values found before the missing name stay";
}

} // namespace

namespace {

// Compares the listed groups with SQLite's sorted names by position, so their order is checked
// along with their texts.
TEST_F(RunDataContextTest, TheGroupsBelowARecordsGroupAreTheDistinctValuesSqliteFinds)
{
    PFDataSourceInstance instance(*m_run.dataSource(), 2);
    std::vector<PFGroupValueEntry> countries;
    // Level 0 stands above the outermost group, so its list is the countries. Records are numbered
    // from 1 here, and 0 means before the first.
    ASSERT_EQ(instance.getGroupValueList(0, 1, countries), 0u);
    const std::vector<std::string> expected = namesOf("c.country", "1");
    // With a single country neither the order nor the difference between the paths would be
    // tested.
    ASSERT_GT(expected.size(), 1u);
    ASSERT_EQ(countries.size(), expected.size());
    for (size_t i = 0; i < countries.size(); ++i) {
        EXPECT_EQ(countries[i].text.ToUtf8(), expected[i]);
        EXPECT_EQ(countries[i].groupLevel, 1);
        EXPECT_NE(countries[i].groupPath.ToUtf8().find(expected[i]), std::string::npos) << countries[i].groupPath.ToUtf8();
        // Each path is compared with all those before it, so no two countries may share one.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(countries[i].groupPath, countries[j].groupPath);
    }
    // The first record's customer group lies in the first country.
    std::vector<PFGroupValueEntry> customers;
    // Level 1 at record 1 lists the customers of the country that record lies in. As the countries
    // ascend, that is expected[0], which the SQL filter names.
    ASSERT_EQ(instance.getGroupValueList(1, 1, customers), 0u);
    const std::vector<std::string> companies = namesOf("c.company", "c.country = '" + expected[0] + "'");
    ASSERT_EQ(customers.size(), companies.size());
    for (size_t i = 0; i < customers.size(); ++i) {
        EXPECT_EQ(customers[i].text.ToUtf8(), companies[i]);
        EXPECT_EQ(customers[i].groupLevel, 2);
    }
    // Below the innermost group, and before the first record, none.
    std::vector<PFGroupValueEntry> none{{u"kept", 1, u"/"}};
    // The list goes in with an entry, so an empty one afterwards shows that the call cleared it.
    // Having no groups to list still returns 0.
    ASSERT_EQ(instance.getGroupValueList(2, 1, none), 0u);
    EXPECT_TRUE(none.empty());
    // Filled again, as the call before has emptied it.
    none.push_back({u"kept", 1, u"/"});
    ASSERT_EQ(instance.getGroupValueList(0, 0, none), 0u);
    EXPECT_TRUE(none.empty());
}

} // namespace
