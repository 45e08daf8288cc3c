#include "designer/formula/VCustomFunctionEditor.h"

#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "designer/formula/FormulaEditorErrors.h"
#include "designer/formula/VFormulaEditorView.h"
#include "designer/formula/VFuncItemSource.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/VOpItemSource.h"
#include "fields/lists/VFormulaExampleListItem.h"
#include "formula/names/FormulaReservedWords.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "widgets/editor/VEditLangConfig.h"

#include <new>

IMPLEMENT_DYNAMIC(VCustomFunctionEditor, VExpressionEditorBase)

VCustomFunctionEditor::VCustomFunctionEditor(RDFieldDefinitionInterface* function, RDFieldManager* fieldManager,
    CWnd* parent, CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame)
    : VExpressionEditorBase(FormulaHelpId, fieldManager, parent, CustomFunctionFieldKind, errorChain, ownerFrame),
      m_function(function)
{
    m_currentSyntax = function && function->getSyntax() ? ExpressionBasicSyntax : ExpressionFirstSyntax;
    m_savedSyntax = m_currentSyntax;
}

std::unique_ptr<VExpressionEditorBase> VCustomFunctionEditor::make(RDFieldDefinitionInterface* field,
    RDFieldManager* fieldManager, VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly)
{
    if (!field || !field->isCustomFunctionField())
        return nullptr;
    auto editor =
        std::unique_ptr<VCustomFunctionEditor>(new (std::nothrow) VCustomFunctionEditor(field, fieldManager, view,
            nullptr, frame));
    if (editor)
        editor->setReadOnlyAtCreation(readOnly);
    return editor;
}

RDReportDocument* VCustomFunctionEditor::getDocument() const
{
    if (m_ownerFrame && m_ownerFrame->getDocument())
        return m_ownerFrame->getDocument();
    const RDReportDefinition* definition = m_function ? m_function->getReportDefinition() : nullptr;
    return definition ? definition->getDocument() : nullptr;
}

CString VCustomFunctionEditor::getTitleText() const
{
    CString title;
    (void)title.LoadString(TitleId);
    return title;
}

uint32_t VCustomFunctionEditor::createTrees()
{
    auto functions = std::unique_ptr<VFuncItemSource>(new (std::nothrow) VFuncItemSource(true));
    auto operators = std::unique_ptr<VOpItemSource>(new (std::nothrow) VOpItemSource(true, false));
    if (!functions || !operators) {
        destroyTrees();
        return MemoryFull;
    }
    functions->setKeepItems(true);
    functions->setFieldManager(m_fieldManager);
    functions->setSyntax(static_cast<int32_t>(m_currentSyntax));
    operators->setKeepItems(true);
    operators->setSyntax(static_cast<int32_t>(m_currentSyntax));
    setSource(FunctionBarId, std::move(functions));
    setSource(OperatorBarId, std::move(operators));
    return 0;
}

int VCustomFunctionEditor::onCreateEditor()
{
    if (VExpressionEditorBase::onCreateEditor() != 0)
        return -1;
    // A function that never had a text starts from the template.
    if (m_editorText.IsEmpty()) {
        m_editorText = getTemplateText(m_currentSyntax);
        m_savedText = m_editorText;
        resetToTemplate(m_currentSyntax);
    }
    m_codeEditor.setModified(FALSE);
    setSyntax(m_currentSyntax, true);
    buildWordList();
    return 0;
}

bool VCustomFunctionEditor::getItemInsertText(UINT barId, HTREEITEM item, CString& text, bool& hasCaretMark)
{
    if (!item || barId == FieldBarId)
        return false;
    hasCaretMark = true;
    VItemTree* tree = getTree(barId);
    auto* example = tree ? dynamic_cast<VFormulaExampleListItem*>(reinterpret_cast<CObject*>(tree->getItemData(item)))
                         : nullptr;
    if (!example || !example->isChoosable() || example->getFormulaText().IsEmpty())
        return false;
    text = example->getFormulaText();
    return true;
}

CString VCustomFunctionEditor::getTemplateText(uint32_t syntax) const
{
    if (syntax != ExpressionBasicSyntax)
        return CString(u"Function ()");
    const CString name = m_function ? m_function->getName() : CString();
    return u"Function " + name + u" ()\r\n    " + name + u" =\r\nEnd Function";
}

void VCustomFunctionEditor::resetToTemplate(uint32_t syntax)
{
    const CString text = getTemplateText(syntax);
    m_codeEditor.setText(text.GetString());
    const int close = text.Find(u')');
    if (close >= 0)
        m_codeEditor.setSel(close, close);
}

void VCustomFunctionEditor::setSyntax(uint32_t syntax, bool keepState)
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

void VCustomFunctionEditor::applyLanguage()
{
    CString keywords;
    GetFormulaKeywordList(keywords, m_currentSyntax);
    if (const auto* functions = dynamic_cast<VFuncItemSource*>(getSource(FunctionBarId)))
        keywords += functions->getUserNames();
    if (m_function)
        keywords += u" " + m_function->getName();
    const bool basic = m_currentSyntax == ExpressionBasicSyntax;
    (void)m_codeEditor.setLanguage(
        basic ? VEditLanguageBasic : VEditLanguageFormula, keywords.GetString(), basic ? u"rem" : nullptr);
}

void VCustomFunctionEditor::buildWordList()
{
    VExpressionEditorBase::buildWordList();
    if (m_function)
        wordList().addWord(m_function->getName());
}

bool VCustomFunctionEditor::isModified()
{
    return VExpressionEditorBase::isModified() || m_currentSyntax != m_savedSyntax;
}

int32_t VCustomFunctionEditor::queryClose(bool restore)
{
    if (restore) {
        m_currentSyntax = m_savedSyntax;
        m_codeEditor.setModified(FALSE);
    }
    m_promptResult = PromptNo;
    promptSave();
    return m_promptResult;
}

CString VCustomFunctionEditor::getDefinitionText() const
{
    return m_function ? m_function->getFormulaText() : CString();
}

void VCustomFunctionEditor::refreshFromDefinition()
{
    // The new name reaches the trees, the keywords and the words.
    const uint32_t syntax = m_currentSyntax;
    setSyntax(syntax == ExpressionBasicSyntax ? ExpressionFirstSyntax : ExpressionBasicSyntax, true);
    setSyntax(syntax, true);
    buildWordList();
    // The Basic text carries the name: it is shown as the function now has it.
    if (m_currentSyntax == ExpressionBasicSyntax) {
        m_editorText = getDefinitionText();
        m_savedText = m_editorText;
        m_codeEditor.setText(m_editorText.GetString());
        focusCodeEditor();
        m_codeEditor.setModified(FALSE);
    }
}

uint32_t VCustomFunctionEditor::compileText(const CString& text, uint32_t syntax)
{
    if (!m_function)
        return 0;
    m_function->setFormulaText(text, syntax);
    return m_function->compile();
}

void VCustomFunctionEditor::revertTo(const CString& text)
{
    if (compileText(text, m_savedSyntax))
        ClearCurrentError();
}

void VCustomFunctionEditor::showStatusError(uint32_t status)
{
    ShowFormulaEditorError(*this, MakeErrorInfo(status), m_function);
}

void VCustomFunctionEditor::onShowErrors(CSErrorInfo* chain)
{
    if (chain) {
        ShowFormulaEditorError(*this, CSErrorInfoRef(chain), m_function);
        m_pendingErrors = nullptr;
        return;
    }
    focusCodeEditor();
}

void VCustomFunctionEditor::checkText()
{
    WaitCursorScope wait;
    m_editorText = getCodeEditorText();
    // The function goes back to what it held, which for a new function is
    // no text rather than the template it is shown with.
    const CString keptText = getDefinitionText();
    const uint32_t keptSyntax = m_function ? m_function->getSyntax() : 0;
    if (const uint32_t status = compileText(m_editorText, m_currentSyntax))
        showStatusError(status);
    else
        (void)showMessage(NoErrorsMessage, MB_OK | MB_ICONASTERISK, nullptr);
    if (compileText(keptText, keptSyntax))
        ClearCurrentError();
    focusCodeEditor();
}

bool VCustomFunctionEditor::save(bool askOnError)
{
    if (!isModified())
        return true;
    WaitCursorScope wait;
    m_editorText = getCodeEditorText();
    const CString keptText = getDefinitionText();
    const uint32_t keptSyntax = m_function ? m_function->getSyntax() : 0;
    if (const uint32_t status = compileText(m_editorText, m_currentSyntax)) {
        if (askOnError) {
            int answer = IDNO;
            (void)showMessage(SaveWithErrorQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, &answer);
            if (answer != IDYES) {
                showStatusError(status);
                return false;
            }
        }
        ClearCurrentError();
    }
    if (m_function) {
        // The command makes the change, so the function first gets its old text back.
        m_function->setFormulaText(keptText, keptSyntax);
        RDReportDocument* document = getDocument();
        auto* command = document ? new (std::nothrow) RDChangeCustomFunctionTextCommand(document, m_function,
                                       m_editorText, m_currentSyntax)
                                 : nullptr;
        if (!command) {
            ShowError(MemoryFull, m_hWnd);
            return false;
        }
        m_function->notifyDependents(static_cast<int32_t>(DependentsHint), nullptr);
        if (const uint32_t status = document->executeCommand(command)) {
            ShowError(status, m_hWnd);
            return false;
        }
    }
    m_savedText = m_editorText;
    m_savedSyntax = m_currentSyntax;
    if (m_ownerFrame)
        m_ownerFrame->refreshNodeKindKeepSelection(WorkshopNodeKind::ReportCustomFunctions);
    m_codeEditor.setModified(FALSE);
    return true;
}
