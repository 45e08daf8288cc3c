/*
 * Builds the workshop's context menu by copying a pop-up of a menu resource into the caller's
 * menu, and disables the edit commands for it. The copy goes item by item, so single entries can
 * be dropped or checked on the way.
 */
#include "designer/formula/WorkshopContextMenu.h"

#include "platform/mfc/windows/CCmdUI.h"
#include "platform/mfc/windows/CMenu.h"
#include "platform/user/Menus.h"

#include <array>

void AppendWorkshopContextMenu(CMenu& menu, bool withBrowseData, bool propertyDisplayChecked)
{
    AppendWorkshopContextMenuPopup(menu, 0, withBrowseData, propertyDisplayChecked);
}

void AppendWorkshopContextMenuPopup(CMenu& menu, int popupIndex, bool withBrowseData, bool propertyDisplayChecked)
{
    CMenu loaded;
    if (!loaded.LoadMenu(WorkshopContextMenuId))
        return;
    const HMENU popup = loaded.GetSubMenu(popupIndex);
    // A missing pop-up counts as empty, so nothing is appended.
    const int count = popup ? ::GetMenuItemCount(popup) : 0;
    for (int position = 0; position < count; ++position) {
        const UINT id = ::GetMenuItemID(popup, position);
        const UINT state = ::GetMenuState(popup, static_cast<UINT>(position), MF_BYPOSITION);
        // Separators are copied before any id is looked at, so they stay even where Browse Data is
        // left out.
        if (state & MF_SEPARATOR) {
            ::AppendMenuW(menu.GetSafeHmenu(), MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (id == WorkshopBrowseDataCommand && !withBrowseData)
            continue;
        std::array<char16_t, 256> text{};
        ::GetMenuStringW(popup, static_cast<UINT>(position), text.data(), static_cast<int>(text.size()),
            MF_BYPOSITION);
        // The flags start afresh: a check or grey state in the resource is not carried over.
        UINT flags = MF_STRING;
        if (id == WorkshopTogglePropertyCommand && propertyDisplayChecked)
            flags |= MF_CHECKED;
        ::AppendMenuW(menu.GetSafeHmenu(), flags, id, text.data());
    }
}

bool DisableWorkshopEditCommands(uint32_t commandId, CCmdUI& commandUI)
{
    if (commandId != 40002 && commandId != 40003 && commandId != 40004)
        return false;
    commandUI.Enable(FALSE);
    return true;
}
