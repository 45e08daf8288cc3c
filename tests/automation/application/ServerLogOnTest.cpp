// On the private PostgreSQL server, a role whose password holds ";" and "="
// logs on through the ODBC driver by the application's LogOnServerEx, with
// the connection text braced as a host writes it: the password is one
// value, and the same text cut at its ";" or with another start is refused.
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

} // namespace
