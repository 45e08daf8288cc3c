#pragma once
// The toolbar control (class "ToolbarWindow32"): a row of buttons, each with
// a command id, a style and a state. Buttons run left to right from the
// control's top-left corner, each as wide as the button size (23 x 22 until
// TB_SETBUTTONSIZE), a separator as wide as its image index says (8 when
// that is 0) or as TB_SETBUTTONINFOW's size sets; a drop-down button is 14
// wider with TBSTYLE_EX_DRAWDDARROWS. The control's class paints its
// background with the face colour's brush (ToolbarClassBrush); a click on
// an enabled button sends its command to the parent as WM_COMMAND.
// A button shows the image of its image index, centred: from the list set
// with TB_SETIMAGELIST (the caller's), else from the control's own list that
// TB_ADDBITMAP fills. A disabled button's image is embossed in the
// highlight and shadow colours, a checked button is drawn sunken.
// With TBSTYLE_LIST a button with a text (its iString: an index into the
// strings TB_ADDSTRINGW added, or a pointer to its own; or TB_SETBUTTONINFOW's
// TBIF_TEXT) shows it right of its image in the default GUI font, greyed
// when disabled, and grows by its width; with TBSTYLE_EX_MIXEDBUTTONS only
// the BTNS_SHOWTEXT buttons do. Without TBSTYLE_LIST no text is shown.
#include "platform/controls/ImageLists.h"
#include "platform/gdi/GdiTypes.h"

inline constexpr LPCWSTR TOOLBARCLASSNAMEW = u"ToolbarWindow32";

constexpr UINT TB_ENABLEBUTTON = 0x0401;
constexpr UINT TB_CHECKBUTTON = 0x0402;
constexpr UINT TB_ISBUTTONENABLED = 0x0409;
constexpr UINT TB_ISBUTTONCHECKED = 0x040A;
constexpr UINT TB_ADDBITMAP = 0x0413;
constexpr UINT TB_GETBUTTON = 0x0417;
constexpr UINT TB_BUTTONCOUNT = 0x0418;
constexpr UINT TB_COMMANDTOINDEX = 0x0419;
constexpr UINT TB_GETITEMRECT = 0x041D;
constexpr UINT TB_BUTTONSTRUCTSIZE = 0x041E;
constexpr UINT TB_SETBUTTONSIZE = 0x041F;
constexpr UINT TB_SETBITMAPSIZE = 0x0420;
constexpr UINT TB_SETIMAGELIST = 0x0430;
constexpr UINT TB_GETIMAGELIST = 0x0431;
constexpr UINT TB_GETBUTTONINFOW = 0x043F;
constexpr UINT TB_SETBUTTONINFOW = 0x0440;
constexpr UINT TB_ADDBUTTONSW = 0x0444;
constexpr UINT TB_ADDSTRINGW = 0x044D;
constexpr UINT TB_SETEXTENDEDSTYLE = 0x0454;
constexpr UINT TB_GETEXTENDEDSTYLE = 0x0455;

constexpr BYTE TBSTYLE_BUTTON = 0x00;
constexpr BYTE TBSTYLE_SEP = 0x01;
constexpr BYTE TBSTYLE_DROPDOWN = 0x08;
constexpr BYTE TBSTYLE_AUTOSIZE = 0x10;
constexpr BYTE BTNS_SHOWTEXT = 0x40;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_LIST = 0x1000;
constexpr DWORD TBSTYLE_EX_DRAWDDARROWS = 0x00000001;
constexpr DWORD TBSTYLE_EX_MIXEDBUTTONS = 0x00000008;
constexpr BYTE TBSTATE_CHECKED = 0x01;
constexpr BYTE TBSTATE_ENABLED = 0x04;

constexpr DWORD CCS_NOMOVEY = 0x0002;
constexpr DWORD CCS_NORESIZE = 0x0004;
constexpr DWORD CCS_NOPARENTALIGN = 0x0008;
constexpr DWORD CCS_ADJUSTABLE = 0x0020;
constexpr DWORD CCS_NODIVIDER = 0x0040;

constexpr DWORD TBIF_TEXT = 0x00000002;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_COMMAND = 0x00000020;
constexpr DWORD TBIF_SIZE = 0x00000040;

struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = TBSTATE_ENABLED;
    BYTE fsStyle = TBSTYLE_BUTTON;
    BYTE bReserved[6] = {};
    DWORD_PTR dwData = 0;
    // An index into the control's strings below 0x10000 (-1: no text), else
    // a pointer to the button's own text, which the control copies.
    INT_PTR iString = 0;
};

// TB_ADDSTRINGW: with no instance (wParam 0), lParam holds texts one after
// the other, each ending in a 0 and the last followed by a second 0; the
// answer is the index of the first, -1 for a module instance (the control
// loads no resources) or no texts.

// TB_ADDBITMAP's bitmap (wParam, the number of images, is not read: the
// bitmap's width gives them): with no instance, nID is the bitmap's handle; its
// pixels of the face colour (COLOR_BTNFACE) are transparent. The control
// loads no resources: a caller with one loads it, in the system's button
// colours, and hands over the handle.
struct TBADDBITMAP {
    HINSTANCE hInst = nullptr;
    UINT_PTR nID = 0;
};

struct TBBUTTONINFOW {
    UINT cbSize = sizeof(TBBUTTONINFOW);
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    DWORD_PTR lParam = 0;
    // TBIF_TEXT: set, the text is copied; got, up to cchText - 1 characters and a 0.
    LPWSTR pszText = nullptr;
    int cchText = 0;
};

void RegisterToolbarClass();
LRESULT ToolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The brush the toolbar class paints its background with.
HBRUSH ToolbarClassBrush();
