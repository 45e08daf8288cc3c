/*
 * Finds, makes, sizes and relays messages to the Edit child of a combo box. No handle is stored:
 * each call looks the child up again by the combo box's style and the child's control id. Without
 * an edit part, placing and setting text do nothing, and forwarding gives nullopt, which leaves
 * the message to the caller.
 */
#include "platform/controls/ComboBoxEdit.h"

#include "platform/controls/StandardControls.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <string>

namespace {

bool comboTypesText(HWND combo)
{
    // The type is a two-bit number, not flags: CBS_DROPDOWNLIST (3) contains the bits of both
    // others, so whole values are compared.
    const DWORD type = static_cast<DWORD>(GetWindowLongW(combo, GWL_STYLE)) & 0x3;
    return type == CBS_SIMPLE || type == CBS_DROPDOWN;
}

// Inside the frame the combo box draws.
constexpr int comboEditFrameInset = 2;

} // namespace

void CreateComboBoxEdit(HWND combo)
{
    if (!comboTypesText(combo) || ComboBoxEditOf(combo))
        return;
    // Made with no size; the placing below gives it one.
    CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, combo,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(ComboBoxEditId)), nullptr, nullptr);
    PlaceComboBoxEdit(combo);
}

HWND ComboBoxEditOf(HWND combo)
{
    if (!comboTypesText(combo))
        return nullptr;
    for (HWND child = GetWindow(combo, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == ComboBoxEditId)
            return child;
    return nullptr;
}

void PlaceComboBoxEdit(HWND combo)
{
    HWND edit = ComboBoxEditOf(combo);
    if (!edit)
        return;
    RECT client;
    GetClientRect(combo, &client);
    // The inset counts on both sides: a 100 by 20 client gives 96 by 16, while a width of 3 gives
    // -1, which is raised to 0.
    const int width = client.right - client.left - 2 * comboEditFrameInset;
    const int height = client.bottom - client.top - 2 * comboEditFrameInset;
    SetWindowPos(edit, nullptr, comboEditFrameInset, comboEditFrameInset, width > 0 ? width : 0, height > 0 ? height : 0,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetComboBoxEditText(HWND combo, std::u16string_view text)
{
    // A view need not end in a null, so a terminated copy is passed.
    if (HWND edit = ComboBoxEditOf(combo))
        SetWindowTextW(edit, std::u16string(text).c_str());
}

std::optional<LRESULT> ForwardToComboBoxEdit(HWND combo, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND edit = ComboBoxEditOf(combo);
    if (!edit)
        return std::nullopt;
    switch (message) {
    case WM_SETTEXT:
        DefWindowProcW(combo, message, wParam, lParam);
        return SendMessageW(edit, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
        return SendMessageW(edit, message, wParam, lParam);
    case WM_SETFONT:
        DefWindowProcW(combo, message, wParam, lParam);
        return SendMessageW(edit, message, wParam, lParam);
    case CB_GETEDITSEL: {
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // Either pointer may be null; the packed answer keeps 16 bits of each offset, so 70000
        // comes back there as 4464.
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = end;
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case CB_SETEDITSEL: {
        // Both ends in one value; -1 in either means the text's end.
        const auto packed = static_cast<DWORD>(lParam);
        // The SHORT casts keep the sign: 0xFFFF0000 gives start 0 and end -1, selecting
        // everything.
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(packed))),
                     static_cast<SHORT>(HIWORD(packed)));
        return TRUE;
    }
    case CB_LIMITTEXT:
        SendMessageW(edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case WM_SETFOCUS:
        // Moves the real focus, since relaying the message alone would leave keystrokes going to
        // the combo box.
        SetFocus(edit);
        return 0;
    default:
        return std::nullopt;
    }
}
