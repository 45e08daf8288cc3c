/*
 * Runs a report's first pass and prints its alerts with the messages of their firings,
 * tab-separated, to standard output. runAlerts reads the alerts through the same automation
 * interfaces a host uses, and writeAlert adds each alert's text to one shared string. That string
 * is printed only after the last alert has been read, so a failure leaves standard output without
 * a partial listing. The members answer with HRESULTs, which alertFailureText turns into the
 * message for the user.
 */
#include "tools/lumora/data/AlertsCommand.h"

#include "automation/alerts/CMReportAlerts.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ErrorInfo.h"
#include "platform/mfc/core/CString.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "typelib/Lumora/IReportAlert.h"
#include "typelib/Lumora/IReportAlertInstance.h"
#include "typelib/Lumora/IReportAlertInstances.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// A text an interface handed out, made safe for the terminal and freed.
void appendAlertText(std::string& out, BSTR text)
{
    // Takes ownership of the text: the caller must not use or free it afterwards. A null BSTR adds
    // nothing and is fine to free.
    AppendTerminalSafe(out, CString(text ? text : u"").ToUtf8(), Backslash::Doubled);
    SysFreeString(text);
}

// What a member's failure says: its error information, else its HRESULT.
std::string alertFailureText(HRESULT result)
{
    // GetErrorInfo hands over the thread's error object and clears it, so this must run once per
    // failure, and the object is released here.
    IErrorInfo* info = nullptr;
    std::string text;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description)
            appendAlertText(text, description);
        info->Release();
    }
    char code[32];
    // Ten characters and the terminating zero, well inside the buffer: E_FAIL gives "0x80004005",
    // shown in brackets after a description, or alone after "the alerts answered".
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    return text.empty() ? std::string("the alerts answered ") + code : text + " (" + code + ")";
}

// One alert's line and its firings' lines.
HRESULT writeAlert(IReportAlert& alert, std::string& out)
{
    BSTR name = nullptr;
    VARIANT_BOOL enabled = VARIANT_FALSE;
    BSTR condition = nullptr;
    BSTR message = nullptr;
    // All four getters run, left to right, before the loop looks at the first result. A failure of
    // one can therefore leave texts from the others, which is why all three are freed.
    for (HRESULT result : {alert.get_Name(&name), alert.get_IsEnabled(&enabled), alert.get_ConditionFormula(&condition),
             alert.get_DefaultMessage(&message)}) {
        if (FAILED(result)) {
            for (BSTR text : {name, condition, message})
                SysFreeString(text);
            return result;
        }
    }
    // From here on appendAlertText frees each text, so the later returns have no strings left to
    // release.
    appendAlertText(out, name);
    out += enabled ? "\tenabled\t" : "\tdisabled\t";
    appendAlertText(out, condition);
    out += '\t';
    appendAlertText(out, message);
    out += '\n';
    IReportAlertInstances* instances = nullptr;
    if (HRESULT result = alert.get_AlertInstances(&instances); FAILED(result))
        return result;
    LONG count = 0;
    HRESULT result = instances->get_Count(&count);
    // Instances count from 1. A failed get_Count leaves result failed, so the loop does not start
    // and the failure is returned below.
    for (LONG i = 1; SUCCEEDED(result) && i <= count; ++i) {
        IReportAlertInstance* instance = nullptr;
        result = instances->get_Item(i, &instance);
        if (FAILED(result))
            break;
        BSTR fired = nullptr;
        result = instance->get_AlertMessage(&fired);
        // The instance is released before the result is checked, so a failed message does not leak
        // it.
        instance->Release();
        if (FAILED(result))
            break;
        out += '\t';
        appendAlertText(out, fired);
        out += '\n';
    }
    instances->Release();
    return result;
}

int runAlerts(const CommandArguments& arguments)
{
    const std::string& file = arguments.operand(0);
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    // Declared before the collection, which is built on its document; the alerts are released
    // before this goes out of scope.
    ReportRun report;
    if (const int code = report.run(file, options))
        return code;
    auto* collection = new (std::nothrow) CMReportAlerts(report.document());
    if (!collection) {
        ReportHostFailure(file, ReportError(Status::MemoryFull));
        return 1;
    }
    // The collection lives by its reference count: nothing here deletes it, and the use of it ends
    // with the Release below, ahead of both exits.
    collection->addRefAndLock();
    IReportAlerts* alerts = collection->getReportAlerts();
    std::string out;
    LONG count = 0;
    HRESULT result = alerts->get_Count(&count);
    for (LONG i = 1; SUCCEEDED(result) && i <= count; ++i) {
        // get_Item takes its index as a VARIANT, here a 32-bit integer counting from 1. It owns no
        // memory, so it needs no clearing.
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        IReportAlert* alert = nullptr;
        result = alerts->get_Item(index, &alert);
        if (SUCCEEDED(result)) {
            result = writeAlert(*alert, out);
            alert->Release();
        }
    }
    alerts->Release();
    if (FAILED(result)) {
        ReportCommandError("%s: %s", TerminalSafe(file).c_str(), alertFailureText(result).c_str());
        return 1;
    }
    // Written by length, so the whole text goes out in one call.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

} // namespace

const std::vector<HostCommand>& AlertsCommands()
{
    static const std::vector<HostCommand> commands = {
        { "alerts", "REPORT", { { "--param", "NAME=VALUE", true } },
            "Runs the first pass of REPORT (its parameters answered as by params, each --param giving one) and "
            "prints its alerts and those of its subreports as a host reaches them: one line an alert, its name, "
            "\"enabled\" or \"disabled\", its condition formula and its default message separated by tabs, then "
            "one line for each time it fired in the records read, a tab and the alert's message.",
            runAlerts, {}, CommandDatabases::Connects },
    };
    return commands;
}
