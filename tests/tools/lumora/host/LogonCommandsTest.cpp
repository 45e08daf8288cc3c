// Logging on to a database that wants a password: a report on a table of
// the private PostgreSQL server that only a role with a password may read
// is queried with the password given by --logon, by LUMORA_LOGON, on the
// standard input (--logon -, piped or typed) and typed at a pseudo-terminal
// when asked. Each run reads the same records as the report on the same
// table through the server's own role, which needs none; the password
// shows in no output (nor in the terminal's echo) and in no file the runs
// leave: the reports, the settings and the diagnostic log the runs write.
#include "platform/base/Utf.h"
#include "tests/engines/queryengine/odbc/OdbcTestSupport.h"
#include "tests/engines/queryengine/odbc/ServerPasswordRole.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tests/tools/lumora/PseudoTerminal.h"
#include "tests/tools/lumora/TextInBytes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Builds two reports on the same orders table: m_report connects as a role that needs a password,
// m_trustedReport as the server's own role. SetUp reads the trusted report once and keeps its text
// in m_records, the yardstick a successful query through the protected role is held against. The
// tests run the built program as a child process, and its settings and state folders are pointed
// into m_folder through the environment. Searching that one folder with filesHoldingThePassword()
// therefore covers the reports, the settings and the logs together.
class LogonCommandsTest : public ::testing::Test {
protected:
    // A fatal assertion or a skip in here keeps the test's body from running, so the tests may
    // rely on both reports and on m_records being there.
    void SetUp() override
    {
        const auto server = odbctest::serverConnectionText();
        if (!server)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("the private PostgreSQL server (scripts/private-postgres)");
        m_server = ToUtf8(*server);
        // The process id makes the password particular to this run, for example
        // Logon-Secret-1234-41, so a match in an output or a file can hardly be chance.
        ASSERT_TRUE(m_reader.make(m_server, "lumora_reader", "Logon-Secret-" + std::to_string(getpid()) + "-41",
            "orders"));
        m_role = m_reader.name();
        m_password = m_reader.password();

        // The diagnostic log is written, so that what it holds is checked.
        fs::create_directories(m_folder.path() / "registry");
        // The stream is a temporary that closes at the end of this statement, so the settings are
        // wholly on disk before the first run of the program below.
        std::ofstream(m_folder.path() / "registry" / "hklm.reg")
            << "REGEDIT4\n\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Orvanta\\10.5\\Lumora Reports Designer Component\\Logging\\"
               "Diagnostics.Lumrun]\n"
               "\"Destinations\"=dword:00000001\n\n";

        ASSERT_EQ(RunLumora("new " + Quoted(m_report)).status, 0);
        // Adding the table connects to the database, so this step already needs the password.
        // roleSource() does not carry it: the set-location test is refused for want of a password
        // with the same source.
        const ProgramRun added = RunLumora("add-table --logon " + Quoted("PWD=" + m_password) + " " + Quoted(m_report)
            + " " + Quoted(roleSource()) + " orders");
        ASSERT_EQ(added.status, 0) << added.output;
        ASSERT_EQ(RunLumora("new " + Quoted(m_trustedReport)).status, 0);
        ASSERT_EQ(RunLumora("add-table " + Quoted(m_trustedReport) + " " + Quoted("odbc:" + m_server) + " orders")
                      .status,
            0);
        // The limit of 20 has to match that of the queries compared with this text, because they
        // look for it as one unbroken piece.
        const ProgramRun trusted = RunLumoraOutputOnly("query --limit 20 " + Quoted(m_trustedReport));
        ASSERT_EQ(trusted.status, 0);
        m_records = trusted.output;
        // Wants a line that starts with 1 and a tab. An empty m_records would be found in any
        // output, and the comparisons in the tests would then prove nothing.
        ASSERT_NE(m_records.find("\n1\t"), std::string::npos) << m_records;
    }

    // The server's connection text, logging on as the test's role.
    std::string roleSource() const { return "odbc:" + m_reader.connectionText(); }

    // Every file under the test's folder, the log among them, that holds
    // the password.
    std::vector<std::string> filesHoldingThePassword() const
    {
        // Paths are gathered instead of a yes or no, so that a failed comparison with the empty
        // list prints which files hold the password.
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_folder.path())) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (holdsText(bytes, m_password))
                found.push_back(entry.path().string());
        }
        return found;
    }

    // For the route that needs a shell pipeline of its own; the other runs go through the
    // RunLumora helpers.
    std::string program() const { return Quoted((testpaths::programFolder() / "lumora").string()); }

    // Must stay the first member: the environment settings and the report paths below are
    // initialised from its path, in order of declaration. It is also destroyed last, after the
    // environment settings are gone.
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    ScopedEnvironment m_state{"XDG_STATE_HOME", (m_folder.path() / "state").c_str()};
    // A LUMORA_LOGON set for the test process itself must not reach the runs, or those meant to
    // have no credentials would have some.
    ScopedEnvironment m_noLogon{"LUMORA_LOGON", nullptr};
    std::string m_server;
    odbctest::ServerPasswordRole m_reader;
    std::string m_role;
    std::string m_password;
    const std::string m_report = (m_folder.path() / "protected.rpt").string();
    const std::string m_trustedReport = (m_folder.path() / "trusted.rpt").string();
    // The first records of the table as the server's own role reads them.
    std::string m_records;
};

TEST_F(LogonCommandsTest, EachRouteOfThePasswordReadsTheRecordsAndLeavesItNowhere)
{
    // Starts with a space so that it can follow either the bare command or the --logon argument
    // directly.
    const std::string limited = " --limit 20 " + Quoted(m_report);
    // Each route is a callable, so nothing runs until the loop reaches it and what a route sets up
    // lasts only for its own run.
    const struct {
        const char* route;
        // Runs the query and gives its exit code and all it printed.
        std::function<ProgramRun()> run;
    } routes[] = {
        {"--logon", [&] { return RunLumora("query --logon " + Quoted("PWD=" + m_password) + limited); }},
        {"--logon with the user and the password under another key",
            [&] {
                return RunLumora("query --logon " + Quoted("UID=" + m_role + ";Password=" + m_password) + limited);
            }},
        {"LUMORA_LOGON",
            [&] {
                // Ends with the lambda. Were the variable still set for the terminal route further
                // down, the program would have credentials already and no reason to ask.
                const ScopedEnvironment given("LUMORA_LOGON", ("PWD=" + m_password).c_str());
                return RunLumora("query" + limited);
            }},
        {"--logon - reading the standard input",
            [&] {
                // The status of a pipeline is that of its last command, here lumora and not
                // printf. Its errors are joined to its output, so the search for the password
                // covers both.
                ProgramRun run;
                // printf is the shell's own: the password is on no command line.
                run.status = RunForOutput("printf '%s\\n' " + Quoted("PWD=" + m_password) + " | " + program()
                        + " query --logon -" + limited + " 2>&1",
                    run.output);
                return run;
            }},
        {"--logon - typed at a terminal",
            [&] {
                // The arguments go as a list, so the report's path is not quoted here. Each pair
                // is a prompt to wait for and the line to type in answer.
                return RunLumoraOnTerminal({"query", "--logon", "-", "--limit", "20", m_report},
                    {{"Logon (NAME=VALUE;...): ", "PWD=" + m_password + "\n"}});
            }},
        {"a terminal",
            [&] {
                return RunLumoraOnTerminal({"query", "--limit", "20", m_report},
                    {{"Password for " + m_role + " at lumora_sample: ", m_password + "\n"}});
            }},
    };
    for (const auto& [route, run] : routes) {
        const ProgramRun queried = run();
        EXPECT_EQ(queried.status, 0) << route << ": " << queried.output;
        // A search and not an equality, since a run at a terminal also shows its prompts around
        // the records.
        EXPECT_NE(queried.output.find(m_records), std::string::npos) << route << ": " << queried.output;
        EXPECT_FALSE(holdsText(queried.output, m_password)) << route << ": " << queried.output;
    }
    // Without a log, the search of the files would pass without having looked at one.
    EXPECT_TRUE(fs::is_directory(m_folder.path() / "state" / "lumora" / "logs")) << "the runs wrote no log";
    EXPECT_EQ(filesHoldingThePassword(), std::vector<std::string>{});
}

TEST_F(LogonCommandsTest, WithoutThePasswordTheLogonFailsAndSaysHowToGiveIt)
{
    // The true password is the tail of the wrong one, as in Wrong-Logon-Secret-1234-41, so the
    // final search of the files for m_password would find either of them.
    const std::string wrong = "Wrong-" + m_password;
    const struct {
        const char* what;
        std::string arguments;
        const char* said;
    } cases[] = {
        {"no credentials", "query " + Quoted(m_report), "lumora_sample needs a logon: give it with --logon"},
        {"a wrong password", "query --logon " + Quoted("PWD=" + wrong) + " " + Quoted(m_report),
            "password authentication failed"},
        {"credentials for another user", "query --logon " + Quoted("UID=nobody_here;PWD=" + m_password) + " "
                + Quoted(m_report),
            "authentication failed for user \"nobody_here\""},
        {"verify without credentials", "verify " + Quoted(m_report), "lumora_sample needs a logon: give it with --logon"},
    };
    // The nobody_here case also shows that a UID in the credentials takes the place of the user in
    // the report's connection: the server's message names nobody_here.
    for (const auto& [what, arguments, said] : cases) {
        const ProgramRun failed = RunLumora(arguments);
        // A refused or missing logon ends with 1; credentials that cannot be read as pairs end
        // with 2, as the last test expects.
        EXPECT_EQ(failed.status, 1) << what << ": " << failed.output;
        EXPECT_NE(failed.output.find(said), std::string::npos) << what << ": " << failed.output;
        EXPECT_FALSE(holdsText(failed.output, wrong)) << what << ": " << failed.output;
        EXPECT_FALSE(holdsText(failed.output, m_password)) << what << ": " << failed.output;
    }
    EXPECT_EQ(filesHoldingThePassword(), std::vector<std::string>{});
}

TEST_F(LogonCommandsTest, ATerminalUserIsAskedAgainAfterAWrongPasswordAFewTimesAtMost)
{
    const std::string prompt = "Password for " + m_role + " at lumora_sample: ";
    // The second prompt is answered only if the program asks again within the same run, so success
    // here means the first refusal did not end the command.
    const ProgramRun corrected = RunLumoraOnTerminal(
        {"query", "--limit", "20", m_report}, {{prompt, "wrong-one\n"}, {prompt, m_password + "\n"}});
    EXPECT_EQ(corrected.status, 0) << corrected.output;
    EXPECT_NE(corrected.output.find("password authentication failed"), std::string::npos) << corrected.output;
    EXPECT_NE(corrected.output.find(m_records), std::string::npos) << corrected.output;
    EXPECT_FALSE(holdsText(corrected.output, m_password)) << corrected.output;
    EXPECT_FALSE(holdsText(corrected.output, "wrong-one")) << "echoed: " << corrected.output;

    // Four answers for three expected prompts: wrong-0 to wrong-2 are used and wrong-3 is left
    // over. A program that asked once too often would get its answer and be caught by the count.
    std::vector<TerminalAnswer> wrongAnswers;
    for (int ask = 0; ask < 4; ++ask)
        wrongAnswers.push_back({prompt, "wrong-" + std::to_string(ask) + "\n"});
    const ProgramRun refused = RunLumoraOnTerminal({"query", m_report}, wrongAnswers);
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("the database lumora_sample refused the logon (31816)"), std::string::npos)
        << refused.output;
    // Counts the prompts by searching on from one past each match until none is left.
    size_t asked = 0;
    for (size_t at = refused.output.find(prompt); at != std::string::npos; at = refused.output.find(prompt, at + 1))
        ++asked;
    EXPECT_EQ(asked, 3u) << refused.output;

    // An empty password, and the end of the input, give up at once.
    for (const char* typed : {"\n", "\x04"}) {
        // A bare newline is an empty password; \x04 is Ctrl-D, which a terminal in line mode takes
        // as the end of the input.
        const ProgramRun given = RunLumoraOnTerminal({"query", m_report}, {{prompt, typed}});
        EXPECT_EQ(given.status, 1) << given.output;
        // A second prompt would make the first and the last position differ.
        EXPECT_EQ(given.output.find(prompt), given.output.rfind(prompt)) << given.output;
    }
}

TEST_F(LogonCommandsTest, TheOtherCommandsThatConnectTakeTheCredentials)
{
    // Ends with a space, so it can stand before whichever argument follows.
    const std::string logon = "--logon " + Quoted("PWD=" + m_password) + " ";
    const ProgramRun verified = RunLumora("verify " + logon + Quoted(m_report));
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_NE(verified.output.find("The database is up to date."), std::string::npos) << verified.output;

    const ProgramRun tables = RunLumora("tables " + logon + Quoted(m_report));
    EXPECT_EQ(tables.status, 0) << tables.output;
    EXPECT_NE(tables.output.find("  orders (orders)\n"), std::string::npos) << tables.output;

    // The trusted report's table moved to the protected role's connection,
    // which its query then needs the password for.
    const ProgramRun refused = RunLumora("set-location " + Quoted(m_trustedReport) + " " + Quoted(roleSource()));
    EXPECT_EQ(refused.status, 1) << refused.output;
    EXPECT_NE(refused.output.find("no password supplied"), std::string::npos) << refused.output;
    // The same command as the refused one, now with the credentials.
    const ProgramRun moved =
        RunLumora("set-location " + logon + Quoted(m_trustedReport) + " " + Quoted(roleSource()));
    EXPECT_EQ(moved.status, 0) << moved.output;
    EXPECT_NE(moved.output.find("orders: in the new database\n"), std::string::npos) << moved.output;
    // The move was made with the password, yet the saved report asks for a logon again: the
    // credentials served that one run and were not kept in the report.
    const ProgramRun locked = RunLumora("query " + Quoted(m_trustedReport));
    EXPECT_EQ(locked.status, 1) << locked.output;
    EXPECT_NE(locked.output.find("needs a logon"), std::string::npos) << locked.output;
    const ProgramRun opened = RunLumora("query --limit 20 " + logon + Quoted(m_trustedReport));
    EXPECT_EQ(opened.status, 0) << opened.output;
    EXPECT_NE(opened.output.find(m_records), std::string::npos) << opened.output;
    // Pointers, so that the list does not copy the runs. The refused ones are searched too, since
    // an error message could quote the credentials.
    for (const ProgramRun* run : {&verified, &tables, &refused, &moved, &locked, &opened})
        EXPECT_FALSE(holdsText(run->output, m_password)) << run->output;
    EXPECT_EQ(filesHoldingThePassword(), std::vector<std::string>{});
}

TEST_F(LogonCommandsTest, CredentialsThatAreNoPairsAreRefusedWithoutShowingThem)
{
    // Has no equals sign, so it cannot be read as NAME=VALUE, and it contains the password, so a
    // message that quoted the faulty text would be caught below.
    const std::string text = "just-" + m_password;
    const ProgramRun typed = RunLumora("query --logon " + Quoted(text) + " " + Quoted(m_report));
    EXPECT_EQ(typed.status, 2) << typed.output;
    EXPECT_NE(typed.output.find("--logon: the credentials are no NAME=VALUE;... pairs"), std::string::npos)
        << typed.output;
    // Set only after the run with --logon, so that each run has a single source of credentials and
    // its message must name that source.
    const ScopedEnvironment given("LUMORA_LOGON", text.c_str());
    const ProgramRun inherited = RunLumora("query " + Quoted(m_report));
    EXPECT_EQ(inherited.status, 2) << inherited.output;
    EXPECT_NE(inherited.output.find("LUMORA_LOGON: the credentials are no NAME=VALUE;... pairs"), std::string::npos)
        << inherited.output;
    for (const ProgramRun* run : {&typed, &inherited})
        EXPECT_FALSE(holdsText(run->output, m_password)) << run->output;
}

} // namespace
