/*
 * Turns a command's declaration into its usage and help text and checks the words typed against
 * that same declaration. The operands string and the option list drive both sides, so the parser
 * accepts what the usage line shows. CommandOptions and CommandDescription add the logon parts for
 * a command that connects. The command given to SetRunningCommand puts its name and usage into the
 * errors reported later, and WriteBeside gives a finished file its name in one step.
 */
#include "tools/lumora/host/HostCommand.h"

#include "platform/base/ProcessCancel.h"
#include "tools/lumora/host/CommandLogon.h"
#include "tools/lumora/host/TerminalText.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr size_t ListIndent = 18;
constexpr size_t HelpIndent = 2;
constexpr size_t HelpWidth = 78;

// Borrowed, not owned: the command must outlive the reports that read its name through this
// pointer. While it is null, errors carry only "lumora: ".
const HostCommand* runningCommand = nullptr;

// How many operands the usage text allows.
struct OperandCounts {
    size_t least = 0;
    size_t most = 0;
    std::vector<std::string> required;
};

// The next word of `text` from `at` on, as a stream reads one: the blanks
// before it skipped; false at the end. Not a string stream: its first use
// sets up the standard library's locales, which no other part of a command
// that reads a report needs.
bool nextWord(std::string_view text, size_t& at, std::string& word)
{
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const size_t start = text.find_first_not_of(blanks, at);
    if (start == std::string_view::npos)
        return false;
    // The last word has no blank after it, so the search gives npos; the minimum turns that into
    // the text's length, from which the next call finds the end.
    const size_t end = std::min(text.find_first_of(blanks, start), text.size());
    word.assign(text.substr(start, end - start));
    at = end;
    return true;
}

// "FILE [TARGET]" gives least 1 and most 2; "REPORT DATABASE TABLE..." gives least 3, no upper
// limit, and "TABLE" as the third required name.
OperandCounts countOperands(const char* operands)
{
    OperandCounts counts;
    const std::string_view text(operands);
    size_t at = 0;
    std::string word;
    while (nextWord(text, at, word)) {
        const bool optional = word.front() == '[';
        const bool repeated = word.size() > 3 && word.find("...") != std::string::npos;
        if (!optional) {
            ++counts.least;
            counts.required.push_back(repeated ? word.substr(0, word.find("...")) : word);
        }
        counts.most = repeated ? std::numeric_limits<size_t>::max() : counts.most + 1;
        // Stops at a repeated operand: one more step would wrap the largest size_t round to 0.
        if (counts.most == std::numeric_limits<size_t>::max())
            break;
    }
    return counts;
}

const CommandOption* findOption(const std::vector<CommandOption>& options, const std::string& name)
{
    for (const CommandOption& option : options) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// Appends `text` wrapped at the help width, each line indented by
// `indent` spaces.
void appendWrapped(std::string& out, const std::string& text, size_t indent)
{
    size_t at = 0;
    std::string word;
    size_t column = 0;
    while (nextWord(text, at, word)) {
        // `column` counts the indent, and the 1 is the blank before the word: at column 70 a word
        // of 7 letters still fits in 78, one of 8 starts a new line. A word too long for a line
        // stands alone on one, unbroken.
        if (column != 0 && column + 1 + word.size() > HelpWidth) {
            out += '\n';
            column = 0;
        }
        if (column == 0) {
            out.append(indent, ' ');
            column = indent;
        } else {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    out += '\n';
}

// An empty word is no option, so "" can be an operand or a value.
bool isOptionWord(const char* word)
{
    return word[0] == '-';
}

// A word after an option's value that the option takes: no option, or a
// negative number.
bool isWordAfterValue(const char* word)
{
    return !isOptionWord(word) || (word[1] >= '0' && word[1] <= '9');
}

} // namespace

std::string CommandArguments::value(const char* option) const
{
    const auto found = m_options.find(option);
    return found == m_options.end() ? std::string() : found->second;
}

std::vector<std::string> CommandArguments::values(const char* option) const
{
    const auto found = m_repeated.find(option);
    return found == m_repeated.end() ? std::vector<std::string>() : found->second;
}

bool CommandArguments::addOption(const std::string& option, std::string value, bool repeats)
{
    // A repeated option is also put in m_options, where the last value wins, so that has() and
    // value() work for it. The empty list added to m_wordsAfter keeps its indexes in step with
    // m_repeatedInOrder and is the one addWordAfter() fills.
    if (repeats) {
        m_repeated[option].push_back(value);
        m_repeatedInOrder.emplace_back(option, value);
        m_wordsAfter.emplace_back();
        m_options[option] = std::move(value);
        return true;
    }
    // emplace leaves a value already there untouched and says so, which is how the parser learns
    // that an option was given twice.
    return m_options.emplace(option, std::move(value)).second;
}

std::vector<CommandOption> CommandOptions(const HostCommand& command)
{
    // The usage line and the parser both take their options from here, so the host's option is
    // shown and accepted together.
    std::vector<CommandOption> options = command.options;
    if (command.databases == CommandDatabases::Connects)
        options.push_back(LogonOption);
    return options;
}

std::string CommandDescription(const HostCommand& command)
{
    std::string description = command.describe ? command.describe() : command.description;
    if (command.databases == CommandDatabases::Connects)
        description += LUMORA_LOGON_HELP;
    return description;
}

std::string CommandUsage(const HostCommand& command)
{
    std::string usage = std::string("lumora ") + command.name;
    // Tests the first character: a command without operands declares "", not null.
    if (*command.operands)
        usage += std::string(" ") + command.operands;
    for (const CommandOption& option : CommandOptions(command)) {
        usage += std::string(option.required ? " " : " [") + option.name;
        if (option.valueName)
            usage += std::string(" ") + option.valueName;
        if (!option.required)
            usage += ']';
        if (option.repeats)
            usage += "...";
    }
    return usage;
}

std::string CommandHelp(const HostCommand& command)
{
    std::string help = "usage: " + CommandUsage(command) + "\n\n";
    appendWrapped(help, CommandDescription(command), HelpIndent);
    return help;
}

std::string CommandListEntry(const HostCommand& command)
{
    const std::string usage = CommandUsage(command).substr(std::strlen("lumora "));
    std::string entry = "  " + usage;
    // A usage of "info FILE" makes an entry of 11 characters, padded by 7 to column 18. The 1
    // keeps at least two blanks before the description; a longer entry gets a line of its own with
    // the description below.
    if (entry.size() + 1 < ListIndent) {
        entry.append(ListIndent - entry.size(), ' ');
        std::string wrapped;
        appendWrapped(wrapped, CommandDescription(command), ListIndent);
        // The wrapped text begins with ListIndent blanks, whose place the padded entry takes.
        return entry + wrapped.substr(ListIndent);
    }
    entry += '\n';
    appendWrapped(entry, CommandDescription(command), ListIndent);
    return entry;
}

CommandSyntax ParseCommandArguments(const HostCommand& command, std::span<char* const> words,
    CommandArguments& arguments, std::string& problem)
{
    // Operands are only collected in the loop and counted after it, since options may stand
    // between them. When the result is not Parsed, `arguments` may be partly filled.
    const std::vector<CommandOption> options = CommandOptions(command);
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string word = words[i];
        // A lone "-" counts as an option word here, so it is an operand only after "--".
        if (optionsEnded || !isOptionWord(words[i])) {
            arguments.addOperand(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        // Ends the parse at once, so help is given even when operands are missing; a mistake in an
        // earlier word is still reported first.
        if (word == "--help" || word == "-h")
            return CommandSyntax::HelpAsked;
        // Splits at the first '=', so "--param=A=B" gives the name "--param" and the value "A=B".
        // Without '=' the name is the whole word.
        const size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const CommandOption* option = findOption(options, name);
        if (!option) {
            problem = "unknown option '" + TerminalSafe(name) + "'";
            return CommandSyntax::Wrong;
        }
        std::string value;
        if (!option->valueName && equals != std::string::npos) {
            problem = "the option " + name + " takes no value";
            return CommandSyntax::Wrong;
        }
        // This form takes whatever follows the '=': "--limit=" gives an empty value and
        // "--limit=-5" a negative number, which "--limit -5" cannot.
        if (option->valueName && equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (option->valueName) {
            // "-" alone is a value (the standard input); another word that
            // starts with '-' is the next option, not this one's value.
            if (i + 1 == words.size() || (isOptionWord(words[i + 1]) && std::strcmp(words[i + 1], "-") != 0)) {
                problem = "the option " + name + " needs a value " + option->valueName;
                return CommandSyntax::Wrong;
            }
            value = words[++i];
        }
        if (!arguments.addOption(name, std::move(value), option->repeats)) {
            problem = "the option " + name + " is given twice";
            return CommandSyntax::Wrong;
        }
        // "--call METHOD 1 -5 --basic" takes "1" and "-5" and stops at "--basic"; operands must
        // therefore stand before such an option or after a "--". The test of `repeats` matters
        // because only a repeating option has a list for addWordAfter() to extend.
        while (option->takesWords && option->repeats && i + 1 < words.size() && isWordAfterValue(words[i + 1]))
            arguments.addWordAfter(words[++i]);
    }
    const OperandCounts counts = countOperands(command.operands);
    const size_t given = arguments.operands().size();
    if (given < counts.least) {
        // `given` is the index of the first operand missing: for "REPORT DATABASE TABLE..." with
        // one word given, it names DATABASE.
        problem = "missing " + counts.required[given];
        return CommandSyntax::Wrong;
    }
    if (given > counts.most) {
        problem = "unexpected argument '" + TerminalSafe(arguments.operand(counts.most)) + "'";
        return CommandSyntax::Wrong;
    }
    // Uses the list with the host's options added, and comes last, so a wrong number of operands
    // is reported before a missing option.
    for (const CommandOption& option : options) {
        if (option.required && !arguments.has(option.name)) {
            problem = std::string("missing ") + option.name + (option.valueName ? " " : "")
                + (option.valueName ? option.valueName : "");
            return CommandSyntax::Wrong;
        }
    }
    return CommandSyntax::Parsed;
}

const HostCommand* RunningCommand()
{
    return runningCommand;
}

void SetRunningCommand(const HostCommand* command)
{
    runningCommand = command;
}

void ReportCommandError(const char* format, ...)
{
    if (runningCommand)
        std::fprintf(stderr, "lumora: %s: ", runningCommand->name);
    else
        std::fputs("lumora: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
}

int ReportUsageError(const std::string& problem)
{
    // Goes through "%s" because the problem may quote the user's words, in which a '%' would be
    // read as a conversion.
    ReportCommandError("%s", problem.c_str());
    if (runningCommand)
        std::fprintf(stderr, "usage: %s\n", CommandUsage(*runningCommand).c_str());
    return 2;
}

// Writes through `write` into a new file beside `path`, then gives it the
// name: never over an existing file unless `replace`.
bool WriteBeside(const std::string& path, bool replace, const std::function<bool(const std::string&)>& write)
{
    // Lies in the folder of `path`, since neither rename nor link crosses file systems; the
    // process id keeps two runs writing the same file apart.
    const std::string partial = path + ".partial-" + std::to_string(getpid());
    // An interrupted command names nothing.
    if (!write(partial) || ProcessCancelRequested()) {
        std::remove(partial.c_str());
        ReportCommandError("cannot write %s", TerminalSafe(path).c_str());
        return false;
    }
    // rename replaces an existing file in one step. link fails when the name exists, so no other
    // process can create the file between a check and the naming.
    const bool named = replace ? std::rename(partial.c_str(), path.c_str()) == 0
                               : link(partial.c_str(), path.c_str()) == 0;
    // After link this drops the second name and the file stays under `path`; after a successful
    // rename nothing is left to remove.
    std::remove(partial.c_str());
    if (!named)
        ReportCommandError("cannot write %s: %s", TerminalSafe(path).c_str(), std::strerror(errno));
    return named;
}
