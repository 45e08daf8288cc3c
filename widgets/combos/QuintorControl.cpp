/*
 * Connects button, list box and combo box objects to their windows by one of two routes:
 * subclassing an existing dialog item, or handling WM_CREATE for a window made at run time. Both
 * routes end in the virtual setupControl, which therefore runs with a window handle in place and
 * is where a derived class puts its initial messages.
 */
#include "widgets/combos/QuintorControl.h"

#include "platform/controls/ListMessages.h"

BOOL TButton::attachToDialog()
{
    if (!SubclassDlgItem(static_cast<UINT>(m_controlId), m_parent))
        return FALSE;
    setupControl();
    return TRUE;
}

BOOL TButton::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CREATE)
        return CButton::OnWndMsg(message, wParam, lParam, result);
    *result = Default();
    // Set-up follows Default so that the native control has built its own state before it is sent
    // anything.
    setupControl();
    return TRUE;
}

BOOL TButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // A zero from onClicked leaves the click to the base class.
    if (message == WM_COMMAND && HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED && onClicked() != 0)
        return TRUE;
    return CButton::OnChildNotify(message, wParam, lParam, result);
}

BOOL TListBox::attachToDialog()
{
    if (!SubclassDlgItem(static_cast<UINT>(m_controlId), m_parent))
        return FALSE;
    setupControl();
    return TRUE;
}

int TListBox::findStringExact(LPCWSTR text, int start)
{
    return FindStringExact(start, text);
}

BOOL TListBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CREATE)
        return CSHSLBox::OnWndMsg(message, wParam, lParam, result);
    *result = Default();
    setupControl();
    return TRUE;
}

BOOL TComboBox::attachToDialog()
{
    if (!SubclassDlgItem(static_cast<UINT>(m_controlId), m_parent))
        return FALSE;
    setupControl();
    return TRUE;
}

int TComboBox::findItemExact(LPCWSTR text, int start)
{
    return FindStringExact(start, text);
}

void TComboBox::setupControl()
{
    // A limit of 32 sends 31, leaving room for the terminating zero. Limits of 0 and 1 both send
    // 0, which the combo box takes as its largest possible length.
    SendMessage(CB_LIMITTEXT, m_textLimit < 1 ? 0 : static_cast<WPARAM>(m_textLimit - 1));
}

BOOL TComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message != WM_CREATE)
        return CSCustomWidthComboBox::OnWndMsg(message, wParam, lParam, result);
    *result = Default();
    setupControl();
    return TRUE;
}
