/*
 * Pairs a code editor with up to three trees of items to insert: fields, functions and operators.
 * The trees sit in bars inside one column docked at the left, and tree, bar and item source are
 * kept together per pane, found by bar id. A pick in a tree comes back as a posted message and
 * ends in insertText, which puts the prepared text over the selection. Item sources have to be set
 * before the bars are built, and the trees are torn down after their expansion has been stored.
 * Commands are tried here first, then by the base frame, then by the code editor.
 */
#include "designer/formula/ExpressionEditorBase.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "designer/formula/VFindDlg.h"
#include "designer/formula/VFieldItemSource.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/VItemSource.h"
#include "designer/formula/VOpItemSourceBase.h"
#include "designer/formula/WordOptionsDialog.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/lists/VFormulaExampleListItem.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/controls/ListMessages.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/Accelerators.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/mfc/windows/CDialog.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Cursors.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowState.h"
#include "widgets/editor/VEditLangConfig.h"
#include "widgets/trees/VDragInfo.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(VExpressionEditorBase, CSECDialogFrame)

namespace {

// The order here is the order of m_panes and of the tree values of m_searchType: fields 0,
// functions 1, operators 2. createBars, storeState, findNext and PreTranslateMessage go from index
// to id through this array and barIndex goes the other way, so a change in order has to be made in
// all of them.
constexpr UINT expressionBarIds[] = {VExpressionEditorBase::FieldBarId, VExpressionEditorBase::FunctionBarId,
    VExpressionEditorBase::OperatorBarId};
// Runs parallel to expressionBarIds: createBars reads both arrays with one index.
constexpr uint32_t expressionBarTitles[] = {VExpressionEditorBase::FieldTreeTitle,
    VExpressionEditorBase::FunctionTreeTitle, VExpressionEditorBase::OperatorTreeTitle};
constexpr uint32_t expressionEditorCaption = 26505;

// An id that is neither the function bar's nor the operator bar's gives 0, so an unknown id ends
// up at the field pane rather than out of range.
size_t barIndex(UINT barId)
{
    return barId == VExpressionEditorBase::FunctionBarId ? 1 : barId == VExpressionEditorBase::OperatorBarId ? 2 : 0;
}

// A null on either side gives false. Without that test a tree with no window and a thread with no
// focus would compare equal.
bool isWithin(HWND window, HWND focus)
{
    return window && focus && (focus == window || ::IsChild(window, focus));
}

} // namespace

// The tree of a bar: a double-click posts the pick to the editor (nothing
// in a read-only editor); an expansion marks the expansion state changed.
class VExpressionEditorBase::EditorTree : public VItemTree {
public:
    EditorTree(VItemSource& source, VExpressionEditorBase& editor, UINT barId)
        : VItemTree(source), m_editor(editor), m_barId(barId)
    {
    }

protected:
    void onDoubleClick(HTREEITEM item) override
    {
        // Posted, not sent: the insertion moves the focus to the code editor, and this way it
        // happens after the tree has finished with the double-click.
        if (item && !m_editor.isReadOnly())
            m_editor.PostMessage(InsertItemMessage, m_barId, reinterpret_cast<LPARAM>(item));
    }
    void onItemExpanded(HTREEITEM item, BOOL expanded) override
    {
        VItemTree::onItemExpanded(item, expanded);
        // storeState writes the expansion to memory just when this is set.
        m_editor.m_expansionChanged = 1;
    }
    // The item's text is dragged with the mouse held by the tree until the button is let go.
    void onBeginDrag(HTREEITEM item) override
    {
        // The mouse is captured only if the editor takes the item for dragging; from then on
        // OnWndMsg sees the pointer outside the tree as well.
        if (m_editor.beginItemDrag(m_barId, item))
            SetCapture(m_hWnd);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // The bar shows the tree's menu, which the editor fills.
        if (message == WM_CONTEXTMENU && GetParent()) {
            *result = GetParent()->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), lParam);
            return TRUE;
        }
        // With no drag running, the message goes to the tree as usual; the cases below belong to a
        // drag alone.
        if (!m_editor.isDraggingItem())
            return VItemTree::OnWndMsg(message, wParam, lParam, result);
        switch (message) {
        case WM_MOUSEMOVE:
            // The cursor is chosen anew at each move, since the pointer may pass in and out of the
            // places that accept the item.
            SetCursor(LoadCursorW(AfxGetResourceHandle(),
                m_editor.canDropItemAt(screenPointOf(lParam)) ? reinterpret_cast<uintptr_t>(u"DRAGDROPCURSOR")
                                                              : VDragInfo::NoDropCursorId));
            *result = 0;
            return TRUE;
        case WM_LBUTTONUP: {
            // The point is worked out and the capture given up before the drop, so that whatever
            // the drop sets off runs with the mouse free.
            const POINT point = screenPointOf(lParam);
            endDrag();
            (void)m_editor.dropItemAt(point);
            *result = 0;
            return TRUE;
        }
        case WM_KEYDOWN:
            if (wParam != VK_ESCAPE)
                break;
            m_editor.cancelItemDrag();
            endDrag();
            *result = 0;
            return TRUE;
        // The right button, or Windows asking for modes to be cancelled (as when a dialog box
        // appears), ends the drag without a drop.
        case WM_RBUTTONDOWN:
        case WM_CANCELMODE:
            m_editor.cancelItemDrag();
            endDrag();
            *result = 0;
            return TRUE;
        default:
            break;
        }
        return VItemTree::OnWndMsg(message, wParam, lParam, result);
    }

private:
    POINT screenPointOf(LPARAM lParam) const
    {
        // The halves are read as signed numbers because a captured mouse can be left of or above
        // the tree. A low word of 0xFFFB means -5 here; read unsigned it would be 65531, far off
        // to the right.
        POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        ::ClientToScreen(m_hWnd, &point);
        return point;
    }
    void endDrag()
    {
        // Another window may have taken the capture meanwhile, and that one must be left alone.
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
    }

    VExpressionEditorBase& m_editor;
    UINT m_barId;
};

// The common parent of the bars. It docks as one piece, has the editor share out its height when
// it is resized, and passes the bars' menu messages and commands up, as the bars would otherwise
// deliver them to a window that doesn't know them.
class VExpressionEditorBase::TreeColumn : public CWnd {
public:
    explicit TreeColumn(VExpressionEditorBase& editor) : m_editor(editor) {}

    BOOL create(int width)
    {
        WNDCLASSEXW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = u"LumoraExpressionTreeColumn";
        // The result isn't looked at: for a second editor the class is already registered and the
        // call fails, yet the class can be used. If there is no class at all, CreateWindowExW
        // fails and that is tested.
        RegisterClassExW(&windowClass);
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, u"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
            0, width, 100, m_editor.m_hWnd, nullptr, nullptr, nullptr);
        if (!window)
            return FALSE;
        // The window runs on DefWindowProcW until it is attached to this object. If attaching
        // fails it is destroyed here, as no object would be left to do so.
        if (!SubclassWindow(window)) {
            ::DestroyWindow(window);
            return FALSE;
        }
        return TRUE;
    }

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        // Handled in passing: the message still goes on to CWnd below. While the bars don't exist
        // yet, layoutColumn finds nothing to place.
        if (message == WM_SIZE)
            m_editor.layoutColumn();
        // The bars' menus and their commands are the editor's.
        if (message == CSECTreeControlBarContextMenuMessage || message == CSECTreeControlBarMenuPopupMessage
            || message == WM_COMMAND) {
            *result = m_editor.SendMessage(message, wParam, lParam);
            return TRUE;
        }
        return CWnd::OnWndMsg(message, wParam, lParam, result);
    }

private:
    VExpressionEditorBase& m_editor;
};

// Makes no window; that happens in onCreateClient. `ownerFrame` may be null, and the uses of it
// below test for that. `errorChain` waits in m_pendingErrors until onCreateEditor posts the
// message that shows it.
VExpressionEditorBase::VExpressionEditorBase(uint16_t helpId, RDFieldManager* fieldManager, CWnd* parent,
    int32_t fieldKind, CSErrorInfo* errorChain, VGeneralEditorController* ownerFrame)
    : CSECDialogFrame(parent), m_ownerFrame(ownerFrame), m_fieldManager(fieldManager), m_helpId(helpId),
      m_pendingErrors(errorChain), m_fieldKind(fieldKind)
{
}

// The find dialog goes before the frame it belongs to. Destroying the window here still runs the
// WM_DESTROY handling, but the derived part of the object is already gone, so virtual calls made
// from it reach this class's versions.
VExpressionEditorBase::~VExpressionEditorBase()
{
    if (m_findDialog && m_findDialog->m_hWnd)
        m_findDialog->DestroyWindow();
    m_findDialog.reset();
    if (m_hWnd)
        DestroyWindow();
}

// Static, so the editors of the process share the three lists and they outlive each editor: what
// storeState writes for one, refreshTree can restore in the next.
CSStringArray& VExpressionEditorBase::treeExpansionMemory(UINT barId)
{
    static CSStringArray memories[3];
    return memories[barIndex(barId)];
}

VExpressionEditorBase::TreePane& VExpressionEditorBase::pane(UINT barId)
{
    return m_panes[barIndex(barId)];
}

const VExpressionEditorBase::TreePane& VExpressionEditorBase::pane(UINT barId) const
{
    return m_panes[barIndex(barId)];
}

// Has to come before createBars, which builds a tree just for the panes that have a source and
// hands that tree a reference to it. A source swapped in later would not reach the tree, and the
// old one would be destroyed while the tree may still refer to it.
void VExpressionEditorBase::setSource(UINT barId, std::unique_ptr<VItemSource> source)
{
    pane(barId).source = std::move(source);
}

VItemSource* VExpressionEditorBase::getSource(UINT barId) const
{
    return pane(barId).source.get();
}

// The display settings are made even without a field manager; just the tables are left out then.
// The address of `tables` is passed on and the caller owns the object.
void VExpressionEditorBase::showReportTables(VFieldItemSource& fields, ReportFieldListTables& tables)
{
    fields.setListPrepared(1);
    fields.setExpandInitialItems(0);
    fields.setShowConnectionItems(0);
    if (!m_fieldManager)
        return;
    (void)tables.collect(*m_fieldManager);
    fields.setFieldManager(m_fieldManager, &tables);
}

VItemTree* VExpressionEditorBase::getTree(UINT barId) const
{
    return pane(barId).tree.get();
}

// Null if the pane has no tree, the item is null, or the item is of another kind or not
// field-like. The item data is read back as a CObject pointer before the dynamic cast, so it must
// have been stored as exactly that.
RDFieldDefinition* VExpressionEditorBase::getItemField(UINT barId, HTREEITEM item) const
{
    VItemTree* tree = getTree(barId);
    auto* fieldItem = tree && item ? dynamic_cast<VFieldListItem*>(reinterpret_cast<CObject*>(tree->getItemData(item)))
                                   : nullptr;
    return fieldItem && fieldItem->isFieldLike() ? fieldItem->getFieldDefinition(true) : nullptr;
}

// Gives false, with `text` untouched, unless the item is an example that can be chosen and has
// some formula text. The item data is read in the same way as in getItemField.
bool VExpressionEditorBase::getItemExampleText(UINT barId, HTREEITEM item, CString& text) const
{
    VItemTree* tree = getTree(barId);
    auto* example = tree && item
        ? dynamic_cast<VFormulaExampleListItem*>(reinterpret_cast<CObject*>(tree->getItemData(item)))
        : nullptr;
    if (!example || !example->isChoosable() || example->getFormulaText().IsEmpty())
        return false;
    text = example->getFormulaText();
    return true;
}

CSECTreeControlBar* VExpressionEditorBase::getBar(UINT barId) const
{
    return pane(barId).bar.get();
}

// The order follows who refers to whom: the bar holds a pointer to the tree and the tree was given
// a reference to the source, so they go bar, tree, source. The column is the parent of the bars
// and goes last. Pointers are tested throughout, so a second call does no harm.
void VExpressionEditorBase::destroyTrees()
{
    for (TreePane& each : m_panes) {
        if (each.bar && each.bar->m_hWnd)
            each.bar->DestroyWindow();
        each.bar.reset();
        each.tree.reset();
        each.source.reset();
    }
    if (m_column && m_column->m_hWnd)
        m_column->DestroyWindow();
    m_column.reset();
}

// Stacks the visible bars from top to bottom with equal shares of the column's height; a hidden
// bar gets no share. With none visible the loop doesn't run, so there is no division by zero.
void VExpressionEditorBase::layoutColumn()
{
    if (!m_column || !m_column->m_hWnd)
        return;
    RECT client{};
    m_column->GetClientRect(&client);
    std::vector<CSECTreeControlBar*> shown;
    for (TreePane& each : m_panes) {
        // IsWindowVisible is false as well while a parent is hidden, so before the editor is shown
        // no bar is counted.
        if (each.bar && each.bar->m_hWnd && ::IsWindowVisible(each.bar->m_hWnd))
            shown.push_back(each.bar.get());
    }
    const int height = client.bottom - client.top;
    const int count = static_cast<int>(shown.size());
    for (int index = 0; index < count; ++index) {
        // Multiplying before dividing leaves no gap and no lost pixel: the bottom of one bar is
        // the top of the next and the last ends at the full height. A height of 100 with three
        // bars gives 0 to 33, 33 to 66 and 66 to 100.
        const int top = height * index / count;
        const int bottom = height * (index + 1) / count;
        shown[static_cast<size_t>(index)]->MoveWindow(0, top, client.right - client.left, bottom - top);
        shown[static_cast<size_t>(index)]->recalcLayout();
    }
}

// The languages are registered before the code editor is created, and onCreateEditor loads the
// text into it. FALSE means that the editor window or its contents could not be set up.
BOOL VExpressionEditorBase::onCreateClient()
{
    (void)RegisterEditorLanguages(m_readOnly != 0);
    RECT client{};
    GetClientRect(&client);
    if (!m_codeEditor.create(WS_CHILD | WS_VISIBLE, client, this, CodeEditorId))
        return FALSE;
    if (onCreateEditor() != 0)
        return FALSE;
    // After the text is loaded: a read-only editor takes no text at all.
    m_codeEditor.setReadOnly(m_readOnly ? TRUE : FALSE);
    return TRUE;
}

int VExpressionEditorBase::onCreateEditor()
{
    // The sources must be in place after this call, since createBars looks at them to decide which
    // panes to build.
    if (const uint32_t status = createTrees()) {
        ShowError(status, m_hWnd);
        return -1;
    }
    if (!createBars())
        return 0;
    m_hAccelTable = LoadAcceleratorsW(AfxGetResourceHandle(),
        reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(AcceleratorTable)));
    m_treesReady = 1;
    loadFindOptions();
    const FormulaEditorOptions* options = FormulaEditorOptions::getInstance();
    // Without stored options the trees stay unsorted.
    m_sortTrees = options && options->sort ? 1 : 0;
    updateTitle();
    // The current and the saved text start out equal. m_editorText also serves applySyntaxChoice,
    // which compares it with the template to tell whether the user has written anything.
    m_editorText = getDefinitionText();
    m_savedText = m_editorText;
    m_codeEditor.setText(m_editorText.GetString());
    // Loading the text is not an edit; without this reset isModified could report a change as soon
    // as the editor opens.
    m_codeEditor.setModified(FALSE);
    (void)m_codeEditor.moveToStart();
    // Items expanded while the trees were being built may have set this through onItemExpanded;
    // from here on it stands for what the user does.
    m_expansionChanged = 0;
    showSyntaxInList();
    // Posted, so that the errors come up after the window has been set up, not in the middle of
    // it.
    if (m_pendingErrors)
        PostMessage(ShowErrorsMessage, 0, 0);
    return 0;
}

// Builds the column, then a tree and a bar for each pane that is to be shown. True without a
// column if no pane has a source; false if a window could not be created.
bool VExpressionEditorBase::createBars()
{
    RECT client{};
    GetClientRect(&client);
    // A third of the client width but at least 60 pixels: 900 gives 300, while 150 would give 50
    // and is raised to 60.
    const int width = std::max<int>(static_cast<int>((client.right - client.left) / 3), 60);
    const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    const bool anyTree =
        std::any_of(m_panes.begin(), m_panes.end(), [](const TreePane& each) { return each.source != nullptr; });
    if (!anyTree)
        return true;
    m_column = std::make_unique<TreeColumn>(*this);
    if (!m_column->create(width))
        return false;
    // Kept for toggleBar, which shrinks the column to nothing and needs the width to bring it
    // back.
    m_columnWidth = width;
    for (size_t index = 0; index < m_panes.size(); ++index) {
        TreePane& each = m_panes[index];
        const UINT barId = expressionBarIds[index];
        // A pane passed over here keeps a null tree and bar, which is why the other methods test
        // both before use.
        if (!each.source || (barId == FieldBarId && !hasFieldTree()))
            continue;
        // The objects and the windows are made in opposite orders: the bar object needs the tree's
        // pointer, so the tree object comes first, while the tree's window is a child of the bar,
        // so the bar's window comes first.
        each.tree = std::make_unique<EditorTree>(*each.source, *this, barId);
        each.bar = std::make_unique<CSECTreeControlBar>(m_column.get(), barId, each.tree.get());
        CString title;
        (void)title.LoadString(expressionBarTitles[index]);
        if (!each.bar->createBar(title.GetString())
            || !each.tree->create(style, RECT{0, 0, width, 100}, each.bar.get(), barId, FALSE))
            return false;
    }
    dockControlBar(m_column.get(), AFX_IDW_DOCKBAR_LEFT);
    layoutColumn();
    return true;
}

// Without options the search goes through the field tree, upwards and with letter case ignored.
// The last step has to follow that default, as it moves the search to the text in an editor that
// has no field tree.
void VExpressionEditorBase::loadFindOptions()
{
    const FormulaEditorOptions* options = FormulaEditorOptions::getInstance();
    m_searchType = options ? options->searchType : SearchFieldTree;
    m_matchCase = options && options->matchCase ? 1 : 0;
    m_searchDown = options && options->searchDirection ? 1 : 0;
    if (!hasFieldTree() && m_searchType == SearchFieldTree)
        m_searchType = SearchEditText;
}

// A change of syntax counts as a change even if the text is the same. The window test allows the
// question before the code editor has been created.
bool VExpressionEditorBase::isModified()
{
    return (m_codeEditor.getWnd() && m_codeEditor.isModified()) || m_currentSyntax != m_savedSyntax;
}

// Nothing to do here: applySyntaxChoice sets m_currentSyntax itself, right after this call, so an
// override still finds the old syntax in it.
void VExpressionEditorBase::setSyntax(uint32_t, bool) {}

// applySyntaxChoice takes the text as untouched if it equals what this returns for the old syntax.
// An override that returns a template should go together with one of resetToTemplate.
CString VExpressionEditorBase::getTemplateText(uint32_t) const
{
    return CString();
}

void VExpressionEditorBase::resetToTemplate(uint32_t) {}

CString VExpressionEditorBase::getCodeEditorText()
{
    CString text;
    m_codeEditor.getText(text);
    return text;
}

// False if the text can't be loaded; no box is shown then and `answer` keeps its value, so the
// caller should set it beforehand to what a missing answer means.
bool VExpressionEditorBase::showMessage(uint32_t textId, UINT style, int* answer, const CString& argument)
{
    CString text;
    if (!text.LoadString(textId))
        return false;
    if (!argument.IsEmpty())
        text.Replace(u"%1s", argument.GetString());
    CString caption;
    (void)caption.LoadString(expressionEditorCaption);
    const int result = MessageBoxW(m_hWnd, text.GetString(), caption.GetString(), style);
    if (answer)
        *answer = result;
    return true;
}

// Leaves its outcome in m_promptResult. With nothing to save, or in a read-only editor, it returns
// without touching that field, which is why queryClose sets it first.
void VExpressionEditorBase::promptSave()
{
    if (!isModified() || m_readOnly)
        return;
    // If the question can't be shown, the answer stays at cancel and the user's changes are kept.
    int answer = IDCANCEL;
    (void)showMessage(SaveQuestion, MB_YESNOCANCEL | MB_ICONQUESTION, &answer);
    m_promptResult = answer;
    if (answer == IDNO) {
        revertTo(m_savedText);
    } else if (answer == IDCANCEL) {
        focusCodeEditor();
    } else if (answer == IDYES && !save(true)) {
        // A save that didn't go through is reported as a cancel, so that a caller about to close
        // stays open.
        m_promptResult = PromptCancel;
    }
}

// With `restore` the changes are given up: both things that isModified looks at are reset, so
// promptSave returns at once and the result remains PromptNo.
int32_t VExpressionEditorBase::queryClose(bool restore)
{
    if (restore) {
        m_currentSyntax = m_savedSyntax;
        m_codeEditor.setModified(FALSE);
    }
    m_promptResult = PromptNo;
    promptSave();
    return m_promptResult;
}

// OK with unsaved changes saves first, and if that is refused the dialog stays open with
// SaveRefused as the result. Other results close without saving. The state is stored before
// endModal, while the tree windows can still be read.
void VExpressionEditorBase::endDialog(int result)
{
    if (result == IDOK && isModified() && !save(true)) {
        m_promptResult = SaveRefused;
        return;
    }
    storeState();
    endModal(result);
}

// An editor inside an owner frame doesn't close by itself; the owner handles the cancel for both.
void VExpressionEditorBase::onCancel()
{
    if (m_ownerFrame)
        m_ownerFrame->onCancel();
    else
        CSECDialogFrame::onCancel();
}

// Called from endDialog and again on WM_DESTROY. The sort option is written each time, the
// expansion just if it has changed since the last call.
void VExpressionEditorBase::storeState()
{
    if (FormulaEditorOptions* options = FormulaEditorOptions::getInstance())
        options->sort = static_cast<int16_t>(m_sortTrees);
    if (!m_expansionChanged)
        return;
    // The pane's index comes from its address within m_panes, so the loop must take the panes by
    // reference; a copy would give a meaningless difference.
    for (const TreePane& each : m_panes) {
        if (each.tree && each.tree->m_hWnd)
            each.tree->saveExpandedState(
                treeExpansionMemory(expressionBarIds[static_cast<size_t>(&each - m_panes.data())]));
    }
    m_expansionChanged = 0;
}

// Replaces the selection, then places the caret where the prepared text asks for it. A negative
// caret means no such place, and the selection stays as replaceSel left it.
void VExpressionEditorBase::insertText(const CString& text, bool hasCaretMark)
{
    const ExpressionInsertion insertion = PrepareExpressionInsertion(text, hasCaretMark, m_currentSyntax);
    int start = 0;
    int end = 0;
    // Read before the replacement, which moves the selection; `start` is the base for the caret
    // below.
    m_codeEditor.getSel(&start, &end);
    m_codeEditor.replaceSel(insertion.text.GetString(), TRUE);
    if (insertion.caret >= 0) {
        // With the selection starting at 10 and a caret of 4 in the inserted text, the caret goes
        // to 14. The limit keeps it from going past the end of what was inserted.
        const int caret = start + std::min<int>(insertion.caret, insertion.text.GetLength());
        m_codeEditor.setSel(caret, caret);
    }
    focusCodeEditor();
}

// Does nothing if the mode is already the one asked for, and returns true in either case. The
// languages are registered for the new mode before the code editor refreshes its own.
bool VExpressionEditorBase::setReadOnly(bool readOnly)
{
    const uint16_t flag = readOnly ? 1 : 0;
    if (flag != m_readOnly) {
        m_readOnly = flag;
        (void)RegisterEditorLanguages(readOnly);
        m_codeEditor.setReadOnly(readOnly ? TRUE : FALSE);
        m_codeEditor.refreshLanguage();
        showSyntaxInList();
    }
    return true;
}

// Entry 1 of the list is the Basic syntax and entry 0 the other one; applySyntaxChoice reads the
// list in the same way, so the two must agree.
void VExpressionEditorBase::showSyntaxInList()
{
    CSAutoCompleteCombo* list = m_ownerFrame ? &m_ownerFrame->getSyntaxList() : nullptr;
    if (list && list->m_hWnd)
        (void)list->SetCurSel(m_currentSyntax == ExpressionBasicSyntax ? 1 : 0);
}

void VExpressionEditorBase::onSyntaxListCommand(int code)
{
    CSAutoCompleteCombo* list = m_ownerFrame ? &m_ownerFrame->getSyntaxList() : nullptr;
    if (!list || !list->m_hWnd)
        return;
    // A menu command or an accelerator just takes the user to the list. CBN_SELCHANGE has the
    // value 1 too, so moving through the entries ends here and applies nothing; the choice counts
    // at CBN_SELENDOK.
    if (code == 0 || code == 1) {
        if (list->IsWindowEnabled())
            list->SetFocus();
        return;
    }
    if (code == CBN_SELENDOK)
        applySyntaxChoice(list->GetCurSel());
    // A refused or cancelled choice: the list shows the syntax again.
    showSyntaxInList();
}

// Adds or removes the comment mark on the lines that the selection touches, or on the caret's line
// if nothing is selected.
void VExpressionEditorBase::toggleComment()
{
    CSSECEdit* model = m_codeEditor.model();
    if (!model || m_readOnly)
        return;
    int start = 0;
    int end = 0;
    m_codeEditor.getSel(&start, &end);
    const int first = model->positionOf(start).line;
    const int last = model->positionOf(end).line;
    std::vector<CString> lines;
    for (int line = first; line <= last; ++line) {
        CString text;
        m_codeEditor.getLineText(line, text);
        lines.push_back(text);
    }
    const CString mark = ExpressionCommentMark(m_currentSyntax);
    // Decided once for the whole block, before the first edit, so the lines are all marked or all
    // unmarked and don't flip one by one.
    const bool commented = AreLinesCommented(lines, mark);
    for (int line = first; line <= last; ++line) {
        if (commented) {
            // The offsets are asked for again on each line because the edits above have shifted
            // them; the line numbers still hold. The mark is taken from column 0, so one of two
            // characters removes columns 0 and 1.
            m_codeEditor.selectOffsets(
                m_codeEditor.charOffset(line, 0), m_codeEditor.charOffset(line, mark.GetLength()));
            m_codeEditor.replaceSel(u"", TRUE);
        } else {
            m_codeEditor.insertAt(line, 0, mark.GetString(), -1);
        }
    }
    // Selects the full lines, so that the same command given again works on the same block.
    m_codeEditor.selectOffsets(m_codeEditor.charOffset(first, 0),
        m_codeEditor.charOffset(last, 0) + model->lineLength(last));
}

// Entry 0 is the first syntax, anything else Basic. The same syntax, a switch that isn't allowed
// and a read-only editor all leave things as they are, and onSyntaxListCommand then sets the list
// back.
void VExpressionEditorBase::applySyntaxChoice(int32_t selection)
{
    const uint32_t syntax = selection != 0 ? ExpressionBasicSyntax : ExpressionFirstSyntax;
    if (syntax == m_currentSyntax || !m_syntaxSwitchAllowed || m_readOnly)
        return;
    const uint32_t old = m_currentSyntax;
    setSyntax(syntax, false);
    m_currentSyntax = syntax;
    // The template is replaced only if the user has written nothing: both the text last taken over
    // and the text now in the editor must equal the template of the old syntax. Otherwise the
    // user's text stays and just the syntax changes.
    if (getTemplateText(old) == m_editorText && getCodeEditorText() == m_editorText) {
        m_editorText = getTemplateText(syntax);
        resetToTemplate(syntax);
        focusCodeEditor();
    }
    // The words depend on the syntax, so the list is built anew first and an open popup is filled
    // from it afterwards.
    buildWordList();
    if (m_wordPopup)
        updateWordList(true);
}

// Refills a tree and opens its items as before. With `keepState` false the present expansion is
// saved first; with true the expansion stored earlier is used, and what is open now is not
// recorded.
void VExpressionEditorBase::refreshTree(UINT barId, bool keepState)
{
    TreePane& each = pane(barId);
    if (!each.tree || !each.tree->m_hWnd)
        return;
    CSStringArray& memory = treeExpansionMemory(barId);
    // Must come before the refresh, which may remove the items whose expansion is to be saved.
    if (!keepState)
        each.tree->saveExpandedState(memory);
    // A source of another kind isn't refilled; its tree just gets the stored expansion back.
    if (auto* source = dynamic_cast<VOpItemSourceBase*>(each.source.get())) {
        if (const uint32_t status = source->refresh(*each.tree, m_sortTrees ? TRUE : FALSE)) {
            ShowError(status, m_hWnd);
            return;
        }
    }
    each.tree->restoreExpandedState(memory);
}

void VExpressionEditorBase::refreshFieldTree(bool keepState)
{
    if (hasFieldTree())
        refreshTree(FieldBarId, keepState);
}

void VExpressionEditorBase::refreshFunctionTree(bool keepState)
{
    refreshTree(FunctionBarId, keepState);
}

void VExpressionEditorBase::refreshOperatorTree(bool keepState)
{
    refreshTree(OperatorBarId, keepState);
}

void VExpressionEditorBase::refreshTrees(bool keepState)
{
    refreshFieldTree(keepState);
    refreshFunctionTree(keepState);
    refreshOperatorTree(keepState);
}

void VExpressionEditorBase::selectErrorRange(int32_t start, int32_t end)
{
    m_codeEditor.setSel(start, end);
}

// True while the keyboard focus is in the trees, the code editor, this frame or the toolbar with
// the syntax list. onUpdateCmdUI disables its commands otherwise.
bool VExpressionEditorBase::isEditorActive() const
{
    const HWND focus = ::GetFocus();
    if (!focus)
        return false;
    for (const TreePane& each : m_panes) {
        if (each.tree && isWithin(each.tree->m_hWnd, focus))
            return true;
    }
    // getWnd can't be called on a const object, hence the cast; just the window handle is read.
    CWnd* editor = const_cast<CSSECEditCtrl&>(m_codeEditor).getWnd();
    if ((editor && isWithin(editor->m_hWnd, focus)) || isWithin(m_hWnd, focus))
        return true;
    // The syntax list, or the toolbar it sits on.
    const CSAutoCompleteCombo* list = m_ownerFrame ? &m_ownerFrame->getSyntaxList() : nullptr;
    return list && list->m_hWnd && isWithin(::GetParent(list->m_hWnd), focus);
}

void VExpressionEditorBase::focusCodeEditor()
{
    if (CWnd* editor = m_codeEditor.getWnd(); editor && editor->m_hWnd)
        editor->SetFocus();
}

// `item` is null if Return was pressed in a tree without a selection. getItemInsertText may turn
// the caret mark off, and if it returns false the text stays as it is.
void VExpressionEditorBase::onInsertItem(UINT barId, HTREEITEM item)
{
    CString text;
    bool hasCaretMark = true;
    if (item && getItemInsertText(barId, item, text, hasCaretMark))
        insertText(text, hasCaretMark);
}

void VExpressionEditorBase::toggleBar(UINT barId)
{
    TreePane& each = pane(barId);
    if (!each.bar || !each.bar->m_hWnd)
        return;
    const bool visible = ::IsWindowVisible(each.bar->m_hWnd) != FALSE;
    // A hidden window must not hold the focus, or typing would go nowhere; so it moves to the code
    // editor before the bar disappears.
    if (visible && each.tree && isWithin(each.tree->m_hWnd, ::GetFocus()))
        focusCodeEditor();
    each.bar->ShowWindow(visible ? SW_HIDE : SW_SHOW);
    bool any = false;
    for (const TreePane& other : m_panes)
        any = any || (other.bar && other.bar->m_hWnd && ::IsWindowVisible(other.bar->m_hWnd));
    if (m_column && m_column->m_hWnd) {
        RECT column{};
        m_column->GetClientRect(&column);
        // With the last bar gone the column shrinks to width 0 but isn't hidden. IsWindowVisible
        // looks at parents too, so with a hidden column a bar shown again would still count as
        // invisible.
        m_column->MoveWindow(0, 0, any ? m_columnWidth : 0, column.bottom - column.top);
    }
    // First the frame shares out its width between column and code editor, then the column's
    // height is divided among the visible bars.
    recalcLayout();
    layoutColumn();
}

// Moves the focus around a ring of four places: the trees at 0 to 2 and the code editor at 3. From
// anywhere else it goes to the code editor.
void VExpressionEditorBase::switchPane(bool forward)
{
    const HWND focus = ::GetFocus();
    CWnd* editor = m_codeEditor.getWnd();
    int current = -1;
    for (int index = 0; index < 3; ++index) {
        const VItemTree* tree = m_panes[static_cast<size_t>(index)].tree.get();
        if (tree && isWithin(tree->m_hWnd, focus))
            current = index;
    }
    if (current < 0 && editor && isWithin(editor->m_hWnd, focus))
        current = 3;
    if (current < 0) {
        focusCodeEditor();
        return;
    }
    for (int step = 1; step <= 4; ++step) {
        // The second remainder keeps the index from going negative: one step back from 0 gives -1,
        // and with 4 added that is 3. Four steps cover the whole ring, so the code editor is
        // reached at the latest if no other tree is visible.
        const int next = ((current + (forward ? step : -step)) % 4 + 4) % 4;
        if (next == 3) {
            focusCodeEditor();
            return;
        }
        const TreePane& candidate = m_panes[static_cast<size_t>(next)];
        if (next == 0 && !hasFieldTree())
            continue;
        if (candidate.tree && candidate.tree->m_hWnd && ::IsWindowVisible(candidate.tree->m_hWnd)) {
            candidate.tree->SetFocus();
            return;
        }
    }
}

// Starts behind the selected item, so that repeating the search moves on from match to match, and
// goes back to the root if nothing is found there. That second pass includes the selected item, so
// a single match is found again and not reported as missing.
bool VExpressionEditorBase::findInTree(CSTreeCtrl& tree, const CString& text)
{
    if (!m_treesReady || !tree.m_hWnd || text.IsEmpty())
        return false;
    HTREEITEM found = nullptr;
    if (const HTREEITEM selected = tree.getSelectedItem()) {
        const HTREEITEM next = tree.getItemAtIndex(tree.getItemIndex(selected) + 1);
        if (next)
            found = tree.findFromItem(text, next, TRUE, FALSE);
    }
    if (!found && tree.getRootItem())
        found = tree.findFromItem(text, tree.getRootItem(), TRUE, FALSE);
    if (found) {
        tree.selectItem(found, TRUE);
        tree.ensureVisible(found);
        return true;
    }
    (void)showMessage(NotFoundMessage, MB_OK | MB_ICONASTERISK, nullptr, text);
    return false;
}

void VExpressionEditorBase::findNext()
{
    switch (m_searchType) {
    case SearchFieldTree:
    case SearchFunctionTree:
    case SearchOperatorTree: {
        // The tree values of m_searchType serve directly as an index into expressionBarIds.
        VItemTree* tree = getTree(expressionBarIds[static_cast<size_t>(m_searchType)]);
        if (tree)
            (void)findInTree(*tree, m_findText);
        break;
    }
    case SearchEditText:
        (void)m_codeEditor.findNext(m_findText, m_matchCase, m_searchDown ? 0 : 1);
        break;
    default:
        break;
    }
}

// There is one find dialog at a time: if it is open it just gets the focus.
void VExpressionEditorBase::showFindDialog()
{
    if (m_findDialog && m_findDialog->m_hWnd) {
        m_findDialog->SetFocus();
        return;
    }
    m_findDialog.reset(new (std::nothrow) VFindDlg(this, m_fieldKind));
    if (!m_findDialog)
        return;
    if (!m_findDialog->create()) {
            m_findDialog.reset();
        return;
    }
    m_findDialog->ShowWindow(SW_SHOW);
    m_findDialog->SetFocus();
}

void VExpressionEditorBase::onFindRequest()
{
    if (!m_findDialog)
        return;
    // A reference into the dialog, so it is void once m_findDialog is reset; the branches below
    // that close the dialog return without reading it again.
    VFindDlgModel& request = m_findDialog->model();
    if (request.closing) {
        if (m_findDialog->m_hWnd)
            m_findDialog->DestroyWindow();
        m_findDialog.reset();
        // The keys go back to the text, so that F3 repeats the search there.
        focusCodeEditor();
        return;
    }
    const short matchCase = request.matchCase ? 1 : 0;
    const short searchUp = request.direction == VFindDlgModel::DirectionDown ? 0 : 1;
    if (request.findNextRequested) {
        m_findText = request.findText;
        if (request.markAllRequested) {
            // The dialog closes if the marking succeeds and otherwise stays open for another try.
            // The kind of search is left as it was.
            if (m_codeEditor.markAll(m_findText, matchCase)) {
                if (m_findDialog->m_hWnd)
                    m_findDialog->DestroyWindow();
                m_findDialog.reset();
            }
            return;
        }
        m_searchType = static_cast<int16_t>(request.searchType);
        // Letter case and direction are remembered for the text alone; findInTree searches with
        // fixed settings.
        if (m_searchType == SearchEditText) {
            m_matchCase = matchCase;
            m_searchDown = searchUp ? 0 : 1;
        }
        findNext();
    } else if (request.replaceRequested) {
        (void)m_codeEditor.replace(request.findText, request.replaceText, matchCase, searchUp);
    } else if (request.replaceAllRequested) {
        (void)m_codeEditor.replaceAll(request.findText, request.replaceText, matchCase);
    }
}

// True means that the command belongs here, even if nothing was done because the editor is
// read-only or has no field tree. It must not go on to the base frame or the code editor then.
bool VExpressionEditorBase::runEditorCommand(UINT id)
{
    switch (id) {
    case CheckCommand:
        if (!m_readOnly)
            checkText();
        return true;
    case BrowseDataCommand:
        browseData();
        return true;
    case HelpKeyCommand:
        SendMessage(WM_COMMANDHELP);
        return true;
    case FindCommand:
    case FindAlternateCommand:
        showFindDialog();
        return true;
    case FindNextCommand:
        findNext();
        return true;
    case ShowWordListCommand:
        showWordList();
        return true;
    case CommentCommand:
        toggleComment();
        return true;
    case SortTreesCommand:
        // The flag is turned before the refresh, which reads it; false has the present expansion
        // saved and restored around the new order.
        m_sortTrees = m_sortTrees ? 0 : 1;
        refreshTrees(false);
        return true;
    case FieldTreeCommand:
        if (hasFieldTree())
            toggleBar(FieldBarId);
        return true;
    case FunctionTreeCommand:
        toggleBar(FunctionBarId);
        return true;
    case OperatorTreeCommand:
        toggleBar(OperatorBarId);
        return true;
    case NextPaneCommand:
    case PreviousPaneCommand:
        switchPane(id == NextPaneCommand);
        return true;
    default:
        return false;
    }
}

BOOL VExpressionEditorBase::OnCmdMsg(UINT id, int code)
{
    // Menus and buttons (0) and accelerators (1) give commands; the rest are notifications.
    const bool command = code == 0 || code == 1;
    // Taken before the split into commands and notifications, since the list needs its
    // notifications as well.
    if (id == SyntaxCommand) {
        onSyntaxListCommand(code);
        return TRUE;
    }
    if (command && runEditorCommand(id))
        return TRUE;
    if (CSECDialogFrame::OnCmdMsg(id, code))
        return TRUE;
    // The code editor comes last, so an id known here or in the base frame doesn't reach it.
    return command && m_codeEditor.routeCommand(id, 0, nullptr, nullptr);
}

BOOL VExpressionEditorBase::onUpdateCmdUI(CCmdUI* cmdUI)
{
    const UINT id = cmdUI->m_nID;
    const bool active = isEditorActive();
    auto barVisible = [this](UINT barId) {
        const CSECTreeControlBar* bar = getBar(barId);
        return bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd);
    };
    switch (id) {
    case FunctionTreeCommand:
    case OperatorTreeCommand:
        cmdUI->Enable(active);
        cmdUI->SetCheck(barVisible(id == FunctionTreeCommand ? FunctionBarId : OperatorBarId) ? 1 : 0);
        return TRUE;
    case FieldTreeCommand:
        cmdUI->Enable(active && hasFieldTree());
        cmdUI->SetCheck(barVisible(FieldBarId) ? 1 : 0);
        return TRUE;
    case SortTreesCommand:
        cmdUI->Enable(active);
        cmdUI->SetCheck(m_sortTrees ? 1 : 0);
        return TRUE;
    case CheckCommand:
        cmdUI->Enable(active && !m_readOnly);
        return TRUE;
    case FindCommand:
        cmdUI->Enable(active);
        // The syntax list has no update of its own and is enabled or disabled along with the find
        // command, so this case does more than its id suggests.
        if (CSAutoCompleteCombo* list = m_ownerFrame ? &m_ownerFrame->getSyntaxList() : nullptr; list && list->m_hWnd)
            list->EnableWindow(m_syntaxSwitchAllowed && !m_readOnly && active ? TRUE : FALSE);
        return TRUE;
    case CommentCommand:
        cmdUI->Enable(active && !m_readOnly);
        return TRUE;
    case BrowseDataCommand:
        // The selection is asked for last, after it is clear that there is a field tree and that
        // the trees have been built.
        cmdUI->Enable(active && hasFieldTree() && m_treesReady && isDatabaseFieldSelected());
        return TRUE;
    default:
        return CSECDialogFrame::onUpdateCmdUI(cmdUI);
    }
}

BOOL VExpressionEditorBase::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    // The child windows still exist at this point, so the expansion can be read from the trees; it
    // has to be stored before destroyTrees removes them. The message then goes on to the base.
    case WM_DESTROY:
        closeWordList();
        storeState();
        if (m_findDialog && m_findDialog->m_hWnd)
            m_findDialog->DestroyWindow();
        m_findDialog.reset();
        destroyTrees();
        break;
    case WM_SETFOCUS:
        focusCodeEditor();
        *result = 0;
        return TRUE;
    case ShowErrorsMessage:
        // A chain in wParam replaces the one held; with 0, as posted by onCreateEditor, the one
        // given to the constructor is shown.
        if (wParam)
            m_pendingErrors = reinterpret_cast<CSErrorInfo*>(wParam);
        onShowErrors(m_pendingErrors.get());
        *result = 0;
        return TRUE;
    case InsertItemMessage:
        onInsertItem(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam));
        *result = 0;
        return TRUE;
    case WM_COMMANDHELP:
        requestHelp(getHelpContext(static_cast<DWORD>(wParam)));
        *result = TRUE;
        return TRUE;
    case CSECTreeControlBarContextMenuMessage:
        // wParam is the id of the bar and lParam the menu about to be shown, which can still be
        // added to.
        if (auto* menu = reinterpret_cast<CMenu*>(lParam))
            addBrowseDataItem(static_cast<UINT>(wParam), *menu);
        *result = 0;
        return TRUE;
    case FindRequestMessage:
        onFindRequest();
        *result = 0;
        return TRUE;
    case UpdateWordListMessage:
        updateWordList(false);
        *result = 0;
        return TRUE;
    case WordOptionsDialog::AcceptWordMessage:
        acceptWord();
        *result = 0;
        return TRUE;
    case CloseWordListMessage:
        closeWordList();
        *result = 0;
        return TRUE;
    default:
        break;
    }
    return CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
}

BOOL VExpressionEditorBase::PreTranslateMessage(MSG* msg)
{
    // An open word list gets the first look at a message, before Return, Escape and the
    // accelerators are dealt with below.
    if (m_wordPopup && handleWordListKey(*msg))
        return TRUE;
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    // Return in a tree inserts the selected item when the key goes down. The release is swallowed
    // as well, so that nothing else reacts to half a keystroke.
    if ((keyDown || msg->message == WM_KEYUP) && msg->wParam == VK_RETURN) {
        for (size_t index = 0; index < m_panes.size(); ++index) {
            const TreePane& each = m_panes[index];
            if (each.tree && each.tree->m_hWnd && msg->hwnd == each.tree->m_hWnd) {
                if (keyDown)
                    PostMessage(InsertItemMessage, expressionBarIds[index],
                        reinterpret_cast<LPARAM>(each.tree->getSelectedItem()));
                return TRUE;
            }
        }
    }
    // Delete is the editor's own key, not the workshop's Delete of a node.
    const bool deleteKey = msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE;
    if (!deleteKey && m_ownerFrame && m_ownerFrame->m_hAccelTable && m_ownerFrame->m_hWnd
        && TranslateAcceleratorW(m_ownerFrame->m_hWnd, m_ownerFrame->m_hAccelTable, msg))
        return TRUE;
    // Escape cancels the editor, whatever else is held, and so the workshop.
    const bool mine = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    // Limited to this frame and its children; an Escape for some other window is left to the base.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && mine) {
        onCancel();
        return TRUE;
    }
    return CSECDialogFrame::PreTranslateMessage(msg);
}

// An empty title changes nothing. Otherwise it goes to the owner frame if there is one, else to
// this window, and in both cases it becomes the accessible name of the code editor.
void VExpressionEditorBase::updateTitle()
{
    const CString title = getTitleText();
    if (title.IsEmpty())
        return;
    if (m_ownerFrame)
        m_ownerFrame->setTitleText(title);
    else if (m_hWnd)
        SetWindowText(title.GetString());
    m_codeEditor.setAccessibleName(title);
}

// Takes m_editorText as what was saved, so the caller must have put the current text there first;
// promptSave goes back to this text when the user answers no. Syntax and modified flag are both
// settled, so isModified is false afterwards.
void VExpressionEditorBase::markSaved()
{
    m_savedText = m_editorText;
    m_savedSyntax = m_currentSyntax;
    if (m_ownerFrame)
        m_ownerFrame->refreshFormulaNodes();
    m_codeEditor.setModified(FALSE);
}
