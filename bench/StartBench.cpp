// What starting the program costs: `/bin/true` (a bare process), `lumora
// --version` (the program and its engine module loaded, nothing read) and
// `lumora info` of a blank report and of the chart sample (its charts read,
// no chart engine loaded), run in turn round after round, each round
// starting with the next side, so that a change in the machine's load falls
// on every side alike. At the end each side's median wall time per run, its
// spread (the 10th to the 90th percentile), the ratio of its median to the
// bare process's and the time it adds to it are printed, and the shared
// objects each run maps, from the dynamic loader's trace of one more run
// (LD_DEBUG=files), then a SUMMARY line of the ratios.
//
// start_bench [ROUNDS [PROGRAM]]: 200 rounds by default, and the program
// the build made; another build's program may be given to compare with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Side {
    const char* name;
    std::vector<std::string> words;
    std::vector<double> seconds;
};

// Runs `words` with its output to /dev/null and its standard error to
// `errors` (or /dev/null when negative); false when it could not be started
// or did not exit with 0.
bool runOnce(const std::vector<std::string>& words, const std::vector<std::string>& environment, int errors)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** variable = environ; *variable; ++variable)
        envp.push_back(*variable);
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (errors >= 0)
        posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The distinct shared objects the dynamic loader maps for one run, those the
// program names and those opened later; -1 when the trace could not be read.
int sharedObjectsMapped(const std::vector<std::string>& words)
{
    char pattern[] = "/tmp/lumora-start-trace-XXXXXX";
    const int trace = mkstemp(pattern);
    if (trace < 0)
        return -1;
    unlink(pattern);
    const bool ran = runOnce(words, {"LD_DEBUG=files"}, trace);
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    lseek(trace, 0, SEEK_SET);
    while ((got = read(trace, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(trace);
    if (!ran)
        return -1;
    // Lines "file=NAME [0];  needed by ..." and "... dynamically loaded by ...".
    std::set<std::string> names;
    for (size_t at = text.find("file="); at != std::string::npos; at = text.find("file=", at + 1)) {
        const size_t end = text.find_first_of(" \n", at);
        const size_t line = text.find('\n', at);
        const std::string rest = text.substr(at, line == std::string::npos ? std::string::npos : line - at);
        if (rest.find("needed by") != std::string::npos || rest.find("dynamically loaded by") != std::string::npos)
            names.insert(text.substr(at + 5, end - at - 5));
    }
    return static_cast<int>(names.size());
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string program = argc > 2 ? argv[2] : LUMORA_PROGRAM;
    std::vector<Side> sides = {
        {"/bin/true", {"/bin/true"}, {}},
        {"lumora --version", {program, "--version"}, {}},
        {"lumora info blank.rpt", {program, "info", LUMORA_SMALL_REPORT}, {}},
        {"lumora info charts.rpt", {program, "info", LUMORA_CHART_REPORT}, {}},
    };
    // One run of each first, so that every file is in the page cache.
    for (Side& side : sides)
        if (!runOnce(side.words, {}, -1)) {
            std::fprintf(stderr, "start_bench: %s failed\n", side.name);
            return 1;
        }
    // Each round starts with the next side, so that no side always runs
    // straight after the same other one.
    for (int round = 0; round < rounds; ++round)
        for (size_t turn = 0; turn < sides.size(); ++turn) {
            Side& side = sides[(static_cast<size_t>(round) + turn) % sides.size()];
            const Clock::time_point start = Clock::now();
            if (!runOnce(side.words, {}, -1)) {
                std::fprintf(stderr, "start_bench: %s failed\n", side.name);
                return 1;
            }
            side.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }

    const double floor = percentile(sides.front().seconds, 0.5);
    std::printf("%d rounds, the sides in turn; milliseconds per run\n", rounds);
    std::printf("%-24s %8s %17s %8s %9s %8s\n", "", "median", "10th-90th", "ratio", "added", "objects");
    for (const Side& side : sides) {
        const double median = percentile(side.seconds, 0.5);
        std::printf("%-24s %8.2f %8.2f-%8.2f %8.2f %9.2f %8d\n", side.name, median * 1e3,
                    percentile(side.seconds, 0.1) * 1e3, percentile(side.seconds, 0.9) * 1e3, median / floor,
                    (median - floor) * 1e3, sharedObjectsMapped(side.words));
    }
    // The line scripts/bench collects, as SideBySide.h prints it.
    std::string summary;
    for (size_t index = 1; index < sides.size(); ++index) {
        char part[96];
        std::snprintf(part, sizeof part, "%s%s %.3f", summary.empty() ? "" : "; ", sides[index].name,
                      percentile(sides[index].seconds, 0.5) / floor);
        summary += part;
    }
    std::printf("SUMMARY program start (ratio run / /bin/true): %s\n", summary.c_str());
    return 0;
}
