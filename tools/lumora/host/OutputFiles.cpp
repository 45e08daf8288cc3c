/*
 * Checks, before a command runs, that the file it will write is not one it reads, and remembers
 * that file for the run. CheckCommandOutput finds the output and inputs from the command's
 * declaration, has OutputFileProblem judge them and puts a resolved link's target into the
 * arguments. CheckOutputIsNoDatabaseOf uses the remembered name once a report is open, so
 * CheckCommandOutput must have run first.
 */
#include "tools/lumora/host/OutputFiles.h"

#include "platform/base/RegularFiles.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/StorageCommands.h"
#include "tools/lumora/host/TerminalText.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace {

std::string& runningOutput()
{
    static std::string output;
    return output;
}

// Whether `first` and `second` name one file that exists.
bool sameFile(const std::string& first, const std::string& second)
{
    // stat follows links, so a link and its target count as one file. If either name cannot be
    // read the answer is false.
    struct stat one = {};
    struct stat other = {};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 && IsSameFile(one, other);
}

// The operand `place` names (from the end when negative); none past the
// operands given, or for CommandOutput::NoOperand.
const std::string* operandAt(const std::vector<std::string>& operands, int place, size_t& index)
{
    // With two operands, -1 gives index 1. The sum is made in long long so that NoOperand, the
    // smallest int, stays far below zero and gives none.
    const long long at = place < 0 ? static_cast<long long>(operands.size()) + place : place;
    if (at < 0 || at >= static_cast<long long>(operands.size()))
        return nullptr;
    index = static_cast<size_t>(at);
    return &operands[index];
}

} // namespace

std::string OutputFileProblem(const std::string& out, const std::vector<std::string>& inputs, std::string& written)
{
    // Set before the checks, so the caller has a name even when nothing exists there yet; an empty
    // result means no problem was found.
    written = out;
    struct stat link = {};
    if (::lstat(out.c_str(), &link) != 0)
        return {};
    if (S_ISLNK(link.st_mode)) {
        const std::unique_ptr<char, decltype(&std::free)> target(::realpath(out.c_str(), nullptr), &std::free);
        if (!target)
            return "a symbolic link to nothing; nothing was written";
        // The target becomes the file written, because a rename onto the link's own name would
        // replace the link and leave the target as it was.
        written = target.get();
    }
    if (std::string kind = NonRegularFileText(written); !kind.empty())
        return kind;
    for (const std::string& input : inputs) {
        if (sameFile(input, written))
            return "the same file as " + TerminalSafe(input) + ", which the command reads; nothing was written";
    }
    return {};
}

bool CheckCommandOutput(const HostCommand& command, CommandArguments& arguments)
{
    runningOutput().clear();
    const CommandOutput& declared = command.output;
    size_t outIndex = 0;
    const bool byOption = declared.option && arguments.has(declared.option);
    const std::string* out = byOption ? nullptr : operandAt(arguments.operands(), declared.operand, outIndex);
    if (!byOption && !out)
        return true;
    std::vector<std::string> inputs;
    for (const int place : declared.inputs) {
        size_t index = 0;
        const std::string* input = operandAt(arguments.operands(), place, index);
        // The output operand among the inputs is a file written in place,
        // which the document's own save replaces.
        if (input && !byOption && index == outIndex)
            return true;
        if (input)
            inputs.push_back(*input);
    }
    for (const char* option : declared.inputOptions) {
        if (arguments.has(option))
            inputs.push_back(arguments.value(option));
    }
    const std::string named = byOption ? arguments.value(declared.option) : *out;
    std::string written;
    if (const std::string problem = OutputFileProblem(named, inputs, written); !problem.empty()) {
        ReportCommandError("%s: %s", TerminalSafe(named).c_str(), problem.c_str());
        return false;
    }
    // Kept in resolved form and put back into the arguments below, so that the command writes to
    // the same file that was checked.
    runningOutput() = written;
    if (written != named) {
        if (byOption)
            arguments.setValue(declared.option, written);
        else
            arguments.setOperand(outIndex, written);
    }
    return true;
}

const std::string& RunningCommandOutput()
{
    return runningOutput();
}

bool CheckOutputIsNoDatabaseOf(const RDReportDocument& document)
{
    const std::string& out = runningOutput();
    const RDReportDefinition* definition = document.getReportDefinition();
    RDDataInterfaceBase* data = definition ? definition->getDataInterface() : nullptr;
    // Without a remembered output or a data interface there is nothing to compare.
    if (out.empty() || !data)
        return true;
    for (int32_t i = 0; i < data->getNumberOfTables(); ++i) {
        RDDataInterfaceBase::TableLocationFacts facts;
        // A table whose location cannot be told is passed over, not treated as a clash.
        if (data->getTableLocationFacts(i, facts) != 0)
            continue;
        for (const CString* database : {&facts.databaseFile, &facts.dataFile}) {
            // Both of the table's file names are compared by file identity, so another spelling of
            // the path is caught too; an output that does not exist yet matches none.
            if (!database->IsEmpty() && sameFile(database->ToUtf8(), out)) {
                ReportCommandError("%s: the database the report reads (table %s); nothing was written",
                    TerminalSafe(out).c_str(), TerminalSafe(facts.alias.view()).c_str());
                return false;
            }
        }
    }
    return true;
}
