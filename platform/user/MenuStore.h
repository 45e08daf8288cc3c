#pragma once
// The layer's own: the table of menus behind the handles of Menus.h, for
// the menu calls and the pop-up tracking. Hold `lock` while using it.
#include "platform/user/Menus.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace menustore {

struct MenuItem {
    UINT type = MFT_STRING;
    UINT state = MFS_ENABLED;
    UINT id = 0;
    HMENU subMenu = nullptr;
    HBITMAP checkedBitmap = nullptr;
    HBITMAP uncheckedBitmap = nullptr;
    HBITMAP bitmap = nullptr;
    DWORD_PTR data = 0;
    std::u16string text;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

struct MenuStore {
    std::mutex lock;
    std::map<HMENU, Menu> menus;
    uintptr_t nextHandle = 0x00020000;

    Menu* find(HMENU menu);
    HMENU add(bool popup);
};

MenuStore& store();

// Writes what `info`'s mask names into the item.
void applyItemInfo(MenuItem& item, const MENUITEMINFOW& info);

} // namespace menustore
