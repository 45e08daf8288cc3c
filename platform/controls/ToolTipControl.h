#pragma once
// The tool tip control (class "tooltips_class32"): a pop-up window of the
// layer that shows a text for a tool, a rectangle of a window the owner
// registers (TTM_ADDTOOLW). The owner relays the mouse messages of its
// windows (TTM_RELAYEVENT); a move onto a tool shows the tip at once, below
// the point, and a move off every tool, a button press or deactivation
// hides it. A text of LPSTR_TEXTCALLBACKW is asked for when the tip shows:
// the tool's window receives WM_NOTIFY with TTN_NEEDTEXTW (idFrom the
// tool's id) and may also move the tip window then; the tip then takes
// the size of its text (lines broken at line ends and, past the maximum
// width, between words, a longer word inside it) and stays on the screen.
#include "platform/controls/Notifications.h"

inline constexpr LPCWSTR TOOLTIPS_CLASSW = u"tooltips_class32";

constexpr UINT TTM_ACTIVATE = WM_USER + 1;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
constexpr UINT TTM_POP = WM_USER + 28;
constexpr UINT TTM_ADDTOOLW = WM_USER + 50;
constexpr UINT TTM_DELTOOLW = WM_USER + 51;
constexpr UINT TTM_NEWTOOLRECTW = WM_USER + 52;
constexpr UINT TTM_GETCURRENTTOOLW = WM_USER + 59;

constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTF_CENTERTIP = 0x0002;
constexpr UINT TTF_SUBCLASS = 0x0010;
constexpr UINT TTF_TRACK = 0x0020;
constexpr UINT TTF_ABSOLUTE = 0x0080;
constexpr UINT TTF_TRANSPARENT = 0x0100;

constexpr UINT TTN_FIRST = static_cast<UINT>(-520);
constexpr UINT TTN_NEEDTEXTA = TTN_FIRST - 0;
constexpr UINT TTN_NEEDTEXTW = TTN_FIRST - 10;
constexpr UINT TTN_SHOW = TTN_FIRST - 1;
constexpr UINT TTN_POP = TTN_FIRST - 2;

// A tool's text that its window gives when asked (TTN_NEEDTEXTW).
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<INT_PTR>(-1));
inline const LPSTR LPSTR_TEXTCALLBACKA = reinterpret_cast<LPSTR>(static_cast<INT_PTR>(-1));

// A tool: the window it lies in, its id there, its rectangle (client
// coordinates of `hwnd`; the whole window with TTF_IDISHWND, `uId` being
// the window) and its text.
struct TOOLINFOW {
    UINT cbSize = sizeof(TOOLINFOW);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect;
    HINSTANCE hinst = nullptr;
    LPWSTR lpszText = nullptr;
    LPARAM lParam = 0;
    void* lpReserved = nullptr;
};

// The text request: the answer is a pointer to a text of the owner's
// (`lpszText`), the text copied into `szText`, or a string resource of
// `hinst` whose id is `lpszText`.
struct NMTTDISPINFOW {
    NMHDR hdr;
    LPWSTR lpszText = nullptr;
    WCHAR szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};

struct NMTTDISPINFOA {
    NMHDR hdr;
    LPSTR lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst = nullptr;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};

// The room around a tip's text: a border and 2 pixels before it, a border
// after it; a border and 1 pixel above and below.
constexpr int ToolTipTextLeft = 3;
constexpr int ToolTipExtraWidth = 4;
constexpr int ToolTipTextTop = 2;
constexpr int ToolTipExtraHeight = 4;

void RegisterToolTipClass();
LRESULT ToolTipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
