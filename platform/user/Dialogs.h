#pragma once
// The dialog manager: dialogs made from templates (DialogTemplateLayout.h),
// their default handling and their modal loop. A dialog is a window of the
// class "#32770" whose controls are made from the template's items, placed
// in pixels of the dialog font's base units (DialogUnits.h).
#include "platform/user/DialogUnits.h"
#include "platform/user/Messages.h"
#include "platform/user/Windows.h"

#include <functional>
#include <string_view>

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WORD BN_CLICKED = 0;

constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD BS_AUTORADIOBUTTON = 0x00000009;
constexpr DWORD BS_TYPEMASK = 0x0000000F;

// Makes the dialog and its controls from the template (either layout),
// owned by `owner`: WM_INITDIALOG comes with the first tab stop control and
// `param`, and the focus goes to that control when the answer is nonzero.
// A template with a font block has a font made of it (through the
// installed DialogDrawingServices), set with WM_SETFONT on the dialog and on
// each control before WM_INITDIALOG, and deleted with the dialog.
// Shown when the template's style has WS_VISIBLE. Null for a template that
// cannot be read or a control that cannot be made.
//
// The procedure's answer: FALSE leaves the message to DefDlgProcW; TRUE
// handles it, and the message's answer is the value the procedure set at
// DWLP_MSGRESULT (0 unless it set one), except for WM_INITDIALOG, the
// WM_CTLCOLOR* messages, WM_COMPAREITEM, WM_VKEYTOITEM, WM_CHARTOITEM and
// WM_QUERYDRAGICON, whose answer is what the procedure returned. The
// procedure is kept at DWLP_DLGPROC, where SetWindowLongPtrW may replace it.
HWND CreateDialogIndirectParamW(HINSTANCE instance, const void* dialogTemplate, size_t templateSize, HWND owner,
                                DLGPROC procedure, LPARAM param);
// Runs the dialog modally: the owner is disabled, the dialog shown, and its
// messages handled until EndDialog; the dialog is then destroyed and the
// owner enabled again. The answer is EndDialog's result; IDCANCEL at once,
// without making the dialog, when no event source is installed, and
// IDCANCEL when the source runs out of input before the dialog ended;
// -1 for a template that cannot be read.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const void* dialogTemplate, size_t templateSize, HWND owner,
                                DLGPROC procedure, LPARAM param);
// Handles the dialog's messages until it ended, sending it WM_KICKIDLE
// (wParam 0, lParam the count of idle calls so far) while no message
// waits, as long as it answers nonzero; the dialog's result, IDCANCEL
// when the event source (or its absence) leaves nothing to wait for.
INT_PTR RunModalLoop(HWND dialog);
// The loop RunModalLoop runs, for any window that behaves as a dialog (a
// property sheet): each message is offered to `keys` first (true: it was
// the window's, as IsDialogMessageW answers) and dispatched otherwise, until
// `ended` says the window is done, the thread is to quit, or the event
// source leaves nothing to wait for.
void RunDialogMessageLoop(HWND window, const std::function<bool(MSG&)>& keys, const std::function<bool()>& ended);
// Ends the dialog with the result: it is hidden and its modal loop, if any,
// returns. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The handling of a message the dialog's procedure declined (answered 0;
// a nonzero answer is the message's answer): DM_GETDEFID and DM_SETDEFID
// (which also swaps the push buttons' default style), WM_NEXTDLGCTL,
// WM_CLOSE as a click on IDCANCEL, and WM_ERASEBKGND with the brush the
// dialog answers to WM_CTLCOLORDLG (none: the renderer's background).
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels of the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the dialog's font; zeros for a window that is no dialog.
DialogBaseUnits GetDialogBaseUnitsOf(HWND dialog);

// What dialogs need of the drawing layer, which lies above this one: the
// fonts of templates, and filling a dialog's background with the brush its
// WM_CTLCOLORDLG answered. The drawing layer's side installs them
// (InstallStandardControls does); without them dialogs have no font and
// the renderer fills their background.
class DialogDrawingServices {
public:
    virtual ~DialogDrawingServices() = default;
    // A font of the face at the point size on the display; null when none can be made.
    virtual HFONT makeFont(std::u16string_view face, WORD pointSize, WORD weight, BYTE italic, BYTE charSet) = 0;
    virtual void deleteFont(HFONT font) = 0;
    virtual void fillRect(HDC dc, const RECT& rect, HBRUSH brush) = 0;
};
// Installs the services (null: none) for the process and returns the previous ones.
DialogDrawingServices* SetDialogDrawing(DialogDrawingServices* drawing);

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount);
