/*
 * Keeps a list control and a collection of logon properties in step. OnSetActive finds the
 * properties, either by a request to the sheet or in the attached tab, and hands their collection
 * to the list. Editing, adding and removing then change the property or collection first and the
 * visible row only if that succeeded. The tab and the sheet have to be set before the page is
 * activated, or the list is not filled.
 */
#include "designer/database/DbLogonAdvancePage.h"

#include "designer/database/DbLogonAdvancePageEditValueDialog.h"
#include "designer/database/DbLogonSheet.h"
#include "designer/database/LogonPageTitle.h"
#include "designer/database/LogonPropertyAccess.h"
#include "platform/com/Variant.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"

DbLogonAdvancePage::DbLogonAdvancePage(const CString& headerTitle, const CString& headerSubtitle)
    : m_headerTitleText(headerTitle), m_headerSubtitleText(headerSubtitle)
{
}

void DbLogonAdvancePage::setTitle(const CString& caption)
{
    SetLogonPageTitle(*this, caption, m_headerTitleText, m_headerSubtitleText);
}

BOOL DbLogonAdvancePage::OnInitDialog()
{
    const BOOL result = CSPropertyPageEx::OnInitDialog();
    m_list.SubclassDlgItem(PropertyList, this);
    return result;
}

// If the children cannot be read, the rows already shown stay. The window test is needed because
// m_list has a window only after OnInitDialog has subclassed it. Selecting row 0 lets the Edit and
// Remove buttons work at once.
void DbLogonAdvancePage::fillAndSelect(IQEProperty* holder)
{
    ComPtr<IQECollection> children;
    if (FAILED(LogonPropertyAccess::childrenOf(holder, children.out())))
        return;
    m_list.fill(children.get());
    if (m_list.m_hWnd && m_list.rowCount() > 0) {
        m_list.SetCurSel(0);
        m_list.SetFocus();
    }
}

BOOL DbLogonAdvancePage::OnSetActive()
{
    if (m_tab) {
        ComPtr<IQEProperty> handler;
        ComPtr<IQEProperty> holder;
        ULONG code = 0;
        // A request handler takes precedence over properties stored in the tab. If one is found
        // but its request brings no properties, the stored ones are not tried and the list keeps
        // its rows.
        if (SUCCEEDED(LogonPropertyAccess::findProperty(m_tab.get(), LogonPropInfo::RequestHandler, handler.out(),
                false))) {
            if (SUCCEEDED(LogonPropertyAccess::getUIntValue(handler.get(), code)) && m_sheet) {
                ComPtr<IQECollection> updates;
                m_sheet->sendRequest(code, CString(), updates.out());
                ComPtr<IQEProperty> properties;
                if (updates
                    && SUCCEEDED(
                        LogonPropertyAccess::itemNamed(updates.get(), LogonPropInfo::TabProperties, properties.out()))) {
                    // The list and the tab are given the same properties object, so the list shows
                    // what the tab now holds.
                    fillAndSelect(properties.get());
                    (void)LogonPropertyAccess::replaceChild(m_tab.get(), LogonPropInfo::TabProperties,
                        properties.get());
                }
            }
        } else if (SUCCEEDED(LogonPropertyAccess::findProperty(m_tab.get(), LogonPropInfo::TabProperties,
                       holder.out(), false))) {
            fillAndSelect(holder.get());
        }
    }
    if (m_sheet)
        m_sheet->updateWizardButtons();
    return CSPropertyPageEx::OnSetActive();
}

BOOL DbLogonAdvancePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == AddPropertyButton && code == BN_CLICKED) {
        addProperty();
        return TRUE;
    }
    // A double click on a row does the same as the Edit button.
    if ((id == EditValueButton && code == BN_CLICKED) || (id == PropertyList && code == LBN_DBLCLK)) {
        editValue();
        return TRUE;
    }
    if (id == RemovePropertyButton && code == BN_CLICKED) {
        removeProperty();
        return TRUE;
    }
    return CSPropertyPageEx::OnCommand(wParam, lParam);
}

INT_PTR DbLogonAdvancePage::runEditDialog(CString& name, CString& value, LONG options, bool nameReadOnly)
{
    DbLogonAdvancePageEditValueDialog dialog(name, value, options, nameReadOnly, this);
    const INT_PTR result = dialog.DoModal();
    // The caller's strings change only on IDOK, so a cancelled dialog leaves them as they were.
    if (result == IDOK) {
        name = dialog.m_name;
        value = dialog.m_value;
    }
    return result;
}

void DbLogonAdvancePage::editValue()
{
    // LB_ERR stands for no window as well as no selected row; the null test on the property then
    // ends the method.
    const int row = m_list.m_hWnd ? m_list.GetCurSel() : LB_ERR;
    IQEProperty* property = m_list.rowProperty(row);
    if (!property)
        return;
    CString name = LogonPropertyAccess::labelOf(property);
    CString value;
    (void)LogonPropertyAccess::getStringValue(property, value);
    if (runEditDialog(name, value, LogonPropertyAccess::optionsOf(property), true) != IDOK)
        return;
    if (SUCCEEDED(LogonPropertyAccess::setStringValue(property, value)))
        m_list.refreshRow(row);
}

void DbLogonAdvancePage::addProperty()
{
    CString name;
    CString value;
    // The dialog runs first, as the leftmost test. A cancelled dialog or an empty name adds
    // nothing.
    if (runEditDialog(name, value, 0, false) != IDOK || name.IsEmpty() || !m_list.collection() || !m_sheet)
        return;
    ComPtr<IQEProperty> made;
    // A property without a name is not added. Setting the value may fail, and the property is
    // still added.
    if (FAILED(m_sheet->newProperty(made.out())) || !made || FAILED(made->setName(name.GetString())))
        return;
    (void)LogonPropertyAccess::setStringValue(made.get(), value);
    if (SUCCEEDED(m_list.collection()->add(made.get())))
        m_list.appendRow(made.get());
}

void DbLogonAdvancePage::removeProperty()
{
    // The row number doubles as the index in the collection: removing row 2 removes item 2. The
    // rows must therefore stay in the collection's order, which appending new properties at the
    // end of both preserves.
    const int row = m_list.m_hWnd ? m_list.GetCurSel() : LB_ERR;
    if (!m_list.rowProperty(row) || !m_list.collection())
        return;
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = row;
    if (SUCCEEDED(m_list.collection()->remove(key)))
        m_list.deleteRow(row);
}
