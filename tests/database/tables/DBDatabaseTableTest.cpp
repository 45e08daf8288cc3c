#include "database/tables/DBDatabaseTable.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/fields/DBDatabaseField.h"
#include "database/interface/DBDataInterface.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/parameters/DBParameter.h"
#include "database/tables/DBTableProperties.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryField.h"

namespace {

class DBDatabaseTableTest : public MemoryEngineFixture {
protected:
    // A table of the report named `name`, on the fixture's connection.
    DBDatabaseTable* addReportTable(const char16_t* name)
    {
        EXPECT_EQ(m_report.addTable(m_connection->addTableNamed(name)), 0u);
        return m_report.getTables().getTable(m_report.getTables().getSize() - 1);
    }
    static std::vector<CString> namesOf(const DBDatabaseFieldList& fields)
    {
        std::vector<CString> names;
        for (int32_t index = 0; index < fields.getSize(); ++index)
            names.push_back(fields.getField(index)->getName());
        return names;
    }

    DBDataInterface m_report;
    MemoryConnection* m_connection = nullptr;

    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        m_connection = makeConnection();
    }
};

TEST_F(DBDatabaseTableTest, ANamePathFindsItsDirectParentByItsReducedName)
{
    DBDatabaseTable* sales = addReportTable(u"Cube/X/Sales");
    DBDatabaseTable* east = addReportTable(u"Cube/X/Sales/East");
    addReportTable(u"Cube/Y/Sales");

    DBDatabaseTable parent(&m_report);
    ASSERT_EQ(east->findParentTable(parent, true), 0u);
    EXPECT_TRUE(parent.isSame(*sales));

    DBDatabaseTable none(&m_report);
    ASSERT_EQ(sales->findParentTable(none, true), 0u);
    EXPECT_FALSE(none.hasTable());
    EXPECT_EQ(DBDatabaseTable(nullptr, east->get()).findParentTable(none, true), Status::NotSupported);
}

TEST_F(DBDatabaseTableTest, ChildTablesContinueTheName)
{
    DBDatabaseTable* region = addReportTable(u"Region");
    addReportTable(u"Region/North");
    addReportTable(u"Region/North/Shop");
    addReportTable(u"Regional");

    DBDatabaseTableList children;
    ASSERT_EQ(region->getChildTables(children, false), 0u);
    ASSERT_EQ(children.getSize(), 2);
    EXPECT_EQ(children.getTable(0)->getName(), u"Region/North");
    EXPECT_EQ(children.getTable(1)->getName(), u"Region/North/Shop");
    ASSERT_EQ(region->getChildTables(children, true), 0u);
    ASSERT_EQ(children.getSize(), 1);
    EXPECT_EQ(children.getTable(0)->getName(), u"Region/North");
}

TEST_F(DBDatabaseTableTest, FieldsComeSortedByNameWhenTheOptionAsks)
{
    MemoryTable* engineTable = m_connection->addTableNamed(u"Orders");
    for (const char16_t* name : {u"Total", u"Amount", u"Customer", u"Date", u"Bonus"})
        engineTable->addField(name, 6, 8);
    DBDatabaseTable table(nullptr, engineTable);

    DBDatabaseFieldList fields;
    ASSERT_EQ(table.getFields(fields), 0u);
    EXPECT_EQ(namesOf(fields), (std::vector<CString>{u"Total", u"Amount", u"Customer", u"Date", u"Bonus"}));

    DBDatabaseOptions::setSortFieldNames(true);
    DBDatabaseFieldList sorted;
    ASSERT_EQ(table.getFields(sorted), 0u);
    EXPECT_EQ(namesOf(sorted), (std::vector<CString>{u"Amount", u"Bonus", u"Customer", u"Date", u"Total"}));
    EXPECT_EQ(table.getFieldCount(), 5);
}

TEST_F(DBDatabaseTableTest, AMissingFieldParameterOrTableIsNamedInTheError)
{
    MemoryTable* engineTable = m_connection->addTableNamed(u"Orders");
    engineTable->addField(u"Amount", 6, 8);
    DBDatabaseTable table(nullptr, engineTable);
    DBDatabaseField field(nullptr);
    ASSERT_EQ(table.getField(u"amount", field), 0u);
    EXPECT_EQ(field.getName(), u"Amount");
    EXPECT_EQ(table.indexOfField(field.get()), 0);

    EXPECT_EQ(table.getField(u"Missing", field), Status::FieldNotFound);
    CString text;
    EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), Status::FieldNotFound);
    EXPECT_NE(text.Find(u"'Missing'"), -1);
    DBParameter parameter(nullptr);
    EXPECT_EQ(table.getParameter(u"@From", parameter), Status::ParameterNotFound);

    DBDatabaseConnection connection(nullptr, m_connection);
    DBDatabaseTable found(nullptr);
    ASSERT_EQ(connection.getTable(u"ORDERS", found), 0u);
    EXPECT_TRUE(found.isSame(table));
    EXPECT_EQ(connection.getTable(u"Nowhere", found), Status::TableNotFound);
    EXPECT_EQ(connection.getTable(u"", found), Status::NotSupported);
}

TEST_F(DBDatabaseTableTest, OnlyInputParametersAreKeptWhenAskedFor)
{
    MemoryTable* procedure = m_connection->addTableNamed(u"SalesBy");
    procedure->setKind(DBStoredProcedureKind);
    procedure->addParameter(u"@From", 9, QEParameterInput);
    procedure->addParameter(u"@Total", 6, QEParameterOutput);
    procedure->addParameter(u"@Both", 4, QEParameterInputOutput);
    procedure->addParameter(u"@Unknown", 4, 0);
    DBDatabaseTable table(nullptr, procedure);

    DBParameterList all;
    ASSERT_EQ(table.getParameters(all, false), 0u);
    EXPECT_EQ(all.getSize(), 4);
    DBParameterList inputs;
    ASSERT_EQ(table.getParameters(inputs, true), 0u);
    ASSERT_EQ(inputs.getSize(), 2);
    EXPECT_EQ(inputs.getParameter(0)->getName(), u"@From");
    EXPECT_EQ(inputs.getParameter(1)->getName(), u"@Both");
    EXPECT_TRUE(table.isTableKind5());
}

TEST_F(DBDatabaseTableTest, OnlyACommandTableAsksForItsCommandState)
{
    MemoryTable* engineTable = m_connection->addTableNamed(u"Command");
    DBDatabaseTable table(nullptr, engineTable);
    engineTable->setCommandState(true, false);
    EXPECT_TRUE(table.getCommandState()) << "a plain table";

    engineTable->setKind(DBCommandTableKind);
    EXPECT_FALSE(table.getCommandState());
    engineTable->setCommandState(false, false);
    EXPECT_TRUE(table.getCommandState()) << "a state that cannot be had answers true";
}

TEST_F(DBDatabaseTableTest, MemoAndBlobFieldsAreFound)
{
    MemoryTable* engineTable = m_connection->addTableNamed(u"Notes");
    MemoryField* id = engineTable->addField(u"Id", 4, 4);
    id->setFlag(true);
    DBDatabaseTable table(nullptr, engineTable);
    EXPECT_FALSE(table.hasMemoOrBlobFields());
    EXPECT_TRUE(DBDatabaseField(nullptr, id).getFlag());
    engineTable->addField(u"Picture", 14, 1000);
    EXPECT_TRUE(table.hasMemoOrBlobFields());
    EXPECT_FALSE(DBDatabaseField(nullptr, id).getFlag()) << "a table with blobs clears the flag";
}

TEST_F(DBDatabaseTableTest, TheDisplayNameFollowsTheDisplayMode)
{
    MemoryTable* engineTable = m_connection->addTableNamed(u"Orders");
    engineTable->setAlias(u"O");
    DBDatabaseTable table(nullptr, engineTable);
    CString text;
    DBDatabaseOptions::setTableDisplayMode(2);
    table.getDisplayName(text);
    EXPECT_EQ(text, u"O") << "without a second name the alias stands";

    engineTable->setSecondName(u"dbo.Orders");
    const std::pair<int32_t, const char16_t*> modes[] = {{0, u"O"}, {1, u"dbo.Orders"}, {2, u"O [dbo.Orders]"}};
    for (const auto& [mode, expected] : modes) {
        DBDatabaseOptions::setTableDisplayMode(mode);
        table.getDisplayName(text);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(DBDatabaseTableTest, TheReportsFieldDefinitionsOfATableAreCollected)
{
    MemoryTable* engineTable = m_connection->addTableNamed(u"Orders");
    engineTable->setAlias(u"Orders");
    engineTable->addField(u"Amount", 6, 8);
    DBDatabaseTable table(nullptr, engineTable);
    RDFieldManager manager(nullptr);
    RDFieldDefinition* amount = nullptr;
    RDFieldDefinition* other = nullptr;
    ASSERT_EQ(manager.findOrCreateDatabaseField(u"orders", u"Amount", 6, amount), 0u);
    ASSERT_EQ(manager.findOrCreateDatabaseField(u"Customers", u"Name", 11, other), 0u);

    DBDatabaseFieldList fields;
    EXPECT_FALSE(table.collectFields(fields, manager, false)) << "fields not in use do not count";
    amount->addUse();
    other->addUse();
    EXPECT_TRUE(table.collectFields(fields, manager, false));
    EXPECT_TRUE(fields.isEmpty());
    EXPECT_TRUE(table.collectFields(fields, manager, true));
    EXPECT_EQ(namesOf(fields), std::vector<CString>{u"Amount"});
    amount->releaseUse();
    other->releaseUse();
}

struct PropertiesCase {
    int32_t kind;
    const char16_t* location;
    const char16_t* commandText;
    bool dataObject;
    uint16_t locationOptional;
    bool complete;
};

TEST(DBTablePropertiesTest, ADescriptionIsCompleteWithWhatItsKindNeeds)
{
    const PropertiesCase cases[] = {
        {0, u"Orders", u"", false, 0, false},
        {8, u"Orders", u"", false, 0, false},
        {1, u"Orders", u"", false, 0, true},
        {1, u"", u"", false, 0, false},
        {5, u"", u"", false, 1, true},
        {7, u"", u"select 1", false, 0, true},
        {7, u"Orders", u"", false, 0, false},
        {7, u"", u"", true, 0, true},
    };
    for (const PropertiesCase& described : cases) {
        DBTableProperties properties;
        properties.kind = described.kind;
        properties.location = described.location;
        properties.commandText = described.commandText;
        properties.locationOptional = described.locationOptional;
        auto object = ComPtr<MemoryCollection>::adopt(MemoryCollection::create());
        if (described.dataObject)
            properties.dataObject = ComPtr<IUnknown>(static_cast<IQECollection*>(object.get()));
        EXPECT_EQ(properties.isComplete(), described.complete) << described.kind;
    }
}

} // namespace
