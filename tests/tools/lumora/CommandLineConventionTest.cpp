// Every lumora command keeps one convention: `--help` and `help COMMAND`
// print its usage and exit 0; no operands, an unknown option or a name that
// starts with '-' print the usage line and exit 2 and touch no file; after
// "--" such a name is an operand like any other.
#include "tests/support/FileContents.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/ProgramOutput.h"
#include "tools/lumora/CommandLine.h"
#include "tools/lumora/host/HostCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using storagetest::Quoted;

// Runs the built program as a child process and looks at its exit status, its two output streams
// and the files it leaves. The tests take commands, operands and expected usage from
// HostCommands(), so a command added there is covered without a change here.
class CommandLineConventionTest : public ::testing::Test {
protected:
    // Runs lumora in the empty working folder, so that any file a run makes
    // shows there.
    SplitProgramRun lumora(const std::string& arguments)
    {
        SplitProgramRun run;
        // Runs may overlap, so each needs an error file of its own. It lies beside the working
        // folder, not in it, or filesMade would count it.
        const fs::path errors = m_scratch.path() / ("errors" + std::to_string(m_runs++));
        // The shell splits `arguments` into words, so they are passed unquoted and must not hold
        // characters special to it. The redirection belongs to lumora alone, not to the cd before
        // it.
        run.status = RunForOutput("cd " + Quoted(m_work.string()) + " && " +
                                      Quoted((testpaths::programFolder() / "lumora").string()) + " " + arguments +
                                      " 2>" + Quoted(errors.string()),
            run.output);
        run.errors = contentsOf(errors).value_or("");
        return run;
    }

    // The runs of `arguments`, made at the same time, in their order.
    std::vector<SplitProgramRun> lumoraEach(const std::vector<std::string>& arguments)
    {
        std::vector<std::future<SplitProgramRun>> started;
        // Each task captures its own copy of the words, and launch::async makes it start on its
        // own thread instead of waiting for get().
        for (const std::string& words : arguments)
            started.push_back(std::async(std::launch::async, [this, words] { return lumora(words); }));
        std::vector<SplitProgramRun> runs;
        // Collected in starting order, not in order of completion, so that result i belongs to
        // arguments[i].
        for (std::future<SplitProgramRun>& run : started)
            runs.push_back(run.get());
        return runs;
    }

    std::vector<std::string> filesMade() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_work))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // m_work is just a path until this creates the folder, which the cd in lumora() needs.
    void SetUp() override { fs::create_directory(m_work); }

    TemporaryFolder m_scratch;
    // Atomic because the threads of lumoraEach take their numbers from it at the same time.
    std::atomic<unsigned> m_runs{0};
    // Built from m_scratch, so it has to be declared after it: members are initialised in the
    // order of declaration.
    const fs::path m_work = m_scratch.path() / "work";
};

// The operands the usage line requires, each spelled by its own name.
std::vector<std::string> requiredOperands(const HostCommand& command)
{
    std::vector<std::string> operands;
    std::istringstream words(command.operands);
    std::string word;
    while (words >> word) {
        // Reading stops at the first optional operand, which relies on the required ones coming
        // first: "FILE [REPORT]" gives just FILE.
        if (word.front() == '[')
            break;
        // Drops the mark of a repeatable operand: "FILE..." becomes "FILE". Without the dots find
        // gives npos and the whole word is kept.
        operands.push_back(word.substr(0, word.find("...")));
    }
    return operands;
}

// The optional operands the usage line shows ("[REPORT]"), each spelled by its own name.
std::vector<std::string> optionalOperands(const HostCommand& command)
{
    std::vector<std::string> operands;
    std::istringstream words(command.operands);
    std::string word;
    while (words >> word) {
        // For "[REPORT]" the closing bracket is at index 7, so six characters from index 1 give
        // "REPORT". Repeatable operands are left out, as they have no fixed number of places to
        // fill.
        if (word.front() == '[' && word.find("...") == std::string::npos)
            operands.push_back(word.substr(1, word.find(']') - 1));
    }
    return operands;
}

// The options the command requires, each with its value spelled by the
// value's name ("--script FILE").
std::vector<std::string> requiredOptions(const HostCommand& command)
{
    std::vector<std::string> options;
    for (const CommandOption& option : command.options) {
        if (option.required)
            options.push_back(std::string(option.name) + (option.valueName ? " " : "")
                + (option.valueName ? option.valueName : ""));
    }
    return options;
}

// Puts a space before every word, the first included, so the result can follow a command name
// directly. An empty list adds nothing.
std::string joinedWords(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += " " + word;
    return text;
}

TEST_F(CommandLineConventionTest, HelpOfEveryCommandIsItsUsageOnTheStandardOutput)
{
    const SplitProgramRun list = lumora("help");
    EXPECT_EQ(list.status, 0);
    for (const HostCommand* command : HostCommands()) {
        SCOPED_TRACE(command->name);
        EXPECT_NE(list.output.find(CommandListEntry(*command)), std::string::npos);
        // The three spellings have to give identical text, with nothing on the error stream.
        const std::vector<std::string> asked = {std::string(command->name) + " --help",
            std::string(command->name) + " -h", "help " + std::string(command->name)};
        const std::vector<SplitProgramRun> runs = lumoraEach(asked);
        for (size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(runs[i].status, 0) << asked[i];
            EXPECT_EQ(runs[i].output, CommandHelp(*command)) << asked[i];
            EXPECT_EQ(runs[i].errors, "") << asked[i];
        }
    }
    EXPECT_TRUE(filesMade().empty());
}

TEST_F(CommandLineConventionTest, WrongArgumentsPrintTheUsageLineAndTouchNothing)
{
    for (const HostCommand* command : HostCommands()) {
        SCOPED_TRACE(command->name);
        const std::vector<std::string> operands = requiredOperands(*command);
        const std::string usage = "usage: " + CommandUsage(*command) + "\n";
        struct Wrong {
            std::string arguments;
            std::string problem;
        };
        const std::vector<std::string> required = requiredOptions(*command);
        const std::string options = joinedWords(required);
        // Each case is complete apart from one mistake, so the message can name only that one. The
        // bad word comes last in the first case and before the operands in the others; a lone "-"
        // counts as an unknown option too.
        std::vector<Wrong> cases = {
            {joinedWords(operands) + options + " --no-such-option", "unknown option '--no-such-option'"},
            {" -x.lum" + joinedWords(operands) + options, "unknown option '-x.lum'"},
            {" -" + joinedWords(operands) + options, "unknown option '-'"},
        };
        // With required operands, leaving them all out must name the first. Without any, the
        // optional places are filled first, so that "surplus" is one word too many.
        if (!operands.empty())
            cases.push_back({options, "missing " + operands.front()});
        else
            cases.push_back({joinedWords(optionalOperands(*command)) + " surplus" + options,
                "unexpected argument 'surplus'"});
        // The operands are given here, so the missing option is what gets reported, together with
        // its value's name, as in "missing --script FILE".
        if (!required.empty())
            cases.push_back({joinedWords(operands), "missing " + required.front()});
        std::vector<std::string> arguments;
        for (const Wrong& wrong : cases)
            arguments.push_back(std::string(command->name) + wrong.arguments);
        const std::vector<SplitProgramRun> runs = lumoraEach(arguments);
        for (size_t i = 0; i < cases.size(); ++i) {
            const Wrong& wrong = cases[i];
            const SplitProgramRun& run = runs[i];
            EXPECT_EQ(run.status, 2) << wrong.arguments;
            EXPECT_EQ(run.output, "") << wrong.arguments;
            // The whole error stream is compared, so anything beyond the problem and the usage
            // line fails the test.
            EXPECT_EQ(run.errors, "lumora: " + std::string(command->name) + ": " + wrong.problem + "\n" + usage)
                << wrong.arguments;
        }
    }
    EXPECT_TRUE(filesMade().empty());
}

TEST_F(CommandLineConventionTest, AfterTheEndOfOptionsANameStartingWithADashIsAnOperand)
{
    for (const HostCommand* command : HostCommands()) {
        // Commands that require no operand have nothing to put after "--" and are skipped.
        std::vector<std::string> operands = requiredOperands(*command);
        if (operands.empty())
            continue;
        SCOPED_TRACE(command->name);
        // Turns FILE into -FILE, which would be refused as an unknown option without the "--"
        // before it.
        operands.front() = "-" + operands.front();
        // Required options have to stand before "--", since every word after it is an operand: "
        // --script FILE -- -FILE".
        const SplitProgramRun run
            = lumora(command->name + joinedWords(requiredOptions(*command)) + " --" + joinedWords(operands));
        // The operands name no existing files, so a command may well fail; what matters is that it
        // does not fail over its usage.
        EXPECT_NE(run.status, 2) << run.errors;
        EXPECT_EQ(run.errors.find("usage:"), std::string::npos) << run.errors;
    }
    // Only `new` makes the file it is given.
    EXPECT_EQ(filesMade(), std::vector<std::string>{"-FILE"});
}

TEST_F(CommandLineConventionTest, UnknownCommandsAndGroupsSayWhatThereIs)
{
    // The texts are beginnings, not whole outputs, so the lists of commands that follow them can
    // grow without a change here.
    const struct {
        const char* arguments;
        int status;
        const char* output;
        const char* errors;
    } cases[] = {
        {"no-such-command", 2, "", "lumora: unknown command 'no-such-command'; see 'lumora help'\n"},
        {"help no-such-command", 2, "", "lumora: help: no command 'no-such-command'; see 'lumora help'\n"},
        {"formula no-such-step", 2, "", "lumora: formula: unknown command 'no-such-step'\nformula commands:\n"},
        {"formula --help", 0, "formula commands:\n", ""},
        {"help formula", 0, "formula commands:\n", ""},
        {"formula", 2, "", "formula commands:\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments);
        const SplitProgramRun run = lumora(row.arguments);
        EXPECT_EQ(run.status, row.status);
        // Cut to the length of the expected text before comparing; an empty expectation therefore
        // matches whatever was printed.
        EXPECT_EQ(run.output.substr(0, std::string(row.output).size()), row.output);
        EXPECT_EQ(run.errors.substr(0, std::string(row.errors).size()), row.errors);
    }
    const SplitProgramRun group = lumora("help formula");
    for (const HostCommand* command : HostCommands()) {
        // rfind with position 0 tests for a prefix. The space in it limits the match to commands
        // inside the group.
        if (std::string(command->name).rfind("formula ", 0) == 0) {
            EXPECT_NE(group.output.find(CommandListEntry(*command)), std::string::npos) << command->name;
        }
    }
}

TEST_F(CommandLineConventionTest, OptionValuesAreCheckedAsTheyAreRead)
{
    // The working folder holds no r.lum, so these problems have to be found before the file is
    // opened. In the second row the word after --limit is itself an option and is not taken as its
    // value. The date is refused for its month 13, although its form fits.
    const struct {
        const char* command;
        const char* arguments;
        const char* problem;
    } cases[] = {
        {"query", "r.lum --limit", "the option --limit needs a value N"},
        {"query", "r.lum --limit --limit 3", "the option --limit needs a value N"},
        {"query", "r.lum --limit 3 --limit 4", "the option --limit is given twice"},
        {"query", "r.lum --limit x", "the limit 'x' is no count of records"},
        {"formula parse", "1 --basic=1", "the option --basic takes no value"},
        {"formula eval", "1 --print-date 2026-13-01", "'2026-13-01' is no date of the form YYYY-MM-DD"},
        {"fields", "r.lum sortEverything", "unknown switch 'sortEverything'"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.arguments);
        const SplitProgramRun run = lumora(std::string(row.command) + " " + row.arguments);
        EXPECT_EQ(run.status, 2);
        const std::string expected = "lumora: " + std::string(row.command) + ": " + row.problem + "\nusage: lumora ";
        // A prefix test again: the rest of the usage line differs from command to command.
        EXPECT_EQ(run.errors.rfind(expected, 0), 0u) << run.errors;
    }
    // A value given with '=' is the same value.
    EXPECT_EQ(lumora("formula eval CurrentDate --print-date=2026-12-28").output, "date: 2026-12-28\n");
}

} // namespace
