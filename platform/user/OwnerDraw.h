#pragma once
// Owner-drawn controls and menu items: the window that owns them is asked
// to measure an item (WM_MEASUREITEM) and to draw it (WM_DRAWITEM) on the
// context the control or the menu paints on. Both messages answer TRUE
// when the owner handled them.
#include "platform/base/WinTypes.h"

struct HDC__;
using HDC = HDC__*;

constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;

// What is drawn: a menu item, a button.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_BUTTON = 4;

// Why it is drawn.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

// The item's state.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;

// A push button its owner draws.
constexpr DWORD BS_OWNERDRAW = 0x0000000B;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    DWORD_PTR itemData = 0;
};

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    // The control's window, or the menu (as HMENU) for ODT_MENU.
    HWND hwndItem = nullptr;
    HDC hDC = nullptr;
    RECT rcItem;
    DWORD_PTR itemData = 0;
};
