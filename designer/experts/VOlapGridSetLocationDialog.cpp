/*
 * Shows one OLAP grid's cube location and lets the user choose another. The window keeps no texts
 * of its own: it fills its three fields from the model, and fills them again only after a
 * successful selection. chooseLocation ties the parts together, building a model from the grid,
 * running the dialog modally over it and, after OK, asking the model for the cube information.
 */
#include "designer/experts/VOlapGridSetLocationDialog.h"

#include "commands/analysis/VOlapGridSetLocation.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Cursors.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VOlapGridSetLocationDialog, CSDialog)

VOlapGridSetLocationDialog::VOlapGridSetLocationDialog(VOlapGridSetLocationModel& model, CWnd* parent)
    : CSDialog(TemplateId, parent), m_model(model)
{
}

BOOL VOlapGridSetLocationDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    showTexts();
    // TRUE leaves the first focus to the dialog manager.
    return TRUE;
}

void VOlapGridSetLocationDialog::showTexts()
{
    ::SetDlgItemTextW(m_hWnd, ServerTypeEdit, m_model.getServerType().GetString());
    ::SetDlgItemTextW(m_hWnd, ServerEdit, m_model.getServer().GetString());
    ::SetDlgItemTextW(m_hWnd, CubeEdit, m_model.getCube().GetString());
}

void VOlapGridSetLocationDialog::onSelect()
{
    HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    if (m_model.select(m_hWnd))
        showTexts();
    SetCursor(previous);
}

BOOL VOlapGridSetLocationDialog::OnCmdMsg(UINT id, int code)
{
    if (id == static_cast<UINT>(SelectButton) && code == BN_CLICKED) {
        onSelect();
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

bool VOlapGridSetLocationDialog::chooseLocation(RDOlapGridObject& grid, HWND owner, RDOlapCubeInfo*& chosen)
{
    // Cleared first, so a cancel hands back null.
    chosen = nullptr;
    VOlapGridSetLocationModel model(grid);
    VOlapGridSetLocationDialog dialog(model, CWnd::FromHandle(owner));
    if (dialog.DoModal() != IDOK)
        return false;
    if (const uint32_t status = model.createCubeInfo(chosen)) {
        ShowError(status, owner);
        return false;
    }
    // An empty location succeeds with no cube information, so OK alone does not make this true.
    return chosen != nullptr;
}

void VOlapGridSetLocationDialog::install()
{
    (void)VOlapGridSetLocation::install(chooseLocation);
}
