// Ctrl-C (SIGINT) and a request to terminate (SIGTERM) sent to the built
// program while a command that writes a file is at work: it stops, exits
// with 130 and a message, and leaves the file it would have written as it
// was, with nothing of its own left beside it.
#include "platform/mfc/CString.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/SqliteDatabaseFile.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The sample database's order lines copied this many times over, so that a
// run reads records for seconds.
constexpr int Copies = 100;

struct InterruptCase {
    // The words after "lumora"; {REPORT} is the report, {OUT} the file
    // written.
    std::vector<std::string> arguments;
    int signal;
    // How long it works before the signal: well into the first pass, or
    // into the pages the export or the print is writing.
    std::chrono::milliseconds working;
    // The command writes the report itself.
    bool inPlace = false;
};

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class InterruptedCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path database = m_folder.path() / "large.sqlite";
        fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(database.string(),
            "WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < " +
                std::to_string(Copies) +
                ") INSERT INTO order_lines SELECT order_id, line_number + 1000 * n, product_id, quantity, "
                "unit_price, discount FROM order_lines, copy;"));
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(database.string());
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(report().string())), 0u);
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        fs::create_directory(outputs());
    }

    fs::path report() const { return m_folder.path() / "orders.rpt"; }
    fs::path outputs() const { return m_folder.path() / "out"; }

    // Starts the program, its output into files of the test's folder; its
    // process id, or -1.
    pid_t start(const std::vector<std::string>& words) const
    {
        std::vector<std::string> argv{(testpaths::programFolder() / "lumora").string()};
        argv.insert(argv.end(), words.begin(), words.end());
        std::vector<char*> pointers;
        for (std::string& word : argv)
            pointers.push_back(word.data());
        pointers.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, (m_folder.path() / "stdout").c_str(),
            O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (m_folder.path() / "stderr").c_str(),
            O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    TemporaryFolder m_folder;
};

// Waits for `pid` to end, at most `limit`; its wait status, or -1 (the
// process is then killed).
int waitFor(pid_t pid, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Whether `pid` catches `signal` now, as the kernel lists its handlers;
// waits for it at most `limit`. A signal sent before the program put its
// handler in place would end it, as a slow start under a loaded machine
// would make it seem.
bool catchesSignal(pid_t pid, int signal, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    while (std::chrono::steady_clock::now() < end) {
        const std::string status = contentsOf(path).value_or("");
        const size_t at = status.find("SigCgt:");
        if (at != std::string::npos) {
            const unsigned long long caught = std::stoull(status.substr(at + 7), nullptr, 16);
            if (caught & (1ull << (signal - 1)))
                return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST_F(InterruptedCommandsTest, AnInterruptedCommandLeavesItsOutputAsItWas)
{
    const InterruptCase cases[] = {
        {{"export", "{REPORT}", "--format", "csv", "{OUT}"}, SIGINT, 700ms},
        {{"export", "{REPORT}", "--format", "text", "{OUT}"}, SIGTERM, 700ms},
        {{"export", "{REPORT}", "{OUT}"}, SIGINT, 4000ms},
        {{"print", "{REPORT}", "--output", "{OUT}"}, SIGINT, 4000ms},
        {{"run", "{REPORT}", "--save"}, SIGINT, 700ms, true},
        {{"run", "{REPORT}", "--save"}, SIGTERM, 700ms, true},
    };
    for (const InterruptCase& c : cases) {
        const fs::path out = c.inPlace ? report() : outputs() / "result";
        if (!c.inPlace)
            writeFile(out, "the old result\n");
        const std::string before = contentsOf(out).value_or("");
        const std::set<std::string> namesBefore = namesIn(out.parent_path());
        std::vector<std::string> words;
        std::string line;
        for (const std::string& word : c.arguments) {
            words.push_back(word == "{REPORT}" ? report().string() : word == "{OUT}" ? out.string() : word);
            line += words.back() + " ";
        }
        const pid_t pid = start(words);
        ASSERT_GT(pid, 0) << line;
        ASSERT_TRUE(catchesSignal(pid, c.signal, 60s)) << line << "put no handler in place";
        std::this_thread::sleep_for(c.working);
        ASSERT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << line << "ended before it was interrupted";
        ASSERT_EQ(kill(pid, c.signal), 0);
        const int status = waitFor(pid, 60s);
        const std::string errors = contentsOf(m_folder.path() / "stderr").value_or("");
        ASSERT_NE(status, -1) << line << "went on after the signal";
        ASSERT_TRUE(WIFEXITED(status)) << line << "was ended by the signal: " << errors;
        EXPECT_EQ(WEXITSTATUS(status), 130) << line << errors;
        EXPECT_NE(errors.find("interrupted; no file was written or replaced"), std::string::npos) << line << errors;
        EXPECT_EQ(contentsOf(out).value_or(""), before) << line;
        EXPECT_EQ(namesIn(out.parent_path()), namesBefore) << line;
    }
}

} // namespace
