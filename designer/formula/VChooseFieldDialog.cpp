/*
 * Runs a modal dialog that swaps a placeholder control for a live field tree and hands the picked
 * field back through a reference. Tree notifications arrive in OnWndMsg and pass the selected item
 * to the model, whose answers enable the buttons and guard OnOK. RunChooseFieldDialog wraps the
 * whole exchange and settles who holds the field's use.
 */
#include "designer/formula/VChooseFieldDialog.h"

#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "platform/controls/TreeView.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/trees/CSTreeNotifications.h"

IMPLEMENT_DYNAMIC(VChooseFieldDialog, CSDialog)

VChooseFieldDialog::VChooseFieldDialog(CWnd* parent, RDFieldManager& manager, RDFieldDefinition*& result,
    int32_t sourceKind, VFieldItemSource::Filter filter, uint32_t filterContext)
    : CSDialog(TemplateId, parent), m_manager(manager), m_result(result), m_source(sourceKind, 1, 0, 0),
      m_tree(m_source)
{
    // Cleared at once, so a cancelled dialog leaves the caller with no field.
    m_result = nullptr;
    m_source.setFilter(filter, filterContext);
}

BOOL VChooseFieldDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    (void)m_tables.collect(m_manager);
    // The source gets its manager and the collected tables before the tree window is created.
    m_source.setFieldManager(&m_manager, &m_tables);
    const HWND placeholder = GetDlgItem(FieldTree);
    RECT place{};
    ::GetWindowRect(placeholder, &place);
    ScreenToClient(&place);
    // The neighbour must be read while the placeholder still exists; it is null when the
    // placeholder comes first, and HWND_TOP then serves instead.
    const HWND before = ::GetWindow(placeholder, GW_HWNDPREV);
    ::DestroyWindow(placeholder);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES
        | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    // In the placeholder's place in the tab order.
    if (m_tree.create(style, place, this, FieldTree, FALSE))
        ::SetWindowPos(m_tree.m_hWnd, before ? before : HWND_TOP, 0, 0, 0, 0,
            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::EnableWindow(GetDlgItem(IDOK), FALSE);
    ::EnableWindow(GetDlgItem(BrowseButton), FALSE);
    return TRUE;
}

// With no tree window or no selection the model gets null, which disables both buttons.
void VChooseFieldDialog::selectionChanged()
{
    HTREEITEM item = m_tree.m_hWnd ? m_tree.getSelectedItem() : nullptr;
    m_model.select(item ? reinterpret_cast<VFieldListItem*>(m_tree.getItemData(item)) : nullptr);
    ::EnableWindow(GetDlgItem(IDOK), m_model.canChoose() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(BrowseButton), m_model.canBrowse() ? TRUE : FALSE);
}

void VChooseFieldDialog::browse()
{
    FieldValueBrowseRequest request;
    request.owner = this;
    request.definition = m_manager.getReportDefinition();
    request.field = m_model.browsedField();
    if (request.field)
        (void)BrowseFieldValuesFor(request);
}

void VChooseFieldDialog::OnOK()
{
    // A double click also leads here, so the choice is tested again and not left to the disabled
    // button.
    if (!m_model.canChoose())
        return;
    m_result = m_model.choose();
    CSDialog::OnOK();
}

BOOL VChooseFieldDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(BrowseButton) && code == BN_CLICKED) {
        browse();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

BOOL VChooseFieldDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == CSTN_SELCHANGED && wParam == static_cast<WPARAM>(FieldTree)) {
        selectionChanged();
        return TRUE;
    }
    if (message == CSTN_DBLCLK && wParam == static_cast<WPARAM>(FieldTree)) {
        // The model is brought up to date first, so the double click acts on the item selected
        // now. On an item that cannot be chosen it does nothing more.
        selectionChanged();
        if (m_model.canChoose())
            OnOK();
        return TRUE;
    }
    return CSDialog::OnWndMsg(message, wParam, lParam, result);
}

RDFieldDefinition* RunChooseFieldDialog(CWnd* parent, RDFieldManager& manager, bool usedFields,
    bool recurringFormulas, VFieldItemSource::Filter filter, uint32_t filterContext)
{
    RDFieldDefinition* chosen = nullptr;
    VChooseFieldDialog dialog(parent, manager, chosen,
        VChooseFieldDialogModel::sourceKind(usedFields, recurringFormulas), filter, filterContext);
    // OnOK stores the field before the dialog closes, so one may be held even if the result is not
    // IDOK; its use is then given back.
    if (dialog.DoModal() != IDOK && chosen) {
        chosen->releaseUse();
        chosen = nullptr;
    }
    return chosen;
}
