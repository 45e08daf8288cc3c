#pragma once
// What the desktop tests share: finding a program on the PATH, reading a
// line a process writes within a time, and a process the test starts and
// ends, with its standard input and output on pipes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace desktoptest {

inline std::string ProgramOnPath(const std::string& name)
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
inline std::string LineWithin(int fd, int milliseconds)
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
class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& settings)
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
    ~ChildProcess() { finish(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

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

// An X server of the test's own on a free display, ended with the object,
// and the environment a GTK program is given to use it alone: no window
// manager, no accessibility bus, settings in memory, drawing by cairo.
class XvfbServer {
public:
    ~XvfbServer()
    {
        if (m_server)
            m_server->terminate();
    }
    // Starts the server; false when it gave no display within ten seconds.
    bool start(const std::string& xvfb, const std::string& dataFolder)
    {
        // Xvfb picks a free display and writes its number on descriptor 1, our pipe.
        m_server = std::make_unique<ChildProcess>(
            std::vector<std::string>{xvfb, "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"},
            std::vector<std::string>{});
        const std::string display = m_server->started() ? LineWithin(m_server->output(), 10000) : std::string();
        if (display.empty())
            return false;
        m_settings = {"DISPLAY=:" + display, "GDK_BACKEND=x11", "WAYLAND_DISPLAY=", "GTK_A11Y=none", "NO_AT_BRIDGE=1",
            "GSETTINGS_BACKEND=memory", "GSK_RENDERER=cairo", "XDG_DATA_HOME=" + dataFolder};
        return true;
    }
    const std::vector<std::string>& settings() const { return m_settings; }

private:
    std::unique_ptr<ChildProcess> m_server;
    std::vector<std::string> m_settings;
};

} // namespace desktoptest
