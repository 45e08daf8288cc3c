/*
 * Edits the text of one custom function in the workshop. Opening it fills an empty function with a
 * template; saving turns the text into a command on the report document and then refreshes the
 * function's tree nodes. m_editorText is the text last taken up, while m_savedText and
 * m_savedSyntax describe the last saved state and change together after a successful save. The
 * base class supplies the window, the trees and the checking, and these overrides add what depends
 * on the function, above all its name.
 */
#include "designer/formula/VCustomFunctionEditor.h"

#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "designer/formula/FormulaEditorErrors.h"
#include "designer/formula/VFormulaEditorView.h"
#include "designer/formula/VGeneralEditorController.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(VCustomFunctionEditor, VExpressionEditorBase)

VCustomFunctionEditor::VCustomFunctionEditor(RDFieldDefinitionInterface* function, RDFieldManager* fieldManager,
    CWnd* parent, CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame)
    : VExpressionEditorBase(FormulaHelpId, fieldManager, parent, CustomFunctionFieldKind, errorChain, ownerFrame),
      m_function(function)
{
    // Any syntax other than 0 counts as Basic; a null function starts in the first syntax.
    m_currentSyntax = function && function->getSyntax() ? ExpressionBasicSyntax : ExpressionFirstSyntax;
    m_savedSyntax = m_currentSyntax;
}

std::unique_ptr<VExpressionEditorBase> VCustomFunctionEditor::make(RDFieldDefinitionInterface* field,
    RDFieldManager* fieldManager, VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly)
{
    // Fields of other kinds give null, and so does a failed allocation, so the caller has to test
    // the result.
    if (!field || !field->isCustomFunctionField())
        return nullptr;
    auto editor =
        std::unique_ptr<VCustomFunctionEditor>(new (std::nothrow) VCustomFunctionEditor(field, fieldManager, view,
            nullptr, frame));
    if (editor)
        editor->setReadOnlyAtCreation(readOnly);
    return editor;
}


CString VCustomFunctionEditor::getTitleText() const
{
    CString title;
    (void)title.LoadString(TitleId);
    return title;
}

uint32_t VCustomFunctionEditor::createTrees()
{
    return setFormulaSources(true);
}

int VCustomFunctionEditor::onCreateEditor()
{
    if (VExpressionEditorBase::onCreateEditor() != 0)
        return -1;
    // A function that never had a text starts from the template.
    if (m_editorText.IsEmpty()) {
        // The template is also taken as the saved text, and the modified mark is cleared below, so
        // merely opening an empty function does not count as a change.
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
    // Set before the lookup, so it is true even when the item has no example text and the result
    // is false.
    hasCaretMark = true;
    return getItemExampleText(barId, item, text);
}

CString VCustomFunctionEditor::getTemplateText(uint32_t syntax) const
{
    if (syntax != ExpressionBasicSyntax)
        return CString(u"Function ()");
    // Basic returns a value by assigning to the function's name, so the name appears twice: for
    // "Tax" the text has "Function Tax ()" and "Tax =". The other syntax carries no name.
    const CString name = m_function ? m_function->getName() : CString();
    return u"Function " + name + u" ()\r\n    " + name + u" =\r\nEnd Function";
}

void VCustomFunctionEditor::resetToTemplate(uint32_t syntax)
{
    const CString text = getTemplateText(syntax);
    m_codeEditor.setText(text.GetString());
    // The caret goes between the parentheses, ready for arguments: in "Function ()" the closing
    // one is at index 10, and in "Function Tax ()" at 14.
    const int close = text.Find(u')');
    if (close >= 0)
        m_codeEditor.setSel(close, close);
}

void VCustomFunctionEditor::setSyntax(uint32_t syntax, bool keepState)
{
    setTreesSyntax(syntax, keepState);
}

void VCustomFunctionEditor::applyLanguage()
{
    // The function's own name is coloured as a keyword.
    applyFormulaLanguage(m_function ? u" " + m_function->getName() : CString());
}

void VCustomFunctionEditor::buildWordList()
{
    VExpressionEditorBase::buildWordList();
    if (m_function)
        wordList().addWord(m_function->getName());
}



CString VCustomFunctionEditor::getDefinitionText() const
{
    return m_function ? m_function->getFormulaText() : CString();
}

void VCustomFunctionEditor::refreshFromDefinition()
{
    // The new name reaches the trees, the keywords and the words.
    const uint32_t syntax = m_currentSyntax;
    // The syntax is switched to the other one and back. The local copy holds the one to return to,
    // whatever the first call leaves in m_currentSyntax.
    setSyntax(syntax == ExpressionBasicSyntax ? ExpressionFirstSyntax : ExpressionBasicSyntax, true);
    setSyntax(syntax, true);
    buildWordList();
    // The Basic text carries the name: it is shown as the function now has it.
    if (m_currentSyntax == ExpressionBasicSyntax) {
        // This replaces the text in the editor, which is why the rename in
        // VCustomFunctionDialogWorker saves a modified Basic text first. In the other syntax the
        // text stays as typed.
        m_editorText = getDefinitionText();
        m_savedText = m_editorText;
        m_codeEditor.setText(m_editorText.GetString());
        focusCodeEditor();
        m_codeEditor.setModified(FALSE);
    }
}


void VCustomFunctionEditor::revertTo(const CString& text)
{
    if (!m_function)
        return;
    // The text goes back with the syntax it was saved in, since the current one may have been
    // switched since. A compile error in it is cleared, not shown.
    m_function->setFormulaText(text, m_savedSyntax);
    if (m_function->compile())
        ClearCurrentError();
}


void VCustomFunctionEditor::onShowErrors(CSErrorInfo* chain)
{
    // Errors that have been shown are no longer pending; without any, the focus returns to the
    // text.
    if (chain) {
        ShowFormulaEditorError(*this, CSErrorInfoRef(chain), m_function);
        m_pendingErrors = nullptr;
        return;
    }
    focusCodeEditor();
}

void VCustomFunctionEditor::checkText()
{
    checkFormulaText(m_function, getCodeEditorText());
}

bool VCustomFunctionEditor::save(bool askOnError)
{
    if (!isModified())
        return true;
    m_editorText = getCodeEditorText();
    // The command is built on request, from the text and syntax held in the members, so
    // m_editorText has to be set before this.
    const auto makeCommand = [this](RDReportDocument* document) -> CSCommand* {
        return new (std::nothrow) RDChangeCustomFunctionTextCommand(document, m_function, m_editorText,
            m_currentSyntax);
    };
    if (!saveFormulaText(m_function, askOnError, SaveWithErrorQuestion, makeCommand))
        return false;
    // Reached only after a successful save; a refused one leaves the saved text and syntax as they
    // were and the editor still modified.
    m_savedText = m_editorText;
    m_savedSyntax = m_currentSyntax;
    if (m_ownerFrame)
        m_ownerFrame->refreshNodeKindKeepSelection(WorkshopNodeKind::ReportCustomFunctions);
    m_codeEditor.setModified(FALSE);
    return true;
}
