// Every command that reads a report's database takes the credentials of
// --logon, as the host gives them to each: on the private PostgreSQL
// server, the sample report on tables that only a role with a password may
// read prints and writes what the same report prints and writes on the same
// tables through the server's own role, which needs none. A wrong password
// ends each command with the database's refusal and the status of a failed
// logon, and no credentials at all, without a terminal, with the logon it
// needs. Without the server, each command still reads --logon, refusing
// text that is no credentials.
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
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// A command that reads the report's records, as the table below runs it:
// {REPORT} is the report, {OUT} the file it writes (compared byte by byte
// when `comparesOut`), {SOURCE} the database the report's tables are on.
struct DataCommand {
    const char* name;
    std::string arguments;
    bool comparesOut = false;
};

// `text` with every `from` replaced by `to`.
std::string everyReplaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::optional<std::string> writtenBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The commands, each once: the listings, the pages and the files made from
// the records, and the commands that connect to change the report.
std::vector<DataCommand> dataCommands(const std::string& click)
{
    return {
        {"run", "run {REPORT} --records 20"},
        {"groups", "groups {REPORT}"},
        {"chart-data", "chart-data {REPORT} Graph1"},
        {"crosstab", "crosstab {REPORT}"},
        {"drill", "drill {REPORT} 0/0"},
        {"pages", "pages {REPORT} --page 2"},
        {"render", "render {REPORT} {OUT} --page 2", true},
        {"find", "find {REPORT} Sweden"},
        {"epf", "epf {REPORT} {OUT} --page 2", true},
        {"hit", "hit {REPORT} " + click + " --page 2"},
        // The PDF file of a print holds the time it was made.
        {"print", "print {REPORT} --output {OUT}"},
        {"export", "export {REPORT} {OUT} --format csv", true},
        {"query", "query {REPORT} --limit 20"},
        {"verify", "verify {REPORT} --dry-run"},
        {"set-location", "set-location {REPORT} {SOURCE} --dry-run"},
        {"add-table", "add-table {REPORT} {SOURCE} employees"},
    };
}

class DataCommandsLogonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto server = odbctest::serverConnectionText();
        if (!server)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        m_server = ToUtf8(*server);
        ASSERT_TRUE(m_reader.make(m_server, "lumora_data_reader", "Data-Logon-" + std::to_string(getpid()) + "-73",
            "orders, order_lines, customers, products, employees"));
        m_serverRole = m_reader.serverUser();
        m_role = m_reader.name();
        m_password = m_reader.password();

        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-crosstab.rpt");
        ASSERT_NE(sample, nullptr);
        for (const fs::path& folder : {trusted(), locked()}) {
            fs::create_directories(folder);
            ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8((folder / "orders.rpt").string())), 0u);
        }
        const ProgramRun moved = RunLumora("set-location " + Quoted((trusted() / "orders.rpt").string()) + " "
            + Quoted(sourceOf(trusted())));
        ASSERT_EQ(moved.status, 0) << moved.output;
        const ProgramRun protectedMove = RunLumora("set-location " + logon()
            + Quoted((locked() / "orders.rpt").string()) + " " + Quoted(sourceOf(locked())));
        ASSERT_EQ(protectedMove.status, 0) << protectedMove.output;
    }

    fs::path trusted() const { return m_folder.path() / "trusted"; }
    fs::path locked() const { return m_folder.path() / "locked"; }

    // The server's connection text, as the role of the reports in `folder`.
    std::string sourceOf(const fs::path& folder) const
    {
        if (folder == trusted())
            return "odbc:" + m_server;
        return "odbc:" + m_reader.connectionText();
    }

    std::string logon(const std::string& password) const { return "--logon " + Quoted("PWD=" + password) + " "; }
    std::string logon() const { return logon(m_password); }

    // Runs `command` on a fresh copy of the report in `folder`, with
    // `options` after its name, and gives what it printed and wrote in the
    // words of the trusted folder: its paths and role those of the trusted
    // reports, its lines of timings left out and the numbers a run gives
    // the cross-tab's order formulas as "#N".
    ProgramRun run(const DataCommand& command, const fs::path& folder, const std::string& options,
        std::string* written = nullptr) const
    {
        const fs::path report = folder / "case.rpt";
        const fs::path out = folder / ("case-" + std::string(command.name) + ".out");
        fs::remove(report);
        fs::remove(out);
        fs::copy_file(folder / "orders.rpt", report);
        std::string arguments = command.arguments;
        arguments = everyReplaced(arguments, "{REPORT}", Quoted(report.string()));
        arguments = everyReplaced(arguments, "{OUT}", Quoted(out.string()));
        arguments = everyReplaced(arguments, "{SOURCE}", Quoted(sourceOf(folder)));
        const size_t space = arguments.find(' ');
        ProgramRun done = RunLumora(arguments.substr(0, space) + " " + options + arguments.substr(space + 1));
        if (written)
            *written = writtenBytes(out).value_or("(not written)");
        std::string shown = everyReplaced(done.output, folder.string(), trusted().string());
        shown = everyReplaced(shown, m_role, m_serverRole);
        shown = std::regex_replace(shown, std::regex("[^\n]*[0-9] ms\n"), "");
        done.output = std::regex_replace(shown, std::regex("#-?[0-9]+ Order\\}"), "#N Order}");
        return done;
    }

    // Where a click on page 2 finds the first field of the first details
    // section, as lumora pages lists it: "X Y".
    std::string clickOnADetail() const
    {
        const ProgramRun listed = RunLumoraOutputOnly("pages " + Quoted((trusted() / "orders.rpt").string())
            + " --page 2");
        const std::regex section("\nsection D[a-z]* record [0-9]+ x ([0-9]+) y ([0-9]+)[^\n]*\n  field x ([0-9]+) "
                                 "y ([0-9]+) width ([0-9]+) height ([0-9]+)");
        std::smatch found;
        if (!std::regex_search(listed.output, found, section))
            return "no-details-section";
        const auto at = [&](size_t index) { return std::stol(found[index].str()); };
        return std::to_string(at(1) + at(3) + at(5) / 2) + " " + std::to_string(at(2) + at(4) + at(6) / 2);
    }

    TestModule m_module;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_noLogon{"LUMORA_LOGON", nullptr};
    std::string m_server;
    odbctest::ServerPasswordRole m_reader;
    std::string m_serverRole;
    std::string m_role;
    std::string m_password;
};

TEST_F(DataCommandsLogonTest, EachCommandReadsWithThePasswordWhatTheTrustedRoleReads)
{
    for (const DataCommand& command : dataCommands(clickOnADetail())) {
        SCOPED_TRACE(command.name);
        std::string theirs;
        std::string ours;
        const ProgramRun expected = run(command, trusted(), "", &theirs);
        ASSERT_EQ(expected.status, 0) << expected.output;
        const ProgramRun given = run(command, locked(), logon(), &ours);
        EXPECT_EQ(given.status, 0) << given.output;
        EXPECT_EQ(given.output, expected.output);
        // Compared whole, as a failure would print the bytes.
        EXPECT_TRUE(!command.comparesOut || ours == theirs) << "the file written differs from the trusted role's";
        EXPECT_FALSE(holdsText(given.output, m_password)) << given.output;
        EXPECT_FALSE(holdsText(ours, m_password));
    }
}

TEST_F(DataCommandsLogonTest, AWrongPasswordIsRefusedAndNoneSaysALogonIsNeeded)
{
    const std::string wrong = "Wrong-" + m_password;
    for (const DataCommand& command : dataCommands(clickOnADetail())) {
        SCOPED_TRACE(command.name);
        const ProgramRun refused = run(command, locked(), logon(wrong));
        EXPECT_EQ(refused.status, 1) << refused.output;
        EXPECT_NE(refused.output.find("the database lumora_sample refused the logon"), std::string::npos)
            << refused.output;
        EXPECT_NE(refused.output.find("(31816)"), std::string::npos) << refused.output;
        EXPECT_EQ(refused.output.find("User cancelled"), std::string::npos) << refused.output;
        EXPECT_FALSE(holdsText(refused.output, wrong)) << refused.output;

        const ProgramRun none = run(command, locked(), "");
        EXPECT_EQ(none.status, 1) << none.output;
        EXPECT_NE(none.output.find("lumora_sample needs a logon: give it with --logon"), std::string::npos)
            << none.output;
    }
}

// Without a server: every command that reads records reads the option, and
// so do those that connect to read what tables a database has.
TEST(DataCommandsLogonOptionTest, EachCommandReadsTheCredentialsOfTheOption)
{
    TemporaryFolder folder;
    const ScopedEnvironment registry("LUMORA_REGISTRY_DIR", (folder.path() / "registry").c_str());
    const ScopedEnvironment noLogon("LUMORA_LOGON", nullptr);
    const std::string report = (folder.path() / "r.rpt").string();
    ASSERT_EQ(RunLumora("new " + Quoted(report)).status, 0);
    std::vector<DataCommand> commands = dataCommands("1 1");
    commands.push_back({"tables", "tables {REPORT}"});
    commands.push_back({"add-query", "add-query {REPORT} {OUT}"});
    commands.push_back({"import-design", "import-design {OUT} {OUT}.rpt"});
    for (const DataCommand& command : commands) {
        SCOPED_TRACE(command.name);
        std::string arguments = everyReplaced(command.arguments, "{REPORT}", Quoted(report));
        arguments = everyReplaced(arguments, "{OUT}", Quoted((folder.path() / "out").string()));
        arguments = everyReplaced(arguments, "{SOURCE}", "odbc:DSN=nowhere");
        const ProgramRun given = RunLumora(arguments + " --logon not-pairs");
        EXPECT_EQ(given.status, 2) << given.output;
        EXPECT_NE(given.output.find("lumora: " + std::string(command.name)
                      + ": --logon: the credentials are no NAME=VALUE;... pairs"),
            std::string::npos)
            << given.output;
        const ProgramRun help = RunLumora(std::string(command.name) + " --help");
        EXPECT_NE(help.output.find(" [--logon TEXT]"), std::string::npos) << help.output;
        EXPECT_NE(help.output.find("LUMORA_LOGON"), std::string::npos) << help.output;
    }
}

} // namespace
