// What every command that writes a file does with what already stands at
// its output's name, as the built program does it: a FIFO, a device, a
// folder or a link to nothing is refused with its kind named and left as it
// was; a link to a file is followed (the file is written, the link stays a
// link), or refused by a command that never replaces a file; an output that
// is a file the command reads, by its own name or another, is refused and
// the file left byte for byte.
#include "platform/mfc/core/CString.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// A writing command: its arguments with {IN} for the file it reads (none
// for a command that reads no file) and {OUT} for the file it writes.
struct WritingCommand {
    const char* arguments;
    const char* input;
    // Never replaces a file: a link to a file at OUT is refused too.
    bool createsOnly;
    // Writes OUT on this fixture when nothing is in the way (the grid's
    // cube is not beside the copy of its report).
    bool writes = true;
};

const WritingCommand writingCommands[] = {
    {"export {IN} {OUT}", "report", false},
    {"export {IN} --format csv {OUT}", "report", false},
    {"export {IN} --format text {OUT}", "report", false},
    {"export {IN} --format xlsx {OUT}", "report", false},
    {"print {IN} --output {OUT}", "report", false},
    {"render {IN} {OUT}", "report", false},
    {"epf {IN} {OUT}", "report", false},
    {"save {IN} {OUT}", "report", false},
    {"olap-grid pivot {IN} --output {OUT}", "olap", false, false},
    {"chart draw {IN} {OUT}", "graph", false},
    {"map draw {IN} {OUT}", "geoset", false},
    {"text layout Total --png {OUT}", nullptr, false},
    {"pack {IN} {OUT}", "folder", false},
    {"import-design {IN} {OUT}", "design", true},
    {"new {OUT}", nullptr, true},
    {"chart new {OUT} '10,40;30,20'", nullptr, true},
    {"chart template 0,0 {OUT}", nullptr, true},
    {"map sample {OUT}", nullptr, true},
};

// What stands at OUT before the command runs.
enum class Standing { Fifo, Device, Folder, LinkToFile, LinkToNothing, TheInput, HardLinkToInput };

struct StandingCase {
    Standing standing;
    const char* name;
    // What the refusal says after "OUT: "; empty where the run may succeed.
    const char* refusal;
};

const StandingCase standingCases[] = {
    {Standing::Fifo, "a FIFO", "not a regular file but a FIFO"},
    {Standing::Device, "a device", "not a regular file but a device"},
    {Standing::Folder, "a folder", "is a folder"},
    {Standing::LinkToFile, "a link to a file", ""},
    {Standing::LinkToNothing, "a link to nothing", "a symbolic link to nothing; nothing was written"},
    {Standing::TheInput, "the input", "the same file as"},
    {Standing::HardLinkToInput, "a hard link to the input", "the same file as"},
};

class OutputFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(file("report").string())), 0u);
        fs::copy_file(LUMORA_BUILT_OLAP_SAMPLE, file("olap"));
        ASSERT_EQ(run("chart new " + Quoted(file("graph").string()) + " '10,40;30,20'", file("errors")).status, 0);
        ASSERT_EQ(run("map sample " + Quoted(file("geoset").string()), file("errors")).status, 0);
        writeFile(file("design"), "VERSION 5.00\n");
        fs::create_directory(file("folder"));
        writeFile(file("folder") / "stream", "packed");
    }

    fs::path file(const std::string& name) const { return m_folder.path() / name; }

    // The built program, stopped should it wait for ever (a FIFO opened
    // for writing waits for a reader), its errors into the file `errors`.
    static SplitProgramRun run(const std::string& arguments, const fs::path& errors)
    {
        SplitProgramRun result;
        result.status = RunForOutput("timeout 60 " + Quoted((testpaths::programFolder() / "lumora").string()) + " "
                + arguments + " 2>" + Quoted(errors.string()),
            result.output);
        result.errors = contentsOf(errors).value_or("");
        fs::remove(errors);
        return result;
    }

    // Puts `standing` at a new name in its own folder; its path, or empty
    // when it cannot be made here.
    fs::path place(Standing standing, const fs::path& input, size_t number)
    {
        const fs::path folder = m_folder.path() / ("case-" + std::to_string(number));
        fs::create_directory(folder);
        const fs::path out = folder / "out.file";
        switch (standing) {
        case Standing::Fifo:
            return ::mkfifo(out.c_str(), 0600) == 0 ? out : fs::path();
        case Standing::Device:
            // The null device's numbers, made here: a write that reached it
            // would touch nothing of the machine's.
            return ::mknod(out.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? out : fs::path();
        case Standing::Folder:
            fs::create_directory(out);
            return out;
        case Standing::LinkToFile:
            writeFile(folder / "target", "old target");
            fs::create_symlink("target", out);
            return out;
        case Standing::LinkToNothing:
            fs::create_symlink("missing", out);
            return out;
        case Standing::TheInput:
            return input;
        case Standing::HardLinkToInput:
            fs::create_hard_link(input, out);
            return out;
        }
        return {};
    }

    TemporaryFolder m_folder;
};

std::string expand(std::string text, const fs::path& input, const fs::path& out)
{
    for (const auto& [placeholder, value] : {std::pair{"{IN}", input}, std::pair{"{OUT}", out}}) {
        for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
            text.replace(at, std::string_view(placeholder).size(), Quoted(value.string()));
    }
    return text;
}

// A command run over what stands at its output: what it gave, and for a run
// given its input as its output, the input's bytes before it ran.
struct StandingRun {
    const WritingCommand* command;
    const StandingCase* standing;
    fs::path input;
    std::string before;
    fs::path out;
    std::string arguments;
    SplitProgramRun result;
};

TEST_F(OutputFilesTest, EveryWritingCommandKeepsWhatIsNoFileOfItsOwn)
{
    const auto givenTheInput = [](Standing standing) {
        return standing == Standing::TheInput || standing == Standing::HardLinkToInput;
    };
    std::vector<StandingRun> runs;
    size_t number = 0;
    for (const WritingCommand& command : writingCommands) {
        for (const StandingCase& standing : standingCases) {
            if (givenTheInput(standing.standing) && (!command.input || std::string(command.input) == "folder"))
                continue;
            const fs::path input = command.input ? file(command.input) : fs::path();
            const fs::path out = place(standing.standing, input, ++number);
            if (!out.empty())
                runs.push_back({&command, &standing, input, {}, out, expand(command.arguments, input, out), {}});
        }
    }
    // Each run has an output of its own and only reads the inputs, so that
    // they run side by side; those given an input as their output run one
    // at a time after them, so that a changed input is laid to the run that
    // changed it.
    const auto runOne = [&](size_t i) { runs[i].result = run(runs[i].arguments, file("errors-" + std::to_string(i))); };
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned worker = 0; worker < std::clamp(std::thread::hardware_concurrency(), 1u, 4u); ++worker)
        workers.emplace_back([&] {
            for (size_t i = next++; i < runs.size(); i = next++)
                if (!givenTheInput(runs[i].standing->standing))
                    runOne(i);
        });
    for (std::thread& worker : workers)
        worker.join();
    for (size_t i = 0; i < runs.size(); ++i) {
        StandingRun& planned = runs[i];
        if (!givenTheInput(planned.standing->standing))
            continue;
        planned.before = contentsOf(planned.input).value_or("");
        runOne(i);
        const std::string context = planned.arguments + " over " + planned.standing->name + ": "
            + planned.result.errors;
        EXPECT_EQ(contentsOf(planned.input).value_or(""), planned.before) << context;
        EXPECT_EQ(contentsOf(planned.out).value_or(""), planned.before) << context;
    }
    for (const StandingRun& planned : runs) {
        const Standing standing = planned.standing->standing;
        const fs::path& out = planned.out;
        const SplitProgramRun& result = planned.result;
        const std::string context = planned.arguments + " over " + planned.standing->name + ": " + result.errors;
        struct stat after = {};
        ASSERT_EQ(::lstat(out.c_str(), &after), 0) << context;
        switch (standing) {
        case Standing::Fifo:
            EXPECT_TRUE(S_ISFIFO(after.st_mode)) << context;
            break;
        case Standing::Device:
            EXPECT_TRUE(S_ISCHR(after.st_mode)) << context;
            break;
        case Standing::Folder:
            EXPECT_TRUE(S_ISDIR(after.st_mode)) << context;
            break;
        case Standing::LinkToFile:
        case Standing::LinkToNothing:
            EXPECT_TRUE(S_ISLNK(after.st_mode)) << context;
            break;
        case Standing::TheInput:
        case Standing::HardLinkToInput:
            // Checked as each ran, above.
            break;
        }
        if (standing == Standing::LinkToNothing) {
            EXPECT_FALSE(fs::exists(out.parent_path() / "missing")) << context;
        }
        if (standing == Standing::LinkToFile) {
            const std::string target = contentsOf(out.parent_path() / "target").value_or("");
            if (planned.command->createsOnly) {
                EXPECT_EQ(result.status, 1) << context;
                EXPECT_EQ(target, "old target") << context;
            } else if (planned.command->writes) {
                EXPECT_EQ(result.status, 0) << context;
                EXPECT_NE(target, "old target") << context;
                EXPECT_FALSE(target.empty()) << context;
            }
            continue;
        }
        EXPECT_EQ(result.status, 1) << context;
        EXPECT_NE(result.errors.find(out.string() + ": " + planned.standing->refusal), std::string::npos) << context;
    }
}

// The database a report reads is an input of every command that runs it,
// though no argument names it: written over, the user's data would go.
TEST_F(OutputFilesTest, NoCommandWritesOverTheDatabaseItsReportReads)
{
    const fs::path database = file("own.sqlite");
    fs::copy_file(LUMORA_SAMPLE_DATABASE, database);
    SetSampleDatabasePath(database.string().c_str());
    const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
    ASSERT_NE(sample, nullptr);
    const fs::path report = file("own-data.rpt");
    const uint32_t written = WriteSampleReport(*sample, CString::FromUtf8(report.string()));
    SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
    ASSERT_EQ(written, 0u);
    const std::string before = contentsOf(database).value_or("");
    ASSERT_FALSE(before.empty());
    fs::create_symlink(database, file("database-link"));
    for (const char* command : {"export {IN} {OUT}", "export {IN} --format csv {OUT}", "print {IN} --output {OUT}",
             "render {IN} {OUT}", "epf {IN} {OUT}"}) {
        for (const fs::path& out : {database, file("database-link")}) {
            const std::string arguments = expand(command, report, out);
            const SplitProgramRun result = run(arguments, file("errors"));
            EXPECT_EQ(result.status, 1) << arguments << ": " << result.errors;
            EXPECT_NE(result.errors.find("the database the report reads"), std::string::npos)
                << arguments << ": " << result.errors;
            EXPECT_EQ(contentsOf(database).value_or(""), before) << arguments;
        }
    }
}

} // namespace
