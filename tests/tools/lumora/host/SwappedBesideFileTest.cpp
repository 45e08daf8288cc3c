// The attack of whoever can write in the folder of a file that `pack` or
// `new` writes: once the command has made its file beside the target, and
// before it writes that file or gives it the target's name, a link to a
// victim file is put at the file's name. The tracer makes the race certain:
// it holds the command at a chosen call (the first open after the file
// beside was made, or the call that gives the file its name), and the link
// is swapped in while the command waits. The victim must stay as it was,
// and the command must fail with a status, leave the target as it was and
// nothing of its own beside it.
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/LinkSwapping.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Whether the tracer is there and can delay a call.
bool tracerUsable()
{
    return std::system("strace -f -o /dev/null -e inject=getppid:delay_enter=1:when=1 true >/dev/null 2>&1") == 0;
}

// A call the command is held at: the `when`-th of the calls named in
// `kinds` of the process that made the file beside the target.
struct Hold {
    std::string kinds;
    size_t when;
};

// One command run against a target in the folder "work" of a case.
struct Attack {
    const char* name;
    const char* command; // the arguments before the target
    const char* target;
    // What is at the target before the command; none for a new name.
    std::optional<std::string> before;
};

const Attack attacks[] = {
    {"pack onto a new name", "pack src", "out.cf", std::nullopt},
    {"pack onto an existing name", "pack src", "out.cf", "an earlier pack"},
    {"new", "new", "new.lum", std::nullopt},
};

// The command's name, as its failures begin.
std::string commandName(const Attack& attack)
{
    const std::string command = attack.command;
    return command.substr(0, command.find(' '));
}

const char* const victimBytes = "the victim's own bytes\n";

// What the runs trace: the opens, and the calls that give a file its name.
const char* const tracedKinds = "openat,linkat,renameat2,link,rename";

// Calls of the process that made the file beside the target, in order, as
// the lines of the trace.
struct TracedCalls {
    std::vector<std::string> lines;
    // The index among them of the call that made the file; none before the
    // file is made.
    std::optional<size_t> creation;
};

bool makesFileBeside(const std::string& line, const std::string& target)
{
    return line.find("openat(") != std::string::npos && line.find("\"." + target + ".") != std::string::npos &&
           line.find("O_EXCL") != std::string::npos;
}

// The calls named in `kinds` (comma-separated system call names) of the
// process that made the file beside `target`.
TracedCalls tracedCalls(const fs::path& trace, const std::string& target, const std::string& kinds)
{
    std::vector<std::pair<std::string, std::string>> all;
    std::string maker;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        all.emplace_back(line.substr(0, space), line.substr(space));
        if (maker.empty() && makesFileBeside(line, target))
            maker = all.back().first;
    }
    TracedCalls calls;
    for (const auto& [process, line] : all) {
        if (process != maker)
            continue;
        std::istringstream names(kinds);
        bool ofKind = false;
        for (std::string name; std::getline(names, name, ',');)
            ofKind = ofKind || line.find(" " + name + "(") != std::string::npos;
        if (!ofKind)
            continue;
        if (!calls.creation && makesFileBeside(line, target))
            calls.creation = calls.lines.size();
        calls.lines.push_back(line);
    }
    return calls;
}

struct Outcome {
    int status = -1;
    std::string errors;
    // Whether the link was in place while the command was still held.
    bool swappedInTime = false;
};

class SwappedBesideFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!tracerUsable())
            SKIP_OR_FAIL_FOR_MISSING_TOOL("strace that can delay calls");
    }

    // A case folder: the folder to pack, the target as it was, the victim
    // elsewhere, and folders of its own for the program's settings and
    // temporary files, so that every run of a case starts alike.
    fs::path prepare(const Attack& attack, const char* name)
    {
        const fs::path folder = m_folder.path() / name;
        writeFile(folder / "work" / "src" / "a.txt", "north,12\n");
        writeFile(folder / "work" / "src" / "sub" / "b.txt", std::string(3000, 'b'));
        if (attack.before)
            writeFile(folder / "work" / attack.target, *attack.before);
        writeFile(folder / "elsewhere" / "victim.txt", victimBytes);
        for (const char* part : {"home", "tmp", "data"})
            fs::create_directories(folder / part);
        return folder;
    }

    // Runs the command in `folder` under the tracer with `tracing`; its
    // exit status and standard error.
    static Outcome run(const Attack& attack, const fs::path& folder, const std::string& tracing)
    {
        const fs::path errors = folder / "errors.txt";
        const std::string line = "cd " + Quoted((folder / "work").string()) + " && env -u XDG_CONFIG_HOME HOME=" +
                                 Quoted((folder / "home").string()) + " TMPDIR=" + Quoted((folder / "tmp").string()) +
                                 " XDG_DATA_HOME=" + Quoted((folder / "data").string()) +
                                 " LUMORA_REGISTRY_DIR=" + Quoted((folder / "registry").string()) +
                                 // The leak check cannot run under a tracer.
                                 " ASAN_OPTIONS=detect_leaks=0 strace -f -qq -y -o " +
                                 Quoted((folder / "trace").string()) + " -e trace=" + tracedKinds + " " + tracing +
                                 " " + Quoted((testpaths::programFolder() / "lumora").string()) + " " +
                                 attack.command + " " + attack.target + " >/dev/null 2>" + Quoted(errors.string());
        Outcome outcome;
        const int status = std::system(line.c_str());
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.errors = contentsOf(errors).value_or("");
        return outcome;
    }

    // The calls of a clean run of `attack`, which must succeed.
    TracedCalls cleanRun(const Attack& attack, const std::string& kinds)
    {
        const fs::path folder = prepare(attack, ("clean" + std::to_string(m_runs++)).c_str());
        const Outcome clean = run(attack, folder, "");
        EXPECT_EQ(clean.status, 0) << clean.errors;
        return tracedCalls(folder / "trace", attack.target, kinds);
    }

    // Runs `attack` held at `hold`, and puts a link to the victim at the
    // name of each file beside the target while the command waits. A busy
    // machine may reach the swap only after a short hold has ended; the
    // hold then grows. The folder of the run goes to `folder`.
    Outcome attackAt(const Attack& attack, const Hold& hold, fs::path& folder)
    {
        Outcome outcome;
        for (long delay : {1000000L, 4000000L, 16000000L}) {
            folder = prepare(attack, ("attacked" + std::to_string(m_runs++)).c_str());
            outcome = attackWith(attack, folder, hold, delay);
            if (outcome.swappedInTime)
                break;
        }
        return outcome;
    }

    Outcome attackWith(const Attack& attack, const fs::path& folder, const Hold& hold, long delay)
    {
        std::future<Outcome> running = std::async(std::launch::async, [&] {
            return run(attack, folder,
                "-e inject=" + hold.kinds + ":delay_enter=" + std::to_string(delay) + ":when=" +
                    std::to_string(hold.when));
        });
        // The tracer writes the held call's line up to its arguments before
        // it holds the command, and its result once the hold is over.
        const fs::path victim = folder / "elsewhere" / "victim.txt";
        bool swapped = false;
        bool heldWhenSwapped = false;
        while (running.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            if (swapped || tracedCalls(folder / "trace", attack.target, hold.kinds).lines.size() < hold.when)
                continue;
            swapped = swapFilesBesideForLinks(folder / "work", std::string(".") + attack.target + ".", victim) > 0;
            const TracedCalls calls = tracedCalls(folder / "trace", attack.target, hold.kinds);
            heldWhenSwapped = calls.lines[hold.when - 1].find(" = ") == std::string::npos;
        }
        Outcome outcome = running.get();
        outcome.swappedInTime = swapped && heldWhenSwapped;
        return outcome;
    }

    // The victim as it was, and beside the target only the links put there.
    static void expectVictimUntouchedAndNothingLeftBeside(const Attack& attack, const fs::path& folder)
    {
        // Compared without printing: what a command wrote is binary.
        const fs::path victim = folder / "elsewhere" / "victim.txt";
        EXPECT_TRUE(contentsOf(victim) == std::optional<std::string>(victimBytes)) << "the victim was written";
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(victim))) << "the victim was replaced";
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "work")) {
            const std::string name = entry.path().filename().string();
            if (name != "src" && name != attack.target) {
                EXPECT_TRUE(fs::is_symlink(entry.symlink_status())) << "left beside the target: " << name;
            }
        }
    }

    TemporaryFolder m_folder;
    int m_runs = 0;
};

TEST_F(SwappedBesideFileTest, ALinkSwappedInForTheFileBesideNeitherTakesTheWriteNorTheTarget)
{
    for (const Attack& attack : attacks) {
        SCOPED_TRACE(attack.name);
        // A run without the attack finds the call to hold: the first open
        // after the one that made the file beside.
        const TracedCalls calls = cleanRun(attack, "openat");
        ASSERT_TRUE(calls.creation) << "no file was made beside " << attack.target;
        ASSERT_LT(*calls.creation + 1, calls.lines.size()) << "nothing is opened after the file beside is made";
        fs::path folder;
        const Outcome outcome = attackAt(attack, Hold{"openat", *calls.creation + 2}, folder);
        ASSERT_TRUE(outcome.swappedInTime) << "the link was never swapped in while the command was held";

        expectVictimUntouchedAndNothingLeftBeside(attack, folder);
        EXPECT_EQ(outcome.status, 1) << outcome.errors;
        const std::string prefix = "lumora: " + commandName(attack) + ": " + attack.target + ": ";
        EXPECT_EQ(outcome.errors.compare(0, prefix.size(), prefix), 0) << outcome.errors;
        EXPECT_TRUE(contentsOf(folder / "work" / attack.target) == attack.before) << "the target was changed";
    }
}

// `new` gives the whole report its name without replacing a file, and a
// link put at the staged file's name while it does so takes not the name:
// the name is given to the file open on the command's descriptor, never to
// what the staged file's name holds, and that file has no name left.
TEST_F(SwappedBesideFileTest, ALinkSwappedInAsNewGivesTheReportItsNameTakesNotTheName)
{
    const Attack& attack = attacks[2];
    // The calls that could give a file a name without replacing one.
    const std::string publishing = "linkat,renameat2,link";
    ASSERT_FALSE(cleanRun(attack, publishing).lines.empty()) << "the report was given its name by no call traced";
    fs::path folder;
    const Outcome outcome = attackAt(attack, Hold{publishing, 1}, folder);
    ASSERT_TRUE(outcome.swappedInTime) << "the link was never swapped in while the command was held";

    expectVictimUntouchedAndNothingLeftBeside(attack, folder);
    EXPECT_EQ(outcome.status, 1) << outcome.errors;
    const std::string prefix = "lumora: " + commandName(attack) + ": " + attack.target + ": ";
    EXPECT_EQ(outcome.errors.compare(0, prefix.size(), prefix), 0) << outcome.errors;
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "work" / attack.target))) << "the name was taken";
}

} // namespace
