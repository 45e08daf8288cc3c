/*
 * Edits or creates a prompting parameter, depending on whether the field manager already has one
 * of the given name. Either way the model is filled first, the dialog works on the model, and on
 * OK the model builds the command that the document runs. The result lines are then taken from the
 * field found in the report and from the model's pick list.
 */
#include "tools/lumora/design/ParameterDialog.h"

#include "designer/database/RVCreateNewPromptingVarDlg.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ParameterDefinitionsListing.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>

int RunParameterDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!manager) {
        ReportCommandError("the report has no fields");
        return 1;
    }
    const CString name = CString::FromUtf8(context.name);
    // Null selects creation. Past the dialog the pointer is only tested to word the failure
    // message, not followed.
    const RDPromptingVarFieldDefinition* edited = manager->findPromptingVarFieldByName(name);
    RVCreateNewPromptingVarModel model;
    if (edited) {
        model.setupEdit(manager, definition->getStringCompareMode(), *edited, nullptr);
    } else {
        model.setupCreate(manager, definition->getStringCompareMode(), nullptr);
        model.m_name = name;
    }
    RVCreateNewPromptingVarDlg dialog(nullptr, document, model, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    CSCommand* command = model.makeCommand(&document, true);
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure(edited ? "editing the parameter" : "creating the parameter", status, NothingSaved);
        return 1;
    }
    // Looked up afresh under the model's name, since a created parameter did not exist before the
    // command and the model's name need not be the one asked for.
    const RDPromptingVarFieldDefinition* parameter = manager->findPromptingVarFieldByName(model.m_name);
    if (!parameter) {
        ReportHostFailure("finding the parameter", Status::MemoryFull, NothingSaved);
        return 1;
    }
    outcome.chosen.push_back("parameter: " + TerminalSafe(parameter->getName().ToUtf8()));
    outcome.chosen.push_back("type: " + ParameterValueTypeName(parameter->getValueType()));
    // One line for each pick list entry, in list order; an empty list prints none.
    for (int32_t i = 0; i < model.m_pickList.getCount(); ++i) {
        const CPromptValueData* value = model.m_pickList.getAt(i);
        outcome.chosen.push_back("default: " + TerminalSafe(value->getDisplayText().ToUtf8()));
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}
