// `lumora register`, `lumora unregister` and `lumora classes`, as the built
// program runs them against a registry of the test's own.
#include "platform/base/Utf.h"
#include "tests/support/MissingTool.h"
#include "tests/support/RegistryReading.h"
#include "tests/support/ScratchRegistry.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The ProgID column of `lumora classes`.
std::vector<std::string> progIds(const std::string& output)
{
    std::vector<std::string> ids;
    std::istringstream lines(output);
    std::string clsid;
    std::string progId;
    std::string server;
    while (lines >> clsid >> progId >> server)
        ids.push_back(progId);
    return ids;
}

// The creatable objects' ProgIDs, in class id order.
const std::vector<std::string> AllProgIds = {
    "LumoraDesignRunTime.Report.10",
    "LumoraDesignRunTime.Application.10",
    "LumoraDesignRunTime.ParameterValue.10",
    "LumoraDesignRunTime.ParameterValueInfo.10",
    "LumoraDesignRunTime.ParameterValues.10",
    "LumoraDesignRunTime.ParameterValueInfos.10",
};

TEST(RegistrationCommands, RegisterListAndUnregister)
{
    ScratchRegistry registry;
    ProgramRun run = RunLumora("classes");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "no creatable objects of the engine module are registered\n");

    run = RunLumora("register");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "registered the engine module's objects and type library\n");

    run = RunLumora("classes");
    EXPECT_EQ(run.status, 0);
    // In class id order.
    EXPECT_EQ(progIds(run.output), AllProgIds) << run.output;
    EXPECT_NE(run.output.find("{345C2FC6-3064-4299-9795-9C4ACA4A97C1}  LumoraDesignRunTime.Application.10  "),
        std::string::npos);

    run = RunLumora("unregister");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "removed the engine module's registration\n");
    EXPECT_EQ(RunLumora("classes").output, "no creatable objects of the engine module are registered\n");
}

TEST(RegistrationCommands, ConcurrentRegistrationsLeaveEveryClassRegistered)
{
    ScratchRegistry registry;
    const std::string command = "'" + (testpaths::programFolder() / "lumora").string() + "' register >/dev/null 2>&1";
    std::vector<FILE*> runs;
    for (int run = 0; run < 8; ++run) {
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        runs.push_back(pipe);
    }
    for (FILE* pipe : runs) {
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const ProgramRun classes = RunLumora("classes");
    EXPECT_EQ(progIds(classes.output), AllProgIds) << classes.output;
}

// The keys of a registration: each object's class and ProgIDs, the type
// library and its event interface.
std::vector<std::u16string> registrationKeys()
{
    const std::pair<const char16_t*, const char16_t*> objects[] = {
        {u"Report", u"{2CBAC91F-12BC-4788-B9B1-372ADBD2C42F}"},
        {u"Application", u"{345C2FC6-3064-4299-9795-9C4ACA4A97C1}"},
        {u"ParameterValue", u"{56457D62-58C5-45B1-BBEF-049857B3C17F}"},
        {u"ParameterValues", u"{B7539C93-F935-41C2-9802-A4C4538BD4DE}"},
        {u"ParameterValueInfo", u"{837AFA08-C064-491E-89ED-540E3C46C7B1}"},
        {u"ParameterValueInfos", u"{F0AFE85F-10B2-431F-9F84-29D514A4A0C7}"},
    };
    std::vector<std::u16string> keys;
    for (const auto& [name, clsid] : objects) {
        const std::u16string classKey = u"CLSID\\" + std::u16string(clsid);
        const std::u16string progId = u"LumoraDesignRunTime." + std::u16string(name);
        for (const std::u16string& key : {classKey + u"\\InprocServer32", classKey + u"\\ProgID",
                 classKey + u"\\TypeLib", progId + u"\\CLSID", progId + u"\\CurVer", progId + u".10\\CLSID"})
            keys.push_back(key);
    }
    keys.push_back(u"TypeLib\\{503842AD-32DC-4323-9826-A69C8B081244}\\a.0");
    keys.push_back(u"Interface\\{5A1C0E02-7F3B-4C2D-9A61-2E8B4D07C93F}\\TypeLib");
    return keys;
}

// "registered", "unregistered", or the keys of a registration the machine
// hive lacks while it holds others.
std::string registrationState()
{
    std::vector<std::string> missing;
    const std::vector<std::u16string> keys = registrationKeys();
    for (const std::u16string& key : keys)
        if (!registrytest::exists(HKEY_CLASSES_ROOT, key))
            missing.push_back(ToUtf8(key));
    if (missing.empty())
        return "registered";
    if (missing.size() == keys.size())
        return "unregistered";
    std::string partial = "partly registered, without";
    for (const std::string& key : missing)
        partial += " " + key;
    return partial;
}

// `command` run `times` times in a row; how often it failed.
int failuresOf(const std::string& command, int times)
{
    const std::string line = "'" + (testpaths::programFolder() / "lumora").string() + "' " + command + " >/dev/null 2>&1";
    int failures = 0;
    for (int run = 0; run < times; ++run) {
        const int status = std::system(line.c_str());
        failures += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failures;
}

// Each process reads the hive as its registration goes along: one that
// decided on what it read before another process saved its change left a
// mixture of both.
TEST(RegistrationCommands, RegistrationsBesideUnregistrationsLeaveOneOfTheTwoWholeStates)
{
    ScratchRegistry registry;
    ASSERT_EQ(RunLumora("register").status, 0);
    ASSERT_EQ(registrationState(), "registered");
    constexpr int Rounds = 6;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::future<int> registering = std::async(std::launch::async, [] { return failuresOf("register", 3); });
        std::future<int> unregistering = std::async(std::launch::async, [] { return failuresOf("unregister", 3); });
        EXPECT_EQ(registering.get(), 0);
        EXPECT_EQ(unregistering.get(), 0);
        const std::string state = registrationState();
        EXPECT_TRUE(state == "registered" || state == "unregistered") << state;
        if (state != "registered" && state != "unregistered")
            break;
    }
}

// A registration is whole only with the event source, which the module's
// start writes first but may fail to. The tracer fails the hive's rewrites
// (the rename that puts the new file in place) from the `from`th on.
TEST(RegistrationCommands, ARegistrationIsReportedDoneOnlyWithItsEventSourceWritten)
{
    if (std::system("strace -f -o /dev/null -e inject=getppid:error=EACCES:when=1 true >/dev/null 2>&1") != 0) {
        SKIP_OR_FAIL_FOR_MISSING_TOOL("strace") << " (it cannot fail calls here)";
    }
    const std::u16string eventSource = u"System\\CurrentControlSet\\Services\\EventLog\\Application\\Lumora_RDC";
    const struct {
        const char* what;
        const char* failing;
        int status;
        const char* state;
    } cases[] = {
        {"the start's write of the event source fails", "when=1", 0, "registered"},
        {"every write fails", "when=1+", 1, "unregistered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchRegistry registry;
        const std::string line = "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null -e trace=rename -e inject=rename:error=EACCES:" +
            std::string(c.failing) + " '" + (testpaths::programFolder() / "lumora").string() + "' register 2>&1";
        ProgramRun run{-1, {}};
        if (FILE* pipe = popen(line.c_str(), "r")) {
            char buffer[4096];
            for (size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                run.output.append(buffer, got);
            const int status = pclose(pipe);
            run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_EQ(registrationState(), c.state);
        EXPECT_EQ(registrytest::exists(HKEY_LOCAL_MACHINE, eventSource), run.status == 0) << run.output;
        if (run.status != 0) {
            EXPECT_NE(run.output.find("lumora: register: DllRegisterServer failed: "), std::string::npos) << run.output;
        }
    }
}

TEST(RegistrationCommands, AHiveThatCannotBeWrittenFailsTheRegistrationAndSaysWhy)
{
    ScratchRegistry registry;
    const std::filesystem::path hive = registry.path() / "hklm.reg";
    const std::filesystem::path lock = registry.path() / ".hklm.reg.lock";
    struct Case {
        const char* what;
        std::filesystem::path at;
        bool fifo;
        std::string problem;
    };
    // A folder or a FIFO where the machine hive or its lock should be: the
    // FIFO is not waited on.
    const Case cases[] = {
        {"a folder as the hive", hive, false, " cannot be read: it is not a regular file"},
        {"a FIFO as the hive", hive, true, " cannot be read: it is not a regular file"},
        {"a folder as its lock", lock, false, " cannot be locked: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock file an earlier case's registration made goes first.
        std::filesystem::remove(c.at);
        ASSERT_TRUE(c.fifo ? ::mkfifo(c.at.c_str(), 0600) == 0 : std::filesystem::create_directory(c.at));
        const ProgramRun run = RunLumora("register");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find("lumora: register: DllRegisterServer failed: cannot register the class Report: the registry hive " +
                                  hive.string() + c.problem +
                                  " (0x8002801C: the registry cannot be read or written); nothing was changed\n"),
            std::string::npos)
            << run.output;
        std::filesystem::remove(c.at);
        EXPECT_EQ(RunLumora("classes").output, "no creatable objects of the engine module are registered\n");
    }
}

// A machine hive that is there but cannot be read is not an empty one: a
// removal that found nothing in it would report success with the classes
// still registered.
TEST(RegistrationCommands, AHiveThatCannotBeReadFailsEveryCommandAndNamesIt)
{
    ScratchRegistry registry;
    ASSERT_EQ(RunLumora("register").status, 0);
    const std::filesystem::path hive = registry.path() / "hklm.reg";
    const std::filesystem::path saved = registry.path() / "hklm.saved";
    std::filesystem::rename(hive, saved);
    struct Case {
        const char* what;
        bool (*make)(const std::filesystem::path&);
        const char* problem;
    };
    const Case cases[] = {
        {"a file that is no hive",
            [](const std::filesystem::path& path) {
                std::ofstream(path) << "[settings]\nname=value\n";
                return true;
            },
            " is not a registry file"},
        {"a FIFO", [](const std::filesystem::path& path) { return ::mkfifo(path.c_str(), 0600) == 0; },
            " cannot be read: it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make(hive));
        for (const char* command : {"unregister", "register", "classes"}) {
            SCOPED_TRACE(command);
            const ProgramRun run = RunLumora(command);
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_NE(run.output.find(hive.string()), std::string::npos) << run.output;
            if (std::string(command) == "classes") {
                EXPECT_NE(run.output.find("the registry hive " + hive.string() + c.problem), std::string::npos)
                    << run.output;
            }
        }
        if (std::filesystem::is_regular_file(hive)) {
            std::ifstream in(hive);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[settings]\nname=value\n");
        }
        std::filesystem::remove(hive);
    }
    std::filesystem::rename(saved, hive);
    EXPECT_EQ(progIds(RunLumora("classes").output), AllProgIds) << "the registration is whole";
}

// How often each hive file in `folder` was rewritten while `command` ran:
// every rewrite makes a file of a new name beside the hive (".hklm.reg.XXXXXX"),
// which the kernel reports once each (unlike renames onto one name, which
// it may report as one).
std::map<std::string, int> hiveRewritesDuring(const std::filesystem::path& folder, const std::string& command)
{
    std::map<std::string, int> rewrites;
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) {
        ADD_FAILURE() << "cannot watch " << folder;
        return rewrites;
    }
    const ProgramRun run = RunLumora(command);
    EXPECT_EQ(run.status, 0) << run.output;
    alignas(inotify_event) char buffer[16384];
    ssize_t got = 0;
    while ((got = ::read(watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            const std::string name = event->len ? event->name : "";
            for (const char* hive : {"hklm.reg", "hkcu.reg"}) {
                const std::string beside = std::string(".") + hive + ".";
                if (name.rfind(beside, 0) == 0 && name != beside + "lock")
                    ++rewrites[hive];
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return rewrites;
}

// Every rewrite copies the whole hive, so a registration makes one: its
// keys in one commit, and nothing rewritten for a value that is already
// what the module's start sets it to.
TEST(RegistrationCommands, ARegistrationRewritesTheMachineHiveOnce)
{
    ScratchRegistry registry;
    ASSERT_EQ(RunLumora("register").status, 0);
    for (const char* command : {"register", "unregister", "register"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(hiveRewritesDuring(registry.path(), command), (std::map<std::string, int>{{"hklm.reg", 1}}));
    }
    EXPECT_EQ(progIds(RunLumora("classes").output), AllProgIds);
}

TEST(RegistrationCommands, TakeNoArguments)
{
    ScratchRegistry registry;
    for (const char* command : {"register now", "unregister all", "classes x"}) {
        const ProgramRun run = RunLumora(command);
        EXPECT_EQ(run.status, 2) << command;
        EXPECT_NE(run.output.find("usage: lumora"), std::string::npos) << run.output;
    }
    EXPECT_EQ(RunLumora("classes").output, "no creatable objects of the engine module are registered\n");
}

} // namespace
