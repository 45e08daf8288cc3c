/*
 * Takes an SQL command from a dialog and adds it to the report's database side. The connection to
 * the named database file is opened before the dialog is shown, so a wrong file fails before any
 * typing. After OK the text and parameters are listed, the command is made on that connection,
 * added to the report and asked for its alias. One status runs through these steps, and the first
 * failure skips the rest.
 */
#include "tools/lumora/design/SQLCommandDesignDialog.h"

#include "database/interface/DBDataInterface.h"
#include "designer/database/ReportCommand.h"
#include "designer/database/SQLCommandDialog.h"
#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DatabaseFileConnection.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

namespace {

// Numbers without a case of their own are also shown as "string".
const char* valueTypeName(int32_t valueType)
{
    switch (valueType) {
    case 6:
        return "number";
    case 7:
        return "currency";
    case 8:
        return "boolean";
    case 9:
        return "date";
    case 10:
        return "time";
    case 15:
        return "date-time";
    default:
        return "string";
    }
}

} // namespace

int RunSQLCommandDesignDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDefinition* definition = context.document->getReportDefinition();
    // Null both when there is no definition and when its data interface is of another type; one
    // message serves the two.
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    if (!data) {
        ReportCommandError("the report has no database side");
        return 1;
    }
    ComPtr<IQEConnection> connection;
    // An empty file name is refused without trying to open it.
    if (context.file.empty() || !OpenDatabaseFileConnection(*data, context.file, connection)) {
        ReportCommandError("%s: the database does not open (--file names it)", TerminalSafe(context.file).c_str());
        return 1;
    }
    SQLCommandDialog dialog(nullptr, SQLCommandModel::AddMode, true);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    outcome.chosen.push_back("command: " + TerminalSafe(dialog.getCommandText().ToUtf8()));
    const PromptParameterValueList& parameters = dialog.getParameters();
    for (int32_t index = 0; index < parameters.getSize(); ++index) {
        // A parameter Year of value type 6 with prompt "Which year" and default "2024" gives
        // "parameter: Year (number) Which year = 2024". Without a default the line ends after the
        // prompt.
        const PromptParameterValue& parameter = *parameters.getValue(index);
        outcome.chosen.push_back("parameter: " + TerminalSafe(parameter.name.ToUtf8()) + " ("
            + valueTypeName(parameter.valueType) + ") " + TerminalSafe(parameter.promptText.ToUtf8())
            + (parameter.hasDefault ? " = " + TerminalSafe(parameter.defaultText.ToUtf8()) : std::string()));
    }
    ComPtr<IQETable> command;
    uint32_t status = MakeReportCommand(*data, *connection, dialog.getCommandText(), parameters, command);
    // An Ok status with no command object is turned into NotSupported, so command is not null
    // wherever it is used below.
    if (status == Status::Ok)
        status = command ? AddReportCommand(*data, *command) : Status::NotSupported;
    BSTR alias = nullptr;
    // getAlias returns an HRESULT, not a Status code, so a failure is mapped before it is
    // reported.
    if (status == Status::Ok && FAILED(command->getAlias(&alias)))
        status = Status::NotSupported;
    if (status != Status::Ok) {
        ReportHostFailure("the command", status, NothingSaved);
        return 1;
    }
    // The alias is copied into the line before it is freed. A null alias prints as empty text, and
    // SysFreeString accepts null.
    outcome.chosen.push_back("added: " + TerminalSafe(CString(alias ? alias : u"").ToUtf8()));
    SysFreeString(alias);
    outcome.changed = true;
    return 0;
}
