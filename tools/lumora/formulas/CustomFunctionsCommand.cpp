/*
 * Runs the custom-functions subcommands, which carry functions between a report and a repository
 * file or make one out of a report formula. The table at the end ties each handler to its words
 * and options. A handler creates its ReportHost first, opens the repository if it takes one, then
 * opens and edits the report if it has one, and ends in saveReport, which writes over the file
 * that was read. FLRepositoryConnection is never handed the CommandRepository: the component is
 * installed for as long as that local lives, so it has to be opened before the connection is used.
 */
#include "tools/lumora/formulas/CustomFunctionsCommand.h"

#include "commands/formulas/RDCustomFunctionCommands.h"
#include "designer/formula/ExtractCustomFunctionModel.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "formula/repository/RepositoryCustomFunctionInfo.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/repository/FileRepositoryComponent.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/formulas/FormulaNameOperand.h"

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

namespace {

// Repeats the label on every line of the text, so that each printed line tells what it belongs to:
// "a\r\nb" under "function: " prints "function: a" and "function: b". An empty text prints the
// label alone.
void printTextLines(const char* label, const CString& text)
{
    CString shown = text;
    // Pairs become a single line feed so that the loop breaks once per line. A carriage return
    // standing alone is kept and goes through the terminal escaping like other characters.
    shown.Replace(u"\r\n", u"\n");
    std::string line = label;
    for (int i = 0; i < shown.GetLength(); ++i) {
        if (shown[i] == u'\n') {
            std::printf("%s\n", line.c_str());
            line = std::string(label);
            continue;
        }
        AppendTerminalSafe(line, CString(shown[i], 1).ToUtf8());
    }
    // The loop prints only on a line feed, so the last line is still pending here. A text that
    // ends in a line feed therefore gives a closing line with just the label.
    std::printf("%s\n", line.c_str());
}

// REPORT opened to be saved in place.
std::unique_ptr<RDReportDocument> openReport(const std::string& file)
{
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    // Zero means success; any other status is reported here, so the callers return 1 without a
    // message of their own.
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadWrite, FALSE)) {
        ReportOpenFailure(file, status);
        return nullptr;
    }
    // The file that was opened is also the file to be written, so the output check is made before
    // anything is edited.
    if (!CheckOutputIsNoDatabaseOf(*document))
        return nullptr;
    return document;
}

// Null when the document has no definition or its field manager is of another type. The manager is
// reached through the document and is not the caller's to delete, so the document must outlive its
// use.
RDFieldManager* fieldsOf(RDReportDocument& document)
{
    RDReportDefinition* definition = document.getReportDefinition();
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// The last step of the commands that change a report; its result is their exit code.
int saveReport(RDReportDocument& document, const std::string& file)
{
    // The document's own save writes beside the file and renames it over
    // it once whole: a failed save leaves the report as it was.
    if (!document.OnSaveDocument(CString::FromUtf8(file))) {
        // The status is read from the document because OnSaveDocument answers only whether it
        // succeeded.
        ReportWriteFailure(file, document.getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, file);
    std::fputc('\n', stdout);
    // Output is buffered, so a closed or full standard output may show only at the flush. The
    // report is already written by then: exit code 1 from here does not mean that the save failed.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The repository of --repository FILE, installed while it lives; without the
// option no component is installed and the repository operations answer
// 14593.
class CommandRepository {
public:
    // False after saying why FILE cannot serve (`note` said after it); a
    // missing FILE is a new repository only with `createMissing`.
    bool open(const CommandArguments& arguments, bool createMissing, const char* note = NothingSaved)
    {
        // Succeeds with nothing installed, which leaves it to the later repository call to fail
        // with its own status.
        if (!arguments.has("--repository"))
            return true;
        const std::string& file = arguments.value("--repository");
        if (const uint32_t status = m_component.open(CString::FromUtf8(file), createMissing)) {
            ReportHostFailure(file, status, note);
            return false;
        }
        // Installed only once the file has opened; after a failure the optional stays empty and
        // there is nothing to take out again.
        m_installed.emplace(&m_component);
        return true;
    }

private:
    // Must stay declared before m_installed, which holds its address: members are destroyed in
    // reverse order, so the installation ends while the component still exists.
    FileRepositoryComponent m_component;
    std::optional<InstalledRepositoryComponent> m_installed;
};

int runList(const CommandArguments& arguments)
{
    // Declared first in each handler so that it is destroyed last, after the repository, the
    // connection and any document.
    const ReportHost host;
    CommandRepository repository;
    // Listing writes no file, so the failure message goes without the note that nothing was saved.
    if (!repository.open(arguments, false, ""))
        return 1;
    // No report takes part here, hence the null in place of a report's repository object.
    FLRepositoryConnection connection(nullptr);
    CSStringArray keys;
    if (const uint32_t status = connection.listRepositoryKeys(keys)) {
        ReportHostFailure("", status);
        return 1;
    }
    for (int32_t k = 0; k < keys.getSize(); ++k) {
        RepositoryCustomFunctionInfoArray functions;
        // A failure at a later repository ends the command with 1, though the lines of the earlier
        // ones have already been printed.
        if (const uint32_t status = connection.listCustomFunctions(keys.getAt(k), functions)) {
            ReportHostFailure("", status);
            return 1;
        }
        const std::unique_ptr<RepositoryCustomFunctionInfoArray> sorted = SortRepositoryCustomFunctions(functions);
        // The sorted array may be null, in which case the loop does not run and this repository
        // prints nothing.
        for (int32_t i = 0; sorted && i < sorted->getSize(); ++i) {
            const RepositoryCustomFunctionInfo* info = sorted->entry(i);
            std::string line = TerminalSafe(keys.getAt(k).ToUtf8()) + ": ";
            // With a category Math and a name Area the line reads "KEY: Math/Area: TYPE"; without
            // a category it is "KEY: Area: TYPE".
            AppendTerminalSafe(line, info->category.IsEmpty() ? info->name.ToUtf8()
                                                              : (info->category + u"/" + info->name).ToUtf8());
            line += ": " + GetValueTypeTitle(info->returnType).ToUtf8();
            if (!info->exposedInExperts)
                line += ", not in experts";
            std::printf("%s\n", line.c_str());
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int runAdd(const CommandArguments& arguments)
{
    const ReportHost host;
    CommandRepository repository;
    // The repository is opened before the report, so a bad FILE fails without the report being
    // touched. False means that a missing FILE is an error rather than a new repository.
    if (!repository.open(arguments, false))
        return 1;
    const std::string& file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document = openReport(file);
    // A null document and a null manager end the same way; the conditional keeps a failed open
    // from being dereferenced.
    RDFieldManager* fields = document ? fieldsOf(*document) : nullptr;
    if (!fields)
        return 1;
    const CString name = CString::FromUtf8(arguments.operand(1));
    // Asked before the repository is read, so a name already taken is refused with nothing loaded.
    if (fields->findCustomFunctionField(name)) {
        ReportFailureText("the report has a custom function " + TerminalSafe(arguments.operand(1)) + " already",
            Status::NotSupported, NothingSaved);
        return 1;
    }
    FLRepositoryConnection connection(document->getRepositoryObject());
    const CString key = connection.getDefaultRepositoryKey();
    RDCustomFunctionFieldDefinition* read = nullptr;
    // An empty key means there is no default repository. It is turned into a status here, so the
    // connection is never asked to load from a nameless one.
    const uint32_t readStatus = key.IsEmpty() ? ReportError(Status::NotImplemented)
                                              : connection.loadCustomFunction(*fields, key, name, read, true);
    // Takes ownership before the status is looked at, so that whatever the load handed out is
    // freed on the error return too.
    const std::unique_ptr<RDCustomFunctionFieldDefinition> loaded(read);
    if (readStatus) {
        ReportHostFailure(file, readStatus, NothingSaved);
        return 1;
    }
    // The function enters the report through a command, as an undoable step.
    auto* command = new (std::nothrow)
        RDNewCustomFunctionCommand(document.get(), loaded->getName(), loaded->getFormulaText(), loaded->getSyntax());
    // The command is allocated without exceptions, so null has to be turned into the memory status
    // here. Once passed to executeCommand it is not deleted by this function on either path.
    if (const uint32_t status = command ? document->executeCommand(command) : ReportError(Status::MemoryFull)) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    // The command is given only name, text and syntax. The remaining properties are copied onto
    // the field it made, which is looked up again by name because `loaded` is a separate object
    // that dies with this function.
    if (RDCustomFunctionFieldDefinition* made = fields->findCustomFunctionField(loaded->getName()))
        made->setProperties(loaded->getProperties());
    // Printed before the save, so the text appears even when the save then fails.
    printTextLines("function: ", loaded->getFormulaText());
    return saveReport(*document, file);
}

int runDelete(const CommandArguments& arguments)
{
    const ReportHost host;
    CommandRepository repository;
    if (!repository.open(arguments, false))
        return 1;
    // Deletion works on the repository alone: no report is opened, and the connection gets no
    // report's repository object.
    FLRepositoryConnection connection(nullptr);
    const CString key = connection.getDefaultRepositoryKey();
    // The file is written again only once the function is out of it.
    const uint32_t status = key.IsEmpty() ? ReportError(Status::NotImplemented)
                                          : connection.deleteCustomFunction(key, CString::FromUtf8(arguments.operand(0)));
    if (status) {
        ReportHostFailure("", status, NothingSaved);
        return 1;
    }
    std::printf("deleted %s\n", TerminalSafe(arguments.operand(0)).c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int runAddToRepository(const CommandArguments& arguments)
{
    const ReportHost host;
    CommandRepository repository;
    // The one command that passes true: adding may start a new repository file, while the others
    // need one that exists.
    if (!repository.open(arguments, true))
        return 1;
    const std::string& file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document = openReport(file);
    RDFieldManager* fields = document ? fieldsOf(*document) : nullptr;
    if (!fields)
        return 1;
    // Points at the report's own field, not at a copy, so it is used below only while the document
    // is open.
    RDCustomFunctionFieldDefinition* function = fields->findCustomFunctionField(CString::FromUtf8(arguments.operand(1)));
    if (!function) {
        ReportFailureText("the report has no custom function " + TerminalSafe(arguments.operand(1)),
            Status::NotSupported, NothingSaved);
        return 1;
    }
    FLRepositoryConnection connection(document->getRepositoryObject());
    const CString key = connection.getDefaultRepositoryKey();
    // The repository is written before the report is saved. If it refuses the function, the return
    // below leaves the report file as it was.
    const uint32_t status = key.IsEmpty() ? ReportError(Status::NotImplemented)
                                          : connection.addCustomFunction(key, *function);
    if (status) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    // The report now names the repository's copy; the step cannot be undone.
    document->SetModifiedFlag(TRUE);
    std::string line = "added to " + TerminalSafe(key.ToUtf8()) + ": ";
    AppendTerminalSafe(line, function->getName().ToUtf8());
    std::printf("%s\n", line.c_str());
    return saveReport(*document, file);
}

int runRefresh(const CommandArguments& arguments)
{
    const ReportHost host;
    CommandRepository repository;
    if (!repository.open(arguments, false))
        return 1;
    const std::string& file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document = openReport(file);
    RDFieldManager* fields = document ? fieldsOf(*document) : nullptr;
    if (!fields)
        return 1;
    bool changed = false;
    // A failure may come after some functions were already updated in memory. Returning before the
    // save keeps such a half refreshed report off the disk.
    if (const uint32_t status = RefreshCustomFunctionsFromRepository(*fields, changed)) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    // Without a change the save is skipped, so the file is not rewritten for nothing.
    if (!changed) {
        std::puts("custom functions unchanged");
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::puts("custom functions changed");
    return saveReport(*document, file);
}

// Opens no repository: the connection is recorded in the function's properties, so the report
// alone is enough.
int runDisconnect(const CommandArguments& arguments)
{
    const ReportHost host;
    const std::string& file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document = openReport(file);
    RDFieldManager* fields = document ? fieldsOf(*document) : nullptr;
    if (!fields)
        return 1;
    const RDCustomFunctionFieldDefinition* function
        = fields->findCustomFunctionField(CString::FromUtf8(arguments.operand(1)));
    // A name the report lacks and a function that never came from a repository get the same
    // answer. The null test has to come first, since the second test reads the properties.
    if (!function || !function->getProperties().fromRepository) {
        ReportFailureText("the report has no custom function " + TerminalSafe(arguments.operand(1))
                + " connected to a repository",
            Status::NotSupported, NothingSaved);
        return 1;
    }
    auto* command = new (std::nothrow) RDDisconnectCustomFunctionCommand(document.get(), function);
    if (const uint32_t status = command ? document->executeCommand(command) : ReportError(Status::MemoryFull)) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    return saveReport(*document, file);
}

int runExtract(const CommandArguments& arguments)
{
    const ReportHost host;
    const std::string& file = arguments.operand(0);
    std::unique_ptr<RDReportDocument> document = openReport(file);
    RDFieldManager* fields = document ? fieldsOf(*document) : nullptr;
    if (!fields)
        return 1;
    // Reduces the spellings the help allows to the name that findFormulaField looks up; the
    // default function name is built from the same value.
    const CString formulaName = FormulaNameOperand(arguments.operand(1));
    // The cast gives null both when no field was found and when it is not a formula definition, so
    // one test below covers both.
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(fields->findFormulaField(formulaName));
    if (!formula) {
        ReportFailureText("the report has no formula " + TerminalSafe(arguments.operand(1)), Status::NotSupported,
            NothingSaved);
        return 1;
    }
    // For a formulaName of Amount the default is AmountFunction; --name replaces the whole name
    // and gets nothing appended.
    const CString name = arguments.has("--name") ? CString::FromUtf8(arguments.value("--name"))
                                                 : formulaName + u"Function";
    // No author is configured for the command line: the function has none.
    ExtractCustomFunctionModel model(*fields, *document, name, CString());
    // Set before the formula is selected, and read again below to decide whether the call text is
    // printed.
    model.modifyFormula = !arguments.has("--keep-formula");
    model.selectFormula(formula);
    // First whether the formula can be extracted at all, with the model's reasons; then check()
    // for the remaining rules. Nothing has been changed in the report up to apply().
    if (!model.canExtract()) {
        CString reasons = model.getProblemText();
        // The reasons come one to a line and are joined by spaces to fit a single error message.
        reasons.Replace(u"\r\n", u" ");
        ReportFailureText(TerminalSafeMessage(reasons.ToUtf8()), ExtractCustomFunctionModel::CannotExtractMessage,
            NothingSaved);
        return 1;
    }
    if (const uint32_t status = model.check().status) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    CString functionText;
    CString callText;
    // Both texts are taken before apply(), while the formula still has its old text.
    if (const uint32_t status = model.buildTexts(functionText, callText)) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    if (const uint32_t status = model.apply()) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    printTextLines("function: ", functionText);
    // With --keep-formula the formula was not rewritten, so showing the call would claim a change
    // that did not happen.
    if (model.modifyFormula)
        printTextLines("formula: ", callText);
    return saveReport(*document, file);
}

} // namespace

const std::vector<HostCommand>& CustomFunctionsCommands()
{
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid. The entries that save in place name operand 0, REPORT, as both input and output; list
    // and delete write no report and carry no such entry.
    static const std::vector<HostCommand> commands = {
        {"custom-functions list", "", {{"--repository", "FILE"}},
            "Print the custom functions of the repository, one a line: the repository, the function's "
            "category path and name, and its return type (\"not in experts\" when the experts do not offer it). "
            "The repository is the repository file FILE (README.md, \"The repository file\"); a FILE that is "
            "missing or damaged fails with its reason. Without --repository no repository component is "
            "installed: every repository operation fails with 14593 and nothing changes.",
            runList},
        {"custom-functions add", "REPORT NAME", {{"--repository", "FILE"}},
            "Add the repository's custom function NAME to REPORT as one undoable step, with its properties, and "
            "save REPORT in place; it prints the function's text. A function of that name in REPORT already, or "
            "no repository (14593), fails with nothing saved.",
            runAdd, CommandOutput{.operand = 0, .inputs = {0}}},
        {"custom-functions add-to-repository", "REPORT NAME", {{"--repository", "FILE"}},
            "Write REPORT's custom function NAME into the repository file FILE (made when missing), replacing a "
            "function of that name there (letter case aside), and save REPORT in place with NAME connected to "
            "the repository's copy. A failed write leaves FILE as it was and saves nothing.",
            runAddToRepository, CommandOutput{.operand = 0, .inputs = {0}}},
        {"custom-functions delete", "NAME", {{"--repository", "FILE"}},
            "Delete the custom function NAME (letter case aside) from the repository file FILE; it prints "
            "\"deleted NAME\". Reports that call it keep their own copies. A name the repository does not hold "
            "(14598), a missing FILE or no repository (14593) fails with FILE as it was.",
            runDelete},
        {"custom-functions refresh", "REPORT", {{"--repository", "FILE"}},
            "Bring every custom function of REPORT that is connected to the repository up to date from it; it "
            "prints \"custom functions changed\" and saves REPORT in place, or \"custom functions unchanged\". A "
            "connected function the repository cannot give fails with nothing saved.",
            runRefresh, CommandOutput{.operand = 0, .inputs = {0}}},
        {"custom-functions disconnect", "REPORT NAME", {},
            "Disconnect REPORT's custom function NAME from the repository as one undoable step, so that a "
            "refresh leaves it as it is, and save REPORT in place.",
            runDisconnect, CommandOutput{.operand = 0, .inputs = {0}}},
        {"custom-functions extract", "REPORT FORMULA", {{"--name", "NAME"}, {"--keep-formula"}},
            "Turn the report formula FORMULA (\"Amount\", \"@Amount\" or \"{@Amount}\") into a new custom function "
            "NAME (FORMULA followed by \"Function\" without --name): every field it uses becomes an argument v1, "
            "v2 ... in the order the formula uses them, and FORMULA is rewritten as the function's call with "
            "those fields unless --keep-formula is given; both are one undoable step, and REPORT is saved in "
            "place. It prints the function's text and the formula's new text. A formula that cannot be "
            "extracted (not compiled, no code, global or shared variables, functions custom functions may not "
            "call) fails with its reasons, a name the report's rules refuse with its message; nothing is saved "
            "then.",
            runExtract, CommandOutput{.operand = 0, .inputs = {0}}},
    };
    return commands;
}
