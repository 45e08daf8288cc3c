/*
 * Starts small shell scripts through RunProgram and checks what reached them and what came back.
 * The scripts write their arguments to a file in the test's temporary folder, so a test can tell
 * both that a program ran and what it was given. The later tests put messages in the thread's
 * queue first, then check how RunProgram and WaitWithMessages serve them, stop at a quit message
 * and report the end of the process.
 */
#include "foundation/utilities/RunProgram.h"

#include "platform/kernel/Threads.h"
#include "platform/user/Messages.h"
#include "tests/support/TemporaryFolder.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// Writes its arguments after the first, each followed by a zero byte, to
// the file its first argument names.
constexpr const char* EchoScript = "#!/bin/sh\nout=\"$1\"\nshift\n: > \"$out\"\n"
                                   "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$out\"; done\n";

// The test framework makes a new fixture for each test, so no test sees another's scripts or
// output files.
class RunProgramTest : public ::testing::Test {
protected:
    std::filesystem::path writeScript(const std::filesystem::path& file, const char* text)
    {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes the file at the end of this statement, so the text is on
        // disk before the file is made executable and run.
        std::ofstream(file) << text;
        EXPECT_EQ(chmod(file.c_str(), 0755), 0);
        return file;
    }
    static std::string readFile(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static CString text(const std::filesystem::path& file) { return CString::FromUtf8(file.string()); }
    // Builds what EchoScript writes for the same arguments: {"a", ""} gives 'a' and two zero
    // bytes, so an empty argument that got lost would show.
    static std::string joined(const std::vector<std::string>& arguments)
    {
        std::string all;
        for (const std::string& argument : arguments)
            all += argument + '\0';
        return all;
    }

    TemporaryFolder m_folder;
};

TEST_F(RunProgramTest, ArgumentsReachTheProgramUnchanged)
{
    std::filesystem::path script = writeScript(m_folder.path() / "echo args.sh", EchoScript);
    std::filesystem::path out = m_folder.path() / "out";
    std::filesystem::path marker = m_folder.path() / "pwned";
    // If a shell read these again, the commands in them would create the marker file, and the
    // spaces, quotes and wildcards would change the text or number of the arguments.
    const std::vector<std::string> arguments = {
        "plain",
        "two words",
        "\"double\" 'single' quotes",
        "a; touch " + marker.string(),
        "$(touch " + marker.string() + ")",
        "`touch " + marker.string() + "`",
        "| cat > " + marker.string(),
        "$HOME * ? [a] ~ \\ & > <",
        "",
        "line\nbreak",
        "Ünïcødé ✓",
    };
    // The script takes the output file's name off with shift, so it is not part of the expected
    // text.
    std::vector<CString> given = {text(out)};
    for (const std::string& argument : arguments)
        given.push_back(CString::FromUtf8(argument));

    // No case expects -5, so a status that was never written would be noticed.
    int32_t exitStatus = -5;
    ASSERT_TRUE(RunProgram(text(script), given, 1, true, &exitStatus));
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(readFile(out), joined(arguments));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(RunProgramTest, ThePathAndArgumentsMayFillTheCommandLineExactly)
{
    std::filesystem::path script = writeScript(m_folder.path() / "echo.sh", EchoScript);
    std::filesystem::path out = m_folder.path() / "out";
    const size_t fixed = script.string().size() + out.string().size() + 1; // the space before the filler
    // Keeps the unsigned subtractions below from wrapping: with fixed at most 399, the smallest
    // total, 516, still leaves 117 characters of filler.
    ASSERT_LT(fixed, 400u);
    struct Case {
        size_t total;
        bool started;
    };
    // The total counts the script's path, both arguments and the one space between those two. 517
    // still starts and 518 does not.
    const Case cases[] = {{516, true}, {517, true}, {518, false}, {600, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.total);
        // Without this, a refused case would find the file the case before it left and look as if
        // it had run.
        std::filesystem::remove(out);
        std::string filler(each.total - fixed, 'f');
        bool started = RunProgram(text(script), {text(out), CString::FromUtf8(filler)}, 1, true);
        EXPECT_EQ(started, each.started);
        if (each.started)
            EXPECT_EQ(readFile(out), filler + '\0');
        else
            EXPECT_FALSE(std::filesystem::exists(out)) << "something ran";
    }

    // The separating spaces count: two fillers with one space between.
    std::filesystem::remove(out);
    // Splits what is left after the fixed part and one more space. With fixed at 100, half and
    // rest are both 208, and 100 + 208 + 1 + 208 is 517.
    size_t half = (517 - fixed - 1) / 2;
    size_t rest = 517 - fixed - 1 - half;
    EXPECT_TRUE(RunProgram(text(script),
                           {text(out), CString(std::u16string(half, u'a')), CString(std::u16string(rest, u'b'))}, 1,
                           true));
    // One more character makes 518, which must be refused just as with a single filler.
    EXPECT_FALSE(RunProgram(text(script),
                            {text(out), CString(std::u16string(half, u'a')), CString(std::u16string(rest + 1, u'b'))},
                            1, true));
}

TEST_F(RunProgramTest, TheExitStatusIsReported)
{
    struct Case {
        const char* script;
        int32_t status;
    };
    // A program ended by a signal reports 128 plus the signal's number: the last script sends
    // itself SIGTERM, 15, and gives 143.
    const Case cases[] = {
        {"#!/bin/sh\nexit 0\n", 0},
        {"#!/bin/sh\nexit 7\n", 7},
        {"#!/bin/sh\nexit 255\n", 255},
        {"#!/bin/sh\nkill -TERM $$\n", 128 + 15},
    };
    int index = 0;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.script);
        // The index gives each case a script file of its own.
        std::filesystem::path script = writeScript(m_folder.path() / ("exit" + std::to_string(index++)), each.script);
        int32_t status = -5;
        ASSERT_TRUE(RunProgram(text(script), {}, 1, true, &status));
        EXPECT_EQ(status, each.status);
    }
}

TEST_F(RunProgramTest, WhatCannotStartIsNotStarted)
{
    std::filesystem::path notExecutable = m_folder.path() / "plain.txt";
    // Written without writeScript, so the file has valid script text but no execute permission.
    std::ofstream(notExecutable) << "#!/bin/sh\nexit 0\n";
    std::filesystem::path script = writeScript(m_folder.path() / "echo.sh", EchoScript);
    std::filesystem::path out = m_folder.path() / "out";

    int32_t status = -5;
    EXPECT_FALSE(RunProgram(text(m_folder.path() / "missing"), {}, 1, true, &status));
    // A program that could not be started sets the status to -1 rather than leaving it alone.
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(RunProgram(text(notExecutable), {}, 1, true));
    EXPECT_FALSE(RunProgram(nullptr, {}, 1, true));
    EXPECT_FALSE(RunProgram(u"", {}, 1, true));
    // A bare name is not searched for on the PATH.
    EXPECT_FALSE(RunProgram(u"true", {}, 1, true));
    // A null character would cut an argument short.
    EXPECT_FALSE(RunProgram(text(script), {text(out), CString(std::u16string(u"a\0b", 3))}, 1, true));
    // EchoScript creates this file before it looks at its other arguments, so its absence shows
    // that the call with the null character started nothing.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(RunProgramTest, WithoutWaitingTheProgramRunsOnItsOwn)
{
    std::filesystem::path script = writeScript(m_folder.path() / "echo.sh", EchoScript);
    std::filesystem::path out = m_folder.path() / "out";
    std::filesystem::path done = m_folder.path() / "done";
    int32_t status = -5;
    ASSERT_TRUE(RunProgram(text(script), {text(out), u"later"}, 1, false, &status));
    // Nobody waited for the exit, so there is no exit status and -1 is reported.
    EXPECT_EQ(status, -1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Compares the content, not just whether the file is there, because the script first creates
    // it empty and adds the argument afterwards. The deadline keeps a program that never writes
    // from hanging the test.
    while (readFile(out) != std::string("later") + '\0' && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(readFile(out), std::string("later") + '\0');
}

// Records the number of each message dispatched on the test's thread in place of really
// dispatching it, so the tests can see what the wait served and in which order.
class WaitWithMessagesTest : public RunProgramTest {
protected:
    void SetUp() override
    {
        MSG stale;
        // The tests share one thread, so a message left by an earlier test could be recorded here
        // or, if it is a quit, end the wait at once.
        while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
        }
        m_previous = SetThreadDispatchHandler([this](const MSG& msg) {
            m_dispatched.push_back(msg.message);
            return LRESULT{0};
        });
    }
    void TearDown() override
    {
        // The handler set in SetUp holds this fixture's address, so the previous one must be back
        // before the fixture is destroyed.
        SetThreadDispatchHandler(std::move(m_previous));
        MSG stale;
        while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // The caller gets a running child and has to wait for it, or its finished process stays behind
    // until the test program ends.
    static pid_t spawnShell(const char* command)
    {
        pid_t process = 0;
        const char* arguments[] = {"/bin/sh", "-c", command, nullptr};
        EXPECT_EQ(posix_spawn(&process, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ), 0);
        return process;
    }

    MessageDispatchHandler m_previous;
    std::vector<UINT> m_dispatched;
};

TEST_F(WaitWithMessagesTest, MessagesAreServedWhileTheProgramRuns)
{
    std::filesystem::path script = writeScript(m_folder.path() / "nap.sh", "#!/bin/sh\nsleep 0.05\nexit 4\n");
    // Both are posted before the program starts, so they are waiting when the wait begins. The nap
    // leaves time to serve them, and the order of posting is the order expected.
    PostThreadMessageW(GetCurrentThreadId(), 0x0400, 1, 2);
    PostThreadMessageW(GetCurrentThreadId(), 0x0401, 3, 4);
    int32_t status = -5;
    ASSERT_TRUE(RunProgram(text(script), {}, 1, true, &status));
    EXPECT_EQ(status, 4);
    EXPECT_EQ(m_dispatched, (std::vector<UINT>{0x0400, 0x0401}));
}

TEST_F(WaitWithMessagesTest, AQuitMessageEndsTheWait)
{
    // The quit is posted first so that the other message stands behind it, where it must stay
    // unserved in the queue.
    PostQuitMessage(0);
    PostThreadMessageW(GetCurrentThreadId(), 0x0400, 0, 0);
    int32_t status = -5;
    auto started = std::chrono::steady_clock::now();
    // The call still succeeds because the program did start. The quit only ends the wait, well
    // before the half second is over, so the exit status stays unknown.
    ASSERT_TRUE(RunProgram(u"/bin/sleep", {u"0.5"}, 1, true, &status));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(m_dispatched.empty()) << "a message after the quit was served";
    MSG left;
    EXPECT_TRUE(PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(left.message, 0x0400u);
}

TEST_F(WaitWithMessagesTest, TheResultSaysHowTheWaitEnded)
{
    int32_t status = -5;
    EXPECT_EQ(WaitWithMessages(spawnShell("exit 3"), &status), WAIT_OBJECT_0);
    EXPECT_EQ(status, 3);

    pid_t napping = spawnShell("sleep 0.1");
    // The status pointer may be null when only the end of the process matters.
    EXPECT_EQ(WaitWithMessages(napping, nullptr), WAIT_OBJECT_0);

    // Not a child of this process: nothing to wait for.
    status = -5;
    // A failed wait leaves the caller's status as it was, here -5.
    EXPECT_EQ(WaitWithMessages(getpid(), &status), WAIT_FAILED);
    EXPECT_EQ(status, -5);

    pid_t process = spawnShell("sleep 0.1");
    PostQuitMessage(0);
    // The quit ends this wait while the child is still running. It uses up the quit and leaves the
    // child uncollected, so the same process can be waited for again and then gives its real
    // status.
    EXPECT_EQ(WaitWithMessages(process, &status), WAIT_TIMEOUT);
    EXPECT_EQ(WaitWithMessages(process, &status), WAIT_OBJECT_0);
    EXPECT_EQ(status, 0);
}

} // namespace
