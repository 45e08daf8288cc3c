// On the private PostgreSQL server, a role whose password holds ";" and "="
// logs on through the ODBC driver by the application's LogOnServerEx, with
// the connection text braced as a host writes it, and a report's table on
// that server is added and read with the same password as its log-on
// values: the password is one value, and cut at its ";" or wrong it is
// refused in both.
#include "automation/application/CMApplication.h"
#include "automation/database/DatabaseAutomation.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterfaceProxyOwner.h"
#include "foundation/module/PEApp.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/engines/queryengine/odbc/ServerPasswordRole.h"
#include "tests/support/MissingTool.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDatabase.h"
#include "typelib/Lumora/IDatabaseTable.h"
#include "typelib/Lumora/IDatabaseTables.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

// The description of the thread's error information, empty without one.
std::string logOnFailure()
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.out()) != S_OK || !info)
        return {};
    BSTR text = nullptr;
    if (FAILED(info->GetDescription(&text)) || !text)
        return {};
    std::string result = ToUtf8(std::u16string(text, SysStringLen(text)));
    SysFreeString(text);
    return result;
}

// The tests' connection text without its user, for a role to log on with.
std::u16string withoutUser(const std::string& connection)
{
    const size_t user = connection.find("Username=");
    const size_t end = connection.find(';', user);
    return FromUtf8(connection.substr(0, user) + (end == std::string::npos ? std::string() : connection.substr(end + 1)));
}

VARIANT logOnText(const std::u16string& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
    return value;
}

VARIANT logOnMissing()
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    value.scode = DISP_E_PARAMNOTFOUND;
    return value;
}

class ServerLogOnTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto server = odbctest::serverConnectionText();
        if (!server)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_previousProxyMaker = DBDataInterfaceProxyOwner::setProxyMaker(nullptr);
        InstallDatabaseAutomation();
        m_server = ToUtf8(*server);
        m_password = "Semi;Colon=Eq-" + std::to_string(getpid());
        ASSERT_TRUE(m_reader.make(m_server, "lumora_app_logon", m_password, "orders"));
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        IApplication* made = nullptr;
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(&made)), S_OK);
        m_application = ComPtr<IApplication>::adopt(made);
    }
    void TearDown() override
    {
        m_application.reset();
        (void)DBDataInterfaceProxyOwner::setProxyMaker(m_previousProxyMaker);
    }

    HRESULT logOn(const std::string& password)
    {
        BSTR driver = SysAllocString(u"lmdb_odbc");
        BSTR serverName = SysAllocString(u"");
        VARIANT secret = logOnText(FromUtf8(password));
        VARIANT connection = logOnText(FromUtf8(m_reader.connectionText()));
        const HRESULT result = m_application->LogOnServerEx(driver, serverName, logOnMissing(), logOnMissing(), secret,
            logOnMissing(), connection);
        SysFreeString(driver);
        SysFreeString(serverName);
        VariantClear(&secret);
        VariantClear(&connection);
        return result;
    }

    // A new report with the server's orders table, added through the tests'
    // connection text without its user: the role and its password come as
    // the log-on values.
    ComPtr<IDatabaseTable> ordersOnTheServer(ComPtr<IReport>& report, const std::string& password, bool adds = true)
    {
        IReport* made = nullptr;
        EXPECT_EQ(m_application->NewReport(&made), S_OK);
        report = ComPtr<IReport>::adopt(made);
        ComPtr<IDatabase> database;
        EXPECT_EQ(report->get_Database(database.out()), S_OK);
        ComPtr<IDatabaseTables> tables;
        EXPECT_EQ(database->get_Tables(tables.out()), S_OK);
        BSTR location = SysAllocString(u"orders");
        VARIANT connect = logOnText(withoutUser(m_server));
        VARIANT driver = logOnText(u"lmdb_odbc");
        VARIANT serverName = logOnText(u"lumora_sample");
        VARIANT user = logOnText(FromUtf8(m_reader.name()));
        VARIANT secret = logOnText(FromUtf8(password));
        const HRESULT added = tables->Add(location, logOnMissing(), connect, logOnMissing(), driver, serverName,
            logOnMissing(), logOnMissing(), user, secret);
        EXPECT_EQ(SUCCEEDED(added), adds) << logOnFailure();
        SysFreeString(location);
        for (VARIANT* argument : {&connect, &driver, &serverName, &user, &secret})
            VariantClear(argument);
        ComPtr<IDatabaseTable> table;
        if (SUCCEEDED(added)) {
            EXPECT_EQ(tables->get_Item(1, table.out()), S_OK);
        }
        return table;
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    DBDataInterfaceProxyOwner::ProxyMaker m_previousProxyMaker = nullptr;
    std::string m_server;
    std::string m_password;
    odbctest::ServerPasswordRole m_reader;
    ComPtr<IApplication> m_application;
};

TEST_F(ServerLogOnTest, APasswordWithSeparatorsLogsOnAsOneValue)
{
    // The refusals first: once logged on, the engine reuses the connection.
    EXPECT_NE(logOn("Semi"), S_OK) << "the password cut at its \";\" must not log on";
    EXPECT_NE(logOn("Wrong;" + m_password), S_OK);
    EXPECT_EQ(logOn(m_password), S_OK) << logOnFailure();
}

TEST_F(ServerLogOnTest, ATableOnTheServerIsReadWithTheSeparatorPassword)
{
    // The refusals first: once connected, the engine shares the connection.
    for (const std::string& refused : {std::string("Semi"), "Wrong=" + m_password}) {
        SCOPED_TRACE(refused);
        ComPtr<IReport> other;
        EXPECT_FALSE(ordersOnTheServer(other, refused, false));
    }
    // The add connects as the role and reads the table's fields.
    ComPtr<IReport> report;
    ComPtr<IDatabaseTable> table = ordersOnTheServer(report, m_password);
    ASSERT_TRUE(table);
    BSTR serverName = SysAllocString(u"lumora_sample");
    VARIANT user = logOnText(FromUtf8(m_reader.name()));
    VARIANT secret = logOnText(FromUtf8(m_password));
    EXPECT_EQ(table->SetLogOnInfo(serverName, logOnMissing(), user, secret), S_OK) << logOnFailure();
    SysFreeString(serverName);
    VariantClear(&user);
    VariantClear(&secret);
    VARIANT_BOOL connected = VARIANT_FALSE;
    EXPECT_EQ(table->TestConnectivity(&connected), S_OK);
    EXPECT_EQ(connected, VARIANT_TRUE);
    BSTR logOnUser = nullptr;
    ASSERT_EQ(table->get_LogOnUserID(&logOnUser), S_OK);
    EXPECT_EQ(std::u16string(logOnUser, SysStringLen(logOnUser)), FromUtf8(m_reader.name()));
    SysFreeString(logOnUser);
}

} // namespace
