/*
 * Carries out checks, renames and deletes for the field proxies that pass themselves in. The
 * rename and delete work inside the proxy's readMember, ask the user first where needed, then let
 * a caller-supplied maker build the command. RunFieldDefinitionCommand is the one place where
 * those commands reach the document and where a failing status turns into an HRESULT with error
 * info.
 */
#include "automation/fielddefinitions/FieldDefinitionDesignerSteps.h"

#include "automation/shared/RDFieldDefinitionProxy.h"
#include "commands/objects/RDDeleteFieldIfPossibleCommand.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"

#include <memory>
#include <new>

namespace {

// "The field '%1s' is being used in the report. ... Are you sure you want to
// delete this field?" and "The field '%1s' could not be deleted. ...".
constexpr UINT FieldInUseQuestion = 24306;
constexpr UINT FieldNotDeletedMessage = 24309;

// Returns the button pressed. When the string cannot be loaded the box shows the bare formula
// name, so the user still sees which field is meant.
int showFieldMessage(UINT stringId, const CString& formulaName, UINT style)
{
    const std::unique_ptr<char16_t[]> text = LoadFormattedMessage(stringId, {formulaName});
    return MessageBoxW(nullptr, text ? text.get() : formulaName.GetString(), nullptr, style);
}

} // namespace

HRESULT AnswerFieldCheck(uint32_t status, VARIANT_BOOL* ok, BSTR* message)
{
    if (!ok || !message)
        return E_POINTER;
    *ok = VARIANT_TRUE;
    *message = nullptr;
    // Both outputs already hold the success answer here, so a zero status needs nothing more.
    if (status == 0)
        return S_OK;
    *ok = VARIANT_FALSE;
    CString text;
    (void)GetErrorChainMessage(MakeErrorInfo(status), text);
    return ReturnBstr(message, text);
}

HRESULT RunFieldDefinitionCommand(RDReportDocument& document, CSCommand* command, REFIID iid)
{
    // The makers allocate with nothrow new, so a null command means memory ran out.
    if (!command)
        return E_OUTOFMEMORY;
    bool executed = false;
    // Only the status decides the result: a command that was not executed but gave status 0 still
    // answers S_OK.
    if (const uint32_t status = document.executeCommandWithConfirmation(command, executed))
        return SetAutomationErrorFromStatus(iid, status);
    return S_OK;
}

HRESULT RenameFieldThroughDialog(RDFieldDefinitionProxy& proxy, int32_t fieldKind, LONG hWnd,
    const RenameCommandMaker& make, REFIID iid)
{
    return proxy.readMember([&](RDFieldDefinition& field) {
        RDReportDocument* document = proxy.getReportDocument();
        RDDesignerHostInterface* host = document ? document->getDesignerHost() : nullptr;
        // Without a document or a designer host there is no dialog to show, which counts as
        // nothing done and not as an error.
        if (!host)
            return S_OK;
        const CString oldName = field.getName();
        FieldNameDialogRequest request;
        request.fieldManager = field.getFieldManagerInterface();
        request.parent = RDFieldDefinitionProxy::parentWindowOf(hWnd);
        request.fieldKind = fieldKind;
        // The dialog is offered at most 255 characters, while the command gets the uncut old name:
        // for a name of 300 characters the dialog shows the first 255 and the command looks for
        // all 300.
        request.name = oldName.Left(255);
        if (host->runFieldNameDialog(request) != IDOK)
            return S_OK;
        return RunFieldDefinitionCommand(*document, make(document, oldName, request.name), iid);
    });
}

HRESULT DeleteFieldWithQuestions(RDFieldDefinitionProxy& proxy, bool dropUsesWhenUnused,
    const DeleteCommandMaker& make, REFIID iid)
{
    return proxy.readMember([&](RDFieldDefinition& field) {
        RDReportDocument* document = proxy.getReportDocument();
        if (!document)
            return E_POINTER;
        // Copied now, because the field may be gone by the time the last message names it.
        const CString formulaName = field.getFormulaName();
        const bool used = field.getUseCount() > 0;
        if (used && showFieldMessage(FieldInUseQuestion, formulaName, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return S_OK;
        // A used field gets here only after Yes. An unused one skips this step unless the caller
        // asked for it, and goes straight to the delete command.
        if (used || dropUsesWhenUnused) {
            auto* dropUses = new (std::nothrow) RDDeleteFieldIfPossibleCommand(document, &field);
            if (const HRESULT result = RunFieldDefinitionCommand(*document, dropUses, iid); FAILED(result))
                return result;
        }
        // Removing the uses may have taken the field with them.
        RDFieldDefinition* remaining = proxy.getFieldDefinition();
        // The field went away with its uses, so there is nothing left to delete.
        if (!remaining)
            return S_OK;
        if (remaining->getUseCount() > 0) {
            (void)showFieldMessage(FieldNotDeletedMessage, formulaName, MB_OK | MB_ICONEXCLAMATION);
            return S_OK;
        }
        // The maker gets the field asked for anew, not the reference from before the first
        // command, which may no longer be valid.
        return RunFieldDefinitionCommand(*document, make(document, *remaining), iid);
    });
}
