// Tables through a driver name, command tables completed before they
// join, and the copy of a table's option properties.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/parameters/DBParameterPromptHost.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/database/NamedPromptingValue.h"
#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryProperty.h"

#include <memory>
#include <string>

namespace {

using databasetest::NamedValue;

class CommandTables : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        GetHeadlessParameterPromptHost().clear();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
    }
    void TearDown() override
    {
        m_report.reset();
        GetHeadlessParameterPromptHost().clear();
        MemoryEngineFixture::TearDown();
    }
    // The engine's newest connection.
    MemoryConnection* lastConnection()
    {
        ComPtr<IQECollection> connections;
        engine().getConnections(connections.out());
        const auto& items = static_cast<MemoryCollection*>(connections.get())->items();
        return items.empty() ? nullptr : AsMemoryConnection(items.back().get());
    }
    std::unique_ptr<DBDataInterface> m_report;
};

TEST_F(CommandTables, AnOlderSqlServerDriverMarksTheServerTypeFirst)
{
    DBTableProperties everyTable;
    everyTable.kind = 1;
    everyTable.locationOptional = 1;
    struct Case {
        const char16_t* driver;
        const char16_t* serverType;
    };
    const Case cases[] = {
        {u"q2ssql.dll", u"Microsoft SQL Server"},
        {u"QDSSQL.DLL", u"Microsoft SQL Server"},
        {u"Q2sSql", u"Microsoft SQL Server"},
        {u"lmdb_odbc.dll", u""},
        {u"q2ss", u""},
    };
    for (const Case& call : cases) {
        (void)m_report->addTableFromDriver(call.driver, u"DSN=sales", everyTable);
        ClearCurrentError();
        MemoryConnection* made = lastConnection();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->logonText(u"PreQEServerType"), call.serverType) << CString(call.driver).ToUtf8();
        EXPECT_EQ(made->connectCalls(), 1) << "the table is looked for only after that";
    }
    EXPECT_EQ(m_report->addTableFromDriver(u"lmdb_odbc.dll", u"", DBTableProperties()), Status::NotSupported);
}

TEST_F(CommandTables, ADriversConnectionTextReachesTheConnection)
{
    MemoryConnection* before = lastConnection();
    DBTableProperties properties;
    properties.kind = 1;
    properties.locationOptional = 1;
    ASSERT_EQ(m_report->addTableFromDriver(u"lmdb_odbc.dll", u"DSN=sales", properties), 0u);
    MemoryConnection* made = lastConnection();
    ASSERT_NE(made, before);
    EXPECT_EQ(made->givenConnectionText(), u"DSN=sales");
    BSTR driver = nullptr;
    ASSERT_EQ(made->getDriverName(&driver), S_OK);
    EXPECT_EQ(std::u16string(driver), u"lmdb_odbc.dll");
    SysFreeString(driver);
}

TEST_F(CommandTables, CompletionDropsTheNamedGroupAndOpensTheConnection)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* command = connection->addTableNamed(u"Recent");
    command->setKind(7);
    MemoryParameter::Options nullable;
    nullable.allowsNull = true;
    command->addParameter(u"From", 9, QEParameterInput)->setOptions(nullable);
    auto* values = new DSPromptingVarInfo;
    values->add(new NamedValue(u"From"));
    m_report->addPromptingVarGroup(u"Old", values);

    GetHeadlessParameterPromptHost().supply(u"From", {});
    EXPECT_EQ(m_report->promptAndFinishCommandTable(nullptr, u"Old", 1, nullptr), 0u) << "nothing to finish";
    ASSERT_EQ(m_report->getPromptingVarGroups().getSize(), 1);
    ASSERT_EQ(m_report->promptAndFinishCommandTable(command, u"Old", 1, nullptr), 0u);
    EXPECT_EQ(m_report->findPromptingVarGroup(u"Old"), nullptr);
    EXPECT_NE(m_report->findPromptingVarGroup(u"Recent"), nullptr) << "the table's values are its alias's group";
    EXPECT_EQ(connection->lastConnectMode(), QEConnectPartial);
    EXPECT_EQ(m_report->getNumberOfTables(), 0) << "joining the report is the caller's";

    PromptParameterValueList given;
    connection->setState(QEConnectionNotConnected);
    connection->scriptConnectResults({QE_E_DRIVER_MISSING});
    EXPECT_NE(m_report->promptAndFinishCommandTable(command, CString(), 0, &given), 0u)
        << "a connection that cannot be opened ends the completion";
}

TEST_F(CommandTables, TableOptionsAreCopiedAfterOrInsteadOfTheTargets)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* source = connection->addTableNamed(u"Orders");
    MemoryTable* target = connection->addTableNamed(u"Archive");
    ComPtr<IQECollection> sourceOptions;
    ComPtr<IQECollection> targetOptions;
    ASSERT_EQ(source->getOptionProperties(sourceOptions.out()), S_OK);
    ASSERT_EQ(target->getOptionProperties(targetOptions.out()), S_OK);
    for (IQECollection* options : {sourceOptions.get(), sourceOptions.get(), targetOptions.get()}) {
        auto property = ComPtr<MemoryProperty>::adopt(MemoryProperty::create());
        options->add(property.get());
    }
    LONG count = 0;
    ASSERT_EQ(m_report->copyTableOptions(source, target, false), 0u);
    targetOptions->getCount(&count);
    EXPECT_EQ(count, 3) << "appended to the target's own";
    ASSERT_EQ(m_report->copyTableOptions(source, target, true), 0u);
    targetOptions->getCount(&count);
    EXPECT_EQ(count, 2) << "the target emptied first";
    EXPECT_EQ(m_report->copyTableOptions(nullptr, target, true), Status::NotSupported);
}

} // namespace
