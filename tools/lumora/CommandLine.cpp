#include "tools/lumora/CommandLine.h"
#include "commands/Alignment.h"

#include "data/parameters/DSPromptingVarValue.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "fields/definitions/RDFieldManager.h"
#include "formatting/values/PFValueFormatter.h"
#include "foundation/errors/StatusCodes.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/mfc/CException.h"
#include "tools/lumora/CommandLineMessageSink.h"
#include "tools/lumora/DatabaseCommands.h"
#include "tools/lumora/VerifyCommands.h"
#include "tools/lumora/FieldCommands.h"
#include "tools/lumora/FormulaCommands.h"
#include "tools/lumora/LumdesignLibrary.h"
#include "tools/lumora/RecordCommands.h"
#include "tools/lumora/RegistrationCommands.h"
#include "tools/lumora/ReportCommands.h"
#include "tools/lumora/StorageCommands.h"
#include "tools/lumora/TerminalText.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// The module's COM entry points, in the order a host reaches for them.
const char* const entryPoints[] = {
    "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer", "DLLGetDocumentation",
};

void printHelp()
{
    std::printf(
        "usage: lumora <command>\n"
        "\n"
        "commands:\n"
        "  --version       print the version and the engine module in use\n"
        "  help            print this text\n"
        "%s"
        "%s"
        "%s"
        "%s"
        "%s"
        "%s"
        "%s"
        "%s"
        "\n"
        "The engine module is liblumdesign.so beside this program, or the file\n"
        "that the environment variable LUMORA_MODULE names.\n",
        StorageCommandsHelp, RecordCommandsHelp, ReportCommandsHelp, FieldCommandsHelp, RegistrationCommandsHelp,
        FormulaCommandsHelp, DatabaseCommandsHelp, VerifyCommandsHelp);
}

int printVersion()
{
    std::printf("lumora %s\n", LUMORA_VERSION);
    LumdesignLibrary module;
    if (!module.load()) {
        std::fprintf(stderr, "lumora: cannot load the engine module %s: %s\n", TerminalSafe(module.path()).c_str(),
            TerminalSafe(module.error()).c_str());
        return 1;
    }
    std::printf("engine module: %s\n", TerminalSafe(module.path()).c_str());
    for (const char* name : entryPoints)
        std::printf("  %-20s %s\n", name, module.entryPoint(name) ? "exported" : "not yet exported");
    return 0;
}

int runCommand(int argc, char** argv)
{
    const std::string command = argv[1];
    if (command == "--version" || command == "version")
        return printVersion();
    if (command == "help" || command == "--help" || command == "-h") {
        printHelp();
        return 0;
    }
    RDFieldManager::installMakers();
    installReportObjects();
    installColumnAlignment();
    installFormulaLanguage();
    InstallFormattingValueFormatter();
    InstallSqliteQueryEngine();
    DBDataInterface::installMaker();
    DSPromptingVarValue::installRecordReader();
    // The engine's message boxes reach the user as lines of the standard error.
    const InstalledMessageSink messageSink;
    int exitCode = 0;
    if (RunStorageCommand(argc, argv, exitCode))
        return exitCode;
    if (RunRecordCommand(argc, argv, exitCode))
        return exitCode;
    if (RunReportCommand(argc, argv, exitCode))
        return exitCode;
    if (RunFieldCommand(argc, argv, exitCode))
        return exitCode;
    if (RunRegistrationCommand(argc, argv, exitCode))
        return exitCode;
    if (RunFormulaCommand(argc, argv, exitCode))
        return exitCode;
    if (RunVerifyCommand(argc, argv, exitCode))
        return exitCode;
    if (RunDatabaseCommand(argc, argv, exitCode))
        return exitCode;
    std::fprintf(stderr, "lumora: unknown command '%s'; see 'lumora help'\n", TerminalSafe(argv[1]).c_str());
    return 2;
}

// Written without allocating: there may be no memory left to allocate.
int memoryFull(const char* command)
{
    std::fprintf(stderr, "lumora: %s: Memory full. (%u)\n", command, static_cast<unsigned>(Status::MemoryFull));
    return 1;
}

} // namespace

int RunCommandLine(int argc, char** argv)
{
    if (argc < 2) {
        printHelp();
        return 2;
    }
    // A command's objects are released while the exception leaves it, so
    // the memory they held is free again for the message.
    try {
        return runCommand(argc, argv);
    } catch (const std::bad_alloc&) {
        return memoryFull(argv[1]);
    } catch (const CMemoryException&) {
        return memoryFull(argv[1]);
    }
}
