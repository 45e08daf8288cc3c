// On the private PostgreSQL server, a role whose password holds ";" and "="
// (the separators of a connection text): the report on tables only that
// role may read logs on with the password given once, braced, reads its
// tables, and lists its connection properties with the password shown as
// "(hidden)", never printed; given unbraced, the ";" ends its value and the
// server refuses what is left of it.
#include "platform/base/Utf.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/engines/queryengine/odbc/ServerPasswordRole.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/TextInBytes.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

class SeparatorPasswordLogonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto server = odbctest::serverConnectionText();
        if (!server)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        m_password = "Semi;Colon=Eq-" + std::to_string(getpid());
        ASSERT_TRUE(m_reader.make(ToUtf8(*server), "lumora_separator_reader", m_password,
            "orders, order_lines, customers, products, employees"));
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(m_report)), 0u);
        const ProgramRun moved = RunLumora("set-location " + logon() + Quoted(m_report) + " "
            + Quoted("odbc:" + m_reader.connectionText()));
        ASSERT_EQ(moved.status, 0) << moved.output;
        EXPECT_FALSE(holdsText(moved.output, m_password)) << moved.output;
    }

    std::string logon() const { return "--logon " + Quoted("PWD={" + m_password + "}") + " "; }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_noLogon{"LUMORA_LOGON", nullptr};
    odbctest::ServerPasswordRole m_reader;
    std::string m_password;
    const std::string m_report = (m_folder.path() / "orders.rpt").string();
};

TEST_F(SeparatorPasswordLogonTest, ThePasswordReadsTheTablesAndIsListedHidden)
{
    const ProgramRun read = RunLumora("run " + logon() + Quoted(m_report) + " --records 5");
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_FALSE(holdsText(read.output, m_password)) << read.output;

    const ProgramRun listed = RunLumora("tables " + logon() + Quoted(m_report) + " --properties");
    EXPECT_EQ(listed.status, 0) << listed.output;
    EXPECT_NE(listed.output.find("PWD = (hidden)"), std::string::npos) << listed.output;
    EXPECT_FALSE(holdsText(listed.output, m_password)) << listed.output;
    EXPECT_FALSE(holdsText(listed.output, "Colon=Eq")) << listed.output;

    // Not braced, the ";" ends the value: the server is given "Semi" and
    // refuses it.
    const ProgramRun cut = RunLumora("run --logon " + Quoted("PWD=" + m_password) + " " + Quoted(m_report));
    EXPECT_NE(cut.status, 0) << cut.output;
    EXPECT_FALSE(holdsText(cut.output, m_password)) << cut.output;

    const ProgramRun wrong = RunLumora("run --logon " + Quoted("PWD={Wrong;" + m_password + "}") + " "
        + Quoted(m_report));
    EXPECT_EQ(wrong.status, 1) << wrong.output;
    EXPECT_NE(wrong.output.find("(31816)"), std::string::npos) << wrong.output;
}

} // namespace
