/*
 * Hands every message to the base class first and returns its result unchanged; the focus notice
 * is posted, so the parent handles it later from its queue.
 */
#include "designer/experts/TFormulaEdit.h"

#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

LRESULT TFormulaEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
    if (message == WM_SETFOCUS)
        ::PostMessageW(::GetParent(m_hWnd), FormulaEditFocusMessage, 0, 0);
    return result;
}
