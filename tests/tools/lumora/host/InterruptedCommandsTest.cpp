// Ctrl-C (SIGINT) and a request to terminate (SIGTERM) sent to the built
// program while a command that writes a file is at work: it stops, exits
// with 130 and a message, and leaves the file it would have written as it
// was, with nothing of its own left beside it.
#include "platform/mfc/core/CString.h"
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
#include <initializer_list>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The sample database's order lines copied this many times over, so that a
// run reads records for seconds; and fewer times for the report whose pages
// are interrupted: it reaches them sooner, yet writes them for a second.
constexpr int Copies = 100;
constexpr int PagedCopies = 10;

// What shows that the program is at work where the signal is to reach it.
enum class AtWork {
    // In the first pass: its progress counts records read.
    Reading,
    // In the pages an export writes: its progress says it exports them.
    Exporting,
    // In the pages a print into a file writes: it holds open the scratch
    // file its output waits in ("item…" in the engine's own folder, or one
    // made without a name, which the kernel shows as "#INODE (deleted)").
    Spooling,
};

struct InterruptCase {
    // The words after "lumora"; {REPORT} is the report, {PAGED} the one
    // of fewer records, {OUT} the file written.
    std::vector<std::string> arguments;
    int signal;
    AtWork atWork;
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
        InstallSampleDatabaseLayer();
        ASSERT_NO_FATAL_FAILURE(writeReport(report(), "large.sqlite", Copies));
        ASSERT_NO_FATAL_FAILURE(writeReport(pagedReport(), "paged.sqlite", PagedCopies));
        fs::create_directory(outputs());
    }

    // The sample report at `path` over a copy of the sample database at
    // `name` whose order lines are there `copies` times over.
    void writeReport(const fs::path& path, const std::string& name, int copies)
    {
        const fs::path database = m_folder.path() / name;
        fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
        ASSERT_NO_FATAL_FAILURE(ChangeSqliteDatabase(database.string(),
            "WITH RECURSIVE copy(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM copy WHERE n < " +
                std::to_string(copies) +
                ") INSERT INTO order_lines SELECT order_id, line_number + 1000 * n, product_id, quantity, "
                "unit_price, discount FROM order_lines, copy;"));
        SetSampleDatabasePath(database.string());
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const uint32_t written = WriteSampleReport(*sample, CString::FromUtf8(path.string()));
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        ASSERT_EQ(written, 0u);
    }

    fs::path report() const { return m_folder.path() / "orders.rpt"; }
    fs::path pagedReport() const { return m_folder.path() / "paged.rpt"; }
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

// Whether `pid` still runs (or has ended unwaited for, not yet reaped).
bool stillRuns(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Whether `pid` holds a file open whose name starts with `prefix`.
bool holdsFileNamed(pid_t pid, std::initializer_list<std::string_view> prefixes)
{
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", failed)) {
        const std::string name = fs::read_symlink(entry.path(), failed).filename().string();
        for (const std::string_view prefix : prefixes)
            if (!failed && name.starts_with(prefix))
                return true;
    }
    return false;
}

// Waits until `pid` shows it is `atWork`, at most `limit`, while it runs;
// whether it did. `progress` is the file its standard output goes to.
bool reachesWork(pid_t pid, AtWork atWork, const fs::path& progress, std::chrono::seconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end && stillRuns(pid)) {
        const std::string shown = contentsOf(progress).value_or("");
        if ((atWork == AtWork::Reading && shown.find("\nrecords read ") != std::string::npos) ||
            (atWork == AtWork::Exporting && shown.find("\nExporting Records\n") != std::string::npos) ||
            (atWork == AtWork::Spooling && holdsFileNamed(pid, {"item", "#"})))
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

TEST_F(InterruptedCommandsTest, AnInterruptedCommandLeavesItsOutputAsItWas)
{
    const InterruptCase cases[] = {
        {{"export", "{REPORT}", "--format", "csv", "--progress", "{OUT}"}, SIGINT, AtWork::Reading},
        {{"export", "{REPORT}", "--format", "text", "--progress", "{OUT}"}, SIGTERM, AtWork::Reading},
        {{"export", "{PAGED}", "--progress", "{OUT}"}, SIGINT, AtWork::Exporting},
        {{"print", "{PAGED}", "--output", "{OUT}"}, SIGINT, AtWork::Spooling},
        {{"run", "{REPORT}", "--save", "--progress"}, SIGINT, AtWork::Reading, true},
        {{"run", "{REPORT}", "--save", "--progress"}, SIGTERM, AtWork::Reading, true},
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
            words.push_back(word == "{REPORT}" ? report().string()
                    : word == "{PAGED}"          ? pagedReport().string()
                    : word == "{OUT}"            ? out.string()
                                                 : word);
            line += words.back() + " ";
        }
        const pid_t pid = start(words);
        ASSERT_GT(pid, 0) << line;
        ASSERT_TRUE(catchesSignal(pid, c.signal, 60s)) << line << "put no handler in place";
        ASSERT_TRUE(reachesWork(pid, c.atWork, m_folder.path() / "stdout", 120s))
            << line << "ended or stalled before it was at work";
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
