/*
 * Keeps a list of tabs for each control window and answers its messages from that list. Rectangles
 * are not stored: painting, hit testing and the size messages work them out afresh through
 * tabLayout, so they agree with each other after any change of text, font, size or style. Clicks
 * and keys go through tabSelectByUser, which asks the parent before and tells it after, while
 * TCM_SETCURSEL, inserting and deleting change the selection silently. The indices in the state
 * have to be kept in step with the item list. The state is dropped when the window is destroyed.
 */
#include "platform/controls/TabControl.h"

#include "platform/controls/ControlStates.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/user/DialogNavigation.h"
#include "platform/user/InputEvents.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/SystemMetrics.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Where the tabs start, from the control's left and top edges.
constexpr int tabStripInset = 2;
// The display area lies this far inside the control's edges and below the frame line.
constexpr int tabDisplayInset = 4;
// Room around a tab's text.
constexpr int tabTextPadding = 6;

// The text is the control's own copy, so the caller's buffer may go away after the insert or set
// message.
struct TabItem {
    std::u16string text;
    LPARAM param = 0;
};

// What one control window remembers between messages.
struct TabState {
    std::vector<TabItem> items;
    // Index into items, -1 when no tab is selected. Inserting and deleting shift it so that it
    // stays on the same tab.
    int selected = -1;
    // Follows selected wherever that changes; only TCM_SETCURFOCUS moves it on its own.
    int focused = -1;
    // 0 until TCM_SETITEMSIZE gives a width, and even then it counts only with TCS_FIXEDWIDTH.
    int fixedWidth = 0;
    // 0 means that the height is derived from the base units.
    int height = 0;
};

ControlStates<TabState>& tabStates()
{
    // Allocated once and never deleted, so windows destroyed late in the program's exit still find
    // the table.
    static auto* instance = new ControlStates<TabState>;
    return *instance;
}

// Measures by the parent's dialog font, as the tabs have to match the dialog they sit in. Where
// the parent yields no usable units, those of the system's dialog font stand in, so the height and
// the estimated widths do not collapse to nothing.
DialogBaseUnits tabBaseUnits(HWND window)
{
    DialogBaseUnits units = GetDialogBaseUnitsOf(GetParent(window));
    if (units.cx > 0 && units.cy > 0)
        return units;
    SystemDialogFont system = GetSystemDialogFont();
    return GetDialogFontBaseUnits(system.face, system.pointSize);
}

// A height set by TCM_SETITEMSIZE wins over the derived one. With base units 13 high the derived
// height is 13 + 7 = 20.
int tabHeight(HWND window, const TabState& state)
{
    return state.height > 0 ? state.height : tabBaseUnits(window).cy + 7;
}

// True when at least one of the given style bits is set. The style is read from the window at each
// call, so a later style change takes effect at the next layout.
bool tabHasStyle(HWND window, DWORD style)
{
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & style) != 0;
}

int tabWidth(HWND window, const TabState& state, const TabItem& item)
{
    // Both conditions are needed: the style without a width set, or a width without the style,
    // still sizes the tab by its text.
    if (state.fixedWidth > 0 && tabHasStyle(window, TCS_FIXEDWIDTH))
        return state.fixedWidth;
    // As wide as its text is drawn (on a context like the one painting gets,
    // in the control's font), so a caption is not covered by the next tab;
    // the base units' width a character where nothing can be measured.
    int textWidth = static_cast<int>(item.text.size()) * tabBaseUnits(window).cx;
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        // The same font as in tabPaintAll; measuring with another would give tabs that do not fit
        // their drawn text.
        if (auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)))
            SelectObject(dc, font);
        SIZE extent{};
        // An empty text or a failed measurement leaves the estimate in place.
        if (GetTextExtentPoint32W(dc, item.text.c_str(), static_cast<int32_t>(item.text.size()), &extent) &&
            extent.cx > 0)
            textWidth = extent.cx;
        DeleteDC(dc);
    }
    // Padding on both sides: a text 30 pixels wide gives a tab of 30 + 2 * 6 = 42.
    return textWidth + 2 * tabTextPadding;
}

// Every tab's rectangle, wrapped into rows with TCS_MULTILINE.
std::vector<RECT> tabLayout(HWND window, const TabState& state, int* rows = nullptr)
{
    RECT client;
    GetClientRect(window, &client);
    bool multiline = tabHasStyle(window, TCS_MULTILINE);
    int height = tabHeight(window, state);
    // The same inset is kept free on the right, but only wrapping looks at it.
    int right = client.right - tabStripInset;
    std::vector<RECT> rects;
    int x = tabStripInset;
    int row = 0;
    for (const TabItem& item : state.items) {
        int width = tabWidth(window, state, item);
        // The test on x keeps a tab that is wider than the control at the start of its row;
        // without it such a tab would leave an empty row above itself. With a client width of 100
        // the limit is 98, so of three tabs 40 wide the first two take 2 to 42 and 42 to 82, and
        // the third, which would end at 122, starts the next row at 2.
        if (multiline && x > tabStripInset && x + width > right) {
            ++row;
            x = tabStripInset;
        }
        int top = tabStripInset + row * height;
        // Neighbours share an edge value: one tab's right is the next one's left, and a row's
        // bottom is the next row's top.
        rects.push_back(RECT{x, top, x + width, top + height});
        x += width;
    }
    // At least 1, even without tabs, so the frame line leaves room for a row in an empty control.
    if (rows)
        *rows = row + 1;
    return rects;
}

// Runs the whole layout for its row count, since only the measured widths tell where rows break.
int tabRowCount(HWND window, const TabState& state)
{
    int rows = 1;
    tabLayout(window, state, &rows);
    return rows;
}

// The y of the display area's frame line: the bottom of the last row.
int tabFrameLine(HWND window, const TabState& state)
{
    // With one row 20 high this is 2 + 20 = 22, with two rows 42.
    return tabStripInset + tabRowCount(window, state) * tabHeight(window, state);
}

// Converts in place between the control's rectangle and its display area; the two directions undo
// each other. The rows are counted at the window's present width, not at the width of the
// rectangle passed in.
void tabAdjustRect(HWND window, const TabState& state, BOOL larger, RECT& rect)
{
    int top = tabFrameLine(window, state) + tabDisplayInset;
    // With one row 20 high, top is 22 + 4 = 26. FALSE turns (0, 0, 200, 100) into (4, 26, 196,
    // 96), and TRUE turns that back.
    int sign = larger ? -1 : 1;
    rect.left += sign * tabDisplayInset;
    rect.right -= sign * tabDisplayInset;
    rect.bottom -= sign * tabDisplayInset;
    rect.top += sign * top;
}

// Gives the index of the tab under a client point, -1 between or beside them. PtInRect leaves out
// the right and bottom edges, so a point on a shared edge belongs to the tab that starts there.
int tabHitTest(HWND window, const TabState& state, POINT point)
{
    std::vector<RECT> rects = tabLayout(window, state);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], point))
            return static_cast<int>(i);
    return -1;
}

// Selects the tab as a person would: the parent may refuse; true when the selection changed.
bool tabSelectByUser(HWND window, int index)
{
    TabState& state = tabStates().of(window);
    // Callers pass indices one step outside the list, as the arrow keys do at either end, and
    // count on the refusal here. Picking the selected tab again sends no notification.
    if (index < 0 || index >= static_cast<int>(state.items.size()) || index == state.selected)
        return false;
    // Sent while the old selection is still stored, so a parent that asks with TCM_GETCURSEL gets
    // the tab being left.
    if (NotifyParentOfCode(window, TCN_SELCHANGING))
        return false;
    // The parent may have changed the tabs while it was asked.
    TabState& now = tabStates().of(window);
    // The index was checked against the list as it stood before the parent was asked; tabs deleted
    // meanwhile could leave it past the end.
    if (index >= static_cast<int>(now.items.size()))
        return false;
    now.selected = index;
    now.focused = index;
    InvalidateRect(window, nullptr, TRUE);
    // Comes after the new index is stored, because parents read TCM_GETCURSEL here to decide which
    // page to show.
    NotifyParentOfCode(window, TCN_SELCHANGE);
    return true;
}

// Fills the rectangle with a system colour, or draws only its one pixel border when frame is set.
// The brush lives for this call alone, so repeated painting does not use up GDI objects.
void tabFill(HDC dc, const RECT& rect, int colour, bool frame)
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
    if (frame)
        FrameRect(dc, &rect, brush);
    else
        FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// Draws one tab as face, border and text, in that order, as each step covers part of the one
// before. The caller has already selected the font and the transparent background mode.
void tabPaintOne(HDC dc, const RECT& rect, const std::u16string& text, int height, bool enabled)
{
    tabFill(dc, rect, COLOR_3DFACE, false);
    tabFill(dc, rect, COLOR_3DSHADOW, true);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // A tab 20 high puts the text (20 - 16) / 2 + 1 = 3 pixels below its top. The lower bound of 0
    // keeps the text of a tab under 16 high from starting above it.
    int top = rect.top + std::max(0, (height - 16) / 2) + 1;
    TextOutW(dc, rect.left + tabTextPadding, top, text.c_str(), static_cast<int32_t>(text.size()));
}

// Paints back to front: the face, the display area's frame, the unselected tabs, then the selected
// one. That one is enlarged over its neighbours and would be partly covered if it were painted in
// list order.
void tabPaintAll(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc) {
        const TabState& state = tabStates().of(window);
        RECT client;
        GetClientRect(window, &client);
        tabFill(dc, client, COLOR_3DFACE, false);
        int height = tabHeight(window, state);
        tabFill(dc, RECT{0, tabFrameLine(window, state), client.right, client.bottom}, COLOR_3DSHADOW, true);
        SetBkMode(dc, TRANSPARENT);
        auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        // The earlier font goes back before EndPaint, so the control's font does not stay selected
        // in the context.
        HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
        bool enabled = IsWindowEnabled(window) != FALSE;
        std::vector<RECT> rects = tabLayout(window, state);
        for (size_t i = 0; i < rects.size(); ++i)
            if (static_cast<int>(i) != state.selected)
                tabPaintOne(dc, rects[i], state.items[i].text, height, enabled);
        // The selected tab stands out above the others and opens into the display area.
        if (state.selected >= 0 && state.selected < static_cast<int>(rects.size())) {
            // A copy, enlarged by 2 pixels at the left, right and top. Hit testing and
            // TCM_GETITEMRECT keep to the size that tabLayout gives.
            RECT raised = rects[static_cast<size_t>(state.selected)];
            raised.left -= tabStripInset;
            raised.right += tabStripInset;
            raised.top -= tabStripInset;
            tabPaintOne(dc, raised, state.items[static_cast<size_t>(state.selected)].text, height, enabled);
            // Wipes out the tab's own bottom border and the row below it. For a tab on the last
            // row with its bottom at 22 these are rows 21 and 22, the second being the frame line.
            // The one pixel left at each side keeps the side borders whole.
            tabFill(dc, RECT{raised.left + 1, raised.bottom - 1, raised.right - 1, raised.bottom + 1}, COLOR_3DFACE,
                     false);
        }
        if (previousFont)
            SelectObject(dc, previousFont);
    }
    // Called even without a context, since each BeginPaint needs its EndPaint.
    EndPaint(window, &paint);
}

// Fills in only the members that the mask names. A bad index or a null item gives FALSE and writes
// nothing.
LRESULT tabGetItem(const TabState& state, WPARAM index, TCITEMW* item)
{
    if (!item || index >= state.items.size())
        return FALSE;
    const TabItem& found = state.items[index];
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One unit is kept for the terminator: a buffer of 4 receives "Hel" from "Hello" and then
        // the 0.
        size_t copied = std::min(found.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::copy_n(found.text.begin(), copied, item->pszText);
        item->pszText[copied] = 0;
    }
    if (item->mask & TCIF_PARAM)
        item->lParam = found.param;
    return TRUE;
}

// Members not named in the mask keep their values, so a caller can change the lParam without
// touching the text. A null text pointer likewise leaves the text alone.
void tabSetItem(TabItem& target, const TCITEMW& item)
{
    if ((item.mask & TCIF_TEXT) && item.pszText)
        target.text = item.pszText;
    if (item.mask & TCIF_PARAM)
        target.param = item.lParam;
}

LRESULT tabInsertItem(HWND window, TabState& state, WPARAM where, const TCITEMW* item)
{
    if (!item)
        return -1;
    // An index past the end appends instead of failing, and the answer is the index really used.
    size_t index = std::min(static_cast<size_t>(where), state.items.size());
    TabItem added;
    tabSetItem(added, *item);
    state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(index), std::move(added));
    auto at = static_cast<int>(index);
    // A control without a selection takes its first tab. Otherwise a tab put at or before the
    // selected one pushes that along: with 2 selected, inserting at 1 or at 2 makes it 3.
    if (state.selected < 0)
        state.selected = state.focused = 0;
    else if (at <= state.selected) {
        ++state.selected;
        state.focused = state.selected;
    }
    InvalidateRect(window, nullptr, TRUE);
    return at;
}

// Removes the tab and keeps the selection on the tab it was on: with 3 selected, deleting 1 makes
// it 2. Deleting the selected tab itself selects no other, and the parent is not notified.
LRESULT tabDeleteItem(HWND window, TabState& state, WPARAM index)
{
    if (index >= state.items.size())
        return FALSE;
    state.items.erase(state.items.begin() + static_cast<std::ptrdiff_t>(index));
    auto at = static_cast<int>(index);
    if (at == state.selected)
        state.selected = -1;
    else if (at < state.selected)
        --state.selected;
    // Any separate focus set by TCM_SETCURFOCUS is given up here.
    state.focused = state.selected;
    InvalidateRect(window, nullptr, TRUE);
    return TRUE;
}

} // namespace

// Sends WM_NOTIFY and waits for the answer, which is why the header can live on the stack. Without
// a parent the answer is 0, which tabSelectByUser takes as consent.
LRESULT NotifyParentOfCode(HWND control, UINT code)
{
    HWND parent = GetParent(control);
    if (!parent)
        return 0;
    NMHDR header;
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

void RegisterTabControlClass()
{
    WNDCLASSEXW tabClass;
    tabClass.lpfnWndProc = TabControlProcedure;
    tabClass.lpszClassName = WC_TABCONTROLW;
    RegisterClassExW(&tabClass);
}

BOOL StepTabSelection(HWND tabControl, int step)
{
    char16_t name[32];
    // Callers may pass any window, so the class name is compared before the window is treated as a
    // tab control.
    if (!GetClassNameW(tabControl, name, 32) || std::u16string_view(name) != WC_TABCONTROLW)
        return FALSE;
    const TabState& state = tabStates().of(tabControl);
    auto count = static_cast<int>(state.items.size());
    if (count == 0 || step == 0)
        return FALSE;
    // With nothing selected, stepping counts from the first tab, so a step of 1 goes to the
    // second.
    int from = state.selected < 0 ? 0 : state.selected;
    // The remainder in C++ keeps the sign of the dividend, hence the added count. With 4 tabs,
    // stepping -1 from 0 gives (-1 + 4) % 4 = 3, and 1 from 3 gives 0. A lone tab comes back to
    // itself, which tabSelectByUser reports as no change.
    int to = ((from + step) % count + count) % count;
    return tabSelectByUser(tabControl, to) ? TRUE : FALSE;
}

LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TabState& state = tabStates().of(window);
    switch (message) {
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(state.items.size());
    case TCM_INSERTITEMW:
        return tabInsertItem(window, state, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_DELETEITEM:
        return tabDeleteItem(window, state, wParam);
    case TCM_DELETEALLITEMS:
        state.items.clear();
        state.selected = state.focused = -1;
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMW:
        return tabGetItem(state, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETITEMW: {
        auto* item = reinterpret_cast<const TCITEMW*>(lParam);
        if (!item || wParam >= state.items.size())
            return FALSE;
        tabSetItem(state.items[wParam], *item);
        InvalidateRect(window, nullptr, TRUE);
        return TRUE;
    }
    case TCM_GETCURSEL:
        return state.selected;
    case TCM_SETCURSEL: {
        int previous = state.selected;
        // -1 leaves no tab selected.
        if (wParam == static_cast<WPARAM>(-1)) {
            state.selected = state.focused = -1;
            InvalidateRect(window, nullptr, TRUE);
            return previous;
        }
        // The selection stays as it was. The same -1 is also the answer when a valid index is set
        // and no tab was selected before.
        if (wParam >= state.items.size())
            return -1;
        state.selected = state.focused = static_cast<int>(wParam);
        InvalidateRect(window, nullptr, TRUE);
        return previous;
    }
    case TCM_GETCURFOCUS:
        return state.focused;
    // Moves the focus index only; the selection and the picture stay, as painting does not show
    // the focus.
    case TCM_SETCURFOCUS:
        if (wParam < state.items.size())
            state.focused = static_cast<int>(wParam);
        return 0;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        std::vector<RECT> rects = tabLayout(window, state);
        if (!rect || wParam >= rects.size())
            return FALSE;
        *rect = rects[wParam];
        return TRUE;
    }
    case TCM_GETROWCOUNT:
        return tabRowCount(window, state);
    case TCM_ADJUSTRECT:
        if (auto* rect = reinterpret_cast<RECT*>(lParam))
            tabAdjustRect(window, state, static_cast<BOOL>(wParam), *rect);
        return 0;
    case TCM_SETITEMSIZE: {
        // The old size is taken before the state changes, as it is the answer. The width is that
        // of the first tab as laid out, 0 without tabs.
        std::vector<RECT> rects = tabLayout(window, state);
        int oldWidth = rects.empty() ? 0 : static_cast<int>(rects[0].right - rects[0].left);
        int oldHeight = tabHeight(window, state);
        auto size = static_cast<DWORD>(lParam);
        // A zero half leaves that measure unchanged, so width and height can be set separately.
        if (LOWORD(size) > 0)
            state.fixedWidth = LOWORD(size);
        if (HIWORD(size) > 0)
            state.height = HIWORD(size);
        InvalidateRect(window, nullptr, TRUE);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(oldWidth), static_cast<WORD>(oldHeight)));
    }
    case TCM_HITTEST: {
        auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        int index = tabHitTest(window, state, info->pt);
        // Text and padding are not told apart: a hit anywhere on a tab gives TCHT_ONITEM.
        info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
        return index;
    }
    case WM_GETDLGCODE:
        // Keeps dialog navigation from taking the arrow keys, which WM_KEYDOWN uses to move
        // between tabs.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN: {
        // The halves are signed: 0xFFFE means -2, not 65534.
        POINT point{static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)))};
        int index = tabHitTest(window, state, point);
        if (index >= 0) {
            // The focus is taken even when the clicked tab is already selected or the parent then
            // refuses the change.
            SetFocus(window);
            tabSelectByUser(window, index);
        }
        return 0;
    }
    case WM_KEYDOWN:
        // The high bit of GetKeyState tells that the key is down. Control+Tab goes round at the
        // ends, whereas the arrows stop there, because -1 and the count are refused by
        // tabSelectByUser.
        if (wParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000))
            StepTabSelection(window, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1);
        else if (wParam == VK_LEFT || wParam == VK_RIGHT)
            tabSelectByUser(window, (state.selected < 0 ? 0 : state.selected) + (wParam == VK_LEFT ? -1 : 1));
        return 0;
    case WM_PAINT:
        tabPaintAll(window);
        return 0;
    case WM_NCDESTROY:
        // The last message a window receives, so nothing needs the state afterwards. Dropping it
        // also keeps a reused window handle from finding old tabs.
        tabStates().drop(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}
