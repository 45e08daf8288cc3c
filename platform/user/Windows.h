#pragma once
// The windows of this process: a table of window classes and of the
// windows made from them. A window is its class, its parent, its styles,
// its id and its text, and messages sent to it reach its window procedure:
// its class's until the window is subclassed, and the layer's default
// handling for classes without one. Handles are never reused while the
// process runs, so a stale handle stays invalid. All calls may come from any
// thread; window procedures run without the table's lock held.
#include "platform/base/WinTypes.h"

struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HMENU__;
using HMENU = HMENU__*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_USER = 0x0400;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_BORDER = 0x00800000;

// Control styles of dialog templates.
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_SIMPLE = 0x0000000B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0000000C;
constexpr DWORD BS_PUSHBUTTON = 0x00000000;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_ID = -12;
constexpr int GWLP_USERDATA = -21;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

// The class of a multiple-document frame's client window, one of the
// classes every process has from the start.
inline constexpr LPCWSTR MDICLIENT_CLASS = u"MDICLIENT";

// A class style: the class's windows hear a second press soon after the
// first, near it, as WM_LBUTTONDBLCLK (WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK)
// in place of its WM_LBUTTONDOWN; windows of other classes hear two presses.
constexpr UINT CS_DBLCLKS = 0x0008;

struct WNDCLASSEXW {
    UINT cbSize = sizeof(WNDCLASSEXW);
    UINT style = 0;
    WNDPROC lpfnWndProc = nullptr;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    LPCWSTR lpszMenuName = nullptr;
    LPCWSTR lpszClassName = nullptr;
    HICON hIconSm = nullptr;
};

// What WM_CREATE's lParam points to.
struct CREATESTRUCTW {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    LPCWSTR lpszName = nullptr;
    LPCWSTR lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

// Registers a class by lpszClassName (names compare without case) and
// returns its atom; 0 with ERROR_CLASS_ALREADY_EXISTS for a name in use
// (the system's classes included), ERROR_INVALID_PARAMETER (87) for a missing
// name or a wrong cbSize.
ATOM RegisterClassExW(const WNDCLASSEXW* windowClass);
// Forgets a class registered by RegisterClassExW (by name, or by atom as
// MAKEINTATOM). FALSE for the system's classes, an unknown class, or one
// that still has windows (ERROR_CLASS_HAS_WINDOWS).
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);

// Gives one of the system's classes (Button, Edit ...) the procedure of
// the controls' library; its windows made from then on use it. FALSE for a
// class that is not the system's.
BOOL InstallSystemClassProcedure(LPCWSTR className, WNDPROC procedure);

// An atom passed where a class name is expected.
inline LPCWSTR MAKEINTATOM(ATOM atom)
{
    return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(atom));
}

// Makes a window of the class (a name, or an atom as MAKEINTATOM) with the
// given parent, which must be a window when given. The class's procedure
// receives WM_CREATE; an answer of -1 destroys the window again and gives
// null, as does a window the procedure destroyed itself. Null with ERROR_CANNOT_FIND_WND_CLASS for an unknown class and
// ERROR_INVALID_WINDOW_HANDLE for a parent that is no window.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Destroys the window and its children: the window receives WM_DESTROY,
// then its children are destroyed the same way, then it receives
// WM_NCDESTROY and its handle is gone. A window destroyed while a handler of
// its own runs is gone for every caller at once, but receives WM_NCDESTROY,
// where owners free what they keep for it, only once the outermost of those
// handlers has returned. FALSE for a handle that is no window or one
// already being destroyed.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The parent given at creation; null for a top-level window or a handle
// that is no window.
HWND GetParent(HWND window);
// Whether `window` is a child, grandchild ... of `parent`.
BOOL IsChild(HWND parent, HWND window);
// The style (GWL_STYLE) or extended style (GWL_EXSTYLE), or the 4 bytes of
// the window's extra bytes at an offset of 0 or more; 0 for other indexes
// and for a handle that is no window.
LONG GetWindowLongW(HWND window, int index);
// Also the procedure (GWLP_WNDPROC), the control id (GWLP_ID: the menu
// argument of a child's creation), the caller's value (GWLP_USERDATA) and
// the pointer-sized value of the extra bytes at an offset of 0 or more.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
// Sets one of those values and returns the previous one; setting
// GWLP_WNDPROC subclasses the window (the new procedure hands on what it
// does not handle with CallWindowProcW and the value returned). 0 with
// ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_INDEX (1413).
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// The thread that made the window (and the process when asked); 0 for a
// handle that is no window.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId);
// The first child with the control id; null with ERROR_CONTROL_ID_NOT_FOUND (1421).
HWND GetDlgItem(HWND parent, int id);
int GetDlgCtrlID(HWND window);
// Copies the class name (cut to maxCount - 1 units, always terminated) and
// returns the number of units copied; 0 for a handle that is no window or a
// buffer of no room.
int GetClassNameW(HWND window, LPWSTR className, int maxCount);
// The window's class style (GCL_STYLE, as RegisterClassExW was given it);
// 0 with ERROR_INVALID_WINDOW_HANDLE, or ERROR_INVALID_INDEX for another index.
constexpr int GCL_STYLE = -26;
DWORD GetClassLongW(HWND window, int index);
// Calls the window's procedure at once and returns its answer; 0 for a
// handle that is no window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The handling every window has: WM_SETTEXT (null text: empty), WM_GETTEXT
// (wParam units with the terminator; the number copied) and
// WM_GETTEXTLENGTH keep the window's text, WM_PAINT validates what is due
// through BeginPaint and EndPaint, WM_CLOSE destroys the window,
// WM_SYSCOMMAND with SC_CLOSE sends WM_CLOSE, WM_SETFONT and WM_GETFONT keep
// the window's font, WM_CANCELMODE releases the mouse capture the window
// holds; any other message answers 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The window's text through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int maxCount);
int GetWindowTextLengthW(HWND window);

// Fonts, window extra bytes, system commands and control colours.
struct HFONT__;
using HFONT = HFONT__*;
struct HDC__;
using HDC = HDC__*;

constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSCOMMAND = 0x0112;
// Sent to the parent before a control paints: wParam the control's context,
// lParam the control; the answer is the brush its background is filled with
// (null: the control's own colours), and the text colour and background
// mode set on the context are the ones the control draws its text with.
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;

// System commands (WM_SYSCOMMAND's wParam; the low four bits are the system's own).
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_CONTEXTHELP = 0xF180;

// The caption carries a help button; pressing it sends WM_SYSCOMMAND with SC_CONTEXTHELP.
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;

// A mouse button pressed in a child window is told to its parent first
// (WM_PARENTNOTIFY: the button-down message in the low word of wParam, the
// point in the parent's client coordinates in lParam), and on up the chain
// while each window is a child; a window with WS_EX_NOPARENTNOTIFY tells
// nothing. A dialog's controls are made with it.
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
// A child whose own controls take its place in its dialog's tab order.
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;

// The extra bytes of a dialog window (cbWndExtra of its class): the answer
// of the dialog procedure to the message being handled, the procedure, and
// a value of the caller's. The platform's count of 30 bytes holds the three
// 8-byte values.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = static_cast<int>(sizeof(LRESULT));
constexpr int DWLP_USER = DWLP_DLGPROC + static_cast<int>(sizeof(void*));
constexpr int DLGWINDOWEXTRA = 30;
static_assert(DWLP_USER + static_cast<int>(sizeof(LONG_PTR)) <= DLGWINDOWEXTRA);

// A window's extra bytes (cbWndExtra of its class, zeros at creation) are
// read and written with GetWindowLongPtrW and SetWindowLongPtrW at a byte
// offset of 0 or more; an offset whose value does not lie wholly inside
// them fails with ERROR_INVALID_INDEX.

// WM_SETFONT (wParam the font, lParam nonzero to redraw) and WM_GETFONT
// left to DefWindowProcW keep the font with the window and give it back
// (null until one is set); the window does not own the font. The standard
// controls and dialogs draw their text with it.

// Resizable frames: the sizing border's style, and the extended style of a
// dialog's frame (these windows have no frame drawn, so both are kept for
// the window's own use).
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;

// Styles of the undo and redo drop-down's template: a multiple-selection list
// that tells its parent, a sunken static, a dialog with a sunken client edge.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
// Without it a list is as high as its whole rows: the part of a row it would
// show cut is left to the windows below it.
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD SS_SUNKEN = 0x00001000;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// A thin sunken frame, which an image button's window grows by.
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
