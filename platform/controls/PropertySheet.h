#pragma once
// Property sheets: a dialog frame made by the layer that shows one page at
// a time, each page a child dialog made from its own template when it is
// first shown, all pages sized to the largest. A tabbed sheet holds a tab
// control (id PropertySheetTabControlId) above the pages and OK, Cancel,
// Apply (unless PSH_NOAPPLYNOW) and Help (with PSH_HASHELP or a page's
// PSP_HASHELP) below; a wizard (PSH_WIZARD or PSH_WIZARD97) holds Back,
// Next, Finish, Cancel and Help below a divider (PropertySheetBottomDivider),
// and a PSH_WIZARD97 one a header band above a second divider
// (PropertySheetTopDivider). Pages hear of what happens through WM_NOTIFY
// with a PSHNOTIFY from the sheet; their answer is what the message returns
// (a dialog procedure's DWLP_MSGRESULT).
//
// Keys: Control+Tab and Control+Shift+Tab go to the next and previous tab,
// Tab and the arrows move within the page, Enter presses the default button
// and Escape Cancel. Interface thread only.
#include "platform/controls/Notifications.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/user/Messages.h"

constexpr int IDHELP = 9;
constexpr int ID_APPLY_NOW = 0x3021;
constexpr int ID_WIZBACK = 0x3023;
constexpr int ID_WIZNEXT = 0x3024;
constexpr int ID_WIZFINISH = 0x3025;
constexpr int PropertySheetTabControlId = 0x3020;
constexpr int PropertySheetBottomDivider = 0x3026;
constexpr int PropertySheetTopDivider = 0x3027;
// The most pages a sheet holds; more are refused.
constexpr UINT MAXPROPPAGES = 100;

struct HPROPSHEETPAGE__;
using HPROPSHEETPAGE = HPROPSHEETPAGE__*;
struct PROPSHEETPAGEW;
using LPFNPSPCALLBACKW = UINT (*)(HWND window, UINT message, PROPSHEETPAGEW* page);
using PFNPROPSHEETCALLBACK = int (*)(HWND sheet, UINT message, LPARAM lParam);

constexpr DWORD PSP_DEFAULT = 0x00000000;
constexpr DWORD PSP_DLGINDIRECT = 0x00000001;
constexpr DWORD PSP_USETITLE = 0x00000008;
constexpr DWORD PSP_HASHELP = 0x00000020;
constexpr DWORD PSP_USECALLBACK = 0x00000080;
constexpr DWORD PSP_HIDEHEADER = 0x00000800;
constexpr DWORD PSP_USEHEADERTITLE = 0x00001000;
constexpr DWORD PSP_USEHEADERSUBTITLE = 0x00002000;

constexpr UINT PSPCB_RELEASE = 1;
constexpr UINT PSPCB_CREATE = 2;

// dwSize names the form of the page structure by the size it has in the
// 32-bit layout it is known by: 40 bytes without the header texts, 48 with
// them, 52 with the activation context too. The fields are those of the
// largest form; a smaller form's missing fields are not read.
constexpr DWORD PROPSHEETPAGEW_V1_SIZE = 40;
constexpr DWORD PROPSHEETPAGEW_V2_SIZE = 48;
constexpr DWORD PROPSHEETPAGEW_V3_SIZE = 52;

struct PROPSHEETPAGEW {
    DWORD dwSize = PROPSHEETPAGEW_V3_SIZE;
    DWORD dwFlags = PSP_DEFAULT;
    HINSTANCE hInstance = nullptr;
    // A resource name or id of an RT_DIALOG template of hInstance.
    LPCWSTR pszTemplate = nullptr;
    HICON hIcon = nullptr;
    LPCWSTR pszTitle = nullptr;
    DLGPROC pfnDlgProc = nullptr;
    LPARAM lParam = 0;
    LPFNPSPCALLBACKW pfnCallback = nullptr;
    UINT* pcRefParent = nullptr;
    LPCWSTR pszHeaderTitle = nullptr;
    LPCWSTR pszHeaderSubTitle = nullptr;
    void* hActCtx = nullptr;
};

constexpr DWORD PSH_DEFAULT = 0x00000000;
constexpr DWORD PSH_PROPTITLE = 0x00000001;
constexpr DWORD PSH_PROPSHEETPAGE = 0x00000008;
constexpr DWORD PSH_WIZARDHASFINISH = 0x00000010;
constexpr DWORD PSH_WIZARD = 0x00000020;
constexpr DWORD PSH_NOAPPLYNOW = 0x00000080;
constexpr DWORD PSH_USECALLBACK = 0x00000100;
constexpr DWORD PSH_HASHELP = 0x00000200;
constexpr DWORD PSH_MODELESS = 0x00000400;
constexpr DWORD PSH_WATERMARK = 0x00008000;
constexpr DWORD PSH_HEADER = 0x00080000;
constexpr DWORD PSH_USEPAGELANG = 0x00200000;
constexpr DWORD PSH_WIZARD97 = 0x01000000;

constexpr UINT PSCB_INITIALIZED = 1;

struct PROPSHEETHEADERW {
    DWORD dwSize = sizeof(PROPSHEETHEADERW);
    DWORD dwFlags = PSH_DEFAULT;
    HWND hwndParent = nullptr;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    LPCWSTR pszCaption = nullptr;
    UINT nPages = 0;
    // Out of range: the first page.
    UINT nStartPage = 0;
    // Read with PSH_PROPSHEETPAGE (the pages are copied), else phpage (the
    // sheet takes the pages over and destroys them with itself).
    const PROPSHEETPAGEW* ppsp = nullptr;
    HPROPSHEETPAGE* phpage = nullptr;
    // Called with PSCB_INITIALIZED once the frame and the start page exist, with PSH_USECALLBACK.
    PFNPROPSHEETCALLBACK pfnCallback = nullptr;
    HBITMAP hbmWatermark = nullptr;
    HPALETTE hplWatermark = nullptr;
    HBITMAP hbmHeader = nullptr;
};

constexpr UINT PSN_FIRST = static_cast<UINT>(-200);
constexpr UINT PSN_SETACTIVE = PSN_FIRST - 0;
constexpr UINT PSN_KILLACTIVE = PSN_FIRST - 1;
constexpr UINT PSN_APPLY = PSN_FIRST - 2;
constexpr UINT PSN_RESET = PSN_FIRST - 3;
constexpr UINT PSN_HELP = PSN_FIRST - 5;
constexpr UINT PSN_WIZBACK = PSN_FIRST - 6;
constexpr UINT PSN_WIZNEXT = PSN_FIRST - 7;
constexpr UINT PSN_WIZFINISH = PSN_FIRST - 8;
constexpr UINT PSN_QUERYCANCEL = PSN_FIRST - 9;

constexpr LRESULT PSNRET_NOERROR = 0;
constexpr LRESULT PSNRET_INVALID = 1;
constexpr LRESULT PSNRET_INVALID_NOCHANGEPAGE = 2;

// What a page's WM_NOTIFY points to; lParam is TRUE for PSN_APPLY and
// PSN_RESET when OK or Cancel (not Apply) was pressed.
struct PSHNOTIFY {
    NMHDR hdr;
    LPARAM lParam = 0;
};

constexpr UINT PSM_SETCURSEL = 0x0465;
constexpr UINT PSM_REMOVEPAGE = 0x0466;
constexpr UINT PSM_ADDPAGE = 0x0467;
constexpr UINT PSM_CHANGED = 0x0468;
constexpr UINT PSM_UNCHANGED = 0x046D;
constexpr UINT PSM_APPLY = 0x046E;
constexpr UINT PSM_SETWIZBUTTONS = 0x0470;
constexpr UINT PSM_PRESSBUTTON = 0x0471;
constexpr UINT PSM_SETCURSELID = 0x0472;
constexpr UINT PSM_GETTABCONTROL = 0x0474;
constexpr UINT PSM_ISDIALOGMESSAGE = 0x0475;
constexpr UINT PSM_GETCURRENTPAGEHWND = 0x0476;
constexpr UINT PSM_SETTITLEW = 0x0478;
constexpr UINT PSM_SETFINISHTEXTW = 0x0479;
constexpr UINT PSM_HWNDTOINDEX = 0x0481;
constexpr UINT PSM_INDEXTOHWND = 0x0482;
constexpr UINT PSM_PAGETOINDEX = 0x0483;
constexpr UINT PSM_INDEXTOPAGE = 0x0484;
constexpr UINT PSM_IDTOINDEX = 0x0485;
constexpr UINT PSM_INDEXTOID = 0x0486;
constexpr UINT PSM_GETRESULT = 0x0487;

constexpr DWORD PSWIZB_BACK = 0x00000001;
constexpr DWORD PSWIZB_NEXT = 0x00000002;
constexpr DWORD PSWIZB_FINISH = 0x00000004;
constexpr DWORD PSWIZB_DISABLEDFINISH = 0x00000008;

constexpr int PSBTN_BACK = 0;
constexpr int PSBTN_NEXT = 1;
constexpr int PSBTN_FINISH = 2;
constexpr int PSBTN_OK = 3;
constexpr int PSBTN_APPLYNOW = 4;
constexpr int PSBTN_CANCEL = 5;
constexpr int PSBTN_HELP = 6;

// A page made from the structure (copied, texts included); null for a
// structure of an unknown form, one without a template, and one with
// PSP_DLGINDIRECT (a template in memory does not tell its size here).
HPROPSHEETPAGE CreatePropertySheetPageW(const PROPSHEETPAGEW* page);
// Frees a page not handed to a sheet (a sheet frees its own); the page's
// PSP_USECALLBACK callback hears PSPCB_RELEASE.
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page);

// Runs the sheet. Modal: the owner (hwndParent) is disabled while the
// sheet's messages are handled until OK, Cancel or Finish ends it; the
// answer is IDOK, IDCANCEL or ID_WIZFINISH, IDCANCEL at once (no window
// made) when no event source is installed and when the source runs out of
// input first, -1 for a header of an unknown size, more than MAXPROPPAGES
// pages, a page that cannot be made or a start page that cannot be shown.
// PSH_MODELESS: the sheet's window as the answer (null on failure); the
// caller destroys it once PSM_GETCURRENTPAGEHWND gives null (after OK,
// Cancel or Finish; PSM_GETRESULT then tells which). PSM_ADDPAGE refuses
// a page whose template cannot be read; the sheet owns a page once it took it.
INT_PTR PropertySheetW(const PROPSHEETHEADERW* header);

// What a modeless sheet's owner calls for each message in its own loop
// (as PSM_ISDIALOGMESSAGE): the sheet's keys as above; TRUE when the
// message was the sheet's and has been handled.
BOOL PropertySheetDialogMessage(HWND sheet, MSG* msg);
