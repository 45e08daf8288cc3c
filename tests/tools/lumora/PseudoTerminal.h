#pragma once
// Runs the built program as a user at a terminal runs it: its standard
// input, output and error on a pseudo-terminal, each answer typed once its
// prompt has been shown, and all the terminal shows gathered, the echo of
// what was typed included.
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

// What is typed, with its line end, once the terminal shows `prompt`.
struct TerminalAnswer {
    std::string prompt;
    std::string typed;
};

// What the terminal showed, with "\n" for its "\r\n".
inline std::string TerminalLines(const std::string& shown)
{
    std::string lines;
    for (size_t at = 0; at < shown.size(); ++at)
        if (shown[at] != '\r' || at + 1 == shown.size() || shown[at + 1] != '\n')
            lines += shown[at];
    return lines;
}

// The program's exit code (-1 when it did not end within `limit`, when it
// is killed) and what the terminal showed, its line ends as "\n". The
// answers are typed in order, each after its prompt appeared past the one
// before.
inline ProgramRun RunLumoraOnTerminal(const std::vector<std::string>& arguments,
    const std::vector<TerminalAnswer>& answers, std::chrono::seconds limit = std::chrono::seconds(120))
{
    ProgramRun run;
    const std::string program = (testpaths::programFolder() / "lumora").string();
    std::vector<char*> words{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        words.push_back(const_cast<char*>(argument.c_str()));
    words.push_back(nullptr);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0)
        return run;
    if (child == 0) {
        execv(program.c_str(), words.data());
        _exit(127);
    }
    std::string shown;
    size_t answered = 0;
    size_t searchFrom = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pollfd waiting{terminal, POLLIN, 0};
        if (poll(&waiting, 1, 200) > 0) {
            char buffer[4096];
            const ssize_t got = read(terminal, buffer, sizeof buffer);
            // The terminal's reading end fails with EIO once the program
            // and all it started have closed it.
            if (got <= 0)
                break;
            shown.append(buffer, static_cast<size_t>(got));
        }
        if (answered < answers.size()) {
            const size_t at = TerminalLines(shown).find(answers[answered].prompt, searchFrom);
            if (at != std::string::npos) {
                searchFrom = at + answers[answered].prompt.size();
                const std::string& typed = answers[answered++].typed;
                if (write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
                    break;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
    }
    close(terminal);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status) && std::chrono::steady_clock::now() <= deadline)
        run.status = WEXITSTATUS(status);
    run.output = TerminalLines(shown);
    return run;
}
