/*
 * Runs the running total expert on a request and takes back its formula edits on Cancel. The
 * request is loaded into a model, and the texts of its condition formulas are set aside before the
 * expert starts. OK writes the model back to the request; any other end leaves the request
 * unwritten.
 */
#include "designer/experts/RunningTotalDialog.h"

#include "designer/experts/VRTotalEditDialog.h"
#include "designer/format/VDesignerHost.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/mfc/windows/CWnd.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RunningTotalDialogRequest.h"

#include <vector>

namespace {

// A condition formula's text as the expert found it.
struct RunningTotalKeptFormula {
    // Not owned; the address also tells formulas that were there at the start from later ones.
    RDFormulaFieldDefinition* formula;
    CString text;
    uint32_t syntax;
};

bool runningTotalIsKept(const std::vector<RunningTotalKeptFormula>& kept, const RDFormulaFieldDefinition* formula)
{
    for (const RunningTotalKeptFormula& entry : kept) {
        if (entry.formula == formula)
            return true;
    }
    return false;
}

} // namespace

int RunRunningTotalDialog(RunningTotalDialogRequest& request)
{
    auto* manager = dynamic_cast<RDFieldManager*>(request.fieldManager);
    RDReportDefinition* definition = manager ? manager->getReportDefinition() : nullptr;
    if (!definition)
        return IDCANCEL;
    VRTotalEditDialogModel model(*definition, request.editMode, false, nullptr);
    model.loadFrom(request);
    std::vector<RunningTotalKeptFormula> kept;
    for (const VRTotalEditDialogModel::Condition* condition : {&model.reset, &model.evaluate}) {
        // Both conditions may use the same formula, which is then kept once.
        if (condition->formula && !runningTotalIsKept(kept, condition->formula))
            kept.push_back({condition->formula, condition->formula->getFormulaText(), condition->formula->getSyntax()});
    }
    if (RunRunningTotalExpert(model, request.parent ? CWnd::FromHandle(request.parent) : nullptr)) {
        model.writeTo(request);
        return IDOK;
    }
    // The expert can change formula texts in place, so dropping the model would not undo that;
    // text and syntax go back together.
    for (const RunningTotalKeptFormula& entry : kept)
        entry.formula->setFormulaText(entry.text, entry.syntax);
    for (VRTotalEditDialogModel::Condition* condition : {&model.reset, &model.evaluate}) {
        // A formula not among the kept ones came in while the expert ran, so it is discarded.
        if (condition->formula && !runningTotalIsKept(kept, condition->formula))
            model.discardFormula(*condition);
    }
    return IDCANCEL;
}

void RegisterRunningTotalDialog()
{
    VDesignerHost::instance().registerRunningTotalDialog(RunRunningTotalDialog);
}
