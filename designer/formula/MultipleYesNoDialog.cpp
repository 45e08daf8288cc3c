/*
 * Shows a yes-or-no question and ends with the constant of the button pressed. OnInitDialog fits
 * the one template to a single item or to several, and OnCmdMsg turns clicks into results.
 */
#include "designer/formula/MultipleYesNoDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(MultipleYesNoDialog, CSDialog)

MultipleYesNoDialog::MultipleYesNoDialog(const CString& caption, const CString& message, uint16_t severalItems,
    CWnd* parent)
    : CSDialog(Template, parent), m_caption(caption), m_message(message), m_severalItems(severalItems)
{
}

BOOL MultipleYesNoDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    SetWindowText(m_caption.GetString());
    ::SetWindowTextW(GetDlgItem(MessageText), m_message.GetString());
    if (!m_severalItems) {
        // The place of No must be read before No moves to that of Cancel, or Yes would land there
        // too.
        const RECT noPlace = placeOf(NoButton);
        moveTo(NoButton, placeOf(CancelButton));
        moveTo(YesButton, noPlace);
        ::ShowWindow(GetDlgItem(YesToAllButton), SW_HIDE);
        ::ShowWindow(GetDlgItem(CancelButton), SW_HIDE);
    }
    return TRUE;
}

RECT MultipleYesNoDialog::placeOf(int button)
{
    RECT rect;
    ::GetWindowRect(GetDlgItem(button), &rect);
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child by its parent's
    // client area.
    ScreenToClient(&rect);
    return rect;
}

void MultipleYesNoDialog::moveTo(int button, const RECT& rect)
{
    ::MoveWindow(GetDlgItem(button), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

BOOL MultipleYesNoDialog::OnCmdMsg(UINT id, int code)
{
    if (code != BN_CLICKED)
        return CSDialog::OnCmdMsg(id, code);
    switch (static_cast<int>(id)) {
    case YesButton:
        EndDialog(Yes);
        return TRUE;
    case YesToAllButton:
        EndDialog(YesToAll);
        return TRUE;
    case NoButton:
    // IDCANCEL is what the Escape key sends; it answers Cancel even for a single item, where the
    // Cancel button is hidden.
    case IDCANCEL:
    case CancelButton:
        EndDialog(static_cast<int>(id) == NoButton ? No : Cancel);
        return TRUE;
    default:
        return CSDialog::OnCmdMsg(id, code);
    }
}
