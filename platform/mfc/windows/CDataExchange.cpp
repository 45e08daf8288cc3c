/*
 * Moves values between a dialog's controls and variables, in the direction m_bSaveAndValidate
 * gives, and checks them on saving. Every DDX routine goes through PrepareCtrl, which remembers
 * the control, so a refusal can put the focus there. A refusal leaves by exception, which
 * CDialog::UpdateData turns into FALSE; later exchanges are then not run, while values stored
 * earlier stay stored.
 */
#include "platform/mfc/windows/CDataExchange.h"

#include "platform/base/Utf.h"
#include "platform/controls/ControlMessages.h"
#include "platform/mfc/core/CException.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <charconv>
#include <string>

namespace {

std::u16string exchangeText(HWND control)
{
    // The extra unit is room for the terminator, and the resize drops it again: "abc" gets a
    // buffer of 4 and ends with length 3.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Never returns, because Fail throws; callers rely on this and store a value only after their
// checks. The message box closes before the focus moves.
[[noreturn]] void refuse(CDataExchange* exchange, const char16_t* message)
{
    MessageBoxW(exchange->m_pDlgWnd ? exchange->m_pDlgWnd->m_hWnd : nullptr, message, nullptr,
                MB_OK | MB_ICONEXCLAMATION);
    exchange->Fail();
}

void exchangeIndex(CDataExchange* exchange, int id, int& index, UINT getSelection, UINT setSelection)
{
    // No selection travels as -1 both ways: the get messages answer -1 for it, and setting -1
    // clears the selection.
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageW(control, getSelection, 0, 0));
    else
        SendMessageW(control, setSelection, static_cast<WPARAM>(index), 0);
}

} // namespace

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
    // Throwing before the assignment leaves the previously prepared control as the one Fail would
    // focus.
    if (!control)
        AfxThrowUserException();
    m_hLastControl = control;
    return control;
}

void CDataExchange::Fail()
{
    if (m_hLastControl)
        SetFocus(m_hLastControl);
    AfxThrowUserException();
}

void DDX_Text(CDataExchange* exchange, int id, CString& value)
{
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = CString(exchangeText(control));
    else
        SetWindowTextW(control, value.GetString());
}

void DDX_Text(CDataExchange* exchange, int id, int& value)
{
    HWND control = exchange->PrepareCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SetWindowTextW(control, FromUtf8(std::to_string(value)).c_str());
        return;
    }
    std::string text = ToUtf8(exchangeText(control));
    size_t first = text.find_first_not_of(' ');
    size_t last = text.find_last_not_of(' ');
    int parsed = 0;
    // Only spaces are trimmed. For " 42 " first is 1 and last is 2, so the range covers just "42";
    // blank text leaves begin equal to end.
    const char* begin = first == std::string::npos ? text.data() : text.data() + first;
    const char* end = last == std::string::npos ? text.data() : text.data() + last + 1;
    auto [stop, error] = std::from_chars(begin, end, parsed);
    // Refuses blank text, numbers outside int's range, and anything left over after the digits,
    // such as "12x". The variable keeps its old value then.
    if (begin == end || error != std::errc() || stop != end)
        refuse(exchange, u"Please enter an integer.");
    value = parsed;
}

void DDX_Check(CDataExchange* exchange, int id, int& value)
{
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
    else
        SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* exchange, int id, int& value)
{
    HWND first = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = -1;
    // The group's radio buttons in order, shown or not, enabled or not: up
    // to the next control that starts a group.
    int index = 0;
    HWND button = first;
    // The test comes last because the first button normally has WS_GROUP itself. Only radio
    // buttons advance index, so a label between them shifts nothing. With value 1 and three
    // buttons, the check states sent are 0, 1, 0.
    do {
        if (SendMessageW(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (exchange->m_bSaveAndValidate) {
                if (SendMessageW(button, BM_GETCHECK, 0, 0))
                    value = index;
            } else {
                SendMessageW(button, BM_SETCHECK, index == value, 0);
            }
            ++index;
        }
        button = GetWindow(button, GW_HWNDNEXT);
    } while (button && !(static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)) & WS_GROUP));
}

void DDX_LBIndex(CDataExchange* exchange, int id, int& index)
{
    exchangeIndex(exchange, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index)
{
    exchangeIndex(exchange, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

// Call it right after the DDX_Text for the same control, since a refusal focuses the control
// prepared last. A length equal to count passes.
void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count)
{
    if (exchange->m_bSaveAndValidate && value.GetLength() > count)
        refuse(exchange, FromUtf8("Enter no more than " + std::to_string(count) + " characters.").c_str());
}

// Both limits are allowed values. The same order applies as for DDV_MaxChars: the check follows
// its own DDX_Text.
void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum)
{
    if (exchange->m_bSaveAndValidate && (value < minimum || value > maximum))
        refuse(exchange, FromUtf8("Please enter an integer between " + std::to_string(minimum) + " and " +
                                  std::to_string(maximum) + ".")
                             .c_str());
}
