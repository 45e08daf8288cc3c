/*
 * Keeps one ToolbarState per window and answers the control's messages from it. Positions are not
 * stored: toolbarItemRect adds up the button widths anew for each paint, click and rectangle
 * query, so a changed width counts from the next use. The text extents are the exception, cached
 * in each button by toolbarMeasureTexts; the messages that add buttons or strings, change a
 * button's info or set the extended style run it, and both the widths and the painting rely on its
 * result. Painting draws a button's image, then its text, then its arrow. WM_NCDESTROY ends the
 * state, and with it the image list the control made.
 */
#include "platform/controls/ToolbarControl.h"

#include "platform/controls/ControlStates.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DrawEdge.h"
#include "platform/gdi/DrawState.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/Dialogs.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Messages.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/Windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int toolbarSeparatorWidth = 8;
constexpr int toolbarArrowWidth = 14;
// A shown text starts this far left of the end of the image part and ends
// toolbarTextMargin left of the button's right edge.
constexpr int toolbarTextOverlap = 1;
constexpr int toolbarTextMargin = 4;
// An iString below this is an index into the added strings (or negative, for no text); from this
// value on it is read as a pointer.
constexpr INT_PTR toolbarStringIndexLimit = 0x10000;

// One button as the control holds it. After toolbarButtonOf or a text change its button.iString is
// never a pointer: it is -1 or an index, and a text handed over by pointer lives in `text`, which
// wins over the index.
struct ToolbarButton {
    TBBUTTON button;
    // A width set with TB_SETBUTTONINFOW; 0 for the width its style gives.
    int width = 0;
    // A text of the button's own (a pointer iString or TBIF_TEXT), copied.
    std::u16string text;
    // The extent of the text as shown; 0 when none is shown.
    SIZE textSize{};
};

struct ToolbarState {
    std::vector<ToolbarButton> buttons;
    DWORD extendedStyle = 0;
    int buttonWidth = 23;
    int buttonHeight = 22;
    // The list set with TB_SETIMAGELIST (the caller's), and the control's
    // own one, of bitmapWidth x bitmapHeight images, that TB_ADDBITMAP fills.
    HIMAGELIST images = nullptr;
    HIMAGELIST ownImages = nullptr;
    int bitmapWidth = 16;
    int bitmapHeight = 15;
    // TB_ADDSTRINGW's texts, that a button's iString indexes.
    std::vector<std::u16string> strings;
};

// The table is made at the first call and not deleted, so it stays usable for a window that is
// destroyed while the program's statics are being torn down.
ControlStates<ToolbarState>& toolbarStates()
{
    static auto* instance = new ControlStates<ToolbarState>;
    return *instance;
}

// An arrow needs both the button's drop-down style and the control's extended style. The width,
// the image's place and the arrow's painting all ask this one test, so they stay in agreement.
bool toolbarHasArrow(const ToolbarState& state, const TBBUTTON& button)
{
    return (button.fsStyle & TBSTYLE_DROPDOWN) && (state.extendedStyle & TBSTYLE_EX_DRAWDDARROWS);
}

// The cases go by precedence: a set width replaces everything, text and arrow included; then a
// separator, whose iBitmap is a width and not an image; then a plain button. With buttons 23 wide,
// a text of 30 and an arrow the result is 23 + (30 - 1 + 4) + 14 = 70.
int toolbarButtonWidth(const ToolbarState& state, const ToolbarButton& item)
{
    if (item.width > 0)
        return item.width;
    if (item.button.fsStyle & TBSTYLE_SEP)
        return item.button.iBitmap > 0 ? item.button.iBitmap : toolbarSeparatorWidth;
    const int text = item.textSize.cx > 0 ? item.textSize.cx - toolbarTextOverlap + toolbarTextMargin : 0;
    return state.buttonWidth + text + (toolbarHasArrow(state, item.button) ? toolbarArrowWidth : 0);
}

// The button's own text, else the string its iString indexes; empty for none.
const std::u16string& toolbarButtonText(const ToolbarState& state, const ToolbarButton& item)
{
    // The function returns a reference, so the empty answer must be an object that outlives the
    // call.
    static const std::u16string none;
    if (!item.text.empty())
        return item.text;
    // An index past the end gives no text for now; it starts to count once TB_ADDSTRINGW has added
    // enough strings. A TBBUTTON left at its default iString of 0 takes the first string.
    const INT_PTR index = item.button.iString;
    if (index >= 0 && index < toolbarStringIndexLimit && static_cast<size_t>(index) < state.strings.size())
        return state.strings[static_cast<size_t>(index)];
    return none;
}

// Takes a pointer iString's text as the button's own.
ToolbarButton toolbarButtonOf(const TBBUTTON& button)
{
    ToolbarButton item{button, 0, {}, {}};
    // The text is copied here, so the caller may free its own after the message. Setting iString
    // to -1 keeps the old pointer from being read later; a pointer to an empty text therefore ends
    // as a button with no text.
    if (button.iString >= toolbarStringIndexLimit) {
        item.text = reinterpret_cast<const char16_t*>(button.iString);
        item.button.iString = -1;
    }
    return item;
}

// Measures, in the default GUI font, the text of every button that shows one.
void toolbarMeasureTexts(HWND window, ToolbarState& state)
{
    const bool list = (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & TBSTYLE_LIST) != 0;
    const bool mixed = (state.extendedStyle & TBSTYLE_EX_MIXEDBUTTONS) != 0;
    HDC dc = GetDC(window);
    // This must be the font toolbarPaintText selects, or the cached extents would not fit what is
    // drawn.
    HGDIOBJ font = dc ? SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT)) : nullptr;
    for (ToolbarButton& item : state.buttons) {
        // The extent is cleared first, so a button that has stopped showing its text goes back to
        // 0. That 0 is the sign the width and the painting go by; they don't test the styles
        // again.
        item.textSize = SIZE{};
        const std::u16string& text = toolbarButtonText(state, item);
        const bool shown = list && !text.empty() && !(item.button.fsStyle & TBSTYLE_SEP)
                           && (!mixed || (item.button.fsStyle & BTNS_SHOWTEXT));
        if (dc && shown)
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int32_t>(text.size()), &item.textSize);
    }
    if (dc) {
        // The old font goes back in before the device context is released.
        SelectObject(dc, font);
        ReleaseDC(window, dc);
    }
}

// The index must be below the number of buttons; the callers check it. With a 23 wide button, an 8
// wide separator and another 23 wide button, index 2 gives left 31 and right 54. The right edge
// belongs to the next button, since RECTs exclude it.
RECT toolbarItemRect(const ToolbarState& state, size_t index)
{
    int left = 0;
    for (size_t i = 0; i < index; ++i)
        left += toolbarButtonWidth(state, state.buttons[i]);
    return RECT{left, 0, left + toolbarButtonWidth(state, state.buttons[index]), state.buttonHeight};
}

// The first match wins when several buttons share a command id, and separators are searched too.
// The answer for an unknown id is -1, which callers turn into their message's own failure value.
int toolbarIndexOfCommand(const ToolbarState& state, int command)
{
    for (size_t i = 0; i < state.buttons.size(); ++i)
        if (state.buttons[i].button.idCommand == command)
            return static_cast<int>(i);
    return -1;
}

// The drawing callback DrawStateW needs for an image that is not a bitmap or icon. `data` and
// `index` are the list and image number toolbarPaintImage passes in; the image is drawn at 0, 0
// because DrawStateW itself puts the result at x, y.
BOOL toolbarDrawImageState(HDC dc, LPARAM data, WPARAM index, int32_t, int32_t)
{
    return ImageList_Draw(reinterpret_cast<HIMAGELIST>(data), static_cast<int>(index), dc, 0, 0, ILD_TRANSPARENT);
}

// A shown text right of the image part, centred in height, one pixel down
// and right when checked, embossed when disabled.
void toolbarPaintText(HDC dc, const ToolbarState& state, const ToolbarButton& item, const RECT& rect)
{
    if (item.textSize.cx <= 0)
        return;
    const std::u16string& text = toolbarButtonText(state, item);
    const int shift = (item.button.fsState & TBSTATE_CHECKED) ? 1 : 0;
    // With a button at 0, 23 wide, and a text of 30, the text runs from 22 to 52.
    // toolbarButtonWidth gives that button 56, which leaves the margin of 4 on the right.
    const int x = rect.left + state.buttonWidth - toolbarTextOverlap + shift;
    const int y = rect.top + (rect.bottom - rect.top - item.textSize.cy) / 2 + shift;
    HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const UINT look = (item.button.fsState & TBSTATE_ENABLED) ? DSS_NORMAL : DSS_DISABLED;
    // For DST_TEXT the length goes in the WPARAM, so the text is drawn by its size and not up to a
    // terminator.
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(text.c_str()), text.size(), x, y, item.textSize.cx,
               item.textSize.cy, DST_TEXT | look);
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, font);
}

// A checked button sunken; its image centred in its part left of any
// arrow (and of a shown text), one pixel down and right when checked,
// embossed when disabled.
void toolbarPaintImage(HDC dc, const ToolbarState& state, const ToolbarButton& item, RECT rect, bool arrow)
{
    const TBBUTTON& button = item.button;
    // `rect` is a copy, so narrowing it here and below leaves the caller's rectangle whole for the
    // text and the arrow.
    if (arrow)
        rect.right -= toolbarArrowWidth;
    const bool checked = (button.fsState & TBSTATE_CHECKED) != 0;
    // The edge is drawn after the arrow part is cut off but before the text part is, so it frames
    // image and text together and leaves the arrow outside. It also comes before the image checks:
    // a checked button without an image still looks sunken.
    if (checked)
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
    if (item.textSize.cx > 0)
        rect.right = rect.left + state.buttonWidth;
    // The caller's list takes the place of the control's own one entirely; image indexes then
    // count in the caller's list, and the two are not joined.
    HIMAGELIST list = state.images ? state.images : state.ownImages;
    int cx = 0;
    int cy = 0;
    if (!list || button.iBitmap < 0 || button.iBitmap >= ImageList_GetImageCount(list)
        || !ImageList_GetIconSize(list, &cx, &cy))
        return;
    const int shift = checked ? 1 : 0;
    // A 16 wide image in a 23 wide part starts (23 - 16) / 2 = 3 pixels in, or 4 when checked.
    const int x = rect.left + (rect.right - rect.left - cx) / 2 + shift;
    const int y = rect.top + (rect.bottom - rect.top - cy) / 2 + shift;
    if (button.fsState & TBSTATE_ENABLED)
        ImageList_Draw(list, button.iBitmap, dc, x, y, ILD_TRANSPARENT);
    else
        DrawStateW(dc, nullptr, toolbarDrawImageState, reinterpret_cast<LPARAM>(list),
                   static_cast<WPARAM>(button.iBitmap), x, y, cx, cy, DST_COMPLEX | DSS_DISABLED);
}

// TB_ADDBITMAP: the bitmap's images appended to the control's own list; the
// index of the first, -1 when nothing was added.
LRESULT toolbarAddBitmap(HWND window, ToolbarState& state, const TBADDBITMAP* added)
{
    // A module instance is refused along with a null handle, because only a ready bitmap handle
    // can be added.
    if (!added || added->hInst || !added->nID)
        return -1;
    // The list is made at the first bitmap, with room for 4 images and growing by 4. From then on
    // its image size is fixed and TB_SETBITMAPSIZE is refused.
    if (!state.ownImages)
        state.ownImages = ImageList_Create(state.bitmapWidth, state.bitmapHeight, ILC_MASK, 4, 4);
    if (!state.ownImages)
        return -1;
    const int first = ImageList_AddMasked(state.ownImages, reinterpret_cast<HBITMAP>(added->nID),
                                          GetSysColor(COLOR_BTNFACE));
    InvalidateRect(window, nullptr, TRUE);
    return first;
}

void toolbarPaint(HWND window, const ToolbarState& state)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    for (size_t i = 0; i < state.buttons.size(); ++i) {
        const ToolbarButton& item = state.buttons[i];
        RECT rect = toolbarItemRect(state, i);
        if (item.button.fsStyle & TBSTYLE_SEP) {
            // A two pixel wide strip in the middle, 2 pixels short at top and bottom: for a
            // separator 8 wide and 22 high at 0 it spans 3 to 5 and 2 to 20. Only its left side is
            // drawn, which gives one etched line.
            RECT line{rect.left + (rect.right - rect.left) / 2 - 1, rect.top + 2, rect.left + (rect.right - rect.left) / 2 + 1,
                      rect.bottom - 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
            // A separator must not reach the image code, which would take its width in iBitmap for
            // an image index.
            continue;
        }
        const bool arrow = toolbarHasArrow(state, item.button);
        toolbarPaintImage(dc, state, item, rect, arrow);
        toolbarPaintText(dc, state, item, rect);
        if (arrow) {
            // The arrow: a small downward triangle of three rows in the arrow part.
            HBRUSH text = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
            // In a button from 0 to 37 the arrow part is 23 to 37 and x is 37 - 7 - 2 = 28. The
            // rows then cover 28 to 33, 29 to 32 and 30 to 31, so they are 5, 3 and 1 pixels wide
            // around the same middle.
            const int x = rect.right - toolbarArrowWidth / 2 - 2;
            const int y = rect.top + (rect.bottom - rect.top) / 2 - 1;
            for (int row = 0; row < 3; ++row) {
                RECT bar{x + row, y + row, x + 5 - row, y + row + 1};
                FillRect(dc, &bar, text);
            }
            DeleteObject(text);
        }
    }
    EndPaint(window, &paint);
}

} // namespace

// Made once, in the face colour of the first call, and shared by the class and every caller; a
// caller must not delete it.
HBRUSH ToolbarClassBrush()
{
    static HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
    return brush;
}

void RegisterToolbarClass()
{
    WNDCLASSEXW toolbarClass;
    toolbarClass.lpfnWndProc = ToolbarProcedure;
    toolbarClass.lpszClassName = TOOLBARCLASSNAMEW;
    toolbarClass.hbrBackground = ToolbarClassBrush();
    RegisterClassExW(&toolbarClass);
}

LRESULT ToolbarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case TB_BUTTONSTRUCTSIZE:
        // The size the caller reports is not used: TB_ADDBUTTONSW steps through its array by this
        // program's own TBBUTTON.
        return 0;
    case TB_ADDBUTTONSW: {
        const auto* buttons = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!buttons)
            return FALSE;
        ToolbarState& state = toolbarStates().of(window);
        // All wParam buttons are added before the texts are measured, so one pass serves the whole
        // array.
        for (WPARAM i = 0; i < wParam; ++i)
            state.buttons.push_back(toolbarButtonOf(buttons[i]));
        toolbarMeasureTexts(window, state);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TB_ADDSTRINGW: {
        const auto* texts = reinterpret_cast<const char16_t*>(lParam);
        if (wParam || !texts || !*texts)
            return -1;
        ToolbarState& state = toolbarStates().of(window);
        const auto first = static_cast<LRESULT>(state.strings.size());
        // Each step skips the text just stored and its 0. For "Cut", 0, "Copy", 0, 0 the steps are
        // 4 and 5, and the second lands on the closing 0, which ends the loop; with no earlier
        // strings these get the indexes 0 and 1.
        for (const char16_t* text = texts; *text; text += state.strings.back().size() + 1)
            state.strings.emplace_back(text);
        // Buttons added earlier may hold an index that has only now become valid, so the new
        // strings can change widths.
        toolbarMeasureTexts(window, state);
        InvalidateRect(window, nullptr, TRUE);
        return first;
    }
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON: {
        ToolbarState& state = toolbarStates().of(window);
        const int index = toolbarIndexOfCommand(state, static_cast<int>(wParam));
        if (index < 0)
            return FALSE;
        const BYTE flag = message == TB_ENABLEBUTTON ? TBSTATE_ENABLED : TBSTATE_CHECKED;
        BYTE& buttonState = state.buttons[static_cast<size_t>(index)].button.fsState;
        // Only the low word of lParam decides, and the other state bits are kept: checking an
        // enabled button turns 0x04 into 0x05, unchecking turns it back.
        buttonState = static_cast<BYTE>(LOWORD(static_cast<DWORD>(lParam)) ? buttonState | flag : buttonState & ~flag);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED: {
        const ToolbarState& state = toolbarStates().of(window);
        const int index = toolbarIndexOfCommand(state, static_cast<int>(wParam));
        // -1 tells an unknown command apart from a button whose flag is merely off, which gives 0.
        if (index < 0)
            return -1;
        const BYTE flag = message == TB_ISBUTTONENABLED ? TBSTATE_ENABLED : TBSTATE_CHECKED;
        return (state.buttons[static_cast<size_t>(index)].button.fsState & flag) ? TRUE : FALSE;
    }
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(toolbarStates().of(window).buttons.size());
    case TB_GETBUTTON: {
        const ToolbarState& state = toolbarStates().of(window);
        auto* out = reinterpret_cast<TBBUTTON*>(lParam);
        // wParam is unsigned, so a negative index fails this test as well. A button whose text
        // came by pointer is handed out with iString -1.
        if (!out || wParam >= state.buttons.size())
            return FALSE;
        *out = state.buttons[wParam].button;
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return toolbarIndexOfCommand(toolbarStates().of(window), static_cast<int>(wParam));
    case TB_GETITEMRECT: {
        const ToolbarState& state = toolbarStates().of(window);
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out || wParam >= state.buttons.size())
            return FALSE;
        *out = toolbarItemRect(state, wParam);
        return TRUE;
    }
    case TB_ADDBITMAP:
        return toolbarAddBitmap(window, toolbarStates().of(window), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETBITMAPSIZE: {
        // The size of the own list's images, only before the list is made.
        ToolbarState& state = toolbarStates().of(window);
        const int width = LOWORD(static_cast<DWORD>(lParam));
        const int height = HIWORD(static_cast<DWORD>(lParam));
        // An image list keeps the image size it was made with, so a later change could not apply
        // to the images already in it.
        if (state.ownImages || width <= 0 || height <= 0)
            return FALSE;
        state.bitmapWidth = width;
        state.bitmapHeight = height;
        return TRUE;
    }
    case TB_SETIMAGELIST: {
        ToolbarState& state = toolbarStates().of(window);
        // The old list goes back to the caller, who still owns it; the control destroys neither
        // this one nor the new one.
        HIMAGELIST previous = state.images;
        state.images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(window, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(toolbarStates().of(window).images);
    case TB_SETBUTTONSIZE: {
        ToolbarState& state = toolbarStates().of(window);
        // The texts don't depend on the button size, so their cached extents stay right and only a
        // repaint is needed.
        state.buttonWidth = LOWORD(static_cast<DWORD>(lParam));
        state.buttonHeight = HIWORD(static_cast<DWORD>(lParam));
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TB_GETBUTTONINFOW:
    case TB_SETBUTTONINFOW: {
        ToolbarState& state = toolbarStates().of(window);
        auto* info = reinterpret_cast<TBBUTTONINFOW*>(lParam);
        const int index = toolbarIndexOfCommand(state, static_cast<int>(wParam));
        // A successful get answers with the index, where 0 is valid, so its failure has to be -1;
        // a set answers TRUE or FALSE.
        if (!info || index < 0)
            return message == TB_GETBUTTONINFOW ? -1 : FALSE;
        ToolbarButton& item = state.buttons[static_cast<size_t>(index)];
        if (message == TB_GETBUTTONINFOW) {
            if (info->dwMask & TBIF_COMMAND)
                info->idCommand = item.button.idCommand;
            if (info->dwMask & TBIF_STYLE)
                info->fsStyle = item.button.fsStyle;
            // This is the width in use, text and arrow included, not the stored one. Writing it
            // back with TB_SETBUTTONINFOW fixes the width, and later texts no longer widen the
            // button.
            if (info->dwMask & TBIF_SIZE)
                info->cx = static_cast<WORD>(toolbarButtonWidth(state, item));
            if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
                const std::u16string& text = toolbarButtonText(state, item);
                // One place is kept for the 0: with cchText 4, "Open" is returned as "Ope".
                const size_t count = std::min(text.size(), static_cast<size_t>(info->cchText - 1));
                text.copy(info->pszText, count);
                info->pszText[count] = 0;
            }
            return index;
        }
        if (info->dwMask & TBIF_COMMAND)
            item.button.idCommand = info->idCommand;
        if (info->dwMask & TBIF_STYLE)
            item.button.fsStyle = info->fsStyle;
        // Setting 0 gives the button back the width of its style and text.
        if (info->dwMask & TBIF_SIZE)
            item.width = info->cx;
        if (info->dwMask & TBIF_TEXT) {
            // A null text clears the button's own one. Without the -1 the lookup would then fall
            // back to an added string.
            item.text = info->pszText ? info->pszText : u"";
            item.button.iString = -1;
        }
        toolbarMeasureTexts(window, state);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TB_SETEXTENDEDSTYLE: {
        ToolbarState& state = toolbarStates().of(window);
        const DWORD previous = state.extendedStyle;
        state.extendedStyle = static_cast<DWORD>(lParam);
        toolbarMeasureTexts(window, state);
        return static_cast<LRESULT>(previous);
    }
    case TB_GETEXTENDEDSTYLE:
        return static_cast<LRESULT>(toolbarStates().of(window).extendedStyle);
    case WM_LBUTTONUP: {
        const ToolbarState& state = toolbarStates().of(window);
        // The casts through SHORT keep the sign, so a point left of or above the control stays
        // negative and hits no button.
        const POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                          static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        for (size_t i = 0; i < state.buttons.size(); ++i) {
            const RECT rect = toolbarItemRect(state, i);
            if (!(state.buttons[i].button.fsStyle & TBSTYLE_SEP) && PtInRect(&rect, point)) {
                HWND parent = GetParent(window);
                if (parent && (state.buttons[i].button.fsState & TBSTATE_ENABLED))
                    SendMessageW(parent, WM_COMMAND, static_cast<WPARAM>(state.buttons[i].button.idCommand),
                                 reinterpret_cast<LPARAM>(window));
                // The search ends right after the send. The parent's handler may have changed the
                // buttons or destroyed the toolbar, so `state` must not be read again.
                break;
            }
        }
        return 0;
    }
    case WM_PAINT:
        toolbarPaint(window, toolbarStates().of(window));
        return 0;
    case WM_NCDESTROY:
        // The own list has to go before the state does, since the state holds its only handle
        // here. A list set with TB_SETIMAGELIST is left to its caller.
        if (HIMAGELIST own = toolbarStates().of(window).ownImages)
            ImageList_Destroy(own);
        toolbarStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
