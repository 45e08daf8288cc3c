/*
 * Takes a document's record and group selection formulas through a modal edit. One SelectExpertRun
 * carries both formulas and their parsed trees through the stages: the offer of unparsed text, the
 * dialog, and the closing commit or cancel. That last stage is reached even when the dialog never
 * opens.
 */
#include "designer/experts/RunSelectExpert.h"

#include "designer/experts/FieldSelectionDialog.h"
#include "designer/experts/SelectExpertRun.h"
#include "designer/format/FormatFormulaRequest.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

namespace {

// A formula whose text did not parse is offered to the workshop; false
// when the workshop was accepted and the text still does not parse.
bool offerUnparsedFormula(SelectExpertRun& run, int which, RDFieldManagerInterface* fields, CWnd* parent)
{
    SelectionFormulaContext& context = run.context(which);
    // Empty text has no tree either, but there is nothing in it to repair, so it goes straight to
    // the expert.
    if (!context.formula || context.tree || context.formula->getFormulaText().IsEmpty())
        return true;
    FormatFormulaRequest request;
    request.formula = dynamic_cast<RDFormulaFieldDefinition*>(context.formula->asFieldDefinition());
    request.fieldManager = static_cast<RDFieldManager*>(fields);
    request.owner = parent;
    request.valueKind = 1;
    if (!RunFormulaWorkshop(request))
        return true;
    // The workshop's edit is a command of its own: Cancel here keeps it.
    run.keepCurrentText(which);
    if (ParseSelectionFormula(context.formula, context.tree) == 0)
        return true;
    ClearCurrentError();
    return false;
}

} // namespace

SelectExpertResult RunSelectExpert(RDReportDocument& document, CWnd* parent, RDFieldDefinitionInterface* initialField)
{
    SelectExpertResult outcome;
    // Preset so that a dialog that never opens leads to cancel below.
    outcome.result = IDCANCEL;
    RDReportDefinition* definition = document.getReportDefinition();
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    SelectExpertRun run(document);
    // A failed start does not end the run: the error is cleared and a formula left without a tree
    // is offered next.
    if (run.start() != 0)
        ClearCurrentError();
    bool opens = true;
    // Once the record formula has failed, the group formula is no longer offered.
    for (int which : {SelectExpertRun::RecordFormula, SelectExpertRun::GroupFormula})
        opens = opens && offerUnparsedFormula(run, which, fields, parent);
    if (opens) {
        FieldSelectionDialog dialog(parent, run, fields, initialField, true, &outcome.fieldAdded);
        outcome.result = dialog.DoModal();
    }
    const HWND owner = parent ? parent->m_hWnd : nullptr;
    if (outcome.result == IDOK)
        outcome.status = run.commit(outcome.commands);
    else
        outcome.status = run.cancel();
    // The failure is shown here, so `status` tells callers what happened without their having to
    // show it again.
    if (outcome.status)
        ShowError(outcome.status, owner);
    return outcome;
}
