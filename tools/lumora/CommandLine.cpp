/*
 * Turns the words of the command line into the run of one command and an exit code. The command
 * groups' tables are joined into one list, which serves the lookup, the help texts and the group
 * listings alike. A command's arguments are parsed and its output is checked before the engine is
 * installed, so help and wrong arguments are answered without that work. The engine's makers and
 * services are then registered, a logon is made if the command connects to databases, and the
 * command runs. Running out of memory anywhere on this path ends in a message and exit code 1.
 */
#include "tools/lumora/CommandLine.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/convert4x/Convert4xChartMaker.h"
#include "analysis/convert4x/Convert4xCrossTabMaker.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "automation/application/CMApplication.h"
#include "automation/database/DatabaseAutomation.h"
#include "automation/fielddefinitions/FieldDefinitionAutomation.h"
#include "automation/designer/CMDesignerReport.h"
#include "automation/report/CMReportFace.h"
#include "automation/sections/SectionsAutomation.h"
#include "commands/formats/Alignment.h"
#include "commands/installation/RDObjectCommandsInstallation.h"

#include "data/older/DSOldSavedDataReceiver.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "database/interface/DBDataInterface.h"
#include "database/olap/OlapCubeServices.h"
#include "database/olap/OlapQueryEngineRows.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/state/PFReportInstanceFormatInfo.h"
#include "formatting/values/PFValueFormatter.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/mfc/core/CException.h"
#include "tools/lumora/analysis/ChartCommands.h"
#include "tools/lumora/analysis/ChartDataCommand.h"
#include "tools/lumora/analysis/CrossTabCommand.h"
#include "tools/lumora/analysis/CubeCommand.h"
#include "tools/lumora/analysis/MapCommands.h"
#include "tools/lumora/analysis/OlapGridCommands.h"
#include "tools/lumora/automation/AddObjectCommand.h"
#include "tools/lumora/automation/AutomationCommand.h"
#include "tools/lumora/automation/ExportCommand.h"
#include "tools/lumora/data/AlertsCommand.h"
#include "tools/lumora/data/BrowseCommand.h"
#include "tools/lumora/data/ConnectionCommands.h"
#include "tools/lumora/data/ExplorerCommand.h"
#include "tools/lumora/data/DatabaseCommands.h"
#include "tools/lumora/data/DrillCommand.h"
#include "tools/lumora/data/GroupsCommand.h"
#include "tools/lumora/data/ParameterCommands.h"
#include "tools/lumora/data/RecordCommands.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/RowsCommand.h"
#include "tools/lumora/data/RunCommand.h"
#include "tools/lumora/data/VerifyCommands.h"
#include "tools/lumora/design/DesignCommand.h"
#include "tools/lumora/design/LogonCommand.h"
#include "tools/lumora/design/LabelsCommand.h"
#include "tools/lumora/design/OptionsCommand.h"
#include "tools/lumora/formulas/FormulaCommands.h"
#include "tools/lumora/formulas/CustomFunctionsCommand.h"
#include "tools/lumora/formulas/FunctionsCommand.h"
#include "tools/lumora/host/CommandLineMessageSink.h"
#include "tools/lumora/host/CommandLogon.h"
#include "tools/lumora/host/EngineFolders.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/Interruption.h"
#include "tools/lumora/host/LumdesignLibrary.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/RegistrationCommands.h"
#include "tools/lumora/host/StorageCommands.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/pages/ExportCommands.h"
#include "tools/lumora/pages/FontsCommand.h"
#include "tools/lumora/pages/HitCommand.h"
#include "tools/lumora/pages/HtmlPageCommand.h"
#include "tools/lumora/pages/PageCommands.h"
#include "tools/lumora/pages/PrintCommands.h"
#include "tools/lumora/report/AreasCommand.h"
#include "tools/lumora/report/FieldCommands.h"
#include "tools/lumora/report/HistoryCommand.h"
#include "tools/lumora/report/ImportCommands.h"
#include "tools/lumora/report/ReportCommands.h"
#include "tools/lumora/report/SectionsCommand.h"
#include "tools/lumora/select/SelectCommand.h"
#include "designer/experts/CompiledSelectionReader.h"
#include "tools/lumora/report/TextCommands.h"
#include "tools/lumora/report/ValueCommands.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSTotallerInfoInstallation.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The module's COM entry points, in the order a host reaches for them.
const char* const entryPoints[] = {
    "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer", "DLLGetDocumentation",
};

} // namespace

// The result points into the groups' own vectors, so those must neither go away nor grow while it
// is in use. Its order is that of the help text, and the lookup takes the first match in it. A new
// group of commands becomes known to the program by being added here.
std::vector<const HostCommand*> HostCommands()
{
    std::vector<const HostCommand*> commands;
    for (const std::vector<HostCommand>* group :
        {&StorageCommands(), &RecordCommands(), &ReportCommands(), &HistoryCommands(), &FieldCommands(),
            &RegistrationCommands(), &FormulaCommands(), &ValueCommands(), &TextCommands(), &DatabaseCommands(),
            &VerifyCommands(), &ParameterCommands(), &ConnectionCommands(), &ExplorerCommands(), &ExportCommands(), &CubeCommands(),
            &RunCommands(), &ChartCommands(), &MapCommands(), &ImportCommands(), &GroupsCommands(), &AlertsCommands(),
            &AreasCommands(), &SectionsCommands(), &AutomationCommands(), &AddObjectCommands(), &ChartDataCommands(),
            &ReportExportCommands(), &RowsCommands(), &CrossTabCommands(), &OlapGridCommands(), &DrillCommands(),
            &PageCommands(), &HitCommands(), &PrintCommands(), &FontsCommands(), &HtmlPageCommands(),
            &DesignCommands(), &SelectCommands(), &LabelsCommands(), &LogonCommands(), &FunctionsCommands(),
            &BrowseCommands(), &OptionsCommands(), &CustomFunctionsCommands()}) {
        for (const HostCommand& command : *group)
            commands.push_back(&command);
    }
    return commands;
}

namespace {

// The command `words` name: one word, or a group's word and the next.
const HostCommand* findCommand(const std::vector<const HostCommand*>& commands, std::span<char* const> words,
    size_t& wordsUsed)
{
    // At least one word is required, since words[0] is read without a check; both callers see to
    // that. The count of words used is set on a match and otherwise left as the caller had it.
    for (const HostCommand* command : commands) {
        const std::string name = command->name;
        const size_t space = name.find(' ');
        // A name without a space needs just the first word; what follows it is left for the
        // argument parser.
        if (space == std::string::npos && words[0] == name) {
            wordsUsed = 1;
            return command;
        }
        // A name with a space is split at the first one, and both halves must match. A group's
        // word alone therefore finds nothing here, and the callers go on to groupCommands().
        if (space != std::string::npos && words.size() > 1 && words[0] == name.substr(0, space) &&
            words[1] == name.substr(space + 1)) {
            wordsUsed = 2;
            return command;
        }
    }
    return nullptr;
}

// The commands of the group `word` names ("formula"); none for a word that
// names no group.
std::vector<const HostCommand*> groupCommands(const std::vector<const HostCommand*>& commands, const std::string& word)
{
    std::vector<const HostCommand*> group;
    for (const HostCommand* command : commands) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The added space makes the word match whole: "formula" finds its group, "form"
        // does not.
        if (std::string(command->name).rfind(word + " ", 0) == 0)
            group.push_back(command);
    }
    return group;
}

void printList(std::FILE* out, const std::vector<const HostCommand*>& commands)
{
    for (const HostCommand* command : commands)
        std::fputs(CommandListEntry(*command).c_str(), out);
}

void printHelp(const std::vector<const HostCommand*>& commands)
{
    // The version and help entries are written out by hand because runCommand() answers them
    // itself and they are not in the list of commands.
    std::printf("usage: lumora COMMAND [ARGUMENTS]\n"
                "       lumora help COMMAND    (or lumora COMMAND --help) for one command\n"
                "\n"
                "commands:\n"
                "  --version       print the version and the engine module in use\n"
                "  help [COMMAND]  print this text, or the usage of COMMAND\n");
    printList(stdout, commands);
    // This text is a printf format, so a percent sign added to it has to be doubled. The module
    // folder is joined in by the compiler, which requires its macro to be a string literal.
    std::printf("\n"
                "An argument that starts with '-' is an option; '--' ends the options, so that\n"
                "an operand may start with '-'. Exit codes: 0 done, 1 failed, 2 wrong arguments,\n"
                "130 interrupted.\n"
                "\n"
                "A command that writes a file writes it beside its name and renames it over it\n"
                "once whole. It refuses a folder, FIFO, device or socket at the name, a symbolic\n"
                "link to nothing and a file it reads (by any name); it follows a link to a file,\n"
                "writing that file and keeping the link. Ctrl-C or SIGTERM stops it with 130,\n"
                "its file as it was and nothing left beside it; a second Ctrl-C ends it at once.\n"
                "\n"
                "The engine module is the file that the environment variable LUMORA_MODULE\n"
                "names, else liblumdesign.so beside this program, else the one installed in\n"
                LUMORA_MODULE_DIR_FROM_PROGRAM " relative to the program's folder.\n");
}

// `lumora help WORDS`: the usage of the command they name, or the list of
// a group's commands.
int printCommandHelp(const std::vector<const HostCommand*>& commands, std::span<char* const> words)
{
    size_t used = 0;
    // The words must be used up entirely: a command's name followed by a further word is not
    // accepted as a request for that command's help and goes on to the checks below.
    if (const HostCommand* command = findCommand(commands, words, used); command && used == words.size()) {
        std::fputs(CommandHelp(*command).c_str(), stdout);
        return 0;
    }
    if (const std::vector<const HostCommand*> group = groupCommands(commands, words[0]);
        !group.empty() && words.size() == 1) {
        // The word is printed as it was typed because it has just matched the start of a command's
        // own name. The unmatched word below has no such guarantee and goes through TerminalSafe.
        std::printf("%s commands:\n", words[0]);
        printList(stdout, group);
        return 0;
    }
    std::fprintf(stderr, "lumora: help: no command '%s'; see 'lumora help'\n", TerminalSafe(words[0]).c_str());
    return 2;
}

int printVersion()
{
    // Printed before the module is loaded, so the program's version appears even when loading
    // fails and the result is 1.
    std::printf("lumora %s\n", LUMORA_VERSION);
    LumdesignLibrary module;
    if (!module.load()) {
        std::fprintf(stderr, "lumora: cannot load the engine module %s: %s\n", TerminalSafe(module.path()).c_str(),
            TerminalSafe(module.error()).c_str());
        return 1;
    }
    std::printf("engine module: %s\n", TerminalSafe(module.path()).c_str());
    // A missing entry point is shown in the listing but does not change the exit code; only a
    // module that cannot be loaded does.
    for (const char* name : entryPoints)
        std::printf("  %-20s %s\n", name, module.entryPoint(name) ? "exported" : "not yet exported");
    return 0;
}

void installEngine()
{
    // Runs once, after the arguments were accepted and before the command's own code. The commands
    // reach object kinds, data sources and the query engine through what is registered here, so a
    // new kind or service needs its line in this list.
    UseEngineFolders();
    RDFieldManager::installMakers();
    installReportObjects();
    installCrossTabObjectKind();
    installChartObjectKind();
    installConvert4xChartMaker();
    installConvert4xCrossTabMaker();
    installMapObjectKind();
    installOlapGridObjectKind();
    installColumnAlignment();
    installFormulaLanguage();
    InstallCompiledSelectionReader();
    InstallFormattingValueFormatter();
    (void)InstallReportInstanceFormatInfos();
    InstallTotallerInfoProvider();
    InstallReadingDataSources(nullptr);
    // Every document the host opens reads the data saved with it and its
    // charts' stored graphs, so that a save writes them again and no open
    // warns that they could not be loaded.
    (void)InstallDSEngineDataSourceManager();
    InstallReportDataServices();
    // A converted 4.x report keeps the data saved with it.
    InstallOldSavedDataReceiver();
    InstallSqliteQueryEngine();
    DBDataInterface::installMaker();
    // A report's database answers IDatabase through its proxy, as in the
    // module.
    InstallDatabaseAutomation();
    InstallFieldDefinitionAutomation();
    CMReportFace::install();
    // The history's selection steps reach reports as designer hosts do.
    (void)CMDesignerReport::install();
    InstallSectionAutomation();
    CMApplication::install();
    // Object commands grow sections and take charts along through these.
    InstallObjectCommandMakers();
    // OLAP grids reach their cubes under the report's rules and the cubes
    // read their members through the query engine.
    InstallOlapCubeServices();
    InstallOlapQueryEngineRows();
    DSPromptingVarValue::installRecordReader();
}

int runCommand(int argc, char** argv)
{
    // The program's name is dropped. RunCommandLine has already turned away a call without words,
    // so the size is at least 1 and words[0] exists.
    const std::span<char* const> words(argv + 1, static_cast<size_t>(argc - 1));
    const std::string first = words[0];
    // Answered before the list of commands is built, since it needs none of them.
    if (first == "--version" || first == "version")
        return printVersion();
    const std::vector<const HostCommand*> commands = HostCommands();
    if (first == "help" || first == "--help" || first == "-h") {
        if (words.size() == 1) {
            printHelp(commands);
            return 0;
        }
        // More than one word is present at this point, so the words after "help" are never empty,
        // as the lookup requires.
        return printCommandHelp(commands, words.subspan(1));
    }
    size_t used = 0;
    const HostCommand* command = findCommand(commands, words, used);
    if (!command) {
        // A first word that names no command may still name a group. "lumora formula --help" lists
        // the group on the standard output and gives 0; "lumora formula" alone lists it on the
        // standard error and gives 2; with an unknown second word, a line naming that word comes
        // before the list.
        const std::vector<const HostCommand*> group = groupCommands(commands, first);
        if (group.empty()) {
            std::fprintf(stderr, "lumora: unknown command '%s'; see 'lumora help'\n", TerminalSafe(first).c_str());
            return 2;
        }
        const bool helpAsked = words.size() == 2 && (std::strcmp(words[1], "--help") == 0 ||
                                                     std::strcmp(words[1], "-h") == 0);
        if (!helpAsked && words.size() > 1)
            std::fprintf(stderr, "lumora: %s: unknown command '%s'\n", first.c_str(), TerminalSafe(words[1]).c_str());
        // Help that was asked for is the program's output; the same list shown after a mistake
        // belongs to the error, so that it does not end up in a pipe or a redirected file.
        std::FILE* out = helpAsked ? stdout : stderr;
        std::fprintf(out, "%s commands:\n", first.c_str());
        printList(out, group);
        return helpAsked ? 0 : 2;
    }
    // The functions that report errors are not handed the command, so it is made known before the
    // first of them can be called.
    SetRunningCommand(command);
    CommandArguments arguments;
    std::string problem;
    // The one or two words of the command's name are cut off first, so the parser sees operands
    // and options alone. Help and wrong arguments leave here, with no output checked and no engine
    // installed.
    switch (ParseCommandArguments(*command, words.subspan(used), arguments, problem)) {
    case CommandSyntax::HelpAsked:
        std::fputs(CommandHelp(*command).c_str(), stdout);
        return 0;
    case CommandSyntax::Wrong:
        return ReportUsageError(problem);
    case CommandSyntax::Parsed:
        break;
    }
    // Checked before the engine is set up and the command runs, so that an output name which is
    // refused costs no work.
    if (!CheckCommandOutput(*command, arguments))
        return 1;
    // Needed only where a file could be left half written. They are in place before the engine is
    // installed, so a signal that comes during the setup is covered as well.
    if (command->output.writes())
        InstallInterruptionHandlers();
    installEngine();
    // The engine's message boxes reach the user as lines of the standard error.
    const InstalledMessageSink messageSink;
    // The credentials of a command that connects serve its run only.
    std::optional<CommandLogon> logon;
    // The logon is made only for a command that connects, and a failure in it becomes the exit
    // code without the command having run. Declared outside the block, it lives until this
    // function returns and so covers the whole run.
    if (command->databases == CommandDatabases::Connects) {
        logon.emplace(arguments);
        if (logon->failure())
            return logon->failure();
    }
    const int code = command->run(arguments);
    // A command that finished before it saw the signal has written what it
    // was asked to.
    if (code != 0 && CommandInterrupted()) {
        // Any failure code of an interrupted command is replaced: a result of 1 with the signal
        // seen becomes the interruption's code, while 1 without a signal stays 1.
        ReportCommandError("interrupted; no file was written or replaced");
        return InterruptedExitCode;
    }
    return code;
}

// Written without allocating: there may be no memory left to allocate.
int memoryFull()
{
    // The cast gives the status the unsigned type that %u expects from a variable argument.
    ReportCommandError("Memory full. (%u)", static_cast<unsigned>(Status::MemoryFull));
    return 1;
}

} // namespace

int RunCommandLine(int argc, char** argv)
{
    // A call without words prints the same text as "help" but gives 2, because no command was
    // named.
    if (argc < 2) {
        printHelp(HostCommands());
        return 2;
    }
    // A command's objects are released while the exception leaves it, so
    // the memory they held is free again for the message.
    try {
        // Two exception types can report exhausted memory, the standard library's and the
        // framework's, and both end the same way. Any other exception passes on to the caller.
        return runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        return memoryFull();
    } catch (const CMemoryException&) {
        return memoryFull();
    }
}
