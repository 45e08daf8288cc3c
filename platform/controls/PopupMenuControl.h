#pragma once
// The window of a tracked pop-up menu (MenuTracking.h): it lays the items
// out when it is made, in the system's menu font (SystemParametersInfoW),
// and draws them: a raised frame, each string item's text left of its tab
// and what follows the tab at the right, a check mark in the box at the
// left, separators as an etched line, the highlighted item on the
// highlight colour and disabled items grey. Owner-drawn items are
// measured and drawn by the menu's owner (WM_MEASUREITEM and WM_DRAWITEM,
// CtlType ODT_MENU, hwndItem the menu), which are given the width of the
// check box beside what they measured.
#include "platform/base/WinTypes.h"

struct HDC__;
using HDC = HDC__*;

// The room around the items, in pixels.
constexpr int PopupMenuBorder = 3;

// The check mark of a checked item, in the system colour `colour`, centred in the box.
void DrawMenuCheckMark(HDC dc, const RECT& box, int colour);

LRESULT PopupMenuProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Gives the pop-up menus this procedure (InstallStandardControls does).
void InstallPopupMenuProcedure();
