#pragma once
// Menus: a menu is a list of items (commands, separators and pop-ups that
// hold a menu of their own), kept by the layer and named by a handle that
// is never reused. Menus come from RT_MENU resources (LoadMenuW) or are
// built in code; a pop-up menu is shown and tracked with TrackPopupMenuEx
// (MenuTracking.h). All calls may come from any thread.
#include "platform/base/WinTypes.h"
#include "platform/user/Windows.h"

#include <cstddef>

struct HBITMAP__;
using HBITMAP = HBITMAP__*;

// Flags of AppendMenuW, InsertMenuW, EnableMenuItem, CheckMenuItem,
// RemoveMenu, DeleteMenu and GetMenuState; the item is named by its
// command id (MF_BYCOMMAND, searched through the pop-ups too) or by its
// position (MF_BYPOSITION).
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;

// Item types and states of MENUITEMINFOW.
constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_BITMAP = 0x0004;
constexpr UINT MFT_OWNERDRAW = 0x0100;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;
constexpr UINT MFS_ENABLED = 0x0000;
constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;
constexpr UINT MFS_DEFAULT = 0x1000;

// What of MENUITEMINFOW is read or written.
constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
// The old form of MIIM_FTYPE with MIIM_STRING: the type, and the text of a string item.
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;

struct MENUITEMINFOW {
    UINT cbSize = sizeof(MENUITEMINFOW);
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = nullptr;
    HBITMAP hbmpChecked = nullptr;
    HBITMAP hbmpUnchecked = nullptr;
    DWORD_PTR dwItemData = 0;
    // The text: on reading, the buffer of cch units (the text is cut to
    // cch - 1 and terminated, and cch becomes the text's length); null asks
    // only for the length.
    LPWSTR dwTypeData = nullptr;
    UINT cch = 0;
    HBITMAP hbmpItem = nullptr;
};

// The error of a call on a handle that is no menu.
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
// Of an item that is not there.
constexpr DWORD ERROR_MENU_ITEM_NOT_FOUND = 1456;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the pop-up menus its items hold.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// Adds an item at the end: `idOrMenu` is the command id, or the pop-up's
// menu with MF_POPUP (the item then owns it). `text` is the item's text
// for a string item, its item data with MF_OWNERDRAW.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrMenu, LPCWSTR text);
// The same before the item at `position` (MF_BYPOSITION; past the end:
// at the end) or before the item with that command id.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text);
// Adds the item described by `info` (its fMask says what is given) before
// the item at `item`, a position when `byPosition`, else a command id.
BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// Takes the item out; a pop-up's menu stays (RemoveMenu) or is destroyed (DeleteMenu).
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOW* info);
BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOW* info);
// -1 for a handle that is no menu.
int GetMenuItemCount(HMENU menu);
// The command id of the item at the position; -1 (as UINT) for a pop-up or no item.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_POPUP (with the
// pop-up's item count in the high byte), MF_SEPARATOR, MF_OWNERDRAW; -1
// (as UINT) for no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Copies the item's text (cut to maxCount - 1, terminated) and gives its
// length; the length alone for a null buffer; 0 for no such item.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; the previous state, -1 for no such item.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_CHECKED or MF_UNCHECKED; the previous check (MF_CHECKED or 0), -1 (as DWORD) for no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);

// The RT_MENU resource type, and the layout of its data: a header (version
// 0 and offset 0, two WORDs), then items, each its flags (WORD: MF_GRAYED,
// MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, MF_END on the last item
// of a level), its command id (WORD, absent for a pop-up) and its text
// (UTF-16, terminated); a pop-up's items follow it.
inline LPCWSTR const RT_MENU = reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(4));
constexpr WORD MF_END = 0x0080;
// Limits on a template: pop-ups nested deeper, more items or a longer text
// make it unreadable.
constexpr int MenuTemplateMaxDepth = 8;
constexpr size_t MenuTemplateMaxItems = 4096;
constexpr size_t MenuTemplateMaxText = 1024;

// The menu the template describes; null for one that is damaged, cut
// short or past the limits (ERROR_INVALID_DATA, 13).
HMENU LoadMenuIndirectW(const void* menuTemplate, size_t size);
// The RT_MENU resource of the module (by name or MAKEINTRESOURCEW id);
// null when there is none (ERROR_RESOURCE_NAME_NOT_FOUND) or it is damaged.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
