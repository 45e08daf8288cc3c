#pragma once
// Moving about a dialog with the keyboard: Tab and Shift+Tab through the
// tab stops, arrow keys within a group (from a WS_GROUP control to the
// next), Enter for the default button and Escape for IDCANCEL.
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

#include <string>
#include <string_view>

constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// The next (or, with `previous`, the one before) shown and enabled
// WS_TABSTOP control after `control` in the dialog's z-order, going round;
// the first one for a null control; null when there is none. A shown and
// enabled child with WS_EX_CONTROLPARENT (a child dialog) has its own
// controls take its place in that order, so Tab steps into it and out.
// `control` may be a window inside a control.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) shown and enabled control of the group `control`
// belongs to, going round within the group; `control` when it is alone.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Handles the message when it is for the dialog or one of its controls:
// Tab, arrows, Enter and Escape as the dialog's keys unless the control
// asks for them through WM_GETDLGCODE, anything else dispatched. FALSE
// for a message of another window.
//
// Mnemonics: a character typed with Alt (WM_SYSCHAR), or without it
// (WM_CHAR) while the focus control does not take characters
// (DLGC_WANTCHARS), is looked for among the "&" letters of the buttons and
// statics of the dialog (case ignored, from the control after the focus
// round): a push button is clicked; a check box or radio button gets the
// focus and is clicked; a static or group box passes on to the next shown
// and enabled control that is neither, which gets the focus (an edit with
// its text selected) and is clicked when it is a button. Disabled and
// hidden controls and statics with SS_NOPREFIX have none.
BOOL IsDialogMessageW(HWND dialog, MSG* msg);

// What a control shows of a text with mnemonic prefixes: each "&" is
// dropped and marks the next character as the mnemonic, "&&" shows one "&".
// `mnemonic` is the index in `shown` of the last marked character; -1 for none.
struct MnemonicText {
    std::u16string shown;
    int mnemonic = -1;
};
MnemonicText StripMnemonicPrefix(std::u16string_view text);

constexpr DWORD SS_NOPREFIX = 0x00000080;
