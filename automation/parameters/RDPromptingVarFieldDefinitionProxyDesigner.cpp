// The designer's interface of a parameter field's automation object: the
// parameter dialog, renaming and deleting, each run as a command of the
// document.
#include "automation/parameters/RDPromptingVarFieldDefinitionProxy.h"

#include "commands/objects/RDDeleteFieldIfPossibleCommand.h"
#include "commands/parameters/RDChangePromptVarNameCommand.h"
#include "commands/parameters/RDDeletePromptVarCommand.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"

#include <new>

namespace {

// Lets a designer client edit, rename or delete a parameter through dialogs and document commands.
// Each action gets the field from fieldForChange, asks the user where needed, and passes a command
// to runParameterCommand, which turns a failing status into error information. A user who cancels,
// or a document without a designer host where a dialog is needed, gives S_OK with nothing changed.
// The reference counting methods forward to the outer object, which this interface shares with the
// others.
constexpr UINT ParameterDialogCaption = 22702;
constexpr UINT FieldInUseQuestion = 24306;
constexpr UINT FieldStillInUseMessage = 24309;

// Runs `command` (none: nothing to do) through the document's executor;
// a failure as error information for the designer interface.
HRESULT runParameterCommand(RDReportDocument& document, CSCommand* command)
{
    // Only the status decides the result. `executed` is not passed on, so S_OK does not tell the
    // client that the command really ran.
    bool executed = false;
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(IID_IDParameterFieldDefinition, status);
    return S_OK;
}

} // namespace

// All three IUnknown methods go to the outer object. COM requires this for an object with several
// interfaces: identity and lifetime must be the same whichever interface the client holds.
HRESULT RDPromptingVarFieldDefinitionProxy::XDesignerParameterFieldDefinition::QueryInterface(REFIID iid,
    void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDPromptingVarFieldDefinitionProxy::XDesignerParameterFieldDefinition::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDPromptingVarFieldDefinitionProxy::XDesignerParameterFieldDefinition::Release()
{
    return outer()->ExternalRelease();
}

// The host shows the dialog and hands back a command instead of changing the field itself. If it
// hands back none, `command` stays null and runParameterCommand has nothing to do. The automation
// lock is held until the method returns, so also while the dialog is open.
HRESULT RDPromptingVarFieldDefinitionProxy::XDesignerParameterFieldDefinition::editParameterField(LONG hWnd)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    RDReportDocument* reportDocument = outer()->getReportDocument();
    if (!reportDocument)
        return E_POINTER;
    RDReportDocument& document = *reportDocument;
    RDDesignerHostInterface* host = document.getDesignerHost();
    if (!host)
        return S_OK;
    CSCommand* command = nullptr;
    if (const uint32_t status = host->editPromptingVarWithDialog(document, *field, parentWindowOf(hWnd), command))
        return SetAutomationErrorFromStatus(IID_IDParameterFieldDefinition, status);
    return runParameterCommand(document, command);
}

HRESULT RDPromptingVarFieldDefinitionProxy::XDesignerParameterFieldDefinition::renameParameterField(LONG hWnd)
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    RDReportDocument* reportDocument = outer()->getReportDocument();
    if (!reportDocument)
        return E_POINTER;
    RDReportDocument& document = *reportDocument;
    RDDesignerHostInterface* host = document.getDesignerHost();
    // A copy of the name, needed after the dialog because the command takes both the old and the
    // new one.
    const CString oldName = field->getName();
    FieldNameDialogRequest request;
    request.fieldManager = field->getFieldManagerInterface();
    request.parent = parentWindowOf(hWnd);
    request.fieldKind = RDFieldDefinition::ParameterKind;
    // The name goes both ways: it fills the dialog at the start and holds the user's entry after
    // IDOK. It is not compared with the old name, so confirming without a change still runs the
    // command.
    request.name = oldName;
    if (!host || host->runFieldNameDialog(request) != IDOK)
        return S_OK;
    auto* command = new (std::nothrow) RDChangePromptVarNameCommand(&document, oldName, request.name);
    if (!command)
        return E_OUTOFMEMORY;
    return runParameterCommand(document, command);
}

// Works in two steps when the field is in use: after the user agrees, one command tries to remove
// its uses, and a second one deletes the parameter. An unused parameter goes straight to the
// second command without a question.
HRESULT RDPromptingVarFieldDefinitionProxy::XDesignerParameterFieldDefinition::deleteParameterField()
{
    AutomationLock lock;
    RDPromptingVarFieldDefinition* field = nullptr;
    if (const HRESULT result = outer()->fieldForChange(field); FAILED(result))
        return result;
    RDReportDocument* reportDocument = outer()->getReportDocument();
    if (!reportDocument)
        return E_POINTER;
    RDReportDocument& document = *reportDocument;
    // Copied now because the last message needs it after the first command, when the field object
    // it came from may be gone.
    const CString formulaName = field->getFormulaName();
    if (field->getUseCount() != 0) {
        if (MessageBoxFromResources(ParameterDialogCaption, FieldInUseQuestion, MB_YESNO | MB_ICONQUESTION,
                {formulaName})
            != IDYES)
            return S_OK;
        auto* dropper = new (std::nothrow) RDDeleteFieldIfPossibleCommand(&document, field);
        if (!dropper)
            return E_OUTOFMEMORY;
        if (const HRESULT result = runParameterCommand(document, dropper); FAILED(result))
            return result;
        // The field manager may have dropped the parameter already.
        field = outer()->getField();
        // The old pointer must not be used past this point. A null here means the parameter has
        // already gone, which is what the client wanted, so the call succeeds.
        if (!field)
            return S_OK;
    }
    // Counts again, since the first command may leave some uses behind. Deletion goes on only at
    // zero; otherwise the user sees a message and the client still gets S_OK.
    if (field->getUseCount() != 0) {
        (void)MessageBoxFromResources(ParameterDialogCaption, FieldStillInUseMessage, MB_OK | MB_ICONEXCLAMATION,
            {formulaName});
        return S_OK;
    }
    auto* command = new (std::nothrow) RDDeletePromptVarCommand(&document, field);
    if (!command)
        return E_OUTOFMEMORY;
    return runParameterCommand(document, command);
}
