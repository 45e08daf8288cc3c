/*
 * Drives one opened report either by the step options of the command line or by a script file,
 * never by both. All steps are read before the host, the application object and the report are
 * made, so a malformed step changes nothing. In the option mode a current object, at first the
 * report, is carried from request to request, and --object or --field replaces it. A failed get,
 * put or call lets the following steps run, while a target that is not found ends the command at
 * once. The copy is written last, and only when no put or call has failed.
 */
#include "tools/lumora/automation/AutomationCommand.h"

#include "automation/application/CMApplication.h"
#include "platform/base/Utf.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/automation/AutomationPath.h"
#include "tools/lumora/automation/AutomationReportAccess.h"
#include "tools/lumora/automation/AutomationRequestRun.h"
#include "tools/lumora/automation/AutomationScript.h"
#include "tools/lumora/automation/AutomationScriptRun.h"
#include "tools/lumora/automation/AutomationTargets.h"
#include "tools/lumora/automation/AutomationValueText.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/CommandLogon.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/ScriptFiles.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The step options of all kinds come back from repeatedInOrder() as one list in command line
// order. This is what lets an --object or --field apply to just the steps after it.
const CommandOption GetOption{"--get", "PATH", true};
const CommandOption PutOption{"--put", "PATH=VALUE", true};
const CommandOption CallOption{"--call", "METHOD [ARG...]", true, false, true};
const CommandOption ObjectOption{"--object", "SECTION/NAME", true};
const CommandOption FieldOption{"--field", "{FIELD}", true};
const CommandOption SaveOption{"--save", "OUT"};
const CommandOption ScriptOption{"--script", "FILE"};

// A call's steps: the method's path, then the arguments given after it.
bool readAutomationCall(const std::string& method, const std::vector<std::string>& words,
    AutomationRequest& request, std::string& problem)
{
    // The method's path may hold arguments in parentheses already; the words are added behind
    // them, so M(1) followed by 2 and 3 passes 1, 2, 3.
    if (!ParseAutomationPath(method, request.steps, problem))
        return false;
    // There is a last step to refer to, because a path that parses has at least one.
    AutomationStep& called = request.steps.back();
    // Set by hand, since a method written without parentheses is parsed as a property get.
    called.call = true;
    for (const std::string& word : words) {
        AutomationValue argument;
        // Read as a value, not as a path argument, so a bare word becomes a string here: 12 is
        // passed as a number and Total as text.
        if (!ParseAutomationValue(word, argument, problem))
            return false;
        called.arguments.push_back(std::move(argument));
        request.shown += " " + word;
    }
    return true;
}

// Fills in one request from an option and its text. Only get, put and call requests receive steps;
// the other two kinds carry nothing but the text in shown.
bool readAutomationRequest(const std::string& option, const std::string& given, const std::vector<std::string>& words,
    AutomationRequest& request, std::string& problem)
{
    // More than display text: for --object and --field this is the name that findAutomationTarget
    // looks up later, so it has to stay exactly as given.
    request.shown = given;
    if (option == ObjectOption.name || option == FieldOption.name) {
        request.action = option == ObjectOption.name ? AutomationAction::Object : AutomationAction::Field;
        return true;
    }
    if (option == CallOption.name) {
        request.action = AutomationAction::Call;
        return readAutomationCall(given, words, request, problem);
    }
    // A get uses the whole text as its path. For a put, path and valueText are overwritten by the
    // split at the '='.
    request.action = option == PutOption.name ? AutomationAction::Put : AutomationAction::Get;
    std::string path = given;
    std::string valueText;
    if (request.action == AutomationAction::Put && !SplitAutomationPut(given, path, valueText)) {
        problem = "no '=' between the path and the value";
        return false;
    }
    // The value of a put is left out of what is shown: Title=Sales shows Title.
    request.shown = path;
    // The value is parsed only for a put and only after the path was read, so a problem in the
    // path is the one reported.
    return ParseAutomationPath(path, request.steps, problem)
        && (request.action != AutomationAction::Put || ParseAutomationValue(valueText, request.value, problem));
}

// Stops at the first request that cannot be read and puts the option and its text before the
// reason, as in "--put Title: no '=' between the path and the value".
bool readAutomationRequests(const CommandArguments& arguments, std::vector<AutomationRequest>& requests,
    std::string& problem)
{
    const auto& given = arguments.repeatedInOrder();
    // Walked by index because wordsAfter() finds the words of a --call by its position in this
    // same list.
    for (size_t i = 0; i < given.size(); ++i) {
        const auto& [option, value] = given[i];
        AutomationRequest request;
        std::string wrong;
        if (!readAutomationRequest(option, value, arguments.wordsAfter(i), request, wrong)) {
            problem = option + " " + TerminalSafe(value) + ": " + wrong;
            return false;
        }
        requests.push_back(std::move(request));
    }
    return true;
}

// The object an --object or --field request names, reported when there is
// none.
bool findAutomationTarget(IApplication& application, IReport& report, const AutomationRequest& request,
    ComPtr<IDispatch>& target)
{
    std::string problem;
    // May be null. A field request then fails with no problem text, which selects the message that
    // the report is no longer open.
    RDReportDocument* document = automationReportDocument(application);
    // The && belongs to the field branch alone: an object is looked up through the report and does
    // not need the document.
    const bool found = request.action == AutomationAction::Object
        ? FindAutomationObject(report, request.shown, target, problem)
        : document && FindAutomationField(*document, request.shown, target, problem);
    // The prefix is added only to a text that exists. Otherwise the test for an empty problem
    // below would no longer see that there was none.
    if (!found && request.action == AutomationAction::Field && !problem.empty())
        problem = "--field " + problem;
    // The lines of the steps before it come first.
    (void)std::fflush(stdout);
    if (!found)
        ReportCommandError("%s", problem.empty() ? "the report is no longer open" : problem.c_str());
    return found;
}

// The steps of the --script, which takes the place of the other steps,
// read whole before the report is opened: 0, else the exit code of the
// failure written.
int readAutomationScriptSteps(const CommandArguments& arguments, std::vector<AutomationScriptStep>& steps)
{
    const std::string file = arguments.value(ScriptOption.name);
    // Because of this check the request list is empty whenever a script is run.
    if (!arguments.repeatedInOrder().empty())
        return ReportUsageError("--script takes the place of --get, --put, --call, --object and --field");
    // The standard input can be read to its end only once, so whichever of the two came second
    // would find nothing.
    if (file == "-" && arguments.value(LogonOption.name) == "-")
        return ReportUsageError("the script and the credentials cannot both come from the standard input");
    std::string text;
    if (!ReadScriptFile(file, text))
        return 1;
    std::string problem;
    if (!ReadAutomationScript(text, AutomationScriptLimits{}, steps, problem)) {
        ReportCommandError("%s: %s; nothing was run", TerminalSafe(file).c_str(), TerminalSafe(problem).c_str());
        return 1;
    }
    return 0;
}

// Returns 0 only when each step succeeded and a requested copy was written. Wrong options return
// what ReportUsageError gives, and other failures return 1.
int runAutomation(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    const std::string out = arguments.value(SaveOption.name);
    // An empty out stands for "no --save" below, so an empty name is refused before any step is
    // run.
    if (arguments.has(SaveOption.name) && out.empty())
        return ReportUsageError("--save needs a file name");
    std::vector<AutomationRequest> requests;
    std::string problem;
    if (!readAutomationRequests(arguments, requests, problem))
        return ReportUsageError(problem);
    const bool scripted = arguments.has(ScriptOption.name);
    std::vector<AutomationScriptStep> script;
    // The code is 0 on success, so the inner condition holds only for a failure, whose message has
    // been written already.
    if (scripted)
        if (const int code = readAutomationScriptSteps(arguments, script))
            return code;

    // The members that read records, count pages or print read the report's
    // query as a host's would.
    InstallQueryReadings();
    // Made before the application, report and root pointers, so that it outlives them: locals are
    // destroyed in reverse order.
    ReportHost host;
    // Names resolve through the type library, which this program carries
    // itself: linked in, its table registers when the program starts.
    (void)LumoraDesignRunTimeTypeLibraryTable();
    ComPtr<IApplication> application;
    if (const HRESULT made = makeAutomationApplication(application); FAILED(made)) {
        ReportCommandError("the application object: %s (0x%08X)", AutomationFailureText(made).c_str(),
            static_cast<unsigned>(made));
        return 1;
    }
    ComPtr<IReport> report;
    if (const HRESULT opened = openAutomationReport(*application, file, report); FAILED(opened)) {
        ReportCommandError("%s: %s (0x%08X)", TerminalSafe(file).c_str(), AutomationFailureText(opened).c_str(),
            static_cast<unsigned>(opened));
        return 1;
    }
    // The script run takes over from here, including the name of the copy, so the two result flags
    // below serve the option mode only.
    if (scripted)
        return RunAutomationScriptSteps(*application, *report, script, arguments.value(ScriptOption.name), out);
    // Decides the exit code alone. A failed get makes it 1 but does not keep the copy from being
    // written; only failedChange does that.
    bool allSucceeded = true;
    // The kind of the first change that failed ("put", "call"); none when
    // every one succeeded.
    const char* failedChange = nullptr;
    // The object the next path starts from. Without --object or --field it stays the report for
    // the whole run.
    ComPtr<IDispatch> root = ComPtr<IDispatch>::query(report.get(), IID_IDispatch);
    for (AutomationRequest& request : requests) {
        if (request.action == AutomationAction::Object || request.action == AutomationAction::Field) {
            // The lookup starts from the report or its document, not from the current root, so a
            // second --object is not searched for inside the first. The command ends on a miss
            // because the steps that follow would otherwise act on the object named before.
            if (!findAutomationTarget(*application, *report, request, root))
                return 1;
            continue;
        }
        // The document is asked for again at each request instead of being kept, so no pointer
        // from before an earlier step is used.
        const bool succeeded = RunAutomationRequest(*root, request, automationReportDocument(*application));
        allSucceeded = allSucceeded && succeeded;
        // Only the first failed change is kept for the message, and a get is no change. When a
        // call fails and then a put, the copy is "not written, as a call failed".
        if (!succeeded && !failedChange && request.action != AutomationAction::Get)
            failedChange = request.action == AutomationAction::Put ? "put" : "call";
    }
    // Flushed before the save, so results that could not be written end the command without
    // leaving a copy behind.
    if (std::fflush(stdout) != 0)
        return 1;
    if (!out.empty()) {
        if (failedChange) {
            ReportCommandError("%s: not written, as a %s failed", TerminalSafe(out).c_str(), failedChange);
            return 1;
        }
        // The flush after the save catches output that is still buffered by then, and a failure
        // there also gives exit code 1.
        if (!saveAutomationReport(*application, out) || std::fflush(stdout) != 0)
            return 1;
    }
    return allSucceeded ? 0 : 1;
}

} // namespace

// Built once, on the first call, and kept until the program ends, so callers may hold on to the
// reference.
const std::vector<HostCommand>& AutomationCommands()
{
    static const std::vector<HostCommand> commands = {
        {"automation", "REPORT", {GetOption, PutOption, CallOption, ObjectOption, FieldOption, ScriptOption, SaveOption},
            "Open REPORT through the application object's OpenReport, as an automation host does, and drive its "
            "IReport by member names through IDispatch, each --get, --put and --call in the order given. A PATH is "
            "dotted steps, each Name (a property get) or Name(ARG, ...) (a call), every step but the last giving an "
            "object: Database.Links.Count, ParameterFields.Item(1).Name. An ARG is an integer, true, false or a "
            "double-quoted string with \\\" and \\\\ escapes. --put sets the last step's property to VALUE, read "
            "the same way, a bare word that is no number or boolean being a string. --call calls the method METHOD "
            "(a PATH whose last step is the method) with the words after it up to the next option as its "
            "arguments, each read as a VALUE. The steps start from the report, or from the object the last "
            "--object or --field before them names: --object SECTION/NAME the report object NAME of the section "
            "as lumora sections names it (Da/Text1), through ISection.ReportObjects; --field a field definition "
            "by its formula form, {table.field}, {@formula}, {?parameter}, {#running total}, {%SQL expression} "
            "or a summary's formula name, as the report's field manager finds it. Each step prints one line: the "
            "path (a call's method and arguments), the HRESULT in hexadecimal (0x80020006) and the value (True "
            "or False for booleans, Empty, Null, an object's type name) or, on failure, the member's error "
            "description or the HRESULT's name, separated by tabs. Exit 1 when any fails; a section, object or "
            "field that is not there ends the command with exit 1. With --save the changed report is written to "
            "OUT, never to REPORT, once every put and call succeeded. With --script FILE (- for the standard input) "
            "the steps come from FILE instead, one a line, each from the report: PATH ARG... calls the method PATH "
            "names with the arguments after it, separated by blanks, a field's formula form in braces "
            "({customers.country}) passing the field definition's object, a PATH in parentheses "
            "((Database.Tables.Item(1))) what its get answers and a bare name of a type library constant "
            "(lmSTSum) its value; PATH = VALUE puts a property; ? PATH gets one; blank lines and lines starting "
            "with # are passed by. A property given arguments it does not take passes them to the default member "
            "of the object it answers (Sections(\"D\") is Sections.Item(\"D\")). Each step's line starts with "
            "its line number and a tab; the first step that fails stops the script with exit 1 and nothing is "
            "saved.",
            runAutomation, CommandOutput{.option = "--save", .inputs = {0}, .inputOptions = {"--script"}},
            CommandDatabases::Connects},
    };
    return commands;
}
