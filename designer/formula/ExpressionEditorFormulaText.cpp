// The parts of the expression editors that edit a text of the formula
// language: the trees and the language by syntax, the check, and the save
// as one command whose failure keeps the editor modified.
#include "designer/formula/ExpressionEditorBase.h"

#include "designer/formula/FormulaEditorErrors.h"
#include "designer/formula/VFuncItemSource.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/VOpItemSource.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/names/FormulaReservedWords.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/editor/VEditLangConfig.h"

#include <memory>
#include <new>

// Both sources are allocated before either is configured, so running out of memory never leaves
// the editor with just one of them. On failure every tree goes, not only these two, and the status
// is returned for `createTrees` to pass on.
uint32_t VExpressionEditorBase::setFormulaSources(bool forCustomFunction)
{
    auto functions = std::unique_ptr<VFuncItemSource>(new (std::nothrow) VFuncItemSource(forCustomFunction));
    auto operators = std::unique_ptr<VOpItemSource>(new (std::nothrow) VOpItemSource(forCustomFunction, false));
    if (!functions || !operators) {
        destroyTrees();
        return FormulaMemoryFull;
    }
    // The sources are set up while the local pointers still own them; the moves into `setSource`
    // leave both pointers null.
    functions->setKeepItems(true);
    functions->setFieldManager(m_fieldManager);
    functions->setSyntax(static_cast<int32_t>(m_currentSyntax));
    operators->setKeepItems(true);
    operators->setSyntax(static_cast<int32_t>(m_currentSyntax));
    setSource(FunctionBarId, std::move(functions));
    setSource(OperatorBarId, std::move(operators));
    return 0;
}

// A tree without a source, or with another kind of source, is skipped because the cast gives null.
// The sources must take the syntax before the refreshes, which fill the trees from them.
// `m_currentSyntax` must change before `applyLanguage`, since `applyFormulaLanguage` picks
// keywords and language by it; during the refreshes it still holds the old syntax.
void VExpressionEditorBase::setTreesSyntax(uint32_t syntax, bool keepState)
{
    if (auto* functions = dynamic_cast<VFuncItemSource*>(getSource(FunctionBarId)))
        functions->setSyntax(static_cast<int32_t>(syntax));
    if (auto* operators = dynamic_cast<VOpItemSource*>(getSource(OperatorBarId)))
        operators->setSyntax(static_cast<int32_t>(syntax));
    refreshFunctionTree(keepState);
    refreshOperatorTree(keepState);
    m_currentSyntax = syntax;
    applyLanguage();
}

// The three keyword groups are joined with nothing put between them, so `extra` has to bring
// whatever separator the list needs. The user names come from the function source, so that source
// has to be in place and current before this runs.
void VExpressionEditorBase::applyFormulaLanguage(const CString& extra)
{
    CString keywords;
    GetFormulaKeywordList(keywords, m_currentSyntax);
    if (const auto* functions = dynamic_cast<VFuncItemSource*>(getSource(FunctionBarId)))
        keywords += functions->getUserNames();
    keywords += extra;
    const bool basic = m_currentSyntax == ExpressionBasicSyntax;
    (void)m_codeEditor.setLanguage(
        basic ? VEditLanguageBasic : VEditLanguageFormula, keywords.GetString(), basic ? u"rem" : nullptr);
}

// The owner frame's document wins whenever there is one, and the field is consulted only without
// it. The result can be null, which `saveFormulaText` treats as a failed save.
RDReportDocument* VExpressionEditorBase::documentOf(const RDFieldDefinitionInterface* field) const
{
    if (m_ownerFrame && m_ownerFrame->getDocument())
        return m_ownerFrame->getDocument();
    const RDReportDefinition* definition = field ? field->getReportDefinition() : nullptr;
    return definition ? definition->getDocument() : nullptr;
}

// The check borrows the real field: the text is put in, compiled and taken out again, so no
// command is run and the editor's saved state is untouched. A nonzero result of `compile` is the
// error status. The error is shown before the old text returns, while the field still holds the
// text the error is about.
void VExpressionEditorBase::checkFormulaText(RDFieldDefinitionInterface* field, const CString& text)
{
    WaitCursorScope wait;
    if (!field)
        return;
    // The field goes back to what it held, which for a new custom function
    // is no text rather than the template it is shown with.
    const CString keptText = field->getFormulaText();
    const uint32_t keptSyntax = field->getSyntax();
    field->setFormulaText(text, m_currentSyntax);
    if (const uint32_t status = field->compile())
        ShowFormulaEditorError(*this, MakeErrorInfo(status), field);
    else
        (void)showMessage(NoErrorsFound, MB_OK | MB_ICONASTERISK, nullptr);
    // Compiling again brings the field's compiled state back in line with the restored text. That
    // text may itself fail, for instance when it is empty, and its error is cleared so that it is
    // not taken for a result of this check.
    field->setFormulaText(keptText, keptSyntax);
    if (field->compile())
        ClearCurrentError();
    focusCodeEditor();
}

// Works in two stages: a trial compile of the new text on the field, then the lasting change
// through a command on the document. It takes the text from `m_editorText`, not from the code
// editor, so the caller must have brought that member up to date. It does not mark the editor as
// saved; a caller does that after true.
bool VExpressionEditorBase::saveFormulaText(RDFieldDefinitionInterface* field, bool askOnError, uint32_t question,
    const std::function<CSCommand*(RDReportDocument*)>& makeCommand)
{
    WaitCursorScope wait;
    if (!field)
        return true;
    const CString keptText = field->getFormulaText();
    const uint32_t keptSyntax = field->getSyntax();
    field->setFormulaText(m_editorText, m_currentSyntax);
    if (const uint32_t status = field->compile()) {
        if (askOnError) {
            // Starting from No means that a message box that sets no answer counts as a refusal.
            // Without `askOnError` this block is skipped and a text that does not compile goes on
            // to be saved.
            int answer = IDNO;
            (void)showMessage(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, &answer);
            if (answer != IDYES) {
                ShowFormulaEditorError(*this, MakeErrorInfo(status), field);
                return false;
            }
        }
        ClearCurrentError();
    }
    // The command makes the change, so the field first gets its old text back.
    field->setFormulaText(keptText, keptSyntax);
    RDReportDocument* document = documentOf(field);
    // Without a document `makeCommand` is never called, so a missing document and a command that
    // could not be made end in the same error.
    CSCommand* command = document ? makeCommand(document) : nullptr;
    if (!command) {
        ShowError(FormulaMemoryFull, m_hWnd);
        return false;
    }
    field->notifyDependents(static_cast<int32_t>(SaveDependentsHint), nullptr);
    if (const uint32_t status = document->executeCommand(command)) {
        ShowError(status, m_hWnd);
        return false;
    }
    return true;
}
