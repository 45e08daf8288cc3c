#pragma once
// The framework's menu: an object holding a menu of the layer (Menus.h),
// which it destroys with itself unless it was detached.
#include "platform/mfc/core/CObject.h"
#include "platform/user/Menus.h"

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu() = default;
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    // The RT_MENU resource of the resource module (AfxGetResourceHandle);
    // FALSE when the object holds a menu already or there is none.
    BOOL LoadMenu(UINT id);
    BOOL CreatePopupMenu();
    BOOL Attach(HMENU menu);
    HMENU Detach();
    BOOL DestroyMenu();

    // The pop-up's menu at the position, not owned; null for none.
    HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }

    HMENU m_hMenu = nullptr;
};
