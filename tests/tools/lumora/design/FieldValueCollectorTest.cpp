// The field values the designer's browsers collect, over a copy of the
// sample database that each case changes: ordered and without repeats as
// sqlite3's SELECT DISTINCT ... ORDER BY gives them, the record limit
// counting records, the time limit on a scripted clock, Escape typed into
// the window, parameter references first, and a memo's single empty entry.
#include "designer/experts/FieldValueCollector.h"

#include "automation/shared/DBManagerOptions.h"
#include "designer/experts/BrowseFieldValues.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputDriver.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/support/TemporaryFolder.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

struct FieldValueCollectorItems : CSObArray {
    ~FieldValueCollectorItems() override { deleteAll(); }
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < getSize(); ++i)
            out.push_back(static_cast<const DataValueItem*>(getAt(i))->getText().ToUtf8());
        return out;
    }
};

uint64_t fieldValueCollectorTicks = 0;
// Each reading of the clock is 100 ms after the one before.
uint64_t fieldValueCollectorClock()
{
    return fieldValueCollectorTicks += 100;
}

class FieldValueCollectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_database = m_folder.path() / "sample.sqlite";
        std::filesystem::copy_file(LUMORA_SAMPLE_DATABASE, m_database);
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(m_database.string());
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::filesystem::path path = m_folder.path() / "orders-by-country.rpt";
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path.string())), 0u);
        ASSERT_TRUE(m_document.OnOpenDocument(CString::FromUtf8(path.string())));
        m_fields = dynamic_cast<RDFieldManager*>(m_document.getReportDefinition()->getFieldManager());
        ASSERT_NE(m_fields, nullptr);
        fieldValueCollectorTicks = 0;
    }
    void TearDown() override { SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE); }

    void execute(const std::string& sql)
    {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(m_database.string().c_str(), &database), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(database);
    }
    std::vector<std::string> query(const std::string& sql)
    {
        std::vector<std::string> rows;
        sqlite3* database = nullptr;
        sqlite3_open_v2(m_database.string().c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                rows.emplace_back(text ? text : "");
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(database);
        return rows;
    }
    RDFieldDefinition* field(const char16_t* name)
    {
        RDFieldDefinition* found = nullptr;
        EXPECT_EQ(m_fields->findFieldByFormulaName(name, found), 0u);
        return found;
    }
    // A parameter of the report, owned by its field manager.
    void addParameter(const char16_t* name, int32_t valueType, bool multipleValues = false)
    {
        auto* parameter = new RDPromptingVarFieldDefinition(m_fields, name, ++m_parameterNumber, valueType);
        parameter->setEnableMultipleValues(multipleValues ? 1 : 0);
        ASSERT_TRUE(m_fields->addField(static_cast<RDFieldDefinition*>(parameter)));
    }

    TemporaryFolder m_folder;
    std::filesystem::path m_database;
    RDReportDocument m_document;
    RDFieldManager* m_fields = nullptr;
    uint16_t m_parameterNumber = 100;
};

TEST_F(FieldValueCollectorTest, TheValuesAreSqlitesDistinctValuesInOrder)
{
    // Repeats, and an order that is not the values' order.
    execute("UPDATE customers SET country = 'Zambia' WHERE customer_id % 7 = 0;"
            "UPDATE customers SET country = 'Andorra' WHERE customer_id % 11 = 0;");
    const std::vector<std::string> expected =
        query("SELECT DISTINCT country FROM customers WHERE country IS NOT NULL ORDER BY country");
    ASSERT_GT(expected.size(), 10u);
    FieldValueCollector collector(*m_fields, nullptr);
    collector.setLimits(FieldBrowseLimits::fromOptions(0, 0));
    FieldValueCollectorItems values;
    ASSERT_EQ(collector.collect(*field(u"customers.country"), values), 0u);
    EXPECT_EQ(values.texts(), expected);
    EXPECT_FALSE(collector.wasStopped());
}

TEST_F(FieldValueCollectorTest, TheRecordLimitCountsRecordsNotValues)
{
    execute("UPDATE customers SET country = 'Same'");
    const struct {
        uint32_t limit;
        bool distinct;
        uint32_t read;
    } cases[] = {
        {50, false, 50},   // every record repeats the value
        {0, false, 120},   // no limit
        {50, true, 1},     // the database gives the one distinct row
        {500, false, 120}, // the default limit, past the table's end
    };
    for (const auto& c : cases) {
        FieldValueCollector collector(*m_fields, nullptr);
        collector.setLimits(FieldBrowseLimits::fromOptions(c.limit, 0));
        collector.setDistinctRows(c.distinct);
        FieldValueCollectorItems values;
        ASSERT_EQ(collector.collect(*field(u"customers.country"), values), 0u);
        EXPECT_EQ(values.texts(), std::vector<std::string>{"Same"}) << c.limit;
        EXPECT_EQ(collector.getRecordsRead(), c.read) << c.limit << " " << c.distinct;
    }
}

// The database options group's browse values for the test's life, the
// process's own limits put aside.
struct FieldValueCollectorOptionLimits {
    FieldValueCollectorOptionLimits(int32_t records, int32_t milliseconds)
        : options(DBManagerOptions::getInstance()), ownBefore(SetFieldBrowseLimits(std::nullopt)),
          recordsBefore(options->maxNBrowseValues), millisecondsBefore(options->browseTimeout)
    {
        options->maxNBrowseValues = records;
        options->browseTimeout = milliseconds;
    }
    ~FieldValueCollectorOptionLimits()
    {
        options->maxNBrowseValues = recordsBefore;
        options->browseTimeout = millisecondsBefore;
        (void)SetFieldBrowseLimits(ownBefore);
    }
    FieldValueCollectorOptionLimits(const FieldValueCollectorOptionLimits&) = delete;
    FieldValueCollectorOptionLimits& operator=(const FieldValueCollectorOptionLimits&) = delete;

    DBManagerOptions* options;
    std::optional<FieldBrowseLimits> ownBefore;
    int32_t recordsBefore;
    int32_t millisecondsBefore;
};

TEST_F(FieldValueCollectorTest, ABrowseReadsAsFarAsTheDatabaseOptionsSayWhenItStarts)
{
    execute("UPDATE customers SET country = 'Same'");
    ASSERT_NE(DBManagerOptions::getInstance(), nullptr);
    const struct {
        int32_t records;
        uint32_t read;
    } cases[] = {{7, 7}, {0, 120}, {-3, 120}, {200, 120}};
    for (const auto& c : cases) {
        const FieldValueCollectorOptionLimits limits(c.records, 0);
        // Each collector reads the options as they are when it is made.
        FieldValueCollector collector(*m_fields, nullptr);
        collector.setDistinctRows(false);
        FieldValueCollectorItems values;
        ASSERT_EQ(collector.collect(*field(u"customers.country"), values), 0u);
        EXPECT_EQ(collector.getRecordsRead(), c.read) << c.records;
    }
    const FieldValueCollectorOptionLimits limits(7, 0);
    const std::optional<FieldBrowseLimits> own = SetFieldBrowseLimits(FieldBrowseLimits::fromOptions(3, 0));
    FieldValueCollector collector(*m_fields, nullptr);
    collector.setDistinctRows(false);
    FieldValueCollectorItems values;
    ASSERT_EQ(collector.collect(*field(u"customers.country"), values), 0u);
    EXPECT_EQ(collector.getRecordsRead(), 3u) << "limits the process set come before the options'";
    (void)SetFieldBrowseLimits(own);
}

TEST_F(FieldValueCollectorTest, TheTimeLimitStopsWithWhatWasRead)
{
    const struct {
        uint32_t timeoutSeconds;
        uint32_t read;
        bool stopped;
    } cases[] = {
        {1, 9, true},    // the clock passes 1000 ms before the tenth record
        {0, 120, false}, // no time limit
    };
    for (const auto& c : cases) {
        fieldValueCollectorTicks = 0;
        FieldValueCollector collector(*m_fields, nullptr);
        collector.setLimits(FieldBrowseLimits::fromOptions(0, c.timeoutSeconds));
        collector.setDistinctRows(false);
        collector.setClock(fieldValueCollectorClock);
        FieldValueCollectorItems values;
        ASSERT_EQ(collector.collect(*field(u"customers.country"), values), 0u) << "a stop is a success";
        EXPECT_EQ(collector.getRecordsRead(), c.read);
        EXPECT_EQ(collector.wasStopped(), c.stopped);
        EXPECT_FALSE(values.texts().empty());
    }
}

TEST_F(FieldValueCollectorTest, EscapeTypedIntoTheWindowStopsTheReading)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"LumoraFieldValueCollectorWindow";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, u"LumoraFieldValueCollectorWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetFocus(window);
    CWnd* owner = CWnd::FromHandle(window);
    const struct {
        int key;
        bool stopped;
    } cases[] = {{VK_ESCAPE, true}, {'A', false}};
    for (const auto& c : cases) {
        InputDriver driver;
        EventSource* previous = SetEventSource(&driver);
        driver.key(c.key);
        fieldValueCollectorTicks = 0;
        FieldValueCollector collector(*m_fields, owner);
        // Without a time limit only Escape can stop it.
        collector.setLimits(FieldBrowseLimits::fromOptions(0, 0));
        collector.setDistinctRows(false);
        collector.setClock(fieldValueCollectorClock);
        FieldValueCollectorItems values;
        EXPECT_EQ(collector.collect(*field(u"customers.country"), values), 0u);
        SetEventSource(previous);
        EXPECT_EQ(collector.wasStopped(), c.stopped) << c.key;
        // The keys are first looked at 500 ms after the start, before the
        // fifth record.
        EXPECT_EQ(collector.getRecordsRead(), c.stopped ? 4u : 120u) << c.key;
        MSG left;
        EXPECT_FALSE(PeekMessageW(&left, window, WM_KEYDOWN, WM_KEYUP, PM_REMOVE)) << "the keys were taken";
    }
    DestroyWindow(window);
}

TEST_F(FieldValueCollectorTest, ParameterReferencesOfTheFieldsTypeComeFirst)
{
    addParameter(u"Limit", RDFieldDefinition::NumberType);
    addParameter(u"Country", RDFieldDefinition::StringType);
    addParameter(u"Least", RDFieldDefinition::CurrencyType);
    addParameter(u"Several", RDFieldDefinition::NumberType, true);
    const std::vector<std::string> amounts =
        query("SELECT DISTINCT credit_limit FROM customers ORDER BY credit_limit");
    ASSERT_GT(amounts.size(), 2u);
    const struct {
        bool allKinds;
        std::vector<std::string> references;
    } cases[] = {
        // The sample's own number parameter, then the added ones in order.
        {false, {"{?Year}", "{?Limit}", "{?Least}"}},
        {true, {"{?Year}", "{?Limit}", "{?Least}", "{?Several}"}},
    };
    for (const auto& c : cases) {
        FieldValueCollector collector(*m_fields, nullptr);
        collector.setLimits(FieldBrowseLimits::fromOptions(0, 0));
        collector.setParameters(true, c.allKinds);
        FieldValueCollectorItems values;
        ASSERT_EQ(collector.collect(*field(u"customers.credit_limit"), values), 0u);
        ASSERT_EQ(values.getSize(), static_cast<int32_t>(c.references.size() + amounts.size()))
            << ::testing::PrintToString(values.texts());
        for (size_t i = 0; i < c.references.size(); ++i) {
            const auto* item = static_cast<const DataValueItem*>(values.getAt(static_cast<int32_t>(i)));
            EXPECT_TRUE(item->isParameterReference());
            EXPECT_EQ(item->getText().ToUtf8(), c.references[i]);
            EXPECT_EQ(CString(static_cast<const char16_t*>(item->getDataValue())), item->getText());
        }
        // The amounts ascending by value, as the database orders numbers.
        double before = -1e300;
        for (int32_t i = static_cast<int32_t>(c.references.size()); i < values.getSize(); ++i) {
            const auto* item = static_cast<const DataValueItem*>(values.getAt(i));
            EXPECT_FALSE(item->isParameterReference());
            double amount = 0;
            std::memcpy(&amount, item->getDataValue(), sizeof amount);
            EXPECT_LT(before, amount);
            before = amount;
        }
    }
}

TEST_F(FieldValueCollectorTest, WhatCannotBeReadAnswersWithoutTheDatabase)
{
    addParameter(u"Country", RDFieldDefinition::StringType);
    RDDatabaseFieldDefinition notes(m_fields, u"customers", u"notes", RDFieldDefinition::PersistentMemoType);
    FieldValueCollector collector(*m_fields, nullptr);
    collector.setParameters(true, false);
    FieldValueCollectorItems values;
    ASSERT_EQ(collector.collect(notes, values), 0u);
    ASSERT_EQ(values.getSize(), 1);
    const auto* memo = static_cast<const DataValueItem*>(values.getAt(0));
    EXPECT_TRUE(memo->getText().IsEmpty());
    EXPECT_EQ(memo->getDataValue(), nullptr);

    RDFieldDefinition* formula = field(u"@Amount");
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(collector.collect(*formula, values), Status::NotSupported);
    EXPECT_EQ(collector.getRecordsRead(), 0u);

    EXPECT_EQ(CollectFieldValues(nullptr, *m_fields, notes, true, values, false, false), 1);
    EXPECT_EQ(CollectFieldValues(nullptr, *m_fields, *formula, true, values, false, false), 0);
}

} // namespace
