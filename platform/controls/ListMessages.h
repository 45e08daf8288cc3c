#pragma once
// The messages, styles and notifications of list boxes and combo boxes
// beyond the basic ones of ControlMessages.h.
#include "platform/controls/ControlMessages.h"

// List boxes: sideways scrolling, the caret and the anchor, owner-drawn items.
constexpr UINT LB_SETANCHORINDEX = 0x019C;
constexpr UINT LB_GETANCHORINDEX = 0x019D;
constexpr UINT LB_SETCARETINDEX = 0x019E;
constexpr UINT LB_GETCARETINDEX = 0x019F;
constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD LBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
// Tabs in the items' texts move on to the list's tab stops (LB_SETTABSTOPS;
// one every 32 dialog units until it is sent).
constexpr DWORD LBS_USETABSTOPS = 0x0080;
// The tab stops, in dialog units of the list's dialog, from the INT array
// lParam points to: wParam 0 puts back the stop every 32 units, 1 puts one
// every lParam[0] units, more put them where the array says, in increasing
// order. FALSE, keeping the stops, for a list without LBS_USETABSTOPS or
// stops that are not positive and increasing.
constexpr UINT LB_SETTABSTOPS = 0x0192;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
constexpr WORD LBN_KILLFOCUS = 5;

// Combo boxes: the edit field, the dropped list and its notifications.
inline constexpr LPCWSTR ComboListClassName = u"ComboLBox";
constexpr int ComboListId = 1000;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_SETITEMHEIGHT = 0x0153;
constexpr UINT CB_GETITEMHEIGHT = 0x0154;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_GETTOPINDEX = 0x015B;
constexpr UINT CB_SETTOPINDEX = 0x015C;
constexpr UINT CB_GETHORIZONTALEXTENT = 0x015D;
constexpr UINT CB_SETHORIZONTALEXTENT = 0x015E;
constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
// The combo box's parts into the COMBOBOXINFO lParam points to (its cbSize
// set); TRUE.
constexpr UINT CB_GETCOMBOBOXINFO = 0x0164;
struct COMBOBOXINFO {
    DWORD cbSize = sizeof(COMBOBOXINFO);
    RECT rcItem;
    RECT rcButton;
    DWORD stateButton = 0;
    HWND hwndCombo = nullptr;
    // The edit field; null for a drop-down list.
    HWND hwndItem = nullptr;
    HWND hwndList = nullptr;
};
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_NOINTEGRALHEIGHT = 0x0400;
constexpr DWORD CBS_HASSTRINGS = 0x0200;
constexpr WORD CBN_DBLCLK = 2;
constexpr WORD CBN_SETFOCUS = 3;
constexpr WORD CBN_KILLFOCUS = 4;
constexpr WORD CBN_EDITCHANGE = 5;
constexpr WORD CBN_EDITUPDATE = 6;
constexpr WORD CBN_DROPDOWN = 7;
constexpr WORD CBN_CLOSEUP = 8;
constexpr WORD CBN_SELENDOK = 9;
constexpr WORD CBN_SELENDCANCEL = 10;
