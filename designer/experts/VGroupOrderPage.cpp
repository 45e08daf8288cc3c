/*
 * Keeps a list box, a value combo and buttons in step with a VGroupOrderPageModel, which holds the
 * groups and the selection. A command changes the model first and the controls are then redrawn
 * from it; of the list box, only the selected row is read back. setup fills the model from the
 * sheet's working record, and leaving the page writes it back. The group count is reported to the
 * sheet, which adds or removes the Others page by it.
 */
#include "designer/experts/VGroupOrderPage.h"

#include "designer/experts/VGroupPropertySheet.h"
#include "designer/experts/VNamedGroupDialog.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/sections/RDGroupOptions.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VGroupOrderPage, CSPropertyPage)

namespace {

constexpr UINT groupOrderUpBitmap = 19111;
constexpr UINT groupOrderDownBitmap = 19112;

} // namespace

VGroupOrderPage::VGroupOrderPage() : CSPropertyPage(TemplateId) {}

// With a null record the model keeps what it had. The sheet's showOrderPage calls this again
// later, and the entries here are then replaced by the record's.
void VGroupOrderPage::setup(VGroupPropertySheet* sheet, RDGroupOptions* record, RDReportDefinition* definition)
{
    m_sheet = sheet;
    m_record = record;
    if (record)
        m_model.setup(*record, definition);
}

BOOL VGroupOrderPage::OnInitDialog()
{
    const BOOL focus = CSPropertyPage::OnInitDialog();
    m_upButton.SubclassDlgItem(UpButton, this);
    m_upButton.setBitmap(groupOrderUpBitmap);
    m_downButton.SubclassDlgItem(DownButton, this);
    m_downButton.setBitmap(groupOrderDownBitmap);
    refresh();
    ::SendMessageW(GetDlgItem(ValueCombo), CB_LIMITTEXT, MaxValueLength, 0);
    return focus;
}

BOOL VGroupOrderPage::OnSetActive()
{
    // setup may have loaded the model anew since the page was last shown, and it does not touch
    // the controls.
    refresh();
    return CSPropertyPage::OnSetActive();
}

BOOL VGroupOrderPage::OnKillActive()
{
    // The groups go into the working record, where the sheet looks when it decides on the Others
    // page and where the next setup reads them.
    if (m_record)
        m_model.applyTo(*m_record);
    return CSPropertyPage::OnKillActive();
}

// Adds the rows in model order. OnCmdMsg uses the row number as the model's index, so the two must
// stay equal. A selection of -1 removes the highlight, and LB_SETCURSEL sends no LBN_SELCHANGE
// back.
void VGroupOrderPage::fillList()
{
    HWND list = GetDlgItem(GroupList);
    if (!list)
        return;
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getCount(); ++i) {
        const CString name = m_model.getName(i);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelection()), 0);
}

void VGroupOrderPage::refresh()
{
    fillList();
    updateButtons();
    reportCount();
}

void VGroupOrderPage::updateButtons()
{
    if (!m_hWnd)
        return;
    ::EnableWindow(GetDlgItem(NewButton), TRUE);
    ::EnableWindow(GetDlgItem(EditButton), m_model.canEdit());
    ::EnableWindow(GetDlgItem(DeleteButton), m_model.canEdit());
    ::EnableWindow(GetDlgItem(UpButton), m_model.canMoveUp());
    ::EnableWindow(GetDlgItem(DownButton), m_model.canMoveDown());
}

void VGroupOrderPage::reportCount()
{
    if (m_sheet)
        m_sheet->namedGroupCountChanged(m_model.getCount());
}

void VGroupOrderPage::valueEntered()
{
    HWND combo = GetDlgItem(ValueCombo);
    const CString typed(ControlText(combo));
    ::SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    if (typed.IsEmpty())
        return;
    ::SetWindowTextW(combo, u"");
    (void)m_model.addTypedValue(typed);
    // Redrawn even when no group was added, because a name already in the list moves the selection
    // to that entry.
    fillList();
    updateButtons();
    reportCount();
}

void VGroupOrderPage::newGroup()
{
    HWND combo = GetDlgItem(ValueCombo);
    const CString name(ControlText(combo));
    ::SetWindowTextW(combo, u"");
    // The group joins the list before the dialog opens, because EditNamedGroup is given the list
    // and an index. Cancelling takes it out again.
    const int32_t index = m_model.appendNewGroup(name);
    if (index < 0)
        return;
    if (EditNamedGroup(this, m_model.getDefinition(), m_model.getField(), m_model.getList(), index)) {
        const CString edited = m_model.getName(index);
        const int32_t other = m_model.findName(edited);
        m_model.select(other >= 0 && other != index ? other : index);
    } else {
        m_model.removeAt(index);
        // A cancel leaves the last remaining entry selected: after three groups the new one had
        // index 3, and removeAt leaves 2 selected. An emptied list gives -1.
        m_model.select(m_model.getCount() > 0 ? std::min(m_model.getSelection(), m_model.getCount() - 1) : -1);
    }
    fillList();
    updateButtons();
    reportCount();
}

void VGroupOrderPage::editGroup()
{
    const int32_t index = m_model.getSelection();
    if (index < 0)
        return;
    if (EditNamedGroup(this, m_model.getDefinition(), m_model.getField(), m_model.getList(), index)) {
        m_model.select(index);
        fillList();
    }
}

void VGroupOrderPage::deleteGroup()
{
    m_model.removeAt(m_model.getSelection());
    fillList();
    // The focus moves before updateButtons disables Delete, since a disabled window that holds the
    // focus leaves the keyboard without a target.
    if (m_model.getCount() == 0)
        ::SetFocus(GetDlgItem(ValueCombo));
    updateButtons();
    reportCount();
}

void VGroupOrderPage::moveGroup(int32_t by)
{
    (void)m_model.move(m_model.getSelection(), by);
    fillList();
    updateButtons();
}

BOOL VGroupOrderPage::PreTranslateMessage(MSG* msg)
{
    // Enter in the value's edit field adds the value; the sheet must not
    // take it as OK.
    HWND combo = m_hWnd ? GetDlgItem(ValueCombo) : nullptr;
    // Keys typed into the combo go to its inner edit window, whose parent is the combo, so both
    // handles are tested.
    if (msg && combo && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN
        && (msg->hwnd == combo || ::GetParent(msg->hwnd) == combo)) {
        valueEntered();
        return TRUE;
    }
    return CSPropertyPage::PreTranslateMessage(msg);
}

BOOL VGroupOrderPage::OnCmdMsg(UINT id, int code)
{
    if (id == GroupList && code == LBN_SELCHANGE) {
        // LB_GETCURSEL answers LB_ERR, which is -1, when no row is selected, and select stores
        // that as no selection.
        m_model.select(static_cast<int32_t>(::SendMessageW(GetDlgItem(GroupList), LB_GETCURSEL, 0, 0)));
        updateButtons();
        return TRUE;
    }
    if (id == GroupList && code == LBN_DBLCLK) {
        editGroup();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CSPropertyPage::OnCmdMsg(id, code);
    switch (id) {
    case NewButton:
        newGroup();
        return TRUE;
    case EditButton:
        editGroup();
        return TRUE;
    case DeleteButton:
        deleteGroup();
        return TRUE;
    case UpButton:
        moveGroup(-1);
        return TRUE;
    case DownButton:
        moveGroup(1);
        return TRUE;
    default:
        return CSPropertyPage::OnCmdMsg(id, code);
    }
}
