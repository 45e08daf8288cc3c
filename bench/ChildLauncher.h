#pragma once
// Programs run as a user runs them, each one's time and peak memory taken
// from the kernel when it ends (wait4), from a small process forked at the
// start of main. A child's peak memory (ru_maxrss) counts that of the
// process it was spawned from, which the bench's own first passes grow to
// hundreds of MiB; the launcher stays as small as the bench was when it
// forked, the floor under every child's peak (floorKilobytes()).
//
// Each run names the program's words, its environment (the bench's at the
// time of the run, so that variables set after the fork count), the cores
// it may run on and where its standard output goes; its standard error is
// the bench's.
#include "SideBySide.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace childlauncher {

// What a run of a program did.
struct ChildRun {
    // Started and exited with 0.
    bool succeeded = false;
    // Wall time from its start to its end, or under SIDEBYSIDE_CLOCK=cpu its
    // processor time (user and system), as the stopwatches count.
    double seconds = 0;
    long peakKilobytes = 0;
};

class Launcher {
public:
    // Call first in main, before the bench grows.
    Launcher()
    {
        int requests[2] = {-1, -1};
        int replies[2] = {-1, -1};
        if (pipe(requests) != 0 || pipe(replies) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(requests[1]);
            close(replies[0]);
            serve(requests[0], replies[1]);
            _exit(0);
        }
        close(requests[0]);
        close(replies[1]);
        m_requests = requests[1];
        m_replies = replies[0];
    }
    ~Launcher()
    {
        if (m_pid > 0) {
            close(m_requests);
            close(m_replies);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    // Runs `words` on `cores`, its standard output into the file `output`
    // (nothing: /dev/null). A run that could not be asked for has failed.
    ChildRun run(const std::vector<std::string>& words, const cpu_set_t& cores, const std::string& output = {})
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable)
            environment.emplace_back(*variable);
        std::string request;
        appendList(request, words);
        appendList(request, environment);
        appendList(request, {output});
        request.append(reinterpret_cast<const char*>(&cores), sizeof cores);
        Reply reply;
        ChildRun run;
        if (m_pid <= 0 || !writeAll(m_requests, request.data(), request.size())
            || !readAll(m_replies, &reply, sizeof reply))
            return run;
        run.succeeded = reply.succeeded != 0;
        run.seconds = sidebyside::countsProcessorTime() ? reply.processorSeconds : reply.wallSeconds;
        run.peakKilobytes = reply.peakKilobytes;
        return run;
    }

    // The peak memory of a child that does nothing: the launcher's own.
    long floorKilobytes(const cpu_set_t& cores) { return run({"/bin/true"}, cores).peakKilobytes; }

private:
    struct Reply {
        int32_t succeeded = 0;
        long peakKilobytes = 0;
        double wallSeconds = 0;
        double processorSeconds = 0;
    };

    static void appendList(std::string& out, const std::vector<std::string>& items)
    {
        const auto count = static_cast<uint32_t>(items.size());
        out.append(reinterpret_cast<const char*>(&count), sizeof count);
        for (const std::string& item : items) {
            const auto size = static_cast<uint32_t>(item.size());
            out.append(reinterpret_cast<const char*>(&size), sizeof size);
            out += item;
        }
    }

    static bool readList(int in, std::vector<std::string>& items)
    {
        uint32_t count = 0;
        if (!readAll(in, &count, sizeof count))
            return false;
        items.assign(count, {});
        for (std::string& item : items) {
            uint32_t size = 0;
            if (!readAll(in, &size, sizeof size))
                return false;
            item.resize(size);
            if (!readAll(in, item.data(), size))
                return false;
        }
        return true;
    }

    static bool writeAll(int out, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t wrote = write(out, bytes, size);
            if (wrote <= 0)
                return false;
            bytes += wrote;
            size -= static_cast<size_t>(wrote);
        }
        return true;
    }

    static bool readAll(int in, void* data, size_t size)
    {
        auto* bytes = static_cast<char*>(data);
        while (size > 0) {
            const ssize_t got = read(in, bytes, size);
            if (got <= 0)
                return false;
            bytes += got;
            size -= static_cast<size_t>(got);
        }
        return true;
    }

    static double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

    // The launcher's loop: a run asked for, a reply, until the bench closes
    // its end.
    [[noreturn]] static void serve(int in, int out)
    {
        for (;;) {
            std::vector<std::string> words, environment, output;
            cpu_set_t cores;
            if (!readList(in, words) || !readList(in, environment) || !readList(in, output) || words.empty()
                || !readAll(in, &cores, sizeof cores))
                _exit(0);
            sched_setaffinity(0, sizeof cores, &cores);
            std::vector<char*> argv, envp;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            for (std::string& variable : environment)
                envp.push_back(variable.data());
            envp.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            const std::string to = output.empty() || output[0].empty() ? "/dev/null" : output[0];
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            Reply reply;
            const auto start = std::chrono::steady_clock::now();
            pid_t child = 0;
            int status = 0;
            rusage usage{};
            if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0
                && wait4(child, &status, 0, &usage) == child) {
                reply.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                reply.processorSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
                reply.peakKilobytes = usage.ru_maxrss;
                reply.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            }
            posix_spawn_file_actions_destroy(&actions);
            if (!writeAll(out, &reply, sizeof reply))
                _exit(0);
        }
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_replies = -1;
};

} // namespace childlauncher
