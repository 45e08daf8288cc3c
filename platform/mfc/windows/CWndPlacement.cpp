// CWnd's calls on the window's placement and on dialog units.
#include "platform/mfc/windows/CWnd.h"

#include "platform/user/Dialogs.h"
#include "platform/user/WindowPlacement.h"

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const
{
    return ::GetWindowPlacement(m_hWnd, placement);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement)
{
    return ::SetWindowPlacement(m_hWnd, placement);
}

void CWnd::MapDialogRect(RECT* rect) const
{
    ::MapDialogRect(m_hWnd, rect);
}
