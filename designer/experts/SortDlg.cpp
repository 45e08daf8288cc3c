/*
 * Lets the user choose and order record sort fields below the report's groups. Buttons,
 * double-clicks and drags all change m_model, and selectEntry then rebuilds the sort list from it
 * and sets the buttons. Tree items carry their index plus one as item data, which ties them to the
 * model or to the offered fields, and -1 stands for no entry. A drag runs from beginDrag through
 * the mouse moves to endDrag and dropItem. The caller's list is written on OK.
 */
#include "designer/experts/SortDlg.h"

#include "fields/lists/VFieldListItem.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TreeView.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDSortField.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(SortDlg, CSResizeDialog)

namespace {

constexpr UINT sortDlgUpBitmap = 19111;
constexpr UINT sortDlgDownBitmap = 19112;
constexpr int sortDlgHelpButton = 57670;
// The sort list's pictures: a group entry and a record sort field.
constexpr UINT sortDlgGroupBitmap = 16743;
constexpr UINT sortDlgFieldBitmap = 16740;

// The tree's image index of the picture; 0 (no picture) when it cannot be loaded.
int sortDlgAddImage(CSTreeCtrl& tree, UINT bitmapId)
{
    CBitmap bitmap;
    HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)));
    if (!loaded || !bitmap.Attach(loaded))
        return 0;
    const int index = tree.addImage(&bitmap);
    return index < 0 ? 0 : index;
}

} // namespace

// Keeps references to the definition and the list, so both must outlive the dialog.
SortDlg::SortDlg(CWnd* parent, RDReportDefinition& definition, RDSortFieldList& fields)
    : CSResizeDialog(TemplateId, parent, TRUE, FALSE), m_definition(definition), m_result(fields)
{
}

BOOL SortDlg::OnInitDialog()
{
    // The base comes first, as the controls must exist before they can be subclassed.
    CSResizeDialog::OnInitDialog();
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(sortDlgUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(sortDlgDownBitmap);
    m_fieldTree.SubclassDlgItem(FieldTree, this);
    m_sortTree.SubclassDlgItem(SortTree, this);
    m_sortTree.useImageChecks(TRUE);
    m_groupImage = sortDlgAddImage(m_sortTree, sortDlgGroupBitmap);
    m_fieldImage = sortDlgAddImage(m_sortTree, sortDlgFieldBitmap);
    m_moveCursor = LoadCursorW(AfxGetResourceHandle(), u"MoveCursor");
    m_dropCursor = LoadCursorW(AfxGetResourceHandle(), u"DragDropCursor");
    m_removeCursor = LoadCursorW(AfxGetResourceHandle(), u"DragRemoveCursor");
    addControl(FieldTree, 0.5, 1, 0, 0);
    addControl(AddButton, 0, 0, 0.5, 0);
    addControl(RemoveButton, 0, 0, 0.5, 0);
    addControl(SortTree, 0.5, 1, 0.5, 0);
    addControl(UpButton, 0, 0, 1, 0);
    addControl(DownButton, 0, 0, 1, 0);
    addControl(DirectionGroup, 0.5, 0, 0.5, 1);
    addControl(AscendingRadio, 0, 0, 0.5, 1);
    addControl(DescendingRadio, 0, 0, 0.5, 1);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(IDCANCEL, 0, 0, 1, 1);
    addControl(sortDlgHelpButton, 0, 0, 1, 1);
    (void)m_fields.build(m_definition);
    // The order of these items is the link between tree and field: item data 3 means
    // fieldItems()[2], which offeredField looks up.
    const std::vector<VFieldListItem*>& items = m_fields.fieldItems();
    for (size_t i = 0; i < items.size(); ++i)
        m_fieldTree.insertItem(items[i]->getFieldText(true).GetString(), TVI_ROOT, TVI_LAST, -1, FALSE,
            static_cast<LPARAM>(i + 1));
    // Selected before initControls, which judges the Add button by the field selected here.
    if (HTREEITEM first = m_fieldTree.getRootItem())
        m_fieldTree.SelectItem(first);
    initControls();
    return TRUE;
}

void SortDlg::initControls()
{
    m_model.fill(m_definition, m_result);
    // Groups come first in the model, so the group count is the index of the first record sort.
    // With 2 groups among 5 entries, entry 2 is selected; with 2 among 2, none is.
    m_selection = m_model.getGroupCount() < m_model.getCount() ? m_model.getGroupCount() : -1;
    fillSortList();
    updateDirectionButtons();
    updateButtons();
}

void SortDlg::fillSortList()
{
    // Deleting and selecting items would otherwise report selection changes, and OnWndMsg would
    // overwrite m_selection while the list is being rebuilt. The former setting is put back at the
    // end.
    const int16_t notify = m_sortTree.m_notifyParent;
    m_sortTree.m_notifyParent = 0;
    m_sortTree.DeleteAllItems();
    HTREEITEM selected = nullptr;
    for (int32_t i = 0; i < m_model.getCount(); ++i) {
        const int image = m_model.isRecordSortAt(i) ? m_fieldImage : m_groupImage;
        HTREEITEM item = m_sortTree.insertItem(m_model.getText(i).GetString(), TVI_ROOT, TVI_LAST, image, FALSE,
            static_cast<LPARAM>(i + 1));
        if (i == m_selection)
            selected = item;
    }
    if (selected)
        m_sortTree.SelectItem(selected);
    m_sortTree.m_notifyParent = notify;
}

// Takes off the one added to the item data; without a selected item the result is -1, which
// offeredField turns into null.
int32_t SortDlg::selectedFieldIndex() const
{
    HTREEITEM item = m_fieldTree.getSelectedItem();
    return item ? static_cast<int32_t>(m_fieldTree.getItemData(item)) - 1 : -1;
}

RDFieldDefinitionInterface* SortDlg::offeredField(int32_t index) const
{
    const std::vector<VFieldListItem*>& items = m_fields.fieldItems();
    if (index < 0 || index >= static_cast<int32_t>(items.size()))
        return nullptr;
    return items[static_cast<size_t>(index)]->getFieldDefinition(true);
}

void SortDlg::addField(int32_t fieldIndex, int32_t position)
{
    const int32_t added = m_model.addField(offeredField(fieldIndex), position);
    // A negative result means that nothing was added, so list and selection stay as they are.
    if (added >= 0)
        selectEntry(added);
}

void SortDlg::addSelectedField()
{
    addField(selectedFieldIndex(), -1);
    HTREEITEM current = m_fieldTree.getSelectedItem();
    // Moves on to the next field, so that repeated use of Add works down the list. At the last
    // field the selection stays put.
    if (HTREEITEM next = current ? m_fieldTree.getNextSiblingItem(current) : nullptr)
        m_fieldTree.SelectItem(next);
    updateButtons();
}

void SortDlg::removeSortField()
{
    // Group entries are shown for their order but cannot be removed here; this also covers a
    // selection of -1.
    if (!m_model.isRecordSortAt(m_selection))
        return;
    selectEntry(m_model.removeSortField(m_selection));
}

void SortDlg::moveBy(bool up)
{
    const int32_t moved = up ? m_model.moveUp(m_selection) : m_model.moveDown(m_selection);
    if (moved >= 0)
        selectEntry(moved);
    // The move may have disabled the button that was clicked, which can leave no window with the
    // focus and the keyboard without effect.
    if (!::GetFocus())
        SetFocus();
}

void SortDlg::setDirection(int32_t direction)
{
    m_model.setDirection(m_selection, direction);
    selectEntry(m_selection);
}

// Turns any index outside the model into -1, so callers can pass on what the model returned. The
// selection is set before the refill, which selects the matching item.
void SortDlg::selectEntry(int32_t index)
{
    m_selection = index >= 0 && index < m_model.getCount() ? index : -1;
    fillSortList();
    updateDirectionButtons();
    updateButtons();
}

void SortDlg::updateDirectionButtons()
{
    // A group entry, or none, leaves both radio buttons unchecked.
    const bool record = m_model.isRecordSortAt(m_selection);
    const int32_t direction = record ? m_model.getItem(m_selection).getDirection() : 0;
    ::SendMessageW(GetDlgItem(AscendingRadio), BM_SETCHECK, record && direction == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendMessageW(GetDlgItem(DescendingRadio), BM_SETCHECK, record && direction > 0 ? BST_CHECKED : BST_UNCHECKED, 0);
}

void SortDlg::updateButtons()
{
    const bool record = m_model.isRecordSortAt(m_selection);
    // Add needs a field that is not yet used in the model, so the same field is not offered twice.
    const RDFieldDefinitionInterface* offered = offeredField(selectedFieldIndex());
    ::EnableWindow(GetDlgItem(AddButton), offered && !m_model.isFieldUsed(offered));
    ::EnableWindow(GetDlgItem(RemoveButton), record);
    ::EnableWindow(GetDlgItem(AscendingRadio), record);
    ::EnableWindow(GetDlgItem(DescendingRadio), record);
    ::EnableWindow(GetDlgItem(UpButton), m_model.canMoveUp(m_selection));
    ::EnableWindow(GetDlgItem(DownButton), m_model.canMoveDown(m_selection));
}

// Starts a drag for an offered field or a record sort entry; groups stay where they are.
void SortDlg::beginDrag(int sourceId, HTREEITEM item)
{
    if (sourceId == FieldTree) {
        const int32_t index = item ? static_cast<int32_t>(m_fieldTree.getItemData(item)) - 1 : -1;
        if (!offeredField(index))
            return;
    } else if (sourceId != SortTree || !item
        || !m_model.isRecordSortAt(static_cast<int32_t>(m_sortTree.getItemData(item)) - 1)) {
        return;
    }
    m_dragSource = sourceId;
    m_dragItem = item;
    m_dragging = true;
    // With the capture, mouse moves and the button release reach the dialog even over its child
    // controls or outside its window.
    SetCapture(m_hWnd);
    SetCursor(m_moveCursor);
}

// Windows sends no cursor messages while the mouse is captured, so the cursor is set on each move.
// Off the sort list, a sort entry shows that it would be removed, while a field from the other
// list simply stays in its moving state.
void SortDlg::setDragCursor(POINT clientPoint)
{
    const bool overSortList = ChildWindowFromPoint(m_hWnd, clientPoint) == m_sortTree.m_hWnd;
    if (m_dragSource == SortTree)
        SetCursor(overSortList ? m_moveCursor : m_removeCursor);
    else
        SetCursor(overSortList ? m_dropCursor : m_moveCursor);
}

void SortDlg::showDropTarget(POINT clientPoint)
{
    HTREEITEM target = nullptr;
    if (ChildWindowFromPoint(m_hWnd, clientPoint) == m_sortTree.m_hWnd) {
        const int32_t index = entryAt(clientPoint);
        // Below the entries the last one is marked: with 5 entries, that is index 4.
        target = m_sortTree.getItemAtIndex(index >= 0 ? index : m_model.getCount() - 1);
    }
    m_sortTree.SelectDropTarget(target);
}

// Leaves m_dragSource and m_dragItem alone, because dropItem reads them afterwards.
void SortDlg::endDrag()
{
    m_dragging = false;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    m_sortTree.SelectDropTarget(nullptr);
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
}

// Goes through screen coordinates, as the point is relative to the dialog and the hit test expects
// one relative to the tree. Gives -1 where there is no entry.
int32_t SortDlg::entryAt(POINT clientPoint) const
{
    POINT point = clientPoint;
    ::ClientToScreen(m_hWnd, &point);
    ::ScreenToClient(m_sortTree.m_hWnd, &point);
    HTREEITEM item = m_sortTree.HitTest(point);
    return item ? static_cast<int32_t>(m_sortTree.getItemData(item)) - 1 : -1;
}

void SortDlg::dropItem(POINT clientPoint)
{
    const bool onSortTree = ChildWindowFromPoint(m_hWnd, clientPoint) == m_sortTree.m_hWnd;
    if (m_dragSource == SortTree) {
        const int32_t index = static_cast<int32_t>(m_sortTree.getItemData(m_dragItem)) - 1;
        // Noted before the model changes, so that the selection can follow the entry that was
        // dragged.
        const bool wasSelected = index == m_selection;
        if (!onSortTree) {
            selectEntry(m_model.removeSortField(index));
        } else {
            const int32_t moved = m_model.moveSortField(index, m_model.dropPosition(entryAt(clientPoint)));
            // A refused move, or one that ends where it began, needs no rebuilding of the list.
            if (moved >= 0 && moved != index)
                selectEntry(wasSelected ? moved : m_selection);
        }
    } else if (m_dragSource == FieldTree && onSortTree) {
        // A field dropped anywhere but on the sort list adds nothing.
        addField(static_cast<int32_t>(m_fieldTree.getItemData(m_dragItem)) - 1,
            m_model.dropPosition(entryAt(clientPoint)));
    }
    updateDirectionButtons();
    updateButtons();
}

void SortDlg::OnOK()
{
    // If the model cannot write its fields, the dialog stays open with the user's choices.
    if (!m_model.writeSortFields(m_result))
        return;
    CSResizeDialog::OnOK();
}

BOOL SortDlg::OnCmdMsg(UINT id, int code)
{
    // Other notifications from the same controls go to the base class, so a focus change, for one,
    // is not taken for a click.
    if (code != BN_CLICKED)
        return CSResizeDialog::OnCmdMsg(id, code);
    switch (id) {
    case AddButton:
        addSelectedField();
        return TRUE;
    case RemoveButton:
        removeSortField();
        return TRUE;
    case UpButton:
        moveBy(true);
        return TRUE;
    case DownButton:
        moveBy(false);
        return TRUE;
    case AscendingRadio:
        setDirection(RDSortField::Ascending);
        return TRUE;
    case DescendingRadio:
        setDirection(RDSortField::Descending);
        return TRUE;
    default:
        return CSResizeDialog::OnCmdMsg(id, code);
    }
}

BOOL SortDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // This reading of lParam holds for the tree notifications; the mouse messages carry
    // coordinates in it instead.
    const auto item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case CSTN_SELCHANGED:
        // A change in the field tree leaves the sort selection alone and affects the Add button
        // through updateButtons.
        if (wParam == SortTree) {
            m_selection = item ? static_cast<int32_t>(m_sortTree.getItemData(item)) - 1 : -1;
            updateDirectionButtons();
        }
        updateButtons();
        return TRUE;
    case CSTN_DBLCLK:
        if (wParam == FieldTree)
            addSelectedField();
        else if (wParam == SortTree) {
            // The entry is taken from the tree's present selection, so that removeSortField acts
            // on what the user sees marked.
            HTREEITEM selected = m_sortTree.getSelectedItem();
            m_selection = selected ? static_cast<int32_t>(m_sortTree.getItemData(selected)) - 1 : -1;
            removeSortField();
        }
        return TRUE;
    case CSTN_BEGINDRAG:
        beginDrag(static_cast<int>(wParam), item);
        return TRUE;
    case WM_MOUSEMOVE:
        if (!m_dragging)
            break;
    {
        // The halves are read as signed, since a captured mouse can be left of or above the
        // dialog: 0xFFFB is -5, not 65531.
        const POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        showDropTarget(point);
        setDragCursor(point);
        return TRUE;
    }
    case WM_LBUTTONUP:
        if (!m_dragging)
            break;
        // The drag ends before the drop is carried out, because the drop may rebuild the sort list
        // and delete the item still marked as target.
        endDrag();
        dropItem(POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
        return TRUE;
    case WM_CANCELMODE:
        // With the flag down, a later button release is no longer taken for a drop; the message
        // itself goes on to the base class.
        m_dragging = false;
        break;
    default:
        break;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

bool RunRecordSortExpert(CWnd* parent, RDReportDefinition& definition, RDSortFieldList& fields)
{
    SortDlg dialog(parent, definition, fields);
    // Any result but IDOK counts as no change.
    return dialog.DoModal() == IDOK;
}
