/*
 * Keeps menus as lists of items in one shared store, and builds, changes, reads and destroys them.
 * Calls that touch the store hold its lock while they do, and those that name an item look it up
 * with menusFindItem, whose pointer is used only under that lock. A pop-up is a separate menu in
 * the store, tied to its item by handle alone. Template loading builds its result through the same
 * public calls, item by item, and destroys what it has built when the data proves damaged.
 */
#include "platform/user/Menus.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/kernel/Module.h"
#include "platform/user/MenuStore.h"

#include <algorithm>

using menustore::Menu;
using menustore::MenuItem;
using menustore::MenuStore;

namespace {

constexpr DWORD menusErrorInvalidDataValue = 13;
constexpr DWORD menusErrorInvalidParameterValue = 87;

// The item the call names, in `menu` or (by command) in its pop-ups; null
// when there is none. `owner` receives the menu holding it.
MenuItem* menusFindItem(MenuStore& store, HMENU menu, UINT item, bool byPosition, Menu** owner = nullptr, int depth = 0)
{
    Menu* found = store.find(menu);
    // The depth limit makes the recursion end even if a menu is reached again through its own
    // pop-ups. Commands more than 8 pop-ups below the starting menu are therefore not found.
    if (!found || depth > MenuTemplateMaxDepth)
        return nullptr;
    if (byPosition) {
        if (item >= found->items.size())
            return nullptr;
        if (owner)
            *owner = found;
        // Points into the items vector, so it holds only until that vector next changes.
        return &found->items[item];
    }
    // Depth first and in item order, so the first match wins when ids repeat: with a pop-up at
    // position 0 holding id 5 and a plain item 5 at position 1, the one in the pop-up is found. A
    // pop-up item itself never matches an id and can be named only by position.
    for (MenuItem& candidate : found->items) {
        if (!candidate.subMenu && candidate.id == item) {
            if (owner)
                *owner = found;
            return &candidate;
        }
        if (candidate.subMenu)
            if (MenuItem* inner = menusFindItem(store, candidate.subMenu, item, false, owner, depth + 1))
                return inner;
    }
    return nullptr;
}

// Sorts the combined flags into type and state and drops the rest, such as MF_BYPOSITION. With
// MF_OWNERDRAW the text pointer is kept as plain item data and never read as a string; a
// separator's text is dropped.
MenuItem menusItemOfFlags(UINT flags, UINT_PTR idOrMenu, LPCWSTR text)
{
    MenuItem made;
    made.type = flags & (MF_SEPARATOR | MF_OWNERDRAW);
    made.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
    if (flags & MF_POPUP)
        made.subMenu = reinterpret_cast<HMENU>(idOrMenu);
    else
        made.id = static_cast<UINT>(idOrMenu);
    if (flags & MF_OWNERDRAW)
        made.data = reinterpret_cast<DWORD_PTR>(text);
    else if (text && !(flags & MF_SEPARATOR))
        made.text = text;
    return made;
}

BOOL menusInsertItem(HMENU menu, UINT position, bool byPosition, MenuItem item)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    Menu* into = store.find(menu);
    // A pop-up must be a live menu before an item may hold it; either bad handle gives the same
    // error.
    if (!into || (item.subMenu && !store.find(item.subMenu))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    size_t at = into->items.size();
    if (byPosition) {
        // Past the end means at the end: position 7 in a menu of three items becomes 3.
        // AppendMenuW relies on this by passing the largest UINT.
        at = std::min<size_t>(position, at);
    } else if (position != static_cast<UINT>(-1)) {
        // By command, the item may lie in a nested pop-up, so the new item goes into the menu that
        // holds it, not into the one the caller named. The id -1 skips the search and appends.
        Menu* owner = nullptr;
        MenuItem* before = menusFindItem(store, menu, position, false, &owner);
        if (!before) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return FALSE;
        }
        into = owner;
        at = static_cast<size_t>(before - owner->items.data());
    }
    into->items.insert(into->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    return TRUE;
}

// Shared by RemoveMenu and DeleteMenu. As a search by command passes over pop-up items, taking out
// a pop-up needs MF_BYPOSITION. After RemoveMenu no item here holds the pop-up's menu any more, so
// destroying it is left to the caller.
BOOL menusTakeItem(HMENU menu, UINT position, UINT flags, bool destroy)
{
    HMENU subMenu = nullptr;
    {
        MenuStore& store = menustore::store();
        std::lock_guard guard(store.lock);
        Menu* owner = nullptr;
        MenuItem* item = menusFindItem(store, menu, position, (flags & MF_BYPOSITION) != 0, &owner);
        if (!item) {
            SetLastError(store.find(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // Read before the erase, which invalidates `item`; the handle is needed once the lock is
        // released, since DestroyMenu takes the lock itself.
        subMenu = item->subMenu;
        owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    }
    if (destroy && subMenu)
        DestroyMenu(subMenu);
    return TRUE;
}

// `count` goes in as the buffer's size and comes out as the full text length, even when the text
// was cut: "Open" with count 3 writes "Op" and a terminator and leaves 4. A count of 0 writes
// nothing, which also keeps count - 1 from wrapping.
void menusCopyText(const std::u16string& text, LPWSTR buffer, UINT& count)
{
    if (buffer && count > 0) {
        size_t copied = std::min<size_t>(text.size(), count - 1);
        std::copy_n(text.data(), copied, buffer);
        buffer[copied] = u'\0';
    }
    count = static_cast<UINT>(text.size());
}

// Reads the items of one level of a template; false for damage.
bool menusReadLevel(const BYTE*& at, const BYTE* end, HMENU into, int depth, size_t& items)
{
    // `at` and `items` are shared by all levels: reading goes on after a pop-up's items where they
    // ended, and the item limit covers the whole template, not one level.
    if (depth > MenuTemplateMaxDepth)
        return false;
    for (;;) {
        if (end - at < 2 || ++items > MenuTemplateMaxItems)
            return false;
        WORD flags = static_cast<WORD>(at[0] | (at[1] << 8));
        at += 2;
        WORD id = 0;
        // A pop-up has no id field, so its text follows the flags directly; reading an id here
        // would shift everything after it.
        if (!(flags & MF_POPUP)) {
            if (end - at < 2)
                return false;
            id = static_cast<WORD>(at[0] | (at[1] << 8));
            at += 2;
        }
        std::u16string text;
        for (;;) {
            if (end - at < 2 || text.size() > MenuTemplateMaxText)
                return false;
            auto unit = static_cast<char16_t>(at[0] | (at[1] << 8));
            at += 2;
            if (!unit)
                break;
            text.push_back(unit);
        }
        // A command without text or id is a separator, as resource compilers write one.
        UINT itemFlags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
        if (!(flags & MF_POPUP) && id == 0 && text.empty())
            itemFlags |= MF_SEPARATOR;
        if (flags & MF_POPUP) {
            // The pop-up joins its parent only once its level is read in full. Until then nothing
            // else holds it, so a failure must destroy it here; pop-ups already appended go with
            // the menu that holds them.
            HMENU popup = CreatePopupMenu();
            if (!menusReadLevel(at, end, popup, depth + 1, items)) {
                DestroyMenu(popup);
                return false;
            }
            AppendMenuW(into, itemFlags, reinterpret_cast<UINT_PTR>(popup), text.c_str());
        } else {
            AppendMenuW(into, itemFlags, id, text.c_str());
        }
        // Tested last because the item that ends a level may itself be a pop-up: flags 0x0090
        // (MF_POPUP and MF_END) first read the pop-up's items and then end this level.
        if (flags & MF_END)
            return true;
    }
}

} // namespace

HMENU CreateMenu()
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    return store.add(false);
}

HMENU CreatePopupMenu()
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    return store.add(true);
}

BOOL DestroyMenu(HMENU menu)
{
    std::vector<MenuItem> items;
    {
        MenuStore& store = menustore::store();
        std::lock_guard guard(store.lock);
        Menu* found = store.find(menu);
        if (!found) {
            SetLastError(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
        // The items are moved out and the handle removed under the lock; the pop-ups follow after
        // its release, as the recursive call locks again. A pop-up that is already gone only makes
        // that inner call return FALSE, which is ignored.
        items = std::move(found->items);
        store.menus.erase(menu);
    }
    for (const MenuItem& item : items)
        if (item.subMenu)
            DestroyMenu(item.subMenu);
    return TRUE;
}

BOOL IsMenu(HMENU menu)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    return store.find(menu) != nullptr;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrMenu, LPCWSTR text)
{
    return menusInsertItem(menu, static_cast<UINT>(-1), true, menusItemOfFlags(flags, idOrMenu, text));
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text)
{
    return menusInsertItem(menu, position, (flags & MF_BYPOSITION) != 0, menusItemOfFlags(flags, idOrMenu, text));
}

BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    if (!info) {
        SetLastError(menusErrorInvalidParameterValue);
        return FALSE;
    }
    MenuItem made;
    menustore::applyItemInfo(made, *info);
    return menusInsertItem(menu, item, byPosition != FALSE, std::move(made));
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return menusTakeItem(menu, position, flags, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return menusTakeItem(menu, position, flags, true);
}

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    const MenuItem* found = menusFindItem(store, menu, item, byPosition != FALSE);
    // A null `info` is reported before a missing item. On failure nothing is written to `info`.
    if (!found || !info) {
        SetLastError(!info ? menusErrorInvalidParameterValue
                           : store.find(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        info->fType = found->type;
    if (info->fMask & MIIM_STATE)
        info->fState = found->state;
    if (info->fMask & MIIM_ID)
        info->wID = found->id;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = found->subMenu;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = found->checkedBitmap;
        info->hbmpUnchecked = found->uncheckedBitmap;
    }
    if (info->fMask & MIIM_DATA)
        info->dwItemData = found->data;
    if (info->fMask & MIIM_BITMAP)
        info->hbmpItem = found->bitmap;
    // The old MIIM_TYPE gives a text only for a string item.
    const bool textAsked = (info->fMask & MIIM_STRING) ||
        ((info->fMask & MIIM_TYPE) && !(found->type & (MFT_SEPARATOR | MFT_OWNERDRAW | MFT_BITMAP)));
    // MIIM_STRING gives the text whatever the item's type. When no text is asked for, cch and the
    // buffer stay as they were.
    if (textAsked)
        menusCopyText(found->text, info->dwTypeData, info->cch);
    return TRUE;
}

BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    MenuItem* found = menusFindItem(store, menu, item, byPosition != FALSE);
    if (!found || !info) {
        SetLastError(!info ? menusErrorInvalidParameterValue
                           : store.find(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    menustore::applyItemInfo(*found, *info);
    return TRUE;
}

int GetMenuItemCount(HMENU menu)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    const Menu* found = store.find(menu);
    if (!found) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return -1;
    }
    return static_cast<int>(found->items.size());
}

UINT GetMenuItemID(HMENU menu, int position)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    const MenuItem* found = position < 0 ? nullptr : menusFindItem(store, menu, static_cast<UINT>(position), true);
    return found && !found->subMenu ? found->id : static_cast<UINT>(-1);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    const MenuItem* found = position < 0 ? nullptr : menusFindItem(store, menu, static_cast<UINT>(position), true);
    return found ? found->subMenu : nullptr;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    const MenuItem* found = menusFindItem(store, menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return static_cast<UINT>(-1);
    UINT state = (found->state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT)) |
        (found->type & (MF_SEPARATOR | MF_OWNERDRAW));
    if (found->subMenu) {
        // The count is capped at 255 to fit its byte: a plain pop-up of 3 items gives 0x0310. If
        // the pop-up's menu was destroyed on its own, the item still has its handle and the count
        // is 0.
        const Menu* popup = store.find(found->subMenu);
        state |= MF_POPUP | (static_cast<UINT>(popup ? std::min<size_t>(popup->items.size(), 0xFF) : 0) << 8);
    }
    return state;
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    const MenuItem* found = menusFindItem(store, menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return 0;
    if (!text)
        return static_cast<int>(found->text.size());
    UINT count = static_cast<UINT>(std::max(maxCount, 0));
    menusCopyText(found->text, text, count);
    // Unlike menusCopyText's count, the answer is the length after cutting: "Open" with maxCount 3
    // gives 2. A maxCount of 0 or less writes nothing and gives 0.
    return static_cast<int>(std::min<size_t>(found->text.size(), maxCount > 0 ? maxCount - 1 : 0));
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    MenuItem* found = menusFindItem(store, menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return -1;
    const UINT previous = found->state & (MF_GRAYED | MF_DISABLED);
    // Only the two enabling bits change: a checked, grayed item (0x0009) given MF_ENABLED becomes
    // 0x0008, and the answer is MF_GRAYED.
    found->state = (found->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    MenuStore& store = menustore::store();
    std::lock_guard guard(store.lock);
    MenuItem* found = menusFindItem(store, menu, item, (flags & MF_BYPOSITION) != 0);
    if (!found)
        return static_cast<DWORD>(-1);
    const DWORD previous = found->state & MF_CHECKED;
    found->state = (found->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

HMENU LoadMenuIndirectW(const void* menuTemplate, size_t size)
{
    const auto* at = static_cast<const BYTE*>(menuTemplate);
    // The header: version 0, and an offset to the items that is 0 in the standard form.
    if (!at || size < 4 || at[0] || at[1] || at[2] || at[3]) {
        SetLastError(menusErrorInvalidDataValue);
        return nullptr;
    }
    const BYTE* end = at + size;
    at += 4;
    HMENU menu = CreateMenu();
    size_t items = 0;
    // A template of the header alone fails here, since a level needs at least one item. Bytes
    // after the last item of the top level are ignored.
    if (!menusReadLevel(at, end, menu, 0, items)) {
        DestroyMenu(menu);
        SetLastError(menusErrorInvalidDataValue);
        return nullptr;
    }
    return menu;
}

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name)
{
    HRSRC found = FindResourceW(instance, name, RT_MENU);
    if (!found)
        return nullptr;
    // A null pointer from LockResource is refused by LoadMenuIndirectW as damaged data.
    return LoadMenuIndirectW(LockResource(LoadResource(instance, found)), SizeofResource(instance, found));
}
