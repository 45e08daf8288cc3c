/*
 * Loads the menu, tracks its first popup at the given point and destroys the menu again before
 * returning the choice.
 */
#include "designer/experts/GroupOptionsMenu.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/MenuTracking.h"
#include "platform/user/Menus.h"

UINT TrackGroupOptionsMenu(CWnd& owner, POINT at)
{
    HMENU menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(GroupOptionsMenuId)));
    HMENU popup = menu ? GetSubMenu(menu, 0) : nullptr;
    // TPM_RETURNCMD makes the call return the command instead of sending it to the owner, so the
    // caller must act on it.
    const auto chosen = popup
        ? static_cast<UINT>(TrackPopupMenuEx(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, owner.m_hWnd, nullptr))
        : 0u;
    if (menu)
        DestroyMenu(menu);
    return chosen;
}
