/*
 * Hosts, in a child window, the editor for one field: a formula, SQL expression or custom function
 * editor, or the expert pane. showEditorFor closes what is open, picks the editor by the field's
 * kind and takes a hold on the field once the editor's window exists; closeEditor gives the hold
 * back and resets the state. Saving, focus, title and layout go to the expert when m_expert is
 * set, else to m_editor. The makers of SQL and custom function editors are shared by all views.
 */
#include "designer/formula/VFormulaEditorView.h"

#include "designer/formula/FormulaEditorErrors.h"
#include "designer/formula/FormulaExpertDialog.h"
#include "designer/formula/FormulaExpertModel.h"
#include "designer/formula/VCustomFunctionEditor.h"
#include "designer/formula/VFormulaEditor.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/VSQLExpressionEditor.h"
#include "designer/formula/VSQLExpressionEditorWindow.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(VFormulaEditorView, CWnd)

namespace {

constexpr const char16_t* editorViewClass = u"LumoraFormulaEditorView";

// Formulas that are always read in the first syntax: the editor may not switch them.
bool keepsItsSyntax(uint32_t useKind)
{
    switch (useKind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 10:
    case 14:
        return true;
    default:
        return false;
    }
}

VFormulaEditorView::EditorMaker g_customFunctionMaker = VCustomFunctionEditor::make;
// SQL expressions open in their own editor unless a host installs another.
VFormulaEditorView::EditorMaker g_sqlExpressionMaker = VSQLExpressionEditorWindow::make;

} // namespace

// Returns the maker it replaces, so that a host can put it back later. An unknown kind changes
// nothing and gives null. A null maker may be installed; showEditorFor then returns false for
// fields of that kind.
VFormulaEditorView::EditorMaker VFormulaEditorView::setEditorMaker(uint32_t kind, EditorMaker maker)
{
    EditorMaker* slot = nullptr;
    if (kind == SQLExpressionEditorKind)
        slot = &g_sqlExpressionMaker;
    else if (kind == CustomFunctionEditorKind)
        slot = &g_customFunctionMaker;
    if (!slot)
        return nullptr;
    const EditorMaker previous = *slot;
    *slot = maker;
    return previous;
}

VFormulaEditorView::VFormulaEditorView(RDReportDocument* document) : m_document(document) {}

// Closes without asking, since destruction cannot be refused, and takes the editor's window down
// before its parent.
VFormulaEditorView::~VFormulaEditorView()
{
    (void)closeEditor(true, true);
    if (m_hWnd)
        DestroyWindow();
}

BOOL VFormulaEditorView::create(CWnd* frame, const RECT& rect, UINT id)
{
    // Null when the parent is no VGeneralEditorController; notifyRename allows for that.
    m_frame = dynamic_cast<VGeneralEditorController*>(frame);
    WNDCLASSEXW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = editorViewClass;
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(0, editorViewClass, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, frame ? frame->m_hWnd : nullptr,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    if (!window)
        return FALSE;
    // The window starts with the default procedure, and OnWndMsg gets its messages once it is
    // subclassed. If that fails, the bare window is destroyed, as no object would manage it.
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    return TRUE;
}

// Whatever is open is closed first without asking, even when field is null. A caller that wants
// the user consulted has to call queryCloseEditor beforehand.
bool VFormulaEditorView::showEditorFor(RDFieldDefinitionInterface* field, bool readOnly)
{
    (void)closeEditor(true, true);
    if (!field || !m_hWnd)
        return false;
    WaitCursorScope wait;
    RDReportDefinition* definition = field->getReportDefinition();
    auto* manager = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    std::unique_ptr<VExpressionEditorBase> editor;
    uint32_t kind = NoEditorKind;
    if (field->isSQLExpressionField()) {
        kind = SQLExpressionEditorKind;
        if (g_sqlExpressionMaker)
            editor = g_sqlExpressionMaker(field, manager, this, m_frame, readOnly);
    } else if (field->isCustomFunctionField()) {
        kind = CustomFunctionEditorKind;
        if (g_customFunctionMaker)
            editor = g_customFunctionMaker(field, manager, this, m_frame, readOnly);
    } else if (field->isFormulaField()) {
        if (opensInExpert(field, readOnly))
            return showExpertFor(dynamic_cast<RDFormulaFieldDefinition*>(field));
        kind = FormulaEditorKind;
        auto formulaEditor = std::unique_ptr<VFormulaEditor>(new (std::nothrow) VFormulaEditor(field, manager, this,
            nullptr, m_frame));
        // Both settings below have to be made before createFrame, because the editor reads them
        // while its window is created.
        if (formulaEditor) {
            // A formula read only in the first syntax keeps the syntax it was
            // stored in: opening it changes nothing, and it cannot be switched.
            if (keepsItsSyntax(field->getUseKind()))
                formulaEditor->setAllowSyntaxSwitch(false);
            formulaEditor->setReadOnlyAtCreation(readOnly);
        }
        editor = std::move(formulaEditor);
    }
    // The members change only after this test. On failure the local editor is destroyed and the
    // view stays in the empty state that closeEditor left.
    if (!editor || !editor->createFrame(TRUE))
        return false;
    field->addHold();
    m_field = field;
    m_readOnly = readOnly;
    m_kind = kind;
    m_editor = std::move(editor);
    layout();
    m_editor->ShowWindow(SW_SHOW);
    m_editor->focusCodeEditor();
    return true;
}

// Returns 0 when the editor is closed or none was open. UserCancelled means that the user
// cancelled or a save was refused, and editor, field and hold are then as before. With
// withoutConsulting set a text editor is not asked, so discard has no effect on it.
uint32_t VFormulaEditorView::closeEditor(bool discard, bool withoutConsulting)
{
    if (m_expert)
        return closeExpert(discard, withoutConsulting);
    if (!m_editor)
        return 0;
    WaitCursorScope wait;
    if (!withoutConsulting) {
        const int32_t answer = m_editor->queryClose(discard);
        if (answer == VExpressionEditorBase::PromptCancel || answer == VExpressionEditorBase::SaveRefused)
            return UserCancelled;
    }
    // Pairs with the addHold in showEditorFor.
    if (m_field)
        m_field->releaseHold();
    m_field = nullptr;
    if (m_editor->m_hWnd) {
        m_editor->ShowWindow(SW_HIDE);
        m_editor->DestroyWindow();
    }
    m_editor.reset();
    m_kind = NoEditorKind;
    m_readOnly = false;
    return 0;
}

bool VFormulaEditorView::queryCloseEditor(bool discard)
{
    return closeEditor(discard, false) == 0;
}

bool VFormulaEditorView::saveEditor()
{
    if (m_expert)
        return m_readOnly || m_expert->applyToFormula() == 0;
    // Nothing open and read-only both count as success, so true does not mean that something was
    // written.
    return !m_editor || m_readOnly || m_editor->save(true);
}

bool VFormulaEditorView::isReadOnly() const
{
    // An empty view counts as read-only.
    return (!m_editor && !m_expert) || m_readOnly;
}

bool VFormulaEditorView::isModified()
{
    if (m_expert)
        return m_expertModel->isModified();
    return m_editor && m_editor->isModified();
}

void VFormulaEditorView::focusEditor()
{
    if (m_expert)
        m_expert->getTree().SetFocus();
    else if (m_editor)
        m_editor->focusCodeEditor();
}

void VFormulaEditorView::setErrorSelection(int32_t start, int32_t end)
{
    if (m_editor)
        m_editor->selectErrorRange(start, end);
}

void VFormulaEditorView::showError()
{
    // Takes the current error, not one passed in; without an error or an editor window nothing
    // happens.
    CSErrorInfoRef chain = GetCurrentError();
    if (!m_editor || !m_editor->m_hWnd || !chain)
        return;
    if (m_kind == SQLExpressionEditorKind) {
        showSQLExpressionErrors(chain, m_editor->m_hWnd, m_field);
        m_editor->focusCodeEditor();
    } else {
        ShowFormulaEditorError(*m_editor, std::move(chain), m_field);
    }
}

bool VFormulaEditorView::toggleExpert()
{
    if (m_expert)
        return switchExpertToEditor();
    auto* editor = dynamic_cast<VFormulaEditor*>(m_editor.get());
    auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(m_field);
    // Only a writable report formula, in a view with a document, can go from the text editor to
    // the expert; otherwise nothing changes and the answer is false.
    if (!editor || !formula || !m_document || m_readOnly
        || formula->getUseKind() != RDFieldDefinitionInterface::ReportFormula)
        return false;
    const CString text = editor->getCodeEditorText();
    // The pane opens on the saved formula: the editor's unsaved text is dropped once the user agrees.
    const bool onlyTemplate = text.IsEmpty() || text == editor->getTemplateText(editor->getCurrentSyntax());
    // The user is asked when the text has unsaved changes or the expert cannot express the
    // formula. A Basic text of just "formula = " opens the pane without a question even when
    // modified, and so does an unmodified formula that CanExpressFormula accepts.
    if (!onlyTemplate && (editor->isModified() || !FormulaExpertModel::CanExpressFormula(formula))) {
        CString question;
        CString caption;
        (void)question.LoadString(ExpertCannotShowQuestion);
        (void)caption.LoadString(FormulaExpertModel::TitleText);
        if (MessageBoxW(m_hWnd, question.GetString(), caption.GetString(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) {
            editor->focusCodeEditor();
            return false;
        }
    }
    return showExpertFor(formula);
}

void VFormulaEditorView::notifyRename()
{
    if (m_frame)
        m_frame->rememberSelectionPath();
    // In a formula editor this rebuilds the field tree and leaves the text alone.
    if (m_editor)
        m_editor->refreshFromDefinition();
}

bool VFormulaEditorView::routeCommand(UINT id)
{
    return m_editor && m_editor->getCodeEditor().routeCommand(id, 0, nullptr, nullptr);
}

CString VFormulaEditorView::getTitleText() const
{
    if (m_expert) {
        CString title;
        (void)title.LoadString(FormulaExpertModel::TitleText);
        return title;
    }
    return m_editor ? m_editor->getTitleText() : CString();
}

CString VFormulaEditorView::getText()
{
    return m_editor ? m_editor->getCodeEditorText() : CString();
}

void VFormulaEditorView::layout()
{
    // An open expert pane takes the whole client area and the editor is not touched. In a client
    // area of 800 by 600, whichever is laid out is moved to 0, 0 with that size.
    if (m_expert && m_expert->m_hWnd && m_hWnd) {
        RECT client{};
        GetClientRect(&client);
        m_expert->MoveWindow(0, 0, client.right - client.left, client.bottom - client.top);
        return;
    }
    if (!m_editor || !m_editor->m_hWnd || !m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    m_editor->MoveWindow(0, 0, client.right - client.left, client.bottom - client.top);
    m_editor->recalcLayout();
}

BOOL VFormulaEditorView::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // layout returns early while there is nothing to place, so a size message may come before an
    // editor exists. The message still goes on to the base class.
    if (message == WM_SIZE)
        layout();
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}
