#pragma once
// Pop-up menus shown and tracked: TrackPopupMenuEx opens the menu as a
// window of the class "#32768" owned by the given window and runs its own
// loop until the user chooses an item or leaves the menu. The pop-up is
// drawn by the procedure the drawing layer installs (SetPopupMenuProcedure;
// InstallStandardControls does), and its input comes from the event source
// like any other: Up and Down move the highlight (over separators), Home
// and End go to the ends, Enter chooses, Escape and Left leave, and so does
// Alt pressed and released alone; a letter (with Alt held or not) chooses
// the one item it is the mnemonic (&) of or highlights the next of
// several, a click chooses, and a click outside leaves. The owner hears
// WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT on each highlight (and
// with flags 0xFFFF and no menu at the end), WM_MENUCHAR for a letter no
// item of text is marked with (owner-drawn items have no text here),
// WM_MEASUREITEM and WM_DRAWITEM for owner-drawn items, WM_EXITMENULOOP,
// and the chosen command as WM_COMMAND (posted) unless TPM_RETURNCMD asks
// for it as the answer. A cascade of pop-ups inside the menu is not opened.
#include "platform/user/Menus.h"

#include <string>
#include <string_view>
#include <vector>

constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;

// The high word of WM_MENUCHAR's answer: ignore (beep), close the menu,
// choose the item at the low word's position, or highlight it.
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
// No WM_COMMAND: the command is the answer.
constexpr UINT TPM_RETURNCMD = 0x0100;
// The owner hears nothing of the loop but what owner-drawn items need.
constexpr UINT TPM_NONOTIFY = 0x0080;

// A rectangle (screen coordinates) the menu is to leave uncovered.
struct TPMPARAMS {
    UINT cbSize = sizeof(TPMPARAMS);
    RECT rcExclude;
};

// Shows the pop-up menu with its corner (as the alignment flags say) at
// the screen point and tracks it. The answer: with TPM_RETURNCMD the
// chosen command id, 0 when none was chosen; else TRUE when the menu was
// shown. FALSE for a menu that is no menu, an owner that is no window or a
// pop-up menu already being tracked. Without an event source, or when it
// runs out, the menu closes with nothing chosen.
BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params);
// The older form; `reserved` must be 0 and `rect` is not used.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
// Closes the menu being tracked, as Escape would.
BOOL EndMenu();

// What the pop-up's procedure and the tracking loop share: the menu, its
// owner, the item rectangles the procedure lays out (client coordinates,
// one per item), the highlighted item, and how tracking ended. It comes
// with WM_CREATE (CREATESTRUCTW's lpCreateParams).
struct PopupMenuTracking {
    HMENU menu = nullptr;
    HWND owner = nullptr;
    UINT flags = 0;
    std::vector<RECT> itemRects;
    int highlighted = -1;
    bool ended = false;
    UINT chosen = 0;
};

// One item of a menu as the pop-up reads it: its id, type, state, data,
// pop-up and text (cut to MenuTemplateMaxText units); all empty for a
// position that holds no item.
struct PopupMenuItem {
    UINT id = 0;
    UINT type = 0;
    UINT state = 0;
    DWORD_PTR data = 0;
    HMENU subMenu = nullptr;
    std::u16string text;
};
PopupMenuItem PopupMenuItemAt(HMENU menu, int position);
// The letter after the text's first single & ("&&" stands for itself),
// upper-cased: the item's mnemonic; 0 for none.
char16_t MenuMnemonicOf(std::u16string_view text);

// The class of the pop-up's window and its procedure (null: the default
// handling, which draws nothing); the previous one is returned.
inline constexpr LPCWSTR PopupMenuClass = u"#32768";
WNDPROC SetPopupMenuProcedure(WNDPROC procedure);
// The tracking state of a pop-up's window; null for another window.
PopupMenuTracking* PopupMenuTrackingOf(HWND popup);
// The pop-up window being tracked; null when none is.
HWND GetTrackedPopupMenu();
