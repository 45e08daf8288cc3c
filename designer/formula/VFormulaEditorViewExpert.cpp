// The formula expert as the view's editor of kind 2: a pane inside the view
// over a model on the view's formula, switched with the formula editor.
#include "designer/formula/FormulaExpertDialog.h"
#include "designer/formula/FormulaExpertModel.h"
#include "designer/formula/VFormulaEditor.h"
#include "designer/formula/VFormulaEditorView.h"
#include "designer/formula/VGeneralEditorController.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

#include <new>

// Closes whatever is shown before it checks anything, so a null formula or a failed pane still
// leaves the view empty rather than on the old editor. The fields are set only once the pane's
// window exists.
bool VFormulaEditorView::showExpertFor(RDFormulaFieldDefinition* formula)
{
    (void)closeEditor(true, true);
    RDReportDefinition* definition = m_document ? m_document->getReportDefinition() : nullptr;
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!formula || !manager || !m_hWnd)
        return false;
    WaitCursorScope wait;
    m_expertModel.reset(new (std::nothrow) FormulaExpertModel(*manager, *m_document, *formula));
    if (m_expertModel)
        m_expert.reset(new (std::nothrow) FormulaExpertDialog(*m_expertModel, *m_document, this));
    // The pane is built on the model by reference, so the failure path drops the pane first and
    // the model after it.
    if (!m_expert || !m_expert->createPane(this, m_frame)) {
        m_expert.reset();
        m_expertModel.reset();
        return false;
    }
    // The hold is taken after the last failure return, so no earlier exit has one to give back.
    // closeExpert releases it.
    formula->addHold();
    m_field = formula;
    m_readOnly = false;
    m_kind = FormulaExpertKind;
    layout();
    m_expert->ShowWindow(SW_SHOW);
    m_expert->getTree().SetFocus();
    return true;
}

bool VFormulaEditorView::opensInExpert(RDFieldDefinitionInterface* field, bool readOnly)
{
    if (!m_frame)
        return false;
    const uint32_t choice = m_frame->getEditorChoice();
    // The choice counts for one call: it is reset before any test, so it is used up even when the
    // field turns out not to be a formula.
    m_frame->setEditorChoice(VGeneralEditorController::ChooseFromFormula);
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(field);
    // The pane edits no read-only formula: those stay in the editor.
    if (!formula || !m_document || readOnly || choice == VGeneralEditorController::FormulaEditorChoice
        || formula->getUseKind() != RDFieldDefinitionInterface::ReportFormula)
        return false;
    // An explicit expert choice skips the test of the text. Under ChooseFromFormula the pane is
    // used only when CanExpressFormula accepts the formula.
    return choice == VGeneralEditorController::FormulaExpertChoice || FormulaExpertModel::CanExpressFormula(formula);
}

uint32_t VFormulaEditorView::closeExpert(bool discard, bool withoutConsulting)
{
    // A cancel returns before anything is released, so the pane, its model and the held formula
    // stay as they were. With `withoutConsulting` the pane is not asked at all.
    if (!withoutConsulting && m_expert->queryClose(discard) == IDCANCEL)
        return UserCancelled;
    if (m_field)
        m_field->releaseHold();
    m_field = nullptr;
    if (m_expert->m_hWnd) {
        m_expert->ShowWindow(SW_HIDE);
        m_expert->DestroyWindow();
    }
    m_expert.reset();
    m_expertModel.reset();
    m_kind = NoEditorKind;
    m_readOnly = false;
    return 0;
}

bool VFormulaEditorView::switchExpertToEditor()
{
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(m_field);
    if (!formula)
        return false;
    // An unsaved call goes on in the editor as its modified text; one the
    // expert cannot build yet leaves the editor on the saved formula.
    CString text;
    // The text has to be built before showEditorFor, which closes the pane and with it the model
    // that builds it.
    if (m_expertModel->isModified()) {
        uint32_t message = 0;
        text = m_expertModel->buildFormulaText(message);
        if (message)
            text.Empty();
    }
    // opensInExpert answers false for this choice, so a formula the expert could express is not
    // sent back to the pane.
    if (m_frame)
        m_frame->setEditorChoice(VGeneralEditorController::FormulaEditorChoice);
    if (!showEditorFor(formula, false))
        return false;
    if (!text.IsEmpty()) {
        m_editor->getCodeEditor().setText(text.GetString());
        // The flag is set after the text, so the editor treats the carried-over call as unsaved.
        m_editor->getCodeEditor().setModified(TRUE);
    }
    if (m_frame)
        m_frame->setTitleText(getTitleText());
    return true;
}
