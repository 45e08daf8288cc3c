// `lumora tables REPORT --properties` on a report of two sample tables: each
// table's connection properties as the automation objects give them, a
// secret shown as "(hidden)" and its value never printed, the --logon pairs
// put in first, each as one property.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using storagetest::Quoted;

class ConnectionPropertiesListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(RunLumora("new " + Quoted(m_report)).status, 0);
        const ProgramRun added = RunLumora("add-table " + Quoted(m_report) + " " + Quoted(m_database) + " orders customers");
        ASSERT_EQ(added.status, 0) << added.output;
    }
    // The lines one table's properties give, after its heading.
    std::vector<std::string> tableLines(const std::string& alias, const std::vector<std::string>& properties) const
    {
        std::vector<std::string> lines{alias + " (" + alias + "):", "  Database = " + m_database,
            "  Read Only = True"};
        for (const std::string& property : properties)
            lines.push_back("  " + property);
        return lines;
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    const std::string m_database = std::filesystem::absolute(LUMORA_SAMPLE_DATABASE).string();
    const std::string m_report = (m_folder.path() / "orders.rpt").string();
};

TEST_F(ConnectionPropertiesListingTest, SecretsShowAsHiddenAndTheirValuesAreNeverPrinted)
{
    struct Case {
        const char* logon;
        std::vector<std::string> properties;
        // Texts the output must not hold.
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {nullptr, {}, {}},
        // The unbraced value ends at ";", as in any connection text: "t" is
        // a pair of its own, not a public key, so secret too.
        {"Password=s3cr;t=x", {"Password = (hidden)", "t = (hidden)"}, {"s3cr", "t=x", "= x"}},
        // Braced, the value is one property whatever it holds.
        {"Password={s3cr;t=x}", {"Password = (hidden)"}, {"s3cr", "t = ", "t=x"}},
        {"DbPASSWORD=Zq7w;User Id=bob", {"DbPASSWORD = (hidden)", "User Id = bob"}, {"Zq7w"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logon ? c.logon : "no logon");
        const std::string logon = c.logon ? " --logon " + Quoted(c.logon) : "";
        const ProgramRun listed = RunLumora("tables " + Quoted(m_report) + " --properties" + logon);
        ASSERT_EQ(listed.status, 0) << listed.output;
        std::vector<std::string> expected = tableLines("orders", c.properties);
        for (const std::string& line : tableLines("customers", c.properties))
            expected.push_back(line);
        EXPECT_EQ(linesOf(listed.output), expected) << listed.output;
        for (const std::string& text : c.never)
            EXPECT_EQ(listed.output.find(text), std::string::npos) << text << " in\n" << listed.output;
    }
}

TEST_F(ConnectionPropertiesListingTest, TheLogonServesTheRunOnlyAndTheReportStaysAsItWas)
{
    const ProgramRun first = RunLumora("tables " + Quoted(m_report) + " --properties --logon " +
        Quoted("Password=s3cr;User Id=bob"));
    ASSERT_EQ(first.status, 0) << first.output;
    const ProgramRun again = RunLumora("tables " + Quoted(m_report) + " --properties");
    ASSERT_EQ(again.status, 0) << again.output;
    std::vector<std::string> expected = tableLines("orders", {});
    for (const std::string& line : tableLines("customers", {}))
        expected.push_back(line);
    EXPECT_EQ(linesOf(again.output), expected);
}

TEST_F(ConnectionPropertiesListingTest, TheUsageNamesTheOption)
{
    const ProgramRun help = RunLumora("help tables");
    ASSERT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: lumora tables REPORT [--properties] [--logon TEXT]"), std::string::npos)
        << help.output;
    EXPECT_NE(help.output.find("(hidden)"), std::string::npos);
}

} // namespace
