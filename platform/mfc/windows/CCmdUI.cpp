/*
 * Carries a handler's answer to the menu item or control standing for a command; when both targets
 * are set, the menu alone is changed.
 */
#include "platform/mfc/windows/CCmdUI.h"

#include "platform/controls/ControlMessages.h"
#include "platform/user/Menus.h"
#include "platform/user/WindowState.h"

void CCmdUI::Enable(BOOL on)
{
    m_bHandled = TRUE;
    // A control is touched only when its enabled state really changes.
    if (m_pMenu)
        EnableMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    else if (m_pOther && m_pOther->IsWindowEnabled() != (on != FALSE))
        m_pOther->EnableWindow(on);
}

void CCmdUI::SetCheck(int check)
{
    m_bHandled = TRUE;
    if (m_pMenu)
        CheckMenuItem(m_pMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    else if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, check ? BST_CHECKED : BST_UNCHECKED);
}
