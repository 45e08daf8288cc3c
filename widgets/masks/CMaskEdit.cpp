/*
 * Connects the mask engine to a plain edit control. RouteMaskMessage unpacks window messages into
 * calls on the engine and reports whether the message is finished; OnWndMsg passes what is left to
 * CEdit. The engine in turn calls back for styles, limits and message boxes.
 */
#include "widgets/masks/CMaskEdit.h"

#include "platform/controls/ControlMessages.h"
#include "platform/controls/Notifications.h"
#include "platform/user/InputEvents.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(CMaskEdit, CEdit)

BOOL RouteMaskMessage(CMaskBase& engine, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The same lParam is unpacked for key and for mouse messages; each case uses only the pair
    // that fits it.
    const auto repeat = static_cast<UINT>(LOWORD(static_cast<DWORD>(lParam)));
    const auto flags = static_cast<UINT>(HIWORD(static_cast<DWORD>(lParam)));
    // The coordinates are signed: releasing the button left of the window can give 0xFFFB, which
    // must be -5 and not 65531 for the engine to see a drag to the left.
    const auto x = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    const auto y = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
    *result = 0;
    switch (message) {
    case WM_CHAR:
        engine.onChar(static_cast<UINT>(wParam), repeat, flags);
        return TRUE;
    case WM_KEYDOWN:
        engine.onKeyDown(static_cast<UINT>(wParam), repeat, flags);
        return TRUE;
    case WM_KEYUP:
        engine.onKeyUp(static_cast<UINT>(wParam), repeat, flags);
        return TRUE;
    case WM_LBUTTONDOWN:
        engine.onLButtonDown(static_cast<UINT>(wParam), x, y);
        return TRUE;
    case WM_LBUTTONUP:
        engine.onLButtonUp(static_cast<UINT>(wParam), x, y);
        return TRUE;
    case WM_GETDLGCODE:
        *result = engine.onGetDlgCode(reinterpret_cast<const MSG*>(lParam));
        return TRUE;
    // Reported as handled, so the edit control's own context menu does not open.
    case WM_CONTEXTMENU:
        return TRUE;
    case WM_COPY:
    case WM_CUT:
        // A password is never handed out.
        return engine.isPasswordMode();
    default:
        return FALSE;
    }
}

void CMaskEdit::setPasswordStyle(BOOL on)
{
    ModifyStyle(on ? 0 : ES_PASSWORD, on ? ES_PASSWORD : 0);
}

BOOL CMaskEdit::setLimitText(int32_t n)
{
    // The engine and the window each keep the limit, so both are told.
    CMaskBase::setLimitText(n);
    LimitText(n);
    return TRUE;
}

int CMaskEdit::messageBox(LPCWSTR text, LPCWSTR caption, UINT type)
{
    return MessageBoxW(m_hWnd, text, caption, type);
}

BOOL CMaskEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The control takes the focus first, so the engine's work on focus comes after the default
    // handling and is not undone by it.
    if (message == WM_SETFOCUS) {
        *result = Default();
        onSetFocus();
        return TRUE;
    }
    if (RouteMaskMessage(*this, message, wParam, lParam, result))
        return TRUE;
    return CEdit::OnWndMsg(message, wParam, lParam, result);
}
