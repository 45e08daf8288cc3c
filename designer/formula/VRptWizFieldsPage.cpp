/*
 * Lets the user pick the fields a wizard report shows and put them in order. The model holds the
 * chosen fields and the selected index; an action changes the model and then calls fillDisplay,
 * which rebuilds the right-hand list from it and refreshes the buttons. Item data links both trees
 * to fields: a list item on the left, the field itself on the right. Button commands arrive in
 * OnCmdMsg, tree notifications and mouse messages in OnWndMsg, which drives a drag through
 * beginDragFrom, dragTo, dropAt and endDrag. OnInitDialog attaches the controls once; after that
 * OnSetActive fills both trees and OnKillActive clears them.
 */
#include "designer/formula/VRptWizFieldsPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/BrowseFieldValues.h"
#include "designer/experts/GroupSheetTables.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "designer/experts/VReportWizardPageRegistry.h"
#include "designer/experts/VSearchNameDialog.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/Notifications.h"
#include "platform/user/Activation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowFromPoint.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(VRptWizFieldsPage, VReportWizardPage)

namespace {

constexpr UINT fieldsPageUpBitmap = 19111;
constexpr UINT fieldsPageDownBitmap = 19112;
// The field item source of the page: kind 0 with its first switch on.
constexpr int32_t fieldsPageSourceKind = 0;

// The signed result matters during a drag: with the mouse captured, a point left of the page has a
// negative x. An lParam of 0x000AFFFB gives -5 here, not 65531.
int16_t fieldsPageLowWord(LPARAM lParam)
{
    return static_cast<int16_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
}

// The y half, signed for the same reason; 0x000AFFFB gives 10.
int16_t fieldsPageHighWord(LPARAM lParam)
{
    return static_cast<int16_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
}

} // namespace

// The wizard's record is dereferenced here, so the sheet must already have one. The class declares
// m_source before m_available, so the source is built before the tree that takes it. The button
// actions capture this, which ties them to the page's address.
VRptWizFieldsPage::VRptWizFieldsPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, FieldsPageId), m_model(*sheet.getInfo()), m_source(fieldsPageSourceKind, 1, 0, 0),
      m_available(m_source),
      m_transfer(WizardTransferButtonIds{AddButton, AddAllButton, RemoveButton, RemoveAllButton},
          WizardTransferActions{[this] { addSelected(); }, [this] { addAll(); }, [this] { removeSelected(); },
              [this] { removeAll(); }}),
      m_fieldButtons(WizardFieldActions{[this](int32_t by) {
                                            // The model moves its own selected field by a signed
                                            // number of places; the list follows only when it is
                                            // rebuilt.
                                            m_model.moveSelected(by);
                                            fillDisplay();
                                        },
          [this] { browseData(); }, [this] { findField(); }})
{
}

VRptWizFieldsPage::~VRptWizFieldsPage() = default;

BOOL VRptWizFieldsPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(fieldsPageUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(fieldsPageDownBitmap);
    RDReportDefinition* definition = getInfo().document->getReportDefinition();
    // The cast can give null, so the manager is tested before the report tables are collected from
    // it.
    auto* manager = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    m_databaseTables = MakeGroupSheetTables(*definition);
    // The tables the report's fields name have no connection to head them.
    if (!m_databaseTables && manager)
        (void)m_reportTables.collect(*manager);
    m_source.setShowConnectionItems(m_databaseTables ? 1 : 0);
    // The page owns both kinds of table and the source gets only a pointer. Database tables win
    // when they could be made; otherwise the tables named by the report's own fields stand in,
    // without connection headings.
    m_source.setFieldManager(manager, m_databaseTables ? m_databaseTables.get() : &m_reportTables);
    m_available.subclassDlgItem(AvailableTree, this);
    m_display.SubclassDlgItem(DisplayTree, this);
    // The chosen fields show the images they have on the left.
    m_source.showImages(m_display);
    // The trees share the width; the buttons keep to the middle, Browse Data and Find Field to the bottom.
    (void)addControl(AvailableTree, 0.5, 1.0, 0.0, 0.0);
    (void)addControl(DisplayTree, 0.5, 1.0, 0.5, 0.0);
    (void)addControl(17198, 0.0, 0.0, 0.5, 0.0);
    for (int id : {AddButton, AddAllButton, RemoveButton, RemoveAllButton})
        (void)addControl(id, 0.0, 0.0, 0.5, 0.0);
    for (int id : {UpButton, DownButton})
        (void)addControl(id, 0.0, 0.0, 1.0, 0.0);
    for (int id : {BrowseButton, FindButton})
        (void)addControl(id, 0.0, 0.0, 0.0, 1.0);
    return TRUE;
}

// A null item, an item without data and a node that is no field all give null, so callers can pass
// GetSelectedItem() straight in.
RDFieldDefinition* VRptWizFieldsPage::fieldOf(HTREEITEM item) const
{
    auto* listed = item ? reinterpret_cast<VFieldListItem*>(m_available.getItemData(item)) : nullptr;
    return listed && listed->isFieldLike() ? listed->getFieldDefinition(true) : nullptr;
}

// A failed refresh is shown to the user but not returned, so OnSetActive goes on to activate the
// page.
void VRptWizFieldsPage::refillAvailable()
{
    if (const uint32_t status = m_source.refresh(&m_available, false))
        ShowError(status, ::GetActiveWindow());
}

// The order counts: fillDisplay draws from the model, so load comes first, and it ends in
// updateButtons, which reads the selection of the available tree.
BOOL VRptWizFieldsPage::OnSetActive()
{
    refillAvailable();
    m_model.load();
    fillDisplay();
    return VReportWizardPage::OnSetActive();
}

BOOL VRptWizFieldsPage::OnKillActive()
{
    m_source.clear(m_available);
    // While this is set, a selection change raised by emptying the list is not written to the
    // model, whose selection therefore outlasts the cleared tree.
    m_filling = true;
    m_display.DeleteAllItems();
    m_filling = false;
    return VReportWizardPage::OnKillActive();
}

void VRptWizFieldsPage::store()
{
    m_model.store();
}

// Rebuilds the whole list from the model. Each item keeps its field pointer as data, which
// OnWndMsg and dropAt turn back into a model index with indexOf.
void VRptWizFieldsPage::fillDisplay()
{
    // Covers the deletion, the inserts and SelectItem below; without it their notifications could
    // overwrite the model's selection halfway through.
    m_filling = true;
    m_display.DeleteAllItems();
    HTREEITEM selected = nullptr;
    for (int32_t index = 0; index < m_model.getCount(); ++index) {
        RDFieldDefinition* field = m_model.getFields()[static_cast<size_t>(index)];
        HTREEITEM item = m_display.insertItem(field->getDisplayName().GetString(), -1, FALSE,
            reinterpret_cast<LPARAM>(field));
        const int image = VFieldItemSource::imageOfField(field);
        m_display.SetItemImage(item, image, image);
        // The old handles are gone with the deleted items, so the selected one is found again by
        // index: selection 2 catches the third item, and -1 matches none.
        if (index == m_model.getSelection())
            selected = item;
    }
    if (selected)
        m_display.SelectItem(selected);
    m_filling = false;
    updateButtons();
}

// The states come from both sides: Add and Browse Data follow the selection in the available tree,
// while Remove and the arrows follow the model. A field already chosen cannot be added again.
void VRptWizFieldsPage::updateButtons()
{
    RDFieldDefinition* available = fieldOf(m_available.GetSelectedItem());
    // ">>" takes whatever fields there are.
    m_transfer.enable(m_hWnd, WizardTransferState{available && !m_model.contains(available), true,
        m_model.getSelection() >= 0, m_model.getCount() > 0});
    ::EnableWindow(GetDlgItem(BrowseButton), available && CanBrowseFieldValues(*available));
    ::EnableWindow(GetDlgItem(UpButton), m_model.canMoveUp());
    ::EnableWindow(GetDlgItem(DownButton), m_model.canMoveDown());
    // Disabling the button that has the focus leaves the thread without a focus window, and keys
    // would then reach no control; the available tree takes the focus instead.
    if (!::GetFocus())
        (void)::SetFocus(m_available.m_hWnd);
}

void VRptWizFieldsPage::addSelected()
{
    HTREEITEM selected = m_available.GetSelectedItem();
    if (!m_model.add(fieldOf(selected)))
        return;
    // The new field is the last one, so with two fields chosen before, the third is selected at
    // index 2.
    m_model.select(m_model.getCount() - 1);
    // Stepping to the next visible node lets repeated adds walk down the tree.
    if (HTREEITEM next = m_available.GetNextVisibleItem(selected))
        m_available.SelectItem(next);
    fillDisplay();
}

// Opens the nodes that claim children but have no child items yet, at every depth below the
// parent. addUnder sees only items that exist, so this has to run before it.
void VRptWizFieldsPage::expandUnfilled(HTREEITEM parent)
{
    for (HTREEITEM item = m_available.GetChildItem(parent); item; item = m_available.GetNextSiblingItem(item)) {
        if (m_available.ItemHasChildren(item) && !m_available.GetChildItem(item))
            m_available.Expand(item, TVE_EXPAND);
        // Comes after the expansion, so children that have just been made are visited too.
        expandUnfilled(item);
    }
}

// Walks depth first, so fields are added in the order the tree shows them. The result of add is
// ignored: headings and refused fields are passed over and the walk goes on.
void VRptWizFieldsPage::addUnder(HTREEITEM parent)
{
    for (HTREEITEM item = m_available.GetChildItem(parent); item; item = m_available.GetNextSiblingItem(item)) {
        (void)m_model.add(fieldOf(item));
        addUnder(item);
    }
}

void VRptWizFieldsPage::addAll()
{
    expandUnfilled(TVI_ROOT);
    addUnder(TVI_ROOT);
    // A selection made earlier is kept; the first field is selected only when there was none.
    if (m_model.getSelection() < 0)
        m_model.select(0);
    fillDisplay();
}

void VRptWizFieldsPage::removeSelected()
{
    // The list is rebuilt only if the model reports that it took a field out.
    if (m_model.removeSelected())
        fillDisplay();
}

void VRptWizFieldsPage::removeAll()
{
    m_model.removeAll();
    fillDisplay();
}

void VRptWizFieldsPage::browseData()
{
    RDFieldDefinition* field = fieldOf(m_available.GetSelectedItem());
    if (!field || !CanBrowseFieldValues(*field))
        return;
    FieldValueBrowseRequest request;
    request.owner = this;
    request.definition = getInfo().document->getReportDefinition();
    request.field = field;
    // The added use holds the field for the length of the browse call; it must stay paired with
    // the release below.
    field->addUse();
    BrowseFieldValuesFor(request);
    field->releaseUse();
}

void VRptWizFieldsPage::findField()
{
    HTREEITEM selected = m_available.GetSelectedItem();
    VSearchNameDialog dialog(selected ? m_available.getItemText(selected) : CString(), this);
    if (dialog.DoModal() != IDOK || dialog.getText().IsEmpty())
        return;
    // The search starts one node after the selection, so asking again for the same text moves on
    // to the next match.
    HTREEITEM from = selected ? m_available.GetNextVisibleItem(selected) : nullptr;
    HTREEITEM found = from ? m_available.findFromItem(dialog.getText(), from, TRUE, TRUE) : nullptr;
    // Wraps round to the top when nothing follows, which also serves a tree with no selection.
    if (!found)
        found = m_available.findFirst(dialog.getText(), TRUE, TRUE);
    if (!found) {
        CString message;
        message.LoadString(NotFoundText);
        MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_available.SelectItem(found);
    updateButtons();
}

// The point is taken by value, so mapping it into the list's coordinates leaves the caller's copy
// in page coordinates.
int32_t VRptWizFieldsPage::dropPosition(POINT point) const
{
    ::MapWindowPoints(m_hWnd, m_display.m_hWnd, &point, 1);
    UINT flags = 0;
    HTREEITEM target = m_display.HitTest(point, &flags);
    if (!target)
        return -1;
    // The list is flat, so the number of siblings before the target is also its model index: a
    // drop on the third item gives 2.
    int32_t index = 0;
    for (HTREEITEM item = m_display.GetRootItem(); item && item != target; item = m_display.GetNextSiblingItem(item))
        ++index;
    return index;
}

void VRptWizFieldsPage::beginDragFrom(int treeId, HTREEITEM item)
{
    // Headings and tables on the left cannot be dragged; any item of the chosen list can.
    if (!item || (treeId == AvailableTree && !fieldOf(item)))
        return;
    m_dragTree = treeId;
    m_dragItem = item;
    // The capture taken next sends mouse moves and the button release to the page even over the
    // trees or outside it, with the coordinates relative to the page.
    beginDrag();
    (void)::SetCapture(m_hWnd);
}

void VRptWizFieldsPage::dragTo(POINT point)
{
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // WindowFromPoint wants screen coordinates, hence the converted copy. Away from the list the
    // highlight is removed, as a drop there inserts nothing.
    if (::WindowFromPoint(screen) != m_display.m_hWnd) {
        m_display.SelectDropTarget(nullptr);
        return;
    }
    const int32_t position = dropPosition(point);
    HTREEITEM target = m_display.GetRootItem();
    // Position 2 steps two siblings on from the first item. Position -1 never equals the index, so
    // the loop runs off the end and no item is highlighted.
    for (int32_t index = 0; target && index != position; ++index)
        target = m_display.GetNextSiblingItem(target);
    m_display.SelectDropTarget(position < 0 ? nullptr : target);
}

void VRptWizFieldsPage::dropAt(POINT point)
{
    // endDrag resets both members, so they are copied before it is called.
    const int tree = m_dragTree;
    HTREEITEM item = m_dragItem;
    endDrag();
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    const bool onDisplay = ::WindowFromPoint(screen) == m_display.m_hWnd;
    const int32_t position = onDisplay ? dropPosition(point) : -1;
    if (tree == DisplayTree) {
        const int32_t from = m_model.indexOf(reinterpret_cast<RDFieldDefinition*>(m_display.getItemData(item)));
        // Within the list the field changes place, with -1 for the end; dropped anywhere else it
        // is taken out.
        if (onDisplay)
            m_model.move(from, position);
        else
            m_model.removeAt(from);
    } else if (onDisplay && m_model.add(fieldOf(item), position)) {
        // The index is looked up afterwards because the position may have been -1, which is no
        // index to select.
        m_model.select(m_model.indexOf(fieldOf(item)));
    }
    fillDisplay();
}

void VRptWizFieldsPage::endDrag()
{
    VReportWizardPage::endDrag();
    m_dragTree = 0;
    m_dragItem = nullptr;
    // The capture is given up only if the page holds it, so that of another window is left alone.
    if (::GetCapture() == m_hWnd)
        (void)::ReleaseCapture();
    if (m_display.m_hWnd)
        m_display.SelectDropTarget(nullptr);
}

BOOL VRptWizFieldsPage::OnCmdMsg(UINT id, int code)
{
    // Each group is asked in turn and the second only if the first did not take the command; what
    // neither knows goes to the base page.
    if (m_transfer.handle(id, code) || m_fieldButtons.handle(id, code))
        return TRUE;
    return VReportWizardPage::OnCmdMsg(id, code);
}

BOOL VRptWizFieldsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // These two readings hold for the tree notifications only. For mouse messages lParam is a
    // packed point and neither local is used.
    const int tree = static_cast<int>(wParam);
    auto* item = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case CSTN_SELCHANGED:
        // Only a change in the chosen list made outside a refill moves the model's selection; the
        // buttons are refreshed for both trees.
        if (tree == DisplayTree && !m_filling) {
            m_model.select(m_model.indexOf(reinterpret_cast<RDFieldDefinition*>(m_display.getItemData(
                m_display.GetSelectedItem()))));
        }
        updateButtons();
        *result = 0;
        return TRUE;
    case CSTN_DBLCLK:
        if (tree == AvailableTree && item && fieldOf(item)) {
            // addSelected works on the tree's selection, so the clicked node has to be selected
            // first.
            m_available.SelectItem(item);
            addSelected();
        }
        *result = 0;
        return TRUE;
    case CSTN_BEGINDRAG:
        beginDragFrom(tree, item);
        *result = 0;
        return TRUE;
    case WM_MOUSEMOVE:
        // Without a drag in progress, mouse messages fall through to the base page.
        if (isDragging()) {
            dragTo(POINT{fieldsPageLowWord(lParam), fieldsPageHighWord(lParam)});
            *result = 0;
            return TRUE;
        }
        break;
    case WM_LBUTTONUP:
        if (isDragging()) {
            dropAt(POINT{fieldsPageLowWord(lParam), fieldsPageHighWord(lParam)});
            *result = 0;
            return TRUE;
        }
        break;
    default:
        break;
    }
    return VReportWizardPage::OnWndMsg(message, wParam, lParam, result);
}

void RegisterReportWizardFieldsPage()
{
    (void)VReportWizardPageRegistry::instance().registerPage(FieldsPageId,
        [](VReportWizardDlg& sheet) { return std::make_unique<VRptWizFieldsPage>(sheet); });
}
