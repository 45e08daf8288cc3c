/*
 * Runs the formula workshop window, which joins a tree of formulas, four toolbars and an editor
 * view. A change of the tree's selection asks the open editor to close and then shows one for the
 * new item, or puts the old selection back when the editor refuses. Commands go through OnCmdMsg
 * to the frame itself, the shown editor or the controller that the selected items share. Tree
 * rebuilds are marked first and done later from a posted message. Since item handles do not
 * survive a rebuild, the shown node is remembered as a path of captions in m_shownPath.
 */
#include "designer/formula/VGeneralEditorController.h"

#include "automation/shared/FormulaEditorOptions.h"
#include "commands/framework/RDMultipleCommandCommand.h"
#include "designer/formula/ExpressionEditorBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/ToolbarControl.h"
#include "platform/controls/TreeView.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CCmdUI.h"
#include "platform/user/Accelerators.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/FormulaWorkshopRequest.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "formula/names/FormatFormulaAttributes.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(VGeneralEditorController, CSECDialogFrame)

namespace {

// Points to the workshop constructed last and does not own it; null when that one is gone.
VGeneralEditorController* generalEditorOpenWorkshop = nullptr;

constexpr uint32_t generalEditorTreeTitle = 26504;
constexpr uint32_t generalEditorTitle = 26505;
constexpr uint32_t generalEditorDeleteFailed = 26512;
constexpr uint32_t generalEditorRepositoryReadFailed = 18153;
constexpr int32_t generalEditorDeleteName = 17600;
constexpr int generalEditorTreeWidth = 150;
// The document's change notification when the workshop closes.
constexpr int32_t generalEditorClosedHint = 1047;

// One row describes one toolbar. Rows are paired with m_toolBars by index, and isTreeFocused reads
// m_toolBars[2] as the tree's bar, so rows can't be reordered on their own.
struct GeneralEditorToolBar {
    UINT id;
    UINT bitmap;
    uint32_t title;
    std::vector<UINT> buttons;
    // The buttons show their command string's part before "\n" as a label.
    bool labelled = false;
};

// Save, General, Workshop Tree and Expression Editor; 0 is a separator.
const GeneralEditorToolBar generalEditorToolBars[] = {
    {VGeneralEditorController::SaveToolBarId, 24449, 43103, {46624, 46625}, true},
    {VGeneralEditorController::GeneralToolBarId, 16919, 43098, {40002, 0, 26508, 0, 43101, 0, 46631, 0, 57670}},
    {VGeneralEditorController::TreeToolBarId, 16920, 43100, {40003, 40004, 0, 26507, 26506, 0, 45540, 45541}},
    {VGeneralEditorController::ExpressionToolBarId, 16917, 43102,
        {46616, 0, 57643, 57644, 0, 46615, 46617, 0, 40267, 40300, 40333, 40366, 0, 46622, 0, 46618, 46628, 46623, 0,
            46626, 0, 45056}},
};

// The syntax list's width over its separator, its dropped height and its two entries.
constexpr int generalEditorSyntaxListWidth = 124;
constexpr int generalEditorSyntaxListHeight = 300;
constexpr uint32_t generalEditorFirstSyntaxText = 24223;
constexpr uint32_t generalEditorBasicSyntaxText = 24224;

// The tree bar's menu images: bitmap 16916's, for these commands (0 has none).
constexpr UINT generalEditorMenuStrip = 16916;
constexpr UINT generalEditorMenuStripCommands[] = {43101, 0, 45540, 45541};
constexpr int generalEditorImageWidth = 16;
constexpr int generalEditorImageHeight = 15;

// The commands disabled in the restricted and the debugger modes.
constexpr UINT generalEditorLockedCommands[] = {40002, 40003, 40004, 57643, 57644, 45519, 45522, 45523, 45540, 46635};
// The commands the frame's update answers.
constexpr UINT generalEditorUpdatedCommands[] = {40002, 40003, 40004, 57643, 57644, 45540, 45541, 46616, 46615, 46617,
    46622, 46618, 46628, 46623, 46626, 40267, 40300, 40333, 40366, 45056, 46631, 46624, 46625, 57670};
// The shown editor's commands, disabled when no editor takes them.
constexpr UINT generalEditorEditorCommands[] = {46616, 46615, 46617, 46622, 46618, 46628, 46623, 46626, 40267, 40300,
    40333, 40366, 45056};

template <size_t Count>
bool generalEditorListed(const UINT (&list)[Count], UINT id)
{
    return std::find(std::begin(list), std::end(list), id) != std::end(list);
}

CString generalEditorString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

} // namespace

// The result starts at -1, a refusal, so an edit begins only when a controller sets it to 0. With
// several items selected, or an edit already open, no controller is asked.
BOOL VGeneralEditorController::WorkshopTree::onBeginLabelEdit(HTREEITEM item)
{
    std::vector<HTREEITEM> items;
    int32_t result = -1;
    if (!m_frame.isLabelEditing() && m_frame.getSelectedItems(items) <= 1) {
        if (VTreeController* controller = m_frame.getController(item))
            controller->beginLabelEdit(item, result);
    }
    // TRUE refuses the edit.
    return result != 0;
}

// Without a controller the result stays -1 and the typed text is dropped.
BOOL VGeneralEditorController::WorkshopTree::onEndLabelEdit(HTREEITEM item, CString text)
{
    int32_t result = -1;
    if (VTreeController* controller = m_frame.getController(item))
        controller->endLabelEdit(item, text, result);
    // TRUE takes the label.
    return result == 0;
}

// Members are constructed in the order the class declares them, not in the order of this list. The
// tree, the formatting controller and the alert group take references into m_itemSource, so it
// must be declared before them.
VGeneralEditorController::VGeneralEditorController(FormulaWorkshopRequest& request, RDReportDocument* document)
    : CSECDialogFrame(request.parent ? CWnd::FromHandle(request.parent) : nullptr), m_document(document),
      m_editorView(document), m_itemSource(document, request), m_tree(m_itemSource, *this),
      m_formulaController(*this), m_selectionController(this, this), m_currentController(this, this),
      m_sqlController(*this),
      m_formattingController(this, this, document, m_itemSource.getFormattingSource(), m_tree, this),
      m_callStackController(this, this, document), m_customFunctionController(*this),
      m_alertGroup(*this, *this, m_tree, document, m_itemSource.getAlertSource())
{
    generalEditorOpenWorkshop = this;
}

VGeneralEditorController::~VGeneralEditorController()
{
    // Clears the pointer only if it still names this object, so that a workshop constructed later
    // stays registered.
    if (generalEditorOpenWorkshop == this)
        generalEditorOpenWorkshop = nullptr;
}

VGeneralEditorController* VGeneralEditorController::getOpenWorkshop()
{
    return generalEditorOpenWorkshop;
}

// A debugger state that isn't null is what turns debugger mode on. The item source must learn of
// the mode before its roots are inserted, because insertRootItems skips the call stack while that
// source is missing.
void VGeneralEditorController::setup(uint32_t mode, RDFieldDefinitionInterface* target, CSObject* debuggerState,
    uint32_t editorChoice)
{
    m_mode = mode;
    m_target = target;
    m_debuggerState = debuggerState;
    m_debuggerMode = debuggerState ? 1 : 0;
    m_editorChoice = editorChoice;
    m_itemSource.setDebuggerMode(m_debuggerMode != 0);
}

BOOL VGeneralEditorController::onCreateClient()
{
    // The bars come first, since loadWindowPlacement, updateTitle and installMenuImages below rely
    // on the window's parts being in place. A failure here ends the creation with FALSE.
    if (!createTreeBar() || !createToolBars())
        return FALSE;
    RECT client{};
    GetClientRect(&client);
    if (!m_editorView.create(this, client, AFX_IDW_PANE_FIRST))
        return FALSE;
    loadWindowPlacement();
    // The table's number is passed in place of a name pointer, the Win32 form for a resource known
    // by its id.
    m_hAccelTable = LoadAcceleratorsW(AfxGetResourceHandle(),
        reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(AcceleratorTable)));
    updateTitle();
    focusTree();
    installMenuImages();
    return TRUE;
}

void VGeneralEditorController::installMenuImages()
{
    m_menuImages.attachWindow(m_treeBar.get(), this);
    m_menuImages.addImageStrip(generalEditorMenuStrip, nullptr, generalEditorImageWidth, generalEditorImageHeight,
        generalEditorMenuStripCommands, static_cast<int>(std::size(generalEditorMenuStripCommands)));
}

LRESULT VGeneralEditorController::onKickIdle(WPARAM wParam, LPARAM idleCount)
{
    // The target is selected once the window is up and before the first
    // key reaches it, so that what is typed goes to the target's editor.
    if (!m_targetSelected) {
        // Set before the send because SendMessage runs onSelectTarget to its end. An idle pass
        // inside it, from a message box for instance, would otherwise select the target again.
        m_targetSelected = 1;
        SendMessage(SelectTargetMessage);
    }
    return CSECDialogFrame::onKickIdle(wParam, idleCount);
}

bool VGeneralEditorController::createTreeBar()
{
    m_treeBar = std::make_unique<CSECTreeControlBar>(this, TreeId, &m_tree);
    const CString title = generalEditorString(generalEditorTreeTitle);
    const DWORD style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS
        | TVS_SHOWSELALWAYS;
    // The bar must exist before the tree, whose parent it is; if the bar fails, the tree is not
    // tried.
    if (!m_treeBar->createBar(title.GetString())
        || !m_tree.create(style, RECT{0, 0, generalEditorTreeWidth, 100}, m_treeBar.get(), TreeId, TRUE)) {
        ShowError(14595, m_hWnd);
        return false;
    }
    RECT bar{};
    m_treeBar->GetWindowRect(&bar);
    // Sets the width to 150 and keeps the height the bar already has.
    m_treeBar->MoveWindow(0, 0, generalEditorTreeWidth, bar.bottom - bar.top);
    m_treeBar->recalcLayout();
    dockControlBar(m_treeBar.get(), AFX_IDW_DOCKBAR_LEFT);
    return true;
}

bool VGeneralEditorController::createToolBars()
{
    for (size_t index = 0; index < m_toolBars.size(); ++index) {
        const GeneralEditorToolBar& bar = generalEditorToolBars[index];
        CSToolBar& toolBar = m_toolBars[index];
        if (!toolBar.create(this, bar.id)
            || !toolBar.setButtons(bar.buttons.data(), static_cast<int>(bar.buttons.size()))
            || !toolBar.loadBitmap(bar.bitmap))
            return false;
        toolBar.SetWindowText(generalEditorString(bar.title).GetString());
        if (bar.labelled)
            for (UINT command : bar.buttons) {
                const CString text = generalEditorString(command);
                // Find gives the length of the label: in "Save\nKeep the text" the break is at 4,
                // so the label is "Save". A text without a break is used whole.
                const int end = text.Find(u'\n');
                toolBar.setButtonText(command, (end < 0 ? text : text.Left(end)).GetString());
            }
        if (bar.id == GeneralToolBarId)
            toolBar.setDropDown(NewCommand);
        // The list needs the bar's buttons, because it is laid over one of them, so this comes
        // after setButtons.
        if (bar.id == ExpressionToolBarId && !createSyntaxCombo(toolBar))
            return false;
        // The bar is made empty: it is given the extent of its buttons before it docks.
        RECT last{};
        const int count = static_cast<int>(toolBar.SendMessage(TB_BUTTONCOUNT));
        if (count > 0)
            toolBar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last));
        // The right and bottom edges of the last button serve as the bar's size. With no buttons
        // the rectangle stays zero.
        toolBar.MoveWindow(0, 0, last.right, last.bottom);
    }
    // A bar docked later goes above the ones before: the last first, so that
    // they run down in the table's order.
    for (auto bar = m_toolBars.rbegin(); bar != m_toolBars.rend(); ++bar)
        dockControlBar(&*bar, AFX_IDW_DOCKBAR_TOP);
    return true;
}

// Turns the button with id SyntaxListId into a wide separator and lays a combo box over it. Fails
// when the bar has no such button.
bool VGeneralEditorController::createSyntaxCombo(CSToolBar& toolBar)
{
    const int index = static_cast<int>(toolBar.SendMessage(TB_COMMANDTOINDEX, SyntaxListId));
    if (index < 0)
        return false;
    toolBar.setButtonInfo(index, SyntaxListId, TBSTYLE_SEP, generalEditorSyntaxListWidth);
    // Read after the separator has been widened; read earlier, it would give the button's old
    // width.
    RECT place{};
    toolBar.SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&place));
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL;
    // For a drop-down list the height passed here includes the opened list. The toolbar is the
    // parent, and OnCmdMsg passes the list's notifications on to the shown editor.
    HWND list = ::CreateWindowExW(0, u"ComboBox", u"", style, place.left, place.top, place.right - place.left,
        generalEditorSyntaxListHeight, toolBar.m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(SyntaxListId)),
        nullptr, nullptr);
    if (!list || !m_syntaxList.SubclassWindow(list))
        return false;
    m_syntaxList.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)));
    // The order sets the list indexes: the first text is entry 0, the Basic text entry 1.
    for (uint32_t text : {generalEditorFirstSyntaxText, generalEditorBasicSyntaxText})
        m_syntaxList.AddString(generalEditorString(text).GetString());
    // Disabled until the shown editor's command updates enable it.
    m_syntaxList.EnableWindow(FALSE);
    return true;
}

// Missing options give a zero rectangle, which fails the size test just as an empty stored one
// does, and both lead to the default placement.
void VGeneralEditorController::loadWindowPlacement()
{
    const FormulaEditorOptions* options = FormulaEditorOptions::getInstance();
    const RECT stored = options ? options->editorPosition : RECT{};
    if (stored.right > stored.left && stored.bottom > stored.top) {
        // The minimum size is kept by WM_GETMINMAXINFO.
        ::SetWindowPos(m_hWnd, nullptr, stored.left, stored.top, stored.right - stored.left,
            stored.bottom - stored.top, SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    // No placement is stored yet: the default size, centred on the screen.
    const int screenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    // Never wider or higher than the screen area, so the halved difference can't be negative. An
    // area 1920 wide and a width of 900 put the left edge at (1920 - 900) / 2 = 510.
    const int width = std::min<int>(DefaultSize.cx, screenWidth);
    const int height = std::min<int>(DefaultSize.cy, screenHeight);
    ::SetWindowPos(m_hWnd, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height,
        SWP_NOZORDER | SWP_NOACTIVATE);
}

// Has to run while the window still exists, which is why saveAndClose and onClose call it before
// closeWorkshop. If the rectangle can't be read, the stored one stays as it was.
void VGeneralEditorController::saveWindowPlacement()
{
    FormulaEditorOptions* options = FormulaEditorOptions::getInstance();
    RECT rect{};
    if (!options || !m_hWnd || !::GetWindowRect(m_hWnd, &rect))
        return;
    // The window layer has no maximized state: the rectangle is always kept.
    options->maximized = 0;
    options->editorPosition = rect;
}

void VGeneralEditorController::focusTree()
{
    if (m_tree.m_hWnd)
        m_tree.SetFocus();
}

// The tree has an edit control only during a label edit. Command routing, command updates and key
// translation all give way while this is true.
bool VGeneralEditorController::isLabelEditing() const
{
    return m_tree.m_hWnd && m_tree.GetEditControl() != nullptr;
}

// Children of the tree count, such as the label's edit control, and so does the tree's own
// toolbar. Otherwise using that bar would disable the very commands it offers.
bool VGeneralEditorController::isTreeFocused() const
{
    const HWND focus = ::GetFocus();
    if (!focus)
        return false;
    const CSToolBar& treeBar = m_toolBars[2];
    return focus == m_tree.m_hWnd || (m_tree.m_hWnd && ::IsChild(m_tree.m_hWnd, focus))
        || (treeBar.m_hWnd && (focus == treeBar.m_hWnd || ::IsChild(treeBar.m_hWnd, focus)));
}

void VGeneralEditorController::setTitleText(const CString& text)
{
    m_editorTitle = text;
    updateTitle();
}

// Joins up to three parts with " - ": the workshop's title, the editor's title and the item's
// caption. The caption is added only for SQL expressions, custom functions and formulas of report
// or format use, and not at all without an editor title.
void VGeneralEditorController::updateTitle()
{
    CString title = generalEditorString(generalEditorTitle);
    if (!m_editorTitle.IsEmpty()) {
        title += u" - ";
        title += m_editorTitle;
        const HTREEITEM item = m_tree.m_hWnd ? m_tree.getSelectedItem() : nullptr;
        const RDFieldDefinitionInterface* field = item ? m_itemSource.getItemObject(m_tree, item) : nullptr;
        const bool captioned = field
            && (field->isSQLExpressionField() || field->isCustomFunctionField()
                || (field->isFormulaField()
                    && (field->getUseKind() == RDFieldDefinitionInterface::ReportFormula
                        || field->getUseKind() == RDFieldDefinitionInterface::FormatFormula)));
        if (captioned) {
            title += u" - ";
            title += m_tree.getItemText(item);
        }
    }
    m_title = title;
    if (m_hWnd)
        SetWindowText(title.GetString());
}

// While an editor is shown only the caret item counts, however many items the tree has selected,
// so commands act on the item being edited. Without an editor all selected items are returned.
int VGeneralEditorController::getSelectedItems(std::vector<HTREEITEM>& items) const
{
    items.clear();
    if (!m_tree.m_hWnd)
        return 0;
    if (!m_editorView.hasNoEditor()) {
        if (HTREEITEM caret = m_tree.getSelectedItem())
            items.push_back(caret);
        return static_cast<int>(items.size());
    }
    for (HTREEITEM item = m_tree.getFirstSelectedItem(); item; item = m_tree.getNextSelectedItem(item))
        items.push_back(item);
    return static_cast<int>(items.size());
}

// Controllers are members of the frame, so pointers to them can be compared to tell whether two
// items belong to the same group.
VTreeController* VGeneralEditorController::getController(HTREEITEM item)
{
    if (!item)
        return nullptr;
    switch (m_itemSource.getNodeKind(m_tree, item)) {
    case WorkshopNodeKind::FormulaFields:
        return &m_formulaController;
    case WorkshopNodeKind::SelectionFormulas:
        return &m_selectionController;
    case WorkshopNodeKind::CurrentFormula:
        return &m_currentController;
    case WorkshopNodeKind::SQLExpressionFields:
        return &m_sqlController;
    case WorkshopNodeKind::FormattingFormulas:
        return &m_formattingController;
    case WorkshopNodeKind::ErrorCallStack:
        return &m_callStackController;
    case WorkshopNodeKind::RepositoryCustomFunctions:
    case WorkshopNodeKind::ReportCustomFunctions:
        return &m_customFunctionController;
    case WorkshopNodeKind::AlertingFormulas:
        return &m_alertGroup.getController();
    default:
        return nullptr;
    }
}

// Null has three causes: no items, items of different groups, or items without a controller.
// Callers can't tell these apart.
VTreeController* VGeneralEditorController::getCommonController(const std::vector<HTREEITEM>& items)
{
    VTreeController* common = items.empty() ? nullptr : getController(items.front());
    for (HTREEITEM item : items) {
        if (getController(item) != common)
            return nullptr;
    }
    return common;
}

bool VGeneralEditorController::hasSingleController()
{
    if (!m_editorView.hasNoEditor())
        return true;
    std::vector<HTREEITEM> items;
    return getSelectedItems(items) <= 1 || getCommonController(items) != nullptr;
}

// Puts the tree back on the node whose editor refused to close. Notifications are off meanwhile,
// so that the change doesn't ask the editor again.
void VGeneralEditorController::reselectShownPath()
{
    const HTREEITEM item = VGeneralEditItemSource::findItemByPath(m_tree, m_shownPath);
    const int16_t notify = m_tree.m_notifyParent;
    m_tree.m_notifyParent = 0;
    m_tree.ClearSelection();
    if (item)
        m_tree.selectItem(item, TRUE);
    m_tree.m_notifyParent = notify;
    // Recorded by hand because no notification did it; a late one for this same item is then
    // dropped as a repeat.
    m_lastSelected = item;
    m_lastCount = item ? 1 : 0;
}

// Counts the tree's own selection rather than calling getSelectedItems, which would report one
// item at most while an editor is shown.
void VGeneralEditorController::onTreeSelectionChanged(HTREEITEM item)
{
    std::vector<HTREEITEM> selected;
    for (HTREEITEM node = m_tree.getFirstSelectedItem(); node; node = m_tree.getNextSelectedItem(node))
        selected.push_back(node);
    const int count = static_cast<int>(selected.size());
    // The same change can arrive twice, once by notification and once by the direct call in
    // onSelectTarget; the second time nothing has changed and it stops here.
    if ((item == m_lastSelected || !item) && count == m_lastCount)
        return;
    // When several selected items shrink to one, the item notified may be one that was just
    // deselected. Going from 3 to 1, the remaining item is therefore taken from the selection
    // itself.
    const bool shrank = count == 1 && m_lastCount > 1;
    m_lastSelected = item;
    m_lastCount = count;
    if (count == 1) {
        const HTREEITEM node = shrank || !item ? selected.front() : item;
        const WorkshopItemPath path = VGeneralEditItemSource::getItemPath(m_tree, node);
        // The shown path selected again, as after reselectShownPath, must not close and reopen its
        // editor.
        if (path == m_shownPath || m_tree.getItemText(node).IsEmpty())
            return;
        if (!m_editorView.queryCloseEditor(false)) {
            reselectShownPath();
        } else {
            // Set once the old editor has agreed to close, so that m_shownPath keeps naming the
            // node to return to until then.
            m_shownPath = path;
            setTitleText(CString());
            if (m_itemSource.itemHasObject(m_tree, node)) {
                // With the property display on, report custom functions go to their controller's
                // activateItem instead of the editor view.
                if (m_propertyDisplay && m_itemSource.getNodeKind(m_tree, node)
                        == WorkshopNodeKind::ReportCustomFunctions)
                    showAlternateEditor(node);
                else
                    showEditorForItem(node);
            }
        }
        // The flag works once and is cleared on both branches. Without it focus goes back to the
        // tree, so that moving through items by key goes on.
        if (m_focusEditorAfterRefresh && !m_editorView.hasNoEditor()) {
            m_focusEditorAfterRefresh = 0;
            m_editorView.focusEditor();
        } else {
            m_focusEditorAfterRefresh = 0;
            focusTree();
        }
        return;
    }
    // Reached with no item or several selected. No single editor fits that, so the open one is
    // asked to close, and a refusal restores its node.
    if (m_editorView.queryCloseEditor(false)) {
        m_shownPath.clear();
        setTitleText(CString());
        focusTree();
    } else {
        reselectShownPath();
    }
}

void VGeneralEditorController::showAlternateEditor(HTREEITEM item)
{
    if (VTreeController* controller = getController(item))
        controller->activateItem(item);
}

// Does nothing for roots and grouping nodes. An item may count as having an object and still give
// no field; a message then appears for repository functions only.
void VGeneralEditorController::showEditorForItem(HTREEITEM item)
{
    if (!m_itemSource.itemHasObject(m_tree, item))
        return;
    const WorkshopNodeKind kind = m_itemSource.getNodeKind(m_tree, item);
    RDFieldDefinitionInterface* field = m_itemSource.getItemObject(m_tree, item);
    if (!field) {
        if (kind == WorkshopNodeKind::RepositoryCustomFunctions)
            (void)MessageBoxW(m_hWnd, generalEditorString(generalEditorRepositoryReadFailed).GetString(),
                generalEditorString(generalEditorTitle).GetString(), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // In debugger mode only the call stack's formulas can be edited, and in restricted mode only
    // the target the workshop was opened for. Otherwise every field opens for editing.
    bool readOnly = false;
    if (m_debuggerMode)
        readOnly = kind != WorkshopNodeKind::ErrorCallStack;
    else if (m_mode == RestrictedMode)
        readOnly = field != m_target;
    m_editorView.showEditorFor(field, readOnly);
    // The choice handed to setup lasts until the first editor has been shown; after that it is
    // back to ChooseFromFormula.
    m_editorChoice = ChooseFromFormula;
    layoutEditor();
    setTitleText(m_editorView.getTitleText());
}

void VGeneralEditorController::layoutEditor()
{
    recalcLayout();
}

// Lets placeObject try first, except in debugger mode, where the field is looked for under the
// call stack. Only direct children of the group's root are searched.
void VGeneralEditorController::selectObject(RDFieldDefinitionInterface* field)
{
    if (!field)
        return;
    if (!m_debuggerMode && m_itemSource.placeObject(field, m_tree))
        return;
    CString caption;
    if (field->isFormulaField())
        caption = GetFormulaTitle(*field);
    // Formulas are compared by title; a formula with an empty title and any other field go by
    // name.
    if (caption.IsEmpty())
        caption = field->getName();
    const WorkshopNodeKind kind = m_debuggerMode ? WorkshopNodeKind::ErrorCallStack
                                                 : VGeneralEditItemSource::getNodeKindForObject(field);
    const HTREEITEM root = m_itemSource.findRootItem(m_tree, kind);
    if (!root)
        return;
    // Expanded before the search, so that children filled in on expansion can be found.
    m_tree.expandItem(root, TRUE);
    for (HTREEITEM item = m_tree.getChildItem(root); item; item = m_tree.getNextSiblingItem(item)) {
        if (m_tree.getItemText(item) != caption)
            continue;
        // The caption only narrows the search. Two items may share one, and the field's address
        // decides between them.
        if (m_itemSource.getItemObject(m_tree, item) == field) {
            m_tree.ClearSelection();
            m_tree.selectItem(item, TRUE);
            if (m_debuggerMode)
                m_tree.expandItem(item, TRUE);
            return;
        }
    }
}

// Posted rather than sent, so the running handler can finish with item handles that the rebuild
// will destroy. Marks of several calls add up, while the path of the last call replaces the
// earlier ones.
void VGeneralEditorController::refreshNodeKind(WorkshopNodeKind kind, const WorkshopItemPath& path)
{
    m_itemSource.markKindForRefresh(kind);
    m_selectPath = path;
    PostMessage(RefreshMessage);
}

void VGeneralEditorController::refreshNodeKindKeepSelection(WorkshopNodeKind kind)
{
    // The path is taken now, while the selected item still exists.
    refreshNodeKind(kind, VGeneralEditItemSource::getItemPath(m_tree, m_tree.getSelectedItem()));
}

// Marks the custom functions by hand and the formula fields through the call below, so one message
// rebuilds both groups.
void VGeneralEditorController::refreshFormulaNodes()
{
    m_itemSource.markKindForRefresh(WorkshopNodeKind::ReportCustomFunctions);
    refreshNodeKindKeepSelection(WorkshopNodeKind::FormulaFields);
}

// Makes the selected item count as the shown one, so that a later notification for the same path
// leaves its editor open.
void VGeneralEditorController::rememberSelectionPath()
{
    m_shownPath = VGeneralEditItemSource::getItemPath(m_tree, m_tree.getSelectedItem());
    m_selectPath = m_shownPath;
}

void VGeneralEditorController::onRefresh()
{
    // Forgets the last selection, or the reselected item could be taken for a repeat and ignored.
    m_lastSelected = nullptr;
    m_lastCount = 0;
    // The rebuilt group's items are new: the editor's node is found again by its path.
    m_shownPath.clear();
    const int16_t notify = m_tree.m_notifyParent;
    // Clearing with notifications on would report an empty selection, and the editor would be
    // asked to close.
    m_tree.m_notifyParent = 0;
    m_tree.ClearSelection();
    // Restored before the rebuild, because the selection made at its end has to reach
    // onTreeSelectionChanged.
    m_tree.m_notifyParent = notify;
    (void)m_itemSource.refreshMarkedKinds(m_tree, m_selectPath, m_debuggerMode != 0);
}

void VGeneralEditorController::onSelectTarget()
{
    // Tells onTreeSelectionChanged to give focus to the editor and not to the tree.
    m_focusEditorAfterRefresh = 1;
    selectObject(m_target);
    // The selection's notification comes later; the editor opens now.
    onTreeSelectionChanged(m_tree.getSelectedItem());
    // Cleared again here because onTreeSelectionChanged may return early without touching it, and
    // the next selection would then take the focus into the editor.
    m_focusEditorAfterRefresh = 0;
    m_editorView.focusEditor();
    if (m_debuggerMode)
        PostMessage(ShowErrorMessage);
}

// Gathers the commands of all selected items into one composite, so the deletion is a single step
// to undo. One refusal drops the whole composite, and it is deleted on each path that does not
// execute it.
void VGeneralEditorController::deleteSelectedItems()
{
    std::vector<HTREEITEM> items;
    getSelectedItems(items);
    auto* composite = new (std::nothrow) RDMultipleCommandReverseUndoCommand(m_document, generalEditorDeleteName);
    bool made = composite != nullptr;
    for (size_t index = 0; made && index < items.size(); ++index) {
        VTreeController* controller = getController(items[index]);
        CSCommand* command = nullptr;
        if (controller == &m_formattingController) {
            // A run of formatting formulas is removed by owner, each owner's
            // formulas in one step of the composite.
            std::vector<HTREEITEM> run;
            for (; index < items.size() && getController(items[index]) == controller; ++index)
                run.push_back(items[index]);
            // The inner loop stops one past the run and the outer loop adds one again. With
            // formatting items at 0 and 1, the run ends at 2, goes back to 1, and the outer loop
            // goes on at 2.
            --index;
            command = m_formattingController.makeRemoveCommand(run);
            made = command && composite->addCommand(command);
            continue;
        }
        // A node may yield no command and still be dealt with: a repository
        // function is deleted outside the undo list, a field left in use is
        // reported by its controller. Only a refusal is a failure.
        made = controller && controller->makeDeleteCommand(items[index], command)
            && (!command || composite->addCommand(command));
    }
    if (!made) {
        (void)MessageBoxW(m_hWnd, generalEditorString(generalEditorDeleteFailed).GetString(),
            generalEditorString(generalEditorTitle).GetString(), MB_OK | MB_ICONEXCLAMATION);
        delete composite;
    } else if (composite->getCommandCount() == 0) {
        // Nothing was collected, so no empty step enters the undo list and the editor isn't asked
        // to close.
        delete composite;
    } else if (m_editorView.queryCloseEditor(false)) {
        // Runs after the editor has agreed to close, as the field it shows may be among those
        // deleted.
        if (const uint32_t status = m_document->executeCommand(composite))
            ShowError(status, m_hWnd);
    } else {
        delete composite;
    }
    // Done whatever the outcome. The rebuild replaces items, so the remembered path is dropped and
    // the next selection opens its editor afresh.
    m_shownPath.clear();
    m_itemSource.refreshAll(m_tree);
}

void VGeneralEditorController::editLabel(HTREEITEM item)
{
    if (item && m_tree.m_hWnd) {
        // A tree view edits a label only while it has the focus.
        m_tree.SetFocus();
        (void)m_tree.EditLabel(item);
    }
}

// A failed save leaves the workshop open with its text.
void VGeneralEditorController::saveAndClose()
{
    if (m_editorView.saveEditor()) {
        saveWindowPlacement();
        closeWorkshop();
    }
}

void VGeneralEditorController::onClose()
{
    if (m_editorView.queryCloseEditor(false)) {
        saveWindowPlacement();
        closeWorkshop();
    }
}

void VGeneralEditorController::onCancel()
{
    // Escape and the cancel button thus ask about unsaved text like the close box does.
    onClose();
}

void VGeneralEditorController::closeWorkshop()
{
    // A saved editor closes with its window; only unsaved text is asked about.
    if (m_editorView.isModified())
        (void)m_editorView.queryCloseEditor(false);
    // A restricted workshop closes without notifying the document's views.
    if (m_mode != RestrictedMode && m_document)
        m_document->UpdateAllViews(nullptr, generalEditorClosedHint, nullptr);
    // The modal result is IDCANCEL for saving and closing as well, so a caller can't tell from it
    // whether anything was saved.
    endModal(IDCANCEL);
}

void VGeneralEditorController::expandSelectedItems()
{
    std::vector<HTREEITEM> items;
    getSelectedItems(items);
    for (HTREEITEM item : items)
        m_tree.expandBranch(item, TRUE, TRUE);
    if (!items.empty())
        m_tree.ensureVisible(items.front());
}

// True means the command was taken, not that it succeeded: a failed save returns true as well.
bool VGeneralEditorController::runOwnCommand(UINT id)
{
    switch (id) {
    case SaveAndCloseCommand:
        saveAndClose();
        return true;
    case SaveCommand:
        // After a successful save the formula fields group is rebuilt with the selection kept.
        if (m_editorView.saveEditor())
            refreshNodeKindKeepSelection(WorkshopNodeKind::FormulaFields);
        return true;
    case FocusEditorCommand:
        m_editorView.focusEditor();
        return true;
    case ToggleExpertCommand:
        (void)m_editorView.toggleExpert();
        return true;
    case ToggleTreeCommand:
        if (m_treeBar)
            m_treeBar->ShowWindow(m_treeBar->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        recalcLayout();
        return true;
    case TogglePropertiesCommand:
        m_propertyDisplay = m_propertyDisplay ? 0 : 1;
        return true;
    case FormattingFilterCommand:
        m_hideEmptyFormatting = m_hideEmptyFormatting ? 0 : 1;
        return true;
    case ExpandCommand:
        expandSelectedItems();
        return true;
    default:
        return false;
    }
}

// Gives an editor only if its window exists, so callers can send it messages straight away.
VExpressionEditorBase* VGeneralEditorController::shownEditor() const
{
    VExpressionEditorBase* editor = m_editorView.getEditor();
    return editor && editor->m_hWnd ? editor : nullptr;
}

// The order of the tests is the order of precedence: the syntax list, closing, the mode locks,
// label editing, the frame's own commands, the editor's commands, the tree controllers and last
// the base class.
BOOL VGeneralEditorController::OnCmdMsg(UINT id, int code)
{
    // The syntax list's notifications are the shown editor's.
    if (id == SyntaxListId && code != 0 && code != 1) {
        if (VExpressionEditorBase* editor = shownEditor())
            editor->SendMessage(WM_COMMAND, MAKELONG(static_cast<WORD>(id), static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(m_syntaxList.m_hWnd));
        return TRUE;
    }
    // Menus and buttons (0) and accelerators (1) give commands; the rest are notifications.
    if (code != 0 && code != 1)
        return CSECDialogFrame::OnCmdMsg(id, code);
    // Tested before the locks and the label edit, so the workshop can be closed in any mode.
    if (id == IDCANCEL || id == CloseCommand) {
        onCancel();
        return TRUE;
    }
    // The restricted and debugger modes offer no command that changes the tree.
    if ((m_mode == RestrictedMode || m_debuggerMode) && generalEditorListed(generalEditorLockedCommands, id))
        return TRUE;
    if (isLabelEditing())
        return CSECDialogFrame::OnCmdMsg(id, code);
    if (runOwnCommand(id))
        return TRUE;
    if (generalEditorListed(generalEditorEditorCommands, id)) {
        if (VExpressionEditorBase* editor = shownEditor())
            editor->SendMessage(WM_COMMAND, id);
        // Taken even when no editor is shown, so the command doesn't wander on to the tree
        // controllers.
        return TRUE;
    }
    std::vector<HTREEITEM> items;
    getSelectedItems(items);
    // A shared controller that declines the command lets it go on to undo and redo and then to the
    // base class. Deleting and creating here are for selections without a shared controller, such
    // as a formula together with an SQL expression.
    if (VTreeController* controller = getCommonController(items)) {
        if (controller->onCommand(id, items))
            return TRUE;
    } else if (id == DeleteCommand) {
        deleteSelectedItems();
        return TRUE;
    } else if (id == NewCommand) {
        (void)m_formulaController.newFormula();
        return TRUE;
    }
    if ((id == UndoCommand || id == RedoCommand) && m_editorView.routeCommand(id))
        return TRUE;
    return CSECDialogFrame::OnCmdMsg(id, code);
}

// True means the state is settled, and onUpdateCmdUI goes no further.
bool VGeneralEditorController::updateOwnCommand(UINT id, CCmdUI& commandUI)
{
    switch (id) {
    case ToggleTreeCommand:
        commandUI.Enable(TRUE);
        commandUI.SetCheck(m_treeBar && m_treeBar->IsWindowVisible() ? 1 : 0);
        return true;
    case TogglePropertiesCommand:
        commandUI.Enable(TRUE);
        commandUI.SetCheck(m_propertyDisplay ? 1 : 0);
        return true;
    case FormattingFilterCommand:
        commandUI.Enable(!m_debuggerMode && isTreeFocused());
        commandUI.SetCheck(m_hideEmptyFormatting ? 1 : 0);
        return true;
    case ExpandCommand: {
        std::vector<HTREEITEM> items;
        commandUI.Enable(isTreeFocused() && getSelectedItems(items) > 0);
        return true;
    }
    default:
        return false;
    }
}

// Later steps may override earlier ones, so the order matters. The early returns for label
// editing, locked modes and focus can't be undone by a controller.
void VGeneralEditorController::updateCommandUI(UINT id, CCmdUI& commandUI)
{
    if (isLabelEditing()) {
        commandUI.Enable(FALSE);
        return;
    }
    if ((m_mode == RestrictedMode || m_debuggerMode) && generalEditorListed(generalEditorLockedCommands, id)) {
        commandUI.Enable(FALSE);
        return;
    }
    // Only a first answer for menus; a controller or the branch for mixed selections below may
    // still disable it.
    if (id == NewCommand && commandUI.m_pMenu)
        commandUI.Enable(TRUE);
    // With the focus in the editor these keys belong to its text, so they must not rename or
    // delete tree items.
    if ((id == RenameCommand || id == DeleteCommand || id == 45541) && !isTreeFocused()) {
        commandUI.Enable(FALSE);
        return;
    }
    std::vector<HTREEITEM> items;
    if (getSelectedItems(items) > 0) {
        if (VTreeController* controller = getCommonController(items)) {
            // False means the controller has no opinion, and the tree commands listed below are
            // then disabled.
            if (!controller->updateCommandUI(id, commandUI, items)) {
                if (id == ToggleExpertCommand) {
                    commandUI.Enable(FALSE);
                    commandUI.SetCheck(0);
                }
                for (UINT locked : {40002u, 40003u, 40004u, 57643u, 57644u, 45540u, 45541u}) {
                    if (id == locked)
                        commandUI.Enable(FALSE);
                }
            }
        } else if (id == NewCommand || id == RenameCommand || id == 45540 || id == 45541) {
            commandUI.Enable(FALSE);
        } else if (id == DeleteCommand) {
            // A mixed selection can be deleted only if each item has a controller that reports an
            // object for it; a single root among the items disables the command.
            bool all = true;
            for (HTREEITEM item : items) {
                VTreeController* owner = getController(item);
                all = all && owner && owner->hasObject(item);
            }
            commandUI.Enable(all);
        }
    }
    // An editor command gets this far when no shown editor answered it or when a menu is being
    // updated, and it is disabled in both cases.
    if (generalEditorListed(generalEditorEditorCommands, id))
        commandUI.Enable(FALSE);
    else if (id == HelpCommand || id == SaveAndCloseCommand)
        commandUI.Enable(TRUE);
    else if (id == SaveCommand)
        commandUI.Enable(!m_editorView.hasNoEditor() && !m_editorView.isReadOnly());
}

// Asks the frame's own commands first, then the shown editor, then updateCommandUI. Outside a menu
// update, ids not listed return FALSE and are left to others.
BOOL VGeneralEditorController::onUpdateCmdUI(CCmdUI* cmdUI)
{
    if (!cmdUI)
        return FALSE;
    const UINT id = cmdUI->m_nID;
    if (updateOwnCommand(id, *cmdUI))
        return TRUE;
    // The shown editor is the target of the editor commands, on the toolbar as from its keys.
    if (generalEditorListed(generalEditorEditorCommands, id) && !m_menuUpdate) {
        if (VExpressionEditorBase* editor = shownEditor()) {
            CSECDialogFrame& editorFrame = *editor;
            // Both answers are needed: an editor that returns TRUE without marking the command as
            // handled leaves it to updateCommandUI.
            if (editorFrame.onUpdateCmdUI(cmdUI) && cmdUI->m_bHandled)
                return TRUE;
        }
    }
    if (!m_menuUpdate && !generalEditorListed(generalEditorUpdatedCommands, id))
        return FALSE;
    updateCommandUI(id, *cmdUI);
    return cmdUI->m_bHandled;
}

BOOL VGeneralEditorController::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case CSTN_SELCHANGED:
        onTreeSelectionChanged(reinterpret_cast<HTREEITEM>(lParam));
        *result = 0;
        return TRUE;
    case CSTN_BEGINDRAG:
        beginTreeDrag(reinterpret_cast<HTREEITEM>(lParam));
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // Mouse messages are taken over only while a drag is under way.
        if (!m_dragController)
            return CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
        // The cast to int16_t keeps the sign: left of the window a low word of 0xFFFB means -5,
        // and without the cast it would read 65531.
        if (const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
            message == WM_MOUSEMOVE)
            dragOverTree(point);
        else
            dropOnTree(point);
        *result = 0;
        return TRUE;
    case SelectTargetMessage:
        onSelectTarget();
        *result = 0;
        return TRUE;
    case RefreshMessage:
        onRefresh();
        *result = 0;
        return TRUE;
    case ShowErrorMessage:
        m_editorView.showError();
        // The state is dropped once its error has been shown, while m_debuggerMode stays set and
        // keeps the locks in force.
        m_debuggerState = nullptr;
        m_editorView.focusEditor();
        *result = 0;
        return TRUE;
    case CSECTreeControlBarContextMenuMessage:
        // Items of different groups get no controller entries, since no one controller could serve
        // them all.
        if (auto* menu = reinterpret_cast<CMenu*>(lParam); menu && hasSingleController()) {
            if (VTreeController* controller = getController(m_tree.getSelectedItem()))
                (void)controller->buildContextMenu(*menu);
        }
        *result = 0;
        return TRUE;
    case CSECTreeControlBarMenuPopupMessage: {
        // Raised only around the base class's handling, during which onUpdateCmdUI answers every
        // id in the menu and skips the editor.
        m_menuUpdate = 1;
        const BOOL handled = CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
        m_menuUpdate = 0;
        return handled;
    }
    case WM_GETMINMAXINFO: {
        const BOOL handled = CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
            // Set after the base class has filled the structure. Taking the smaller value keeps
            // the minimum from exceeding a small screen.
            info->ptMinTrackSize.x = std::min<LONG>(MinimumTrackSize.cx, GetSystemMetrics(SM_CXFULLSCREEN));
            info->ptMinTrackSize.y = std::min<LONG>(MinimumTrackSize.cy, GetSystemMetrics(SM_CYFULLSCREEN));
        }
        (void)handled;
        *result = 0;
        return TRUE;
    }
    default:
        return CSECDialogFrame::OnWndMsg(message, wParam, lParam, result);
    }
}

BOOL VGeneralEditorController::PreTranslateMessage(MSG* msg)
{
    // A dialog opened from the workshop (a name, a question) has its keys
    // to itself: the frame's accelerators and dialog keys are for its own
    // windows (a dialog it owns counts as its descendant, but is its own root).
    if (::GetAncestor(msg->hwnd, GA_ROOT) != m_hWnd)
        return FALSE;
    // While a label is edited its keys (Enter, Escape) are the label edit's.
    if (isLabelEditing())
        return FALSE;
    return CSECDialogFrame::PreTranslateMessage(msg);
}

void VGeneralEditorController::showError(uint32_t status)
{
    ShowError(status, m_hWnd);
}

// Only sets the mark and posts nothing, so the rebuild waits for the next RefreshMessage.
void VGeneralEditorController::markTreeChanged()
{
    m_itemSource.markKindForRefresh(WorkshopNodeKind::FormulaFields);
}

// The group is the numeric value of a WorkshopNodeKind. An empty path means the current selection
// is to be kept.
void VGeneralEditorController::rebuildNodeGroup(int32_t group, const CString& selectPath)
{
    WorkshopItemPath path;
    if (selectPath.IsEmpty()) {
        path = VGeneralEditItemSource::getItemPath(m_tree, m_tree.getSelectedItem());
    } else {
        // getNodePath's form: the captions from the root down, a line each.
        int start = 0;
        // For "A\nB" the break is at 1, so "A" is added and start becomes 2. The next search finds
        // no break, and the line after the loop adds "B".
        for (int end = selectPath.Find(u'\n'); end >= 0; start = end + 1, end = selectPath.Find(u'\n', start))
            path.push_back(selectPath.Mid(start, end - start));
        path.push_back(selectPath.Mid(start));
    }
    refreshNodeKind(static_cast<WorkshopNodeKind>(group), path);
}

// A null formula gives false even when the view holds no field; comparing the pointers alone could
// call that a match.
bool VGeneralEditorController::isEditorShowing(const RDFieldDefinitionInterface* formula) const
{
    return formula && m_editorView.getField() == formula;
}

bool VGeneralEditorController::askEditorToClose()
{
    if (!m_editorView.queryCloseEditor(false))
        return false;
    // With the path cleared, selecting the same node again opens its editor instead of being taken
    // for the one already shown.
    m_shownPath.clear();
    setTitleText(CString());
    return true;
}

// Works like askEditorToClose but passes true to queryCloseEditor. False still means the editor
// stays open.
bool VGeneralEditorController::discardEditor()
{
    if (!m_editorView.queryCloseEditor(true))
        return false;
    m_shownPath.clear();
    setTitleText(CString());
    return true;
}

// The kind is filled in even when the result is false, as for a root, which has a kind but no
// object.
bool VGeneralEditorController::getItemRecord(HTREEITEM node, CObject*& object, int32_t& kind) const
{
    object = nullptr;
    kind = static_cast<int32_t>(m_itemSource.getNodeKind(m_tree, node));
    if (!node || !m_tree.getParentItem(node))
        return false;
    object = reinterpret_cast<CObject*>(m_tree.getItemData(node));
    return object != nullptr;
}

HTREEITEM VGeneralEditorController::getParentNode(HTREEITEM node) const
{
    return node ? m_tree.getParentItem(node) : nullptr;
}

// The form that rebuildNodeGroup takes apart again: {A, B} becomes "A\nB". A null node gives an
// empty text, which that method reads as the current selection.
CString VGeneralEditorController::getNodePath(HTREEITEM node) const
{
    // A line break never is part of a caption: it parts them.
    CString path;
    for (const CString& caption : VGeneralEditItemSource::getItemPath(m_tree, node)) {
        if (!path.IsEmpty())
            path += u"\n";
        path += caption;
    }
    return path;
}

// Sets the same switch that reselectShownPath and onRefresh save and restore. A caller that turns
// it off has to turn it on again, or later selections open no editor.
void VGeneralEditorController::setChangeNotifications(bool on)
{
    m_tree.m_notifyParent = on ? 1 : 0;
}
