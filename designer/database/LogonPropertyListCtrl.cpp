/*
 * Keeps m_rows and the lines of the list box in step, so one row number serves both. Filling walks
 * the collection by position and appends a row for each property, after which single rows are
 * refreshed or deleted. The box is touched only while its window exists, so rows can be held
 * without one.
 */
#include "designer/database/LogonPropertyListCtrl.h"

#include "designer/database/LogonPropertyAccess.h"
#include "platform/com/Variant.h"

void LogonPropertyListCtrl::clear()
{
    if (m_hWnd)
        ResetContent();
    m_rows.clear();
}

void LogonPropertyListCtrl::fill(IQECollection* collection)
{
    m_collection = ComPtr<IQECollection>(collection);
    clear();
    if (m_hWnd) {
        RECT client;
        GetClientRect(&client);
        // Two columns of half the list each; tab stops count quarters of
        // the dialog's average character width.
        RECT unit{0, 0, 4, 8};
        ::MapDialogRect(::GetParent(m_hWnd), &unit);
        // For example, a client width of 400 pixels with 4 units mapped to 8 pixels gives 200 * 4
        // / 8 = 100 units.
        const int half = unit.right > 0 ? (client.right / 2) * 4 / unit.right : 0;
        (void)SetTabStops(1, &half);
    }
    for (LONG position = 0;; ++position) {
        ComPtr<IQEProperty> property;
        const HRESULT lookup = LogonPropertyAccess::itemAt(collection, position, property.out());
        // An item that is no property is passed over; any other failure ends the list.
        if (SUCCEEDED(lookup))
            appendRow(property.get());
        else if (lookup != E_NOINTERFACE)
            return;
    }
}

IQEProperty* LogonPropertyListCtrl::rowProperty(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[static_cast<size_t>(row)].get() : nullptr;
}

CString LogonPropertyListCtrl::valueText(IQEProperty* property)
{
    // Tested before the value is read, so a secret never enters the text.
    if (LogonPropertyAccess::optionsOf(property) & LogonOptionSecret)
        return CString(SecretMask);
    CString text;
    (void)LogonPropertyAccess::getStringValue(property, text);
    return text;
}

CString LogonPropertyListCtrl::rowText(IQEProperty* property) const
{
    return LogonPropertyAccess::labelOf(property) + u"\t" + valueText(property);
}

void LogonPropertyListCtrl::appendRow(IQEProperty* property)
{
    m_rows.emplace_back(property);
    // Position -1 appends, and InsertString doesn't sort as AddString may, which keeps the box in
    // m_rows order.
    if (m_hWnd)
        InsertString(-1, rowText(property));
}

void LogonPropertyListCtrl::refreshRow(int row)
{
    IQEProperty* property = rowProperty(row);
    if (!property || !m_hWnd)
        return;
    // A list box line can't be rewritten in place. Deleting it loses the selection when it was on
    // this row, so that is remembered first.
    const int selected = GetCurSel();
    DeleteString(static_cast<UINT>(row));
    InsertString(row, rowText(property));
    if (selected == row)
        SetCurSel(row);
}

void LogonPropertyListCtrl::deleteRow(int row)
{
    if (!rowProperty(row))
        return;
    m_rows.erase(m_rows.begin() + row);
    if (m_hWnd)
        DeleteString(static_cast<UINT>(row));
}
