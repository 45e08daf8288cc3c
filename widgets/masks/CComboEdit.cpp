#include "widgets/masks/CComboEdit.h"

#include "platform/user/WindowState.h"
#include "widgets/masks/CMaskCombo.h"
#include "widgets/masks/CMaskEdit.h"

IMPLEMENT_DYNAMIC(CComboEdit, CEdit)

BOOL CComboEdit::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (m_editOwner) {
        if (message == WM_SETFOCUS) {
            *result = Default();
            m_editOwner->onSetFocus();
            return TRUE;
        }
        if (RouteMaskMessage(*m_editOwner, message, wParam, lParam, result))
            return TRUE;
    }
    return CEdit::OnWndMsg(message, wParam, lParam, result);
}
