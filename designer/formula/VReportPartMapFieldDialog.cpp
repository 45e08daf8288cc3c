/*
 * Shows the mapping model in two trees and a list box, and turns button clicks into calls on it.
 * Items are known only by their position, so the trees must list names in exactly the order the
 * model returns them. After each successful map or unmap, refill rebuilds all three controls from
 * the model and then sets the buttons; a plain selection change only sets the buttons.
 */
#include "designer/formula/VReportPartMapFieldDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/TreeView.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "widgets/trees/CSTreeNotifications.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VReportPartMapFieldDialog, CSResizeDialog)

VReportPartMapFieldDialog::VReportPartMapFieldDialog(VReportPartMapFieldDialogModel& model, CWnd* parent)
    : CSResizeDialog(TemplateId, parent, TRUE, TRUE, u"", u""), m_model(model)
{
}

BOOL VReportPartMapFieldDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    // The trees must be attached before refill, which fills them through these control objects.
    for (const int id : {UnmappedTree, ReportFieldsTree})
        tree(id).SubclassDlgItem(static_cast<UINT>(id), this);
    // The mapped field stands at half the list's width.
    const int tabStop = 134;
    ::SendMessageW(GetDlgItem(MappedList), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tabStop));
    // Selects the first item of each tree and, with -1, no pair.
    refill(0, 0, -1);
    addControl(UnmappedTree, 0.5, 0.5, 0, 0);
    addControl(ReportFieldsTree, 0.5, 0.5, 0.5, 0);
    addControl(MappedList, 1, 0.5, 0, 0.5);
    addControl(MapButton, 0, 0, 1, 0);
    addControl(UnmapButton, 0, 0, 1, 0.5);
    addControl(MappedLabel, 0, 0, 0, 0.5);
    addControl(SeparatorLine, 1, 0, 0, 0.5);
    for (const int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), HelpButton})
        addControl(static_cast<UINT>(id), 0, 0, 1, 1);
    return TRUE;
}

// Counts along the top-level items until it meets the selected one, since the tree hands out
// handles and the model wants an index. With the third item selected the result is 2; with nothing
// selected the loop runs out and gives -1.
int32_t VReportPartMapFieldDialog::selectedIndex(int treeId) const
{
    const CSTreeCtrl& control = tree(treeId);
    const HTREEITEM selected = control.getSelectedItem();
    int32_t index = 0;
    for (HTREEITEM item = control.getRootItem(); item; item = control.getNextSiblingItem(item), ++index) {
        if (item == selected)
            return index;
    }
    return -1;
}

// An index that no item has, such as the -1 that keptSelection gives for an empty tree, selects
// nothing.
void VReportPartMapFieldDialog::selectIndex(int treeId, int32_t index)
{
    CSTreeCtrl& control = tree(treeId);
    int32_t at = 0;
    for (HTREEITEM item = control.getRootItem(); item; item = control.getNextSiblingItem(item), ++at) {
        if (at == index) {
            control.SelectItem(item);
            return;
        }
    }
}

void VReportPartMapFieldDialog::fillTree(int treeId, const std::vector<CString>& names)
{
    CSTreeCtrl& control = tree(treeId);
    control.deleteAllItemsSilently();
    for (const CString& name : names) {
        // Stopping at the first failed insertion leaves a shorter tree whose positions still match
        // the model's; skipping a name would shift the ones after it.
        if (!control.insertItem(name.GetString(), TVI_ROOT, TVI_LAST, -1, FALSE, 0))
            break;
    }
    control.Invalidate(TRUE);
}

void VReportPartMapFieldDialog::refill(int32_t unmapped, int32_t report, int32_t pair)
{
    // Both lists are taken once, so that the selections are clamped to the same names that fill
    // the trees.
    const std::vector<CString> unmappedNames = m_model.unmappedFields();
    const std::vector<CString> reportNames = m_model.availableReportFields();
    fillTree(UnmappedTree, unmappedNames);
    fillTree(ReportFieldsTree, reportNames);
    selectIndex(UnmappedTree, VReportPartMapFieldDialogModel::keptSelection(unmapped, unmappedNames.size()));
    selectIndex(ReportFieldsTree, VReportPartMapFieldDialogModel::keptSelection(report, reportNames.size()));
    const HWND list = GetDlgItem(MappedList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < m_model.mappedFrom().size(); ++i) {
        // The tab moves the mapped field to the tab stop set in OnInitDialog.
        const CString row = m_model.mappedFrom()[i] + u"\t" + m_model.mappedTo()[i];
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(pair), 0);
    // Needed here because LB_SETCURSEL sends no LBN_SELCHANGE, so the list would not trigger the
    // update itself.
    updateButtons();
}

void VReportPartMapFieldDialog::updateButtons()
{
    // With no row selected this is LB_ERR, which is -1, and canUnmap refuses it.
    const auto pair = static_cast<int32_t>(::SendMessageW(GetDlgItem(MappedList), LB_GETCURSEL, 0, 0));
    ::EnableWindow(GetDlgItem(MapButton), m_model.canMap(selectedIndex(UnmappedTree), selectedIndex(ReportFieldsTree)));
    ::EnableWindow(GetDlgItem(UnmapButton), m_model.canUnmap(pair));
    ::EnableWindow(GetDlgItem(IDOK), m_model.canConfirm());
}

void VReportPartMapFieldDialog::onMap()
{
    const int32_t unmapped = selectedIndex(UnmappedTree);
    const int32_t report = selectedIndex(ReportFieldsTree);
    if (!m_model.map(unmapped, report))
        return;
    // The old indices now point at the items that followed the mapped ones. With three unmapped
    // fields and index 2 mapped, two remain and the selection falls back to 1. The new pair is the
    // last row.
    refill(unmapped, report, static_cast<int32_t>(m_model.mappedFrom().size()) - 1);
    // "&Map" disabled with the last field mapped lets the focus go: OK takes
    // it once every field is mapped, else the fields still to map.
    if (!::GetFocus())
        (void)::SetFocus(GetDlgItem(m_model.canConfirm() ? static_cast<int>(IDOK) : UnmappedTree));
}

void VReportPartMapFieldDialog::onUnmap()
{
    const auto pair = static_cast<int32_t>(::SendMessageW(GetDlgItem(MappedList), LB_GETCURSEL, 0, 0));
    if (!m_model.canUnmap(pair))
        return;
    // Copies, not references: unmap erases these very elements from the model's vectors.
    const CString from = m_model.mappedFrom()[static_cast<size_t>(pair)];
    const CString to = m_model.mappedTo()[static_cast<size_t>(pair)];
    const int32_t next = m_model.unmap(pair);
    // The two names are selected again in their trees.
    const std::vector<CString> unmapped = m_model.unmappedFields();
    // Looked up after unmap, because only then are both names in the free lists again, each back
    // at its original place rather than at the end.
    const std::vector<CString> report = m_model.availableReportFields();
    const auto indexOf = [](const std::vector<CString>& names, const CString& name) {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? 0 : static_cast<int32_t>(found - names.begin());
    };
    refill(indexOf(unmapped, from), indexOf(report, to), next);
}

BOOL VReportPartMapFieldDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Either tree may have sent this; updateButtons reads both, so the sender does not matter.
    if (message == CSTN_SELCHANGED) {
        updateButtons();
        return TRUE;
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

BOOL VReportPartMapFieldDialog::OnCmdMsg(UINT id, int code)
{
    if (code == BN_CLICKED) {
        if (id == static_cast<UINT>(MapButton)) {
            onMap();
            return TRUE;
        }
        if (id == static_cast<UINT>(UnmapButton)) {
            onUnmap();
            return TRUE;
        }
        if (id == static_cast<UINT>(HelpButton)) {
            ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
            return TRUE;
        }
    }
    if (id == static_cast<UINT>(MappedList) && code == LBN_SELCHANGE) {
        updateButtons();
        return TRUE;
    }
    // Everything else, OK and Cancel included, goes on to the base class.
    return CSResizeDialog::OnCmdMsg(id, code);
}
