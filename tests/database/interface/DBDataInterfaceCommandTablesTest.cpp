// Tables through a driver name, command tables completed before they
// join, and the copy of a table's option properties.
#include "database/interface/DBDataInterface.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/parameters/PromptParameterValue.h"
#include "database/tables/DBTableProperties.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/memory/MemoryCollection.h"
#include "engines/queryengine/memory/MemoryField.h"
#include "engines/queryengine/memory/MemoryProperty.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/SafeArray.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/database/NamedPromptingValue.h"

#include <memory>
#include <string>

namespace {

using databasetest::NamedValue;

class CommandTables : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        m_report.reset(made);
    }
    void TearDown() override
    {
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // The engine's newest connection.
    MemoryConnection* lastConnection()
    {
        QERef<IQECollection> connections;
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
    BSTR text = nullptr;
    ASSERT_EQ(made->getConnectionText(&text), S_OK);
    EXPECT_EQ(std::u16string(text), u"DSN=sales");
    SysFreeString(text);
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
    command->addParameter(u"From", 9, QEParameterInput);
    auto* values = new DSPromptingVarInfo;
    values->add(new NamedValue(u"From"));
    m_report->addPromptingVarGroup(u"Old", values);

    EXPECT_EQ(m_report->promptAndFinishCommandTable(nullptr, u"Old", 1, nullptr), 0u) << "nothing to finish";
    ASSERT_EQ(m_report->getPromptingVarGroups().getSize(), 1);
    ASSERT_EQ(m_report->promptAndFinishCommandTable(command, u"Old", 1, nullptr), 0u);
    EXPECT_EQ(m_report->getPromptingVarGroups().getSize(), 0);
    EXPECT_EQ(connection->lastConnectMode(), QEConnectPartial);
    EXPECT_EQ(m_report->getNumberOfTables(), 0) << "joining the report is the caller's";

    PromptParameterValueList given;
    connection->setState(QEConnectionNotConnected);
    connection->scriptConnectResults({QE_E_DRIVER_MISSING});
    EXPECT_NE(m_report->promptAndFinishCommandTable(command, CString(), 0, &given), 0u)
        << "a connection that cannot be opened ends the completion";
}

TEST_F(CommandTables, TheCommandIsVerifiedWithTheDefaultsOfItsParameters)
{
    MemoryConnection* connection = makeConnection();
    connection->setState(QEConnectionConnected);
    MemoryTable* command = connection->addTableNamed(u"Recent");
    command->setKind(7);
    struct Given {
        const char16_t* name;
        int32_t valueType;
        const char16_t* defaultText;
        bool allowsNull;
    };
    const auto describe = [](std::initializer_list<Given> given, PromptParameterValueList& values) {
        for (const Given& item : given) {
            auto* value = new PromptParameterValue;
            value->name = item.name;
            value->valueType = item.valueType;
            value->hasDefault = item.defaultText != nullptr;
            value->defaultText = item.defaultText ? item.defaultText : u"";
            value->allowsNull = item.allowsNull;
            values.add(value);
        }
    };
    PromptParameterValueList values;
    describe({{u"Limit", 6, u"12.5", false}, {u"City", 11, u"Bergen", false}, {u"Count", 4, u"7", false},
                 {u"Note", 11, nullptr, true}},
        values);
    ASSERT_EQ(m_report->finishCommandTable(command, values, 0, CString()), 0u);
    ASSERT_EQ(command->verifyCalls(), 1);
    const VARIANT& verified = command->lastVerifyValues();
    ASSERT_EQ(verified.vt, VT_ARRAY | VT_VARIANT);
    const auto element = [&verified](LONG index) {
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(SafeArrayGetElement(verified.parray, &index, &value), S_OK);
        return value;
    };
    VARIANT limit = element(0);
    EXPECT_EQ(limit.vt, VT_R8);
    EXPECT_DOUBLE_EQ(limit.dblVal, 12.5);
    VARIANT city = element(1);
    ASSERT_EQ(city.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(city.bstrVal), u"Bergen");
    VariantClear(&city);
    VARIANT count = element(2);
    EXPECT_EQ(count.vt, VT_I4);
    EXPECT_EQ(count.lVal, 7);
    EXPECT_EQ(element(3).vt, VT_NULL) << "no default, and null is allowed";

    PromptParameterValueList none;
    ASSERT_EQ(m_report->finishCommandTable(command, none, 0, CString()), 0u);
    EXPECT_EQ(command->lastVerifyValues().vt, VT_EMPTY) << "a command without parameters has no values";

    PromptParameterValueList missing;
    describe({{u"Limit", 6, u"12.5", false}, {u"Region", 11, nullptr, false}}, missing);
    EXPECT_EQ(m_report->finishCommandTable(command, missing, 0, CString()), Status::UserCancelled)
        << "a value no one may be asked for";
    PromptParameterValueList wrong;
    describe({{u"Limit", 6, u"many", false}}, wrong);
    EXPECT_EQ(m_report->finishCommandTable(command, wrong, 0, CString()), Status::InvalidArgument)
        << "a default that is no number";
    EXPECT_EQ(command->verifyCalls(), 2) << "neither is verified";
    ClearCurrentError();

    ASSERT_EQ(m_report->finishCommandTable(command, missing, 1, CString()), 0u);
    EXPECT_EQ(element(1).vt, VT_EMPTY) << "the value is left for the parameter prompt";
}

TEST_F(CommandTables, TableOptionsAreCopiedAfterOrInsteadOfTheTargets)
{
    MemoryConnection* connection = makeConnection();
    MemoryTable* source = connection->addTableNamed(u"Orders");
    MemoryTable* target = connection->addTableNamed(u"Archive");
    QERef<IQECollection> sourceOptions;
    QERef<IQECollection> targetOptions;
    ASSERT_EQ(source->getOptionProperties(sourceOptions.out()), S_OK);
    ASSERT_EQ(target->getOptionProperties(targetOptions.out()), S_OK);
    for (IQECollection* options : {sourceOptions.get(), sourceOptions.get(), targetOptions.get()}) {
        auto property = QERef<MemoryProperty>::adopt(MemoryProperty::create());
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
