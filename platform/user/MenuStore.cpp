#include "platform/user/MenuStore.h"

namespace menustore {

Menu* MenuStore::find(HMENU menu)
{
    auto found = menus.find(menu);
    return found == menus.end() ? nullptr : &found->second;
}

HMENU MenuStore::add(bool popup)
{
    // Handles step by 4 and are never reused, so a stale one stays invalid.
    auto handle = reinterpret_cast<HMENU>(nextHandle);
    nextHandle += 4;
    menus[handle].popup = popup;
    return handle;
}

MenuStore& store()
{
    static auto* instance = new MenuStore;
    return *instance;
}

void applyItemInfo(MenuItem& item, const MENUITEMINFOW& info)
{
    if (info.fMask & (MIIM_FTYPE | MIIM_TYPE))
        item.type = info.fType;
    if (info.fMask & MIIM_STATE)
        item.state = info.fState;
    if (info.fMask & MIIM_ID)
        item.id = info.wID;
    if (info.fMask & MIIM_SUBMENU)
        item.subMenu = info.hSubMenu;
    if (info.fMask & MIIM_CHECKMARKS) {
        item.checkedBitmap = info.hbmpChecked;
        item.uncheckedBitmap = info.hbmpUnchecked;
    }
    if (info.fMask & MIIM_DATA)
        item.data = info.dwItemData;
    if (info.fMask & MIIM_BITMAP)
        item.bitmap = info.hbmpItem;
    const bool textGiven = (info.fMask & MIIM_STRING) ||
        ((info.fMask & MIIM_TYPE) && !(info.fType & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)));
    if (textGiven)
        item.text = info.dwTypeData ? std::u16string(info.dwTypeData) : std::u16string();
}

} // namespace menustore
