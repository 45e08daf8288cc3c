/*
 * Keeps at most one menu handle in an object: loading, creating and attaching refuse while one is
 * held, and the destructor destroys whatever was not detached.
 */
#include "platform/mfc/windows/CMenu.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu()
{
    DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT id)
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
    return m_hMenu != nullptr;
}

BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu)
        return FALSE;
    m_hMenu = ::CreatePopupMenu();
    return m_hMenu != nullptr;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::DestroyMenu()
{
    // Detaching first leaves the member null, so the destructor's call after an explicit one
    // returns FALSE.
    HMENU menu = Detach();
    return menu ? ::DestroyMenu(menu) : FALSE;
}
