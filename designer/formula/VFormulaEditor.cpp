/*
 * Edits one formula definition as text and writes it back through a command. createTrees picks and
 * filters the fields that suit the use kind, and onCreateEditor prepares the text, the syntax and
 * the field tree. m_currentSyntax decides the template, the form of browsed values and the syntax
 * that is saved, while revertTo goes back to m_savedSyntax. A text equal to the bare template
 * counts as an empty formula when it is checked or saved.
 */
#include "designer/formula/VFormulaEditor.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "designer/formula/FormulaEditorErrors.h"
#include "designer/formula/VFieldItemSource.h"
#include "designer/formula/VFuncItemSource.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/VOpItemSource.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/values/ValueTextParsing.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(VFormulaEditor, VExpressionEditorBase)

namespace {

// The fields a formula of the use kind may not name are left out of its
// field tree; headings (items without a field) always stay.
uint16_t formulaFieldFilter(VFieldListItem* item, uint32_t useKind)
{
    if (!item || !item->isFieldLike())
        return 1;
    const RDFieldDefinition* field = item->getFieldDefinition(false);
    if (!field)
        return 1;
    if (field->isBlobOrGraphicField())
        return 0;
    // Besides blob and graphic fields, two kinds lose one more sort: running totals are left out
    // of a group selection, memo fields out of a record search.
    if (useKind == RDFieldDefinitionInterface::GroupSelection && field->isRunningTotalField())
        return 0;
    if (useKind == RDFieldDefinitionInterface::RecordSearch && field->isMemoField())
        return 0;
    return 1;
}

struct FieldSourceChoice {
    int32_t kind;
    uint16_t memo;
    uint16_t groupNames;
    uint16_t parameters;
};

FieldSourceChoice fieldSourceFor(uint32_t useKind)
{
    // The numbers fill FieldSourceChoice in order, so {4, 1, 0, 1} is source kind 4 with memo
    // fields and parameters but no group names. RecordSearch asks for memo fields here, yet
    // formulaFieldFilter drops them.
    switch (useKind) {
    case RDFieldDefinitionInterface::GroupNameFormula:
        return {5, 1, 1, 1};
    case RDFieldDefinitionInterface::AlertCondition:
    case RDFieldDefinitionInterface::AlertMessage:
    case RDFieldDefinitionInterface::RunningTotalCondition:
        return {6, 1, 1, 1};
    case RDFieldDefinitionInterface::RecordSelection:
        return {4, 1, 0, 1};
    case RDFieldDefinitionInterface::RecordSearch:
        return {3, 1, 1, 1};
    default:
        return {2, 1, 1, 1};
    }
}

} // namespace

VFormulaEditor::VFormulaEditor(RDFieldDefinitionInterface* formula, RDFieldManager* fieldManager, CWnd* parent,
    CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame)
    : VExpressionEditorBase(FormulaHelpId, fieldManager, parent, FormulaFieldKind, errorChain, ownerFrame),
      m_formula(formula), m_useKind(formula ? formula->getUseKind() : RDFieldDefinitionInterface::ReportFormula)
{
    // Any nonzero syntax of the formula means the Basic one. Without a formula the editor starts
    // as for a report formula in the first syntax.
    m_currentSyntax = formula && formula->getSyntax() ? ExpressionBasicSyntax : ExpressionFirstSyntax;
    m_savedSyntax = m_currentSyntax;
}

uint32_t VFormulaEditor::TitleId(uint32_t useKind)
{
    switch (useKind) {
    case 0:
        return 16836;
    case 1:
        return 16837;
    case 2:
        return 16838;
    case 3:
        return 17434;
    case 4:
        return 17435;
    case 6:
        return 16776;
    case 8:
        return 18038;
    case 9:
        return 17564;
    case 12:
        return 17453;
    case 13:
        return 17454;
    default:
        return 0;
    }
}

CString VFormulaEditor::getTitleText() const
{
    CString title;
    if (const uint32_t id = TitleId(m_useKind))
        (void)title.LoadString(id);
    return title;
}


uint32_t VFormulaEditor::createTrees()
{
    const FieldSourceChoice choice = fieldSourceFor(m_useKind);
    auto fields = std::unique_ptr<VFieldItemSource>(
        new (std::nothrow) VFieldItemSource(choice.kind, choice.memo, choice.groupNames, choice.parameters));
    if (!fields) {
        destroyTrees();
        return MemoryFull;
    }
    // Filter and tables go in while fields still owns the source; the move below gives it away.
    fields->setFilter(formulaFieldFilter, m_useKind);
    showReportTables(*fields, m_tables);
    setSource(FieldBarId, std::move(fields));
    return setFormulaSources(false);
}

int VFormulaEditor::onCreateEditor()
{
    if (VExpressionEditorBase::onCreateEditor() != 0)
        return -1;
    if (m_editorText.IsEmpty()) {
        m_editorText = getTemplateText(m_currentSyntax);
        resetToTemplate(m_currentSyntax);
    }
    // Comes after the template is put in, so that text does not count as the user's change.
    m_codeEditor.setModified(FALSE);
    setSyntax(m_currentSyntax, true);
    refreshFieldTree(true);
    buildWordList();
    // The allowance is read here, at creation, which is why setAllowSyntaxSwitch has to be called
    // earlier.
    m_syntaxSwitchAllowed = m_allowSyntaxSwitch;
    return 0;
}

bool VFormulaEditor::getItemInsertText(UINT barId, HTREEITEM item, CString& text, bool& hasCaretMark)
{
    if (barId == FieldBarId) {
        RDFieldDefinition* field = getItemField(barId, item);
        if (!field)
            return false;
        text = field->getFormulaForm();
        hasCaretMark = false;
        return true;
    }
    if (!getItemExampleText(barId, item, text))
        return false;
    hasCaretMark = true;
    // A function text that begins and ends with a double quote, such as "a!", keeps its
    // exclamation mark as a character instead of a caret place. The length test stops a lone quote
    // from passing as both the opening and the closing one.
    if (barId == FunctionBarId && text.GetLength() >= 2 && text[0] == u'"' && text[text.GetLength() - 1] == u'"')
        hasCaretMark = false;
    return true;
}

CString VFormulaEditor::getValueText(int32_t valueType, const void* value) const
{
    CString text;
    (void)FormatValueAsFormulaText(valueType, value, m_currentSyntax == ExpressionBasicSyntax ? 2 : 1, text);
    return text;
}

CString VFormulaEditor::getTemplateText(uint32_t syntax) const
{
    return syntax == ExpressionBasicSyntax ? CString(u"formula = ") : CString();
}

void VFormulaEditor::resetToTemplate(uint32_t syntax)
{
    const CString text = getTemplateText(syntax);
    m_codeEditor.setText(text.GetString());
    // In "formula = " the equals sign is at index 8, so the caret goes to 10, the end of the text.
    // The first syntax's empty template has none, and the caret is left alone.
    const int equals = text.Find(u'=');
    if (equals >= 0)
        m_codeEditor.setSel(equals + 2, equals + 2);
}

void VFormulaEditor::setSyntax(uint32_t syntax, bool keepState)
{
    setTreesSyntax(syntax, keepState);
}

void VFormulaEditor::applyLanguage()
{
    applyFormulaLanguage(CString());
}



CString VFormulaEditor::getDefinitionText() const
{
    return m_formula ? m_formula->getFormulaText() : CString();
}

void VFormulaEditor::refreshFromDefinition()
{
    VItemTree* tree = getTree(FieldBarId);
    auto* fields = dynamic_cast<VFieldItemSource*>(getSource(FieldBarId));
    if (!tree || !fields || !tree->m_hWnd)
        return;
    CSStringArray& memory = treeExpansionMemory(FieldBarId);
    // The open branches are noted before clear removes them, and reopened after the insertion even
    // when that reported an error.
    tree->saveExpandedState(memory);
    fields->clear(*tree);
    if (const uint32_t status = fields->insertRootItems(*tree))
        ShowError(status, m_hWnd);
    tree->restoreExpandedState(memory);
}


CString VFormulaEditor::readEditorText()
{
    CString text = getCodeEditorText();
    // Only an exact match counts: "formula = " with its trailing blank reads as empty, while
    // "formula =" is kept as text.
    if (text == getTemplateText(m_currentSyntax))
        text.Empty();
    return text;
}

void VFormulaEditor::revertTo(const CString& text)
{
    if (!m_formula)
        return;
    // The saved syntax goes with the text, as m_currentSyntax may have been switched since the
    // last save.
    m_formula->setFormulaText(text, m_savedSyntax);
    if (m_formula->compile())
        ClearCurrentError();
}


void VFormulaEditor::showChainError(CSErrorInfoRef chain)
{
    ShowFormulaEditorError(*this, std::move(chain), m_formula);
}

void VFormulaEditor::onShowErrors(CSErrorInfo* chain)
{
    if (chain) {
        showChainError(CSErrorInfoRef(chain));
        m_pendingErrors = nullptr;
        return;
    }
    focusCodeEditor();
}

void VFormulaEditor::checkText()
{
    checkFormulaText(m_formula, readEditorText());
}

bool VFormulaEditor::save(bool)
{
    if (!isModified())
        return true;
    m_editorText = readEditorText();
    // A formula's save always asks about a text with errors.
    const auto makeCommand = [this](RDReportDocument* document) -> CSCommand* {
        // Reads m_editorText when saveFormulaText calls it, so the text has to be stored before.
        // When memory runs out it returns null.
        return new (std::nothrow) RDChangeFormulaTextCommand(document, m_formula, m_editorText, m_currentSyntax);
    };
    if (!saveFormulaText(m_formula, true, SaveWithErrorQuestion, makeCommand))
        return false;
    markSaved();
    return true;
}
