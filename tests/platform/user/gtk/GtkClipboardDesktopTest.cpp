// The desktop clipboard across two processes, as two running designers
// share it: an X server of its own (Xvfb), one probe process that copies a
// block through the GTK backend and serves it, and a second that pastes
// it. Skipped where Xvfb or the GTK module is missing, failed for it in CI.
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string gtkClipboardProgramOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate = std::filesystem::path(folders.substr(start, end - start)) / name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return std::string();
}

// Reads one line from `fd` within `milliseconds`; empty when none came.
std::string gtkClipboardLineWithin(int fd, int milliseconds)
{
    std::string line;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (line.empty() || line.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::string();
        char c;
        if (read(fd, &c, 1) != 1)
            return std::string();
        line += c;
    }
    line.pop_back();
    return line;
}

// A process this test started, with its standard input and output on pipes;
// ended (its input closed, then SIGTERM if need be) when it goes.
class GtkClipboardChild {
public:
    GtkClipboardChild(const std::vector<std::string>& arguments, const std::vector<std::string>& settings)
    {
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        std::vector<std::string> environment = settings;
        for (char** entry = environ; *entry; ++entry)
            environment.emplace_back(*entry);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        m_output = output[0];
    }
    ~GtkClipboardChild() { finish(); }
    GtkClipboardChild(const GtkClipboardChild&) = delete;
    GtkClipboardChild& operator=(const GtkClipboardChild&) = delete;

    bool started() const { return m_pid > 0; }
    // Ends a process that does not stop by itself (the X server).
    void terminate()
    {
        if (m_pid > 0)
            kill(m_pid, SIGTERM);
        finish();
    }
    int output() const { return m_output; }
    // Closes its input and waits for it (at most a few seconds, then ends it); its exit status, -1 if it did not exit.
    int finish()
    {
        if (m_input >= 0) {
            close(m_input);
            m_input = -1;
        }
        int status = -1;
        if (m_pid > 0) {
            int raw = 0;
            for (int i = 0; i < 300 && waitpid(m_pid, &raw, WNOHANG) == 0; ++i)
                usleep(10 * 1000);
            if (waitpid(m_pid, &raw, WNOHANG) == 0) {
                kill(m_pid, SIGTERM);
                waitpid(m_pid, &raw, 0);
            }
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            m_pid = -1;
        }
        if (m_output >= 0) {
            close(m_output);
            m_output = -1;
        }
        return status;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    int m_output = -1;
};

std::vector<uint8_t> gtkClipboardFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void gtkClipboardWriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> gtkClipboardUnits(std::u16string_view text)
{
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    return std::vector<uint8_t>(first, first + text.size() * sizeof(char16_t));
}

class GtkClipboardDesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string xvfb = gtkClipboardProgramOnPath("Xvfb");
        if (xvfb.empty())
            SKIP_OR_FAIL_FOR_MISSING_TOOL("xvfb (Xvfb, the X server of the desktop tests)");
        m_probe = (testpaths::programFolder() / "gtk_clipboard_probe").string();
        if (access(m_probe.c_str(), X_OK) != 0)
            SKIP_OR_FAIL_FOR_MISSING_TOOL("libgtk-4-dev (the GTK display module and its clipboard probe)");
        // Xvfb picks a free display and writes its number on descriptor 1, our pipe.
        m_server = std::make_unique<GtkClipboardChild>(
            std::vector<std::string>{xvfb, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"},
            std::vector<std::string>{});
        ASSERT_TRUE(m_server->started());
        const std::string display = gtkClipboardLineWithin(m_server->output(), 10000);
        ASSERT_FALSE(display.empty()) << "Xvfb gave no display";
        m_settings = {"DISPLAY=:" + display, "GDK_BACKEND=x11", "WAYLAND_DISPLAY=", "GTK_A11Y=none", "NO_AT_BRIDGE=1",
            "GSETTINGS_BACKEND=memory"};
    }

    void TearDown() override
    {
        if (m_server)
            m_server->terminate();
    }

    // A probe that copies `bytes` under `format` and serves them until it is finished.
    std::unique_ptr<GtkClipboardChild> copyFrom(const std::string& format, const std::vector<uint8_t>& bytes)
    {
        const std::filesystem::path file = m_folder.path() / "copied";
        gtkClipboardWriteFile(file, bytes);
        auto owner = std::make_unique<GtkClipboardChild>(
            std::vector<std::string>{m_probe, "put", format, file.string()}, m_settings);
        EXPECT_EQ(gtkClipboardLineWithin(owner->output(), 20000), "ready");
        return owner;
    }

    // Runs a second probe that pastes; its exit status and what it pasted.
    int pasteInto(const std::string& action, const std::string& format, std::vector<uint8_t>& pasted,
        const std::string& waitMilliseconds = "10000")
    {
        const std::filesystem::path file = m_folder.path() / "pasted";
        std::filesystem::remove(file);
        GtkClipboardChild reader({m_probe, action, format, file.string(), waitMilliseconds}, m_settings);
        const int status = reader.finish();
        pasted = gtkClipboardFileBytes(file);
        return status;
    }

    std::string m_probe;
    std::unique_ptr<GtkClipboardChild> m_server;
    std::vector<std::string> m_settings;
    TemporaryFolder m_folder;
};

TEST_F(GtkClipboardDesktopTest, AReportObjectCopiedInOneProcessPastesInAnother)
{
    // Every byte value, NULs among them, and larger than one transfer step of the display.
    std::vector<uint8_t> archive(200000);
    uint32_t state = 12345;
    for (uint8_t& byte : archive) {
        state = state * 1103515245 + 12345;
        byte = static_cast<uint8_t>(state >> 16);
    }
    auto owner = copyFrom("Lumora Reports Object", archive);
    std::vector<uint8_t> pasted;
    // The name in another case: the second process registers it its own way.
    EXPECT_EQ(pasteInto("get", "LUMORA reports OBJECT", pasted), 0);
    EXPECT_EQ(pasted, archive);
    // A format nobody copied is not offered; the reader says so once its short wait is over.
    EXPECT_EQ(pasteInto("get", "Lumora Reports Object Descriptor", pasted, "500"), 3);
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(owner->finish(), 0);
}

TEST_F(GtkClipboardDesktopTest, TextCopiedOutReadsBackAndIsPlainUtf8OnTheDesktop)
{
    const std::u16string text(u"first line\r\nsecond \u00e9 \U0001F600\r\n\0", 26);
    auto owner = copyFrom("text", gtkClipboardUnits(text));
    std::vector<uint8_t> pasted;
    EXPECT_EQ(pasteInto("get", "text", pasted), 0);
    EXPECT_EQ(pasted, gtkClipboardUnits(text));
    // What any other program of the desktop reads: UTF-8 with line feeds, no terminator.
    EXPECT_EQ(pasteInto("get-type", "text/plain;charset=utf-8", pasted), 0);
    const std::string desktop = "first line\nsecond \xC3\xA9 \xF0\x9F\x98\x80\n";
    EXPECT_EQ(std::string(pasted.begin(), pasted.end()), desktop);
    EXPECT_EQ(owner->finish(), 0);
}

} // namespace
