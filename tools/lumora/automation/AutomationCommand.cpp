#include "tools/lumora/automation/AutomationCommand.h"

#include "automation/application/CMApplication.h"
#include "platform/base/Utf.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/automation/AutomationCalls.h"
#include "tools/lumora/automation/AutomationPath.h"
#include "tools/lumora/automation/AutomationReportAccess.h"
#include "tools/lumora/automation/AutomationValueText.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

const CommandOption GetOption{"--get", "PATH", true};
const CommandOption PutOption{"--put", "PATH=VALUE", true};
const CommandOption SaveOption{"--save", "OUT"};

// One --get or --put, read before the report is opened.
struct AutomationRequest {
    std::string path;
    std::vector<AutomationStep> steps;
    bool put = false;
    AutomationValue value;
};

bool readAutomationRequests(const CommandArguments& arguments, std::vector<AutomationRequest>& requests,
    std::string& problem)
{
    for (const auto& [option, given] : arguments.repeatedInOrder()) {
        AutomationRequest request;
        request.put = option == PutOption.name;
        std::string valueText;
        request.path = given;
        if (request.put && !SplitAutomationPut(given, request.path, valueText)) {
            problem = "--put " + TerminalSafe(given) + ": no '=' between the path and the value";
            return false;
        }
        std::string wrong;
        if (!ParseAutomationPath(request.path, request.steps, wrong)
            || (request.put && !ParseAutomationValue(valueText, request.value, wrong))) {
            problem = option + " " + TerminalSafe(given) + ": " + wrong;
            return false;
        }
        requests.push_back(std::move(request));
    }
    return true;
}

void printAutomationLine(const std::string& path, HRESULT result, const std::string& text)
{
    std::printf("%s\t0x%08X\t%s\n", TerminalSafe(path).c_str(), static_cast<unsigned>(result), text.c_str());
}

// Runs one request against the report and prints its line; whether it
// succeeded.
bool runAutomationRequest(IDispatch& report, AutomationRequest& request)
{
    // A failure's text is the error information this member leaves, not an
    // earlier one's.
    (void)SetErrorInfo(0, nullptr);
    AutomationValue answered;
    const HRESULT result = request.put ? PutAutomationPath(report, request.steps, request.value.get())
                                       : GetAutomationPath(report, request.steps, answered.get());
    if (FAILED(result)) {
        printAutomationLine(request.path, result, AutomationFailureText(result));
        return false;
    }
    printAutomationLine(request.path, result, AutomationValueText(request.put ? request.value.get() : answered.get()));
    return true;
}

int runAutomation(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    const std::string out = arguments.value(SaveOption.name);
    if (arguments.has(SaveOption.name) && out.empty())
        return ReportUsageError("--save needs a file name");
    std::vector<AutomationRequest> requests;
    std::string problem;
    if (!readAutomationRequests(arguments, requests, problem))
        return ReportUsageError(problem);

    // The members that read records, count pages or print read the report's
    // query as a host's would.
    InstallQueryReadings();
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
    bool allSucceeded = true;
    bool putsSucceeded = true;
    for (AutomationRequest& request : requests) {
        const bool succeeded = runAutomationRequest(*report, request);
        allSucceeded = allSucceeded && succeeded;
        putsSucceeded = putsSucceeded && (succeeded || !request.put);
    }
    if (std::fflush(stdout) != 0)
        return 1;
    if (!out.empty()) {
        if (!putsSucceeded) {
            ReportCommandError("%s: not written, as a put failed", TerminalSafe(out).c_str());
            return 1;
        }
        if (!saveAutomationReport(*application, out) || std::fflush(stdout) != 0)
            return 1;
    }
    return allSucceeded ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& AutomationCommands()
{
    static const std::vector<HostCommand> commands = {
        {"automation", "REPORT", {GetOption, PutOption, SaveOption},
            "Open REPORT through the application object's OpenReport, as an automation host does, and drive its "
            "IReport by member names through IDispatch, each --get and --put in the order given. A PATH is dotted "
            "steps, each Name (a property get) or Name(ARG, ...) (a call), every step but the last giving an "
            "object: Database.Links.Count, ParameterFields.Item(1).Name. An ARG is an integer, true, false or a "
            "double-quoted string with \\\" and \\\\ escapes. --put sets the last step's property to VALUE, read "
            "the same way, a bare word that is no number or boolean being a string. Each prints one line: the "
            "path, the HRESULT in hexadecimal (0x80020006) and the value (True or False for booleans, Empty, Null, an object's type "
            "name) or, on failure, the member's error description or the HRESULT's name, separated by tabs. Exit "
            "1 when any fails. With --save the changed report is written to OUT, never to REPORT, once every put "
            "succeeded.",
            runAutomation, CommandOutput{.option = "--save", .inputs = {0}}},
    };
    return commands;
}
