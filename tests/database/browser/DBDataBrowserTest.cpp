// The data browser over the sample database: the rows of chosen fields,
// distinct when asked, nulls in the bitmap, and a parameter's pick list
// filled with a field's distinct values.
#include "database/browser/DBDataBrowser.h"

#include "database/browser/DBPicklistValues.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/datasets/DBRecordSet.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDParameterPicklist.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// Each test starts with a fresh SQLite engine, one connected sample database and a data interface
// whose only table is employees. A test takes field definitions from field(), adds them to a
// DBDataBrowser, opens it and drains it with readAll(). The browser has to be given its fields
// before open(), since opening it empty is refused.
class BrowsingTheSampleDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection registry and the engine component outlive a single test, so both are
        // emptied before the SQLite engine is installed. Otherwise GetEngineComponent could hand
        // back an engine left by an earlier test.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ComPtr<IQEEngine> engine;
        ASSERT_EQ(GetEngineComponent(engine), Status::Ok);
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_data.reset(made);
        ComPtr<IQEConnection> connection;
        engine->newConnection(connection.out());
        const std::u16string text = u"Database={" + FromUtf8(LUMORA_SAMPLE_DATABASE) + u"}";
        ASSERT_EQ(connection->putConnectionText(text.c_str()), S_OK);
        ASSERT_EQ(connection->connect(0), S_OK);
        ComPtr<IQETable> employees;
        ASSERT_EQ(connection->addTable(nullptr, nullptr, u"employees", u"employees", 1, 0, employees.out()), S_OK);
        ASSERT_EQ(m_data->addTable(employees.get()), Status::Ok);
    }
    void TearDown() override
    {
        // The data interface goes first, while the engine and the registry it was built on are
        // still there. Unregistering the class and releasing the component then leaves nothing of
        // SQLite for the next test.
        m_data.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        ClearCurrentError();
    }
    RDDatabaseFieldDefinition* field(const char16_t* name, int32_t type)
    {
        // The fixture owns the definition and the caller only borrows it. The vector holds
        // pointers, so a definition stays at its address when later calls make the vector grow,
        // and a browser may go on using it.
        m_fields.push_back(std::make_unique<RDDatabaseFieldDefinition>(nullptr, u"employees", name, type));
        return m_fields.back().get();
    }
    // Every row's text of the first field ("<null>" for a null).
    std::multiset<std::u16string> readAll(DBDataBrowser& browser)
    {
        // A multiset ignores the order in which rows arrive but still counts duplicates, which is
        // what tells a distinct read from a full one.
        std::multiset<std::u16string> rows;
        for (;;) {
            bool gotRow = false;
            EXPECT_EQ(browser.fetchNext(gotRow), 0u);
            if (!gotRow)
                return rows;
            VARIANT value;
            EXPECT_EQ(browser.getValue(0, value), 0u);
            if (!browser.hasValue(0)) {
                rows.insert(u"<null>");
                continue;
            }
            VARIANT text;
            VariantInit(&text);
            // Numbers are turned into text here, so a manager_id of 2 is counted under "2" and one
            // helper serves both text and number columns.
            EXPECT_EQ(VariantChangeType(&text, &value, 0, VT_BSTR), S_OK);
            rows.insert(text.bstrVal);
            VariantClear(&text);
            VariantClear(&value);
        }
    }

    // Declared first and therefore destroyed last, after the data interface and the field
    // definitions.
    TestModule m_module;
    std::unique_ptr<DBDataInterface> m_data;
    std::vector<std::unique_ptr<RDDatabaseFieldDefinition>> m_fields;
};

TEST_F(BrowsingTheSampleDatabase, EveryRowOrTheDistinctOnes)
{
    // The second constructor argument asks for distinct rows: false here, true for the browser
    // below.
    DBDataBrowser all(m_data.get(), false, false);
    ASSERT_EQ(all.addField(field(u"title", 11)), 0u);
    ASSERT_EQ(all.open(), 0u);
    const auto rows = readAll(all);
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.count(u"Sales Representative"), 5u);
    EXPECT_EQ(all.getRowCount(), 10u);

    DBDataBrowser distinct(m_data.get(), true, false);
    ASSERT_EQ(distinct.addField(field(u"title", 11)), 0u);
    ASSERT_EQ(distinct.open(), 0u);
    const auto titles = readAll(distinct);
    // Five of the ten rows share one title and the other five each have their own, so 5 + 5 rows
    // shrink to 1 + 5 titles.
    EXPECT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles.count(u"Sales Representative"), 1u);
}

TEST_F(BrowsingTheSampleDatabase, ANullValueSetsItsBit)
{
    DBDataBrowser browser(m_data.get(), true, false);
    ASSERT_EQ(browser.addField(field(u"manager_id", 4)), 0u);
    ASSERT_EQ(browser.addField(field(u"employee_id", 4)), 0u);
    ASSERT_EQ(browser.open(), 0u);
    // The null bitmap comes first in the row buffer. Two fields need two bits, which fit in one
    // byte, so the first value starts at offset 1.
    EXPECT_EQ(browser.getBuffer().getItem(0).offset, 1u) << "two fields, a one-byte bitmap";
    const auto managers = readAll(browser);
    EXPECT_EQ(managers.count(u"<null>"), 1u) << "the one employee without a manager";
    EXPECT_EQ(managers.count(u"2"), 6u);
    // Distinct applies to the pair of manager_id and employee_id. The employee number differs in
    // each row, so no rows merge although six share manager 2: 1 null, 6 twos and 3 others make
    // 10.
    EXPECT_EQ(managers.size(), 10u) << "distinct over both fields";
}

TEST_F(BrowsingTheSampleDatabase, OnlyDatabaseFieldsAreBrowsed)
{
    DBDataBrowser browser(m_data.get(), false, false);
    EXPECT_EQ(browser.open(), Status::NotSupported) << "nothing to browse";
    RDFormulaFieldDefinition formula;
    EXPECT_EQ(browser.addField(&formula), Status::NotSupported);
    EXPECT_EQ(browser.addField(nullptr), Status::NotSupported);
    // The column name and type are those of a real employees column, but the data interface has no
    // table of this name. The refused field must not be counted either, as the field count below
    // shows.
    RDDatabaseFieldDefinition elsewhere(nullptr, u"nowhere", u"title", 11);
    EXPECT_NE(browser.addField(&elsewhere), 0u);
    EXPECT_EQ(browser.getFieldCount(), 0u);
    // Starts as true so that the false expected below can only come from fetchNext, which reports
    // the end of the rows through this flag and still returns success.
    bool gotRow = true;
    EXPECT_EQ(browser.fetchNext(gotRow), 0u);
    EXPECT_FALSE(gotRow) << "an unopened browser has no rows";
}

TEST_F(BrowsingTheSampleDatabase, APickListGetsTheDistinctValuesWithoutNulls)
{
    RDParameterPicklist titles(11, 1, false, false);
    ASSERT_EQ(FillPicklistFromDatabase(*m_data, *field(u"title", 11), titles), 0u);
    ASSERT_EQ(titles.entries().size(), 6u);
    std::set<std::u16string> texts;
    for (const RDParameterPicklistEntry& entry : titles.entries())
        texts.insert(std::u16string(entry.value.text.GetString()));
    EXPECT_EQ(texts.count(u"Warehouse Clerk"), 1u);

    // The list holds numbers, so its entries are read through value.number and not through text.
    RDParameterPicklist managers(6, 0, false, false);
    ASSERT_EQ(FillPicklistFromDatabase(*m_data, *field(u"manager_id", 4), managers), 0u);
    ASSERT_EQ(managers.entries().size(), 3u) << "1, 2 and 9; the null is left out";
    double sum = 0;
    for (const RDParameterPicklistEntry& entry : managers.entries())
        sum += entry.value.number;
    // The sum checks the three values without relying on their order: 1 + 2 + 9 = 12.
    EXPECT_DOUBLE_EQ(sum, 12.0);

    // The last argument of the fill below limits the number of entries. With six distinct titles
    // and a limit of 2 the list stops at two, and that still counts as success.
    RDParameterPicklist capped(11, 0, false, false);
    ASSERT_EQ(FillPicklistFromDatabase(*m_data, *field(u"title", 11), capped, 2), 0u);
    EXPECT_EQ(capped.entries().size(), 2u);
}

TEST_F(BrowsingTheSampleDatabase, ARecordSetInPlaceOfATableIsWhatIsBrowsed)
{
    auto records = ComPtr<DBRecordSet>::adopt(DBRecordSet::create());
    ASSERT_EQ(records->addColumn(u"employee_id", 4), 0u);
    ASSERT_EQ(records->addColumn(u"title", 11, 40), 0u);
    for (const auto& [id, title] : {std::pair{1, u"Pilot"}, {2, u"Pilot"}, {3, u"Navigator"}}) {
        VARIANT values[2];
        VariantInit(&values[0]);
        values[0].vt = VT_I4;
        values[0].lVal = id;
        VariantInit(&values[1]);
        values[1].vt = VT_BSTR;
        values[1].bstrVal = SysAllocString(title);
        // The title's string is freed right after this call and the rows are read much later, so
        // the record set has to keep its own copy. The integer in values[0] owns nothing and needs
        // no clearing.
        ASSERT_EQ(records->addRow({values[0], values[1]}), 0u);
        VariantClear(&values[1]);
    }
    VARIANT data;
    VariantInit(&data);
    data.vt = VT_UNKNOWN;
    // The variant borrows the record set without adding a reference. That is why it is not cleared
    // afterwards, and why records has to stay alive through the call.
    data.punkVal = static_cast<IUnknown*>(records.get());
    DBDataInterface::FieldMappingReport mapped;
    ASSERT_EQ(m_data->setTableDataSource(0, 4, 3, data, mapped), 0u);
    // The columns were matched to the table's fields by name, not by their position.
    EXPECT_FALSE(mapped.byPosition);

    DBDataBrowser browser(m_data.get(), true, false);
    // The field still names the employees table, yet the rows now come from the record set. Its
    // three rows hold Pilot twice, so the distinct read gives two titles.
    ASSERT_EQ(browser.addField(field(u"title", 11)), 0u);
    ASSERT_EQ(browser.open(), 0u);
    EXPECT_EQ(readAll(browser), (std::multiset<std::u16string>{u"Navigator", u"Pilot"}));
}

} // namespace
