/*
 * Shows one alternative of a named group's condition at a time, with the model holding the whole
 * list and the tabs choosing among them. Leaving a tab or pressing OK reads the name and the panel
 * into the model and checks them, and a failed check keeps the user where they are. A completed
 * tab change moves the model's current index, then rebuilds the tabs and reloads the panel from
 * it. The list entry itself is written only on OK.
 */
#include "designer/experts/VNamedGroupDialog.h"

#include "designer/experts/TabsOverPlaceholder.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/controls/TabControl.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VNamedGroupDialog, CSResizeDialog)

VNamedGroupDialog::VNamedGroupDialog(VNamedGroupDialogModel& model, CWnd* owner)
    : CSResizeDialog(TemplateId, owner, FALSE, FALSE), m_model(model)
{
}

BOOL VNamedGroupDialog::OnInitDialog()
{
    CSResizeDialog::OnInitDialog();
    makeTabs();
    RDFieldDefinition* field = m_model.getField();
    // Without a field the panel is made for strings (11). It has to exist before rebuildTabs runs,
    // because loadCurrentAlternative does nothing without it.
    m_panel = std::make_unique<ConditionPanel>(*this, PanelPlace, field, field ? field->getValueType() : 11);
    (void)m_panel->create();
    ::SendMessageW(GetDlgItem(NameEdit), EM_LIMITTEXT, VNamedGroupDialogModel::MaxNameLength, 0);
    ::SetWindowTextW(GetDlgItem(NameEdit), m_model.name.GetString());
    // The name and the tabs grow with the dialog, OK and Cancel keep to its
    // bottom-right corner (Help is the caption's); the panel keeps its size.
    addControl(NameEdit, 1, 0, 0, 0);
    addControl(TabControl, 1, 1, 0, 0);
    addControl(IDOK, 0, 0, 1, 1);
    addControl(IDCANCEL, 0, 0, 1, 1);
    rebuildTabs();
    return TRUE;
}

void VNamedGroupDialog::makeTabs()
{
    m_tabs = CreateTabsOverPlaceholder(*this, TabPlace, TabControl);
}

void VNamedGroupDialog::rebuildTabs()
{
    if (!m_tabs)
        return;
    // While this is set OnWndMsg ignores the tab control's notifications, so emptying and
    // refilling it cannot check or switch alternatives halfway.
    m_rebuilding = true;
    ::SendMessageW(m_tabs, TCM_DELETEALLITEMS, 0, 0);
    auto insert = [this](int index, const CString& text) {
        TCITEMW item;
        // The mask limits the control to the text, so the other members of the item can stay
        // unset.
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(text.GetString());
        ::SendMessageW(m_tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    };
    const int32_t count = m_model.getAlternativeCount();
    for (int32_t i = 0; i < count; ++i)
        insert(i, m_model.tabText(i));
    CString newText;
    newText.LoadString(VNamedGroupDialogModel::NewTabText);
    // The "<New>" tab sits at the index equal to the count: with two alternatives at 0 and 1 it is
    // tab 2, which OnWndMsg recognizes by that number.
    insert(count, newText);
    ::SendMessageW(m_tabs, TCM_SETCURSEL, static_cast<WPARAM>(m_model.getCurrent()), 0);
    m_rebuilding = false;
    loadCurrentAlternative();
}

void VNamedGroupDialog::loadCurrentAlternative()
{
    if (!m_panel || m_model.getCurrent() < 0)
        return;
    m_panel->setCondition(m_model.getAlternative(m_model.getCurrent()));
}

bool VNamedGroupDialog::checkCurrentAlternative()
{
    // The name goes into the model first because checkCurrent tests the model's name, not the edit
    // control's.
    m_model.name = CString(ControlText(GetDlgItem(NameEdit)));
    FieldRange condition;
    CString rawText;
    // Input the panel cannot turn into a condition stops the check before the model's alternative
    // is overwritten.
    if (!m_panel || !m_panel->getCondition(condition, rawText))
        return false;
    m_model.setCurrentCondition(condition);
    CString message;
    uint32_t error = 0;
    switch (m_model.checkCurrent(message, error)) {
    case VNamedGroupDialogModel::Check::Passed:
        return true;
    case VNamedGroupDialogModel::Check::FormulaError:
        m_panel->focusValueControl();
        (void)ShowError(error, m_hWnd);
        return false;
    case VNamedGroupDialogModel::Check::Refused:
        break;
    }
    const CString title(ControlText(m_hWnd));
    MessageBoxW(m_hWnd, message.GetString(), title.GetString(), MB_OK | MB_ICONEXCLAMATION);
    ::SetFocus(GetDlgItem(NameEdit));
    return false;
}

void VNamedGroupDialog::OnOK()
{
    // Checking the current alternative is enough here, since a tab can be left only after its own
    // alternative has passed.
    if (!checkCurrentAlternative())
        return;
    m_model.apply();
    EndDialog(IDOK);
}

BOOL VNamedGroupDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // For other messages lParam need not be a pointer, so it is read as a header only for
    // WM_NOTIFY.
    const auto* header = message == WM_NOTIFY ? reinterpret_cast<const NMHDR*>(lParam) : nullptr;
    if (header && m_tabs && header->hwndFrom == m_tabs && !m_rebuilding) {
        if (header->code == TCN_SELCHANGING) {
            // The alternative left must be whole first.
            *result = checkCurrentAlternative() ? FALSE : TRUE;
            return TRUE;
        }
        if (header->code == TCN_SELCHANGE) {
            // By now the control has the new selection while the model still has the old one, so
            // the index is asked of the control.
            const auto chosen = static_cast<int32_t>(::SendMessageW(m_tabs, TCM_GETCURSEL, 0, 0));
            if (chosen >= m_model.getAlternativeCount())
                (void)m_model.newAlternative();
            else
                m_model.setCurrent(chosen);
            // A full rebuild shows the tab just added, selects the model's current one and loads
            // its condition into the panel.
            rebuildTabs();
            *result = 0;
            return TRUE;
        }
    }
    return CSResizeDialog::OnWndMsg(message, wParam, lParam, result);
}

bool EditNamedGroup(CWnd* owner, RDReportDefinition* definition, RDFieldDefinition* field, RDValueRangeList& list,
    int32_t index)
{
    VNamedGroupDialogModel model;
    if (!model.prepare(definition, field, list, index))
        return false;
    // The dialog keeps a reference to the model, so the model is declared first and outlives it.
    VNamedGroupDialog dialog(model, owner);
    return dialog.DoModal() == IDOK;
}
