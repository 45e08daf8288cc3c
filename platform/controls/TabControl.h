#pragma once
// The tab control (class "SysTabControl32"): a row of tabs, or several rows
// with TCS_MULTILINE, above a display area framed on the control's face.
// It tells its parent of a selection change with WM_NOTIFY: TCN_SELCHANGING
// first (a nonzero answer keeps the old tab), then TCN_SELCHANGE.
//
// Metrics, pinned as the layer has no font engine below it: a tab is as high
// as the dialog base unit height of its parent dialog's font plus 7 (20 for
// the system's dialog font), and as wide as its text's length times the base
// unit width plus 12. Tabs start 2 pixels in from the left and the top; rows
// follow each other downwards; the display area's frame runs along the
// bottom of the last row, and the display area lies 4 pixels inside the
// control's left, right and bottom edges and 4 below that frame line.
// TCM_SETITEMSIZE sets the height of every tab, and with TCS_FIXEDWIDTH the
// width too. Without TCS_MULTILINE all tabs stay on one row, cut at the
// control's edge.
#include "platform/controls/Notifications.h"

#include <string>

inline constexpr LPCWSTR WC_TABCONTROLW = u"SysTabControl32";

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_DELETEITEM = 0x1308;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETITEMRECT = 0x130A;
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C;
constexpr UINT TCM_HITTEST = 0x130D;
constexpr UINT TCM_ADJUSTRECT = 0x1328;
constexpr UINT TCM_SETITEMSIZE = 0x1329;
constexpr UINT TCM_GETROWCOUNT = 0x132C;
constexpr UINT TCM_GETCURFOCUS = 0x132F;
constexpr UINT TCM_SETCURFOCUS = 0x1330;
constexpr UINT TCM_GETITEMW = 0x133C;
constexpr UINT TCM_SETITEMW = 0x133D;
constexpr UINT TCM_INSERTITEMW = 0x133E;

constexpr UINT TCN_FIRST = static_cast<UINT>(-550);
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

constexpr DWORD TCS_MULTILINE = 0x0200;
constexpr DWORD TCS_FIXEDWIDTH = 0x0400;

constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;

constexpr UINT TCHT_NOWHERE = 0x0001;
constexpr UINT TCHT_ONITEMLABEL = 0x0004;
constexpr UINT TCHT_ONITEM = 0x0006;

struct TCITEMW {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPWSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO {
    POINT pt;
    UINT flags = 0;
};

// Registers the class; calling it again changes nothing.
void RegisterTabControlClass();

// Messages: TCM_INSERTITEMW (wParam the index, lParam the item; the new
// index, -1 for a fault; the first tab becomes the selected one),
// TCM_DELETEITEM (the selection goes with its tab), TCM_DELETEALLITEMS,
// TCM_GETITEMCOUNT, TCM_GETITEMW and TCM_SETITEMW (text and lParam),
// TCM_GETCURSEL and TCM_SETCURSEL (no notification; the previous one; -1
// leaves no tab selected),
// TCM_GETCURFOCUS and TCM_SETCURFOCUS, TCM_GETITEMRECT (client
// coordinates), TCM_GETROWCOUNT (1 with no tabs), TCM_ADJUSTRECT (wParam
// FALSE: window rectangle to display area; TRUE: the other way round),
// TCM_SETITEMSIZE (lParam the width and height; the previous ones),
// TCM_HITTEST. A click on a tab, Left and Right, and Control+Tab or
// Control+Shift+Tab (going round) change the selection with the
// notifications.
LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Moves the selection by `step` tabs going round, with the notifications;
// what Control+Tab does, also for a window (a property sheet) that holds
// the tab control. FALSE when it did not change.
BOOL StepTabSelection(HWND tabControl, int step);
