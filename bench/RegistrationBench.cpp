// What `lumora register` costs as the machine hive grows: a hive padded
// with one value of 1, 8 and 32 MiB registered into (the program run as a
// user runs it, module loading included), against the floor of writing the
// hive that registration makes with a plain write, fsync and rename. The
// sides run in turn (SideBySide.h), each on a new copy of the padded hive in
// a folder of its own, and a round whose two sides leave different hives
// ends the run; the table gives the time per MiB of hive.
//
// The hives are in private folders (under LUMORA_BENCH_DIR when set), so a
// run never touches the machine's own registry.
//
// registration_bench [ROUNDS]: 9 rounds by default; at most 3 for the 32 MiB
// hive, whose registration takes a second. (The registry reads no hive of
// more than 64 MiB.)
#include "SideBySide.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

// A private folder for a hive, removed with everything in it.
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
    std::filesystem::path hive() const { return m_path / "hklm.reg"; }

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

// The floor: `bytes` written to a new file beside the hive, synced and
// renamed over it, and the folder synced.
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

// The hive a side left, read once it is timed; empty when the side failed.
std::string leftHive(bool done, const HiveFolder& folder)
{
    return done ? readFile(folder.hive()) : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    sidebyside::Comparison comparison("lumora register into a padded machine hive", "register",
        "write, fsync, rename");
    for (const size_t mib : {1, 8, 32}) {
        const std::string padded = paddedHive(mib << 20);
        // The hive registration makes, for the floor to write.
        std::string registered;
        {
            HiveFolder folder;
            if (folder.path().empty() || !writeFile(folder.hive(), padded) || !runRegister(folder.path())) {
                std::fprintf(stderr, "registration_bench: lumora register failed into a %zu MiB hive\n", mib);
                return 1;
            }
            registered = readFile(folder.hive());
        }
        const std::string name = std::to_string(mib) + " MiB of padding";
        const double hiveMiB = static_cast<double>(registered.size()) / (1 << 20);
        comparison.run({name, mib >= 32 ? std::min(rounds, 3) : rounds, hiveMiB},
            [&](sidebyside::Stopwatch& watch) {
                HiveFolder folder;
                const bool ready = !folder.path().empty() && writeFile(folder.hive(), padded);
                watch.restart();
                const bool done = ready && runRegister(folder.path());
                watch.stop();
                return leftHive(done, folder);
            },
            [&](sidebyside::Stopwatch& watch) {
                HiveFolder folder;
                const bool ready = !folder.path().empty() && writeFile(folder.hive(), padded);
                watch.restart();
                const bool done = ready && writeBesideAndRename(folder.hive(), registered);
                watch.stop();
                return leftHive(done, folder);
            });
    }
    comparison.print();
    return 0;
}
