/*
 * Lets the user pick fields from a tree of available nodes into a display tree, by buttons, double
 * click or dragging. Each edit goes to the model first; fillDisplay then rebuilds the display tree
 * from it and updateButtons asks the model what is allowed next. Both trees store an index plus
 * one as item data, leaving zero for an item that stands for no entry. The available tree's
 * indexes point into m_items, so the two must be filled together. A drag lasts while m_dragTree is
 * nonzero, from beginDrag to endDrag.
 */
#include "designer/formula/VHyperLinkReportPartDrillDown.h"

#include "platform/mfc/core/AfxState.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowFromPoint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(VHyperLinkReportPartDrillDown, CSDialog)

namespace {

constexpr UINT drillDownUpBitmap = 19111;
constexpr UINT drillDownDownBitmap = 19112;
constexpr UINT drillDownImages = 22754;
// This and the next value are positions in the image list loaded from drillDownImages.
constexpr int drillDownNodeImage = 7;
constexpr int drillDownFieldImage = 2;

// The halves are read as signed, because during a capture the mouse can be left of or above the
// dialog. An lParam of 0xFFFB000A gives x 10 and y -5; unsigned, y would be 65531.
POINT drillDownPoint(LPARAM lParam)
{
    return POINT{static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF),
        static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF)};
}

} // namespace

VHyperLinkReportPartDrillDown::VHyperLinkReportPartDrillDown(VHyperLinkReportPartDrillDownModel& model,
    ReportPartHyperlinkRecord& record)
    : CSDialog(TemplateId, nullptr), m_model(model), m_record(record)
{
}

// OnInitDialog fills both trees from the model while Create is still running, so setUp has to come
// first.
bool VHyperLinkReportPartDrillDown::create(CWnd& parent)
{
    m_model.setUp(m_record);
    return Create(TemplateId, &parent) != FALSE;
}

BOOL VHyperLinkReportPartDrillDown::OnInitDialog()
{
    CSDialog::OnInitDialog();
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(drillDownUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(drillDownDownBitmap);
    m_available.SubclassDlgItem(AvailableTree, this);
    m_display.SubclassDlgItem(DisplayTree, this);
    m_available.enableMultiSelect();
    m_display.enableMultiSelect();
    // Images are 16 pixels wide, and pure green is the mask colour that shows as transparent.
    m_images.Create(drillDownImages, 16, 0, RGB(0, 255, 0));
    // If the images cannot be loaded the trees still work, only without icons. A tree does not own
    // its image list, so m_images has to stay alive as long as they use it.
    if (m_images.GetSafeHandle()) {
        m_available.SetImageList(&m_images, TVSIL_NORMAL);
        m_display.SetImageList(&m_images, TVSIL_NORMAL);
    }
    fillAvailable();
    fillDisplay(-1);
    return TRUE;
}

// Relies on the model listing each node ahead of its fields: a field goes under the last node
// made. For node A, fields x and y, then node B, the data are 1 to 4, and x and y hang under A.
void VHyperLinkReportPartDrillDown::fillAvailable()
{
    // While this is set, CSTN_SELCHANGED does not call updateButtons, which would otherwise query
    // trees that are half filled.
    m_filling = true;
    m_available.deleteAllItemsSilently();
    m_items = m_model.availableItems();
    HTREEITEM node = TVI_ROOT;
    HTREEITEM first = nullptr;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const AvailableItem& item = m_items[i];
        HTREEITEM parent = item.isField() ? node : TVI_ROOT;
        HTREEITEM made = m_available.insertItem(m_model.itemText(item).GetString(), parent, TVI_LAST, -1, FALSE,
            static_cast<LPARAM>(i + 1));
        // Stopping at a failed insert keeps later fields from landing under the wrong node.
        if (!made)
            break;
        const int image = item.isField() ? drillDownFieldImage : drillDownNodeImage;
        m_available.SetItemImage(made, image, image);
        if (!item.isField()) {
            node = made;
            first = first ? first : made;
        }
    }
    if (first)
        m_available.selectItem(first, TRUE);
    m_filling = false;
}

// Rebuilds the display tree from the model. `selected` is a zero-based field index; -1, or an
// index past the end, selects no field. With no shown node the tree is left empty.
void VHyperLinkReportPartDrillDown::fillDisplay(int32_t selected)
{
    m_filling = true;
    m_display.deleteAllItemsSilently();
    if (m_model.shownNode() >= 0) {
        const AvailableItem node{m_model.shownNode(), -1};
        // The header's data is 0, which tells it apart from the fields, numbered from 1.
        HTREEITEM header = m_display.insertItem(m_model.itemText(node).GetString(), TVI_ROOT, TVI_LAST, -1, FALSE, 0);
        if (header) {
            m_display.SetItemImage(header, drillDownNodeImage, drillDownNodeImage);
            const std::vector<CString>& fields = m_model.shownFields();
            HTREEITEM chosen = nullptr;
            for (size_t i = 0; i < fields.size(); ++i) {
                HTREEITEM made = m_display.insertItem(fields[i].GetString(), header, TVI_LAST, -1, FALSE,
                    static_cast<LPARAM>(i + 1));
                if (!made)
                    break;
                m_display.SetItemImage(made, drillDownFieldImage, drillDownFieldImage);
                if (static_cast<int32_t>(i) == selected)
                    chosen = made;
            }
            // Expanding has to wait until the fields are in, since a tree item without children
            // does not expand.
            m_display.expandItem(header, TRUE);
            if (chosen) {
                m_display.selectItem(chosen, TRUE);
                (void)m_display.ensureVisible(chosen);
            }
        }
    }
    m_display.Invalidate(TRUE);
    m_filling = false;
    // Selection changes were ignored during the fill, so the buttons are brought up to date once
    // here.
    updateButtons();
}

std::vector<VHyperLinkReportPartDrillDown::AvailableItem> VHyperLinkReportPartDrillDown::selectedAvailable() const
{
    std::vector<AvailableItem> selected;
    for (HTREEITEM item = m_available.getFirstSelectedItem(); item; item = m_available.getNextSelectedItem(item)) {
        const auto index = static_cast<size_t>(m_available.getItemData(item));
        // Guards the subtraction and the lookup: data 0 or a number beyond m_items is skipped.
        if (index >= 1 && index <= m_items.size())
            selected.push_back(m_items[index - 1]);
    }
    return selected;
}

// Gives zero-based model indexes, so data 3 becomes 2. The header, with data 0, is left out;
// callers that must refuse a selection holding it ask headerSelected as well.
std::vector<int32_t> VHyperLinkReportPartDrillDown::selectedFields() const
{
    std::vector<int32_t> selected;
    for (HTREEITEM item = m_display.getFirstSelectedItem(); item; item = m_display.getNextSelectedItem(item)) {
        if (const LPARAM data = m_display.getItemData(item))
            selected.push_back(static_cast<int32_t>(data - 1));
    }
    return selected;
}

// fillDisplay makes the header the tree's only root item, so the root is the header.
bool VHyperLinkReportPartDrillDown::headerSelected() const
{
    HTREEITEM header = m_display.getRootItem();
    return header && m_display.isSelected(header);
}

void VHyperLinkReportPartDrillDown::updateButtons()
{
    if (!m_hWnd)
        return;
    const std::vector<AvailableItem> available = selectedAvailable();
    // A selection holding the header counts as no field.
    const std::vector<int32_t> fields = headerSelected() ? std::vector<int32_t>() : selectedFields();
    // Read-only overrides whatever the model allows.
    const auto enable = [this](int id, bool on) {
        (void)::EnableWindow(GetDlgItem(id), on && !m_readOnly ? TRUE : FALSE);
    };
    enable(AddButton, m_model.canAdd(available));
    enable(AddAllButton, m_model.canAddAll());
    enable(RemoveButton, m_model.canRemove(fields));
    enable(RemoveAllButton, m_model.canRemoveAll());
    enable(UpButton, m_model.canMoveUp(fields));
    enable(DownButton, m_model.canMoveDown(fields));
}

void VHyperLinkReportPartDrillDown::setReadOnly(bool on)
{
    // Stored before the window check, so a call made ahead of create still counts when
    // OnInitDialog updates the buttons.
    m_readOnly = on;
    m_model.setReadOnly(on);
    if (!m_hWnd)
        return;
    for (const int id : {AvailableTree, DisplayTree})
        ::EnableWindow(GetDlgItem(id), on ? FALSE : TRUE);
    updateButtons();
}

void VHyperLinkReportPartDrillDown::pasteList(const CString& objectName)
{
    if (!m_readOnly && m_model.pasteList(objectName))
        fillDisplay(-1);
}

// Searches nodes and their direct children, the two levels fillAvailable builds. Returns null when
// the wanted item is not in the tree.
HTREEITEM VHyperLinkReportPartDrillDown::availableTreeItem(const AvailableItem& wanted) const
{
    const auto is = [&](HTREEITEM item) {
        const auto index = static_cast<size_t>(m_available.getItemData(item));
        return index >= 1 && index <= m_items.size() && m_items[index - 1] == wanted;
    };
    for (HTREEITEM node = m_available.getRootItem(); node; node = m_available.getNextSiblingItem(node)) {
        if (is(node))
            return node;
        for (HTREEITEM field = m_available.getChildItem(node); field; field = m_available.getNextSiblingItem(field)) {
            if (is(field))
                return field;
        }
    }
    return nullptr;
}

// Serves both the Add button and a double click, so it checks canAdd itself instead of relying on
// the button's state.
void VHyperLinkReportPartDrillDown::addSelected()
{
    const std::vector<AvailableItem> selected = selectedAvailable();
    if (!m_model.canAdd(selected))
        return;
    m_model.addSelected(selected);
    // One field added: the next available item is offered.
    if (selected.size() == 1) {
        // The available tree is not refilled after an add; moving its selection on lets repeated
        // adds walk through the fields.
        const AvailableItem next = m_model.nextAvailableItem(selected.front());
        if (HTREEITEM item = availableTreeItem(next))
            m_available.selectItem(item, TRUE);
    }
    // Selects the last shown field: with four fields that is index 3, and with none it is -1, no
    // selection.
    fillDisplay(static_cast<int32_t>(m_model.shownFields().size()) - 1);
}

void VHyperLinkReportPartDrillDown::moveSelected(int32_t delta)
{
    const std::vector<int32_t> fields = selectedFields();
    // `fields.front()` below is reached only when the model's check passes, so that check has to
    // refuse an empty selection.
    if (headerSelected() || !(delta < 0 ? m_model.canMoveUp(fields) : m_model.canMoveDown(fields)))
        return;
    // moveField returns the index to select, so the selection follows the field and the button can
    // be pressed again.
    fillDisplay(m_model.moveField(fields.front(), delta));
}

// Takes a point in the dialog's client coordinates. The result is -1 both off the display tree and
// over its blank area; onDisplay tells the two apart, and drop treats them differently. Over an
// item with data 3 it is 2.
int32_t VHyperLinkReportPartDrillDown::displayIndexAt(POINT point, bool& onDisplay) const
{
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // Asks which window is really at the point, so a display tree covered by another window does
    // not count as hit.
    onDisplay = ::WindowFromPoint(screen) == m_display.m_hWnd;
    if (!onDisplay)
        return -1;
    ::MapWindowPoints(m_hWnd, m_display.m_hWnd, &point, 1);
    UINT flags = 0;
    HTREEITEM target = m_display.HitTest(point, &flags);
    if (!target)
        return -1;
    const LPARAM data = m_display.getItemData(target);
    // The header stands before the first field.
    return data ? static_cast<int32_t>(data - 1) : 0;
}

void VHyperLinkReportPartDrillDown::beginDrag(int treeId)
{
    if (m_readOnly)
        return;
    const bool fromDisplay = treeId == DisplayTree;
    // A drag from the display needs at least one field and no header; one from the available tree
    // needs what the Add button needs.
    if (fromDisplay ? headerSelected() || selectedFields().empty() : !m_model.canAdd(selectedAvailable()))
        return;
    // Marks the drag as running. The capture that follows sends mouse moves and the button's
    // release to this dialog even when the pointer is over a tree or outside the window.
    m_dragTree = treeId;
    (void)::SetCapture(m_hWnd);
}

void VHyperLinkReportPartDrillDown::dragOver(POINT point)
{
    bool onDisplay = false;
    const int32_t index = displayIndexAt(point, onDisplay);
    // Within a tree the field moves; from the available tree onto the
    // display it is added; from the display anywhere else it is removed.
    const char16_t* cursor = u"MoveCursor";
    if (m_dragTree == AvailableTree && onDisplay)
        cursor = u"DragDropCursor";
    else if (m_dragTree == DisplayTree && !onDisplay)
        cursor = u"DragRemoveCursor";
    if (HCURSOR shape = LoadCursorW(AfxGetResourceHandle(), cursor))
        (void)SetCursor(shape);
    HTREEITEM target = nullptr;
    // Only a point over an item gets the highlight; elsewhere target stays null, which clears the
    // previous one.
    if (onDisplay && index >= 0) {
        POINT local = point;
        ::MapWindowPoints(m_hWnd, m_display.m_hWnd, &local, 1);
        target = m_display.HitTest(local, nullptr);
    }
    m_display.SelectDropTarget(target);
}

void VHyperLinkReportPartDrillDown::drop(POINT point)
{
    // Copied first because endDrag resets m_dragTree.
    const int tree = m_dragTree;
    bool onDisplay = false;
    const int32_t index = displayIndexAt(point, onDisplay);
    // Ends the drag before any early return, so capture and highlight are released however the
    // drop turns out.
    endDrag();
    if (tree == AvailableTree) {
        if (!onDisplay)
            return;
        // Over blank space the position is -1 and stays so for every item.
        int32_t position = index;
        for (const AvailableItem& item : selectedAvailable()) {
            const size_t before = m_model.shownFields().size();
            m_model.addField(item, position);
            // Moves on only if the model really took the field, keeping several fields in order
            // without gaps. Two fields dropped at index 1 go to 1 and 2; if the first is refused,
            // the second goes to 1.
            if (position >= 0 && m_model.shownFields().size() > before)
                ++position;
        }
        fillDisplay(static_cast<int32_t>(m_model.shownFields().size()) - 1);
        return;
    }
    const std::vector<int32_t> fields = selectedFields();
    // Dropping anywhere outside the display tree removes all the dragged fields.
    if (!onDisplay) {
        m_model.removeFields(fields);
        // Only a single field can be moved within the display; dropping several there, or one on
        // blank space, changes nothing.
        fillDisplay(-1);
    } else if (fields.size() == 1 && index >= 0) {
        m_model.moveFieldTo(fields.front(), index);
        fillDisplay(index);
    }
}

void VHyperLinkReportPartDrillDown::endDrag()
{
    m_dragTree = 0;
    // Capture is released only if this dialog still holds it, so another window's capture is not
    // taken away.
    if (::GetCapture() == m_hWnd)
        (void)::ReleaseCapture();
    m_display.SelectDropTarget(nullptr);
}

BOOL VHyperLinkReportPartDrillDown::OnCmdMsg(UINT id, int code)
{
    // In read-only state the edit commands skip the cases below and go to the base class.
    if (code != BN_CLICKED || m_readOnly)
        return CSDialog::OnCmdMsg(id, code);
    switch (static_cast<int>(id)) {
    case AddButton:
        addSelected();
        return TRUE;
    case AddAllButton:
        // With several items selected, only the first one decides whose fields are added.
        if (const std::vector<AvailableItem> selected = selectedAvailable(); !selected.empty())
            m_model.addAllOfNode(selected.front());
        fillDisplay(-1);
        return TRUE;
    case RemoveButton:
        // A selection that includes the header removes no field, in line with updateButtons, which
        // counts it as none.
        if (!headerSelected())
            m_model.removeFields(selectedFields());
        fillDisplay(-1);
        return TRUE;
    case RemoveAllButton:
        m_model.removeAll();
        fillDisplay(-1);
        return TRUE;
    case UpButton:
    case DownButton:
        moveSelected(static_cast<int>(id) == UpButton ? -1 : 1);
        return TRUE;
    default:
        return CSDialog::OnCmdMsg(id, code);
    }
}

// The tree notifications are finished here with a result of 0. Mouse messages are taken only
// during a drag; otherwise they go on to the base class.
BOOL VHyperLinkReportPartDrillDown::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case CSTN_SELCHANGED:
        if (!m_filling)
            updateButtons();
        *result = 0;
        return TRUE;
    case CSTN_DBLCLK:
        // The read-only test is needed here because a double click does not pass through OnCmdMsg.
        if (static_cast<int>(wParam) == AvailableTree && !m_readOnly)
            addSelected();
        *result = 0;
        return TRUE;
    case CSTN_BEGINDRAG:
        beginDrag(static_cast<int>(wParam));
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        if (m_dragTree) {
            dragOver(drillDownPoint(lParam));
            *result = 0;
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        if (m_dragTree) {
            drop(drillDownPoint(lParam));
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
