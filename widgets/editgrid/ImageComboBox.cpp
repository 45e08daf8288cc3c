/*
 * Runs one cell edit at a time: beginEdit loads the control and arms a flag, keys and combo
 * notifications record whether the user chose something or cancelled, and the loss of focus sends
 * the parent one EndEdit message. Enter, Esc and refused typing do not report directly; they move
 * the focus to the parent, and the CBN_KILLFOCUS that follows does. Items live twice, as strings
 * in the combo box and as records in m_listBox, so both are changed together under the same index.
 */
#include "widgets/editgrid/ImageComboBox.h"

#include "platform/controls/ListMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/editgrid/TovrinGridCtrl.h"

IMPLEMENT_DYNAMIC(ImageComboBox, CComboBox)

void ImageComboBox::beginEdit(const CString& initial, int32_t row, int32_t column, bool clear, int32_t itemIndex)
{
    // Row and column are kept in 16 bits, so they must lie in 0 to 65535.
    m_row = static_cast<uint16_t>(row);
    m_column = static_cast<uint16_t>(column);
    m_initialText = initial;
    m_cancelled = false;
    m_editing = true;
    m_itemChosen = false;
    if (!m_hWnd)
        return;
    if (clear) {
        SetCurSel(-1);
        SetWindowText(u"");
    } else if (itemIndex != -1) {
        SetCurSel(itemIndex);
    } else {
        // The selection is dropped first, since changing it also rewrites the edit field and would
        // wipe the text set next.
        SetCurSel(-1);
        SetWindowText(initial.GetString());
    }
}

int32_t ImageComboBox::addItem(const CString& text, uint32_t value, int16_t imageIndex)
{
    // The control is tried first, so a failed AddString (CB_ERR or CB_ERRSPACE, both negative)
    // leaves no record in m_listBox without its string.
    if (m_hWnd && AddString(text.GetString()) < 0)
        return -1;
    return m_listBox.addItem(text, value, imageIndex);
}

uint32_t ImageComboBox::getItemValue(int32_t index) const
{
    // 0 is also a possible item value, so the result alone does not tell that an item is missing.
    return index >= 0 && index < getItemCount() ? getItem(index).value : 0;
}

void ImageComboBox::deleteItem(int32_t index)
{
    if (index < 0 || index >= getItemCount())
        return;
    if (m_hWnd)
        DeleteString(static_cast<UINT>(index));
    m_listBox.deleteItem(index);
}

void ImageComboBox::resetContent()
{
    // Counting down keeps the indices still to be visited valid while items disappear.
    for (int32_t index = getItemCount() - 1; index >= 0; --index)
        deleteItem(index);
    if (m_hWnd)
        ResetContent();
}

void ImageComboBox::clearSelection()
{
    if (m_hWnd)
        SetCurSel(-1);
}

void ImageComboBox::endEditIfVisible()
{
    if (m_hWnd && ::IsWindowVisible(m_hWnd))
        endEdit();
}

void ImageComboBox::setItemMetrics(int32_t imageWidth, int32_t gapAfterImage, int32_t gapBeforeText)
{
    // The row height is passed through unchanged, because setItemCounts takes all four metrics at
    // once.
    m_listBox.setItemCounts(imageWidth, gapAfterImage, gapBeforeText, m_listBox.getRowHeight());
}

int32_t ImageComboBox::endResult(CString& text) const
{
    // Cancelling wins over an item already picked, so Esc after an arrow key restores the initial
    // text.
    if (m_cancelled || !m_itemChosen) {
        text = m_initialText;
        return NothingChosen;
    }
    const int32_t selected = m_hWnd ? GetCurSel() : -1;
    if (selected < 0 && !m_acceptTypedText) {
        text.Empty();
        return TypedTextRefused;
    }
    if (selected >= 0 && selected < getItemCount()) {
        text = getItem(selected).text;
        return selected;
    }
    text = m_hWnd ? GetWindowText() : CString();
    return TypedText;
}

void ImageComboBox::endEdit()
{
    if (const HWND parent = ::GetParent(m_hWnd))
        ::SetFocus(parent);
}

void ImageComboBox::notifyEnd()
{
    const HWND parent = ::GetParent(m_hWnd);
    if (!parent || !m_editing)
        return;
    // Cleared before SendMessageW, which runs the parent's handler synchronously; a nested focus
    // loss then stops at the test above.
    m_editing = false;
    GridNotification notification;
    notification.header.hwndFrom = m_hWnd;
    notification.header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    notification.header.code = GridNotification::EndEdit;
    notification.row = m_row;
    notification.column = m_column;
    notification.parameter = endResult(notification.text);
    ::SendMessageW(parent, WM_NOTIFY, notification.header.idFrom, reinterpret_cast<LPARAM>(&notification));
}

BOOL ImageComboBox::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (message == WM_GETDLGCODE) {
        *result = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
        return TRUE;
    }
    if (message == WM_KEYDOWN) {
        // Each key press clears the flag first, so it tells only about the latest one.
        m_changedByArrowKey = false;
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            if (wParam == VK_ESCAPE)
                m_cancelled = true;
            endEdit();
            *result = 0;
            return TRUE;
        }
        if (wParam == VK_UP || wParam == VK_DOWN) {
            // Counts as a choice too, so leaving the field after an arrow key reports the selected
            // item instead of NothingChosen.
            m_changedByArrowKey = true;
            m_itemChosen = true;
        }
    }
    return CComboBox::OnWndMsg(message, wParam, lParam, result);
}

BOOL ImageComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // MFC reflects the owner-draw messages that the parent receives back to the control here; TRUE
    // marks them as handled.
    if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) && lParam) {
        if (message == WM_DRAWITEM)
            m_listBox.drawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        else
            m_listBox.measureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    if (message != WM_COMMAND)
        return FALSE;
    switch (HIWORD(static_cast<DWORD>(wParam))) {
    case CBN_DROPDOWN:
        // The rows and tips are the image list box's only where it draws them.
        if (!m_listBox.m_hWnd && (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) {
            COMBOBOXINFO info;
            if (::SendMessageW(m_hWnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)))
                m_listBox.takeOverComboList(info.hwndList);
        }
        break;
    case CBN_CLOSEUP:
        // Hides a tip still showing for a row of the list that has just closed.
        if (m_listBox.tipControl().m_hWnd)
            m_listBox.tipControl().Activate(FALSE);
        break;
    case CBN_SELENDOK:
        m_itemChosen = true;
        break;
    case CBN_EDITCHANGE:
        m_itemChosen = true;
        // Typed text that cannot be taken ends the edit at once.
        if (GetCurSel() < 0 && !m_acceptTypedText && !GetWindowText().IsEmpty())
            endEdit();
        break;
    case CBN_KILLFOCUS:
        notifyEnd();
        break;
    default:
        break;
    }
    // The parent hears of every change as well.
    return FALSE;
}
