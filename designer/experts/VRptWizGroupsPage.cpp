/*
 * Lets the user choose the report's groups: a tree of available fields, a tree of the chosen
 * groups, and buttons, double clicks and drags that move entries between them. User actions arrive
 * in OnCmdMsg and OnWndMsg and change the model. fillGroups() then rebuilds the group tree from
 * the model and updateButtons() sets what is enabled. Field positions index m_fields and group
 * positions index the model, so both trees have to be refilled when their lists change. The wizard
 * form offers a direction list and the add-all and remove-all buttons; the other form offers the
 * options button and menu.
 */
#include "designer/experts/VRptWizGroupsPage.h"

#include "designer/experts/ExpertFieldActions.h"
#include "designer/experts/GroupOptionsMenu.h"
#include "designer/experts/GroupOptionsSheets.h"
#include "designer/experts/VRptWizImageLists.h"
#include "designer/experts/WizardTreeDrag.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseButtons.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <utility>

IMPLEMENT_DYNAMIC(VRptWizGroupsPage, CSDialog)

namespace {

constexpr UINT groupsPageUpBitmap = 19111;
constexpr UINT groupsPageDownBitmap = 19112;

} // namespace

VRptWizGroupsPage::VRptWizGroupsPage(RDReportDefinition& definition, GroupWizardInfoList& entries,
    CSDWordPairArray& flags)
    : CSDialog(TemplateId, nullptr), m_definition(definition), m_model(entries, flags), m_transfer(transferButtonIds(), transferActions()),
      m_fieldButtons(fieldActions())
{
}

VRptWizGroupsPage::VRptWizGroupsPage(RDReportDefinition& definition, GroupWizardInfoList& groups)
    : CSDialog(TemplateId, nullptr), m_definition(definition), m_model(groups), m_transfer(transferButtonIds(), transferActions()),
      m_fieldButtons(fieldActions())
{
}

WizardTransferButtonIds VRptWizGroupsPage::transferButtonIds()
{
    return WizardTransferButtonIds{AddButton, AddAllButton, RemoveButton, RemoveAllButton};
}

// The callbacks hold this page's address, so the page has to stay where it was constructed.
WizardTransferActions VRptWizGroupsPage::transferActions()
{
    return WizardTransferActions{[this] { addSelectedField(); }, [this] { addAllFields(); }, [this] { removeGroup(); },
        [this] { removeAllGroups(); }};
}

WizardFieldActions VRptWizGroupsPage::fieldActions()
{
    return WizardFieldActions{[this](int32_t by) { moveGroup(by); }, [this] { browseData(); }, [this] { findField(); }};
}

bool VRptWizGroupsPage::create(CWnd& parent)
{
    return Create(TemplateId, &parent) != FALSE;
}

BOOL VRptWizGroupsPage::OnInitDialog()
{
    CSDialog::OnInitDialog();
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(groupsPageUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(groupsPageDownBitmap);
    // Both trees are attached to their controls before fillFields() and fillGroups() put anything
    // into them.
    m_fieldTree.SubclassDlgItem(FieldList, this);
    m_groupTree.SubclassDlgItem(GroupList, this);
    m_groupTree.useWizardImages();
    fillFields();
    const bool wizard = m_model.isWizard();
    ::ShowWindow(GetDlgItem(OptionsButton), wizard ? SW_HIDE : SW_SHOW);
    for (int id : {DirectionList, AddAllButton, RemoveAllButton})
        ::ShowWindow(GetDlgItem(id), wizard ? SW_SHOW : SW_HIDE);
    // The order matters: the entry's position is what the model takes and gives as the direction,
    // ascending being 0 and descending 1.
    for (UINT text : {AscendingText, DescendingText}) {
        CString entry;
        entry.LoadString(text);
        ::SendMessageW(GetDlgItem(DirectionList), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    }
    // Selected before filling, because fillGroups() passes the model's selection to the tree.
    m_model.select(0);
    fillGroups();
    return TRUE;
}

void VRptWizGroupsPage::fillFields()
{
    (void)m_fields.build(m_definition);
    m_fieldNodes.fill(m_fieldTree, m_fields);
}

void VRptWizGroupsPage::refresh()
{
    // The wizard's earlier pages may have changed the report's tables.
    fillFields();
    // Keeps the group selected before, or turns to the first when there was none.
    m_model.select(m_model.getSelection() >= 0 ? m_model.getSelection() : 0);
    fillGroups();
}

// The one way a change in the model reaches the group tree. It rebuilds all rows, restores the
// selection and refreshes the buttons, so callers change the model first and then call it.
void VRptWizGroupsPage::fillGroups()
{
    // Each group nests in the one before.
    std::vector<VRptWizGroupTree::Row> rows;
    // Three groups get the parents -1, 0 and 1, which makes a single branch with the first group
    // at the top.
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        rows.push_back(VRptWizGroupTree::Row{m_model.isWizard() ? m_model.getLabel(i) : m_model.getText(i),
            VRptWizImageLists::GroupImage, i - 1});
    // Selection messages sent during the rebuild are ignored under this flag; otherwise they could
    // overwrite the model's selection. The buttons are refreshed afterwards for the same reason.
    m_filling = true;
    m_groupTree.rebuild(rows, m_model.getSelection());
    m_filling = false;
    updateButtons();
}

void VRptWizGroupsPage::updateButtons()
{
    // The four values are, in order: a field is selected, there are fields at all, a group can be
    // removed, there are groups at all.
    m_transfer.enable(m_hWnd, WizardTransferState{selectedField() >= 0, !m_fields.fieldItems().empty(),
        m_model.canRemove(), m_model.getCount() > 0});
    ::EnableWindow(GetDlgItem(UpButton), m_model.canMoveUp());
    ::EnableWindow(GetDlgItem(DownButton), m_model.canMoveDown());
    ::EnableWindow(GetDlgItem(OptionsButton), m_model.canRemove());
    ::EnableWindow(GetDlgItem(BrowseButton), browsableField() != nullptr);
    ::EnableWindow(GetDlgItem(FindButton), !m_fields.fieldItems().empty());
    // The direction list shows the selected group's direction; with none it is empty and off.
    HWND directions = GetDlgItem(DirectionList);
    ::EnableWindow(directions, m_model.canRemove());
    ::SendMessageW(directions, CB_SETCURSEL, static_cast<WPARAM>(m_model.getDirectionEntry()), 0);
}

RDFieldDefinition* VRptWizGroupsPage::browsableField() const
{
    return BrowsableExpertField(m_fields, selectedField());
}

void VRptWizGroupsPage::browseData()
{
    if (RDFieldDefinition* field = browsableField())
        BrowseExpertFieldValues(*this, m_definition, *field);
}

void VRptWizGroupsPage::findField()
{
    // A negative result leaves the selection as it was.
    const int32_t found = FindExpertField(*this, m_fields, selectedField());
    if (found < 0)
        return;
    m_fieldTree.SelectItem(m_fieldNodes.nodeOf(found));
    updateButtons();
}

// Gives an index into m_fields.fieldItems(), or a negative value when no field is selected. The
// upper check keeps a number beyond the list from being used as an index; callers test only for
// less than 0.
int32_t VRptWizGroupsPage::selectedField() const
{
    const int32_t index = ExpertFieldTree::fieldOf(m_fieldTree, m_fieldTree.GetSelectedItem());
    return index < static_cast<int32_t>(m_fields.fieldItems().size()) ? index : -1;
}

void VRptWizGroupsPage::addSelectedField()
{
    const int32_t index = selectedField();
    if (index < 0)
        return;
    // A refused field ends here, so the selection stays on it and the group tree is not rebuilt.
    if (!m_model.addGroup(m_fields.fieldItems()[static_cast<size_t>(index)]->getFieldDefinition(true)))
        return;
    // The next field is selected, ready to be grouped on after it.
    if (HTREEITEM next = m_fieldNodes.nodeOf(index + 1))
        m_fieldTree.SelectItem(next);
    fillGroups();
}

// Remembers the dragged field by its index. The capture then sends the mouse messages to the page,
// even outside the trees, until the drag ends.
void VRptWizGroupsPage::beginFieldDrag(HTREEITEM item)
{
    const int32_t index = ExpertFieldTree::fieldOf(m_fieldTree, item);
    if (index < 0 || index >= static_cast<int32_t>(m_fields.fieldItems().size()))
        return;
    m_fieldTree.SelectItem(item);
    m_draggedField = index;
    ::SetCapture(m_hWnd);
}

void VRptWizGroupsPage::beginGroupDrag(HTREEITEM item)
{
    // The tree stores each row's place plus one, so the first group has data 1 and index 0.
    const auto index = item ? static_cast<int32_t>(m_groupTree.getItemData(item)) - 1 : -1;
    if (index < 0 || index >= m_model.getCount())
        return;
    m_draggedGroup = index;
    ::SetCapture(m_hWnd);
}

// Ends a drag without changing any group; drop() calls it as well before it acts.
void VRptWizGroupsPage::endDrag()
{
    m_draggedField = -1;
    m_draggedGroup = -1;
    EndWizardTreeDrag(m_hWnd, m_groupTree);
}

void VRptWizGroupsPage::drop(POINT point)
{
    // Both indexes are copied first because endDrag() resets them to -1.
    const int32_t field = m_draggedField;
    const int32_t group = m_draggedGroup;
    endDrag();
    const WizardTreeDrop place = WizardTreeDropAt(m_hWnd, m_groupTree, point);
    if (group >= 0) {
        // A group dropped on the tree moves to the place shown, and one dropped outside it is
        // removed. A field counts only when dropped on the tree.
        if (place.onTree) {
            m_model.moveGroup(group, place.before);
        } else {
            m_model.select(group);
            (void)m_model.removeSelected();
        }
        fillGroups();
        return;
    }
    if (field >= 0 && place.onTree
        && m_model.addGroup(m_fields.fieldItems()[static_cast<size_t>(field)]->getFieldDefinition(true),
            place.before))
        fillGroups();
}

void VRptWizGroupsPage::addAllFields()
{
    // Fields the model refuses are passed over, and the tree is rebuilt once at the end rather
    // than after each field.
    for (VFieldListItem* item : m_fields.fieldItems())
        (void)m_model.addGroup(item->getFieldDefinition(true));
    fillGroups();
}

void VRptWizGroupsPage::removeAllGroups()
{
    m_model.removeAll();
    fillGroups();
}

void VRptWizGroupsPage::chooseDirection()
{
    const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(DirectionList), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives CB_ERR (-1) when no direction is chosen; the model is then left alone.
    if (entry < 0)
        return;
    m_model.setDirectionEntry(entry);
    fillGroups();
}

void VRptWizGroupsPage::removeGroup()
{
    if (m_model.removeSelected())
        fillGroups();
}

void VRptWizGroupsPage::moveGroup(int32_t by)
{
    // The tree is rebuilt even if the group could not move, which puts the focus of the display
    // back on the model's selection.
    m_model.moveSelected(by);
    fillGroups();
}

void VRptWizGroupsPage::editOptions()
{
    GroupWizardInfo* entry = m_model.getSelectedEntry();
    if (!entry)
        return;
    int32_t repeatHeader = 0;
    int32_t keepTogether = 0;
    // The two flags are edited in local copies and written back only when the sheet reports
    // success. The group's options are handed to the sheet directly.
    m_model.getSelectedFlags(repeatHeader, keepTogether);
    if (!RunChangeGroupSheet(entry->getOptions(), m_definition, repeatHeader, keepTogether, false))
        return;
    m_model.setSelectedFlags(repeatHeader, keepTogether);
    fillGroups();
}

// A right click selects its group and the tree's menu request that follows
// it opens the menu at the cursor; the menu key's opens it by the group.
void VRptWizGroupsPage::showOptionsMenu(UINT message, HTREEITEM item)
{
    if (message == CSTN_RCLICK) {
        if (item)
            m_groupTree.SelectItem(item);
        // Only notes that the mouse asked for the menu; the CSTN_CONTEXTMENU that follows opens
        // it.
        m_menuAtCursor = true;
        return;
    }
    // Read and cleared in one step, before any return below, so that a later request from the menu
    // key is not taken for a right click.
    const bool atCursor = std::exchange(m_menuAtCursor, false);
    HTREEITEM selected = m_groupTree.GetSelectedItem();
    if (m_model.isWizard() || !selected || !m_model.getSelectedEntry())
        return;
    POINT at{};
    RECT label{};
    // The cursor position also serves when the label's rectangle cannot be had. Otherwise the menu
    // opens 10 pixels inside the label: a label at 40, 60 gives 50, 70 in the tree, which is then
    // converted to screen coordinates.
    if (atCursor || !m_groupTree.getItemRect(selected, &label, TRUE)) {
        ::GetCursorPos(&at);
    } else {
        at = POINT{label.left + 10, label.top + 10};
        ::ClientToScreen(m_groupTree.m_hWnd, &at);
    }
    if (TrackGroupOptionsMenu(*this, at) == GroupOptionsCommand)
        editOptions();
}

BOOL VRptWizGroupsPage::OnCmdMsg(UINT id, int code)
{
    if (id == DirectionList && code == CBN_SELCHANGE) {
        chooseDirection();
        return TRUE;
    }
    // Each helper says whether the command was one of its buttons; what neither takes goes on to
    // the options button and then the base class.
    if (m_transfer.handle(id, code) || m_fieldButtons.handle(id, code))
        return TRUE;
    if (id == OptionsButton && code == BN_CLICKED) {
        editOptions();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VRptWizGroupsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // For the tree notifications wParam is the control id of the tree. Other messages use wParam
    // differently, so these two values count only together with a check of the message.
    const bool fromFields = static_cast<int>(wParam) == FieldList;
    const bool fromGroups = static_cast<int>(wParam) == GroupList;
    if (fromFields && (message == CSTN_SELCHANGED || message == CSTN_DBLCLK)) {
        if (message == CSTN_DBLCLK)
            addSelectedField();
        // Needed after a double click too, because addSelectedField() may return without
        // refreshing anything.
        updateButtons();
        *result = 0;
        return TRUE;
    }
    if (fromGroups && message == CSTN_SELCHANGED) {
        // A selection made by the user goes to the model; one made by fillGroups() came from the
        // model and is skipped.
        if (!m_filling) {
            HTREEITEM selected = m_groupTree.GetSelectedItem();
            m_model.select(selected ? static_cast<int32_t>(m_groupTree.getItemData(selected)) - 1 : -1);
            updateButtons();
        }
        *result = 0;
        return TRUE;
    }
    if (fromGroups && (message == CSTN_RCLICK || message == CSTN_CONTEXTMENU)) {
        showOptionsMenu(message, reinterpret_cast<HTREEITEM>(lParam));
        *result = 0;
        return TRUE;
    }
    if (fromGroups && message == CSTN_DBLCLK) {
        // Removes the model's selected group and does not look at the item in lParam.
        removeGroup();
        *result = 0;
        return TRUE;
    }
    if ((fromFields || fromGroups) && message == CSTN_BEGINDRAG) {
        if (fromFields)
            beginFieldDrag(reinterpret_cast<HTREEITEM>(lParam));
        else
            beginGroupDrag(reinterpret_cast<HTREEITEM>(lParam));
        *result = 0;
        return TRUE;
    }
    if (isDragging() && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
        // The coordinates are signed, since with the mouse captured the pointer can be left of or
        // above the page: a low word of 0xFFF6 means -10, not 65526.
        const POINT point{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        if (message == WM_MOUSEMOVE)
            ShowWizardTreeDrag(m_hWnd, m_groupTree, point, m_draggedGroup >= 0);
        else
            drop(point);
        *result = 0;
        return TRUE;
    }
    // Cancels the drag with the groups unchanged; the message still goes on to the base class.
    if (isDragging() && (message == WM_RBUTTONDOWN || message == WM_CANCELMODE))
        endDrag();
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}
