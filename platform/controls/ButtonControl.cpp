#include "platform/controls/StandardControls.h"

#include "platform/controls/ControlPainting.h"
#include "platform/controls/ControlStates.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/OwnerDraw.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <string>

namespace {

struct ButtonState {
    WPARAM check = BST_UNCHECKED;
    bool pressed = false;
    // The pushed look, while the button is held or BM_SETSTATE asks for it.
    bool pushed = false;
};

ControlStates<ButtonState>& buttonStates()
{
    static auto* instance = new ControlStates<ButtonState>;
    return *instance;
}

DWORD buttonType(HWND window)
{
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
}

bool isRadio(DWORD type)
{
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// The three-state check boxes: the mixed state 2 beside checked and cleared.
constexpr DWORD buttonThreeState = 0x00000005;
constexpr DWORD buttonAutoThreeState = 0x00000006;

void setCheck(HWND window, WPARAM check)
{
    buttonStates().of(window).check = check;
    InvalidateRect(window, nullptr, FALSE);
}

// An automatic button changes its check before its parent hears of the click.
void click(HWND window)
{
    DWORD type = buttonType(window);
    if (type == BS_AUTOCHECKBOX)
        setCheck(window, buttonStates().of(window).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // Cleared, checked, indeterminate, and round again.
    if (type == buttonAutoThreeState)
        setCheck(window, (buttonStates().of(window).check + 1) % 3);
    if (type == BS_AUTORADIOBUTTON) {
        HWND parent = GetParent(window);
        for (HWND other = GetNextDlgGroupItem(parent, window, FALSE); other && other != window;
             other = GetNextDlgGroupItem(parent, other, FALSE))
            if (buttonType(other) == BS_AUTORADIOBUTTON)
                SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
        setCheck(window, BST_CHECKED);
    }
    NotifyControlParent(window, BN_CLICKED);
}

void setButtonPushed(HWND window, bool pushed)
{
    ButtonState& state = buttonStates().of(window);
    if (state.pushed == pushed)
        return;
    state.pushed = pushed;
    InvalidateRect(window, nullptr, FALSE);
}

// The parent draws the button, told its state and client rectangle.
void paintOwnerDrawnButton(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        DRAWITEMSTRUCT item;
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = (buttonStates().of(window).pushed ? ODS_SELECTED : 0) |
                         (IsWindowEnabled(window) ? 0 : ODS_DISABLED) | (GetFocus() == window ? ODS_FOCUS : 0);
        item.hwndItem = window;
        item.hDC = dc;
        GetClientRect(window, &item.rcItem);
        SendMessageW(GetParent(window), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    }
    EndPaint(window, &paint);
}

void paintButton(HWND window)
{
    DWORD type = buttonType(window);
    if (type == BS_OWNERDRAW) {
        paintOwnerDrawnButton(window);
        return;
    }
    MnemonicText shown = StripMnemonicPrefix(ControlText(window));
    std::u16string text = shown.shown;
    bool checked = buttonStates().of(window).check == BST_CHECKED;
    std::u16string mark;
    if (isRadio(type))
        mark = checked ? u"(o) " : u"( ) ";
    else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX)
        mark = checked ? u"[x] " : u"[ ] ";
    else if (type == buttonThreeState || type == buttonAutoThreeState)
        mark = checked ? u"[x] " : buttonStates().of(window).check == 2 ? u"[-] " : u"[ ] ";
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    ControlPaintOptions options;
    // Push buttons ask for the button colours, the others (drawn on their parent) for the static ones.
    options.colourMessage = push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    options.mnemonic = shown.mnemonic < 0 ? -1 : shown.mnemonic + static_cast<int>(mark.size());
    options.centreHorizontally = push;
    options.centreVertically = push;
    PaintControl(window, COLOR_3DFACE, {mark + text}, -1, push || type == BS_GROUPBOX, options);
}

} // namespace

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case BM_GETCHECK:
        return static_cast<LRESULT>(buttonStates().of(window).check);
    case BM_SETCHECK:
        setCheck(window, wParam);
        return 0;
    case BM_GETSTATE: {
        const ButtonState& state = buttonStates().of(window);
        return static_cast<LRESULT>(state.check | (state.pushed ? BST_PUSHED : 0) |
                                    (GetFocus() == window ? BST_FOCUS : 0));
    }
    case BM_SETSTATE:
        setButtonPushed(window, wParam != 0);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(window))
            click(window);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & ~BS_TYPEMASK;
        SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG>(style | (static_cast<DWORD>(wParam) & BS_TYPEMASK)));
        if (lParam)
            InvalidateRect(window, nullptr, TRUE);
        return 0;
    }
    case WM_GETDLGCODE: {
        DWORD type = buttonType(window);
        if (isRadio(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return type == BS_GROUPBOX ? DLGC_STATIC : DLGC_BUTTON;
    }
    case WM_LBUTTONDOWN:
        buttonStates().of(window).pressed = true;
        setButtonPushed(window, true);
        SetCapture(window);
        SetFocus(window);
        return 0;
    case WM_CANCELMODE:
        // The press ends without a click.
        if (buttonStates().of(window).pressed) {
            buttonStates().of(window).pressed = false;
            setButtonPushed(window, false);
        }
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_LBUTTONUP: {
        ButtonState& state = buttonStates().of(window);
        if (!state.pressed)
            return 0;
        state.pressed = false;
        setButtonPushed(window, false);
        ReleaseCapture();
        RECT client;
        GetClientRect(window, &client);
        POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        if (PtInRect(&client, point))
            click(window);
        return 0;
    }
    case WM_KEYUP:
        if (wParam == VK_SPACE)
            click(window);
        return 0;
    case WM_PAINT:
        paintButton(window);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // An owner-drawn button shows its focus in its own drawing.
        if (buttonType(window) == BS_OWNERDRAW)
            InvalidateRect(window, nullptr, FALSE);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_ENABLE:
        // Every kind draws its text grey while disabled.
        InvalidateRect(window, nullptr, FALSE);
        return DefWindowProcW(window, message, wParam, lParam);
    case WM_NCDESTROY:
        buttonStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
