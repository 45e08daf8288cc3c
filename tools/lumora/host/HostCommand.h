#pragma once
// One convention for every lumora command. A command is named by one or
// two words ("info", "formula eval"), takes operands as its usage line
// shows them ("FILE [TARGET]", "REPORT DATABASE TABLE...") and options
// ("--limit N", "--basic"). `--help` prints its usage (exit 0); an unknown
// option, a missing operand or one too many prints the usage line (exit 2);
// an argument that starts with '-' is always an option, never an operand,
// until "--" ends the options; a failure is written as "lumora: COMMAND:
// message" (exit 1).
#include <functional>
#include <limits>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

// An option a command takes: a switch ("--basic") or one with a value
// ("--limit" with the value shown as "N"), given as "--limit 5" or
// "--limit=5".
struct CommandOption {
    const char* name;
    const char* valueName = nullptr;
    // May be given more than once ("[--param NAME=VALUE]...").
    bool repeats = false;
    // Must be given: the usage line shows it without brackets, and a run
    // without it is wrong ("missing --script FILE").
    bool required = false;
    // Takes the words after its value as well, up to the next option, a
    // word such as "-5" that starts with '-' and a digit being one of them
    // ("--call METHOD [ARG...]"). Only for an option that repeats.
    bool takesWords = false;
};

// What the user gave a command, once its syntax was checked.
class CommandArguments {
public:
    const std::vector<std::string>& operands() const { return m_operands; }
    const std::string& operand(size_t index) const { return m_operands.at(index); }
    bool has(const char* option) const { return m_options.count(option) != 0; }
    // The option's value; empty when it was not given.
    std::string value(const char* option) const;
    // Every value of an option that repeats, in the order given.
    std::vector<std::string> values(const char* option) const;
    // The values of every option that repeats, each with its option's
    // name, in the order given across those options.
    const std::vector<std::pair<std::string, std::string>>& repeatedInOrder() const { return m_repeatedInOrder; }
    // The words given after the value at `index` of repeatedInOrder(), for
    // an option that takes words; none for another.
    const std::vector<std::string>& wordsAfter(size_t index) const { return m_wordsAfter.at(index); }

    void addOperand(std::string operand) { m_operands.push_back(std::move(operand)); }
    // Replace what was given, for a name the output check resolved.
    void setOperand(size_t index, std::string operand) { m_operands.at(index) = std::move(operand); }
    void setValue(const std::string& option, std::string value) { m_options[option] = std::move(value); }
    // False when the option was given already and does not repeat.
    bool addOption(const std::string& option, std::string value, bool repeats = false);
    // One more word after the value of the option that repeats given last.
    void addWordAfter(std::string word) { m_wordsAfter.back().push_back(std::move(word)); }

private:
    std::vector<std::string> m_operands;
    std::map<std::string, std::string> m_options;
    std::map<std::string, std::vector<std::string>> m_repeated;
    std::vector<std::pair<std::string, std::string>> m_repeatedInOrder;
    std::vector<std::vector<std::string>> m_wordsAfter;
};

// The file a command writes and the files it reads in the same run, for the
// check every writing command gets before it runs (host/OutputFiles.h).
struct CommandOutput {
    static constexpr int NoOperand = std::numeric_limits<int>::min();
    // The operand naming the file written, counted from the end when
    // negative (-1 the last); one of `inputs` when that is the operand
    // itself, which is then saved in place.
    int operand = NoOperand;
    // The option whose value names the file written; when given, it names
    // the output instead of `operand`.
    const char* option = nullptr;
    // The operands and the options naming files the command reads.
    std::vector<int> inputs;
    std::vector<const char*> inputOptions;

    bool writes() const { return operand != NoOperand || option; }
};

// Whether a command reads a report's databases (or one it names) and so
// may have to log on to them.
enum class CommandDatabases {
    None,
    // The host gives it the option --logon, the environment's LUMORA_LOGON
    // and a terminal's password prompt (host/CommandLogon.h): its usage and
    // help say so, and the credentials serve while it runs.
    Connects,
};

struct HostCommand {
    // One word, or a group's word and the command's ("formula eval").
    const char* name;
    // The operands as the usage line shows them: "[X]" optional, "X..." one
    // or more, "[X...]" any number.
    const char* operands;
    std::vector<CommandOption> options;
    // What the command does, in sentences; wrapped when printed. Null where
    // `describe` builds it.
    const char* description;
    // Runs the command and gives its exit code.
    int (*run)(const CommandArguments& arguments);
    // The file it writes, if any: checked before it runs, and an
    // interrupted run leaves it as it was (host/Interruption.h).
    CommandOutput output = {};
    CommandDatabases databases = CommandDatabases::None;
    // Builds a description made from lists elsewhere (the dialogs, the
    // steps) when help asks for it, not at every start.
    const std::string& (*describe)() = nullptr;
};

// The options the command takes: its own, then those the host gives it.
std::vector<CommandOption> CommandOptions(const HostCommand& command);
// Its description, then what the host says of the options it gives it.
std::string CommandDescription(const HostCommand& command);

// The usage line: "lumora NAME OPERANDS [--option VALUE]...".
std::string CommandUsage(const HostCommand& command);
// The usage line, then the description wrapped and indented.
std::string CommandHelp(const HostCommand& command);
// The command's entry in the list of `lumora help`.
std::string CommandListEntry(const HostCommand& command);

// How reading a command's arguments ended.
enum class CommandSyntax { Parsed, HelpAsked, Wrong };

// Reads `words` (the arguments after the command's name) into
// `arguments`; for Wrong, `problem` says what is wrong.
CommandSyntax ParseCommandArguments(const HostCommand& command, std::span<char* const> words,
    CommandArguments& arguments, std::string& problem);

// The command this process runs, for the lines that report its failures;
// none before a command is chosen.
const HostCommand* RunningCommand();
void SetRunningCommand(const HostCommand* command);

// Writes "lumora: COMMAND: " and the formatted text, then a line end, to
// the standard error. Allocates nothing, so that it can report memory
// running out.
void ReportCommandError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes "lumora: COMMAND: PROBLEM" and the command's usage line to the
// standard error, for arguments the syntax alone cannot judge (a number, a
// date, a switch's name); gives the exit code 2.
int ReportUsageError(const std::string& problem);
// Writes through `write` into a new file beside `path`, then gives it the
// name: never over an existing file unless `replace`. False (reported) when
// either fails.
bool WriteBeside(const std::string& path, bool replace, const std::function<bool(const std::string&)>& write);
