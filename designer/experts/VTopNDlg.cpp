/*
 * Runs a tabbed dialog in which each tab edits the sort settings of one group held by a
 * VTopNDlgModel. A list or button notification enters OnCmdMsg, which typically copies the typed
 * values into the model, lets the model apply the change and refills the controls through
 * showGroup. OK and a tab change both send SaveGroupMessage, which OnWndMsg answers with
 * saveGroup, so a group must pass the model's checks before the user can leave it that way. While
 * showGroup fills the controls, m_showing keeps their notifications away from the handlers. Two
 * derived dialogs supply the model, and one also replaces the captions.
 */
#include "designer/experts/VTopNDlg.h"

#include "designer/experts/TabsOverPlaceholder.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabControl.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <vector>

IMPLEMENT_DYNAMIC(VTopNDlg, CSResizeDialog)
IMPLEMENT_DYNAMIC(VTopNOptionsDlg, VTopNDlg)
IMPLEMENT_DYNAMIC(VCTTopNOptionsDlg, VTopNDlg)

namespace {

// A selection of -1 leaves the combo with nothing chosen. The handlers pass the combo position
// back to the model as an index into texts, so the combo must keep the strings in the order they
// are added.
void topNFillCombo(HWND combo, const std::vector<CString>& texts, int32_t selection)
{
    ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const CString& text : texts)
        ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

bool topNIsChecked(HWND box)
{
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == static_cast<LRESULT>(BST_CHECKED);
}

void topNCheck(HWND box, bool checked)
{
    ::SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

} // namespace

VTopNDlg::VTopNDlg(VTopNDlgModel& model, int32_t initialGroup, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, FALSE, FALSE), m_model(model), m_initialGroup(initialGroup)
{
}

BOOL VTopNDlg::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    // The tab control is created here, so this has to run before the lines below that use its id
    // or m_tabs.
    makeTabs();
    ::SendMessageW(GetDlgItem(OthersEdit), EM_LIMITTEXT, VTopNDlgModel::MaxOthersNameLength, 0);
    addControl(TabControl, 1, 1, 0, 0);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(IDCANCEL, 0, 0, 1, 1);
    // An initial group outside the list falls back to 0: with 3 groups, both -1 and 3 open the
    // first tab.
    const int32_t initial = m_initialGroup >= 0 && m_initialGroup < m_model.groupCount() ? m_initialGroup : 0;
    if (m_tabs)
        ::SendMessageW(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(initial), 0);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the first group has to be loaded and shown
    // explicitly.
    m_model.selectGroup(initial);
    showGroup();
    return TRUE;
}

// Each tab is inserted at its group's index, so a tab position can go straight to selectGroup. If
// no tab control could be made, m_tabs stays null and the dialog edits the initial group alone.
void VTopNDlg::makeTabs()
{
    m_tabs = CreateTabsOverPlaceholder(*this, TabPlace, TabControl);
    if (!m_tabs)
        return;
    for (int32_t g = 0; g < m_model.groupCount(); ++g) {
        const CString text = m_model.groupLabel(g);
        // The control reads just the fields named in mask, so the others can stay unset. It copies
        // the text during the send, so the local string need not outlive this pass.
        TCITEMW item;
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        ::SendMessageW(m_tabs, TCM_INSERTITEMW, static_cast<WPARAM>(g), reinterpret_cast<LPARAM>(&item));
    }
}

void VTopNDlg::showControl(int id, bool shown)
{
    ::ShowWindow(GetDlgItem(id), shown ? SW_SHOW : SW_HIDE);
}

// Overwrites the edits and boxes with the model's values. Typed text that has not gone through
// readValues is lost here, which is why the handlers read first.
void VTopNDlg::showGroup()
{
    m_showing = true;
    topNFillCombo(GetDlgItem(KindList), m_model.kindTexts(), m_model.getKind());
    topNFillCombo(GetDlgItem(BasedOnList), m_model.getBasedOn(), m_model.getBasedOnSelection());
    HWND keys = GetDlgItem(SortList);
    ::SendMessageW(keys, LB_RESETCONTENT, 0, 0);
    for (const CString& key : m_model.getSortKeys())
        ::SendMessageW(keys, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key.GetString()));
    ::SendMessageW(keys, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSortSelection()), 0);
    ::SetWindowTextW(GetDlgItem(NEdit), m_model.nText.GetString());
    ::SetWindowTextW(GetDlgItem(PercentageEdit), m_model.percentageText.GetString());
    ::SetWindowTextW(GetDlgItem(OthersEdit), m_model.othersName.GetString());
    topNCheck(GetDlgItem(OthersBox), m_model.includeOthers);
    topNCheck(GetDlgItem(TiesBox), m_model.includeTies);
    // BM_SETCHECK does not clear the other button of a radio pair, so both are set explicitly.
    topNCheck(GetDlgItem(AscendingRadio), m_model.getDirection() == SummaryWizardInfo::Ascending);
    topNCheck(GetDlgItem(DescendingRadio), m_model.getDirection() == SummaryWizardInfo::Descending);
    m_showing = false;
    showControls();
}

// The others edit is enabled from the box itself, not from the model, because a click on the box
// reaches the model only at the next readValues.
void VTopNDlg::showControls()
{
    showControl(NLabel, m_model.showsN());
    showControl(NEdit, m_model.showsN());
    showControl(PercentageLabel, m_model.showsPercentage());
    showControl(PercentageEdit, m_model.showsPercentage());
    for (const int id : {OthersBox, OthersEdit, TiesBox})
        showControl(id, m_model.showsOthers());
    for (const int id : {SortList, RemoveButton, DirectionFrame, AscendingRadio, DescendingRadio})
        showControl(id, m_model.showsSortKeys());
    const bool basedOn = m_model.getKind() != VTopNDlgModel::NoSort;
    showControl(BasedOnLabel, basedOn);
    showControl(BasedOnList, basedOn);
    ::EnableWindow(GetDlgItem(RemoveButton), m_model.canRemove());
    ::EnableWindow(GetDlgItem(OthersEdit), topNIsChecked(GetDlgItem(OthersBox)));
}

void VTopNDlg::readValues()
{
    m_model.nText = CString(ControlText(GetDlgItem(NEdit)));
    m_model.percentageText = CString(ControlText(GetDlgItem(PercentageEdit)));
    m_model.othersName = CString(ControlText(GetDlgItem(OthersEdit)));
    m_model.includeOthers = topNIsChecked(GetDlgItem(OthersBox));
    m_model.includeTies = topNIsChecked(GetDlgItem(TiesBox));
}

bool VTopNDlg::saveGroup()
{
    readValues();
    CString message;
    if (m_model.saveCurrentGroup(message))
        return true;
    MessageBoxW(m_hWnd, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    // The model refuses only a bad N or a bad percentage, so the edit in use for the current kind
    // is the one to correct.
    HWND edit = GetDlgItem(m_model.showsN() ? NEdit : PercentageEdit);
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    return false;
}

bool VTopNDlg::askToSaveGroup()
{
    return ::SendMessageW(m_hWnd, SaveGroupMessage, 0, 0) != 0;
}

void VTopNDlg::OnOK()
{
    // Groups left earlier were saved at the tab change, so just the one shown is still
    // outstanding.
    if (askToSaveGroup())
        EndDialog(IDOK);
}

// Handled notifications return TRUE; the rest, and those raised during a refill, go to the base
// class.
BOOL VTopNDlg::OnCmdMsg(UINT id, int code)
{
    if (m_showing)
        return CSResizeDialog::OnCmdMsg(id, code);
    const auto selection = [this](int control, UINT message) {
        return static_cast<int32_t>(::SendMessageW(GetDlgItem(control), message, 0, 0));
    };
    if (id == KindList && code == CBN_SELCHANGE) {
        readValues();
        m_model.chooseKind(selection(KindList, CB_GETCURSEL));
        showGroup();
        return TRUE;
    }
    if (id == BasedOnList && code == CBN_SELCHANGE) {
        readValues();
        m_model.pickBasedOn(selection(BasedOnList, CB_GETCURSEL));
        showGroup();
        return TRUE;
    }
    if (id == SortList && code == LBN_SELCHANGE) {
        readValues();
        m_model.selectSortKey(selection(SortList, LB_GETCURSEL));
        showGroup();
        return TRUE;
    }
    if (code != BN_CLICKED)
        return CSResizeDialog::OnCmdMsg(id, code);
    switch (id) {
    case RemoveButton:
        readValues();
        m_model.removeSortKey();
        showGroup();
        return TRUE;
    case AscendingRadio:
    case DescendingRadio:
        // The lists and edits do not depend on the direction, so no refill follows.
        m_model.setDirection(id == DescendingRadio ? SummaryWizardInfo::Descending : SummaryWizardInfo::Ascending);
        return TRUE;
    case OthersBox:
        showControls();
        return TRUE;
    default:
        return CSResizeDialog::OnCmdMsg(id, code);
    }
}

BOOL VTopNDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == SaveGroupMessage) {
        *result = saveGroup() ? 1 : 0;
        return TRUE;
    }
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (header && m_tabs && header->hwndFrom == m_tabs) {
        // A result of TRUE makes the tab control stay on the old tab, so a refused save has to
        // become TRUE.
        if (header->code == TCN_SELCHANGING) {
            // The group left must be saved first.
            *result = askToSaveGroup() ? FALSE : TRUE;
            return TRUE;
        }
        if (header->code == TCN_SELCHANGE) {
            // By now the control already reports the new tab.
            m_model.selectGroup(static_cast<int32_t>(::SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0)));
            showGroup();
            *result = 0;
            return TRUE;
        }
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

// The base is constructed before m_groupsModel, so the base constructor may bind the reference but
// must not call the model.
VTopNOptionsDlg::VTopNOptionsDlg(CWnd* parent, int32_t initialGroup, GroupWizardInfoList& groups)
    : VTopNDlg(m_groupsModel, initialGroup, parent), m_groupsModel(groups, initialGroup)
{
}

VCTTopNOptionsDlg::VCTTopNOptionsDlg(CWnd* parent, CrossTabDescription& description)
    : VTopNDlg(m_rowsModel, 0, parent), m_rowsModel(description)
{
}

BOOL VCTTopNOptionsDlg::OnInitDialog()
{
    // The base dialog is filled first, then its template texts are replaced by the cross-tab's
    // own.
    const BOOL focus = VTopNDlg::OnInitDialog();
    CString text;
    text.LoadString(CaptionText);
    ::SetWindowTextW(m_hWnd, text.GetString());
    text.LoadString(StepTextId);
    ::SetWindowTextW(GetDlgItem(StepText), text.GetString());
    return focus;
}
