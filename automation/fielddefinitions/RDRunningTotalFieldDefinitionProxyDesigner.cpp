// The designer's edits of a running total: the running-total dialog, the
// field-name dialog and deletion, each made by commands the document runs,
// so that they can be undone where the commands can.
#include "automation/fielddefinitions/RDRunningTotalFieldDefinitionProxy.h"

#include "automation/fielddefinitions/SummaryOperationRules.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "commands/groups/RDChangeRunningTotalNameCommand.h"
#include "commands/groups/RDDeleteRunningTotalCommand.h"
#include "commands/groups/RDEditRunningTotalCommand.h"
#include "commands/objects/RDDeleteFieldIfPossibleCommand.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"

#include <cstdint>
#include <memory>
#include <new>

namespace {

// "Confirm Command", the caption of the delete question.
constexpr UINT DeleteQuestionCaptionId = 16970;

// The interface carries the window handle as a 32-bit LONG. Going through intptr_t widens it with
// its sign to pointer size, so on a 64-bit build -2 becomes 0xFFFFFFFFFFFFFFFE, and 0 becomes a
// null parent.
HWND windowOf(LONG handle)
{
    return reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
}

// Copies a condition into the plain form the dialog edits. Only pointers are copied:
// choice.formula is the very formula the model uses, which is why its text has to be remembered
// before the dialog runs. A running total without a condition gives a default choice.
RunningTotalConditionChoice choiceOf(const RDRTotalConditionRef* condition)
{
    RunningTotalConditionChoice choice;
    if (condition) {
        choice.kind = condition->getConditionKind();
        choice.field = condition->getField();
        choice.group = condition->getAreaPair();
        choice.formula = condition->getFormula();
    }
    return choice;
}

// A formula's text as it was before the dialog could change it.
struct RememberedFormula {
    RDFieldDefinitionInterface* formula = nullptr;
    CString text;
    uint32_t syntax = 0;
};

// Must run before the dialog, since the text is copied here while the formula itself stays shared.
// For any other kind of condition the formula stays null, so addFormulaTextChange later finds no
// match and adds no command.
RememberedFormula rememberFormula(const RunningTotalConditionChoice& choice)
{
    RememberedFormula remembered;
    if (choice.kind == RDRTotalConditionRef::OnFormula && choice.formula) {
        remembered.formula = choice.formula;
        remembered.text = choice.formula->getFormulaText();
        remembered.syntax = choice.formula->getSyntax();
    }
    return remembered;
}

// Activated: a group condition takes its group's level only then, and the
// run resets by that level.
RDRTotalConditionRef* makeCondition(const RunningTotalConditionChoice& choice)
{
    // The choice holds wider pointer types than the condition takes. dynamic_cast turns a null, or
    // an object of another class, into null instead of a wrong pointer. The caller owns the
    // result, which is null when memory runs out.
    auto* condition = new (std::nothrow) RDRTotalConditionRef(choice.kind,
        dynamic_cast<RDFieldDefinition*>(choice.field), choice.group,
        dynamic_cast<RDFormulaFieldDefinition*>(choice.formula));
    if (condition)
        condition->activate();
    return condition;
}

// The dialog changed a formula condition's text in the formula itself: the
// old text goes back and the new one comes again through a command in
// `composite`. False when the command cannot be made.
bool addFormulaTextChange(RDReportDocument& document, RDMultipleCommandCommand& composite,
    const RunningTotalConditionChoice& choice, const RememberedFormula& remembered)
{
    // Having nothing to add counts as success. This also covers a condition the user moved from a
    // formula to, say, a group: the former formula's text is then not compared at all.
    if (choice.kind != RDRTotalConditionRef::OnFormula || !choice.formula)
        return true;
    RDFieldDefinitionInterface* formula = choice.formula;
    // A formula the dialog made holds only what the dialog wrote, and an
    // unchanged one needs nothing: a text command of a condition formula
    // cannot be undone, and would empty the history.
    if (formula != remembered.formula)
        return true;
    // Read the new text and syntax before the old ones are put back, because setFormulaText
    // overwrites both. If the formula held "x > 1" and the dialog left "x > 2", the formula
    // returns to "x > 1" here and the command carries "x > 2".
    const CString text = formula->getFormulaText();
    const uint32_t syntax = formula->getSyntax();
    // A change of syntax alone counts as a change, even when the text is identical.
    if (text == remembered.text && syntax == remembered.syntax)
        return true;
    formula->setFormulaText(remembered.text, remembered.syntax);
    auto* command = new (std::nothrow) RDChangeFormulaTextCommand(&document, formula, text, syntax);
    return command && composite.addCommand(command);
}

} // namespace

// Only running totals make this proxy, so the model is always one.
template <class Body> HRESULT RDRunningTotalFieldDefinitionProxy::designRunningTotal(Body body) const
{
    return changeMember([&](RDFieldDefinition& field) { return body(static_cast<RDRunningTotalFieldDefinition&>(field)); });
}

// The dialog works on a request filled from the model, and the model's own settings change only
// when the composite runs. Cancelling returns S_OK just as a finished edit does, so the caller
// cannot tell the two apart.
HRESULT RDRunningTotalFieldDefinitionProxy::editRunningTotal(HWND parent) const
{
    return designRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        RDReportDocument* document = getReportDocument();
        if (!document)
            return E_POINTER;
        RunningTotalDialogRequest request;
        request.fieldManager = runningTotal.getFieldManagerInterface();
        request.parent = parent;
        request.name = runningTotal.getName();
        request.summarizedField = runningTotal.getSummarizedField();
        request.operation = runningTotal.getOperation();
        request.secondField = runningTotal.getSecondField();
        request.operationParameter = runningTotal.getOperationParameter();
        request.percentageFlag = runningTotal.getPercentageFlag();
        request.resetCondition = choiceOf(runningTotal.getResetCondition());
        request.evaluateCondition = choiceOf(runningTotal.getEvaluateCondition());
        // Both formulas are remembered ahead of runRunningTotalDialog; taken afterwards, the old
        // text would already be lost.
        const RememberedFormula resetFormula = rememberFormula(request.resetCondition);
        const RememberedFormula evaluateFormula = rememberFormula(request.evaluateCondition);
        RDDesignerHostInterface* host = document->getDesignerHost();
        // A document without a designer host is treated like a cancelled dialog.
        if (!host || host->runRunningTotalDialog(request) != IDOK)
            return S_OK;

        std::unique_ptr<RDMultipleCommandReverseUndoCommand> composite(new (std::nothrow)
                RDMultipleCommandReverseUndoCommand(document, RDEditRunningTotalCommand::NameId));
        if (!composite)
            return E_OUTOFMEMORY;
        // Both conditions are built anew even if the user changed neither, so the command receives
        // objects of its own and not those the model holds.
        RDRTotalConditionRef* reset = makeCondition(request.resetCondition);
        RDRTotalConditionRef* evaluate = makeCondition(request.evaluateCondition);
        if (!reset || !evaluate
            || !addFormulaTextChange(*document, *composite, request.resetCondition, resetFormula)
            || !addFormulaTextChange(*document, *composite, request.evaluateCondition, evaluateFormula)) {
            // Until the edit command is constructed, this method owns both conditions. Either may
            // be null here, which delete accepts.
            delete reset;
            delete evaluate;
            return E_OUTOFMEMORY;
        }
        // Settings the chosen operation does not use are dropped: the parameter becomes 0 and the
        // second field null, whatever the dialog left in the request. In the call below evaluate
        // comes before reset; both have the same type, so the compiler would not notice a swap.
        const int32_t operation = request.operation;
        // The command finds the running total by the name it has; the
        // field-name dialog, not this one, renames it.
        auto* edit = new (std::nothrow) RDEditRunningTotalCommand(document, runningTotal.getName(),
            dynamic_cast<RDFieldDefinition*>(request.summarizedField), operation,
            static_cast<int16_t>(summaryOperationTakesParameter(operation) ? request.operationParameter : 0), request.percentageFlag,
            evaluate, reset,
            summaryOperationTakesSecondField(operation) ? dynamic_cast<RDFieldDefinition*>(request.secondField) : nullptr);
        // Once the command exists the conditions belong to it, so the later failure paths no
        // longer delete them.
        if (!edit) {
            delete reset;
            delete evaluate;
            return E_OUTOFMEMORY;
        }
        // The edit joins the composite after any formula text changes.
        if (!composite->addCommand(edit))
            return E_OUTOFMEMORY;
        bool executed = false;
        // release() gives the composite to the document. The executed flag is not looked at, so
        // S_OK means only that no error status came back.
        if (const uint32_t status = document->executeCommandWithConfirmation(composite.release(), executed))
            return SetAutomationErrorFromStatus(IID_IDRunningTotalFieldDefinition, status);
        return S_OK;
    });
}

HRESULT RDRunningTotalFieldDefinitionProxy::renameRunningTotal(HWND parent) const
{
    return designRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        RDReportDocument* document = getReportDocument();
        if (!document)
            return E_POINTER;
        FieldNameDialogRequest request;
        request.fieldManager = runningTotal.getFieldManagerInterface();
        request.parent = parent;
        request.fieldKind = RDFieldDefinition::RunningTotalKind;
        request.name = runningTotal.getName();
        RDDesignerHostInterface* host = document->getDesignerHost();
        if (!host || host->runFieldNameDialog(request) != IDOK)
            return S_OK;
        // The command finds the running total by its present name. The new name is passed on as
        // the dialog returned it, with no check here.
        auto* command = new (std::nothrow) RDChangeRunningTotalNameCommand(document, runningTotal.getName(), request.name);
        if (!command)
            return E_OUTOFMEMORY;
        bool executed = false;
        if (const uint32_t status = document->executeCommandWithConfirmation(command, executed))
            return SetAutomationErrorFromStatus(IID_IDRunningTotalFieldDefinition, status);
        return S_OK;
    });
}

// Deletes in two separately run commands, not one composite, because whether the second is needed
// depends on what the first leaves behind.
HRESULT RDRunningTotalFieldDefinitionProxy::deleteRunningTotal() const
{
    return designRunningTotal([&](RDRunningTotalFieldDefinition& runningTotal) {
        RDReportDocument* document = getReportDocument();
        if (!document)
            return E_POINTER;
        // Both names are copied now because the first command may destroy the running total; after
        // it has run, the runningTotal reference must not be used.
        const CString formulaName = runningTotal.getFormulaName();
        const CString name = runningTotal.getName();
        // An unused running total is deleted without a question. Any answer but Yes ends the call
        // with S_OK and nothing changed.
        if (runningTotal.getUseCount() > 0
            && MessageBoxFromResources(DeleteQuestionCaptionId, DeleteUsedFieldQuestionId,
                   MB_YESNO | MB_ICONQUESTION, {formulaName})
                != IDYES)
            return S_OK;
        auto* dropShowing = new (std::nothrow) RDDeleteFieldIfPossibleCommand(document, &runningTotal);
        if (!dropShowing)
            return E_OUTOFMEMORY;
        bool executed = false;
        if (const uint32_t status = document->executeCommandWithConfirmation(dropShowing, executed))
            return SetAutomationErrorFromStatus(IID_IDRunningTotalFieldDefinition, status);
        // Dropping what showed the running total may have taken it away.
        const RDFieldDefinition* still = getFieldDefinition();
        // The field is asked for again through the proxy; null means that it is already gone and
        // the work is done.
        if (!still)
            return S_OK;
        // With three uses of which the first command could drop two, one remains: the message
        // appears, the running total stays, and the two dropped uses are not restored here.
        if (still->getUseCount() > 0) {
            (void)ShowErrorCodeMessage(FieldNotDeletedId, {formulaName});
            return S_OK;
        }
        // Deletes by the name copied at the start.
        auto* remove = new (std::nothrow) RDDeleteRunningTotalCommand(document, name);
        if (!remove)
            return E_OUTOFMEMORY;
        if (const uint32_t status = document->executeCommandWithConfirmation(remove, executed))
            return SetAutomationErrorFromStatus(IID_IDRunningTotalFieldDefinition, status);
        return S_OK;
    });
}

// ---- IDRunningTotalFieldDefinition ----

HRESULT RDRunningTotalFieldDefinitionProxy::XDesignerRunningTotalFieldDefinition::QueryInterface(REFIID iid,
    void** object)
{
    // All three IUnknown methods forward to the proxy, so this part shares its identity and
    // reference count with the proxy's other interfaces.
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDRunningTotalFieldDefinitionProxy::XDesignerRunningTotalFieldDefinition::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDRunningTotalFieldDefinitionProxy::XDesignerRunningTotalFieldDefinition::Release()
{
    // The last release may destroy the proxy and this embedded part with it, so nothing may touch
    // a member afterwards.
    return outer()->ExternalRelease();
}

HRESULT RDRunningTotalFieldDefinitionProxy::XDesignerRunningTotalFieldDefinition::editRunningTotalField(LONG hWnd)
{
    // The entry points only convert the handle; the checks happen in designRunningTotal.
    return outer()->editRunningTotal(windowOf(hWnd));
}

HRESULT RDRunningTotalFieldDefinitionProxy::XDesignerRunningTotalFieldDefinition::renameRunningTotalField(LONG hWnd)
{
    return outer()->renameRunningTotal(windowOf(hWnd));
}

HRESULT RDRunningTotalFieldDefinitionProxy::XDesignerRunningTotalFieldDefinition::deleteRunningTotalField()
{
    return outer()->deleteRunningTotal();
}
