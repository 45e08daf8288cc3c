/*
 * Runs a driver's logon wizard on scripted steps and, when it finishes, opens the connection it
 * filled in. One connection object goes through the whole run: it gets the driver name, the sheet
 * edits it, then it is connected and its properties are printed. The checks on the arguments and
 * the script come before the wizard, so bad input stops the run early. The wizard's picture is
 * written before the connection is tried.
 */
#include "tools/lumora/design/LogonCommand.h"

#include "database/connections/QEEngineComponent.h"
#include "designer/database/DbLogonSheet.h"
#include "designer/database/LogonPropertyAccess.h"
#include "engines/queryengine/IQEEngine.h"
#include "database/engine/QEFailures.h"
#include "tools/lumora/design/HeadlessDesignSession.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/ScriptFiles.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>

namespace {

const CommandOption DriverOption{"--driver", "NAME", false, true};
const CommandOption ScriptOption{"--script", "FILE"};
const CommandOption RenderOption{"--render", "FILE.png"};

// Names the results that count as a normal end. Any other number gives null, which runLogon takes
// as a sign that the result is a failure code.
const char* logonResultText(INT_PTR result)
{
    switch (result) {
    case DbLogonSheetFinished:
        return "Finish";
    case DbLogonSheetCancelled:
        return "Cancel";
    case DbLogonSheetUnavailable:
        return "no logon properties";
    default:
        return nullptr;
    }
}

// The connection's logon properties, a line each: NAME=VALUE, a secret's
// value masked.
void printLogonProperties(IQEConnection* connection)
{
    // If the list can't be read, nothing is printed and the command still succeeds, since the
    // connection is already open by then.
    ComPtr<IQECollection> properties;
    LONG count = 0;
    if (FAILED(connection->getLogonProperties(properties.out())) || !properties
        || FAILED(properties->getCount(&count)))
        return;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IQEProperty> property;
        // A property that can't be fetched is skipped and the rest are still printed.
        if (FAILED(LogonPropertyAccess::itemAt(properties.get(), index, property.out())))
            continue;
        CString value;
        // A value that can't be read as text is masked too. For a property marked secret the value
        // isn't even fetched, because the left side of the test has already decided.
        const bool secret = (LogonPropertyAccess::optionsOf(property.get()) & LogonOptionSecret)
            || FAILED(LogonPropertyAccess::getStringValue(property.get(), value));
        std::printf("%s=%s\n", TerminalSafe(LogonPropertyAccess::nameOf(property.get()).view()).c_str(),
            secret ? "********" : TerminalSafe(value.view()).c_str());
    }
}

int runLogon(const CommandArguments& arguments)
{
    // Refuses an option that is given with an empty value; an option left out passes. For example,
    // --render with an empty text ends with "--render needs FILE.png".
    for (const CommandOption* option : {&DriverOption, &ScriptOption, &RenderOption}) {
        if (arguments.has(option->name) && arguments.value(option->name).empty())
            return ReportUsageError(std::string(option->name) + " needs " + option->valueName);
    }
    // The script file is read before the engine is made, so an unreadable file costs nothing more.
    // Without --script the text stays empty and the wizard gets no steps.
    std::string script;
    if (arguments.has(ScriptOption.name) && !ReadScriptFile(arguments.value(ScriptOption.name), script))
        return 1;
    // Declared before the engine and the connection, so it is destroyed after both. Keep this
    // order when adding locals.
    ReportHost host;
    ComPtr<IQEEngine> engine;
    if (const uint32_t status = GetEngineComponent(engine)) {
        ReportFailureText("the query engine could not be made", status);
        return 1;
    }
    ComPtr<IQEConnection> connection;
    const std::string driver = arguments.value(DriverOption.name);
    // The driver name is set only on a connection that was made. A failure of either step ends in
    // the same message and exit code 2, unlike the 1 of the other failures here.
    HRESULT made = engine->newConnection(connection.out());
    if (SUCCEEDED(made))
        made = connection->setDriverName(CString::FromUtf8(driver).GetString());
    if (FAILED(made)) {
        ReportCommandError("no driver '%s'", TerminalSafe(driver).c_str());
        return 2;
    }
    // The steps have to be in the session before DoModal, which returns only when the wizard has
    // ended. A step that can't be parsed therefore stops the command before any page is shown.
    HeadlessDesignSession session;
    if (std::string problem; !session.readScript(script, problem)) {
        ReportCommandError("%s: %s", TerminalSafe(arguments.value(ScriptOption.name)).c_str(), problem.c_str());
        return 1;
    }
    DbLogonSheet sheet(connection.get(), CString());
    const INT_PTR result = sheet.DoModal();
    if (const char* text = logonResultText(result)) {
        std::printf("%s\n", text);
    } else {
        // Here the result is not a button but an HRESULT, so it is narrowed and turned into a
        // status for the message.
        ReportFailureText("the logon wizard failed", StatusFromHResult(static_cast<HRESULT>(result)));
        return 1;
    }
    // This stands before the test for Finish, so a cancelled wizard is drawn as well.
    if (arguments.has(RenderOption.name)) {
        const std::string png = arguments.value(RenderOption.name);
        // No image exists when the wizard never came up. The result line has already been printed,
        // yet the exit code is 1 because the requested file is missing.
        if (!session.hasEndImage()) {
            ReportCommandError("the wizard was never shown; %s was not written", TerminalSafe(png).c_str());
            return 1;
        }
        if (!WriteBeside(png, true, [&](const std::string& path) { return session.writeEndImage(path); }))
            return 1;
    }
    // Cancel and a driver without logon properties are normal ends: nothing is connected, and the
    // code is 0 if the output could be written.
    if (result != DbLogonSheetFinished)
        return std::fflush(stdout) == 0 ? 0 : 1;
    // The sheet worked on this same connection object, so nothing has to be copied from the wizard
    // before connecting.
    if (const HRESULT connected = connection->connect(0); FAILED(connected)) {
        ReportFailureText("the connection could not be opened", GetErrorInfoText(connected));
        return 1;
    }
    std::printf("connected\n");
    printLogonProperties(connection.get());
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& LogonCommands()
{
    static const std::vector<HostCommand> commands = {
        {"logon", "", {DriverOption, ScriptOption, RenderOption},
            "Runs the logon wizard of the database driver NAME (lmdb_sqlite, lmdb_odbc) without a screen: its pages "
            "and controls are generated from the logon properties the driver describes. The steps of the script "
            "FILE are run on it, one a line, as `lumora design` takes them (type TEXT, key NAME, tab, click ID, "
            "pick ID TEXT ...; a generated control's id is its position on its page, the wizard's Back, Next and "
            "Finish are 12323, 12324 and 12325). It prints how the wizard ended (Finish, Cancel); after Finish it "
            "connects with the properties filled in and prints \"connected\" and the connection's logon "
            "properties, NAME=VALUE a line, a secret's value masked. With --render the wizard is drawn as it "
            "was when it ended into the PNG file.",
            runLogon, CommandOutput{.option = "--render", .inputs = {}, .inputOptions = {"--script"}}},
    };
    return commands;
}
