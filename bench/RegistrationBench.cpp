// What `lumora register` costs as the machine hive grows: a hive padded
// with one value of 1, 8 and 64 MiB is registered into once each (the
// program run as a user runs it, module loading included), against the
// floor of writing the same hive bytes once with a plain write, fsync and
// rename. When the run ends the seconds of each side, the seconds per MiB
// of hive and their ratio (register / floor) are printed; the difference
// between the sizes, per MiB, is what a hive's size adds to a registration.
//
// The hives are in a private folder (under LUMORA_BENCH_DIR when set), so a
// run never touches the machine's own registry.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A private folder for the hives, removed with everything in it at exit.
class HiveFolder {
public:
    HiveFolder()
    {
        const char* base = std::getenv("LUMORA_BENCH_DIR");
        std::string pattern =
            (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "lumora-register-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~HiveFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    HiveFolder(const HiveFolder&) = delete;
    HiveFolder& operator=(const HiveFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A machine hive holding one string value of `bytes` characters.
std::string paddedHive(size_t bytes)
{
    std::string hive = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Padding]\n\"Filler\"=\"";
    hive.append(bytes, 'p');
    hive += "\"\n\n";
    return hive;
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `lumora register` with its registry in `folder`; true when it
// succeeded.
bool runRegister(const std::filesystem::path& folder)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        if (std::string(*entry).rfind("LUMORA_REGISTRY_DIR=", 0) != 0)
            variables.emplace_back(*entry);
    }
    variables.push_back("LUMORA_REGISTRY_DIR=" + folder.string());
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = LUMORA_PROGRAM;
    std::string command = "register";
    char* arguments[] = {program.data(), command.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The floor: the same bytes written to a new file beside the hive, synced
// and renamed over it, and the folder synced.
bool writeBesideAndRename(const std::filesystem::path& hive, const std::string& bytes)
{
    const std::filesystem::path beside = hive.parent_path() / ".floor.reg";
    const int fd = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put <= 0)
            break;
        done += static_cast<size_t>(put);
    }
    const bool written = done == bytes.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(beside.c_str(), hive.c_str()) != 0)
        return false;
    const int folder = ::open(hive.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        (void)::fsync(folder);
        ::close(folder);
    }
    return true;
}

struct Timing {
    double hiveMiB = 0;
    double registerSeconds = 0;
    double floorSeconds = 0;
};

// The times of each padding, printed at exit.
struct Timings {
    std::map<int64_t, Timing> bySize;

    ~Timings()
    {
        if (bySize.empty())
            return;
        std::printf("\nlumora register into a padded machine hive, once each:\n");
        std::printf("  %8s %9s %12s %10s %12s %10s %s\n", "padding", "hive", "register", "s/MiB", "floor", "s/MiB",
            "ratio register / floor");
        for (const auto& [mib, t] : bySize) {
            std::printf("  %5lld MiB %5.1f MiB %10.3f s %10.4f %10.4f s %10.4f %8.1fx\n", static_cast<long long>(mib),
                t.hiveMiB, t.registerSeconds, t.registerSeconds / t.hiveMiB, t.floorSeconds,
                t.floorSeconds / t.hiveMiB, t.floorSeconds > 0 ? t.registerSeconds / t.floorSeconds : 0.0);
        }
        if (bySize.size() > 1) {
            const Timing& smallest = bySize.begin()->second;
            const Timing& largest = bySize.rbegin()->second;
            const double added = (largest.registerSeconds - smallest.registerSeconds) /
                                 (largest.hiveMiB - smallest.hiveMiB);
            const double floor = (largest.floorSeconds - smallest.floorSeconds) / (largest.hiveMiB - smallest.hiveMiB);
            std::printf("  each MiB of hive adds %.4f s to a registration (floor %.4f s)\n", added, floor);
        }
    }
};

Timings timings;

void BM_RegisterIntoPaddedHive(benchmark::State& state)
{
    const int64_t mib = state.range(0);
    for (auto _ : state) {
        HiveFolder folder;
        const std::filesystem::path hive = folder.path() / "hklm.reg";
        if (folder.path().empty() || !writeFile(hive, paddedHive(static_cast<size_t>(mib) << 20))) {
            state.SkipWithError("cannot write the padded hive");
            return;
        }
        auto start = Clock::now();
        const bool registered = runRegister(folder.path());
        const double registerSeconds = secondsSince(start);
        if (!registered) {
            state.SkipWithError("lumora register failed");
            return;
        }
        const std::string bytes = readFile(hive);
        start = Clock::now();
        if (!writeBesideAndRename(hive, bytes)) {
            state.SkipWithError("the floor's write failed");
            return;
        }
        const double floorSeconds = secondsSince(start);
        state.SetIterationTime(registerSeconds);
        timings.bySize[mib] = Timing{static_cast<double>(bytes.size()) / (1 << 20), registerSeconds, floorSeconds};
    }
}

BENCHMARK(BM_RegisterIntoPaddedHive)->Arg(1)->Arg(8)->Arg(64)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
